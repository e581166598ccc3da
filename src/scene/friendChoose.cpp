/*
 * Shows a scrolling choice of helpers made from the JSON array in btnList, which has to be filled
 * before create reads it and which exit empties. readHelper turns a record into a Helper,
 * buildEntries clones and fills a row for it, and the badge and player views decide which areas of
 * the rows show. Releasing a row hands its record to teamConfirm through the slot. Releasing an
 * area asks for the player's summary, and the answer opens one of three pages chosen by infoType.
 * Those pages hide the root, and closing them shows it and the guide arrow again.
 */
#include "scene/friendChoose.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "scene/guide/conf.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/badgeEquip.h"
#include "scene/badge_info.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/friendadd.h"
#include "scene/guideArrow.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/playerInfo.h"
#include "scene/roleinfo.h"
#include "scene/teamConfirm.h"
#include "scene/teamGroup.h"
#include "scene/tool_effect.h"
#include "scene/tool_remote.h"

namespace scene::friendChoose {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace gamedata = common::template_::gamedata;
namespace countLv = logic::countLv;
using common::template_::templateRow;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/friendChoose";
constexpr int kZOrder = 4;
// Space between the right edge of an area and the name and skill background that placeBeside sets
// next to it.
constexpr double kNameGap = 20;
constexpr double kMoveTime = 0.3;

// The open choice's timers and listeners, its lookups, its delayed steps and its back action.
kit::Screen& screen() {
    // One object for the whole program. Its back action serves top_bar and back_btn in tree and is
    // the one onBack takes off the back list.
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

// Adapts a handler that wants only the event name. What is captured is a plain function pointer,
// so the result can outlive any opening of the screen.
backList::TouchFn on(void (*fn)(const std::string&)) {
    return [fn](const backList::TouchArgs& args) { fn(args.event); };
}

// Shared by char_layout and leader_layout, so fillEntry finds the same child names under both.
WidgetDesc headArea() {
    return WidgetDesc::of("Layout")
        .ingnoreEffect()
        .add("char_icon", WidgetDesc::of("ImageView"))
        .add("frame", WidgetDesc::of("ImageView"))
        .add("charm", WidgetDesc::of("LabelAtlas"))
        .add("lv", WidgetDesc::of("LabelAtlas"))
        .add("atlas_num", WidgetDesc::of("LabelAtlas"));
}

// Names here are the segments of the paths given to screen().at and part, so they change together.
// The "btn_tmp" entry is the row template that buildEntries clones.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainSub();
    root.add("top_bar", WidgetDesc::of("Button")
                            .func(screen().back)
                            .effect("system_02")
                            .add("label", WidgetDesc::of("Label").stroke()));
    root.add("back_btn", WidgetDesc::of("Button").func(screen().back).effect("system_02"));
    root.add("guide", WidgetDesc::of("Button")
                          .func(on(onGuide))
                          .add("image", WidgetDesc::of("ImageView")));
    root.add("tab_btn", WidgetDesc::of("Button")
                            .func(on(onTab))
                            .add("label", WidgetDesc::of("Label").stroke()));
    root.add("topbg", WidgetDesc::of("ImageView")
                          .add("btn_1", WidgetDesc::of("Button").func(on(onButton1)))
                          .add("btn_2", WidgetDesc::of("Button").func(on(onButton2))));
    root.add("back", WidgetDesc::of("ImageView").add("guide_eff", WidgetDesc::of("ImageView")));
    WidgetDesc entry = WidgetDesc::of("Button");
    entry.add("char_layout", headArea());
    entry.add("badge_layout", WidgetDesc::of("Layout")
                                  .ingnoreEffect()
                                  .add("badge_icon", WidgetDesc::of("ImageView"))
                                  .add("badge_circle", WidgetDesc::of("ImageView"))
                                  .add("nature_icon", WidgetDesc::of("ImageView"))
                                  .add("badge_prop", WidgetDesc::of("ImageView"))
                                  .add("lv", WidgetDesc::of("LabelAtlas"))
                                  .add("lv_1", WidgetDesc::of("LabelAtlas"))
                                  .add("quality", WidgetDesc::of("LabelAtlas"))
                                  .add("atlas_num", WidgetDesc::of("LabelAtlas")));
    entry.add("leader_layout", headArea());
    for (const char* label : {"btn_name", "dear", "label_1", "label_3", "lv_name"})
        entry.add(label, WidgetDesc::of("Label"));
    for (const char* image : {"Image_22", "img_hy", "img_ms"})
        entry.add(image, WidgetDesc::of("ImageView"));
    entry.add("img_bg", WidgetDesc::of("ImageView").add("label_skill", WidgetDesc::of("Label")));
    root.add("scroll", WidgetDesc::of("ScrollView").add("btn_tmp", std::move(entry)));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    return root;
}

// A child of an entry by a slash path of direct children ("badge_layout/lv").
ui::WidgetPtr part(const NodePtr& obj, std::string_view path) {
    // Takes one segment a turn: "badge_layout/lv" finds badge_layout, then lv under it. A segment
    // that is not found ends the walk with null, and an empty path gives null as well.
    NodePtr node = obj;
    ui::WidgetPtr found;
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        found = tool::findChild(node, std::string(path.substr(0, slash)));
        node = found;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return found;
}

// Like setImage and show below, this passes over a child the row does not have, so a gap in the
// layout leaves the rest of the row filled.
void setText(const NodePtr& obj, std::string_view path, const std::string& text) {
    if (const ui::WidgetPtr w = part(obj, path)) w->setText(text);
}

void setImage(const NodePtr& obj, std::string_view path, const std::string& file) {
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(part(obj, path)))
        image->loadTexture(file);
}

void show(const NodePtr& obj, std::string_view path, bool shown) {
    if (const ui::WidgetPtr w = part(obj, path)) w->setVisible(shown);
}

// Touch is switched together with visibility, so an area that is hidden does not open its page.
void showArea(const NodePtr& obj, std::string_view path, bool shown) {
    if (const ui::WidgetPtr w = part(obj, path)) {
        w->setVisible(shown);
        w->setTouchEnabled(shown);
    }
}

// What this opening has said about rows it cannot show.
std::set<std::string>& printed() {
    static std::set<std::string> lines;
    return lines;
}

void printOnce(const std::string& line) {
    // The insert reports true only for a line not yet in the set. create clears the set, so each
    // opening can report a bad row once more.
    if (printed().insert(line).second) core::print(line);
}

// A record that is no object and a field that is missing both read as 0, so callers cannot tell
// absence from a real 0.
std::int64_t number(const Json& record, const char* field) {
    if (!record.is_object()) return 0;
    const auto found = record.find(field);
    if (found == record.end()) return 0;
    return static_cast<std::int64_t>(countLv::checkNil(*found, 0));
}

// Returns a reference into record, or to a shared null, so the record has to outlive the result
// and must not be a temporary. Since null is no object, lookups can be chained: a field of a
// missing member is again null.
const Json& member(const Json& record, const char* field) {
    static const Json none;
    if (!record.is_object()) return none;
    const auto found = record.find(field);
    return found == record.end() ? none : *found;
}

void fillEntry(const NodePtr& obj, const Helper& h) {
    setText(obj, "btn_name", h.name);
    setText(obj, "dear", h.dear);
    setText(obj, "label_3", "亲密度+50");
    setText(obj, "label_1", std::to_string(h.playerLv));
    // The two pictures exclude each other: one for a friend, the other for anyone else.
    show(obj, "img_hy", h.isFriend);
    show(obj, "img_ms", !h.isFriend);
    // The picture names are made from the badge's template row. Without that row there is nothing
    // to name, so the four pictures are hidden and do not show the template's own.
    if (h.badgeRow) {
        setImage(obj, "badge_layout/badge_prop", "Image/icon_nature_" + h.factions + ".png");
        setImage(obj, "badge_layout/badge_circle",
                 "Image/icon_charm_" + std::to_string(h.quality) + ".png");
        setImage(obj, "badge_layout/badge_icon", "Image/icon_circle_" + h.img + ".png");
        setImage(obj, "badge_layout/nature_icon", "Image/huanshenkuang" + h.factions + ".png");
    } else {
        for (const char* p : {"badge_layout/badge_prop", "badge_layout/badge_circle",
                              "badge_layout/badge_icon", "badge_layout/nature_icon"})
            show(obj, p, false);
    }
    setText(obj, "badge_layout/lv", std::to_string(h.badgeLv));
    setText(obj, "badge_layout/lv_1", std::to_string(h.badgeLv));
    setText(obj, "badge_layout/atlas_num", std::to_string(h.rowQuality));
    setText(obj, "badge_layout/quality", h.stars);
    // The charm label carries one less than the level that atlas_num shows: at level 5 they read 4
    // and 5. The leader's pair below follows the same rule.
    setText(obj, "char_layout/charm", std::to_string(h.playerCharm - 1));
    setText(obj, "char_layout/atlas_num", std::to_string(h.playerCharm));
    setText(obj, "char_layout/lv", std::to_string(h.playerLv));
    setText(obj, "leader_layout/charm", std::to_string(h.leaderCharm - 1));
    setText(obj, "leader_layout/atlas_num", std::to_string(h.leaderCharm));
    setText(obj, "leader_layout/lv", std::to_string(h.leaderLv));
    // An unset skill leaves the text that came with the layout.
    if (h.skill) setText(obj, "img_bg/label_skill", *h.skill);
    // The picture load is given the screen's own listeners, which belong to the life that exit
    // ends.
    const auto head = [&obj](const char* path, std::int64_t charId) {
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(part(obj, path)))
            tool::loadRemoteImage(screen().life.listeners, image, charId);
    };
    head("char_layout/char_icon", h.charId);
    // Without a leader there is no portrait to ask for; buildEntries and badgeView keep that area
    // hidden.
    if (h.hasLeader) head("leader_layout/char_icon", h.leaderHead);
}

void buildEntries() {
    State& s = state();
    s.entries.clear();
    const ui::WidgetPtr templ = screen().at("scroll/btn_tmp");
    // Without a template or a scroll list the screen stays open with no entries, and the loops
    // over s.entries do nothing.
    if (!templ || !s.scorll) return;
    const Json& list = btnList();
    if (!list.is_array()) return;
    for (const Json& record : list) {
        std::optional<Helper> helper = readHelper(record);
        // A record without a usable badge is left out, so the rows can be fewer than the records
        // in btnList.
        if (!helper) continue;
        const ui::WidgetPtr obj = templ->clone();
        obj->setName("helper_" + std::to_string(helper->charId));
        obj->setVisible(true);
        obj->setTouchEnabled(true);
        fillEntry(obj, *helper);
        if (!helper->hasLeader) showArea(obj, "leader_layout", false);
        // Taken before helper is moved into s.entries. The listeners own copies of the record, so
        // growing or clearing that vector does not touch them.
        const Json chosen = helper->record;
        obj->addTouchEventListener([chosen](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp) return;
            AudioEngine::playEffect("system_01");
            onFriend(chosen);
        });
        // The numbers are the cases of the switch in onGetSimpleUserInfo: 1 opens the player page,
        // 2 the leader's role page, 3 the badge page. Changing one side means changing the other.
        const struct {
            const char* area;
            int infoType;
        } areas[] = {{"char_layout", 1}, {"leader_layout", 2}, {"badge_layout", 3}};
        for (const auto& a : areas) {
            if (const ui::WidgetPtr area = part(obj, a.area)) {
                const int infoType = a.infoType;
                area->addTouchEventListener(
                    [chosen, infoType](ui::TouchEvent event, const ui::Touch&) {
                        if (event == ui::TouchEvent::releaseUp) onArea(chosen, infoType);
                    });
            }
        }
        s.scorll->pushItem(obj);
        s.entries.push_back(Entry{std::move(*helper), obj, std::nullopt});
    }
    // Read only when all rows are in the list, since adding a row may still move the ones before
    // it. onEnter hands these places to the entrance, and onExit puts the rows back on them.
    for (Entry& entry : s.entries) entry.pos = tool::getPosition(entry.obj);
}

// The name and the skill background stand beside the area.
void placeBeside(const NodePtr& obj, std::string_view area) {
    const ui::WidgetPtr beside = part(obj, area);
    if (!beside) return;
    const auto box = beside->boundingBox();
    const double right = box.x + box.width + kNameGap;
    for (const char* name : {"btn_name", "img_bg"}) {
        if (const ui::WidgetPtr w = part(obj, name)) {
            // setPosition places the anchor point, so the distance from the left edge to the
            // anchor is added. With an area at x 10 and 100 wide, right is 10 + 100 + 20 = 130; a
            // label 200 wide with anchor 0.5 and scale 1 goes to 230, and its left edge to 130.
            const double half = w->contentSize().width * w->anchorPoint().x * w->scaleX();
            w->setPosition(right + half, w->position().y);
        }
    }
}

// The badge takes the place of the player's area, and the leader shows beside it only for a helper
// that has one. Text placement comes last and measures from the badge area.
void badgeView(Entry& entry) {
    showArea(entry.obj, "char_layout", false);
    showArea(entry.obj, "badge_layout", true);
    showArea(entry.obj, "leader_layout", entry.helper.hasLeader);
    placeBeside(entry.obj, "badge_layout");
}

void playerView(Entry& entry) {
    showArea(entry.obj, "char_layout", true);
    showArea(entry.obj, "badge_layout", false);
    showArea(entry.obj, "leader_layout", false);
    placeBeside(entry.obj, "leader_layout");
}

// The tab of the view on show loses its bright look and the other gets it: the badge view dims
// btn_1 and the player view dims btn_2.
void selectTab(int view) {
    if (const auto one = std::dynamic_pointer_cast<ui::Button>(screen().at("topbg/btn_1")))
        one->setBright(view != kBadgeView);
    if (const auto two = std::dynamic_pointer_cast<ui::Button>(screen().at("topbg/btn_2")))
        two->setBright(view != kPlayerView);
}

// What a hosted screen is handed as its parent module. The older team editor and the badge
// assignment it opens read a host that swaps the child; the assignment returns to the editor.
std::any hostFor(const SubWidgetModule* module) {
    // Captures nothing and goes through createSubWidget, which checks isOpen, so a child that
    // calls it after this screen has closed changes nothing.
    const auto swap = [](SubWidgetModule* next) { createSubWidget(next); };
    if (module == &teamGroup::subWidget()) return teamGroup::Host{swap};
    if (module == &badgeEquip::subWidget()) return badgeEquip::Host{swap, &teamGroup::subWidget()};
    return std::any(&subWidget());
}

void setRootTouch(bool flag) {
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(state().this_))
        root->setTouchEnabled(flag);
}

// The empty list's dialog while up: it goes with the screen, whose buttons it would act on.
platform::engine::NodeWeak& dialog() {
    // Held weakly so that a dialog closed elsewhere is not kept alive from here; exit then locks
    // it to null and leaves the alert alone.
    static platform::engine::NodeWeak box;
    return box;
}

void emptyListDialog() {
    alert::Options options;
    options.okStr = "确认";
    options.cancelStr = "返回";
    options.okFunc = [] {
        if (!isOpen()) return;
        // Null data is how teamConfirm is entered without a helper; onFriend puts the chosen
        // record in the same place.
        teamConfirm::state().data = nullptr;
        createSubWidget(&teamConfirm::subWidget());
    };
    // onBack acts on "releaseUp" alone, so the dialog passes that name to count as a released back
    // button.
    options.cancelFunc = [] { onBack("releaseUp"); };
    dialog() = alert::create(kEmptyText, std::move(options));
}

// The area taps' summary request, apart from the screen's other listeners so that a later tap
// can drop the earlier one's wait.
kit::ScreenLife& summaryLife() {
    static kit::ScreenLife l;
    return l;
}

// The arrow over the list and the blinking highlight of its frame, until the campaign's first
// steps are done.
void startGuide() {
    State& s = state();
    const ui::WidgetPtr highlight = screen().at("back/guide_eff");
    const bool due = !guide::openFunction::isGuideFinished(kGuideUntilStep);
    if (highlight) highlight->setVisible(due);
    if (!due) return;
    const bool room = sceneManager::currentScene() == sceneManager::SceneType::chatScene;
    // Remembers whether an arrow was really made. Hiding, showing and closing it later all depend
    // on this flag.
    s.guideShown = guideArrow::create("", 0, room ? kRoomArrowRise : 0) != nullptr;
    if (!highlight) return;
    namespace action = platform::engine::action;
    // Starts invisible because the sequence begins with a fade-in. One blink lasts 0.25 + 0.12 +
    // 0.25 + 0.12 = 0.74 seconds.
    highlight->setOpacity(0);
    highlight->runAction(action::repeatForever(action::sequence({
        action::fadeIn(0.25),
        action::delay(0.12),
        action::fadeOut(0.25),
        action::delay(0.12),
    })));
}

}  // namespace

// Counts the steps along nextBadge that lead to an existing row. A chain 1, 2, 3 whose last row
// has no next badge gives 2 from badge 1, and a next id without a row is not counted.
int evolutionsLeft(std::int64_t tid) {
    int steps = 0;
    std::set<std::int64_t> seen{tid};
    const templateRow* row = gamedata::row("badge", tid);
    while (row) {
        const std::int64_t next = row->integer("nextBadge");
        // A chain that comes back on itself ends where it would repeat.
        if (next <= 0 || !seen.insert(next).second) break;
        row = gamedata::row("badge", next);
        if (row) ++steps;
    }
    return steps;
}

// Gives nothing only when the record is no object or its badge has no positive whole tid. Other
// gaps fall back to zero, empty text or an unset field, so one incomplete record still makes a
// row.
std::optional<Helper> readHelper(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const Json& badge = member(entry, "badge");
    const Json& tid = member(badge, "tid");
    if (!tid.is_number_integer() || tid.get<std::int64_t>() <= 0) return std::nullopt;
    Helper h;
    h.record = entry;
    h.charId = number(entry, "charId");
    const Json& name = member(entry, "charName");
    h.name = name.is_string() ? name.get<std::string>() : "";
    const Json& dear = member(entry, "dear");
    // The value may come as text or as another JSON type: a number 120 is shown as "120", and null
    // or a missing field as empty text.
    h.dear = dear.is_string() ? dear.get<std::string>() : dear.is_null() ? "" : dear.dump();
    const Json& isFriend = member(entry, "isFriend");
    // Only a real boolean true counts; a number 1 reads as not a friend.
    h.isFriend = isFriend.is_boolean() && isFriend.get<bool>();
    h.playerLv = countLv::getActiveLv(number(entry, "activeExp")).lv;
    h.playerCharm = countLv::getCharmLv(number(entry, "charmExp")).lv;
    h.badgeTid = tid.get<std::int64_t>();
    const Json& breakTime = member(badge, "breakTime");
    h.badgeLv = countLv::getBadgeLv(h.badgeTid, number(badge, "exp"), breakTime,
                                    member(badge, "limitBreak"))
                    .lv;
    if (const templateRow* row = gamedata::row("badge", h.badgeTid)) {
        h.badgeRow = true;
        h.rowQuality = row->integer("quality");
        // Breakthroughs raise the quality that picks the circle picture but not the printed one:
        // row quality 3 with breakTime 2 loads icon_charm_5 while atlas_num shows 3.
        h.quality = h.rowQuality + number(badge, "breakTime");
        h.factions = row->text("factions");
        h.img = row->text("img");
        // Takes the present quality and the one reached after the remaining evolutions: quality 3
        // with two steps left passes 3 and 5.
        h.stars = tool::getStarStr(static_cast<int>(h.rowQuality),
                                   static_cast<int>(h.rowQuality + evolutionsLeft(h.badgeTid)));
    } else {
        printOnce("friendChoose: badge has no row " + std::to_string(h.badgeTid) +
                  "; its pictures stay empty");
    }
    const Json& leader = member(entry, "leader");
    h.hasLeader = leader.is_object();
    if (h.hasLeader) {
        const std::int64_t owner = number(leader, "owner");
        // The portrait goes by the owner's id when there is one, otherwise by the leader's own
        // charId.
        h.leaderHead = owner != 0 ? owner : number(leader, "charId");
        h.leaderCharm = countLv::getCharmLv(number(leader, "charmExp")).lv;
        h.leaderLv = countLv::getRoleLv(number(leader, "exp")).lv;
        const Json& skills = member(leader, "passiveSkill");
        if (skills.is_array() && !skills.empty() && skills[0].is_string()) {
            const std::string text = skills[0].get<std::string>();
            // Only the part before the first colon is the id: "12:3" gives "12". Without a colon
            // find returns npos and the whole text is taken.
            const std::string first = text.substr(0, text.find(':'));
            std::int64_t id = 0;
            // The number has to use up the whole part: "12a" stops early and an empty part is an
            // error, and neither is looked up.
            const auto [stop, error] = std::from_chars(first.data(), first.data() + first.size(), id);
            const templateRow* passive =
                error == std::errc{} && stop == first.data() + first.size() && !first.empty()
                    ? gamedata::row("passive", id)
                    : nullptr;
            if (passive) {
                h.skill = passive->text("name");
            } else {
                printOnce("friendChoose: passive \"" + first + "\" has no row; the skill keeps " +
                          "its layout text");
            }
        }
    }
    return h;
}

// Kept outside State, because it is filled before the screen exists: create reads what is already
// there.
Json& btnList() {
    static Json list = Json::array();
    return list;
}

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() { return kit::moduleOf<create, onEnter, onExit, exit>(); }

NodePtr create(const NodePtr& parent, const std::any& host, std::optional<bool> onlyWidget,
               std::optional<double> sizeAdd2) {
    if (isOpen()) exit();
    State& s = state();
    s.tabType = kPlayerView;
    s.infoType = 0;
    s.parent = parent;
    s.host = host;
    s.onlyWidget = onlyWidget.value_or(false);
    s.sizeAdd2 = sizeAdd2.value_or(0);
    printed().clear();
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZOrder, s.onlyWidget);
    subWidget().this_ = s.this_;
    screen().life.attach(s.this_);
    kit::attach(s.slot, screen().life, s.this_, parent, {},
                {std::any(s.onlyWidget), std::any(s.sizeAdd2)}, onExit, onEnter);
    s.slot.hostFor = [](const SubWidgetModule& module) { return hostFor(&module); };
    // The screen takes touches and shows its guide arrow exactly while it shows. A child that
    // takes the empty slot is made as soon as the screen has left and is not entered; one that
    // replaces another is.
    s.slot.showList = [](bool shown) {
        state().this_->setVisible(shown);
        setRootTouch(shown);
        if (shown) showGuideArrow();
        else hideGuideArrow();
    };
    s.slot.enterIntoEmpty = false;
    s.slot.openDelay.reset();
    s.slot.returnDelay.reset();
    // The list grows by the hub band's added height and the opener's offset.
    const double grow = s.widget.addSizeHeight + s.sizeAdd2;
    // The root moves up by the opener's offset while the list takes that offset and the band's
    // added height: with 40 and 100 the root rises by 40 and the list grows by 140.
    if (s.sizeAdd2 != 0) s.this_->setPosition(s.this_->position().x,
                                              s.this_->position().y + s.sizeAdd2);
    if (const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll")) {
        kit::growDownward(view, grow);
        s.scorll = widget::scrollList::create(view, screen().at("scroll_bg/scroll_bar"),
                                              screen().at("scroll_bg"), kRowHeight, kColumnX);
        if (const ui::WidgetPtr frame = screen().at("back")) {
            // Follows the view's height after growDownward, so it must come later than that call:
            // a view 700 high gives a frame of 715.
            frame->setContentSize(frame->contentSize().width, view->contentSize().height + 15);
        }
    }
    if (const ui::WidgetPtr bar = screen().at("top_bar")) bar->setTouchEnabled(false);
    // Needs the scroll list made just above, as the rows are pushed into it.
    buildEntries();
    const bool empty = !btnList().is_array() || btnList().empty();
    if (empty) emptyListDialog();
    setRootTouch(true);
    // Acts as a release of the first tab, which puts the rows built above into the badge view and
    // sets the look of both tabs.
    onButton1("releaseUp");
    screen().offerBack();
    startGuide();
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    if (!screen().showIfOpen(func)) return;
    const auto arrived = screen().whileOpen(std::move(func));
    const struct {
        const char* path;
        double from;
    } parts[] = {{"back_btn", -400}, {"topbg", -600}, {"guide", -450}};
    for (const auto& p : parts) {
        if (const ui::WidgetPtr w = screen().at(p.path)) {
            tool::createEnterEffect(w, {p.from, 0, false, true}, kMoveTime, arrived);
        } else {
            // A part missing from the layout counts as arrived at once, so func does not wait for
            // an effect that cannot run.
            arrived();
        }
    }
    std::vector<tool::BtnListEntry> list;
    // Passes the place stored by buildEntries and not the current one, which an earlier slide may
    // have changed.
    for (const Entry& entry : s.entries)
        list.push_back({entry.obj, entry.pos, part(entry.obj, "btn_name"), nullptr});
    if (!list.empty()) tool::setBtnListAnimation(list, true);
}

void onExit(std::function<void()> func) {
    State& s = state();
    if (screen().passIfClosed(func)) return;
    const auto hide = screen().whileOpen([] { state().this_->setVisible(false); });
    // The caller's func hangs on the back button's slide alone, or runs at once when the layout
    // has no such button. The other parts and the rows carry hide, which makes the root invisible
    // when their slides end.
    if (const ui::WidgetPtr back = screen().at("back_btn")) {
        tool::createExitEffect(back, {-400, 0, true, false}, kMoveTime, true,
                               screen().whileOpen(std::move(func)));
    } else if (func) {
        func();
    }
    const struct {
        const char* path;
        double by;
    } parts[] = {{"topbg", -600}, {"guide", -450}, {"scroll_bg", -100}};
    for (const auto& p : parts) {
        if (const ui::WidgetPtr w = screen().at(p.path))
            tool::createExitEffect(w, {p.by, 0, true, false}, kMoveTime, true, hide);
    }
    for (std::size_t k = 0; k < s.entries.size(); ++k) {
        const Entry& entry = s.entries[k];
        // Returns the row to its stored place first, so the slide starts there even if the
        // entrance has not finished.
        if (entry.pos) tool::setPosition(entry.obj, *entry.pos);
        // Each row goes 50 further than the one above it, 640, 690, 740 and so on, in the same
        // time, so lower rows move faster.
        const double by = 640 + 50.0 * static_cast<double>(k);
        tool::createExitEffect(entry.obj, {-by, 0, true, false}, kMoveTime, true, hide);
    }
}

void exit() {
    State& s = state();
    // A second call does nothing, so the list and the shared dialog and arrow are touched only by
    // the exit of a real opening.
    if (!s.this_) return;
    // Both lives end before the slot, the root and the rows are dropped, so timers and listeners
    // do not act on a screen that is half taken down.
    screen().life.exit();
    summaryLife().exit();
    s.askedFor.reset();
    if (s.guideShown) guideArrow::exit();
    s.guideShown = false;
    // Closes the alert only while it is still the box opened here; another dialog that has since
    // taken its place stays up.
    if (const NodePtr box = dialog().lock(); box && box == alert::this_()) alert::exit();
    dialog().reset();
    kit::clear(s.slot);
    screen().dropRoot();
    subWidget().this_.reset();
    s.entries.clear();
    s.scorll.reset();
    s.parent.reset();
    s.host.reset();
    btnList() = Json::array();
}

void onFriend(const Json& entry) {
    if (!isOpen()) return;
    friendadd::friendId() = number(entry, "charId");
    const Json& isFriend = member(entry, "isFriend");
    friendadd::isFriend() = isFriend.is_boolean() && isFriend.get<bool>();
    // The record and the friendadd values are set before the child opens, so that they are in
    // place if it reads them while being created.
    teamConfirm::state().data = entry;
    createSubWidget(&teamConfirm::subWidget());
}

void onButton1(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    for (Entry& entry : state().entries) badgeView(entry);
    selectTab(kBadgeView);
}

void onButton2(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    for (Entry& entry : state().entries) playerView(entry);
    selectTab(kPlayerView);
}

// Swaps the view of the rows. The player's level and its caption show only in the player view, and
// the button names the view the next press brings, not the present one.
void onTab(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    State& s = state();
    s.tabType = s.tabType == kBadgeView ? kPlayerView : kBadgeView;
    const bool badge = s.tabType == kBadgeView;
    for (Entry& entry : s.entries) {
        if (badge) {
            badgeView(entry);
        } else {
            playerView(entry);
        }
        show(entry.obj, "label_1", !badge);
        show(entry.obj, "lv_name", !badge);
    }
    if (const ui::WidgetPtr label = screen().at("tab_btn/label"))
        label->setText(badge ? "显示玩家" : "显示幻神");
}

void onArea(const Json& entry, int infoType) {
    State& s = state();
    if (!isOpen()) return;
    const std::int64_t charId = number(entry, "charId");
    s.infoType = infoType;
    // Stored before the request goes out, because onGetSimpleUserInfo compares the answer's charId
    // with it and drops an answer when it is unset.
    s.askedFor = charId;
    // One wait at a time: a later tap replaces the earlier, whose answer, still due, goes unheard.
    summaryLife().exit();
    summaryLife().requestSummary(charId, [](const std::optional<Json>& summary) {
        if (summary) {
            onGetSimpleUserInfo(*summary);
        } else {
            state().askedFor.reset();  // refused or no answer in time: nothing opens
        }
    });
}

void onGetSimpleUserInfo(const Json& data) {
    State& s = state();
    // Only the answer about the asked player opens a page: another screen's passes by.
    if (!isOpen() || !s.askedFor || number(data, "charId") != *s.askedFor) return;
    // Cleared before a page opens, so a second answer about the same player opens nothing.
    s.askedFor.reset();
    // The pages are created under s.parent and not under this root, so hiding the root does not
    // hide them.
    s.this_->setVisible(false);
    // A copy that can be changed, so that the conversions below leave the caller's data as it was.
    Json summary = data;
    hideGuideArrow();
    switch (s.infoType) {
        case 1:
            playerInfo::create(s.parent, {onClosePlayerInfo},
                               playerInfo::initSimpleUserInfo(summary));
            return;
        case 2: {
            Json info = playerInfo::initSimpleUserInfoWithLeader(summary);
            // The flag is put only on an object, since other JSON values have no named fields to
            // set.
            if (info.is_object()) info["playerInfoDisabled"] = true;
            roleinfo::create(s.parent, info, onCloseRoleInfo);
            return;
        }
        case 3:
            badge_info::create(s.parent, playerInfo::initSimpleUserInfoWithLeader(summary),
                               badge_info::Opener{{}, onCloseBadgeInfo}, false, true, {},
                               s.onlyWidget);
            return;
        default:
            return;
    }
}

namespace {
// Undoes the hiding done in onGetSimpleUserInfo, for whichever of the three pages closes. If the
// choice has closed meanwhile, it leaves the main panels alone too.
void backFromPage() {
    if (!isOpen()) return;
    main::showTopPanel();
    main::showBottomPanel();
    state().this_->setVisible(true);
    showGuideArrow();
}
}  // namespace

void onClosePlayerInfo() { backFromPage(); }
void onCloseRoleInfo() { backFromPage(); }
void onCloseBadgeInfo() { backFromPage(); }

void onBack(const std::string& event) {
    if (event != "releaseUp") return;
    // The battle chapter comes back only while the choice is open inside battlequest; otherwise
    // only the back action is removed.
    if (isOpen() && battlequest::isOpen())
        battlequest::createSubWidget(&battleChapter::subWidget());
    // Done in either case. The handler lives in the static screen object, so it can still be named
    // here even if the line above has closed this screen.
    backList::removeList(screen().back);
}

void createSubWidget(SubWidgetModule* module) {
    if (!isOpen()) return;
    kit::fill(state().slot, module);
}

void onGuide(const std::string& event) {
    if (event != "releaseUp") return;
    guide::core::checkAndOpenGuide(guide::conf::EVENT::openFriendChoose, {}, true);
}

// Does nothing unless this opening made the arrow, so an arrow put up by another screen is not
// touched. showGuideArrow keeps to the same rule.
void hideGuideArrow() {
    if (!state().guideShown) return;
    if (const NodePtr arrow = guideArrow::this_()) arrow->setVisible(false);
}

void showGuideArrow() {
    if (!state().guideShown) return;
    if (const NodePtr arrow = guideArrow::this_()) arrow->setVisible(true);
}

void onTeamGroup() { createSubWidget(&teamGroup::subWidget()); }

void setTouchEnabled(bool) {}

// Unlike exit it does not stop when nothing is open. The lives end before State is replaced, so no
// timer or listener of theirs meets the emptied state.
void reset() {
    screen().life.exit();
    summaryLife().exit();
    printed().clear();
    state() = State{};
    btnList() = Json::array();
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::friendChoose
