#include "scene/godBuilding.h"

#include "common/system/core.h"
#include "common/template/data/charmExp.h"
#include "common/template/gamedata.h"
#include "logic/countLv.h"
#include "platform/resets.h"

namespace scene::godBuilding {

namespace {

namespace gd = common::template_::gamedata;
namespace charmExp = common::template_::data::charmExp;

std::optional<int64_t> wholeOf(const Json& item, const char* field) {
    const auto found = item.find(field);
    if (found == item.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<int64_t>();
}

// A slogan or a name may come as a number; any value but null reads as its text.
std::string textOf(const Json& item, const char* field) {
    const auto found = item.find(field);
    if (found == item.end() || found->is_null()) return "";
    return found->is_string() ? found->get<std::string>() : found->dump();
}

}  // namespace

std::optional<recruitListEntry> entryOf(const Json& item) {
    const std::optional<int64_t> charId = item.is_object() ? wholeOf(item, "charId") : std::nullopt;
    if (!charId || *charId <= 0) {
        common::system::core::print("godBuilding: a recruit list entry without a player id is "
                                    "skipped: " + item.dump());
        return std::nullopt;
    }
    recruitListEntry entry;
    entry.charId = *charId;
    entry.charName = textOf(item, "charName");
    entry.charmExp = wholeOf(item, "charmExp").value_or(0);
    entry.slogan = textOf(item, "slogan");
    entry.fansCount = wholeOf(item, "fansCount").value_or(0);
    entry.recruitCnt = wholeOf(item, "recruitCnt").value_or(0);
    return entry;
}

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) ::scene::stubModule::makeSubWidget(module, "scene/godBuilding", log());
    return module;
}

void addBtnList(const Json& list) {
    ::scene::stubModule::record(log(), "addBtnList", {list});
    State& s = state();
    if (!list.is_array()) {
        common::system::core::print("godBuilding: the recruit list is no list: " + list.dump());
        return;
    }
    bool any = false;
    for (const Json& item : list) {
        std::optional<recruitListEntry> entry = entryOf(item);
        if (!entry) continue;
        entry->page = s.recruit_page + 1;
        s.btnList.push_back(std::move(*entry));
        any = true;
    }
    if (any) ++s.recruit_page;
}

Json recruitOffer(Json record, int64_t recruitCnt) {
    if (!record.is_object()) record = Json::object();
    // Another player's summary record carries charm experience 0, so this is level 1 in
    // practice; a record that does carry its experience is priced at its own level.
    const int64_t level = logic::countLv::getCharmLv(wholeOf(record, "charmExp")).lv;
    const common::template_::Table* levels = gd::table("charmExp");
    const common::template_::templateRow* row = gd::row("charmExp", level);
    record["needGold"] = levels ? charmExp::recruitPrice(*levels, level, recruitCnt) : 0;
    record["needIntimate"] = row ? row->integer("dear") : 0;
    return record;
}

void reset() {
    state() = State{};
    log() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::godBuilding
