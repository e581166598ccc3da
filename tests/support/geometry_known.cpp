// The geometry faults that the screen tests' check knows of and that are not fixed yet: each is
// printed at the end of the test that shows it instead of failing it. An entry names the screen,
// the node path from the scene and the rule (support::checkGeometry); remove it once the screen
// is fixed. Nothing meant to overflow belongs here: such a node carries the overflow mark.
#include "support/geometry_check.h"

namespace support {

const std::vector<KnownGeometryFault>& knownGeometryFaults() {
    static const std::vector<KnownGeometryFault> known = {
        // #0
        {"#0", "#0/rootWidget/#3/lock_btn", "off screen"},
        {"#0", "#0/rootWidget/#4/info_layout/bg_1/label", "label off screen"},
        {"#0", "#0/rootWidget/#4/info_layout/bg_3/label_2", "label off screen"},
        {"#0", "#0/rootWidget/#4/info_layout/bg_3/label_3", "label off screen"},
        {"#0", "#0/rootWidget/#4/info_layout/bg_5/label_2", "label off screen"},
        {"#0", "#0/rootWidget/#4/info_layout/bg_5/limit/label", "label off screen"},
        {"#0", "#0/rootWidget/#4/info_layout/bg_6/label_2", "label off screen"},
        {"#0", "#0/rootWidget/#4/info_layout/bg_6/limit/label", "label off screen"},
        {"#0", "#0/rootWidget/#4/info_layout/bg_7/label_2", "label off screen"},
        {"#0", "#0/rootWidget/#4/info_layout/bg_7/limit/label", "label off screen"},
        {"#0", "#0/rootWidget/#4/lock_btn", "off screen"},
        // #1
        {"#1", "#1/rootWidget/#0/prompt", "label off screen"},
        // announce_root
        {"announce_root", "#0/rootWidget/announce_root/announce/more_btn", "covered"},
        // arena_ranklist_root
        {"arena_ranklist_root", "#0/rootWidget/arena_ranklist_root/scroll/innerContainer/activity/img", "picture name"},
        {"arena_ranklist_root", "#0/rootWidget/arena_ranklist_root/scroll/innerContainer/pvp_rank", "covered"},
        // battlePve
        {"battlePve", "#0/rootWidget/battlePve/auto_btn", "off screen"},
        {"battlePve", "#0/rootWidget/battlePve/battle_scene/role1/touch", "covered"},
        {"battlePve", "#0/rootWidget/battlePve/battle_scene/role11/target", "covered"},
        {"battlePve", "#0/rootWidget/battlePve/battle_scene/role12/target", "covered"},
        {"battlePve", "#0/rootWidget/battlePve/battle_scene/role12/target", "off screen"},
        {"battlePve", "#0/rootWidget/battlePve/battle_scene/role2/touch", "covered"},
        {"battlePve", "#0/rootWidget/battlePve/chat_bar_layout/video/close", "off screen"},
        {"battlePve", "#0/rootWidget/battlePve/chat_bar_layout/video/play", "off screen"},
        // battlequest_root
        {"battlequest_root", "#0/rootWidget/battlequest_root/scroll/innerContainer/btn_tmp/img_icon", "picture name"},
        {"battlequest_root", "#0/rootWidget/battlequest_root/scroll/innerContainer/btn_tmp_limit/img_icon", "picture name"},
        // black
        {"black", "scene/black/battle_setting/panel/end_button/label", "label off screen"},
        {"black", "scene/black/battle_setting/panel/end_button/label/label", "label off screen"},
        {"black", "scene/black/effect_panel/anim1/medallion", "picture name"},
        {"black", "scene/black/guide/panel/talk/label", "label off screen"},
        {"black", "scene/black/lose_plane_root/lose_plane/quit", "covered"},
        {"black", "scene/black/lose_plane_root/lose_plane/reborn", "covered"},
        // buy
        {"buy", "#0/buy/rootWidget/buy/layout", "off screen"},
        {"buy", "scene/black/buy/rootWidget/buy/layout", "off screen"},
        // char
        {"char", "#0/char/char_icon_layout/member_icon", "picture name"},
        // chat
        {"chat", "scene/chat/announce_root/announce/more_btn", "covered"},
        {"chat", "scene/chat/pve_pane/battlequest_root/scroll/innerContainer/btn_tmp/img_icon", "picture name"},
        // explore
        {"explore", "#0/rootWidget/explore/back_btn", "covered"},
        {"explore", "#0/rootWidget/explore/bottom_layout/btn2", "covered"},
        {"explore", "#0/rootWidget/explore/bottom_layout/btn3", "covered"},
        {"explore", "#0/rootWidget/explore/middle_layout/bg/role", "covered"},
        {"explore", "#0/rootWidget/explore/middle_layout/bg/badge", "covered"},
        {"explore", "#0/rootWidget/explore/middle_layout/team_btn_1", "covered"},
        {"explore", "#0/rootWidget/explore/middle_layout/team_btn_4", "covered"},
        // godBuilding
        {"godBuilding", "#0/rootWidget/godBuilding/guide", "off screen"},
        // homepage
        {"homepage", "#0/rootWidget/homepage/bottom_layout/arena_btn", "off screen"},
        {"homepage", "#0/rootWidget/homepage/bottom_layout/explore_btn", "off screen"},
        {"homepage", "#0/rootWidget/homepage/bottom_layout/pve_btn", "off screen"},
        {"homepage", "#0/rootWidget/homepage/middle_layout/selected_layout/badge_img", "picture name"},
        // homepage2_root
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/left/btn_achieve", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/left/btn_notice", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/left/btn_prop", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/left/btn_setting", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/left/btn_zhibo", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/pageView", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/pageView/#0/head", "picture name"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/pageView/#1/head", "picture name"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/pageView/#2/head", "picture name"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/top/btn_gift", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/top/btn_mail", "covered"},
        // judge_alert
        {"judge_alert", "#0/judgeAlert/rootWidget/judge_alert/layout", "off screen"},
        // main_tab
        {"main_tab", "#0/#1/rootWidget/main_tab/container/btn_battle", "off screen"},
        {"main_tab", "#0/#1/rootWidget/main_tab/container/btn_fam", "off screen"},
        {"main_tab", "#0/#1/rootWidget/main_tab/container/btn_home", "off screen"},
        // plot
        {"plot", "scene/black/#0/rootWidget/plot/bg/btn_skip", "off screen"},
        // uploadAlert
        {"uploadAlert", "#0/rootWidget/uploadAlert/alert_layout/alert_bg/btn1", "covered"},
        {"uploadAlert", "#0/rootWidget/uploadAlert/alert_layout/alert_bg/btn2", "covered"},
        {"uploadAlert", "#0/rootWidget/uploadAlert/alert_layout/alert_bg/cancel_btn", "covered"},
        {"uploadAlert", "#0/rootWidget/uploadAlert/alert_layout/alert_bg/legal", "covered"},
    };
    return known;
}

}  // namespace support
