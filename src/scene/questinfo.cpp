/*
 * Shows one battle point before the fight: its name, cost and map picture, the bosses to beat and
 * the badges its monsters can drop. The point is chosen through questId(), which has to be set
 * before create() because the page is filled there. create() loads the widget tree, fits it to the
 * screen height, fills it from the templates and leaves it hidden; onEnter() shows it and slides
 * its parts in, onExit() slides them out, and exit() drops the root and the references to it. The
 * open page lives in state(), shared by all these steps, while the top button and the helper list
 * lead on to other pages through battlequest.
 */
#include "scene/questinfo.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/battlePoint.h"
#include "common/template/gamedata.h"
#include "logic/interface.h"
#include "platform/resets.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/friendChoose.h"
#include "scene/kit_screen.h"
#include "scene/tool_effect.h"
#include "scene/tool_utils.h"

namespace scene::questinfo {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace points = common::template_::data::battlePoint;
namespace gamedata = common::template_::gamedata;
using common::template_::templateRow;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/questinfo";
// The layout is drawn for this height; fitLayout() hands the difference to the backdrop and the
// scroll view, so a screen 1136 high gives them 176 more.
constexpr double kDesignHeight = 960;
constexpr double kEnterSlide = 400;
constexpr double kExitSlide = 640;
constexpr double kMoveTime = 0.3;
constexpr double kFadeStep = 0.01;
constexpr double kFullOpacity = 180;

// The open page's timers and listeners, its lookups and its delayed steps.
kit::Screen& screen() {
    // Built once, on first use, from the page state's root and widget tree. Its load() is what
    // fills them: create() uses this_ right after it without assigning it.
    static kit::Screen parts(state().this_, state().widget);
    return parts;
}

// The names here are the lookup keys of the whole file, nested ones joined by a slash as in
// "info/start_btn". Renaming one makes at() find nothing, and most callers then skip the part
// silently.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainSub().noSizeChange();
    root.add("layout", WidgetDesc::of("Layout"));
    root.add("deco", WidgetDesc::of("ImageView"));
    WidgetDesc info = WidgetDesc::of("ImageView");
    info.add("bg", WidgetDesc::of("ImageView"));
    for (const char* label : {"name_label", "info_label", "xiaohao_label", "huoyue_num"})
        info.add(label, WidgetDesc::of("Label").withShadow());
    info.add("start_btn", WidgetDesc::of("Button").func([](const backList::TouchArgs& args) {
        onStart(args.event);
    }));
    info.add("shaodang_btn", WidgetDesc::of("Button"));
    root.add("info", std::move(info));
    root.add("target_label", WidgetDesc::of("Label"));
    root.add("a_bg", WidgetDesc::of("ImageView"));
    root.add("drop_label", WidgetDesc::of("Label"));
    root.add("b_bg", WidgetDesc::of("ImageView"));
    root.add("scroll", WidgetDesc::of("ScrollView"));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    root.add("badge_tmp", WidgetDesc::of("Layout")
                              .add("badge", WidgetDesc::of("ImageView"))
                              .add("nature", WidgetDesc::of("ImageView"))
                              .add("circle", WidgetDesc::of("ImageView")));
    root.add("top", WidgetDesc::of("Button")
                        .func([](const backList::TouchArgs& args) { onBack(args.event); })
                        .add("label", WidgetDesc::of("Label").stroke()));
    return root;
}

void setLabel(const char* path, const std::string& text) {
    if (WidgetDesc* desc = state().widget.at(path)) tool::setLabelVal(*desc, text);
}

// A missing child and a child that is not an image both end as a null cast, so that picture keeps
// what the template had.
void setPicture(const NodePtr& icon, const char* name, const std::string& file) {
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(icon, name)))
        image->loadTexture(file);
}

// A copy of the icon template with its three pictures.
ui::WidgetPtr iconOf(const std::string& picture, const templateRow& row) {
    // The template itself is never shown as an icon: each call clones it and makes the clone
    // visible. Without a template the result is null, and the fill loops stop there, since the
    // next icon would fail the same way.
    const ui::WidgetPtr templ = screen().at("badge_tmp");
    if (!templ) return nullptr;
    const ui::WidgetPtr icon = templ->clone();
    icon->setVisible(true);
    setPicture(icon, "badge", picture);
    setPicture(icon, "nature", "Image/icon_nature_" + row.text("factions") + ".png");
    setPicture(icon, "circle", "Image/icon_charm_" + row.text("quality") + ".png");
    return icon;
}

// What this opening has said about rows it cannot show.
std::set<std::string>& printed() {
    // Emptied by create() and reset(), so a fault is reported again at the next opening but not
    // for each row that meets it.
    static std::set<std::string> lines;
    return lines;
}

void printOnce(const std::string& line) {
    if (printed().insert(line).second) core::print(line);
}

// The whole text has to be the number: "12" gives 12, while "", " 12", "12a" and a value too large
// for 64 bits give nothing.
std::optional<std::int64_t> wholeId(const std::string& text) {
    std::int64_t id = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, id);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return id;
}

const templateRow* monsterRow(std::int64_t id) {
    const templateRow* row = gamedata::row("battleMonster", id);
    if (!row) printOnce("questinfo: battleMonster has no row " + std::to_string(id));
    return row;
}

// x is the middle of the next icon's place, so the n-th icon shown sits around box.x + (n - 0.5) *
// kBossGap. An id without a row is skipped before x moves on and leaves no hole.
void fillBosses(const Monsters& set) {
    State& s = state();
    const ui::WidgetPtr frame = screen().at("a_bg");
    if (!frame || !s.this_) return;
    const auto box = frame->boundingBox();
    double x = box.x + kBossGap / 2;
    for (std::int64_t id : set.bosses) {
        const templateRow* row = monsterRow(id);
        if (!row) continue;
        const ui::WidgetPtr icon =
            iconOf("Monster/icon_monster_" + row->text("img") + ".png", *row);
        if (!icon) return;
        icon->setName("boss_" + std::to_string(id));
        const auto size = icon->contentSize();
        icon->setPosition(x - size.width / 2, box.y + box.height / 2 - size.height / 2);
        // The icons hang on the page root beside the frame, one z step above it, because their
        // position is worked out in the frame's parent coordinates. They therefore do not move
        // with the frame, and targetList keeps them so that parts() can slide them too.
        s.this_->addChild(icon, frame->localZOrder() + 1);
        s.targetList.push_back(icon);
        x += kBossGap;
    }
}

// Needs the list that fitLayout() makes, and does nothing without it. A monster with an empty
// dropBadge adds no icon and prints nothing; one whose badge cannot be found is reported and
// skipped.
void fillDrops(const Monsters& set) {
    State& s = state();
    if (!s.scorll) return;
    for (std::int64_t id : set.monsters) {
        const templateRow* row = monsterRow(id);
        if (!row) continue;
        const std::string drop = row->text("dropBadge");
        if (drop.empty()) continue;
        // The first entry of the comma-separated text stands for the monster: "31,32" gives "31",
        // and a text without a comma is taken whole.
        const std::string first = drop.substr(0, drop.find(','));
        const std::optional<std::int64_t> badgeId = wholeId(first);
        const templateRow* badge = badgeId ? gamedata::row("badge", *badgeId) : nullptr;
        if (!badge) {
            printOnce("questinfo: monster " + std::to_string(id) + " drops badge \"" + first +
                      "\", which has no row");
            continue;
        }
        const ui::WidgetPtr icon =
            iconOf("Image/icon_circle_" + badge->text("img") + ".png", *badge);
        if (!icon) return;
        // Named after the monster, not the badge, so two monsters that drop the same badge give
        // two icons with different names.
        icon->setName("drop_" + std::to_string(id));
        s.scorll->pushItem(icon);
        s.dropList.push_back(icon);
    }
}

// With no row for the point, monstersOf() returns empty sets, both fills add nothing, and the map
// picture and labels stay as the layout has them.
void setInfo() {
    const templateRow* point = gamedata::row("battlePoint", questId());
    if (!point) printOnce("questinfo: battlePoint has no row " + std::to_string(questId()));
    const Monsters set = monstersOf(questId());
    fillBosses(set);
    fillDrops(set);
    if (!point) return;
    if (const auto bg = std::dynamic_pointer_cast<ui::ImageView>(screen().at("info/bg")))
        bg->loadTexture("battle/map_" + point->text("sceneMap") + "a.jpg");
    setLabel("info/huoyue_num", std::to_string(point->integer("loss")));
    setLabel("info/name_label", point->text("name"));
}

// Has to run before setInfo(), which pushes the drop icons into the list made here. The view is
// grown first, so the list is created on a view that already has its final height.
void fitLayout() {
    State& s = state();
    const double grow = globals::state().Screen.height - kDesignHeight;
    kit::growDownward(screen().at("layout"), grow);
    kit::growDownward(screen().at("scroll"), grow);
    const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll");
    if (!view) return;
    const ui::WidgetPtr templ = screen().at("badge_tmp");
    const double iconWidth = templ ? templ->contentSize().width : 100;
    s.scorll = widget::scrollList::create(view, screen().at("scroll_bg/scroll_bar"),
                                          screen().at("scroll_bg"), kDropRowHeight, iconWidth, {},
                                          "", kDropsPerRow);
}

// The parts of the screen and the side each comes from (-1 left, 1 right).
std::vector<std::pair<ui::WidgetPtr, double>> parts() {
    // The second value is a factor for the slide distance: with 400, -1 starts a part 400 to the
    // left and 1 starts it 400 to the right. "top" is left out because onEnter() and onExit() move
    // it themselves, with the caller's callback attached.
    std::vector<std::pair<ui::WidgetPtr, double>> out;
    for (const char* right : {"info", "deco"}) {
        if (const ui::WidgetPtr w = screen().at(right)) out.emplace_back(w, 1);
    }
    for (const ui::WidgetPtr& icon : state().targetList) out.emplace_back(icon, -1);
    for (const ui::WidgetPtr& icon : state().dropList) out.emplace_back(icon, -1);
    for (const char* left : {"target_label", "drop_label", "a_bg", "b_bg"}) {
        if (const ui::WidgetPtr w = screen().at(left)) out.emplace_back(w, -1);
    }
    return out;
}

// The backdrop's opacity through the steps, one every 0.01 s.
void fadeBackdrop(std::vector<double> steps) {
    // The first step is set at once and the timer sets the rest, so five steps end after four
    // ticks, and the fifth tick cancels the timer.
    const ui::WidgetPtr backdrop = screen().at("layout");
    if (!backdrop || steps.empty()) return;
    backdrop->setOpacity(steps.front());
    // Both are shared pointers because the callback outlives this call. The handle also exists
    // only once every() has returned, so the callback has to reach it through memory shared with
    // this function.
    auto next = std::make_shared<std::size_t>(1);
    auto handle = std::make_shared<platform::engine::TimerHandle>();
    *handle = screen().life.every(
        [backdrop, steps = std::move(steps), next, handle](double) {
            if (*next >= steps.size()) {
                screen().life.timers.cancel(*handle);
                return;
            }
            backdrop->setOpacity(steps[(*next)++]);
        },
        kFadeStep);
}

}  // namespace

// Works for any point id, open page or not. The two lists are decoded separately, so a bad one is
// printed and leaves the other's monsters in place; an unknown point gives empty sets without a
// message.
Monsters monstersOf(std::int64_t pointId) {
    Monsters out;
    const templateRow* point = gamedata::row("battlePoint", pointId);
    if (!point) return out;
    std::string why;
    if (const auto list = points::decodeMonsterList(point->text("monsterList"), &why)) {
        for (const points::monsterEntry& m : *list) out.monsters.insert(m.tid);
    } else {
        core::print("questinfo: battlePoint " + std::to_string(pointId) +
                    " monsterList does not decode: " + why);
    }
    // Cleared so that a message about the boss list cannot carry the reason left by the monster
    // list.
    why.clear();
    if (const auto groups = points::decodeBossList(point->text("bossList"), &why)) {
        for (const points::bossGroup& group : *groups) {
            for (const points::monsterEntry& m : group.monsters) {
                out.bosses.insert(m.tid);
                // Bosses count as monsters as well, which is how their badges get into the drop
                // list.
                out.monsters.insert(m.tid);
            }
        }
    } else {
        core::print("questinfo: battlePoint " + std::to_string(pointId) +
                    " bossList does not decode: " + why);
    }
    return out;
}

// Quadratic, slow at first and capped: 0, 18, 72, 162, then 288 cut to 180.
std::vector<double> fadeInSteps() {
    std::vector<double> out;
    for (int k = 0; k <= 4; ++k) out.push_back(std::min(kFullOpacity, 18.0 * k * k));
    return out;
}

// The same curve taken from full opacity: 180, 162, 108, 18, then -108 raised to 0.
std::vector<double> fadeOutSteps() {
    std::vector<double> out;
    for (int k = 0; k <= 4; ++k) out.push_back(std::max(0.0, kFullOpacity - 18.0 * k * k));
    return out;
}

// Returned by reference so that callers can set it. exit() leaves it alone, so the page can be
// closed and reopened on the same point; reset() puts it back to 0.
std::int64_t& questId() {
    static std::int64_t id = 0;
    return id;
}

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() { return kit::moduleOf<create, onEnter, onExit, exit>(); }

// An open page is torn down first, so there is one root at a time. load() has to come before
// attach(), which is given the root it made.
NodePtr create(const NodePtr& parent, const std::any& host) {
    if (isOpen()) exit();
    State& s = state();
    s.parent = parent;
    s.host = host;
    s.targetList.clear();
    s.dropList.clear();
    printed().clear();
    screen().load(kLayout, tree(), parent, subWidget());
    kit::attach(s.slot, screen().life, s.this_, parent, std::any(&subWidget()), {}, onExit,
                onEnter);
    // The child is made as soon as the screen has left, and the screen comes back as soon as the
    // child has; the buttons are off while a child shows.
    s.slot.openDelay.reset();
    s.slot.returnDelay.reset();
    // Lets the slot switch this page's buttons through setTouchEnabled().
    s.slot.touches = setTouchEnabled;
    fitLayout();
    setInfo();
    // Stays hidden until onEnter(), so the parts are not seen in their final places before they
    // slide in.
    s.this_->setVisible(false);
    return s.this_;
}

// The callback goes with the top button's slide alone, so it is not run once per part; if the
// layout has no top button it is called directly.
void onEnter(std::function<void()> func) {
    if (!screen().showIfOpen(func)) return;
    if (const ui::WidgetPtr top = screen().at("top")) {
        tool::createEnterEffect(top, {-kEnterSlide, 0, false, true}, kMoveTime,
                                screen().whileOpen(std::move(func)));
    } else if (func) {
        func();
    }
    for (const auto& [part, side] : parts())
        tool::createEnterEffect(part, {side * kEnterSlide, 0, false, true}, kMoveTime);
    fadeBackdrop(fadeInSteps());
}

// Mirrors onEnter(), but over 640 instead of 400, and again the top button's slide carries the
// callback.
void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    if (const ui::WidgetPtr top = screen().at("top")) {
        tool::createExitEffect(top, {-kExitSlide, 0, true, false}, kMoveTime, true,
                               screen().whileOpen(std::move(func)));
    } else if (func) {
        func();
    }
    for (const auto& [part, side] : parts()) {
        tool::createExitEffect(part, {side * kExitSlide, 0, true, false}, kMoveTime, true,
                               screen().hideThen({}));
    }
    fadeBackdrop(fadeOutSteps());
}

// Does nothing on a closed page, so it can be called twice. The child slot and the running timers
// go before the root they work on, then the icon lists, the scroll list, the parent and the host
// are released so that nothing here keeps the old nodes alive.
void exit() {
    State& s = state();
    if (!s.this_) return;
    kit::clear(s.slot);
    screen().life.exit();
    screen().dropRoot();
    subWidget().this_.reset();
    s.targetList.clear();
    s.dropList.clear();
    s.scorll.reset();
    s.parent.reset();
    s.host.reset();
}

// Acts on the release and ignores the other touch events, so one tap changes the page once.
void onBack(const std::string& event) {
    if (event != "releaseUp") return;
    battlequest::createSubWidget(&battleChapter::subWidget());
}

// Opens nothing itself: it asks for helpers, and the choice page is opened by
// onGetNotFriendUser().
void onStart(const std::string& event) {
    if (event != "releaseUp") return;
    core::call(logic::interface::getPveHelper);
}

// The list is stored before the page is opened, so it is already there when friendChoose is built.
// A null answer becomes an empty array.
void onGetNotFriendUser(const Json& list) {
    friendChoose::btnList() = list.is_null() ? Json::array() : list;
    battlequest::createSubWidget(&friendChoose::subWidget());
}

// Puts a child into this page's own slot, unlike onBack(), which goes through battlequest.
void createSubWidget(SubWidgetModule* module) {
    if (!isOpen()) return;
    kit::fill(state().slot, module);
}

void setTouchEnabled(bool flag) {
    for (const char* path : {"top", "info/start_btn", "info/shaodang_btn"}) {
        if (const ui::WidgetPtr w = screen().at(path)) w->setTouchEnabled(flag);
    }
}

// Beyond what exit() does, this also forgets the chosen point, the printed lines and the module.
// The state is assigned in place, so references to it, such as those returned by state(), stay
// valid.
void reset() {
    screen().life.exit();
    printed().clear();
    state() = State{};
    questId() = 0;
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::questinfo
