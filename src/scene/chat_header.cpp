// The room scene's header: the owner's name, charm and fans, the follow button, the room level and
// the online count.
#include "scene/chat.h"
#include "scene/chat_shared.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "common/template/countLv.h"
#include "logic/roomAction.h"
#include "platform/engine/random.h"

namespace scene::chat {

namespace {

using namespace detail;

// A whole-number field of an answer row; 0 when absent or not a whole number.
std::int64_t wholeField(const Json& row, const char* key) {
    const auto it = row.find(key);
    // Absent, fractional and text values all read 0 here, so a field sent as "12" gives 0 and the
    // conversion below sees nothing but whole numbers.
    if (it == row.end() || !it->is_number_integer()) return 0;
    return it->get<std::int64_t>();
}

// The listener of the room status while its answer is awaited.
logic::event::ListenerRef& extraRoomListener() {
    static logic::event::ListenerRef ref;
    return ref;
}

// Either list is enough: a friend counts as followed even when the attention list lacks the id.
bool ownerFollowed(std::int64_t ownerId) {
    const auto& user = logic::userdata::data();
    return user.friendList.count(ownerId) > 0 || user.attentionList.count(ownerId) > 0;
}

// The shown figures of a crowded room: ten times the count with a cosmetic wobble, at least 1.
bool crowdShown() {
    // A missing setting or one that is not a boolean counts as off, so the true count is shown.
    const Json& settings = deploy::state().settings;
    const auto it = settings.find("roomCrowd");
    return it != settings.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

// The player's own room is filled at once from the local user data. For another room the follow
// state is known locally, but name, charm and fans wait for the room status answer.
void initRoomInfo() {
    logic::userdata::CurrentRoom* current = room();
    if (!current) return;
    const auto& user = logic::userdata::data().UserInfo;
    if (current->id == user.id()) {
        state().roomData = RoomData{user.id(), user.name(), user.charmExp(), user.fansCount()};
        initBasicInfo();
        refreshAttentionInfo(true);
        return;
    }
    refreshAttentionInfo(ownerFollowed(current->id));
    // The listener is in place before the request goes out, so an answer cannot arrive unheard.
    extraRoomListener() = screen().life.listen(
        "GET_EXTRA_ROOM_LIST", [](const std::vector<Json>& args) {
            onGetExtraRoomList(args.empty() ? Json() : args[0]);
        });
    logic::roomAction::getExtraRoomListStatus({current->id});
}

void onGetExtraRoomList(const Json& rows) {
    // The listener serves one answer. It is dropped before the checks below, so a malformed answer
    // or one for another room ends the waiting too.
    if (extraRoomListener()) {
        logic::event::unListen("GET_EXTRA_ROOM_LIST", extraRoomListener());
        extraRoomListener().reset();
    }
    if (!isOpen() || !rows.is_array() || rows.empty() || !rows[0].is_object()) return;
    const Json& row = rows[0];
    if (wholeField(row, "id") != roomId()) return;  // another room answered first
    const auto name = row.find("name");
    state().roomData =
        RoomData{wholeField(row, "id"), name != row.end() && name->is_string() ? name->get<std::string>() : "",
                 wholeField(row, "charmExp"), wholeField(row, "fansCount")};
    initBasicInfo();
}

// Needs roomData, so it runs after the record is stored: at once for the own room, on the answer
// for another.
void initBasicInfo() {
    const std::optional<RoomData>& data = state().roomData;
    if (!data || !isOpen()) return;
    screen().setText("top_bar/info_btn/name", data->name);
    const auto charm = logic::countLv::getCharmLv(data->charmExp);
    screen().setText("top_bar/info_btn/charm_atlas", tool::getStarStr(static_cast<int>(charm.lv)));
    setRoomOnline();
    screen().setText("top_bar/fans_layout/num", std::to_string(data->fansCount));
}

void setRoomOnline() {
    logic::userdata::CurrentRoom* current = room();
    if (!current || !isOpen()) return;
    // Compares the true count, not the shown one. Without this a repeated call with an unchanged
    // count would draw a new wobble and the figure would jump for no reason.
    if (current->oldOnline && *current->oldOnline == current->currectOnline) return;
    std::int64_t shown = current->currectOnline;
    std::int64_t capacity = current->onlineMax;
    if (crowdShown()) {
        // With 7 online of 50 and a wobble of 4 the label reads 74:500. One player with a wobble
        // of -10 would give 0, which the lower bound lifts to 1.
        shown = std::max<std::int64_t>(1, shown * 10 + platform::engine::random::intIn(-10, 10));
        capacity *= 10;
    }
    // oldOnline keeps the true count for the comparison above, oldCur the figure that was drawn.
    current->oldOnline = current->currectOnline;
    current->oldCur = shown;
    screen().setText("middle_layout/num_atlas", std::to_string(shown) + ":" + std::to_string(capacity));
}

// The fans figure and the follow button exclude each other: one flag shows the first and withdraws
// the second.
void refreshAttentionInfo(bool flag) {
    screen().setShown("top_bar/fans_layout", flag);
    screen().setOffered("top_bar/attention_btn", !flag);
}

// The new fan is counted locally, without asking for the room status again. While roomData is
// still empty just the button changes, and the later answer brings the figure.
void onFollow() {
    refreshAttentionInfo(true);
    std::optional<RoomData>& data = state().roomData;
    if (!data) return;
    ++data->fansCount;
    screen().setText("top_bar/fans_layout/num", std::to_string(data->fansCount));
}

void onGetFollowInfo(bool flag) { refreshAttentionInfo(flag); }

void refreshRoomLevel() {
    const logic::userdata::CurrentRoom* current = room();
    if (!current || !isOpen()) return;
    const auto level = logic::countLv::getClubLv(current->exp);
    screen().setText("top_bar/level_bg/lv_atlas", std::to_string(level.lv));
    // 30 points into a level spanning 120 fill the bar to 25 percent. A level without a span
    // leaves it empty instead of dividing by zero.
    const double percent = level.span > 0 ? 100.0 * static_cast<double>(level.into) /
                                                static_cast<double>(level.span)
                                          : 0.0;
    if (const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(
            screen().at("top_bar/level_bg/bar_bg/bar"))) {
        bar->setPercent(percent);
    }
}

// Other touch phases are ignored, so one tap opens the panel and asks for the experience once.
void onLevel(const std::string& event) {
    if (event != "releaseUp") return;
    openLevelPanel();
    logic::roomAction::send(roomId(), "getRoomExp");
}

}  // namespace scene::chat
