// The player card: one player full-screen over the screen that opened it, from a profile record
// (the records below build it): the player's own card, another player's card, or the card of one
// of the player's own roles (a record with `isNpc` on the player's own id). It shows identity,
// online state, the player, VIP and charm levels, intimacy, currencies, fans, sign, creation date,
// recruit and room state, the figure photo and the voice introduction, and offers follow, greeting,
// private chat, unfollow, gift, recruit, room visit, charm details and the two exchanges. Its
// content layer scrolls under the finger inside its clipping area. Also the diamond exchange popup,
// which the player info popup opens too.
//
// Owns the open card (its root and bound tree, the record, the opener, the sub-screen over it, its
// listeners, picture waits, timers and back entry, the drag offset and range), the one-shot
// `afterEnter` hook, the recruit answer's wait (which outlives the card) and the open exchange
// popup. Opened by the helper chooser, the home page's slideshow, the older role page and the
// recruit hall; the hub closes it through exit when it is left.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "logic/event.h"
#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::playerInfo {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/player_info";
inline constexpr int kZOrder = 106;
// The content layer scrolls this much less on another player's card (it lacks the own tools).
inline constexpr double kOtherCardShorter = 128;
inline constexpr const char* kExchangeLayout = "tavo/diamond_exchange_alert";
inline constexpr int kExchangeZOrder = 30;
inline constexpr std::int64_t kExchangeAmounts[] = {100, 1000, 10000};
inline constexpr int kTopCharmLv = 8;

// ---- The records the cards are opened with ------------------------------------------------------

// The player's own record, copied from UserInfo now (not a live view).
Json initSimpleUserInfo();
// Another player's record from the summary. A summary whose `tid` is 0 (the first figure) gets 1
// in place, so the caller's summary carries 1 afterwards. A summary that is no record gives the
// own record, printed.
Json initSimpleUserInfo(Json& simpleUserInfo);
// That record overlaid with the summary's leader role and its badge, for the role and badge
// pages. Without a `leaderRole` the base record, printed.
Json initSimpleUserInfoWithLeader(Json& simpleUserInfo);
// That record made ready for the small player card: no badge, the role named after the player.
Json initSimpleUserInfoWithInit(Json& simpleUserInfo);
// The recruited role taken from the player charId (the first in RoleList whose `charId` it is):
// that id; nothing when none is.
std::optional<std::int64_t> checkIfInMyTeam(std::int64_t charId);

// ---- The card -----------------------------------------------------------------------------------

// The opener's word that the card closed through its back button or the back key (none: not told).
struct Opener {
    std::function<void()> onClosePlayerInfo;
};
// What the card hands a sub-screen over it (the gift panel) as its parent module.
struct Host {
    std::function<void()> createSubWidgetNone;  // closes the sub-screen
};

enum class Kind { own, other, ownRole };
// Who the record shows: the player (or one of the player's roles, with `isNpc`) or anyone else.
Kind kindOf(const Json& record);

// How the card stands with another player: a friend, a player the player follows, or neither.
enum class Relation { friend_, followed, none };
Relation relationOf(std::int64_t charId);

struct State {
    NodePtr this_;        // the card's root while open
    NodePtr thisParent;   // where the card, its gift panel and the private chat are built
    Opener parentModule;  // told when the card closes through back
    Json data;            // the record shown (the card writes `vipExp`, `dear`, `charmExp`, ...)
    Kind kind = Kind::other;
    bool onlyWidget = false;
    bool settingsOpen = false;  // the own card's settings view
    // The own card's settings save, run when back closes the settings view (its editing sets it).
    std::function<void()> saveSettings;
    sceneManager::SubWidgetModule* subWidget = nullptr;  // the gift panel over the card
    std::optional<std::int64_t> giftPanelFor;  // whom the card's gift panel was last aimed at
    tool::EventHashPtr pictures = std::make_shared<tool::EventHash>();  // figure photo waits
    logic::event::ListenerRef changeDear;
    logic::event::ListenerRef followListWait, friendListWait, cancelFollowWait;
    double dragOffset = 0, dragRange = 0;
    std::optional<double> dragY;  // the last touch point's height while the finger drags
    // Run once on the frame after the next card has entered, then cleared; closing clears it.
    std::function<void()> afterEnter;
    tool::WidgetDesc widget;
};
State& state();
bool isOpen();

// Opens the card for record on parent (closing an open card first, its opener not told) and
// answers its root; null when the layout does not load. With onlyWidget the card is a plain child
// of parent, and the flag goes on to the gift panel.
NodePtr create(const NodePtr& parent, Opener parentModule, const Json& record,
               bool onlyWidget = false);
// Closes the card when one is open (the opener is not told): music back on (in the room scene only
// while its audio-only stream is on), its listeners and picture waits, the sub-screen, the root
// and its back entry.
void exit();
// The sub-screen over the card: a module is remembered and created on the card's parent with the
// card as its host; none closes the open one.
void createSubWidget(sceneManager::SubWidgetModule* module);
// The private chat's word that it closed or refused to open: nothing to do.
void onClosePrivateChat();

// The controls, each acting on "releaseUp".
void onBack(const std::string& event);
void onFollow(const std::string& event);
void onOperate(const std::string& event);
void onPresent(const std::string& event);
void onBtn1(const std::string& event);
void onBtn2(const std::string& event);
void onCharmDetail(const std::string& event);
void onExchange(const std::string& event);
void onGoldExchange(const std::string& event);
void onPlayAudio(const std::string& event);

// The recruit intimacy: the first charm row's `dear` times (1 + recruitCnt / 100), rounded down.
std::int64_t needIntimate(std::int64_t recruitCnt);
// What the charm details say of a charm experience.
std::string charmDetailText(std::int64_t charmExp);
// The creation date of a time in milliseconds: the local year, month and day joined by "-".
std::string createdText(double ms);

// ---- The diamond exchange popup ---------------------------------------------------------------

struct Exchange {
    platform::engine::NodeWeak root;  // gone with the scene it was opened on
    tool::WidgetDesc widget;
};
Exchange& exchange();
bool exchangeOpen();
// Opens the popup on the running scene's root (an open one is closed first; nothing without a
// scene). Each amount asks for a confirmation before it sends `exchangeRMB`.
void createExchangePanel();
void closeExchangePanel();
// The confirmation of an amount (the popup has closed): confirm sends the exchange.
void confirmExchange(std::int64_t amount);

void reset();

}  // namespace scene::playerInfo
