/*
 * Keeps a copy of the `Setting` table in memory and answers reads from that copy alone.
 * `initSetting` swaps in a freshly read copy, and `saveSetting` carries single changes to both
 * table and copy. Saving relies on the copy matching the table, so loading has to come first.
 */
#include "logic/setting.h"
#include "platform/resets.h"

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "common/db.h"

namespace logic::setting {
namespace {

SettingMap& map() {
    static SettingMap instance;
    return instance;
}

}  // namespace

const SettingMap& UserSetting() { return map(); }

std::optional<std::string> value(const std::string& name) {
    const auto found = map().find(name);
    if (found == map().end()) return std::nullopt;
    return found->second;
}

// A text is returned bare, since `dump` would put quotes round it; lists and objects do go through
// `dump`.
std::string settingText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number()) return common::system::core::numberText(value.get<double>());
    if (value.is_null()) return "nil";
    return value.dump();
}

bool initSetting() {
    const db::QueryResult read = db::query(db::fDB(), "SELECT name, val FROM Setting");
    if (!read.ok) return false;
    // Rows are gathered apart and then replace the map as a whole, so keys no longer in the table
    // disappear.
    SettingMap loaded;
    for (const db::Row& row : read.rows) {
        const auto name = row.find("name");
        if (name == row.end()) continue;  // a row without a name is no setting
        const auto text = row.find("val");
        loaded[name->second] = text == row.end() ? "" : text->second;
    }
    map() = std::move(loaded);
    // The audio unit sits below the settings store and reads the saved volume through this.
    AudioEngine::setSavedMusicVolumeReader([] { return value("musicVolume"); });
    return true;
}

bool saveSetting(const std::string& name, const Json& value) {
    SettingMap& current = map();
    // Null is handled before `settingText` is reached, so it removes the key instead of storing
    // "nil".
    if (value.is_null()) {
        if (!db::exec(db::fDB(), "DELETE FROM Setting WHERE name = ?", {name})) return false;
        current.erase(name);
        return true;
    }
    const std::string text = settingText(value);
    // The map, not the table, decides between UPDATE and INSERT.
    const bool present = current.count(name) > 0;
    const bool written =
        present ? db::exec(db::fDB(), "UPDATE Setting SET val = ? WHERE name = ?", {text, name})
                : db::exec(db::fDB(), "INSERT INTO Setting(name, val) VALUES (?, ?)", {name, text});
    if (!written) return false;
    current[name] = text;
    return true;
}

void reset() { map().clear(); }

TAVO_RESET(reset);

}  // namespace logic::setting
