// Tables, rules and steps of the creation screen's nature and starter badge choices, intro
// videos and receptionist (see the header).
#include "scene/newCreateExtras.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "client/bridge.h"
#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"
#include "platform/host/host.h"
#include "platform/resets.h"
#include "scene/effect.h"
#include "scene/kit.h"
#include "scene/newCreate.h"

namespace scene::newCreate::extras {

// Runs the last two choices of the creation screen, a nature and then a starter badge, and decides
// when the creation request goes out. Constant tables drive the widgets, the taps and the
// animations. Control moves by the shared step string of the creation screen plus callbacks hung
// on the ends of animations, so each stage unlocks touches only once its entrance has played. One
// static record holds the badge OK arming, the video state and the trail effect. addToTree must
// have described the widgets before onOpen and the steps look them up by path, and exit or reset
// clears the record.
const std::array<NatureControl, 5>& natureControls() {
    // Static storage matters: natureControl hands out pointers into this table and addToTree's tap
    // handlers keep them for as long as the widgets live. The picture numbers do not follow the
    // nature numbers, for example nature 4 uses xingge01 and nature 1 uses xingge02.
    static const std::array<NatureControl, 5> controls{{
        {"wx", 1, "外向型", "create/xingge02a.png", "create/xingge02b.png"},
        {"nx", 2, "内向型", "create/xingge03a.png", "create/xingge03b.png"},
        {"lz", 3, "理智型", "create/xingge04a.png", "create/xingge04b.png"},
        {"hh", 4, "混合型", "create/xingge01a.png", "create/xingge01b.png"},
        {"qx", 5, "情绪型", "create/xingge05a.png", "create/xingge05b.png"},
    }};
    return controls;
}

// Null for a number outside the table, such as 0, so callers must test the result.
const NatureControl* natureControl(int nature) {
    for (const auto& c : natureControls()) {
        if (c.nature == nature) return &c;
    }
    return nullptr;
}

// Accepts both the picture's name and that of its touch area: "wx_1" loses its suffix and finds
// "wx". The length test keeps a bare "_1" from being cut to an empty name. Null when nothing
// matches.
const NatureControl* natureControlNamed(std::string_view name) {
    if (name.size() > 2 && name.substr(name.size() - 2) == "_1") {
        name.remove_suffix(2);
    }
    for (const auto& c : natureControls()) {
        if (name == c.image) return &c;
    }
    return nullptr;
}

// Ordered by nature number, so nature n stands at index n - 1, as in natureDesc.
const std::array<std::string, 5>& natureList() {
    static const std::array<std::string, 5> names{"外向型", "内向型", "理智型", "混合型",
                                                  "情绪型"};
    return names;
}

// The same explanations as the older creation screen's nature dialogs, whose leanings these are.
const std::array<std::string, 5>& natureDesc() {
    static const std::array<std::string, 5> sentences{
        "外向型的性格将侧重攻击力方面的成长，成为强力的伤害输出的狂战士。",
        "内向型的性格将侧重防御力方面的成长，成为坚如磐石的守护者。",
        "理智型的性格将侧重体力方面的成长，成为拉锯战中生存能力最强的战士。",
        "混合型的性格总体成长较平衡，虽然不太有突出的表现，但却能从容应对各种场合。",
        "情绪型的性格将轻微偏重攻击和体力方面的成长，成为适合功坚站的角色。",
    };
    return sentences;
}

// Natures count from 1 and the array from 0, so 4 reads index 3. Out of range gives an empty text
// instead of an index past the array.
std::string natureSentence(int nature) {
    if (nature < 1 || nature > 5) return "";
    return natureDesc()[static_cast<std::size_t>(nature - 1)];
}

// Delays must rise to the end of the list: leaveNatureStep hangs its continuation on the last
// entry, taking it to be the last picture to go. The order therefore differs from natureControls,
// with "hh" closing at 0.2.
const std::array<LeavingPop, 5>& leavingPops() {
    static const std::array<LeavingPop, 5> pops{{
        {"wx", 0.0}, {"nx", 0.05}, {"qx", 0.1}, {"lz", 0.15}, {"hh", 0.2}}};
    return pops;
}

// Shuffles by drawing one of the first four entries again and again and keeping those not yet
// taken. The loop ends only when the result is as long as the list, so the list must hold exactly
// four distinct ids. Any sex other than 2 uses the boys' list.
std::vector<int> orderBadges(int sex) {
    const auto& ids = sex == 2 ? kBadgeGirlList : kBadgeBoyList;
    std::vector<int> order;
    order.reserve(ids.size());
    while (order.size() < ids.size()) {
        const int id = ids[static_cast<std::size_t>(platform::engine::random::intIn(1, 4) - 1)];
        if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    }
    return order;
}

// Horizontal correction in layout units for two figures, added to the picture's x by makeCard: 28
// moves 50 to the left, 30 moves 50 to the right, the others stay.
double badgePictureShift(int templateId) {
    if (templateId == 28) return -50;
    if (templateId == 30) return 50;
    return 0;
}

// One character '1' per quality point, so quality 3 gives "111". The guard also keeps a negative
// quality from turning into a huge length in the cast.
std::string starText(int quality) {
    return quality > 0 ? std::string(static_cast<std::size_t>(quality), '1') : std::string();
}

// Placeholder lines of our own until the receptionist's texts are written (nothing shows them:
// a change of her text does nothing).
const std::array<std::string, 3>& dialogDesc() {
    static const std::array<std::string, 3> lines{
        "欢迎。",
        "您的战绩很出色。",
        "现在为您转接指挥中心。",
    };
    return lines;
}

const std::array<std::string, 3>& dialogIndex() {
    static const std::array<std::string, 3> clips{"voice_01", "voice_02", "voice_03"};
    return clips;
}

// ---- the steps ----------------------------------------------------------------------------------

namespace {

namespace engine = platform::engine;
namespace action = platform::engine::action;
namespace ui = platform::engine::ui;
namespace core = common::system::core;
using scene::tool::WidgetDesc;
using engine::Vec2;

constexpr const char* kNatureTitle = "create/text03.png";
constexpr const char* kTrailFile = "effect/follower.plist";
constexpr double kTallScreenRaise = 88;
constexpr double kFrameAway = -1500;

// Everything here that outlives a single call. The trail is kept apart from the state because it
// needs its own remove call; simply overwriting the state would leave the effect running.
struct Extras {
    ExtrasState state;
    std::optional<scene::effect::Follower> trail;
};

Extras& extrasData() {
    static Extras e;
    return e;
}

// Despite its name this may answer null when the path is not bound, so callers check before use.
ui::WidgetPtr need(std::string_view path) { return newCreate::bound(path); }

// An action's or dialog's callback that outlived the screen (or its instance) does nothing.
std::function<bool()> liveCheck() {
    // The number is taken when the check is made, not when it runs. If the screen is closed and
    // opened again meanwhile, a root exists but the generation differs, and the old callback stays
    // quiet.
    const std::uint64_t generation = newCreate::generation();
    return [generation] { return newCreate::root() && newCreate::generation() == generation; };
}

// Gives paths such as "character/wx/wx_1", the touch layers over the pictures, which are switched
// on and off as one group.
std::vector<std::string> natureAreas() {
    std::vector<std::string> paths;
    for (const NatureControl& c : natureControls()) {
        paths.push_back(std::string("character/") + c.image + "/" + c.image + "_1");
    }
    return paths;
}

// Redraws all five pictures, so the former choice goes back to its plain look. Passing 0 matches
// no nature and shows every one plain.
void showNature(int chosen) {
    for (const NatureControl& c : natureControls()) {
        newCreate::setImage(std::string("character/") + c.image,
                            c.nature == chosen ? c.chosenImage : c.plainImage);
    }
}

// The choice is stored and shown before the dialog is answered. Cancelling only closes the
// question: the step is still "nature", so another picture can be tapped and overwrites the
// choice.
void onNatureArea(const NatureControl& control) {
    newCreate::State& st = newCreate::editState();
    if (st.step != "nature") return;
    st.selectNature = control.nature;
    showNature(control.nature);
    popup::MessageBox box;
    box.okStr = "确认";
    box.cancelStr = "返回";
    const auto live = liveCheck();
    box.okFunc = [live] {
        // A second confirm (the dialog opened twice) sends nothing more.
        if (!live() || newCreate::state().step != "nature") return;
        newCreate::sendCreation();
    };
    popup::messageBox(natureSentence(control.nature), std::move(box));
}

void onBadgeOk() {
    ExtrasState& es = extrasData().state;
    if (!es.badgeOkArmed) return;
    // Disarmed before anything else so that a second release, already on its way when touches are
    // switched off, cannot send again. Only the end of the entrance arms it.
    es.badgeOkArmed = false;
    newCreate::State& st = newCreate::editState();
    const auto pager = std::dynamic_pointer_cast<ui::PageView>(need("badge_pos"));
    const int page = pager ? pager->currentPageIndex() : 0;
    // Pages and badgeList share their order, so page 0 is the first id. An index outside the list
    // leaves the badge that startBadgeStep chose.
    if (page >= 0 && static_cast<std::size_t>(page) < st.badgeList.size()) {
        st.selectBadge = st.badgeList[static_cast<std::size_t>(page)];
    }
    newCreate::setTouches({"badge_pos", "badge_ok/ok", "center"}, false);
    // The starter badge is not part of the request: the server gives the first badge itself.
    newCreate::sendCreation();
}

// The card of a badge template, a copy of the layout's template; null (printed) without a row.
std::shared_ptr<ui::Layout> makeCard(int templateId) {
    const common::template_::templateRow* row =
        common::template_::gamedata::row("badge", templateId);
    if (!row) {
        core::print("newCreate: no badge row for the starter badge", templateId);
        return nullptr;
    }
    const ui::WidgetPtr source = need("badge");
    // A clone is filled in, so the hidden template stays unchanged for the next card. The clone
    // starts hidden like its source, hence the setVisible below.
    const auto card = source ? std::dynamic_pointer_cast<ui::Layout>(source->clone()) : nullptr;
    if (!card) {
        core::print("newCreate: the badge card template is not a layout");
        return nullptr;
    }
    card->setVisible(true);
    card->setPosition(0, 0);
    // Labels absent from the layout are skipped, so a reduced card still builds.
    const auto set = [&card](const std::string& name, const std::string& text) {
        if (const ui::WidgetPtr label = kit::findDescendant(card, name)) label->setText(text);
    };
    set("name", row->text("name"));
    set("atk_num", std::to_string(row->integer("satk")));
    set("def_num", std::to_string(row->integer("sdef")));
    set("hp_num", std::to_string(row->integer("shp")));
    set("star", starText(static_cast<int>(row->integer("quality"))));
    if (const auto picture =
            std::dynamic_pointer_cast<ui::ImageView>(kit::findDescendant(card, "role_img"))) {
        picture->loadTexture(common::template_::data::badge::figureImage(*row));
        // The shift must be applied before the entrance, which reads this position as the
        // picture's final place.
        picture->setPosition(picture->position().x + badgePictureShift(templateId),
                             picture->position().y);
    }
    return card;
}

// From offset away to where it stands, over seconds, after delay.
void slideIn(const ui::WidgetPtr& node, Vec2 offset, double delay, double seconds) {
    if (!node) return;
    // The resting place is read before the node is moved away, so this must not be called on a
    // node still sliding: it would take the halfway point as its goal. The star, for example,
    // starts 600 to the left, waits 0.2 s and arrives after 0.55 s.
    const Vec2 place = node->position();
    node->setPosition(place.x + offset.x, place.y + offset.y);
    node->runAction(action::sequence({action::delay(delay), action::moveTo(seconds, place)}));
}

// Round and round: each turn through the three marks, then back to 0, which is where 360 shows.
void turnForever(const ui::WidgetPtr& circle, double sign, double secondsPerMark) {
    if (!circle) return;
    // The node owns its endless action, so a strong pointer in the callback would keep the node
    // alive through itself.
    const std::weak_ptr<ui::Widget> weak = circle;
    circle->runAction(action::repeatForever(action::sequence({
        action::rotateTo(secondsPerMark, 120 * sign),
        action::rotateTo(secondsPerMark, 240 * sign),
        action::rotateTo(secondsPerMark, 360 * sign),
        action::callFunc([weak] {
            if (const auto c = weak.lock()) c->setRotation(0);
        }),
    })));
}

// Can be called repeatedly, since the reset empties the holder. Leaving the step, the creation
// answer, exit and reset all come through here.
void removeTrail() {
    Extras& e = extrasData();
    if (e.trail && e.trail->remove) e.trail->remove();
    e.trail.reset();
}

// The card's entrance: the title, the circles, then the picture, the texts, last the OK.
void playBadgeEntrance(const std::shared_ptr<ui::Layout>& card) {
    const ui::WidgetPtr bg = need("badge_bg");
    const ui::WidgetPtr okPanel = need("badge_ok");
    const ui::WidgetPtr pager = need("badge_pos");
    if (bg) {
        extrasData().trail = scene::effect::follower(kTrailFile, bg, {320, 80}, 10);
    }
    for (const ui::WidgetPtr& panel : {bg, okPanel}) {
        if (!panel || !pager) continue;
        // The backdrop and the OK panel take the pager's place, which onOpen copied from the
        // centre frame, so all three line up on any screen height.
        panel->setPosition(pager->position());
        panel->setVisible(true);
    }
    if (const ui::WidgetPtr title = need("badge_bg/title")) {
        const Vec2 place = title->position();
        title->setPosition(place.x - 900, place.y);
        // The two moves must add up to the 900 taken off above: 850 quickly, then 50 slowly,
        // ending exactly in place.
        title->runAction(action::sequence(
            {action::moveBy(0.5, {850, 0}), action::moveBy(0.15, {50, 0})}));
    }
    const ui::WidgetPtr circle1 = need("badge_bg/magic_panel/magic_bg1");
    const ui::WidgetPtr circle2 = need("badge_bg/magic_panel/magic_bg2");
    // Sign and seconds per mark for each ring: the first turns once in 6 s, the second the other
    // way round in 3 s. Each rises from 900 below first and starts turning only on arrival.
    for (const auto& [circle, sign, seconds] :
         {std::tuple{circle1, 1.0, 2.0}, std::tuple{circle2, -1.0, 1.0}}) {
        if (!circle) continue;
        const Vec2 place = circle->position();
        circle->setPosition(place.x, place.y - 900);
        const std::weak_ptr<ui::Widget> weak = circle;
        const double turnSign = sign;
        const double perMark = seconds;
        circle->runAction(action::sequence({
            action::moveTo(0.5, place),
            action::callFunc([weak, turnSign, perMark] {
                if (const auto c = weak.lock()) turnForever(c, turnSign, perMark);
            }),
        }));
    }
    const ui::WidgetPtr ok = need("badge_ok/ok");
    if (ok) {
        // Invisible and untouchable until the fade below ends; the opacity alone would not stop a
        // tap.
        ok->setOpacity(0);
        ok->setTouchEnabled(false);
    }
    const auto live = liveCheck();
    // Holds the card itself, so it stays valid until the texts have been started. A null card only
    // skips the slides; the OK button still comes, or the player could not go on.
    const auto afterPicture = [card, live] {
        if (!live()) return;
        const auto child = [&card](const char* name) { return kit::findDescendant(card, name); };
        if (card) {
            slideIn(child("name"), {-700, 0}, 0, 0.5);
            slideIn(child("atk"), {-700, 0}, 0.1, 0.5);
            slideIn(child("atk_num"), {-700, 0}, 0.1, 0.5);
            slideIn(child("star"), {-600, 0}, 0.2, 0.35);
            slideIn(child("def"), {-700, 0}, 0.3, 0.5);
            slideIn(child("def_num"), {-700, 0}, 0.3, 0.5);
            slideIn(child("hp"), {-700, 0}, 0.4, 0.5);
            slideIn(child("hp_num"), {-700, 0}, 0.4, 0.5);
        }
        const ui::WidgetPtr okButton = need("badge_ok/ok");
        if (!okButton) return;
        // The last text arrives after 0.4 + 0.5 = 0.9 s, so the wait of 1 s lets the button fade
        // in once the card is complete. With a picture, which takes 1 s itself, the OK is armed
        // about 2.5 s after the entrance starts.
        okButton->runAction(action::sequence({
            action::delay(1),
            action::fadeIn(0.5),
            action::callFunc([live] {
                if (!live() || newCreate::state().step != "badge") return;
                newCreate::setTouches({"badge_pos", "badge_ok/ok"}, true);
                extrasData().state.badgeOkArmed = true;
            }),
        }));
    };
    const ui::WidgetPtr picture = card ? kit::findDescendant(card, "role_img") : nullptr;
    if (!picture) {
        // Without a picture to carry the callback the screen's own timer starts the texts, so they
        // do not depend on the artwork.
        newCreate::life().once(afterPicture, 0.5);
        return;
    }
    const Vec2 place = picture->position();
    picture->setPosition(place.x, place.y - 900);
    picture->runAction(action::sequence({action::delay(0.5), action::moveTo(0.5, place),
                                         action::callFunc(afterPicture)}));
}

void placeVideo() {
    const double height = globals::state().Screen.height;
    // Moves the video by half of the height missing from 1136: a height of 1136 gives 110, a
    // height of 960 gives 110 - 88 = 22.
    const int y = static_cast<int>(std::lround(110 - (1136 - height) / 2));
    const std::string platform = platform::host::C_platform();
    if (platform == "Android") bridge::setVideoSize(false, 81, y, 490, 368);
    if (platform == "IOS") bridge::setVideoSize(false, 0, y, 182, 320);
}

// The index counts from 1, and 0 in the state means no video is playing. It is recorded first
// because onVideoEvent ignores events while it is 0.
void playVideo(int index) {
    extrasData().state.video = index;
    placeVideo();
    bridge::playVideo(kVideoFiles[static_cast<std::size_t>(index - 1)]);
}

}  // namespace

void addToTree(WidgetDesc& root) {
    WidgetDesc character = WidgetDesc::of("Layout");
    for (const NatureControl& c : natureControls()) {
        // The handler captures this pointer by value, not the loop variable; the entry lives in
        // the static table and outlasts the loop.
        const NatureControl* control = &c;
        character.add(c.image, WidgetDesc::of("ImageView")
                                   .add(std::string(c.image) + "_1",
                                        WidgetDesc::of("Layout").func(kit::onRelease(
                                            [control] { onNatureArea(*control); }))));
    }
    root.add("character", std::move(character));
    WidgetDesc card = WidgetDesc::of("Layout");
    for (const char* label : {"name", "atk", "atk_num", "def", "def_num", "hp", "hp_num", "desc"}) {
        card.add(label, WidgetDesc::of("Label"));
    }
    card.add("role_point", WidgetDesc::of("Layout"));
    card.add("role_img", WidgetDesc::of("ImageView"));
    card.add("star", WidgetDesc::of("LabelAtlas"));
    root.add("badge", std::move(card));
    root.add("badge_bg",
             WidgetDesc::of("Layout")
                 .add("title", WidgetDesc::of("ImageView"))
                 .add("magic_panel", WidgetDesc::of("Layout")
                                         .add("magic_bg1", WidgetDesc::of("ImageView"))
                                         .add("magic_bg2", WidgetDesc::of("ImageView"))));
    root.add("badge_ok", WidgetDesc::of("Layout").add(
                             "ok", WidgetDesc::of("Button").func(kit::onRelease(onBadgeOk))));
    root.add("badge_pos", WidgetDesc::of("PageView"));
    root.add("jt_effect", WidgetDesc::of("ImageView"));
}

void onOpen(bool tallScreen) {
    const double height = globals::state().Screen.height;
    // Parked off to the left until startNatureStep places it.
    if (const ui::WidgetPtr panel = need("character")) panel->setPosition(-900, height / 2);
    if (const ui::WidgetPtr card = need("badge")) card->setVisible(false);
    const ui::WidgetPtr center = need("center");
    if (const ui::WidgetPtr pager = need("badge_pos")) {
        if (center) pager->setPosition(center->position());  // already raised on a tall screen
        pager->setVisible(false);
        pager->setTouchEnabled(false);
    }
    if (const ui::WidgetPtr arrows = need("jt_effect")) {
        if (tallScreen) {
            arrows->setPosition(arrows->position().x, arrows->position().y + kTallScreenRaise);
        }
        arrows->setVisible(false);
    }
    newCreate::setTouches(natureAreas(), false);
    // The bubble counts as shown from the start, so showBubble does nothing until hideBubble has
    // run once, which happens on leaving the nature step.
    extrasData().state.bubbleShown = true;
    if (introVideosOn()) playVideo(1);
}

void startNatureStep() {
    newCreate::State& st = newCreate::editState();
    st.step = "nature";
    std::vector<std::string> images;
    for (const NatureControl& c : natureControls()) images.emplace_back(c.image);
    newCreate::placeStep("character", images);
    newCreate::openTitle(kNatureTitle);
    showNature(0);
    const auto live = liveCheck();
    for (std::size_t i = 0; i < images.size(); ++i) {
        std::function<void()> then;
        // Only the last picture, delayed 0.05 * 4 = 0.2 s, carries the callback, so touches open
        // once the whole row has started to appear. The step is tested again because it may have
        // changed by then.
        if (i + 1 == images.size()) {
            then = [live] {
                if (live() && newCreate::state().step == "nature") {
                    newCreate::setTouches(natureAreas(), true);
                }
            };
        }
        newCreate::popIn(need("character/" + images[i]), 0.05 * static_cast<double>(i),
                         std::move(then));
    }
}

// A chain: touches off, pictures pop out, the centre frame shrinks in 0.3 s, the panels are put
// away, and 0.1 s later the badge step starts. Each link checks that the screen still lives, so
// closing it midway stops the rest.
void leaveNatureStep() {
    newCreate::setTouches(natureAreas(), false);
    newCreate::closeTitle();
    hideBubble();
    const auto live = liveCheck();
    const auto& pops = leavingPops();
    for (std::size_t i = 0; i < pops.size(); ++i) {
        std::function<void()> then;
        if (i + 1 == pops.size()) {
            then = [live] {
                if (!live()) return;
                const ui::WidgetPtr center = need("center");
                const auto afterFrame = [live] {
                    if (!live()) return;
                    if (const ui::WidgetPtr frame = need("center")) frame->setVisible(false);
                    if (const ui::WidgetPtr panel = need("character")) panel->setPosition(-900, 0);
                    newCreate::life().once(
                        [live] {
                            if (live()) startBadgeStep();
                        },
                        0.1);
                };
                if (!center) {
                    // With no frame to animate the chain goes straight on; otherwise the badge
                    // step would never start.
                    afterFrame();
                    return;
                }
                center->runAction(
                    action::sequence({action::scaleTo(0.3, 0), action::callFunc(afterFrame)}));
            };
        }
        newCreate::popOut(need(std::string("character/") + pops[i].image), pops[i].delay,
                          std::move(then));
    }
}

void startBadgeStep() {
    newCreate::State& st = newCreate::editState();
    st.step = "badge";
    st.badgeList = orderBadges(st.selectSex);
    // Set at once so a valid badge is chosen even when no card can be built or the pager is
    // missing.
    st.selectBadge = st.badgeList.front();
    extrasData().state.badgeOkArmed = false;
    if (const ui::WidgetPtr center = need("center")) {
        center->setPosition(kFrameAway, center->position().y);
    }
    if (const ui::WidgetPtr arrows = need("jt_effect")) arrows->setVisible(false);  // one page
    const auto pager = std::dynamic_pointer_cast<ui::PageView>(need("badge_pos"));
    std::shared_ptr<ui::Layout> card = makeCard(st.selectBadge);
    if (pager) {
        // Clears any card from an earlier pass, keeping page 0 equal to the first id of badgeList.
        pager->removeAllChildren();
        pager->setVisible(true);
        pager->setTouchEnabled(false);
        if (card) {
            pager->addPage(card);
            pager->scrollToPage(0);
        }
    }
    playBadgeEntrance(card);
}

void leaveBadgeStep() {
    removeTrail();
    extrasData().state.badgeOkArmed = false;
    const struct {
        const char* path;
        double drop;
    } parts[] = {{"jt_effect", 1000}, {"badge_pos", 2000}, {"badge_bg", 2000}, {"badge_ok", 2000}};
    for (const auto& part : parts) {
        if (const ui::WidgetPtr node = need(part.path)) {
            // Fades first and drops afterwards, so the fall happens unseen and merely takes the
            // parts out of reach; one second in all.
            node->runAction(
                action::sequence({action::fadeOut(0.5), action::moveBy(0.5, {0, -part.drop})}));
        }
    }
}

void onCreationAnswer() {
    extrasData().state.badgeOkArmed = false;
    newCreate::setTouches({"badge_pos", "badge_ok/ok", "badge_bg/magic_panel"}, false);
    removeTrail();
}

// False means the callback was dropped uncalled and the caller must go on by itself. True means it
// will run when video 2 ends, or never if exit clears the state first.
bool playAfterCreation(std::function<void()> then) {
    if (!introVideosOn()) return false;
    extrasData().state.afterVideo = std::move(then);
    playVideo(2);
    return true;
}

void exit() {
    removeTrail();
    // Saved before the state is replaced, since the switch is part of it. Replacing the state also
    // drops a waiting afterVideo.
    const bool forced = extrasData().state.videosForced;
    extrasData().state = ExtrasState{};
    extrasData().state.videosForced = forced;  // a test's switch, not the screen's state
}

void showHead() {
    if (const ui::WidgetPtr head = need("zhezhao_panel/head_panel")) head->setVisible(false);
}

void changeDialog(const std::string&) {}

void showBubble() {
    ExtrasState& es = extrasData().state;
    if (es.bubbleShown) return;
    es.bubbleShown = true;
    if (const ui::WidgetPtr bubble = need("zhezhao_panel/head_panel/dialog_bg")) {
        bubble->runAction(action::fadeIn(0.5));
    }
}

// The flag turns repeated calls into nothing, so a fade is not started twice.
void hideBubble() {
    ExtrasState& es = extrasData().state;
    if (!es.bubbleShown) return;
    es.bubbleShown = false;
    if (const ui::WidgetPtr bubble = need("zhezhao_panel/head_panel/dialog_bg")) {
        bubble->runAction(action::fadeOut(0.5));
    }
}

void hideHead() {
    if (const ui::WidgetPtr head = need("zhezhao_panel/head_panel")) {
        head->runAction(action::fadeOut(1));
    }
}

bool introVideosOn() { return extrasData().state.videosForced; }

void setIntroVideosForTest(bool on) { extrasData().state.videosForced = on; }

int playingVideo() { return extrasData().state.video; }

void onVideoEvent(const std::string& event) {
    ExtrasState& es = extrasData().state;
    if (es.video == 0) return;
    core::print("newCreate: intro video", es.video, event);
    if (event == "error") {
        // A failed clip is started again under the same index, so a waiting afterVideo is kept.
        playVideo(es.video);
        return;
    }
    if (event != "end") return;
    const int ended = es.video;
    // Cleared before the callback so that a repeated "end" is ignored. The end of video 1 needs
    // nothing more.
    es.video = 0;
    if (ended == 2 && es.afterVideo) {
        // Moved out and cleared before the call, because the callback may close the screen: exit
        // replaces the state and would destroy the function while it runs.
        std::function<void()> then = std::move(es.afterVideo);
        es.afterVideo = nullptr;
        then();
    }
}

const ExtrasState& extrasState() { return extrasData().state; }

// Unlike exit this also forgets the test's video switch, giving the record its starting values.
void reset() {
    removeTrail();
    extrasData().state = ExtrasState{};
}

TAVO_RESET(reset);

}  // namespace scene::newCreate::extras
