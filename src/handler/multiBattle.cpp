/*
 * Turns each server message of the team dungeon into a typed call on the lobby screen or the map
 * screen. A handler takes its values out of the JSON argument list through wholeArg, numberMap or
 * the mb::read functions, and where a value it needs cannot be read it returns without calling the
 * screen. Messages whose payload stays raw JSON, such as chat or settings, pass straight through,
 * so the receiving screen has to check them. Counter messages write the player data first and
 * then, for points and room score, push an event. The exports table at the end ties message names
 * to these functions, and several failure messages share one alert.
 */
#include "handler/multiBattle.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "battle/boss.h"
#include "client/popup.h"
#include "handler/args.h"
#include "logic/event.h"
#include "logic/multiBattle.h"
#include "logic/userdata.h"
#include "scene/buy.h"
#include "scene/multiBattle/createRoom.h"
#include "scene/multiBattle/main.h"
#include "scene/multiBattle/roomInfo.h"

namespace handler::multiBattle {
namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace mb = logic::multiBattle;
namespace lobby = scene::multiBattle::roomInfo;
namespace map = scene::multiBattle::main;
using args::Args;
using args::arg;
using args::wholeArg;
using logic::userdata::data;
using scene::multiBattle::createRoom::kRefillUseId;

// A failure's server text, unchanged, in a message box.
void alert(const Args& list) { popup::messageBox(args::textOf(arg(list, 0))); }

// For a failure that answers a request still showing its spinner: the spinner goes first, then the
// box with the server's text comes up. In the table only the refusal of a table's creation uses
// it.
void alertNow(const Args& list) {
    popup::closeSpinner(true);
    alert(list);
}

// ---- Tables: the lobby and the map ------------------------------------------------------------

void onCreateMultiBattleSucceed(const Args& list) {
    // The spinner closes before the room is read, so a reply that cannot be read still ends the
    // wait.
    popup::closeSpinner(true);
    if (auto room = mb::readRoom(arg(list, 0), "onCreateMultiBattleSucceed")) {
        lobby::onCreateMultiBattleSucceed(*room);
    }
}

void onEnterMultiBattleRoomSucceed(const Args& list) {
    // Here the status comes out of the room itself, while the messages about one player carry it
    // as an argument of its own.
    const auto room = mb::readRoom(arg(list, 0), "onEnterMultiBattleRoomSucceed");
    if (!room) return;
    if (room->status == 0) {
        lobby::onEnterMultiBattleRoomSucceed(*room);
    } else {
        map::onEnterMultiBattleRoomSucceed(*room);
    }
}

void onUserEnterMultiBattleRoom(const Args& list) {
    // Both values are read before either is tested. The status is an optional, so a readable 0
    // still passes the test below and selects the lobby; only an absent value drops the message.
    const auto status = wholeArg("onUserEnterMultiBattleRoom", list, 1);
    const auto player = mb::readPlayer(arg(list, 0), "onUserEnterMultiBattleRoom");
    if (!status || !player) return;
    if (*status == 0) {
        lobby::onUserEnterMultiBattleRoom(*player);
    } else {
        map::onUserEnterMultiBattleRoom(*player);
    }
}

void onExitMultiBattleSucceed(const Args& list) {
    // The status tells which screen the player is leaving, since this message carries no room to
    // take it from.
    const auto status = wholeArg("onExitMultiBattleSucceed", list, 0);
    if (!status) return;
    if (*status == 0) {
        lobby::onExitMultiBattleSucceed();
    } else {
        // Only the presence of the second argument counts, not its value: null gives false, and
        // anything else, even a JSON false, gives true.
        map::onExitMultiBattleSucceed(!arg(list, 1).is_null());
    }
}

void onUserExitMultiBattle(const Args& list) {
    // The leaving player follows the same order as the entering one: player first, status second,
    // and nothing is shown unless both are readable.
    const auto status = wholeArg("onUserExitMultiBattle", list, 1);
    const auto player = mb::readPlayer(arg(list, 0), "onUserExitMultiBattle");
    if (!status || !player) return;
    if (*status == 0) {
        lobby::onUserExitMultiBattle(*player);
    } else {
        map::onUserExitMultiBattle(*player);
    }
}

// ---- The lobby's ----------------------------------------------------------------------------

// A settings answer is the table of the fields that changed: the lobby takes the ones it knows.
void onChangeMultiBattleSettingSucceed(const Args& list) {
    lobby::onChangeMultiBattleSettingSucceed(arg(list, 0));
}

void onUserChangeMultiBattleSetting(const Args& list) {
    lobby::onUserChangeMultiBattleSetting(arg(list, 0));
}

void onChangeReadyState(const Args& list) {
    // Without a character id there is nobody to mark, so the message is dropped; an unreadable
    // ready value is milder and just means not ready.
    const auto charId = wholeArg("onChangeReadyState", list, 0);
    if (!charId) return;
    const Json& ready = arg(list, 1);
    // The flag may come as a boolean or as a number: true, 1 and 2 mean ready, while false and 0
    // mean not ready.
    lobby::onChangeReadyState(*charId, ready == Json(true) || args::numberOf(ready).value_or(0) != 0);
}

void onStartMultiBattle(const Args& list) {
    popup::closeSpinner(true);
    // The run starts from the room in this message, so the lobby is not called when the room does
    // not read.
    if (auto room = mb::readRoom(arg(list, 0), "onStartMultiBattle")) lobby::onStartMultiBattle(*room);
}

// Only the character id is checked here. The four values after it go on as raw JSON, so the lobby
// must cope with nulls or wrong types among them.
void onGetTeamInfo(const Args& list) {
    const auto charId = wholeArg("onGetTeamInfo", list, 0);
    if (!charId) return;
    lobby::onGetTeamInfo(*charId, arg(list, 1), arg(list, 2), arg(list, 3), arg(list, 4));
}

void onUserResetTeam(const Args& list) {
    const auto charId = wholeArg("onUserResetTeam", list, 0);
    const auto teamId = wholeArg("onUserResetTeam", list, 1);
    // Both tests ask whether a value is present, not whether it is non-zero, so an id of 0 is
    // still passed on.
    if (charId && teamId) lobby::onUserResetTeam(*charId, *teamId);
}

// ---- The map's ------------------------------------------------------------------------------

void onMultiBattleMoveSucceed(const Args& list) {
    // The player's own move carries no character id, so x is argument 0 here but argument 1 in
    // onMultiBattleUserMove. All three values must be readable, or the map would get half a
    // position; a coordinate of 0 counts as readable.
    const auto x = wholeArg("onMultiBattleMoveSucceed", list, 0);
    const auto y = wholeArg("onMultiBattleMoveSucceed", list, 1);
    const auto state = wholeArg("onMultiBattleMoveSucceed", list, 2);
    if (x && y && state) map::onMultiBattleMoveSucceed(*x, *y, *state);
}

// Another player's move: the id leads and shifts the position and state by one argument.
void onMultiBattleUserMove(const Args& list) {
    const auto charId = wholeArg("onMultiBattleUserMove", list, 0);
    const auto x = wholeArg("onMultiBattleUserMove", list, 1);
    const auto y = wholeArg("onMultiBattleUserMove", list, 2);
    const auto state = wholeArg("onMultiBattleUserMove", list, 3);
    if (charId && x && y && state) map::onMultiBattleUserMove(*charId, *x, *y, *state);
}

void onChangePlayerState(const Args& list) {
    const auto charId = wholeArg("onChangePlayerState", list, 0);
    const auto state = wholeArg("onChangePlayerState", list, 1);
    if (charId && state) map::onChangePlayerState(*charId, *state);
}

void onMultiBattleChestOpen(const Args& list) {
    const auto charId = wholeArg("onMultiBattleChestOpen", list, 0);
    const auto chestId = wholeArg("onMultiBattleChestOpen", list, 1);
    // The items are an id-to-number table. If it does not read, the whole message is dropped and
    // the chest's opening does not reach the map.
    const auto items = args::numberMap(arg(list, 2), "onMultiBattleChestOpen");
    if (charId && chestId && items) map::onMultiBattleChestOpen(*charId, *chestId, *items);
}

void onMultiBattleMonsterKilledChange(const Args& list) {
    // The full table of numbers goes to the map in one call, so a table that fails to read changes
    // none of the map's counts.
    if (const auto monsters = args::numberMap(arg(list, 0), "onMultiBattleMonsterKilledChange")) {
        map::onMultiBattleMonsterKilledChange(*monsters);
    }
}

void onMultiBattleBossFound(const Args& list) {
    if (const auto id = wholeArg("onMultiBattleBossFound", list, 0)) map::onMultiBattleBossFound(*id);
}

void onMultiBattleBossRun(const Args& list) {
    const auto id = wholeArg("onMultiBattleBossRun", list, 0);
    const auto x = wholeArg("onMultiBattleBossRun", list, 1);
    const auto y = wholeArg("onMultiBattleBossRun", list, 2);
    if (id && x && y) map::onMultiBattleBossRun(*id, *x, *y);
}

void onMultiBattleBossKilled(const Args& list) {
    // The id alone is sent for a killed boss; the map has to find the boss by it.
    if (const auto id = wholeArg("onMultiBattleBossKilled", list, 0)) {
        map::onMultiBattleBossKilled(*id);
    }
}

void onMultiBattlePlayerDead(const Args& list) {
    // Death and rebirth both carry the whole player record rather than an id, so the map gets the
    // new state together with the event.
    if (auto player = mb::readPlayer(arg(list, 0), "onMultiBattlePlayerDead")) {
        map::onMultiBattlePlayerDead(*player);
    }
}

void onMultiBattlePlayerReborn(const Args& list) {
    if (auto player = mb::readPlayer(arg(list, 0), "onMultiBattlePlayerReborn")) {
        map::onMultiBattlePlayerReborn(*player);
    }
}

void onMultiBattleChat(const Args& list) { map::onMultiBattleChat(arg(list, 0)); }

void onMultiBattleTeamList(const Args& list) { map::onMultiBattleTeamList(arg(list, 0)); }

void onMultiBattleBuySucceed(const Args& list) {
    // The box comes before the buff is read, because the purchase has succeeded whether or not
    // there is a buff to keep. An endTime of -1 marks an item without lasting effect, which ends
    // here.
    popup::messageBox("购买成功");
    const auto buff = mb::readBuff(arg(list, 0), "onMultiBattleBuySucceed");
    // An item without lasting effect is never stored.
    if (buff && buff->endTime != -1) map::onMultiBattleBuySucceed(*buff);
}

void onEndMultiBattleFight(const Args& list) {
    const auto room = mb::readRoom(arg(list, 0), "onEndMultiBattleFight");
    if (!room) return;
    const Json& dead = arg(list, 1);
    // Three answers are kept apart: a null argument leaves the optional empty, false or 0 gives
    // false, and true or 1 gives true. Folding null into false would tell the map that the player
    // survived when the server said nothing about it.
    std::optional<bool> isDead;
    if (!dead.is_null()) isDead = dead == Json(true) || args::numberOf(dead).value_or(0) != 0;
    map::onEndMultiBattleFight(*room, isDead);
}

// Both buttons lead on to the return after the fight: a box that only closed would leave the
// player on the battle scene with no way back.
void onEndMultiBattleFightFailed(const Args& list) {
    // The failure text is argument 0, so the room sits at argument 1, unlike in
    // onEndMultiBattleFight.
    const auto room = mb::readRoom(arg(list, 1), "onEndMultiBattleFightFailed");
    popup::MessageBox box;
    box.okStr = "确认";
    box.cancelStr = "返回";
    if (room) {
        // The room is captured by value because the buttons are pressed after this handler has
        // returned. The empty optional says that the fight's outcome for the player is unknown.
        const auto back = [room] { map::onEndMultiBattleFight(*room, std::nullopt); };
        box.okFunc = back;
        box.cancelFunc = back;
    }
    // The text is the server's; the box settings are moved in since they are not used again here.
    popup::messageBox(args::textOf(arg(list, 0)), std::move(box));
}

void onEndMultiBattle(const Args& list) { map::onEndMultiBattle(arg(list, 0)); }

// The arguments are ignored, so no server text is shown for this error; the player is taken back
// to the room directly.
void onGameActionError(const Args&) { map::backToRoom(false, true); }

// ---- The trap ---------------------------------------------------------------------------------

void onMultiBattleTrap(const Args& list) {
    // An unreadable trap leaves the walk untouched, because the return comes before the reset.
    const auto trap = mb::readTrap(arg(list, 0), "onMultiBattleTrap");
    if (!trap) return;
    // Any player's trap stops the player's own walk.
    map::autoMovePos().reset();
    // endTime is in milliseconds and the synced clock in seconds. An endTime of 90000 at synced
    // second 25 leaves 65 seconds, shown as 01分05秒.
    const double remaining = trap->endTime / 1000 - core::getSyncedTime();
    // The trapped player is only told how long it lasts; everyone else goes on to the rescue
    // question below.
    if (trap->charId == data().UserInfo.id()) {
        popup::messageBox("陷阱中不能移动，剩余" + getTimeString(remaining) + "自动解除");
        return;
    }
    popup::MessageBox box;
    // The rescue is sent only when the confirm button is pressed. No action is set for ignoring,
    // so that choice sends nothing from here.
    box.okFunc = [] { mb::gameAction(Json{{"action", "deleteTrap"}}); };
    box.okStr = "搭救";
    box.cancelStr = "无视";
    popup::messageBox("是否搭救同伴？", std::move(box));
}

// ---- Counters ---------------------------------------------------------------------------------

void needMoreRoomScore(const Args&) { popup::messageBox("空间积分不足"); }

void onChangeRoomScore(const Args& list) {
    const auto roomId = wholeArg("onChangeRoomScore", list, 0);
    const auto score = wholeArg("onChangeRoomScore", list, 1);
    if (!roomId || !score) return;
    // The score is stored under its room id before the event goes out, so a listener that reads
    // the player data finds the new number.
    data().UserInfo.setIdCount("roomScoreMap", *roomId, *score);
    event::pushEvent("ROOM_SCORE_CHANGE");
}

// The server's battle points and the time the next one counts from.
void setPoints(const char* handler, const Args& list) {
    // The caller passes its own message name, since three messages share this reading.
    const auto cnt = wholeArg(handler, list, 0);
    const auto time = wholeArg(handler, list, 1);
    // Count and time belong together: if either is unreadable neither is stored, so a new count is
    // never paired here with an old start time. The event follows both writes.
    if (!cnt || !time) return;
    data().UserInfo.setMultiBattleCnt(*cnt);
    data().UserInfo.setMultiBattleTime(*time);
    event::pushEvent("MULTI_BATTLE_CNT_CHANGE");
}

// The refill's answers also end the spending dialog's wait, so the next purchase can go.
void onBuyMultiBattleCntSucceed(const Args& list) {
    popup::closeSpinner(true);
    // The use id tells the spending dialog which purchase went through. The points are stored
    // last, and an unreadable count does not undo the success already shown.
    scene::buy::purchaseSucceeded(kRefillUseId);
    popup::messageBox("购买成功");
    setPoints("onBuyMultiBattleCntSucceed", list);
}

void onBuyMultiBattleCntFailed(const Args& list) {
    popup::closeSpinner(true);
    scene::buy::purchaseRefused();
    // A refusal carries the count and time too, so the player data is brought up to date even
    // though nothing was bought.
    setPoints("onBuyMultiBattleCntFailed", list);
}

void onChangeMultiBattleCnt(const Args& list) { setPoints("onChangeMultiBattleCnt", list); }

void onChangeMultiBattleClear(const Args& list) {
    if (const auto id = wholeArg("onChangeMultiBattleClear", list, 0)) {
        // Unlike the points and the room score, this change pushes no event.
        data().UserInfo.setMultiBattleClear(*id);
    }
}

void onNewMultiBattleFight(const Args& list) {
    // The fight data is passed on unread, so checking it is left to the battle module.
    battle::boss::startMultiBattleFight(arg(list, 0), true);
}

}  // namespace

std::string getTimeString(double seconds) {
    // Written as a negated comparison so that NaN also takes this branch and never reaches the
    // integer casts.
    if (!(seconds > 0)) return "00分00秒";
    // Hours are dropped, not carried: 3725 seconds is 62 whole minutes, 62 modulo 60 is 2, and 5
    // seconds remain, giving 02分05秒. Fractions are cut, so 0.9 shows as zero.
    const auto minutes = static_cast<int>(std::fmod(std::floor(seconds / 60), 60));
    const auto rest = static_cast<int>(std::fmod(std::floor(seconds), 60));
    char text[32];
    std::snprintf(text, sizeof text, "%02d分%02d秒", minutes, rest);
    return text;
}

const common::system::core::HandlerTable& exports() {
    // Built once on the first call and kept for the whole run, so the returned reference stays
    // valid. The keys are the message names the server uses; renaming a function is harmless, but
    // changing a key disconnects its message.
    static const common::system::core::HandlerTable table = {
        {"onCreateMultiBattleSucceed", onCreateMultiBattleSucceed},
        {"onCreateMultiBattleFailed", alertNow},
        {"onEnterMultiBattleRoomSucceed", onEnterMultiBattleRoomSucceed},
        {"onEnterMultiBattleRoomFailed", alert},
        {"onUserEnterMultiBattleRoom", onUserEnterMultiBattleRoom},
        {"onExitMultiBattleSucceed", onExitMultiBattleSucceed},
        {"onExitMultiBattleFailed", alert},
        {"onUserExitMultiBattle", onUserExitMultiBattle},
        {"onChangeMultiBattleSettingSucceed", onChangeMultiBattleSettingSucceed},
        {"onChangeMultiBattleSettingFailed", alert},
        {"onUserChangeMultiBattleSetting", onUserChangeMultiBattleSetting},
        {"onChangeReadyState", onChangeReadyState},
        {"onStartMultiBattle", onStartMultiBattle},
        {"onGetTeamInfo", onGetTeamInfo},
        {"onUserResetTeam", onUserResetTeam},
        {"onMultiBattleMoveSucceed", onMultiBattleMoveSucceed},
        {"onMultiBattleMoveFailed", alert},
        {"onMultiBattleUserMove", onMultiBattleUserMove},
        {"onChangePlayerState", onChangePlayerState},
        {"onMultiBattleChestOpen", onMultiBattleChestOpen},
        {"onMultiBattleMonsterKilledChange", onMultiBattleMonsterKilledChange},
        {"onMultiBattleBossFound", onMultiBattleBossFound},
        {"onMultiBattleBossRun", onMultiBattleBossRun},
        {"onMultiBattleBossKilled", onMultiBattleBossKilled},
        {"onMultiBattlePlayerDead", onMultiBattlePlayerDead},
        {"onMultiBattlePlayerReborn", onMultiBattlePlayerReborn},
        {"onMultiBattleTrap", onMultiBattleTrap},
        {"onMultiBattleChat", onMultiBattleChat},
        {"onMultiBattleTeamList", onMultiBattleTeamList},
        {"onMultiBattleBuySucceed", onMultiBattleBuySucceed},
        {"onMultiBattleBuyFailed", alert},
        {"needMoreRoomScore", needMoreRoomScore},
        {"onChangeRoomScore", onChangeRoomScore},
        {"onBuyMultiBattleCntSucceed", onBuyMultiBattleCntSucceed},
        {"onBuyMultiBattleCntFailed", onBuyMultiBattleCntFailed},
        {"onChangeMultiBattleCnt", onChangeMultiBattleCnt},
        {"onChangeMultiBattleClear", onChangeMultiBattleClear},
        {"onNewMultiBattleFight", onNewMultiBattleFight},
        {"onEndMultiBattleFight", onEndMultiBattleFight},
        {"onEndMultiBattleFightFailed", onEndMultiBattleFightFailed},
        {"onEndMultiBattle", onEndMultiBattle},
        {"onGameActionError", onGameActionError},
    };
    return table;
}

}  // namespace handler::multiBattle
