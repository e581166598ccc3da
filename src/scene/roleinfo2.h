// The profile card, whose screen is still a stand-in: its opening records the call with the record
// shown, the paged flag and the chat flag, and runs the one-shot `afterEnter` on the frame after it
// opened, as the card does after its entrance; the gift action records its call. The builders of
// the records that open the card are built. Owns the log of those calls and the hook; the settings
// menu's profile row, the hub and the small player card open it, the recruitment failure sets the
// hook.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::roleinfo2 {

struct State {
    // Run once on the frame after the next card has entered, then cleared; a hook set while no
    // card opens stays until the next card.
    std::function<void()> afterEnter;
};
State& state();
::scene::stubModule::Log& log();

// Opens the page on parent with the role record; the opener's onCloseRoleInfo runs when it
// closes. With isChat the main scene's bottom bar stays shown.
void create(const platform::engine::NodePtr& parent, const Json& record, bool paged,
            bool isChat = false);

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

// The gift panel for the shown record's player, on "releaseUp".
void onPresent(const std::string& event);

void reset();

}  // namespace scene::roleinfo2
