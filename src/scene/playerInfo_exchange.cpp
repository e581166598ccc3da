// The diamond exchange popup of the player card (also opened by the player info popup): three
// amounts of diamonds bought with the gift earnings, and cancel. An amount asks once more before
// anything is spent; the server's answer says how it went and the card's earnings follow it. The
// popup has no back-key entry and goes with the scene it was opened on.
#include "scene/playerInfo.h"

#include <string>
#include <utility>

#include "common/system/core.h"
#include "logic/interface.h"
#include "scene/alert.h"
#include "scene/color.h"
#include "scene/goldExchange.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::playerInfo {

namespace {

namespace core = common::system::core;
using tool::WidgetDesc;

WidgetDesc tree() {
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel.add("title", color::titleBtnColor());
    int place = 1;
    for (const std::int64_t amount : kExchangeAmounts) {
        const auto choose = kit::onRelease([amount] {
            closeExchangePanel();
            confirmExchange(amount);
        });
        panel.add("btn" + std::to_string(place++), goldExchange::dialogButton(choose));
    }
    panel.add("cancel_btn", goldExchange::dialogButton(kit::onRelease(closeExchangePanel)));
    return WidgetDesc::root().add("layout", std::move(panel));
}

}  // namespace

Exchange& exchange() {
    static Exchange e;
    return e;
}

// Open while its root stands on the running scene: a scene that was left took it along.
bool exchangeOpen() {
    const NodePtr root = exchange().root.lock();
    const NodePtr sceneRoot = sceneManager::runningRoot();
    return root && sceneRoot && root->parent() == sceneRoot.get();
}

void createExchangePanel() {
    closeExchangePanel();
    const NodePtr sceneRoot = sceneManager::runningRoot();
    if (!sceneRoot) return;
    Exchange& e = exchange();
    e.widget = tree();
    const NodePtr root = tool::loadWidget(kExchangeLayout, e.widget);
    if (!root) {
        core::print("playerInfo: the diamond exchange's layout did not load");
        return;
    }
    root->setName("diamondExchange");
    sceneRoot->addChild(root, kExchangeZOrder);
    e.root = root;
    goldExchange::popOpen(kit::need(e.widget, "layout"));
}

void closeExchangePanel() {
    Exchange& e = exchange();
    tool::cleanWidgetRef(e.widget);
    if (const NodePtr root = e.root.lock()) root->removeFromParent();
    e.root.reset();
}

void confirmExchange(std::int64_t amount) {
    alert::Options options;
    options.title = "兑换钻石";
    options.okFunc = [amount] { core::call(logic::interface::exchangeRMB, amount); };
    options.cancelFunc = [] {};
    alert::create("是否确认用收益兑换" + std::to_string(amount) + "钻石?", std::move(options));
}

}  // namespace scene::playerInfo
