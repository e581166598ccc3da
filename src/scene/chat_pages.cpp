// The room scene's pages and what sits over them: the page switch, the gift button's count, the
// one panel slot and the feature-unlock marks of the room's controls.
#include "scene/chat.h"
#include "scene/chat_shared.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/item.h"
#include "common/template/gamedata.h"
#include "logic/event.h"
#include "logic/roomAction.h"
#include "scene/charInfoList.h"
#include "scene/clubSetting.h"
#include "scene/coupePveConfirm.h"
#include "scene/expression.h"
#include "scene/guide/openFunction.h"
#include "scene/present.h"
#include "scene/tool_utils.h"

namespace scene::chat {

namespace {

using namespace detail;
namespace openFunction = guide::openFunction;

// The gift badge stops counting here, so 60 of one gift and 70 of another show 99, not 130.
constexpr int kGiftCountCap = 99;
// Unlock steps.
constexpr int kPveOpenBtn = 601;       // SECOND_PVE_PVEOPEN_BTN
constexpr int kBattleTabBtn = 606;     // SECOND_PVE_BATTLETAB_BTN
constexpr int kMultiBattleOpen = 11;   // OPEN_MULTIBATTLE
constexpr int kPresentAfterDialog = 809;  // CLUB_PRESENT_AFTER_DIALOG, asked half a second later

// The area of a page that is closed by hiding (3, 4), and the one closed by parking (1, 2, 5).
std::string_view hiddenArea(int page) { return page == 3 ? kAlbumArea : kMembersArea; }
// Page 5 is the fallback, not a checked case: a number other than 1 or 2 yields the big screen
// area. Callers must sort out pages 3 and 4 first, as closeLastSelected does.
std::string_view parkedArea(int page) {
    return page == 1 ? kChatArea : page == 2 ? kGameArea : kBigScreenArea;
}

ui::WidgetPtr control(std::string_view path) { return screen().at(path); }

// A step of the unlock service, on a control or without one.
void check(int step, std::string_view path = {}, openFunction::checkOptions options = {}) {
    // An empty path asks for a step that has no control. A path whose widget is not found is a
    // different case: the step is then skipped, not asked without its control.
    if (path.empty()) {
        openFunction::checkAndShowFunction(step);
        return;
    }
    if (const ui::WidgetPtr widget = control(path)) {
        openFunction::checkAndShowFunction(step, widget, options);
    }
}

// Takes a plain function without arguments and drops the string the service passes to the
// callback. A tap that needs an argument has to set its own callback, as the page 2 tab does in
// onOpenFunctionChange.
openFunction::checkOptions tapRuns(void (*fn)()) {
    openFunction::checkOptions options;
    options.callback = [fn](const std::string&) { fn(); };
    return options;
}

// The owner settings as a panel of the slot.
SubWidgetModule& clubSettingPanel() {
    // One static module, filled on the first call, so its address stays the same and the slot can
    // keep a bare pointer to it.
    static SubWidgetModule module;
    if (!module.create) {
        module.create = [](const NodePtr&, const std::any&, const std::vector<std::any>&) {
            clubSetting::create();
            // No node is handed back, so the slot has none to keep for this panel; closing works
            // through exit alone.
            return NodePtr();
        };
        module.exit = [] { clubSetting::exit(); };
    }
    return module;
}

// The older member and rank panel over the room's root.
SubWidgetModule& charInfoListPanel() {
    static SubWidgetModule module;
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any&, const std::vector<std::any>&) {
            const NodePtr panel = charInfoList::create(parent);
            // createSubWidget only stores the returned node and does not attach it, so the panel
            // has to be added to its parent here.
            if (panel && parent) parent->addChild(panel);
            return panel;
        };
        module.exit = [] { charInfoList::exit(); };
    }
    return module;
}

}  // namespace

// An unknown key gives null, and createSubWidget reads null as a request to close. Passing the
// result on untested would therefore close the open panel.
SubWidgetModule* widgetID(const std::string& key) {
    if (key == "present") return &present::module();
    if (key == "charInfoList") return &charInfoListPanel();
    if (key == "clubSetting") return &clubSettingPanel();
    if (key == "expression") return &expression::module();
    if (key == "coupePveConfirm") return &coupePveConfirm::subWidget();
    common::system::core::print("chat widgetID: no panel", key);
    return nullptr;
}

void onSelected(int page) {
    State& s = state();
    // Refusing the page already selected matters because parked areas move by relative offsets:
    // opening the same page twice would shift its area twice.
    if (!isOpen() || page < 1 || page > 5 || page == s.selectedPage) return;
    // The order is fixed: closing reads selectedPage to find the page being left, and opening
    // reads it to find the new one, so the assignment must stand between them.
    closeLastSelected();
    s.selectedPage = page;
    refreshMiddleLayout();
    openSelectedPage();
}

void closeLastSelected() {
    const int page = state().selectedPage;
    onCloseFloatChat();
    switch (page) {
        case 1: closeLineMenu(); break;
        case 3: closeGuardPanel(); break;
        case 4: closeRankPanel(); break;
        default: break;
    }
    if (page == 3 || page == 4) {
        screen().setOffered(hiddenArea(page), false);
    } else {
        // This shift is undone by the opposite one in openSelectedPage, so each close of a parked
        // page must be paired with one open.
        moveBy(parkedArea(page), kParkedOffset);
    }
    // The reset does not look at isInMultiBattleGame, so a battle that ends while page 2 is open
    // cannot leave the changed size behind.
    if (page == 2 || page == 5) changeTopSize(false);
}

void openSelectedPage() {
    const int page = state().selectedPage;
    onChangePrivateUncheckCnt();
    switch (page) {
        case 1:
            moveBy(kChatArea, -kParkedOffset);
            showBottom();
            refreshFloatMainLayout(0);
            break;
        case 2: {
            // Reports step 606 as clicked however the page was reached, whether by its tab's
            // callback or by another call to onSelected.
            logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kBattleTabBtn));
            openFunction::checkOptions hand;
            hand.fx = 90;
            hand.fy = 80;
            hand.rotate = 180;
            hand.handScale = 1.5;
            check(kPveOpenBtn, "float_main_layout/touch_layout", hand);
            check(kMultiBattleOpen, "float_main_layout/btn_multi");
            moveBy(kGameArea, -kParkedOffset);
            if (logic::userdata::data().isInMultiBattleGame) {
                changeTopSize(true);
                hideBottom();
            } else {
                showBottom();
            }
            refreshFloatMainLayout(1);
            askRoomTables(2);
            break;
        }
        // Pages 3 and 4 only send a request here. Their area is shown when the answer arrives, and
        // only if that page is still the selected one.
        case 3:
            onPhotoAlbum();
            hideBottom();
            break;
        case 4:
            onDetail();
            hideBottom();
            break;
        case 5:
            moveBy(kBigScreenArea, -kParkedOffset);
            askRoomTables(5);
            hideBottom();
            break;
        default: break;
    }
}

void onBagGiftNumChange() {
    State& s = state();
    if (!isOpen()) return;
    const common::template_::Table* items = common::template_::gamedata::table("item");
    const logic::userdata::CurrentRoom* current = room();
    // In the player's own room only gifts with a positive charm_exp count. With no current room
    // known, all held gifts do.
    const bool ownRoom = current && current->id == logic::userdata::data().UserInfo.id();
    std::int64_t count = 0;
    // Without the item table the count stays 0 and the badge is hidden.
    if (items) {
        for (const auto& [id, held] : logic::userdata::data().itemList) {
            const common::template_::templateRow* row = items->find(id);
            if (!row || !common::template_::data::item::isGift(*row) || held <= 0) continue;
            if (ownRoom && row->integer("charm_exp") <= 0) continue;
            count = std::min<std::int64_t>(kGiftCountCap, count + held);
        }
    }
    const ui::WidgetPtr badge = control("float_main_layout/present_btn/num_bg");
    if (!badge) return;
    // The running pulse is stopped and the scale put back to 1 before a new one starts, so
    // repeated changes neither stack pulses nor leave the badge at a size from mid-pulse.
    if (s.giftPulse) badge->stopAction(s.giftPulse);
    s.giftPulse.reset();
    badge->setScale(1);
    if (count <= 0) {
        badge->setVisible(false);
        return;
    }
    badge->setVisible(true);
    screen().setText("float_main_layout/present_btn/num_bg/num_atlas", std::to_string(count));
    tool::pulseCount(s.giftPulse, badge, [] { return isOpen(); });
}

void createSubWidget(SubWidgetModule* module) {
    State& s = state();
    // Closing comes before the scene check, so a panel can still be closed once the room's root is
    // gone.
    if (!module) {
        SubWidgetModule* open = s.subWidget;
        // The slot is emptied before exit runs, so an exit that itself asks to close finds nothing
        // open and does not recurse.
        s.subWidget = nullptr;
        if (open && open->exit) common::system::core::xpcall(open->exit);
        return;
    }
    if (!s.this_) {
        common::system::core::print("chat createSubWidget: the room scene is not open");
        return;
    }
    // Set before create runs, so code reached from create already finds this module in the slot.
    s.subWidget = module;
    if (module->create) {
        module->this_ = module->create(
            s.this_, std::any(sceneManager::Scene(sceneManager::SceneType::chatScene)), {});
    }
}

void onOpenFunctionChange() {
    if (!isOpen()) return;
    check(804);  // CLUB_PRESENT_BEFORE_DIALOG
    check(903);  // CLUB_RECRUIT_BEFORE_DIALOG
    check(607);  // SECOND_PVE_BEFOREBATTLETAB_DIALOG
    screen().life.once([] { check(kPresentAfterDialog); }, 0.5);
    check(18);   // AFTER_PRESENT_CLIP
    check(810);  // CLUB_PRESENT_BEFORE_GIFT
    openFunction::checkOptions privateTab = tapRuns(onTabPrivate);
    privateTab.fy = -16;
    check(814, "bottom_layout/layout/chat_layout/tab_layout/private_btn", privateTab);
    openFunction::checkOptions gift = tapRuns(onPresent);
    gift.rotate = 180;
    check(805, "float_main_layout/present_btn", gift);
    check(901, "top_bar/function_btn", tapRuns(onRecruit));
    openFunction::checkOptions gameTab;
    // Selecting page 2 pushes the click event for step 606, the same step this control is checked
    // for below.
    gameTab.callback = [](const std::string&) { onSelected(2); };
    check(kBattleTabBtn, "middle_layout/title_2", gameTab);
    check(1211, "back_btn");  // EQUIP_SYNTHESIS_CLUB_BACK
    showButton();
}

}  // namespace scene::chat
