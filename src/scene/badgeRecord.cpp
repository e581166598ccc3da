// The reads of an owned badge's record; see badgeRecord.h.
#include "scene/badgeRecord.h"

#include "common/template/gamedata.h"
#include "logic/userdata.h"
#include "scene/badgeMarks.h"

namespace scene::badgeRecord {

using common::template_::templateRow;

// The pointer leads into the shared list itself, so it must not be kept past a change that erases
// the badge, such as a sale.
const Json* recordOf(std::int64_t id) {
    const auto& owned = logic::userdata::data().BadgeList;
    const auto it = owned.find(id);
    return it == owned.end() ? nullptr : &it->second;
}

std::int64_t whole(const Json& record, const char* key) {
    // Checked first because `value` needs an object.
    if (!record.is_object()) return 0;
    return common::template_::wholeNumber(record.value(key, Json())).value_or(0);
}

const templateRow* templateOf(const Json& record) {
    return common::template_::gamedata::row("badge", whole(record, "tid"));
}

const templateRow* templateOf(std::int64_t id) {
    const Json* record = recordOf(id);
    return record ? templateOf(*record) : nullptr;
}

// The extra experience is added before the lookup, so a caller can preview a level without
// touching the record. The record must be an object; absent break fields are passed on as null.
logic::countLv::levelResult levelOf(const Json& record, std::int64_t extraExp) {
    return logic::countLv::getBadgeLv(whole(record, "tid"), whole(record, "exp") + extraExp,
                                      record.value("breakTime", Json()),
                                      record.value("limitBreak", Json()));
}

// Reading the place through `badgeMarks::of` makes an entry for a badge that has none, and `index`
// is then 0.
Json pageInfo(std::int64_t id) {
    const Json* record = recordOf(id);
    if (!record) return nullptr;
    return Json{{"badgeTid", record->value("tid", Json())},
                {"badgeExp", record->value("exp", Json())},
                {"badgeBreakTime", record->value("breakTime", Json())},
                {"index", badgeMarks::of(id).index},
                {"badgeSkillLv", record->value("skillLv", Json())},
                {"badgeId", id},
                {"badgeInfo", *record}};
}

Json pageInfoAt(const std::vector<std::int64_t>& list, std::int64_t index) {
    // The range is tested while the index is still signed, since a negative one would turn huge in
    // the cast below. Index 1 reads the first entry.
    if (index < 1 || index > static_cast<std::int64_t>(list.size())) return nullptr;
    return pageInfo(list[static_cast<std::size_t>(index - 1)]);
}

badge_info::Opener pagingOpener(Json (*byIndex)(std::int64_t index), void (*onClose)()) {
    badge_info::Opener opener;
    // The function pointer is captured by value, so the opener may outlive this call. A null
    // record becomes an empty optional, which marks the end of paging.
    opener.getBadgeInfoByIndex = [byIndex](std::int64_t index)
        -> std::optional<badge_info::PageInfo> {
        const Json record = byIndex(index);
        if (record.is_null()) return std::nullopt;
        return badge_info::pageInfoOf(record);
    };
    opener.onCloseBadgeInfo = onClose;
    return opener;
}

}  // namespace scene::badgeRecord
