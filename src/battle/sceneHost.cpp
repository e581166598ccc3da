// The goddesses' shows, the link-point bar and the star-quest tips; see sceneHost.h.
#include "battle/sceneHost.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "battle/conf.h"
#include "battle/core.h"
#include "battle/scene.h"
#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "common/template/data/battleCount.h"
#include "common/template/data/wish.h"
#include "common/template/gamedata.h"
#include "logic/countLv.h"
#include "platform/engine/armature.h"
#include "platform/engine/action.h"
#include "platform/engine/widget.h"
#include "platform/resets.h"
#include "scene/kit.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace kit = ::scene::kit;
namespace sys = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::Vec2;
using view::Answer;

constexpr double kTipWidth = 275;    // a wider tip text is scaled down to it
constexpr double kTipTop = 70;       // the tip's distance below the screen's top
constexpr double kTipSlide = 300;    // it starts that far outside the right edge
constexpr double kTipIn = 0.5;
constexpr double kTipHold = 1;
constexpr double kTipOut = 0.5;
constexpr double kPanelIn = 0.25;   // a wish item's panel fades in,
constexpr double kPanelHold = 0.75; // stays,
constexpr double kPanelOut = 0.15;  // and fades out
constexpr double kPanelStart = 50;  // its opacity when it appears
constexpr const char* kWishGlow = "effects_a997";
constexpr int kWishGlowZ = 100;

// One record serves both the waiting quest tips and the running wish show, so replacing it clears
// the two together.
HostState host;

// The widget of the screen's tree, or null without a screen (a missing one is printed).
ui::WidgetPtr widgetAt(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

// The local side: the record the battle's `selfTeamId` names.
role::team* localTeam(core::battleField& bf) {
    return bf.selfTeamId == 2 ? &bf.team2 : &bf.team1;
}

// A whole number from a command field: an integer, or a number without a fraction.
std::optional<int64_t> wholeNumber(const view::Value& value) {
    if (!value) return std::nullopt;
    if (value->is_number_integer()) return value->get<int64_t>();
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // The finite test comes first because an infinite value also equals its own floor and
        // cannot be cast. 3.0 gives 3, while 3.5 gives nothing.
        if (std::isfinite(number) && std::floor(number) == number)
            return static_cast<int64_t>(number);
    }
    return std::nullopt;
}

// A whole number from a record's field: an integer, or a number without a fraction.
std::optional<int64_t> wholeField(const Json& record, const char* field) {
    const auto found = record.find(field);
    if (found == record.end()) return std::nullopt;
    return wholeNumber(view::Value(*found));
}

// Lights a fighter's body for the length of one item.
void glow(const fighterView& view) {
    // Without a body to attach to, or without the registered effect, the item simply plays with no
    // glow on this fighter.
    if (!view.obj || !platform::engine::armatureRegistry().isRegistered(kWishGlow)) return;
    auto armature = platform::engine::Armature::create(kWishGlow);
    if (!armature) return;
    armature->setBlendFunc(platform::engine::kAdditiveBlend);
    armature->setScale(1.6);
    armature->setPosition({0, 0});
    armature->getAnimation().setSpeedScale(0.5);
    armature->getAnimation().playWithIndex(0, 1);
    view.obj->addChild(armature, kWishGlowZ);
    // The action belongs to the armature, so its callback holds the armature weakly and does not
    // keep it alive. The delay adds up to 1.15 seconds, the same as the panel's fade in, hold and
    // fade out.
    const std::weak_ptr<platform::engine::Armature> weak = armature;
    armature->runAction(act::sequence({act::delay(kPanelIn + kPanelHold + kPanelOut),
                                       act::callFunc([weak] {
                                           if (const auto node = weak.lock())
                                               node->removeFromParent();
                                       })}));
}

void showWishItem();

// After the last item: the show hidden and the walk resumed on the next frame.
void endWishShow() {
    const ui::WidgetPtr show = widgetAt("hostSkillShow");
    hideHoseSkillShow();
    host.wishItems.clear();
    if (!show) return;
    // With no items, this is reached while startHostSkillShow is still running, before it has
    // answered stopAction. Deferring startPlay through an action lets that answer come first.
    show->runAction(act::sequence({act::delay(0), act::callFunc([] { startPlay(); })}));
}

// Plays one item and lets the panel's last action call this again for the next. With two items
// `wishNext` goes from 0 to 1 to 2, and the third call ends the show.
void showWishItem() {
    if (host.wishNext >= host.wishItems.size()) {
        endWishShow();
        return;
    }
    const WishItem item = host.wishItems[host.wishNext++];
    // Both panels are hidden first because the item before may have used the other goddess's
    // panel.
    for (const char* path : {"hostSkillShow/slave1", "hostSkillShow/slave2"}) {
        if (const ui::WidgetPtr panel = widgetAt(path)) panel->setVisible(false);
    }
    const std::string path = "hostSkillShow/slave" + std::to_string(item.slave);
    const ui::WidgetPtr panel = widgetAt(path);
    // The next step hangs on this panel's animation, so without the panel the show ends here
    // instead of waiting for a callback that cannot come.
    if (!panel) {
        endWishShow();
        return;
    }
    panel->setVisible(true);
    panel->setOpacity(kPanelStart);
    if (const ui::WidgetPtr name = widgetAt(path + "/name")) name->setText(item.name);
    if (const ui::WidgetPtr desc = widgetAt(path + "/desc")) desc->setText(item.desc);
    AudioEngine::playEffect("effect_01");
    for (const int slot : item.slots) {
        const auto found = state().Role.find(slot);
        if (found != state().Role.end() && found->second) glow(*found->second);
    }
    panel->runAction(act::sequence({act::fadeIn(kPanelIn), act::delay(kPanelHold),
                                    act::fadeOut(kPanelOut),
                                    act::callFunc([] { showWishItem(); })}));
}

}  // namespace

HostState& hostState() { return host; }

// ---- Star-quest tips ----------------------------------------------------------------------------

Answer onFinishStarQuest(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::onFinishStarQuest>(command);
    const std::optional<int64_t> counter = payload ? wholeNumber(payload->type) : std::nullopt;
    if (!counter || !payload->limit || !std::isfinite(*payload->limit) || !payload->now ||
        !payload->max) {
        sys::print("star quest tip: the command lacks its counter, limit or star numbers");
        return Answer::goOn;
    }
    // The limit may carry a fraction and is rounded to the nearest whole number, halves away from
    // zero: 2.5 becomes 3.
    const auto text = common::template_::data::battleCount::tipText(
        *payload->now, *payload->max, *counter, std::llround(*payload->limit));
    if (!text) {
        sys::print("star quest tip: no battleCount row for counter", *counter);
        return Answer::goOn;
    }
    showQuestTips(*text);
    return Answer::goOn;
}

void showQuestTips(const std::string& text) {
    host.questList.push_back(text);
    // While a tip is running, its last action fetches the next one from the queue. Starting here
    // as well would cut the running tip short.
    if (!host.questHandler) startQuestTips();
}

// Shows the oldest waiting tip, and is called again by that tip's last action until the queue is
// empty. The mark is cleared at the top and set only once a sequence runs, so every early return
// leaves the next showQuestTips free to start.
void startQuestTips() {
    const ui::WidgetPtr tip = widgetAt("questTip");
    host.questHandler = false;
    if (!tip) {
        // With no widget to show them, the waiting tips are dropped rather than kept for a later
        // screen.
        host.questList.clear();
        return;
    }
    tip->stopAllActions();
    if (host.questList.empty()) {
        tip->setVisible(false);
        return;
    }
    const std::string text = std::move(host.questList.front());
    host.questList.pop_front();
    if (const ui::WidgetPtr label = widgetAt("questTip/label")) {
        label->setText(text);
        const double width = label->contentSize().width;
        // A label 550 wide is scaled to 0.5. One of 200 gets scale 1, which also undoes the scale
        // left by a longer text before it.
        label->setScale(width > kTipWidth ? kTipWidth / width : 1);
    }
    // Its top kTipTop below the screen's top, its right edge kTipSlide outside the right edge.
    if (const platform::engine::Node* parent = tip->parent()) {
        const auto box = parent->contentSize();
        const auto size = tip->contentSize();
        const Vec2 anchor = tip->anchorPoint();
        // The anchor terms turn the wanted edges into the anchor's position. With a parent 1000
        // wide and a tip 200 wide anchored at 0.5, x is 1000 + 300 - 100 = 1200, which puts the
        // right edge at 1300; the slide of 300 then brings that edge to 1000, flush with the
        // parent's.
        tip->setPosition(parent->pointFromCorner(
            box.width + kTipSlide - (1 - anchor.x) * size.width,
            box.height - kTipTop - (1 - anchor.y) * size.height));
    }
    // The tip before ended with a fade-out, so the opacity has to be restored on each showing.
    tip->setOpacity(255);
    tip->setVisible(true);
    tip->runAction(act::sequence({act::moveBy(kTipIn, {-kTipSlide, 0}), act::delay(kTipHold),
                                  act::fadeOut(kTipOut), act::callFunc([] { startQuestTips(); })}));
    host.questHandler = true;
}

// Stopping the actions also drops the callback that would fetch the next tip. The queue is kept,
// so the next showQuestTips resumes with the oldest waiting text; the interrupted tip has already
// left the queue and is not repeated.
void stopQuestHandler() {
    if (!host.questHandler) return;
    host.questHandler = false;
    if (const ui::WidgetPtr tip = widgetAt("questTip")) tip->stopAllActions();
}

// This empties the wish items too. A tip still on screen finishes its sequence, then finds the
// queue empty and is hidden.
void clearStarQuests() { host = HostState{}; }

// ---- Link points toward the goddess skill ------------------------------------------------------

void updateSwapCntPercent(int count) {
    core::battleField* bf = state().bf.get();
    if (!bf || !state().this_) return;
    role::team* own = localTeam(*bf);
    // The bar follows only the local side's own links, so it stays as it was while the opponent
    // acts.
    if (bf->actionTeam != own) return;
    int points = std::clamp(count, 0, conf::hostSkillNeed);
    // The skill must be open both for the battle and for the side. Otherwise the bar is empty and
    // the number shows the full need.
    if (!bf->hostSkillOpen || !own->hostSkillOpen) points = 0;
    // The cast gives null for a missing widget and for one that is not a loading bar, and both are
    // skipped. Counts above the need were clamped, so the bar stops at 100 and the number left at
    // 0.
    if (auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(widgetAt("swapPanel/swapLoading/bar")))
        bar->setPercent(100.0 * points / conf::hostSkillNeed);
    if (const ui::WidgetPtr left = widgetAt("swapPanel/swapNum/num"))
        left->setText(std::to_string(conf::hostSkillNeed - points));
}

// ---- The wish-skill show ------------------------------------------------------------------------

std::vector<WishItem> wishSkillList() {
    namespace gd = common::template_::gamedata;
    namespace wish = common::template_::data::wish;
    std::vector<WishItem> items;
    core::battleField* bf = state().bf.get();
    if (!bf) return items;
    const role::team* own = localTeam(*bf);
    int number = 0;
    for (const role::goddess& goddess : own->slaveList) {
        // The number is the goddess's place in the side's list and picks the panel slave1 or
        // slave2. It advances even for a goddess with nothing equipped, so the second never moves
        // into the first panel.
        if (++number > 2) break;
        // A named local, because the loop below works through pointers to the list's entries and
        // the list has to outlive it.
        const Json equipped = goddess.entry.is_object()
                                  ? goddess.entry.value("equipList", Json::array())
                                  : Json::array();
        for (const Json* entry : logic::countLv::slotsInOrder(equipped)) {
            if (!entry || !entry->is_object()) continue;  // an empty slot
            const auto tid = wholeField(*entry, "tid");
            const auto lv = wholeField(*entry, "lv");
            if (!tid || !lv) {
                sys::print("wish show: an equipped wish without a whole tid and lv is left out");
                continue;
            }
            const auto* row = gd::row("wish", *tid);
            if (!row) {
                sys::print("wish show: no wish row", *tid);
                continue;
            }
            // The wish row and the level together pick the passive, whose row supplies the
            // description and the element. A wish that fails any lookup is printed and left out,
            // and the rest still show.
            const auto passiveId = wish::passiveAt(*row, *lv);
            if (!passiveId) {
                sys::print("wish show: wish", *tid, "has no passive at level", *lv);
                continue;
            }
            const auto* passive = gd::row("passive", *passiveId);
            if (!passive) {
                sys::print("wish show: no passive row", *passiveId);
                continue;
            }
            WishItem item{number, row->text("name") + " LV." + std::to_string(*lv),
                          passive->text("description"), {}};
            const int64_t nature = passive->integer("effectNature");
            for (const auto& [slot, view] : state().Role) {
                if (slot < 1 || slot > 4 || !view || !view->roleinfo) continue;
                // Nature 0 lights every fighter shown in slots 1 to 4, any other value only those
                // of that element. With nature 2 and elements 2, 3, 2, 1 in slots 1 to 4, slots 1
                // and 3 glow.
                if (nature == 0 || view->roleinfo->factions == nature) item.slots.push_back(slot);
            }
            items.push_back(std::move(item));
        }
    }
    return items;
}

// Answering stopAction holds the command walk until startPlay is called, which happens at the end
// of the show or when it is skipped.
Answer startHostSkillShow(view::PlayState&, view::ViewCommand&) {
    for (const char* path : {"hostSkillShow", "hostSkillShow/skip"}) {
        if (const ui::WidgetPtr widget = widgetAt(path)) {
            widget->setTouchEnabled(true);
            widget->setVisible(true);
        }
    }
    host.wishItems = wishSkillList();
    host.wishNext = 0;
    showWishItem();
    return Answer::stopAction;
}

void skipWishShow() {
    if (!state().this_) return;
    hideHoseSkillShow();
    host.wishItems.clear();
    // The resume queued by endWishShow runs on this widget. Stopping it here keeps a skip at that
    // moment from calling startPlay twice.
    if (const ui::WidgetPtr show = widgetAt("hostSkillShow")) show->stopAllActions();
    startPlay();
}

void onSkipSkillShow(const TouchArgs& args) {
    if (args.event == "releaseUp") skipWishShow();
}

void hideHoseSkillShow() {
    for (const char* path : {"hostSkillShow", "hostSkillShow/skip"}) {
        if (const ui::WidgetPtr widget = widgetAt(path)) {
            widget->setTouchEnabled(false);
            widget->setVisible(false);
        }
    }
    // Stopping the panels' actions breaks the chain, since the next item is started by the last
    // action of the current panel.
    for (const char* path : {"hostSkillShow/slave1", "hostSkillShow/slave2"}) {
        if (const ui::WidgetPtr panel = widgetAt(path)) panel->stopAllActions();
    }
}

namespace {
void resetHost() { host = HostState{}; }
}  // namespace

TAVO_RESET(resetHost);

}  // namespace battle::scene
