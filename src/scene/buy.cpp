/*
 * Runs one modal purchase dialog at a time, from pricing to the report of the sale. create prices
 * the row, fills the tree and keeps the caller's actions in the shared State. pressConfirm and
 * pressCancel copy their action out, close the dialog and only then run it. A confirmed purchase
 * goes through a single request record, and its row and price wait in pending, which outlives the
 * dialog, until an answer function reports or drops them.
 */
#include "scene/buy.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "client/AudioEngine.h"
#include "client/umeng.h"
#include "common/system/core.h"
#include "common/template/data/consume.h"
#include "common/template/gamedata.h"
#include "logic/userdata.h"
#include "platform/host/host.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/color.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::buy {
namespace {

namespace core = common::system::core;
namespace consume = common::template_::data::consume;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr double kFadeWait = 0.2;
constexpr double kFadeSeconds = 0.3;
constexpr double kBackdropOpacity = 200;

// The purchase out: one at a time, with the spinner. A refusal the server sends as no message (the
// stamina's) gets no box at the limit: the spinner goes and the screens take input again.
kit::Request& purchaseWait() {
    static kit::Request request;
    request.noAnswerText.clear();
    return request;
}

const backList::backHandler& cancelHandler() {
    // A single static handler, so that removeList is given the same object that setBackScene
    // received.
    static const backList::backHandler handler = kit::onRelease([] { pressCancel(); });
    return handler;
}

// Both currency icons are in the tree; create shows one of them and hides the other in each group.
WidgetDesc priceGroup() {
    WidgetDesc group = WidgetDesc::of("Widget");
    group.add("text", WidgetDesc::of("Label"))
        .add("coupons", WidgetDesc::of("ImageView"))
        .add("diamond", WidgetDesc::of("ImageView"))
        .add("num", WidgetDesc::of("Label"));
    return group;
}

WidgetDesc button(backList::backHandler handler) {
    WidgetDesc b = WidgetDesc::of("Button").func(std::move(handler));
    b.add("lb1", color::alertBtnTextColor());
    return b;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    WidgetDesc bg = WidgetDesc::of("ImageView");
    bg.add("title", color::titleBtnColor())
        .add("info", WidgetDesc::of("Widget")
                         .add("desc", WidgetDesc::of("Label"))
                         .add("desc2", WidgetDesc::of("Label")))
        .add("get", WidgetDesc::of("Label"))
        .add("top", WidgetDesc::of("ImageView"))
        .add("need", priceGroup())
        .add("has", priceGroup())
        .add("cancel", button(kit::onRelease([] { pressCancel(); })))
        .add("ok", button(kit::onRelease([] { pressConfirm(); })));
    root.add("layout", WidgetDesc::of("ImageView")).add("bg", std::move(bg));
    return root;
}

ui::WidgetPtr at(std::string_view path) { return kit::need(state().widget, path); }

void setLabel(std::string_view path, const std::string& text) {
    if (WidgetDesc* label = state().widget.at(path)) tool::setLabelVal(*label, text);
}

void show(std::string_view path, bool shown) {
    if (const ui::WidgetPtr widget = at(path)) widget->setVisible(shown);
}

// Can be called with no fade running. The handle is dropped after unscheduling, so a later call
// does not unschedule it twice.
void stopFade() {
    State& s = state();
    if (s.fade) core::unSchedule(*s.fade);
    s.fade.reset();
}

// The backdrop's fade: transparent for 0.2 s, then up to 200 in 0.3 s, measured on the host
// clock each frame so that a slow frame does not stretch it.
void startFade(const ui::WidgetPtr& backdrop) {
    stopFade();
    if (!backdrop) return;
    backdrop->setOpacity(0);
    const double start = platform::host::C_CLOCK();
    // The timer holds the backdrop weakly, so it does not keep a closed dialog's node alive; a
    // tick that finds the node gone stops the timer.
    const platform::engine::NodeWeak weak = backdrop;
    state().fade = core::schedule(
        [weak, start](double) {
            const NodePtr held = weak.lock();
            const double elapsed = platform::host::C_CLOCK() - start;
            // The last tick can come later than 0.5 s, so the final opacity is set outright and
            // not computed, which would overshoot 200.
            if (!held || elapsed >= kFadeWait + kFadeSeconds) {
                if (held) held->setOpacity(kBackdropOpacity);
                stopFade();
                return;
            }
            // At 0.35 s, for example, the opacity is 200 * (0.35 - 0.2) / 0.3 = 100.
            if (elapsed > kFadeWait)
                held->setOpacity(kBackdropOpacity * (elapsed - kFadeWait) / kFadeSeconds);
        },
        0);
}

void pop(const ui::WidgetPtr& panel) {
    if (!panel) return;
    // The panel starts at full width and a tenth of its height; the first effect stretches it to
    // 1.3 and the second settles it at 1.
    panel->setScale(1, 0.1);
    tool::createTwoEffet(tool::Effect::scale, kit::effect().time(0.1).scale(1, 1.3).easeOut(),
                         tool::Effect::scale, kit::effect().time(0.01).scale(1, 1), panel);
}

// The price of the row for the player: row 10 times the multiplier, row 4 doubled past 50 bought
// friend places; in coupons when they are priced and held, else in diamonds.
Shown priceOf(const common::template_::templateRow& row, std::int64_t mult) {
    const logic::userdata::UserInfoRecord& info = logic::userdata::data().UserInfo;
    // The row-10 price counts whole hours of what is left; the multiplier is those hours.
    const std::int64_t seconds =
        row.id() == consume::quickExploration ? std::max<std::int64_t>(mult, 0) * 3600 : 0;
    // For the quick exploration a multiplier of 3 is passed as 10800 seconds and a negative one as
    // 0; other rows pass 0 whatever the multiplier.
    const consume::price p =
        consume::spendingPrice(row, info.coupons(), seconds, info.moreUserCnt());
    Shown shown;
    shown.inCoupons = p.in == consume::currency::crystals;
    shown.price = p.amount;
    shown.balance = shown.inCoupons ? info.coupons() : info.diamonds();
    return shown;
}

// Works with nothing open too, and still takes the handler off the back-key stack. pending is left
// alone, because a confirmed purchase is answered after its dialog has closed.
void close() {
    State& s = state();
    stopFade();
    if (s.this_) {
        tool::cleanWidgetRef(s.widget);
        s.this_->removeFromParent();
    }
    sceneManager::removeSubScene(s.module);
    s.module.this_ = nullptr;
    s.this_.reset();
    s.parent.reset();
    s.open.reset();
    s.itemId.reset();
    s.itemPrice.reset();
    s.shown = {};
    backList::removeList(cancelHandler());
}

}  // namespace

State& state() {
    static State s;
    return s;
}

void create(const std::string& topImg, const std::string& desc, const std::string& desc2,
            const std::string& get, std::int64_t useId, std::function<void()> okFunc,
            std::function<void()> cancelFunc, std::int64_t mult) {
    create(BuyDialog{topImg, desc, desc2, get, useId, std::move(okFunc), std::move(cancelFunc),
                     mult});
}

void create(BuyDialog dialog) {
    // Comes before the checks below, so an open dialog is gone even when the new one cannot be
    // shown.
    close();
    const NodePtr sceneRoot = sceneManager::runningRoot();
    if (!sceneRoot) {
        core::print("buy: no scene runs; the dialog of row", dialog.priceRow, "is not shown");
        return;
    }
    const common::template_::templateRow* row =
        common::template_::gamedata::row("consume", dialog.priceRow);
    if (!row) {
        core::print("buy: consume has no row", dialog.priceRow, "; the dialog is not shown");
        return;
    }
    State& s = state();
    s.widget = tree();
    // A popup of the running scene: the scene's end closes it, its cancel off the back-key stack.
    s.module.exit = [] { close(); };
    // The module must have its exit by now, since it is handed over here.
    s.this_ = alert::putUp(kLayout, "buy", s.widget, s.module, kZOrder);
    s.parent = sceneRoot;

    setLabel("bg/title", dialog.title);
    setLabel("bg/info/desc", dialog.label);
    setLabel("bg/info/desc2", dialog.value);
    setLabel("bg/get", dialog.effect);

    s.shown = priceOf(*row, dialog.mult);
    for (const char* group : {"bg/need", "bg/has"}) {
        const std::string path = group;
        show(path + "/coupons", s.shown.inCoupons);
        show(path + "/diamond", !s.shown.inCoupons);
    }
    setLabel("bg/need/num", std::to_string(s.shown.price));
    setLabel("bg/has/num", std::to_string(s.shown.balance));
    s.itemId = dialog.priceRow;
    s.itemPrice = s.shown.inCoupons ? 0 : s.shown.price;
    // Moved only after the labels and the price have read it. From here on pressConfirm and
    // pressCancel find an open dialog.
    s.open = std::move(dialog);

    if (const ui::WidgetPtr backdrop = at("layout")) {
        // A tap on it does nothing, and nothing below gets it.
        alert::coverScreen(backdrop);
        AudioEngine::playEffect("system_13");
        startFade(backdrop);
    } else {
        AudioEngine::playEffect("system_13");
    }
    pop(at("bg"));
    backList::setBackScene(cancelHandler());
}

void exit() { close(); }

bool isOpen() { return state().this_ != nullptr; }

const std::optional<BuyDialog>& shown() { return state().open; }

void pressConfirm() {
    State& s = state();
    if (!s.open) return;
    // A copy, because close resets the open dialog that holds the action. The row and price below
    // are read early for the same reason.
    const std::function<void()> action = s.open->confirm;
    const std::int64_t useId = s.itemId.value_or(s.open->priceRow);
    const std::int64_t price = s.itemPrice.value_or(0);
    // Tested before close, so the dialog stays up and the player can press OK again after the
    // other purchase is answered.
    if (purchaseWaits()) {
        core::print("buy: a purchase waits for its answer; OK sends nothing");
        return;
    }
    // Closed before the action runs, so an action that opens another dialog keeps it.
    close();
    // Reported when the server accepts it, not here: the request may still be refused.
    s.pending = State::Pending{useId, price};
    // pending is already set, so an answer that arrives while the action runs finds its purchase.
    sendPurchase("purchase " + std::to_string(useId), action);
}

bool sendPurchase(const std::string& name, const std::function<void()>& send) {
    return kit::send(purchaseWait(), name, [&send] {
        // An empty action still passes through the request record; only the call is skipped.
        if (send) core::xpcall(send);
    });
}

bool purchaseWaits() { return kit::waiting(purchaseWait()); }

// Ends the wait without touching pending, so nothing is reported.
void purchaseAnswered() { kit::answered(purchaseWait()); }

void pressCancel() {
    State& s = state();
    // A back key without an open dialog only removes the leftover handler.
    if (!s.open) {
        backList::removeList(cancelHandler());
        return;
    }
    const std::function<void()> action = s.open->cancel;
    // Closing first lets the cancel action open another dialog without having it closed here.
    close();
    if (action) core::xpcall(action);
}

void purchaseSucceeded(std::initializer_list<std::int64_t> useIds) {
    purchaseAnswered();
    State& s = state();
    // With row 4 pending, an answer for rows {4, 5} goes on to the report, while one for {7}
    // returns and keeps row 4 pending.
    if (!s.pending || std::find(useIds.begin(), useIds.end(), s.pending->useId) == useIds.end()) {
        return;
    }
    const State::Pending done = *s.pending;
    // Cleared before the report, so a repeated answer finds nothing to report.
    s.pending.reset();
    umeng::umengBuy(done.useId, 1, done.price);
}

void purchaseSucceeded(std::int64_t useId) { purchaseSucceeded({useId}); }

void purchaseRefused() {
    kit::refused(purchaseWait());
    state().pending.reset();
}

void reset() {
    kit::exit(purchaseWait());
    // close needs the state intact to stop the fade and detach the root, so the state is replaced
    // last; that also drops pending.
    close();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::buy
