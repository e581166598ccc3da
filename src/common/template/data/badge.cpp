#include "common/template/data/badge.h"

#include <cmath>
#include <map>
#include <set>

#include "common/system/core.h"
#include "common/template/listtext.h"

namespace common::template_::data::badge {

namespace {

std::optional<TableFault> checkBadges(const Table& badges);

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"badge",
                              {{"id", integer},
                               {"name", text},
                               {"describe", text},
                               {"quality", integer},
                               {"firstGift", integer},
                               {"expchange", integer},
                               {"fragment", integer},
                               {"img", text},
                               {"type", integer},
                               {"badgeType", integer},
                               {"factions", integer},
                               {"skill", integer},
                               {"satk", integer},
                               {"sdef", integer},
                               {"shp", integer},
                               {"nextBadge", integer},
                               {"growID", text},
                               {"exp", integer},
                               {"gold", integer},
                               {"effects1", text},
                               {"effects2", text},
                               {"remarks", text},
                               {"animId", integer},
                               {"hurtAnimId", integer},
                               {"skillHurtAnimId", integer},
                               {"hurtAnimId2", integer},
                               {"skillHurtAnimId2", integer},
                               {"dialogue01", text},
                               {"dialogue02", text},
                               {"dialogue03", text},
                               {"skillUpgradeGroup", integer},
                               {"exploreType", integer},
                               {"atkAddLimit", integer},
                               {"defAddLimit", integer},
                               {"hpAddLimit", integer},
                               {"skill2", integer},
                               {"atkAdd", integer},
                               {"defAdd", integer},
                               {"hpAdd", integer},
                               {"groupId", integer},
                               {"skillPercent", integer},
                               {"passive", text},
                               {"hide", integer},
                               {"imgOffsetX", integer},
                               {"chapter", text}},
                              checkBadges};
    return table;
}

namespace {

struct element {
    const char* name;
    const char* stem;
};
const element* elementOf(int64_t code) {
    static const element elements[] = {{"水", "shui"}, {"火", "huo"}, {"木", "mu"}, {"雷", "lei"}};
    return code >= water && code <= thunder ? &elements[code - 1] : nullptr;
}

// Where the chain from badge first meets an id it passed, or nothing.
std::optional<int64_t> chainRepeat(const Table& badges, const templateRow& badge, int64_t* length) {
    std::set<int64_t> passed{badge.id()};
    int64_t steps = 0;
    const templateRow* at = &badge;
    while (const int64_t next = at->integer("nextBadge")) {
        const templateRow* named = badges.find(next);
        if (!named) break;
        if (!passed.insert(next).second) {
            if (length) *length = steps;
            return next;
        }
        ++steps;
        at = named;
    }
    if (length) *length = steps;
    return std::nullopt;
}

std::optional<TableFault> checkBadges(const Table& badges) {
    for (const auto& [id, row] : badges.data) {
        std::string why;
        if (!decodeGrowId(row.text("growID"), &why)) return TableFault{id, "growID", why};
        if (const int64_t next = row.integer("nextBadge")) {
            if (auto fault = missingRowFault(badges, row, "nextBadge", next)) return fault;
        }
    }
    for (const auto& [id, row] : badges.data) {
        if (const auto repeat = chainRepeat(badges, row, nullptr)) {
            return TableFault{id, "nextBadge",
                              "the awakening chain comes back to " + std::to_string(*repeat)};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string elementName(int64_t factions) {
    const element* found = elementOf(factions);
    return found ? found->name : "";
}

std::string elementStem(int64_t factions) {
    const element* found = elementOf(factions);
    return found ? found->stem : "";
}

std::string elementFrame(int64_t factions) {
    return "Image/huanshenkuang" + std::to_string(factions) + ".png";
}

std::string elementMark(int64_t factions) {
    return "Image/icon_nature_" + std::to_string(factions) + ".png";
}

std::string dispelMark(int64_t factions) {
    const element* found = elementOf(factions);
    return found ? "dispel/" + std::string(found->stem) + ".png" : "";
}

std::string qualityFrame(int64_t quality) {
    return "Image/icon_charm_" + std::to_string(quality) + ".png";
}

std::string circleIcon(const templateRow& badge) {
    return "Image/icon_circle_" + badge.text("img") + ".png";
}

std::string figureImage(const templateRow& badge) {
    return "Image/icon_npc_" + badge.text("img") + ".png";
}

std::optional<growId> decodeGrowId(std::string_view text, std::string* why) {
    std::string reason;
    const auto numbers = listtext::wholes(text, ',', &reason);
    if (!numbers || numbers->size() != 2) {
        if (why) {
            *why = listtext::inQuotes(text) + " is not two whole numbers joined by \",\"";
        }
        return std::nullopt;
    }
    return growId{(*numbers)[0], (*numbers)[1]};
}

std::optional<growId> growIdOf(const templateRow& badge, std::string* error) {
    std::string why;
    const auto decoded = decodeGrowId(badge.text("growID"), &why);
    if (!decoded) fieldFault("badge", badge, "growID", why, error);
    return decoded;
}

std::optional<int64_t> passiveOf(const templateRow& badge) {
    const std::string text = badge.text("passive");
    if (text.empty()) return std::nullopt;
    const std::optional<int64_t> id = listtext::toWhole(text);
    if (!id) fieldFault("badge", badge, "passive", listtext::inQuotes(text) + " is not an id");
    return id;
}

std::vector<int64_t> chaptersOf(const templateRow& badge) {
    std::vector<int64_t> chapters;
    for (const std::string& piece : listtext::split(badge.text("chapter"), ',')) {
        if (const std::optional<int64_t> id = listtext::toWhole(piece)) {
            chapters.push_back(*id);
        } else {
            fieldFault("badge", badge, "chapter", listtext::inQuotes(piece) + " is not an id");
        }
    }
    return chapters;
}

int64_t strengtheningCap(int64_t limit, int64_t limitBreak) {
    const double scale = 1 + static_cast<double>(limitBreak) * 0.2;
    const double cap = std::floor(static_cast<double>(limit) * scale);
    return listtext::wholeOf(cap).value_or(0);
}

std::vector<creatable> creationList(const Table& badges, const crystalList& fragmentList,
                                    int64_t element) {
    const crystalList& held = fragmentList;
    std::vector<creatable> list;
    for (const auto& [id, row] : badges.data) {
        if (row.integer("badgeType") != typeTeam || row.integer("animId") <= 0 ||
            row.integer("fragment") == 0 || row.integer("hide") != 0) {
            continue;
        }
        if (element != 0 && row.integer("factions") != element) continue;
        const auto found = held.find(id);
        creatable entry{&row, found == held.end() ? 0 : found->second, row.integer("fragment"), ""};
        entry.text = std::to_string(entry.held) + ":" + std::to_string(entry.need);
        list.push_back(std::move(entry));
    }
    return list;
}

int64_t creatableCount(const Table& badges, const crystalList& fragmentList) {
    int64_t count = 0;
    for (const auto& [id, held] : fragmentList) {
        const templateRow* row = badges.find(id);
        if (!row) continue;
        const int64_t need = row->integer("fragment");
        if (need > 0 && held > 0) count += held / need;
    }
    return count;
}

int64_t awakeningsLeft(const Table& badges, const templateRow& badge) {
    int64_t length = 0;
    if (const auto repeat = chainRepeat(badges, badge, &length)) {
        common::system::core::print("badge " + std::to_string(badge.id()) +
                                    " nextBadge: the awakening chain comes back to " +
                                    std::to_string(*repeat));
    }
    return length;
}

stars starsOf(const Table& badges, const templateRow& badge) {
    const int64_t quality = badge.integer("quality");
    return {quality, quality + awakeningsLeft(badges, badge)};
}

}  // namespace common::template_::data::badge
