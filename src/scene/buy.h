// The spending confirmation: the one modal dialog for every purchase paid in diamonds or magic
// crystals (stamina, places, arena and dungeon points, a quick exploration). The
// caller gives the texts, the `consume` row that prices the purchase and its actions; the dialog
// shows the price in magic crystals (coupons) when the row has a crystal price the player holds,
// else in diamonds, beside the player's balance of that currency. OK runs the caller's action
// (which sends the purchase) through the purchases' request record (one purchase at a time, the
// spinner, a limit after which the screens take input again; no box, since some refusals come as
// no message), cancel and the back key the cancel action.
// The server charges and answers; each purchase's success answer reports it to analytics once
// through `purchaseSucceeded`, so a refused or unanswered purchase is never reported.
//
// Owns the open dialog (its root on the running scene's root at z 9999, its tree, its actions and
// its price), the backdrop's fade timer, the purchases' request record, the confirmed purchase
// awaiting its answer, and the log
// of the calls. Opened from taps of many screens and from the battle handlers' offers.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/engine/node.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::buy {

inline constexpr int kZOrder = 9999;  // above every popup, message box and spinner
inline constexpr const char* kLayout = "tavo/buy";

// What the dialog is opened with: the title, what is measured, its present state, what the
// purchase does, the `consume` row (useId) that prices it, the actions of OK and cancel, and the
// price multiplier read for the quick exploration (row 10) only.
struct BuyDialog {
    std::string title;
    std::string label;
    std::string value;
    std::string effect;
    std::int64_t priceRow = 0;
    std::function<void()> confirm;
    std::function<void()> cancel;
    std::int64_t mult = 0;
};

// The price as shown: in coupons (magic crystals) or in diamonds, and the balance beside it.
struct Shown {
    bool inCoupons = false;
    std::int64_t price = 0;
    std::int64_t balance = 0;
};

struct State {
    platform::engine::NodePtr this_;   // the dialog's root while open
    platform::engine::NodePtr parent;  // the running scene's root it hangs on
    sceneManager::SubSceneModule module;  // its entry among the running scene's popups
    tool::WidgetDesc widget;
    std::optional<BuyDialog> open;     // the texts and actions of the open dialog
    Shown shown;
    // The analytics pair of the open dialog: its useId and the diamond price shown (0 in coupons).
    std::optional<std::int64_t> itemId;
    std::optional<std::int64_t> itemPrice;
    std::optional<platform::engine::TimerHandle> fade;
    // The purchase confirmed in the dialog and not answered yet (one waits at a time): its useId
    // and the price to report on success.
    struct Pending {
        std::int64_t useId = 0;
        std::int64_t price = 0;
    };
    std::optional<Pending> pending;
};
State& state();

// Opens the dialog (an open one closes first, without its actions). Nothing opens, and no action
// runs, while no scene with a root runs.
void create(const std::string& topImg, const std::string& desc, const std::string& desc2,
            const std::string& get, std::int64_t useId, std::function<void()> okFunc = {},
            std::function<void()> cancelFunc = {}, std::int64_t mult = 0);
void create(BuyDialog dialog);
// Closes the dialog without running an action; takes the cancel off the back-key stack always.
void exit();
bool isOpen();

// The dialog open now, with its texts and actions.
const std::optional<BuyDialog>& shown();
// The buttons as the player releases them (the back key is cancel): OK runs the confirm action,
// keeps the purchase for its answer and closes; cancel runs the cancel action and closes.
void pressConfirm();
void pressCancel();

// A purchase confirmed elsewhere (a chapter's opening box): sent through the same record; refused
// (false) while one waits.
bool sendPurchase(const std::string& name, const std::function<void()>& send);
bool purchaseWaits();

// A purchase priced by one of the rows was accepted by the server: the one confirmed in this
// dialog is reported to analytics (item, 1, price) once, when its row is among them; an answer of
// another row leaves it waiting for its own. The purchase no longer waits. (The item bag's answer
// is the same for its two rows.)
void purchaseSucceeded(std::initializer_list<std::int64_t> useIds);
void purchaseSucceeded(std::int64_t useId);
// An accepted purchase that was not confirmed in this dialog (a chapter's opening box).
void purchaseAnswered();
// The purchase was refused: it is not reported, and the purchase no longer waits.
void purchaseRefused();

void reset();

}  // namespace scene::buy
