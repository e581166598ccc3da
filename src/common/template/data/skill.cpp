/*
 * Works out which skill a badge casts, at what level and for how much SP, and decodes the
 * parameter texts of skill rows. badgeSkill finds the first and second rows through skillTable and
 * splits one badge level between them, with costAt and limitOf reading their numbers from
 * castFieldsOf. That function fills a block on the row at the first read, and later reads reuse
 * it. highestSkillLevel applies the same limits, so it agrees with the split.
 */
#include "common/template/data/skill.h"

#include <algorithm>
#include <memory>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"
#include "common/template/tableHandle.h"

namespace common::template_::data::skill {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "skill", {{"id", integer},           {"name", text},       {"group", integer},
                  {"type", integer},         {"level", integer},   {"sp", integer},
                  {"description", text},     {"specialPng", text}, {"targetClass", integer},
                  {"propName", text},        {"propNum", text},    {"skillres", integer},
                  {"releaseNum", integer},   {"blowNum", integer}, {"buff1", integer},
                  {"rate1", integer},        {"buff2", integer},   {"rate2", integer},
                  {"buff3", integer},        {"rate3", integer},   {"sound", text},
                  {"remark", text},          {"needSp", integer},  {"reduceSp", integer},
                  {"lvLimit", integer},      {"noAnim", integer},  {"skillUpgradeGroup", integer},
                  {"skillhurtanimid", text}, {"noMove", integer}}};
    return table;
}

bool needsChosenCell(std::string_view propName) {
    return propName == "blow" || propName == "selectChange" || propName == "changTo" ||
           propName == "burst";
}

namespace {

// Found by name once per load: every badge fighter's set-up reads its skill rows.
gamedata::tableHandle skillTable{"skill"};

// Linear in the level: needSp 100 and reduceSp 5 give 100 at level 1, 90 at level 3 and 105 at
// level 0.
int64_t costAt(const templateRow& skill, int64_t level) {
    const castFields& fields = castFieldsOf(skill);
    return fields.needSp - (level - 1) * fields.reduceSp;
}

// A `lvLimit` below 1 would make every level "above the limit"; such a row counts as limit 1.
int64_t limitOf(const templateRow& skill) {
    return std::max<int64_t>(castFieldsOf(skill).lvLimit, 1);
}

const templateRow* secondOf(const templateRow& badge) {
    const int64_t id = badge::setUpFieldsOf(badge).skill2;
    // 0 means the badge has no second skill and is passed over silently; another id without a row
    // is printed.
    if (id == 0) return nullptr;
    const templateRow* second = skillTable.row(id);
    if (!second) {
        common::system::core::print("badge " + std::to_string(badge.id()) + " skill2: skill " +
                                    std::to_string(id) + " has no row");
    }
    return second;
}

}  // namespace

std::optional<badgeSkillInfo> badgeSkill(const templateRow& badge, std::optional<int64_t> skillLv) {
    const templateRow* first = skillTable.row(badge::setUpFieldsOf(badge).skill);
    if (!first) return std::nullopt;
    // A level of 0 stays 0 (it costs one step more than level 1), as the battle builds it.
    const int64_t level = std::max<int64_t>(skillLv.value_or(1), 0);
    const int64_t firstLimit = limitOf(*first);
    badgeSkillInfo info;
    info.first = first;
    info.second = secondOf(badge);
    info.skill = first;
    // The limit level itself already wakes the second skill at level 1. With a limit of 5, level 7
    // gives first 5 and second 7 - 5 + 1 = 3.
    if (level >= firstLimit) {
        info.firstLevel = firstLimit;
        info.secondLevel = level - firstLimit + 1;
    } else {
        info.firstLevel = level;
    }
    info.cost = costAt(*first, info.firstLevel);
    // secondLevel may have been set above although there is no second row; clearing it keeps it 0
    // whenever the first skill is the one cast.
    if (!info.second || info.secondLevel == 0) {
        info.secondLevel = 0;
        return info;
    }
    // Capped after the split, so levels beyond both limits change neither the skill nor the cost.
    info.secondLevel = std::min(info.secondLevel, limitOf(*info.second));
    info.skill = info.second;
    info.cost += costAt(*info.second, info.secondLevel);
    return info;
}

int64_t highestSkillLevel(const templateRow& badge) {
    const templateRow* first = gamedata::row("skill", badge.integer("skill"));
    if (!first) return 0;
    const templateRow* second = secondOf(badge);
    // The second skill's level 1 falls on the first's limit, hence the minus 1: limits 5 and 4
    // give 8, where badgeSkill computes 8 - 5 + 1 = 4.
    return limitOf(*first) + (second ? limitOf(*second) - 1 : 0);
}

std::optional<std::vector<std::vector<double>>> decodePropNum(std::string_view text,
                                                              std::string* why) {
    std::vector<std::vector<double>> parts;
    for (const std::string& part : listtext::split(text, ';')) {
        // One bad part rejects the whole text, and the parts read before it are dropped. why is
        // written on failure and may be null.
        const auto values = listtext::numbers(part, ',');
        if (!values) {
            if (why) *why = "part \"" + part + "\" is not numbers joined by \",\"";
            return std::nullopt;
        }
        parts.push_back(*values);
    }
    return parts;
}

std::optional<std::vector<std::vector<double>>> propNum(const templateRow& skill,
                                                        std::string* error) {
    std::string why;
    auto parts = decodePropNum(skill.text("propNum"), &why);
    if (!parts) fieldFault("skill", skill, "propNum", why, error);
    return parts;
}

std::string specialPngFile(const templateRow& skill) {
    const std::string name = skill.text("specialPng");
    return name.empty() ? "" : "skill/" + name + ".png";
}

const castFields& castFieldsOf(const templateRow& skill) {
    // The row is const, yet its cast is filled on first use. The returned reference points into
    // that block, so it must not be kept past a replacement of cast.
    if (!skill.cast) {
        auto fields = std::make_shared<castFields>();
        fields->name = skill.text("name");
        fields->sound = skill.text("sound");
        fields->skillres = skill.integer("skillres");
        fields->hurtAnim = listtext::toWhole(skill.text("skillhurtanimid"));
        fields->blowNum = skill.integer("blowNum");
        fields->noMove = skill.integer("noMove");
        fields->specialPng = specialPngFile(skill);
        // A failed decode is not reported here: parts stays empty, the reason waits in fault, and
        // the block is kept, so later calls do not decode again.
        fields->parts = decodePropNum(skill.rule().propNum, &fields->fault);
        fields->needSp = skill.integer("needSp");
        fields->reduceSp = skill.integer("reduceSp");
        fields->lvLimit = skill.integer("lvLimit");
        skill.cast = std::move(fields);
    }
    return *skill.cast;
}

}  // namespace common::template_::data::skill
