// The role page: one role full-screen over the screen that opened it (its picture, name, role
// level, temperament, attack, defence and HP, its charm stars, its leader skill and its four
// passive slots with the role's SP), for a role the player holds, the player's own character, or
// a role only looked at. For a held role it is where passive skills are learned and reset and SP
// is bought. Its charm panel shows the charm and intimacy bar, offers the recruit upgrade and the
// breakthrough, opens the gift panel, follows gifts and charm changes with floating attribute
// gains and plays the intimacy, charm and talent titles.
//
// Owns, while open, its root and bound tree, the page list and the record shown, the opener, the
// player record of the charm panel and the last talent reading, the gift panel over it, its
// listeners, picture waits and summary wait, and its back entry. The member strip pages through
// it; the friend chooser, the arena, the badge pages and the recruit hall open it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/rolePages.h"
#include "scene/sceneManager.h"

namespace scene::roleinfo {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/roleinfo";
inline constexpr int kZOrder = 105;
inline constexpr int learnNeed = 15;    // the SP the learn confirmation names
inline constexpr int refreshNeed = 10;  // the SP the reset confirmation names
inline constexpr int kSpPurchase = 20;  // the SP one purchase buys

// What an opener offers: the word that the page has closed (not when it hands over to the badge
// or profile page, which tell the opener through their own hooks), and, for paging, the record at
// a place of its list (null at either end).
struct Opener {
    std::function<void()> onCloseRoleInfo;
    std::function<Json(std::int64_t index)> getRoleInfoByIndex;
    std::function<void()> onCloseBadgeInfo;   // handed to the badge page on a handover
    std::function<void()> onClosePlayerInfo;  // handed to the profile page on a handover
};

// One page of the page view: its record, its layout and its picture.
using Page = rolePages::Page;

// The talent reading: a level and a progress. advanceTalent answers whether a talent step was
// reached (the level rose, or the progress entered a higher fifth), and then keeps the new
// reading; a lower reading leaves the kept one. The first reading after a page change is kept
// and reaches no step.
struct talentReading {
    int64_t level = 1;
    double progress = 0;
};
bool advanceTalent(std::optional<talentReading>& last, talentReading now);

struct State {
    NodePtr this_;       // the page's root while open
    NodePtr thisParent;  // the opener's node: the page, the gift panel, handovers and titles
    Opener parentModule;
    Json data;  // the record that opened the page
    bool isPage = false;
    bool onlyWidget = false;
    double sizeAdd = 0;           // screen height less 960
    std::vector<Page> dataList;   // in page order
    int totalPage = 0;
    Json currentRole;             // the record of the page shown
    bool isShow = true;           // the detail toggle of the picture tap
    sceneManager::SubWidgetModule* subWidget = nullptr;  // the gift panel while open
    std::optional<Json> currentPlayerInfo;  // the charm panel's player record, once held
    bool playerRequested = false;           // a summary for the panel is awaited
    std::optional<talentReading> lastTalent;
    tool::WidgetDesc widget;
};
State& state();
bool isOpen();

// Opens the page over parent at z 105 and answers its root. An open page is closed first (its
// opener told), so that one page exists at a time.
NodePtr create(const NodePtr& parent, const Json& record, Opener parentModule, bool isPage = false,
               bool onlyWidget = false);
// The openers that only want the close word.
NodePtr create(const NodePtr& parent, const Json& record, std::function<void()> onClose = {});
// Closes the page and tells the opener once; nothing when no page is open.
void exit();
// The back button and the back key: the page closes at once.
void close();
void onBack(const std::string& event);

// A sub-screen over the page (the gift panel): with a module it is created on the opener's node
// with the page as its host; with none the open one exits and is forgotten.
void createSubWidget(sceneManager::SubWidgetModule* module);

// Shows a record on the page (each page change).
void changePage(const Json& record);
// The passive slots of roleId (only the current role's) from its passive list.
void onRefreshPassiveSkill(std::int64_t roleId, const Json& list);
// The picture tap: the attribute panel hides and the panels move aside, or come back.
void onPicture();

// The charm panel.
void onRefreshPlayerInfo();
// The held role of a player: the player's own character (owner 0, that charId) or a role
// recruited from that player (owner that id); null when none.
const Json* checkIfInMyTeam(std::int64_t charId);
void refreshQualityPanel(bool withGains);
void refreshInfoPanel(double progress, bool withGains);
void onBtn1(const std::string& event);
void onBtn2(const std::string& event);
void onPresent(const std::string& event);
void onPresentEvent(const Json& gift);
void changeRoleCharmExp();

// The controls of the passive panel and the handovers.
void onAddSp(const std::string& event);
void onBadgeInfo(const std::string& event);
void onPlayerInfo(const std::string& event);

// What the charm panel shows: the bar's progress (capped at 1; below the level's base it stays
// negative), the tip under the bar, and the two buttons. The upgrade button is offered while the
// role's charm is below its limit and usable once the progress reaches 1; the breakthrough
// button while the limit is below the player's current charm.
struct charmReading {
    double progress = 0;
    std::string tip;
    bool upgradeShown = false;
    bool upgradeEnabled = false;
    bool breakthroughShown = false;
    bool operator==(const charmReading&) const = default;
};

// The player's own character from its charm experience (`countLv::getCharmLv`): progress within
// the level, "魅力:已达上限" at the last level; no buttons.
charmReading ownCharmReading(int64_t charmExp);

// A role recruited from another player: the role's own charm level, its limit (the other
// player's charm at the last breakthrough), the other player's current level, the intimacy with
// that player and the role's `fixRate` percentage on the next level's threshold.
charmReading recruitedCharmReading(int64_t roleLv, int64_t limitLv, int64_t playerLv, int64_t dear,
                                   double fixRate);

// The upgrade's confirmation text for a role at roleLv with fixRate, or the alert text when the
// player's charm equals the role's ("魅力等级已同步") or the role is at the last level ("").
struct upgradeQuestion {
    bool confirm = false;  // false: text is an alert (or nothing, when empty)
    std::string text;
    bool operator==(const upgradeQuestion&) const = default;
};
upgradeQuestion upgradeQuestionOf(int64_t roleLv, int64_t playerLv, double fixRate);

// The temperament caption of a role template ("外向型" ...); "" for a preference outside 1-5.
std::string temperamentOf(int64_t roleTid);
// The passive id of a passive list entry (the text before the first ":"); none for an entry
// that does not read.
std::optional<int64_t> passiveIdOf(const Json& entry);

// The card picture of a role template at a charm level: "role/card_role_" + the template's `img`
// entry of that level (entries split at "|") + ".jpg"; none without the row or the entry.
std::optional<std::string> cardPictureOf(std::int64_t roleTid, std::int64_t charmLv);

void reset();

}  // namespace scene::roleinfo
