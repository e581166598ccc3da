/*
 * Applies the server's messages about a club room, its chat, guests, tables, duels, tasks, guards
 * and shop to the player state and the screens. Small readers at the top turn misshapen input into
 * nothing, zero, an empty text or a printed and skipped row. Entry puts a new record into
 * `currentRoom` and leaving clears it; handlers that write into it fetch it through room() and
 * skip the write when it is null. State is stored before the events or screen calls that depend on
 * it, and many screen calls are made only while that screen is open. Friend and offline messages
 * need no room.
 */
#include "handler/room.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "client/popup.h"
#include "logic/video.h"
#include "handler/args.h"
#include "logic/event.h"
#include "logic/fileManager.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "message/privateChat.h"
#include "message/pushMessage.h"
#include "scene/battlequest.h"
#include "scene/bigCity.h"
#include "scene/bigScreen/game.h"
#include "scene/charInfoList.h"
#include "scene/chat.h"
#include "scene/club.h"
#include "scene/clubSetting.h"
#include "scene/mainIcon.h"
#include "scene/privateChat.h"
#include "scene/push.h"
#include "scene/roleinfo2.h"
#include "scene/roomProtect.h"
#include "scene/roomShop.h"
#include "scene/roomTask.h"
#include "scene/sceneManager.h"

namespace handler::room {

namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace userdata = logic::userdata;
namespace action = logic::roomAction;
using args::arg;
using args::numberOf;
using args::textOf;
using userdata::data;

// ---- Reading what the server sent ----------------------------------------------------------------

std::string textArg(const Args& list, std::size_t index) { return textOf(arg(list, index)); }

// A whole number sent as a number or a text; a fraction is no id, count or time.
std::optional<std::int64_t> wholeValue(const Json& value) {
    // 3.0 equals its floor and goes on to numberOf, 3.5 does not and gives nothing; NaN differs
    // even from itself and is refused too.
    if (value.is_number_float() && std::floor(value.get<double>()) != value.get<double>())
        return std::nullopt;
    return numberOf(value);
}

// A whole number of a record's field, or nothing.
std::optional<std::int64_t> wholeField(const Json& record, const char* key) {
    // Null, a list or a record without the key all read as nothing, so callers can test a row
    // without checking its shape first.
    if (!record.is_object()) return std::nullopt;
    const auto found = record.find(key);
    if (found == record.end()) return std::nullopt;
    return wholeValue(*found);
}

std::string textField(const Json& record, const char* key) {
    // `value` throws on anything but a record, so the shape is tested first; a missing field reads
    // as "".
    return record.is_object() ? textOf(record.value(key, Json())) : std::string();
}

// One element of a list that travels as JSON texts; a bad one is printed by its size and skipped.
std::optional<Json> readElement(const char* what, const Json& element) {
    if (!element.is_string()) {
        core::print(what, "an element that is not a text skipped");
        return std::nullopt;
    }
    const std::string& text = element.get_ref<const std::string&>();
    std::string error;
    std::optional<Json> read = platform::readJson(text, error);
    // A text that parses to a number or a list is refused as well, since callers read fields from
    // the result.
    if (!read || !read->is_object()) {
        core::print(what, "an element that does not read skipped,", text.size(), "bytes");
        return std::nullopt;
    }
    return read;
}

// The room scene stands, from its set-up to its teardown (also while the scene switch fades it in
// or out): the room answers itself whether it is open.
bool roomSceneRuns() { return scene::chat::isOpen(); }

// Null while no room is entered. The pointer leads into `currentRoom` itself, so it must not be
// kept past the handler: leaving resets that record and the next entry replaces it.
userdata::CurrentRoom* room() {
    auto& current = data().currentRoom;
    return current ? &*current : nullptr;
}

// The shared answer to refusals: argument 0 is the server's text. It touches no state, so handlers
// with something to release, such as a spinner, do that around it.
void alert(const Args& list) { popup::messageBox(textArg(list, 0)); }

// The local name of a server file id: each "/" becomes the deployment's separator; a name the
// cache refuses is no name.
std::optional<std::string> localName(const std::string& id) {
    // With "_" as the separator, "a/b.png" becomes "a_b.png", one flat name without folders.
    std::string local;
    for (const char c : id) {
        if (c == '/')
            local += deploy::state().splitURLChar;
        else
            local += c;
    }
    // The check runs on the finished name, since the separator put in above is part of what the
    // cache would have to accept.
    if (!logic::fileManager::safeName(local, "a room feed file")) return std::nullopt;
    return local;
}

// The bonus stages: stage id to bonus kind, both as numbers, and the end of the period.
std::optional<userdata::PveSpecialInfo> pveInfoOf(const Json& received) {
    // Anything but a record means no bonus period. A record with gaps still gives a result, with
    // the missing numbers unset and `point` empty.
    if (!received.is_object()) return std::nullopt;
    userdata::PveSpecialInfo info;
    info.zodiac = wholeField(received, "zodiac");
    info.expireTime = wholeField(received, "expireTime");
    info.point = args::numberMap(received.value("point", Json()), "room bonus stages")
                     .value_or(userdata::IdCountMap{});
    return info;
}

// The live seats of a guard list (a list or a record of seats), keyed by their holder.
std::map<std::int64_t, userdata::RoomGuard> liveGuards(const Json& received) {
    std::map<std::int64_t, userdata::RoomGuard> seats;
    if (!received.is_array() && !received.is_object()) return seats;
    // Read once, so that all seats of the list are judged against the same moment.
    const double now = core::getSyncedTime();
    for (const auto& [key, row] : received.items()) {
        const auto guardId = wholeField(row, "guardId");
        const auto charId = wholeField(row, "charId");
        const auto endTime = wholeField(row, "endTime");
        if (!guardId || !charId || !endTime) {
            core::print("room guards: a seat without whole numbers skipped");
            continue;
        }
        // `endTime` is in milliseconds, the synced clock in seconds: 90000 is second 90, and at
        // second 90 exactly the seat already counts as over.
        if (static_cast<double>(*endTime) / 1000 <= now) continue;
        // One seat per holder: if a player has two live seats in the list, the later one stays.
        seats[*charId] = {*guardId, *charId, textField(row, "charName"), *endTime};
    }
    return seats;
}

// A feed row of a media line; nothing for a text line, another type or a refused file name.
std::optional<userdata::TopChatRow> feedRow(const Json& line) {
    const auto type = wholeField(line, "type");
    // Types 2 to 4 are the media lines; a line without a whole type is dropped with the others.
    if (!type || *type < 2 || *type > 4) return std::nullopt;
    userdata::TopChatRow row;
    row.charName = textField(line, "charName");
    row.charId = wholeField(line, "charId").value_or(0);
    row.time = wholeField(line, "time").value_or(0);
    // The feed counts its types one lower than the chat line does: 2, 3 and 4 become 1, 2 and 3.
    row.type = static_cast<int>(*type - 1);
    // `context` holds the server's file id here. Without a usable local name the row could not
    // point to a file, so it is dropped.
    const auto file = localName(textField(line, "context"));
    if (!file) return std::nullopt;
    row.fileName = *file;
    const std::string second = textField(line, "context2");
    // What `context2` means depends on the type: a length for type 3, a second file id for type 4,
    // and it is not used for type 2.
    if (*type == 3) {
        char* end = nullptr;
        const double seconds = std::strtod(second.c_str(), &end);
        // strtod leaves `end` at the start when it finds no number, and `seconds` then keeps its
        // default. "12.5" gives 12.5.
        if (end != second.c_str()) row.seconds = seconds;
    } else if (*type == 4) {
        const auto thumbnail = localName(second);
        // A refused thumbnail drops the whole row, just as a refused main file does.
        if (!thumbnail) return std::nullopt;
        row.imgFileName = *thumbnail;
    }
    return row;
}

// Gives the media rows oldest first. Anything but a list gives an empty feed, and elements that do
// not read are left out.
std::vector<userdata::TopChatRow> feedOf(const Json& list) {
    std::vector<Json> lines;
    if (list.is_array()) {
        for (const Json& element : list)
            if (auto line = readElement("room entry feed:", element)) lines.push_back(*line);
    }
    // A line without a whole time counts as 0 and comes first; the stable sort keeps lines of
    // equal time in the order the server sent them.
    std::stable_sort(lines.begin(), lines.end(), [](const Json& a, const Json& b) {
        return wholeField(a, "time").value_or(0) < wholeField(b, "time").value_or(0);
    });
    std::vector<userdata::TopChatRow> feed;
    for (const Json& line : lines)
        if (auto row = feedRow(line)) feed.push_back(std::move(*row));
    return feed;
}

// The server sends the recent lines newest first; the list keeps them oldest first.
std::vector<Json> linesOf(const Json& list) {
    std::vector<Json> lines;
    if (!list.is_array()) return lines;
    // Walks from the back to turn the order round; the times themselves are not compared, so the
    // result relies on the order sent.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto line = readElement("room entry lines:", *it)) lines.push_back(std::move(*line));
    return lines;
}

// The row must be a record, as `value` throws otherwise; both callers test that first. `id` and
// `gameType` fall back to 0, other fields to null, an empty text or an empty map.
userdata::GameTable tableOf(const Json& row) {
    userdata::GameTable table;
    table.id = wholeField(row, "id").value_or(0);
    table.gameType = wholeField(row, "gameType").value_or(0);
    table.tableId = row.value("tableId", Json());
    table.itemId = row.value("itemId", Json());
    table.psw = textField(row, "psw");
    table.userMap = row.value("userMap", Json::object());
    table.record = row;
    // The password stays in `psw` alone: `record` is a copy of the whole row, and anything that
    // passes it on would carry the password along.
    table.record.erase("psw");
    return table;
}

std::vector<userdata::GameTable> tablesOf(const Json& rows) {
    std::vector<userdata::GameTable> tables;
    if (!rows.is_array()) return tables;
    for (const Json& row : rows) {
        // Skipped because tableOf needs a record; the other tables of the list are kept.
        if (!row.is_object()) continue;
        tables.push_back(tableOf(row));
    }
    return tables;
}

// The event form of a stored private line. Listeners find the fields by these key names, so a
// renamed key has to be changed there too.
Json privateJson(const userdata::ClubPrivateMessage& m) {
    return Json{{"roomId", m.roomId},         {"charId", m.charId},
                {"charName", m.charName},     {"targetCharId", m.targetCharId},
                {"targetCharName", m.targetCharName}, {"context", m.context},
                {"time", m.time},             {"vipExp", m.vipExp}};
}

// ---- Entry, leave and presence ---------------------------------------------------------------------

void onEnterRoomSucceed(const Args& list) {
    // The arguments are positional, 0 to 13, and read out of order below. Without a whole room id
    // nothing changes and the player stays where they were.
    const auto roomId = args::wholeArg("onEnterRoomSucceed", list, 0);
    if (!roomId) return;
    std::optional<userdata::PveSpecialInfo> pveInfo = pveInfoOf(arg(list, 12));
    // A player's own room has the player's id as its room id, as in onCreateRoomScuess, so this
    // request goes out only on entering one's own room.
    if (*roomId == data().UserInfo.id()) action::send(*roomId, "openSpecialPveEffect");
    // The record is filled aside and moved in whole, so nothing of the room before, such as its
    // member or guest list, lives on in the new one.
    userdata::CurrentRoom entered;
    entered.id = *roomId;
    entered.name = textArg(list, 1);
    entered.currectOnline = wholeValue(arg(list, 2)).value_or(0);
    entered.onlineMax = wholeValue(arg(list, 3)).value_or(0);
    entered.exp = numberOf(arg(list, 4)).value_or(0);
    entered.giftList = arg(list, 7);
    entered.background = textArg(list, 8);
    entered.bgm = arg(list, 9);
    entered.title = textArg(list, 10);
    entered.pveInfo = std::move(pveInfo);
    entered.guardList = liveGuards(arg(list, 13));
    data().currentRoom = std::move(entered);
    // Called once `currentRoom` holds the new room, so that the chat can already read it.
    scene::chat::roomEntered();
    // The feed and the lines are kept in the player state beside `currentRoom`, and are replaced
    // before any scene is built or rebuilt below.
    data().topChatList = feedOf(arg(list, 5));
    data().messageList = linesOf(arg(list, 6));
    // The room state is complete at this point for every kind of entry. Type 2 ends here without a
    // scene change, type 1 sets a flag before the scene is built, and anything else goes straight
    // on.
    const auto gameType = numberOf(arg(list, 11));
    if (gameType == 2) return;  // the dungeon's own entry takes over
    if (gameType == 1) scene::chat::state().notInitRoom = true;
    // An open profile card is closed first, so it does not stand over the room that is about to
    // appear.
    if (scene::roleinfo2::isOpen()) scene::roleinfo2::exit(true);
    // Entering from one room into another finds the scene standing; it is then rebuilt in place
    // instead of being switched to again.
    if (roomSceneRuns())
        scene::chat::rebuild();
    else
        popup::changeScene(popup::SceneType::chatScene);
}

// Does nothing on purpose of its table entry: a name without a function would print " not
// register" when the message comes.
void cantEnterRoom(const Args&) {}

void onLeaveRoom(const Args&) {
    // From here on room() gives null, so handlers of messages that still arrive for the room skip
    // their writes.
    data().currentRoom.reset();
    scene::mainIcon::onLeaveRoom();
    video::stopVideo();
    // Clears the stored video id after the stop, so that none is left over from this room.
    video::setVideoRealID(std::nullopt);
    // Returns the music to the configured volume, whatever level it had while the player was in
    // the room.
    AudioEngine::setMusicVolume(deploy::state().musicVolume);
}

void onUserEnterRoom(const Args& list) {
    // The positional arguments become named fields for the listeners. The handler leaves
    // `onlineList` and `currectOnline` as they are.
    event::pushEvent("ROOM_USER_ENTER", {Json{{"charId", arg(list, 0)},
                                              {"charName", arg(list, 1)},
                                              {"vipExp", arg(list, 2)},
                                              {"charmExp", arg(list, 3)}}});
}

void onUserLeaveRoom(const Args& list) {
    event::pushEvent("ROOM_USER_LEAVE", {Json{{"charId", arg(list, 0)}, {"charName", arg(list, 1)}}});
}

void onUpdateRoomPveInfo(const Args& list) {
    std::optional<userdata::PveSpecialInfo> info = pveInfoOf(arg(list, 0));
    userdata::CurrentRoom* current = room();
    if (!current) return;
    // Stored even when it is nothing: a message without a record ends the bonus in the room's
    // state.
    current->pveInfo = info;
    if (info && scene::battlequest::isOpen()) {
        // The quest screen gets only the zodiac, and an empty record when none was sent; it is not
        // called when the bonus has ended.
        Json shown = Json::object();
        if (info->zodiac) shown["zodiac"] = *info->zodiac;
        scene::battlequest::onGetPveSpecialInfo(shown);
    }
}

void onGetExtraRoomList(const Args& list) { event::pushEvent("GET_EXTRA_ROOM_LIST", {arg(list, 0)}); }

void onGetRoomExp(const Args& list) {
    userdata::CurrentRoom* current = room();
    const auto exp = numberOf(arg(list, 0));
    // Both are needed: without a room there is nothing to store in, and an unreadable amount must
    // not overwrite the old one.
    if (!current || !exp) return;
    current->exp = *exp;
    event::pushEvent("ROOM_EXP_CHANGE");
    if (scene::charInfoList::isOpen()) scene::charInfoList::onGetRoomExp(arg(list, 0));
}

// ---- Public and private lines ------------------------------------------------------------------

void onSendUserContext(const Args& list) {
    // A copy, because a field may be erased below and the argument list is constant.
    Json line = arg(list, 1);
    if (!line.is_object()) {
        core::print("onSendUserContext: a line that is not a record skipped");
        return;
    }
    const auto type = wholeField(line, "type");
    // Erased before the event and the storing, so both see a type 5 line without it.
    if (type == 5) line.erase("vipExp");
    event::pushEvent("USER_CONTEXT", {line});
    // A standing room scene gets the line through the event alone. Without it the line is added to
    // the message list here, but only types 1 and 5; other types reach the listeners and are not
    // kept.
    if (room() && !roomSceneRuns() && (type == 1 || type == 5)) userdata::appendMessage(line);
}

void onSendContextSucceed(const Args&) {}

// One function for both directions, with `mine` telling who wrote. For player 10 and partner 20,
// true gives a line from 10 to 20, false one from 20 to 10. Arguments 0 and 1 name the partner in
// both cases.
void privateLine(const char* handler, const Args& list, bool mine) {
    userdata::CurrentRoom* current = room();
    if (!current) return;
    const auto other = args::wholeArg(handler, list, 0);
    if (!other) return;
    userdata::ClubPrivateMessage m;
    m.roomId = current->id;
    const std::int64_t me = data().UserInfo.id();
    const std::string myName = data().UserInfo.name();
    m.charId = mine ? me : *other;
    m.charName = mine ? myName : textArg(list, 1);
    m.targetCharId = mine ? *other : me;
    m.targetCharName = mine ? textArg(list, 1) : myName;
    m.vipExp = numberOf(arg(list, 2)).value_or(0);
    m.context = textArg(list, 3);
    // The message's time is not taken from the arguments; the line is stamped with the synced
    // clock when it arrives.
    m.time = core::getSyncedTime();
    userdata::insertClubPm(m);
    event::pushEvent("CLUB_PRIVATE_MESSAGE", {privateJson(m)});
}

void onSendContextToRoomMemberSucceed(const Args& list) {
    // The player's own line is stored on this confirmation, so a refused one, which ends in alert,
    // never enters the list through here.
    privateLine("onSendContextToRoomMemberSucceed", list, true);
}
void onSendPrivateUserContext(const Args& list) {
    privateLine("onSendPrivateUserContext", list, false);
}

// ---- Guests ------------------------------------------------------------------------------------

void onGetGuestList(const Args& list) {
    userdata::CurrentRoom* current = room();
    if (!current) return;
    userdata::IdSet guests;
    const Json& ids = arg(list, 0);
    if (ids.is_array()) {
        for (const Json& id : ids) {
            if (const auto number = wholeValue(id))
                guests.insert(*number);
            else
                core::print("onGetGuestList: a guest id that is not a whole number skipped");
        }
    }
    // The set is built aside and replaces the old one whole. An answer that is no list leaves an
    // empty set, which is not the same as an unset one: guestChange works only on a set that
    // exists.
    current->guestList = std::move(guests);
}

void guestChange(const Args& list, bool added) {
    const auto id = wholeValue(arg(list, 0));
    userdata::CurrentRoom* current = room();
    // Before the first full list there is no set to correct, and starting one from a single change
    // would make it look complete.
    if (current && current->guestList && id) {
        if (added)
            current->guestList->insert(*id);
        else
            current->guestList->erase(*id);
    }
    // Pushed in any case, with the id as received, even when no set was changed.
    event::pushEvent("GUEST_CHANGE", {arg(list, 0)});
}

void onInviteGuest(const Args& list) { guestChange(list, true); }
void onRemoveGuest(const Args& list) { guestChange(list, false); }
void onInviteGuestSucceed(const Args&) { popup::messageBox("设置嘉宾成功"); }
// Tells the player and the listeners only; the id leaves the room's guest set in onRemoveGuest.
void onRemoveGuestSucceed(const Args& list) {
    popup::messageBox("取消嘉宾设置成功");
    event::pushEvent("REMOVE_GUEST", {arg(list, 0)});
}

void onGetGuestListComplex(const Args& list) {
    // Closed before the answer is looked at, so a malformed answer does not leave the spinner
    // standing.
    popup::closeSpinner(true);
    std::vector<userdata::RoomGuest> guests;
    const Json& rows = arg(list, 0);
    if (rows.is_array()) {
        for (const Json& row : rows) {
            // A whole id also proves that the row is a record, which the `value` calls below rely
            // on.
            const auto charId = wholeField(row, "charId");
            if (!charId) {
                core::print("onGetGuestListComplex: a guest without a whole id skipped");
                continue;
            }
            // The friend mark may come as a number or a boolean: any number but 0 sets it, and the
            // comparison with true covers the boolean.
            guests.push_back({*charId, textField(row, "charName"),
                              wholeField(row, "dear").value_or(0),
                              wholeField(row, "activeExp").value_or(0),
                              wholeField(row, "charmExp").value_or(0),
                              args::numberOf(row.value("isFriend", Json())).value_or(0) != 0 ||
                                  row.value("isFriend", Json()) == Json(true)});
        }
    }
    // These detailed rows are a list of their own, apart from the id set in the room's record.
    // They are stored before the settings page is created.
    data().guestList = std::move(guests);
    scene::clubSetting::createSubWidget("clubManage");
}

// ---- Members, ranks, title and gift ranking ------------------------------------------------------

void onGetRoomMember(const Args& list) {
    popup::closeSpinner(true);
    userdata::CurrentRoom* current = room();
    if (!current) return;
    const Json& rows = arg(list, 0);
    // Cleared even if the answer is no list, so the stored members then become empty, not stale.
    current->onlineList.clear();
    if (rows.is_array()) {
        for (const Json& row : rows) {
            const auto charId = wholeField(row, "charId");
            if (!charId) {
                core::print("onGetRoomMember: a member without a whole id skipped");
                continue;
            }
            current->onlineList.push_back({*charId, textField(row, "charName"),
                                           wholeField(row, "charmExp").value_or(0),
                                           wholeField(row, "activeExp").value_or(0),
                                           wholeField(row, "sex").value_or(0)});
        }
    }
    // The member screen gets the rows as sent, with those skipped above, while the chat below gets
    // an empty list in place of anything that is no list.
    if (scene::charInfoList::isOpen()) scene::charInfoList::onGetRoomMember(rows);
    if (!roomSceneRuns()) return;
    // The count follows the rows that were stored, not the number sent. Without the room scene it
    // is left alone.
    current->currectOnline = static_cast<std::int64_t>(current->onlineList.size());
    scene::chat::onGetRoomMember(rows.is_array() ? rows : Json::array());
}

void onGetRoomRankList(const Args& list) {
    popup::closeSpinner(true);
    // The event leaves out argument 1, which goes to the list screen, and adds argument 3, which
    // that screen does not get.
    event::pushEvent("GET_ROOM_RANK_LIST", {arg(list, 0), arg(list, 2), arg(list, 3)});
    if (scene::charInfoList::isOpen()) {
        scene::charInfoList::onGetRoomRankList(arg(list, 0), arg(list, 1), arg(list, 2));
    }
}

void onSetRoomTitleSucceed(const Args& list) {
    popup::messageBox("设置秀场主题成功");
    // A reference, so the title is written into the stored record. A missing record is created,
    // and an existing one keeps its other fields.
    std::optional<Json>& mine = data().myClubInfo;
    if (!mine || !mine->is_object()) mine = Json::object();
    (*mine)["title"] = arg(list, 0);
    event::pushEvent("ON_SET_TITLE_SUCCEED");
}

void onGetGiftTop(const Args& list) {
    popup::closeSpinner(true);
    data().giftTop = arg(list, 0);
    event::pushEvent("ON_GET_GIFT_TOP");
}

// ---- Directory and creation --------------------------------------------------------------------

void onGetRoomList(const Args& list) {
    const Json& flag = arg(list, 1);
    // The flag may be a boolean or a number. When it is not set, arguments 2 to 4 are ignored and
    // the known `myClubInfo` stays.
    if (flag == Json(true) || numberOf(flag).value_or(0) != 0) {
        data().myClubInfo =
            Json{{"exp", arg(list, 2)}, {"onlineCnt", arg(list, 3)}, {"title", arg(list, 4)}};
    }
    popup::closeSpinner(true);
    // Anything but a list counts as an empty one, which empties `clubList` and reaches the city as
    // an empty directory.
    const Json rows = arg(list, 0).is_array() ? arg(list, 0) : Json::array();
    for (const Json& row : rows) {
        // `RoomList` gathers rooms by id over many answers, while `clubList` below holds just the
        // latest answer. A row without a whole id still goes into the latter.
        if (const auto id = wholeField(row, "id")) data().RoomList[*id] = row;
    }
    data().clubList.assign(rows.begin(), rows.end());
    scene::bigCity::onGetRoomList(rows);
}

void onCreateRoomScuess(const Args&) {
    const auto& me = data().UserInfo;
    // The record is put together from the player's own data, since the arguments are not read: the
    // new club starts at 0 experience and 0 visitors, under the player's id and name.
    scene::club::onCreateRoomSuccess(Json{{"exp", 0},
                                          {"onlineCnt", 0},
                                          {"id", me.id()},
                                          {"name", me.name()},
                                          {"charmExp", me.charmExp()},
                                          {"fansCount", me.fansCount()}});
    popup::messageBox("创建秀场成功");
}

// ---- Table games -------------------------------------------------------------------------------

void onGetGameList(const Args& list) {
    // Stored first, because the chat call below takes no arguments and gets no tables handed over.
    data().gameList = tablesOf(arg(list, 0));
    if (roomSceneRuns()) scene::chat::onGetRoomList();
}

void onUserCreateGameSucceed(const Args& list) {
    const Json& row = arg(list, 0);
    if (!row.is_object()) {
        core::print("onUserCreateGameSucceed: a table that is not a record skipped");
        return;
    }
    auto& tables = data().gameList;
    // A new table can be announced before the full list was received; the list then starts with
    // this one.
    if (!tables) tables.emplace();
    tables->push_back(tableOf(row));
    if (roomSceneRuns()) scene::chat::onPushRoomList();
}

void onCloseGameRoom(const Args& list) {
    const auto id = wholeValue(arg(list, 0));
    auto& tables = data().gameList;
    if (id && tables) {
        // An id that matches no table removes nothing. The chat is told to redraw in either case.
        std::erase_if(*tables, [&](const userdata::GameTable& t) { return t.id == *id; });
    }
    if (roomSceneRuns()) scene::chat::onPushRoomList();
}

void onCreateGameSucess(const Args& list) {
    // The data goes in before refresh, which takes no arguments.
    scene::bigScreen::game::setData(arg(list, 0));
    scene::bigScreen::game::refresh();
}

void onEnterGameRoomSucceed(const Args& list) {
    popup::closeSpinner(false);
    scene::bigScreen::game::setData(arg(list, 0));
    // Table and own seat are both set before the chat is told to enter, as that call carries
    // neither.
    scene::bigScreen::game::setSelfInfo(arg(list, 1));
    if (roomSceneRuns()) scene::chat::enterGameRoom();
}

void onEnterGameRoomFailed(const Args& list) {
    popup::closeSpinner(false);
    alert(list);
}

// For acknowledgements that need no reaction; one function serves several names of the table.
void nothing(const Args&) {}

// ---- Duel ----------------------------------------------------------------------------------------

std::string playerName(const Json& pk, const char* side) {
    // Gives "" when the duel is no record or the side or its name is absent, so the boxes can
    // build their sentence without further tests.
    return pk.is_object() ? textField(pk.value(side, Json()), "name") : std::string();
}

void onStartPkSucceed(const Args&) {
    popup::MessageBox box;
    // The box stands while the other player decides, and its cancel button withdraws the
    // invitation.
    box.cancelFunc = [] { action::cancelPK(); };
    box.cancelStr = "取消";
    popup::messageBox("邀请切磋成功,请等待对方接受", std::move(box));
}

void onInvitePk(const Args& list) {
    const auto inviter = args::wholeArg("onInvitePk", list, 0);
    if (!inviter) return;
    const Json& pk = arg(list, 1);
    // Taken now and copied into the buttons' functions: the answer goes out with the team that was
    // the main one when the invitation came, even if the player changes it later.
    const std::int64_t team = data().mainTeamId;
    const std::int64_t id = *inviter;
    const userdata::CurrentRoom* current = room();
    // The question is asked only in the room the duel belongs to, with its scene standing. A duel
    // without a whole `roomId` equals no room and counts as elsewhere.
    const bool here = roomSceneRuns() && current && wholeField(pk, "roomId") == current->id;
    if (!here) {
        // Refused at once without asking. The second argument is the answer: 0 accepts and 1
        // refuses, as on the two buttons below.
        action::agreePK(id, 1, team);
        return;
    }
    // The box's cancel button is also the back key's: leaving the question refuses.
    popup::MessageBox box;
    box.okFunc = [id, team] { action::agreePK(id, 0, team); };
    box.cancelFunc = [id, team] { action::agreePK(id, 1, team); };
    box.okStr = "接受";
    box.cancelStr = "拒绝";
    popup::messageBox("『" + playerName(pk, "playerA") + "』请求切磋，是否接受？", std::move(box));
}

void onAgreePk(const Args& list) {
    // 1 is the same refusal code that onInvitePk sends. Other answers show nothing here.
    if (numberOf(arg(list, 1)) == 1) popup::messageBox("对方拒绝了您的切磋请求");
}

void onCancelPk(const Args& list) { popup::messageBox("『" + textArg(list, 0) + "』取消了切磋"); }

void onEndPk(const Args& list) {
    // A result that comes after the player has left the room is dropped, with neither text nor
    // scene change.
    if (!room()) return;
    const Json& pk = arg(list, 0);
    const std::int64_t me = data().UserInfo.id();
    const Json playerA = pk.is_object() ? pk.value("playerA", Json()) : Json();
    // For player 10, a `playerA` with charId 10 makes `playerB` the opponent; otherwise `playerA`
    // is taken as the opponent.
    const bool iAmA = wholeField(playerA, "charId") == me;
    const std::string opponent = playerName(pk, iAmA ? "playerB" : "playerA");
    // Argument 1 is the winner's id; comparing it with the player's own picks the sentence.
    const std::string text = numberOf(arg(list, 1)) == me
                                 ? "您在切磋中战胜了『" + opponent + "』"
                                 : "您在与『" + opponent + "』的切磋中战败了";
    if (auto* module = scene::sceneManager::Scene(scene::sceneManager::SceneType::chatScene)) {
        // The hook is set before changeScene, so the text waits until loading has ended and a
        // further kDuelTextDelay has passed. The text is captured by value, since this handler has
        // long returned by then.
        module->afterLoadingEnd = [text] {
            core::performWithDelay([text] { popup::messageBox(text); }, kDuelTextDelay);
        };
    }
    popup::changeScene(popup::SceneType::chatScene);
}

// ---- Room tasks ----------------------------------------------------------------------------------

void onGetRoomTaskListSucceed(const Args& list) {
    popup::closeSpinner(true);
    // The list is not stored, so an answer that arrives after the room scene is gone is dropped
    // apart from closing the spinner.
    if (roomSceneRuns()) scene::roomTask::onGetRoomTaskList(arg(list, 0), arg(list, 1));
}

void onGetRoomTaskListFailed(const Args& list) {
    popup::closeSpinner(true);
    alert(list);
}

void onOpenRoomTaskSucceed(const Args& list) {
    if (scene::roomTask::isOpen()) scene::roomTask::onOpenRoomTaskSucceed(arg(list, 0));
}

void onRoomTaskState(const Args& list) {
    if (roomSceneRuns()) scene::chat::onRoomTaskState(arg(list, 0), arg(list, 1));
}

void onRoomTaskBonus(const Args& list) {
    // An unreadable kind becomes 0, for which bonusName gives "". Kind 3 with amount 50 reads
    // "完成空间任务，获得50金币".
    const int kind = static_cast<int>(numberOf(arg(list, 0)).value_or(0));
    popup::toast("完成空间任务，获得" + textArg(list, 1) + bonusName(kind), kToastFontSize);
}

// ---- Guards --------------------------------------------------------------------------------------

void onGetGuardList(const Args& list) {
    // The room's record keeps only live seats, but an open guard screen gets the list as sent,
    // ended seats included. That screen is served even without a room.
    if (userdata::CurrentRoom* current = room()) current->guardList = liveGuards(arg(list, 0));
    if (scene::roomProtect::isOpen()) scene::roomProtect::onGetGuardList(arg(list, 0));
}

void onBuyGuardSucceed(const Args& list) {
    const Json& guard = arg(list, 0);
    // The open screen gets the seat as received, before the checks below, which decide only about
    // storing it.
    if (scene::roomProtect::isOpen()) scene::roomProtect::onBuyGuardSucceed(guard);
    userdata::CurrentRoom* current = room();
    if (!current) return;
    const auto guardId = wholeField(guard, "guardId");
    const auto charId = wholeField(guard, "charId");
    const auto endTime = wholeField(guard, "endTime");
    if (!guardId || !charId || !endTime) {
        core::print("onBuyGuardSucceed: a seat without whole numbers not stored");
        return;
    }
    // Keyed by holder as in liveGuards, so a second purchase by the same player replaces the
    // earlier seat. The end time is not compared with the clock here.
    current->guardList[*charId] = {*guardId, *charId, textField(guard, "charName"), *endTime};
}

// ---- Room shop -----------------------------------------------------------------------------------

void onGetRoomShopInfo(const Args& list) {
    popup::closeSpinner(true);
    if (roomSceneRuns()) scene::roomShop::onGetRoomShopInfo(arg(list, 0), arg(list, 1));
}

void onRoomShopBuySucceed(const Args& list) {
    popup::closeSpinner(true);
    // The shop screen may have been closed since the purchase was sent; the confirmation box is
    // shown regardless.
    if (scene::roomShop::isOpen()) scene::roomShop::onRoomShopBuySucceed(arg(list, 0));
    popup::messageBox("购买成功");
}

// For a refusal of a request that the player waits for behind the spinner; plain alert would leave
// it standing.
void spinnerOffAlert(const Args& list) {
    popup::closeSpinner(true);
    alert(list);
}

// ---- Friend messages and offline messages ----------------------------------------------------------

bool byTime(const Json& a, const Json& b) {
    // A message without a readable time counts as 0 and sorts to the front. Both entries must be
    // records, as `value` throws otherwise.
    return numberOf(a.value("time", Json())).value_or(0) <
           numberOf(b.value("time", Json())).value_or(0);
}

// Expects a record; fields it does not have are passed on as null.
void savePrivate(const Json& m) {
    message::privateChat::savePrivate(m.value("messageId", Json()), m.value("charId", Json()),
                                      m.value("title", Json()), m.value("charName", Json()),
                                      m.value("chatType", Json()), m.value("mType", Json()),
                                      m.value("time", Json()), m.value("context", Json()), "0");
}

Json addedPrivate(const Json& m) {
    // The order is the contract: listeners of ADD_PRIVATE_MESSAGE get these five values as
    // separate arguments, by position.
    return Json::array({m.value("charId", Json()), m.value("charName", Json()), 2, 0,
                        m.value("context", Json())});
}

void onSendPrivateMessage(const Args& list) {
    const Json& m = arg(list, 0);
    const auto charId = wholeField(m, "charId");
    // The writer's id is the key of both conversation maps, so a message without one is dropped
    // before anything is changed.
    if (!charId) {
        core::print("onSendPrivateMessage: a message without a whole writer id skipped");
        return;
    }
    userdata::UserData& user = data();
    // Added before the three refresh events, so that counters drawn from this list already include
    // the message. Indexing creates the conversation at a writer's first message.
    user.privateMessageListAche[*charId].messageList.push_back(m);
    event::pushEvent("REFRESH_SETTING_NUM");
    event::pushEvent("REFRESH_BOTTOM_SOCIAL");
    event::pushEvent("REFRESH_SOCIAL_NUMBER");
    userdata::PrivateConversation& conversation = user.privateMessageList[*charId];
    message::pushMessage::addMessage(m);
    conversation.messageList.push_back(m);
    savePrivate(m);
    // The form for the lists that mix all conversations: `isMe` "0" marks a received line, and
    // `myCharId` records which of the player's characters it was sent to.
    const Json entry = {{"announctType", 1},
                        {"isMe", "0"},
                        {"context", m.value("context", Json())},
                        {"charId", m.value("charId", Json())},
                        {"title", m.value("title", Json())},
                        {"charName", m.value("charName", Json())},
                        {"chatType", m.value("chatType", Json())},
                        {"time", m.value("time", Json())},
                        {"messageId", m.value("messageId", Json())},
                        {"mType", m.value("mType", Json())},
                        {"myCharId", user.UserInfo.id()}};
    // Both mixed lists get the same entry and are sorted again, so a message that arrives late
    // moves to its place by time. The stable sort keeps equal times in order of arrival.
    for (std::vector<Json>* all : {&user.allMessageList, &user.allMessageListAche}) {
        all->push_back(entry);
        std::stable_sort(all->begin(), all->end(), byTime);
    }
    event::pushEvent("ADD_PUSH_LIST", {entry});
    const Json added = addedPrivate(m);
    // The iterator pair spreads the array, so listeners get five arguments and not one list.
    event::pushEvent("ADD_PRIVATE_MESSAGE", {added.begin(), added.end()});
    // The banner is left out while the private chat is open, whoever the open conversation is
    // with.
    if (!scene::privateChat::isOpen()) {
        scene::push::create("来自" + textField(m, "charName") + "的私聊:" + textField(m, "context"),
                            m);
    }
}

// The answers to sendMessage come in the order of the sends; the chat keeps the lines that await
// one, so that a refused line is not left as sent.
void onSendPrivateMessageSucceed(const Args&) { scene::privateChat::onSendPrivateMessageSucceed(); }

void onSendPrivateMessageFailed(const Args& list) {
    // The player sees the reason, and the chat gets the same text to settle the line that was
    // waiting.
    alert(list);
    scene::privateChat::onSendPrivateMessageFailed(textArg(list, 0));
}

void onGetOfflineMessage(const Args& list) {
    userdata::UserData& user = data();
    // Forgotten first, so that no sender from an earlier answer remains when no message below
    // matches.
    user.offlineMessage.reset();
    const Json& entries = arg(list, 0);
    if (entries.is_array()) {
        for (const Json& element : entries) {
            const std::optional<Json> m = readElement("onGetOfflineMessage:", element);
            if (!m) continue;
            // Every readable entry goes to the push messages; only those of `mType` 2 with a whole
            // writer id also enter a conversation and are saved.
            message::pushMessage::addMessage(*m);
            const auto charId = wholeField(*m, "charId");
            if (wholeField(*m, "mType") == 2 && charId) {
                user.privateMessageList[*charId].messageList.push_back(*m);
                savePrivate(*m);
                const Json added = addedPrivate(*m);
                event::pushEvent("ADD_PRIVATE_MESSAGE", {added.begin(), added.end()});
            }
            // Looks for the message whose id is held in `messageId` and remembers its writer. Ids
            // are compared as texts, so one sent as a number can match too; with several matches
            // the last one stays.
            if (user.messageId && charId && textField(*m, "messageId") == *user.messageId)
                user.offlineMessage = userdata::OfflineSender{*charId, textField(*m, "charName")};
        }
    }
    // Comes last, once the readable messages have been taken over. It also runs when the list was
    // empty or no list at all.
    action::clearOfflineMessage();
}

}  // namespace

// Stands outside the unnamed namespace and is already called by onRoomTaskBonus above, so its
// declaration comes from the header. An unknown kind gives "", which callers can append without a
// test.
const char* bonusName(int bonusType) {
    switch (bonusType) {
        case 1: return "活力";
        case 2: return "亲密度";
        case 3: return "金币";
        case 4: return "空间积分";
        default: return "";
    }
}

// The keys must match the server's message names letter for letter, including spellings such as
// "Scuess" and "Sucess" and the change between "Pk" and "PK". A corrected spelling would cut the
// handler off from its message.
const common::system::core::HandlerTable& exports() {
    static const common::system::core::HandlerTable table = {
        // Entry, leave and presence.
        {"onEnterRoomSucceed", onEnterRoomSucceed},
        {"onEnterRoomFailed", alert},
        {"cantEnterRoom", cantEnterRoom},
        {"onLeaveRoom", onLeaveRoom},
        {"onUserEnterRoom", onUserEnterRoom},
        {"onUserLeaveRoom", onUserLeaveRoom},
        {"onUpdateRoomPveInfo", onUpdateRoomPveInfo},
        {"onGetExtraRoomList", onGetExtraRoomList},
        {"onGetRoomExp", onGetRoomExp},
        // Lines.
        {"onSendUserContext", onSendUserContext},
        {"onSendContextSucceed", onSendContextSucceed},
        {"onSendContextFailed", alert},
        {"onSendContextToRoomMemberSucceed", onSendContextToRoomMemberSucceed},
        {"onSendContextToRoomMemberFailed", alert},
        {"onSendPrivateUserContext", onSendPrivateUserContext},
        // Guests.
        {"onGetGuestList", onGetGuestList},
        {"onInviteGuest", onInviteGuest},
        {"onRemoveGuest", onRemoveGuest},
        {"onInviteGuestSucceed", onInviteGuestSucceed},
        {"onInviteGuestFailed", alert},
        {"onRemoveGuestSucceed", onRemoveGuestSucceed},
        {"onRemoveGuestFailed", alert},
        {"onGetGuestListComplex", onGetGuestListComplex},
        // Members, ranks, title and gift ranking.
        {"onGetRoomMember", onGetRoomMember},
        {"onGetRoomRankList", onGetRoomRankList},
        {"onSetRoomTitleSucceed", onSetRoomTitleSucceed},
        {"onGetGiftTop", onGetGiftTop},
        // Directory and creation.
        {"onGetRoomList", onGetRoomList},
        {"onCreateRoomScuess", onCreateRoomScuess},
        {"onCreateRoomFailed", alert},
        // Tables.
        {"onGetGameList", onGetGameList},
        {"onUserCreateGameSucceed", onUserCreateGameSucceed},
        {"onCloseGameRoom", onCloseGameRoom},
        {"onCreateGameSucess", onCreateGameSucess},
        {"onCreateGameFailed", alert},
        {"onEnterGameRoomSucceed", onEnterGameRoomSucceed},
        {"onEnterGameRoomFailed", onEnterGameRoomFailed},
        {"onExitRoomFailed", nothing},
        // Duel.
        {"onStartPkSucceed", onStartPkSucceed},
        {"onStartPKFailed", alert},
        {"onInvitePk", onInvitePk},
        {"onAgreePk", onAgreePk},
        {"onAgreePKSucceed", nothing},
        {"onAgreePkFailed", alert},
        {"onCancelPk", onCancelPk},
        {"onEndPk", onEndPk},
        // Tasks.
        {"onGetRoomTaskListSucceed", onGetRoomTaskListSucceed},
        {"onGetRoomTaskListFailed", onGetRoomTaskListFailed},
        {"onOpenRoomTaskSucceed", onOpenRoomTaskSucceed},
        {"onOpenRoomTaskFailed", alert},
        {"onRoomTaskState", onRoomTaskState},
        {"onRoomTaskBonus", onRoomTaskBonus},
        // Guards.
        {"onGetGuardList", onGetGuardList},
        {"onBuyGuardSucceed", onBuyGuardSucceed},
        {"onBuyGuardFailed", alert},
        // Shop.
        {"onGetRoomShopInfo", onGetRoomShopInfo},
        {"onRoomShopBuySucceed", onRoomShopBuySucceed},
        {"onRoomShopBuyFailed", spinnerOffAlert},
        // Friend and offline messages.
        {"onSendPrivateMessage", onSendPrivateMessage},
        {"onSendPrivateMessageSucceed", onSendPrivateMessageSucceed},
        {"onSendPrivateMessageFailed", onSendPrivateMessageFailed},
        {"onGetOfflineMessage", onGetOfflineMessage},
        {"getClearOfflineMessageSucceed", nothing},
    };
    return table;
}

}  // namespace handler::room
