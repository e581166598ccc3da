// The lower tab bar that feature screens borrow for their own pages: type 1 for the badge
// strengthening screen (strengthen, evolve, break a limit), type 2 for the two composition lists,
// type 3 for the room directory. It is built on the root of whichever scene asks (the hub in its
// create, the room scene in its own); the references follow the bar built last and hold its layer
// weakly, so once its scene has removed it every operation does nothing. The type last shown is
// the hub's `badgeType`, kept across scenes. Owns the bar's tree and its running slides.
#include <map>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/growUp.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/club.h"
#include "scene/kit.h"
#include "scene/main.h"

namespace scene::main {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace badgeData = common::template_::data::badge;
using tool::WidgetDesc;

// On the hub this is above the bars (10) and the tab strip (9) and below the room icon (30).
constexpr int kBadgeTabDepth = 11;
constexpr double kSlideSeconds = 0.3;
constexpr int kEvolutionTabStep = 701;   // BADGE_EVOLUTION_EVOLUTIONTAB_BTN
constexpr int kEvolutionGiftStep = 702;  // BADGE_EVOLUTION_BEFORE_GIFT
constexpr int kMostLimitBreaks = 5;

struct ButtonRow {
    const char* name;  // the focus name; the button is "btn_" + name
    int type;
};
// The one list behind the tree, the focus and the visibility. Each button belongs to a single
// type, and a name added here must also exist as "btn_" + name under `bottom` in the layout.
constexpr ButtonRow kButtons[] = {
    {"streng", 1},       {"upgrade", 1},  {"list", 1},   {"stoneCompose", 2},
    {"equipCompose", 2}, {"showList", 3}, {"myShow", 3},
};

struct BadgeTab {
    std::weak_ptr<platform::engine::Node> layer;
    WidgetDesc tree;
    // The bar's place when shown. Both slides are reckoned from it and not from where the bar
    // happens to be.
    platform::engine::Vec2 rest;
    platform::engine::ActionPtr hideSlide, showSlide;
};

BadgeTab& bar() {
    static BadgeTab b;
    return b;
}

// The bar's layout while its layer is still in a scene's tree; nothing once it has gone.
ui::WidgetPtr liveBar() {
    BadgeTab& b = bar();
    const platform::engine::NodePtr layer = b.layer.lock();
    // A layer can outlive its scene while something else still holds it, so having a parent is
    // checked as well as being alive.
    if (!layer || !layer->parent() || !b.tree.obj) return nullptr;
    return b.tree.obj;
}

WidgetDesc badgeTabTree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    WidgetDesc bottom = WidgetDesc::of("Layout");
    for (const ButtonRow& row : kButtons) {
        WidgetDesc button = WidgetDesc::of("Button");
        // These two carry the counters that refreshBadgeStateNum fills through showCount. The
        // names are made strings because comparing two char pointers would compare addresses.
        if (std::string(row.name) == "upgrade" || std::string(row.name) == "list") {
            button.add("num_bg",
                       WidgetDesc::of("ImageView").add("num_atlas", WidgetDesc::of("LabelAtlas")));
        }
        bottom.add(std::string("btn_") + row.name, std::move(button));
    }
    root.add("bottom", std::move(bottom));
    root.add("bg", WidgetDesc::of("ImageView"));
    return root;
}

ui::WidgetPtr button(const std::string& name) {
    if (!liveBar()) return nullptr;
    return kit::need(bar().tree, "bottom/btn_" + name);
}

// Binds a release on the button: focus moves to it, then its action runs.
void onButton(const std::string& name, std::function<void()> then) {
    WidgetDesc* desc = bar().tree.at("bottom/btn_" + name);
    if (!desc || !desc->obj) return;
    // The name and the action are stored in the handler, since it runs long after the caller's
    // arguments are gone. Focus moves first, so an action that focuses another button has the last
    // word.
    tool::addTouchHandler(*desc, kit::onRelease([name, then = std::move(then)] {
        changeBadgeButton(name);
        if (then) then();
    }));
}

void showCount(const std::string& name, int count) {
    if (!liveBar()) return;
    const ui::WidgetPtr badge = kit::need(bar().tree, "bottom/btn_" + name + "/num_bg");
    if (!badge) return;
    // A count of 0 hides the badge; the number is written all the same.
    badge->setVisible(count > 0);
    if (const ui::WidgetPtr number =
            kit::need(bar().tree, "bottom/btn_" + name + "/num_bg/num_atlas"))
        number->setText(std::to_string(count));
}

void openList(const char* key) {
    // The null check matters: createSubWidget takes null as a request to empty the middle of the
    // hub.
    if (SubWidgetModule* m = widgetModule(key)) createSubWidget(m);
}

}  // namespace

void addBadgeTab(const NodePtr& parent) {
    BadgeTab& b = bar();
    // Forgets the previous bar without removing it from its scene; from here on the operations
    // reach only the new one. If the layout fails to load, the record stays empty and they do
    // nothing.
    b = BadgeTab{};
    b.tree = badgeTabTree();
    const NodePtr layer = tool::loadWidget("tavo/badge_bottom", b.tree);
    if (!layer || !b.tree.obj) return;
    b.tree.obj->setAnchorPoint(0, 0);
    b.tree.obj->setPosition(0, 0);
    b.rest = b.tree.obj->position();
    b.layer = layer;
    // Without a parent liveBar finds no live bar, so the focus call below has no effect either.
    if (parent) parent->addChild(layer, kBadgeTabDepth);
    changeBadgeButton("streng");
}

void addBadgeTab() { addBadgeTab(state().this_); }

void showBadgePanel(int type, const BadgeAction& func1, const BadgeAction& func2,
                    const BadgeAction& func3) {
    const ui::WidgetPtr layout = liveBar();
    if (!layout) return;
    BadgeTab& b = bar();
    namespace of = guide::openFunction;
    // Hands left from an earlier showing are taken off first, because the step check below may
    // draw one on `upgrade` again.
    for (const char* name : {"streng", "upgrade"}) {
        const ui::WidgetPtr control = button(name);
        of::guideRecord* record = control ? of::guideOf(*control) : nullptr;
        if (record && record->removeHandFunc) record->removeHandFunc();
    }
    of::checkOptions drawnHand;
    drawnHand.rotate = 180;
    of::checkAndShowFunction(kEvolutionTabStep, button("upgrade"), drawnHand);
    // The slide in leaves a hide still running alone: both run, the later one decides.
    b.showSlide = layout->runAction(action::moveTo(kSlideSeconds, b.rest));
    state().badgeType = type;
    switch (type) {
        case 1:
            changeBadgeVisible(1);
            onButton("streng", func1);
            onButton("upgrade", [func2] {
                // The click is reported for step 701 before step 702 is checked, and the screen's
                // own action comes last. Both guide calls happen even when `func2` is empty.
                logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kEvolutionTabStep));
                guide::openFunction::checkAndShowFunction(kEvolutionGiftStep);
                if (func2) func2();
            });
            onButton("list", func3);
            break;
        case 2:
            changeBadgeVisible(2);
            // Type 2 starts from this tab each time it is shown. Types 1 and 3 keep the current
            // focus, which hideBadgePanel has normally put back on their first tab.
            changeBadgeButton("equipCompose");
            onButton("stoneCompose", [] { openList("stoneComposeList"); });
            onButton("equipCompose", [] { openList("equipComposeList"); });
            break;
        case 3:
            changeBadgeVisible(3);
            onButton("showList", [] { club::changePage(1); });
            onButton("myShow", [] { club::changePage(2); });
            break;
        default:
            break;  // the buttons stay as they were
    }
}

void hideBadgePanel(std::optional<bool> flag) {
    const ui::WidgetPtr layout = liveBar();
    if (!layout) return;
    BadgeTab& b = bar();
    // Either slide may still be running, and one left alive would move the bar against the new
    // one.
    for (const platform::engine::ActionPtr& slide : {b.hideSlide, b.showSlide}) {
        if (slide && slide->isRunning()) layout->stopAction(slide);
    }
    const double height = layout->contentSize().height;
    // A bar 100 high goes 1.5 * 100 + 200 = 350 below its resting place. Hiding it twice ends at
    // the same spot.
    const platform::engine::Vec2 away{b.rest.x, b.rest.y - (1.5 * height + 200)};
    // Only the presence of the flag counts: passing false keeps the focus just as true does.
    const bool refocus = !flag.has_value();
    b.hideSlide = layout->runAction(action::sequence({
        action::moveTo(kSlideSeconds, away),
        action::callFunc([refocus] {
            if (!refocus) return;
            // Read when the slide ends, not when it starts, so a showBadgePanel called in between
            // decides which tab gets the focus.
            const int type = state().badgeType;
            if (type == 1) {
                changeBadgeButton("streng");
            } else if (type == 3) {
                changeBadgeVisible(3);
                changeBadgeButton("showList");
            }
        }),
    }));
}

void changeBadgeButton(const std::string& name) {
    if (!liveBar()) return;
    // Focus is taken from all the types' buttons, hidden ones included. A name that matches no
    // button therefore leaves none focused.
    for (const ButtonRow& row : kButtons) {
        if (const ui::WidgetPtr b = button(row.name)) b->setFocused(false);
    }
    if (const ui::WidgetPtr chosen = button(name)) chosen->setFocused(true);
}

void changeBadgeVisible(int type) {
    if (!liveBar()) return;
    for (const ButtonRow& row : kButtons) {
        const ui::WidgetPtr b = button(row.name);
        if (!b) continue;
        b->setVisible(row.type == type);
        b->setTouchEnabled(row.type == type);
    }
}

// Works in two passes: the first over the badges collects the candidates and counts what is held,
// the second checks materials, which needs those counts complete. Without a live bar the set and
// the returned counts are still filled and only the badges on the buttons are skipped.
BadgeStateCounts refreshBadgeStateNum() {
    auto& user = logic::userdata::data();
    // A fresh set drops badges that no longer qualify and gives the optional a value for the
    // inserts further down.
    user.evoEnableHash = logic::userdata::IdSet{};
    struct Candidate {
        std::int64_t id;
        std::int64_t tid;
        std::int64_t line;
    };
    std::vector<Candidate> candidates;
    std::map<std::int64_t, int> groups;
    std::map<std::int64_t, std::int64_t> owned;  // template to badges held
    for (const auto& [id, badge] : user.BadgeList) {
        if (!badge.is_object()) continue;
        // A missing or unusable tid becomes 0 and goes through the same row lookup, which reports
        // and skips the badge if there is no such row.
        const std::int64_t tid =
            common::template_::wholeNumber(badge.value("tid", Json())).value_or(0);
        const common::template_::templateRow* row = common::template_::gamedata::row("badge", tid);
        if (!row) {
            core::print("refreshBadgeStateNum: badge", id, "has no template row", tid);
            continue;
        }
        const Json limitBreak = badge.value("limitBreak", Json(0));
        const std::int64_t breaks = common::template_::wholeNumber(limitBreak).value_or(0);
        // A badge without a `nextBadge` cannot evolve. It still counts below as material and
        // towards its limit-break group.
        if (row->integer("nextBadge") != 0) {
            std::string why;
            const std::optional<badgeData::growId> grow = badgeData::growIdOf(*row, &why);
            if (!grow) {
                core::print("refreshBadgeStateNum: badge", id, "is no candidate:", why);
            } else {
                const std::int64_t exp =
                    common::template_::wholeNumber(badge.value("exp", Json())).value_or(0);
                const std::int64_t level =
                    logic::countLv::getBadgeLv(tid, exp, Json(0), limitBreak).lv;
                // The level must have reached the cap: with a cap of 30, level 30 is a candidate
                // and 29 is not.
                if (grow->cap <= level) candidates.push_back({id, tid, grow->line});
            }
        }
        // This is the template's own `badgeType` field, not the tab bar's type in the state.
        // Badges already at five limit breaks do not count towards their group.
        if (row->integer("badgeType") == 1 && row->integer("groupId") > 0 &&
            breaks < kMostLimitBreaks)
            ++groups[row->integer("groupId")];
        ++owned[tid];
    }
    BadgeStateCounts counts;
    for (const Candidate& c : candidates) {
        const common::template_::templateRow* line =
            common::template_::gamedata::row("growUp", c.line);
        if (!line) {
            core::print("refreshBadgeStateNum: badge", c.id, "has no growth row", c.line);
            continue;
        }
        // Repeated materials add up: a list of 7, 7, 9 needs two of 7 and one of 9.
        std::map<std::int64_t, std::int64_t> need;
        for (std::int64_t material : common::template_::data::growUp::evolutionOf(*line))
            ++need[material];
        bool enough = true;
        for (const auto& [material, n] : need) {
            const auto held = owned.find(material);
            // If the candidate is itself a 7 and needs two of 7, three must be held.
            const std::int64_t have = held == owned.end() ? 0 : held->second;
            // The candidate is not its own material.
            if (have < (material == c.tid ? n + 1 : n)) enough = false;
        }
        if (!enough) continue;
        // Candidates are judged one by one and nothing is set aside, so two badges that need the
        // same single material both count.
        user.evoEnableHash->insert(c.id);
        ++counts.evolutions;
    }
    // A group counts once, however large, when it holds at least two badges: sizes 3, 1 and 2 give
    // 2.
    for (const auto& [group, n] : groups) {
        if (n > 1) ++counts.limitBreakGroups;
    }
    showCount("upgrade", counts.evolutions);
    showCount("list", counts.limitBreakGroups);
    return counts;
}

void removeBadgeTab() {
    BadgeTab& b = bar();
    // Does nothing if the scene has already let the layer go; the references are dropped in either
    // case.
    if (const NodePtr layer = b.layer.lock()) layer->removeFromParent();
    tool::cleanWidgetRef(b.tree);
    b = BadgeTab{};
}

namespace {
// Drops only the references, unlike removeBadgeTab, and leaves a layer still on screen to its
// scene.
void resetBadgeTab() { bar() = BadgeTab{}; }
}  // namespace

TAVO_RESET(resetBadgeTab);

}  // namespace scene::main
