/*
 * Compares what the player holds with the limits in the user data, and answers a full bag or badge
 * list with a box of three choices. The check builds the box and returns false at once; a choice
 * runs later, through a closure that closes the box and then asks whether the calling screen is
 * still open. Both purchase dialogs go through one builder and differ in their texts, counts and
 * request. Nothing is kept here, so counts and limits are read anew on each call.
 */
#include "scene/bagCheck.h"

#include <functional>
#include <string>
#include <utility>

#include "common/system/core.h"
#include "common/template/countLv.h"
#include "logic/countLv_player.h"
#include "common/template/data/consume.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "scene/alert2.h"
#include "scene/badgeStreng.h"
#include "scene/buy.h"
#include "scene/equipSell.h"

namespace scene::bagCheck {
namespace {

namespace core = common::system::core;
namespace iface = logic::interface;
using logic::userdata::data;

// Operating activity 3 doubles what a capacity purchase adds.
bool activityThreeRuns() {
    const auto found = data().operatingActivities.find(3);
    if (found == data().operatingActivities.end() || !found->second.is_object()) return false;
    const Json running = found->second.value("running", Json());
    // Only a JSON true counts: a missing entry, an entry that is no object, or a number such as 1
    // leaves the gain at 5.
    return running.is_boolean() && running.get<bool>();
}

// The purchase dialog of 5 more places of a kind (10 while activity 3 runs): what is held now of
// what fits, and the request the purchase sends.
void buyPlaces(const char* title, const char* heldText, const char* unit, std::int64_t held,
               std::int64_t most, std::function<void()> send) {
    const std::string gain = activityThreeRuns() ? "10" : "5";
    scene::buy::create(title, heldText, std::to_string(held) + "/" + std::to_string(most),
                       "此次操作将增加" + gain + unit, common::template_::data::consume::bagPlaces,
                       std::move(send));
}

}  // namespace

void buyItemPlaces() {
    buyPlaces("道具包裹扩充", "现有包裹数量", "个包裹容量", logic::countLv::getPackageNum(),
              data().UserInfo.itemMaxCnt(), [] { core::call(iface::buyItemMaxCnt); });
}

void buyBadgePlaces() {
    buyPlaces("幻神队列扩充", "现有幻神名额", "个幻神名额", logic::countLv::getBadgeNum(),
              data().UserInfo.badgeMaxCnt(), [] { core::call(iface::buyMaxBadgeCnt); });
}

bool roomForSpoils(const Asker& asker) {
    // Each choice closes the box; it acts only while the asking screen is still open.
    const auto each = [&asker](std::function<void()> fn) {
        // A button is pressed after roomForSpoils has returned, so the closure holds its own copy
        // of isOpen; a reference to asker could dangle by then.
        return [isOpen = asker.isOpen, fn = std::move(fn)] {
            alert2::exit();
            if (isOpen && isOpen()) fn();
        };
    };
    const auto sale = [open = asker.open](int type) {
        return [open, type] {
            equipSell::currentType() = type;
            if (open) open(&equipSell::subWidget());
        };
    };
    // A count equal to the limit still passes: 50 of 50 goes on, 51 of 50 brings the box.
    if (logic::countLv::getPackageNum() > data().UserInfo.itemMaxCnt()) {
        alert2::create(std::nullopt, "道具包裹已满！请先进行整理或扩充队列！",
                       {{"整理", each(sale(1))},
                        {"强化", each(buyItemPlaces)},
                        {"扩容", each(buyItemPlaces)}});
        return false;
    }
    if (logic::countLv::getBadgeNum() > data().UserInfo.badgeMaxCnt()) {
        alert2::create(std::nullopt, "幻神队列已满！请先进行整理或扩充队列！",
                       {{"整理", each(sale(2))},
                        {"强化", each([open = asker.open] {
                             if (open) open(&badgeStreng::subWidget());
                         })},
                        {"扩容", each(buyBadgePlaces)}});
        return false;
    }
    return true;
}

}  // namespace scene::bagCheck
