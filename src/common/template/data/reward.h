// The reward bundles, read through the data root as "reward": named goods written as one
// `rewardItemList` text of entries "code,template,count" joined by ";". Here too: the reader of
// that text and what each screen shows of a bundle, with the words, pictures and counts of its
// entries. The server grants the goods; these only show them. An entry whose template has no row
// is skipped, a malformed one is printed and skipped, and the others are still shown. The load
// check refuses an id outside the bundles' blocks and a bundle that does not decode into 1 to 12
// entries.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::reward {

// The table's fields in position order.
const Schema& schema();

// Entry codes.
inline constexpr int64_t codePack = 0;  // the whole bundle as one pack; never written
inline constexpr int64_t codeGold = 1;
inline constexpr int64_t codeCrystals = 2;
inline constexpr int64_t codeStamina = 3;
inline constexpr int64_t codeCharm = 4;
inline constexpr int64_t codeExp = 5;
inline constexpr int64_t codeItem = 6;
inline constexpr int64_t codeBadge = 7;
inline constexpr int64_t codeBadgeCrystals = 8;
inline constexpr int64_t codeDiamonds = 9;
inline constexpr int64_t codeEquip = 10;
inline constexpr int64_t codeStone = 11;

struct entry {
    int64_t code = 0;
    int64_t id = 0;
    int64_t count = 0;
    bool operator==(const entry&) const = default;
};

// Every entry of the text, or nothing (with the reason) when one is not three whole numbers.
std::optional<std::vector<entry>> decodeItemList(std::string_view text, std::string* why = nullptr);
// The bundle's entries in order; a malformed entry is printed and skipped, the others kept.
std::vector<entry> entriesOf(const templateRow& bundle);

// The table a code's template id names ("item", "badge", "equip", "magicStone"); "" for the
// currencies and the pack.
std::string tableOfCode(int64_t code);

// The screens that show bundles.
enum class reader { questBoard, calendar, mailbox, invitation, vipPopup };

// What a screen shows of a bundle: the quest board and the mailbox show a bundle with a pack image
// as the one entry "0,0,0"; the quest board and the calendar show the first entry only; the other
// screens every entry. Entries whose template has no row are left out.
std::vector<entry> shownEntries(reader screen, const templateRow& bundle);
// The same for a bundle id; nothing for an id without a row (0 included).
std::vector<entry> shownEntries(reader screen, int64_t bundleId);

// The mailbox draws a single entry at full size, several (or a pack) at half size.
bool mailboxFullSize(const std::vector<entry>& shown);

// The words, picture and count text of a shown entry on a screen:
//   currencies by screen ("金币", "晶石"/"魔晶"/"魔晶石", "活跃", "魅力值", "经验", "钻石");
//   items, equipment and stones by their rows' `name` and "item/icon_item_<icon>.png"; badges and
//   their crystals by the badge's name (+ "碎片" in the VIP popup, + "结晶" elsewhere) and circle
//   picture; the pack by the bundle's `info` and "item/gift_<icon>.png".
std::string entryName(reader screen, const entry& shown, const templateRow& bundle);
std::string entryImage(reader screen, const entry& shown, const templateRow& bundle);
// "x" + count ("结晶x" + count for crystals on the calendar); the VIP popup writes "×" + count,
// gold from 10000 on in units of 10000 with "万" (15000 gives "×1.5万").
std::string countText(reader screen, const entry& shown);

}  // namespace common::template_::data::reward
