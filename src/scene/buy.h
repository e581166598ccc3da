// The spending confirmation dialog, as a stand-in until the dialog is built: `create` keeps the
// dialog it was opened with (the tests press its buttons) and records the call. Owns that record
// and the log of the calls.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "scene/stubModule.h"

namespace scene::buy {

// What the dialog is opened with: the price is that `consume` row's; confirm and cancel each run
// their action, when given, and close the dialog.
struct BuyDialog {
    std::string title;
    std::string label;
    std::string value;
    std::string effect;
    std::int64_t priceRow = 0;
    std::function<void()> confirm;
    std::function<void()> cancel;
};

::scene::stubModule::Log& log();
void create(BuyDialog dialog);
// The dialog last opened, while it is open.
const std::optional<BuyDialog>& shown();
// Presses a button of the open dialog: runs its action and closes it.
void pressConfirm();
void pressCancel();
void reset();

}  // namespace scene::buy
