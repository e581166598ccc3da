// The profile card: one person full-screen over the screen that opened it (the player, one of the
// player's recruited roles, or any other player): the person's figure photo as a page of a page
// view, and a description panel arranged by the kind of person (the player panel with the
// currencies and the round head, the intimacy panel with the blessing line and the wish skills, or
// the plain name and level), with the online mark, the signature and the voice button for all.
// Openers with a list page through it. The card shows the record it was opened with, or, when the
// record asks for it, the server's summary of the person. Its controls edit the own signature
// (saved when the card closes), record, upload and play the voice introduction, follow, open the
// info popup, the private chat, the gift panel, the wish skills and the own pictures, visit the
// person's room and reach the currency screens.
//
// Owns the open card (its root and bound tree, the pages and their records, the record shown, the
// panel's place, its listeners, timers and picture waits, the summary wait, the sub-screen over
// it, its back entry), the opener it tells when it closes, the one-shot `afterEnter` hook, and
// `showHeight`, the one thing that lasts from one card to the next. The hub's head icon, the
// settings menu, rooms, lists, boards, team screens and the small player card open it; the
// recruitment failure sets its hook.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/rolePages.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::roleinfo2 {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/roleinfo2";
inline constexpr int kZOrder = 106;
inline constexpr std::int64_t kClipStep = 20;        // the card's clip or dialogue
inline constexpr std::int64_t kBackStep = 605;       // the back button's unlock step
inline constexpr std::int64_t kWishSkillStep = 613;  // the wish-skill button's unlock step
inline constexpr int kFirstShowHeight = 270;         // before any card has shown data

// What an opener offers: the word that the card has closed (not with exit(true)), and, for
// paging, the record of the person at a place of its list (null at either end).
struct Opener {
    std::function<void()> onCloseRoleInfo;
    std::function<Json(std::int64_t index)> getRoleInfoByIndex;
};

// How the card asks for another player's summary: sends the request for charId and hands done the
// summary of that player only (never another's, never after the wait ended); the answer is a
// function that ends the wait. The card calls it once at opening and ends the wait when it closes.
// Defaults to the shared summary request (logic/userSummary: only the answer about `charId`; a
// refusal or the time-out ends the wait); tests replace it.
using SummaryDone = std::function<void(const Json& summary)>;
using EndSummaryWait = std::function<void()>;
using SummaryRequest = std::function<EndSummaryWait(std::int64_t charId, SummaryDone done)>;
SummaryRequest& summaryRequest();

// One page of the page view: the record it shows, its page and its figure photo.
using Page = rolePages::Page;

// What a sub-screen over the card is handed as its parent module.
struct Host {
    std::function<void()> createSubWidgetNone;  // closes the sub-screen
};

struct State {
    NodePtr this_;       // the card's root while open
    NodePtr thisParent;  // the opener's parent node: the card, its sub-screens and titles go here
    Opener parentModule;
    Json data;  // the record that opened the card
    bool isPage = false, isChat = false, onlyWidget = false;
    double sizeAdd = 0;  // screen height less 960
    std::vector<Page> pages;  // in page order
    int totalPage = 0;
    int currentPage = 0;  // the opening record's page, from 0
    Page currentRole;     // the page shown
    std::optional<Json> currentPlayerInfo;  // the record the panel shows, once shown
    bool isShow = true;                     // the description panel is in place
    int showHeight = kFirstShowHeight;      // how far the panel slides down when put away
    NodePtr PlayerHead;                     // the clipped head of the player panel
    platform::engine::TimerHandle textHandler = 0;  // the blessing roll
    std::shared_ptr<ui::EditBox> textInput;  // the own card's signature box
    bool inRecord = false;
    std::shared_ptr<tool::LongPressInfo> recordPress = std::make_shared<tool::LongPressInfo>();
    platform::engine::TimerHandle recordBar = 0;  // the recording overlay's bar
    logic::event::ListenerRef stopListener;       // the wait for the stopped recording
    sceneManager::SubWidgetModule* subWidget = nullptr;
    // Run once on the frame after the next card has entered, then cleared; every close clears
    // it, and a hook set while no card opens stays until the next card.
    std::function<void()> afterEnter;
    std::optional<std::int64_t> giftPanelFor;  // whom the card's own gift panel was opened for
    bool closing = false;                      // the exit step runs; the controls are inert

    tool::WidgetDesc widget;
    EndSummaryWait summaryWait;
};
State& state();
bool isOpen();

// Opens the card for record info over parent (closing an open card first, whose opener is told),
// and answers its root. isPage pages through the opener's list; onlyWidget: parent is a plain
// widget; isChat leaves the main scene's bottom bar as it is (the room passes it).
NodePtr create(const NodePtr& parent, const Json& info, Opener parentModule = {},
               bool isPage = false, bool onlyWidget = false, bool isChat = false);
// Closes the card: the opener's onCloseRoleInfo runs unless flag is true (the room entry that
// switches scenes). Pushes "UPDATE_ROLE_WISH_LIST" with the opening record's `charId` either way.
void exit(bool flag = false);
// The back button and the back key ("releaseUp"): the card slides out, then exits.
void onBack(const std::string& event);

// The player's own record, whatever the index: names, templates, the level, social and badge
// fields of UserInfo, `index` 1, online, no summary asked for.
Json getRoleInfoByIndex(int index = 1);
// The record for a character id: the player's own (its id as `index`, no `tid` and no summary
// flag), a recruited role's (`index`, `charId` and `masterId` its character, `roleTid`, `roleId`,
// the summary asked for), or any other player's (`masterId` and the summary flag only). An id of
// 0 is never a recruited role.
Json getRoleInfoByIndex2(std::int64_t charId);

// Who a record is about, by its `masterId` (else `charId`): a recruited role (its id is the
// charId of a RoleList entry; 0 or no id never is), the player, or any other player; and how far
// the description panel slides down for that kind when it is put away.
enum class PersonKind { recruitedRole, own, other };
PersonKind personKind(const Json& record);
int showHeight(PersonKind kind);

// The intimacy a gift record ("CHANGE_DEAR": giver `charId`, `giftId`, `num`, maybe
// `targetCharId`) brings: the item's `dear` times `num`, times 1.2 (rounded down) when the player
// is in a room whose guards hold the giver and the gift goes to the room's owner (or names no
// target). 0, printed, for an item without a row.
std::int64_t giftDear(const Json& gift);
// Whether the gift goes to the person shown (shownId): its `targetCharId`, or without one the
// person the card's own gift panel was opened for (panelTarget).
bool giftGoesTo(const Json& gift, std::int64_t shownId, std::optional<std::int64_t> panelTarget);

// What the intimacy panel shows for an intimacy: the level, the bar (the intimacy into the level
// over its span, in percent; full at the last level) and the limit text "/" + the number of rows
// of the intimacy table.
struct DearPanel {
    std::int64_t lv = 1;
    double percent = 0;
    std::string limit;
};
DearPanel dearPanel(std::int64_t dear);
// The display name: the first present of `name`, `charName`, `roleName`; "" for none.
std::string shownName(const Json& record);
// The name with its id, "name  [id:n]", the id being `charId`, else `masterId`.
std::string nameWithId(const std::string& name, const Json& record);

// The blessing line of a record with `tid` (a template without a row reads template 1): its single
// buff's name, "：" and description, or "" when the buff has no row; nothing (the label keeps its
// text) for a template without a single buff. "" for a record without `tid`.
std::optional<std::string> blessingText(const Json& record);
// One tick of the blessing roll: 2 points left while the label's x lies within
// [-label width, frame width], else back to the frame's right edge.
double rollStep(double x, double labelWidth, double frameWidth);

// The local name of a server file id ("a/b" with "/" replaced by the deployment's separator), or
// nothing when the id has fewer than two "/" parts or the name is refused (printed).
std::optional<std::string> localFileName(const Json& fileId);

// Showing a record, and its parts (each again on the events that change what it shows).
void refreshAllInfo(const Json& record);
void updatePlayerInfo(const Json& record);
void updateDear();
void updateAttribute();
void updateSkill(const Json& record);
void updateFriendBtn(const std::string& group, const Json& record);
void updateBtn();

// The panel toggle of a release on a page's photo: the panel slides away or back.
void onPicture();

// The card as host of one sub-screen: with a module it is created over the card (the card's
// parent, a Host, info); with none the open one exits.
void createSubWidget(sceneManager::SubWidgetModule* m, std::vector<std::any> info = {});

// The controls' actions, each on "releaseUp". The gift panel opens over the card for the current
// page's `masterId` (`onGift`) or its `charId` (`onPresent`, as the recruitment failure asks
// through afterEnter, and the energy button); the card remembers whom it was opened for.
void onPresent(const std::string& event);
void onGift(const std::string& event);
// The signature edit of the own card: the box takes the keyboard, the label mirrors it.
void onEdit(const std::string& event);
// The voice button, every phase: on the own card a hold of 0.3 s records (a move of 30 points
// first, or an early release, does not) and the release ends the recording; a tap plays.
void onRecord(const std::string& event, const ui::Touch& touch = {});
// The server named the uploaded voice file (its local name in `fileName`): the player's voice
// introduction from now on, also on the open card.
void onUploadVoiceSucceed(const Json& record);
void onFollow(const std::string& event);
void onInfo(const std::string& event);
void onChat(const std::string& event);
void onRoom(const std::string& event);
void onWishSkill(const std::string& event);
void onEnergy(const std::string& event);
void onPictures(const std::string& event);
void onGold(const std::string& event);
void onDiamond(const std::string& event);

void reset();

}  // namespace scene::roleinfo2
