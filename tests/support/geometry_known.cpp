// The geometry faults that the screen tests' check knows of and that are not fixed yet: each is
// printed at the end of the test that shows it instead of failing it. An entry names the screen,
// the node path from the scene and the rule (support::checkGeometry); remove it once the screen
// is fixed. Nothing meant to overflow belongs here: such a node carries the overflow mark.
#include "support/geometry_check.h"

namespace support {

const std::vector<KnownGeometryFault>& knownGeometryFaults() {
    static const std::vector<KnownGeometryFault> known = {
        // announce_root
        {"announce_root", "#0/rootWidget/announce_root/announce/more_btn", "covered"},
        // arena_ranklist_root
        {"arena_ranklist_root", "#0/rootWidget/arena_ranklist_root/scroll/innerContainer/pvp_rank", "covered"},
        // badgeChoose
        {"badgeChoose", "#0/rootWidget/badgeChoose/main_list/scroll/innerContainer/badge_tmp/badge_tmp", "picture name"},
        {"badgeChoose", "#0/rootWidget/badgeChoose/topBar/label", "label off screen"},
        // badgeList
        {"badgeList", "#0/badgeList", "off screen"},
        {"badgeList", "#0/badgeList/badgelist_bg/btn", "covered"},
        {"badgeList", "#0/badgeList/bottom_bar/char_num", "label off screen"},
        {"badgeList", "#0/badgeList/scroll", "off screen"},
        // badge_create_root
        {"badge_create_root", "#0/rootWidget/badge_create_root/badgelist_layout/item_1", "off screen"},
        {"badge_create_root", "#0/rootWidget/badge_create_root/badgelist_layout/item_2", "off screen"},
        {"badge_create_root", "#0/rootWidget/badge_create_root/badgelist_layout/item_3", "off screen"},
        {"badge_create_root", "#0/rootWidget/badge_create_root/badgelist_layout/item_4", "off screen"},
        {"badge_create_root", "#0/rootWidget/badge_create_root/badgelist_layout/item_5", "off screen"},
        // badge_evolution_root
        {"badge_evolution_root", "#0/rootWidget/badge_evolution_root/guide", "covered"},
        {"badge_evolution_root", "#0/rootWidget/badge_evolution_root/info/btn", "off screen"},
        {"badge_evolution_root", "#0/rootWidget/badge_evolution_root/m1/badge_tmp", "covered"},
        {"badge_evolution_root", "#0/rootWidget/badge_evolution_root/m2/badge_tmp", "covered"},
        {"badge_evolution_root", "#0/rootWidget/badge_evolution_root/main/badge_tmp", "covered"},
        {"badge_evolution_root", "#0/rootWidget/badge_evolution_root/top", "off screen"},
        // badge_info_root
        {"badge_info_root", "#0/rootWidget/badge_info_root/Panel_zhuangbei/Image_bg_1", "covered"},
        {"badge_info_root", "#0/rootWidget/badge_info_root/pageview/page/picture", "picture name"},
        // badge_list
        {"badge_list", "#0/rootWidget/badge_list/scroll", "off screen"},
        {"badge_list", "#0/rootWidget/badge_list/scroll/innerContainer/badge_tmp", "off screen"},
        {"badge_list", "#0/rootWidget/badge_list/top", "off screen"},
        // badge_sell_alert
        {"badge_sell_alert", "#0/badge_sell_alert/rootWidget/badge_sell_alert/layout", "off screen"},
        // badgestreng_root
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/m/material_3", "covered"},
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/m/material_5", "covered"},
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/m/material_8", "covered"},
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/m/slot_20", "covered"},
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/m/slot_21", "covered"},
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/m/slot_22", "covered"},
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/m/slot_23", "covered"},
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/m/slot_24", "covered"},
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/m/slot_25", "covered"},
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/m/slot_30", "covered"},
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/m/slot_31", "covered"},
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/main/slot_10", "covered"},
        {"badgestreng_root", "#0/rootWidget/badgestreng_root/info/main/slot_11", "covered"},
        // battlePve
        {"battlePve", "#0/rootWidget/battlePve/auto_btn", "off screen"},
        {"battlePve", "#0/rootWidget/battlePve/battle_scene/role1/touch", "covered"},
        {"battlePve", "#0/rootWidget/battlePve/battle_scene/role11/target", "covered"},
        {"battlePve", "#0/rootWidget/battlePve/battle_scene/role12/target", "covered"},
        {"battlePve", "#0/rootWidget/battlePve/battle_scene/role12/target", "off screen"},
        {"battlePve", "#0/rootWidget/battlePve/battle_scene/role2/touch", "covered"},
        // chat
        {"chat", "scene/chat/announce_root/announce/more_btn", "covered"},
        // explore
        {"explore", "#0/rootWidget/explore/back_btn", "covered"},
        {"explore", "#0/rootWidget/explore/middle_layout/bg/badge", "covered"},
        {"explore", "#0/rootWidget/explore/middle_layout/team_btn_1", "covered"},
        // godBuilding
        {"godBuilding", "#0/rootWidget/godBuilding/guide", "covered"},
        // homepage
        {"homepage", "#0/rootWidget/homepage/bottom_layout/arena_btn", "off screen"},
        {"homepage", "#0/rootWidget/homepage/bottom_layout/explore_btn", "off screen"},
        {"homepage", "#0/rootWidget/homepage/bottom_layout/pve_btn", "off screen"},
        // homepage2_root
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/left/btn_achieve", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/left/btn_notice", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/left/btn_prop", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/left/btn_setting", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/left/btn_zhibo", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/pageView", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/top/btn_gift", "covered"},
        {"homepage2_root", "#0/rootWidget/homepage2_root/center/top/btn_mail", "covered"},
        // main_tab
        {"main_tab", "#0/#1/rootWidget/main_tab/container/btn_battle", "off screen"},
        {"main_tab", "#0/#1/rootWidget/main_tab/container/btn_fam", "off screen"},
        {"main_tab", "#0/#1/rootWidget/main_tab/container/btn_home", "off screen"},
        // newCreate
        {"newCreate", "#0/rootWidget/newCreate/sex/nan/nan_1", "covered"},
        {"newCreate", "#0/rootWidget/newCreate/sex/nan/nan_2", "covered"},
        {"newCreate", "#0/rootWidget/newCreate/sex/nan/nan_3", "covered"},
        {"newCreate", "#0/rootWidget/newCreate/sex/nv/nv_1", "covered"},
        {"newCreate", "#0/rootWidget/newCreate/sex/nv/nv_2", "covered"},
        {"newCreate", "#0/rootWidget/newCreate/sex/nv/nv_3", "covered"},
        // role_list_root
        {"role_list_root", "#0/rootWidget/role_list_root/top_bar", "off screen"},
        // roleinfo
        {"roleinfo", "#0/rootWidget/roleinfo/badgeinfo_btn", "off screen"},
        {"roleinfo", "#0/rootWidget/roleinfo/desc_layout/quality_bg/present_btn", "off screen"},
        {"roleinfo", "#0/rootWidget/roleinfo/desc_layout/skill_bg/skill_layout_4/unlearn_bg", "off screen"},
        {"roleinfo", "#0/rootWidget/roleinfo/desc_layout/skill_bg/skill_layout_4/unlearn_bg/label", "label off screen"},
        {"roleinfo", "#0/rootWidget/roleinfo/desc_layout/skill_bg/sp_bg/add_btn", "covered"},
        {"roleinfo", "#0/rootWidget/roleinfo/desc_layout/skill_bg/sp_bg/add_btn", "off screen"},
        {"roleinfo", "#0/rootWidget/roleinfo/playerinfo_btn", "off screen"},
        // roleinfo2
        {"roleinfo2", "#0/rootWidget/roleinfo2/des_layout/player_layout/btn_more", "covered"},
        {"roleinfo2", "#0/rootWidget/roleinfo2/des_layout/player_layout/panel/PlayerHead/head", "picture name"},
        // teamgroup2
        {"teamgroup2", "#0/rootWidget/teamgroup2/team_panel/team/team_1/charBg_1/head", "picture name"},
        {"teamgroup2", "#0/rootWidget/teamgroup2/team_panel/team/team_2/charBg_1/head", "picture name"},
        {"teamgroup2", "#0/rootWidget/teamgroup2/team_panel/team/team_2/charBg_2/head", "picture name"},
        {"teamgroup2", "#0/rootWidget/teamgroup2/team_panel/team/team_2/charBg_3/head", "picture name"},
        {"teamgroup2", "#0/rootWidget/teamgroup2/team_panel/team/team_2/charBg_4/head", "picture name"},
        {"teamgroup2", "#0/rootWidget/teamgroup2/team_panel/team/team_3/charBg_1/head", "picture name"},
        {"teamgroup2", "#0/rootWidget/teamgroup2/team_panel/team/team_3/charBg_2/head", "picture name"},
        {"teamgroup2", "#0/rootWidget/teamgroup2/team_panel/team/team_4/charBg_1/head", "picture name"},
        {"teamgroup2", "#0/rootWidget/teamgroup2/team_panel/team/team_5/charBg_1/head", "picture name"},
    };
    return known;
}

}  // namespace support
