#include "scene/buy.h"
#include "platform/resets.h"

#include <utility>

#include "common/system/core.h"

namespace scene::buy {
namespace {

std::optional<BuyDialog>& open() {
    static std::optional<BuyDialog> dialog;
    return dialog;
}

void press(std::function<void()> BuyDialog::*button) {
    if (!open()) return;
    const std::function<void()> action = (*open()).*button;
    open().reset();
    if (action) common::system::core::xpcall(action);
}

}  // namespace

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(BuyDialog dialog) {
    ::scene::stubModule::record(log(), "create",
                                {dialog.title, dialog.label, dialog.value, dialog.effect,
                                 dialog.priceRow});
    open() = std::move(dialog);
}

const std::optional<BuyDialog>& shown() { return open(); }

void pressConfirm() { press(&BuyDialog::confirm); }
void pressCancel() { press(&BuyDialog::cancel); }

void reset() {
    log() = {};
    open().reset();
}

TAVO_RESET(reset);

}  // namespace scene::buy
