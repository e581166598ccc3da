// The geometry faults that the screen tests' check knows of and that are not fixed yet: each is
// printed at the end of the test that shows it instead of failing it. An entry names the screen,
// the node path from the scene and the rule (support::checkGeometry); remove it once the screen
// is fixed. Nothing meant to overflow belongs here: such a node carries the overflow mark.
#include "support/geometry_check.h"

namespace support {

const std::vector<KnownGeometryFault>& knownGeometryFaults() {
    static const std::vector<KnownGeometryFault> known = {
        // chat: the adventure pane and what it hosts (the campaign lists, the co-op lobby and its
        // invitation list) stand over the whole room until the pane takes its place in the
        // room's pane host; the room alone passes the check (its own tests look at every fault).
        {"chat", "#0/rootWidget/chat/bottom_layout/layout/chat_layout/tab_layout/all_btn", "covered"},
        {"chat", "#0/rootWidget/chat/bottom_layout/layout/chat_layout/tab_layout/private_btn", "covered"},
        {"chat", "#0/rootWidget/chat/middle_layout/selected_1", "covered"},
        {"chat", "#0/rootWidget/chat/middle_layout/selected_2", "covered"},
        {"chat", "#0/rootWidget/chat/middle_layout/selected_3", "covered"},
        {"chat", "#0/rootWidget/chat/middle_layout/selected_4", "covered"},
        {"chat", "#0/rootWidget/chat/middle_layout/title_2", "covered"},
        {"chat", "#0/rootWidget/chat/top_bar/attention_btn", "covered"},
        {"chat", "#0/rootWidget/chat/top_bar/function_btn", "covered"},
        {"chat", "#0/rootWidget/chat/top_bar/info_btn", "covered"},
        {"chat", "#0/rootWidget/chat/top_bar/level_bg", "covered"},
        {"chat", "#0/rootWidget/chat/top_bar/recharge_btn", "covered"},
        {"chat", "#0/rootWidget/chat/top_bar/state_layout/barrage_btn", "covered"},
        {"chat", "#0/rootWidget/chat/top_bar/state_layout/bgm_btn", "covered"},
        {"chat", "#0/rootWidget/chat/top_bar/state_layout/setting_btn", "covered"},
        {"chat", "#0/rootWidget/chat/top_bar/state_layout/video_btn", "covered"},
        {"chat", "#0/rootWidget/chat/top_bar/task_btn", "covered"},
        // chat: the table screens, laid out for the whole screen, lie under the room's main bar and
        // top bar, whose buttons take touches, until the table pages hide the room's bottom.
        {"chat", "#0/rootWidget/chat/game_layout/multi_battle_create_room_root/header/buy_btn", "covered"},
        {"chat", "#0/rootWidget/chat/game_layout/multi_battle_create_room_root/bottom/pre_btn", "covered"},
        {"chat", "#0/rootWidget/chat/game_layout/multi_battle_create_room_root/bottom/next_btn", "covered"},
        {"chat", "#0/rootWidget/chat/game_layout/multi_battle_create_room_root/bottom/chat_btn", "covered"},
        {"chat", "#0/rootWidget/chat/bigscreen_layout/gameScene/bottom_game_bar/open_bg/open_btn", "covered"},
        {"chat", "#0/rootWidget/chat/bigscreen_layout/gameScene/bottom_game_bar/call_bg/call_btn", "covered"},
    };
    return known;
}

}  // namespace support
