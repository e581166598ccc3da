/*
 * Shows which star conditions of a battle point were newly met, as a popup of popping stars
 * followed by a condition panel and a bonus panel for each new star. create checks the result,
 * records the point's star text, separates old stars from new ones and builds the widgets; from
 * there each animation starts the next through its completion callback. The shared state holds the
 * progress of that chain, and only its end lets a tap close the popup. The caller's callback runs
 * at once when nothing is to be shown, and otherwise when close is called.
 */
#include "scene/pveJudgeResult.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/chat.h"
#include "scene/kit.h"
#include "scene/main.h"
#include "scene/sceneManager.h"

namespace scene::pveJudgeResult {
namespace {

namespace core = common::system::core;
namespace gamedata = common::template_::gamedata;
namespace points = common::template_::data::battlePoint;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using common::template_::templateRow;
using logic::userdata::data;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/pve_judge";
constexpr double kStay = 1;
constexpr double kSlide = 640;
constexpr double kSlideTime = 0.3;
constexpr double kLightStep = 0.5;  // 60 degrees each

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("layout", WidgetDesc::of("Layout"))
        .add("light", WidgetDesc::of("ImageView"))
        .add("title_bg", WidgetDesc::of("ImageView"))
        .add("title", WidgetDesc::of("ImageView"))
        .add("star_layout", WidgetDesc::of("Layout"))
        .add("star_tmp", WidgetDesc::of("ImageView").add("img", WidgetDesc::of("ImageView")))
        .add("condition", WidgetDesc::of("ImageView")
                              .add("name", WidgetDesc::of("Label"))
                              .add("text", WidgetDesc::of("Label")))
        .add("bonus", WidgetDesc::of("ImageView")
                          .add("badge", WidgetDesc::of("ImageView")
                                            .add("pic", WidgetDesc::of("ImageView"))
                                            .add("quality", WidgetDesc::of("LabelAtlas"))
                                            .add("label", WidgetDesc::of("Label")))
                          .add("pic", WidgetDesc::of("ImageView"))
                          .add("text", WidgetDesc::of("Label")));
    return root;
}

// Answers null while the popup is closed. The small setters below skip a null widget, so an absent
// part leaves its step without effect instead of ending the chain.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

// Binds a step to the popup that is open now: the weak root neither keeps a removed popup alive
// nor matches a later one, so a delayed step does nothing once its popup was closed or replaced.
// Call it only after state().this_ is set; with no root at that moment the step would never run.
std::function<void()> whileOpen(std::function<void()> fn) {
    return [root = std::weak_ptr<platform::engine::Node>(state().this_), fn = std::move(fn)] {
        const NodePtr held = root.lock();
        if (held && held == state().this_ && fn) fn();
    };
}

void setShown(const ui::WidgetPtr& widget, bool shown) {
    if (widget) widget->setVisible(shown);
}

void setPicture(const ui::WidgetPtr& image, const std::string& file) {
    if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(image)) picture->loadTexture(file);
}

void setText(std::string_view path, const std::string& text) {
    if (const ui::WidgetPtr label = at(path)) label->setText(text);
}

// Scales to 1.1 in 0.2 s with ease-out, then to 1 in 0.1 s, then done.
void duangEffect(const ui::WidgetPtr& node, std::function<void()> done) {
    // A missing node still runs done, because the star and panel chains go on only through it.
    if (!node) {
        if (done) done();
        return;
    }
    node->runAction(action::sequence({action::easeOut(action::scaleTo(0.2, 1.1), 2),
                                      action::scaleTo(0.1, 1),
                                      action::callFunc(whileOpen(std::move(done)))}));
}

// Shows the panel at scale 0, pops it in, keeps it 1 s, slides it 640 px left, puts it back
// hidden, then done.
void panelShow(const ui::WidgetPtr& panel, const char* sound, std::function<void()> done) {
    if (!panel) {
        if (done) done();
        return;
    }
    // Remembered because the slide ends 640 px to the left; the panel is put back here afterwards,
    // so the next star's show starts from the same place. One show takes 0.3 s of popping, 1 s of
    // rest and 0.3 s of sliding, 1.6 s in all.
    const auto place = panel->position();
    panel->stopAllActions();
    panel->setPosition(place);
    panel->setScale(0);
    panel->setVisible(true);
    AudioEngine::playEffect(sound);
    duangEffect(panel, [panel, place, done = std::move(done)] {
        panel->runAction(action::sequence({
            action::delay(kStay),
            action::easeIn(action::moveBy(kSlideTime, {-kSlide, 0}), 2),
            action::callFunc(whileOpen([panel, place, done] {
                panel->setPosition(place);
                panel->setVisible(false);
                if (done) done();
            })),
        }));
    });
}

const templateRow* counterOf(std::int64_t id) {
    const templateRow* row = gamedata::row("battleCount", id);
    if (!row) core::print("pveJudgeResult: battleCount has no row " + std::to_string(id));
    return row;
}

// Reveals one new star and is called again when both panels are through, about 3.2 s later; after
// the last star it permits closing. With three conditions, star text "101" and the new star list
// [2], oldCount is 1 and positions is [3]: the first call lights star 1 + 1 + 1 = 3 and describes
// condition 3, and the second sets mayClose.
void revealNext() {
    State& s = state();
    if (s.revealed >= s.positions.size()) {
        s.mayClose = true;
        return;
    }
    const std::size_t k = ++s.revealed;
    const std::size_t position = s.positions[k - 1];
    // Stars light up from left to right whichever condition was met, so star and position can
    // differ: meeting condition 1 after condition 3 lights star 3.
    const std::size_t star = s.oldCount + k + 1;  // 1-based, star 1 being the clear
    if (star <= s.stars.size()) setShown(tool::findChild(s.stars[star - 1], "img"), true);
    const points::starCondition& condition = s.conditions[position - 1];
    const templateRow* counter = counterOf(condition.counter);
    const std::string desc = counter ? counter->text("desc") : "";
    const std::string unit = counter ? counter->text("count") : "";
    setText("condition/name", desc);
    setText("condition/text", desc + std::to_string(condition.limit) + unit);
    // The reward list may be shorter than the condition list; an all-zero entry then takes the
    // place of the absent reward.
    if (position <= s.bonuses.size()) {
        refreshBonus(s.bonuses[position - 1]);
    } else {
        refreshBonus({0, 0, 0});
    }
    panelShow(at("condition"), "system_18", [] {
        panelShow(at("bonus"), "system_09", [] { revealNext(); });
    });
}

// Pops the stars one after another, 0.3 s each, unlit ones too, so four stars take 1.2 s before
// the first reveal. With no stars the reveals start at once, and the popup can still reach its
// closable end.
void popStar(std::size_t i) {
    State& s = state();
    if (i >= s.stars.size()) {
        revealNext();
        return;
    }
    duangEffect(s.stars[i], [i] { popStar(i + 1); });
}

// The background fades in for 0.5 s, then the title pops, and the light starts when the title
// reaches 1.1. This runs beside the star chain, which does not wait for it. Without a background
// the title pops at once; without a title the light stays transparent.
void titleEffect() {
    const ui::WidgetPtr title = at("title");
    const ui::WidgetPtr background = at("title_bg");
    const ui::WidgetPtr light = at("light");
    if (title) title->setScale(0);
    if (light) light->setOpacity(0);
    const auto startLight = whileOpen([light] {
        if (!light) return;
        light->runAction(action::fadeIn(0.5));
        std::vector<platform::engine::ActionPtr> turn;
        for (int step = 1; step <= 6; ++step)
            turn.push_back(action::rotateTo(kLightStep, 60.0 * step));
        // Back to 0 at once: rotating to 360 and then to 60 would turn backwards. The node comes
        // from the action: a light held by its own endless action would never be freed.
        turn.push_back(action::callFunc(
            platform::engine::CallFunction([](const NodePtr& node, platform::engine::Action&) {
                if (node) node->setRotation(0);
            })));
        light->runAction(action::repeatForever(action::sequence(std::move(turn))));
    });
    const auto popTitle = whileOpen([title, startLight] {
        AudioEngine::playEffect("system_11");
        if (!title) return;
        title->runAction(action::sequence({action::easeOut(action::scaleTo(0.2, 1.1), 2),
                                           action::callFunc(startLight),
                                           action::scaleTo(0.1, 1)}));
    });
    if (background) {
        background->setOpacity(0);
        background->runAction(action::sequence({action::fadeIn(0.5), action::callFunc(popTitle)}));
    } else {
        popTitle();
    }
}

void hideBars() {
    if (sceneManager::currentScene() == sceneManager::SceneType::chatScene) {
        chat::hideBottom();
        return;
    }
    main::hideTopPanel();
    main::hideBottomPanel();
    main::hideAnnouncePanel();
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

// Gives one character per entry, in order. Only the number 1 counts as met, so [1, 0, 1.0, "1"]
// becomes "1010".
std::string starTextOf(const Json& finishStarList) {
    std::string out;
    if (!finishStarList.is_array()) return out;
    for (const Json& entry : finishStarList)
        out += entry.is_number() && entry.get<double>() == 1 ? '1' : '0';
    return out;
}

// Turns 0-based condition numbers into 1-based positions, in the order given, and logs what it
// drops. With 3 conditions of which 2 are fulfilled, [2, 2, 0, 1, 5] gives [3, 1]: the second 2
// repeats, 1 exceeds the two fulfilled, and 5 is no condition. The result never has more entries
// than fulfilled, so the subtraction for oldCount in create cannot wrap below zero.
std::vector<std::size_t> newPositions(const Json& newStarList, std::size_t conditions,
                                      std::size_t fulfilled) {
    std::vector<std::size_t> out;
    if (!newStarList.is_array()) return out;
    std::set<std::size_t> seen;
    for (const Json& entry : newStarList) {
        const bool whole = entry.is_number_integer() ||
                           (entry.is_number_float() &&
                            std::floor(entry.get<double>()) == entry.get<double>());
        const double value = entry.is_number() ? entry.get<double>() : -1;
        if (!whole || value < 0 || value >= static_cast<double>(conditions)) {
            core::print("pveJudgeResult: new star " + entry.dump() +
                        " is not a condition of the point; it is left out");
            continue;
        }
        const std::size_t position = static_cast<std::size_t>(value) + 1;
        if (!seen.insert(position).second) {
            core::print("pveJudgeResult: new star " + entry.dump() + " repeats; it is left out");
            continue;
        }
        if (out.size() >= fulfilled) {
            core::print("pveJudgeResult: more new stars than fulfilled conditions; " +
                        entry.dump() + " is left out");
            continue;
        }
        out.push_back(position);
    }
    return out;
}

// The middle of star i, counted from 1, with equal gaps between the stars and at both ends. In a
// row 500 wide with four stars of 50, the gap would be (500 - 200) / 5 = 60, putting star 1 at 85
// and star 4 at 415, each 85 from its edge. Stars too wide for the row make the gap negative and
// overlap.
double starX(std::size_t i, std::size_t n) {
    const double gap = (kRowWidth - kStarWidth * static_cast<double>(n)) /
                       (static_cast<double>(n) + 1);
    return static_cast<double>(i) * gap + (static_cast<double>(i) - 0.5) * kStarWidth;
}

void create(const Json& info, std::function<void()> callback) {
    if (isOpen()) exit();
    const auto list = info.is_object() ? info.find("newStarList") : Json::const_iterator{};
    // The object test comes first: for other JSON the iterator is a default one that must not be
    // compared with end.
    const bool hasNew = info.is_object() && list != info.end() && list->is_array() &&
                        !list->empty();
    const auto go = [&callback] {
        if (callback) core::xpcall(callback);
    };
    if (!hasNew) return go();

    // The point's star text is kept at once, whatever is shown.
    const auto id = info.find("pveId");
    if (id == info.end() || !id->is_number_integer()) {
        core::print("pveJudgeResult: new stars without a point; nothing is shown");
        return go();
    }
    State& s = state();
    // exit keeps the conditions, the counters and the callback, so the state is replaced whole
    // before the new point's values go in; a leftover revealed count would skip stars.
    s = State{};
    s.pointId = id->get<std::int64_t>();
    const Json finish = info.value("finishStarList", Json::array());
    const std::string text = starTextOf(finish);
    data().pveJudge[s.pointId] = text;
    const std::size_t fulfilled =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '1'));

    const templateRow* point = gamedata::row("battlePoint", s.pointId);
    if (!point) {
        core::print("pveJudgeResult: battlePoint has no row " + std::to_string(s.pointId) +
                    "; nothing is shown");
        return go();
    }
    std::string why;
    s.conditions = points::decodeStarJudge(point->text("starJudge"), &why).value_or(
        std::vector<points::starCondition>{});
    s.bonuses = points::decodeStarReward(point->text("starReward"), &why)
                    .value_or(std::vector<points::rewardEntry>{});
    if (!why.empty())
        core::print("pveJudgeResult: battlePoint " + std::to_string(s.pointId) + ": " + why);
    s.positions = newPositions(*list, s.conditions.size(), fulfilled);
    if (s.positions.empty()) return go();
    s.oldCount = fulfilled - s.positions.size();

    const NodePtr sceneRoot = sceneManager::runningRoot();
    if (!sceneRoot) {
        core::print("pveJudgeResult: no scene runs; the popup is not shown");
        return go();
    }
    // Moved only after the last early return, because go reads this same callback through a
    // reference and would find it empty.
    s.callback = std::move(callback);
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget);
    s.this_->setName("pveJudgeResult");
    sceneRoot->addChild(s.this_, kZOrder);
    // The cover over the screen takes every touch; only the closing one does anything.
    if (const ui::WidgetPtr cover = at("layout")) {
        cover->setTouchEnabled(true);
        cover->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp && state().mayClose) close();
        });
    }
    setShown(at("condition"), false);
    setShown(at("bonus"), false);
    setShown(at("star_tmp"), false);

    const std::size_t n = s.conditions.size() + 1;
    const ui::WidgetPtr row = at("star_layout");
    const ui::WidgetPtr templ = at("star_tmp");
    if (row && templ) {
        const double middle = row->contentSize().height / 2;
        for (std::size_t i = 1; i <= n; ++i) {
            const ui::WidgetPtr star = templ->clone();
            star->setName("star_" + std::to_string(i));
            star->setVisible(true);
            star->setPosition(starX(i, n), middle);
            star->setScale(0);
            // Star 1 is lit from the start, and after it one star for each condition met before:
            // with oldCount 1, stars 1 and 2 are lit and the others wait for revealNext.
            setShown(tool::findChild(star, "img"), i == 1 || i - 1 <= s.oldCount);
            row->addChild(star);
            s.stars.push_back(star);
        }
    }
    titleEffect();
    popStar(0);
    hideBars();
}

// Removes the popup without running the callback; close is the way that runs it. Steps wrapped by
// whileOpen that come later find no matching root and do nothing.
void exit() {
    State& s = state();
    if (s.this_) {
        s.this_->stopAllActions();
        s.this_->removeFromParent();
    }
    tool::cleanWidgetRef(s.widget);
    s.this_ = nullptr;
    s.stars.clear();
    s.mayClose = false;
}

void close() {
    // Taken out of the state before it runs, so a second close, even one made from inside the
    // callback, cannot run it again. The popup is still open while it runs.
    std::function<void()> once = std::move(state().callback);
    state().callback = nullptr;
    if (once) core::xpcall(once);
    exit();
}

void refreshBonus(const points::rewardEntry& entry) {
    const ui::WidgetPtr badge = at("bonus/badge");
    const ui::WidgetPtr pic = at("bonus/pic");
    // Both pictures are hidden first so that none from the previous star's bonus remains; a kind
    // then shows the one it uses.
    setShown(badge, false);
    setShown(pic, false);
    const auto picture = [&pic](const std::string& file) {
        setPicture(pic, file);
        setShown(pic, true);
    };
    const auto missing = [](const char* table, std::int64_t id) {
        core::print("pveJudgeResult: " + std::string(table) + " has no row " + std::to_string(id));
    };
    switch (entry.code) {
        case points::rewardGold:
            picture("tvUI/3.png");
            setText("bonus/text", std::to_string(entry.value) + "金币");
            return;
        case points::rewardCrystal:
            picture("tvUI/jew_gift2.png");
            setText("bonus/text", std::to_string(entry.value) + "魔晶石");
            return;
        case points::rewardBadge: {
            const templateRow* tmpl = gamedata::row("badge", entry.value);
            if (!tmpl) return missing("badge", entry.value);
            // A badge has a widget of its own, a frame chosen by faction with the picture inside
            // it; the other kinds share the plain picture.
            setPicture(badge, "Image/huanshenkuang" + tmpl->text("factions") + ".png");
            setPicture(at("bonus/badge/pic"), "Image/icon_circle_" + tmpl->text("img") + ".png");
            setText("bonus/badge/quality", tmpl->text("quality"));
            setShown(at("bonus/badge/label"), false);
            setShown(badge, true);
            setText("bonus/text", tmpl->text("name"));
            return;
        }
        case points::rewardItem: {
            const templateRow* tmpl = gamedata::row("item", entry.value);
            if (!tmpl) return missing("item", entry.value);
            picture("item/icon_item_" + tmpl->text("icon") + ".png");
            setText("bonus/text", tmpl->text("name"));
            return;
        }
        case points::rewardEquip: {
            const templateRow* tmpl = gamedata::row("equip", entry.value);
            if (!tmpl) return missing("equip", entry.value);
            picture("item/icon_item_" + tmpl->text("icon") + ".png");
            setText("bonus/text", tmpl->text("name") + " x" + std::to_string(entry.count));
            return;
        }
        default:
            return;  // no picture, the text as it was
    }
}

void reset() {
    exit();
    // Also drops a callback that never ran, which exit leaves in place.
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::pveJudgeResult
