// The settings store: the device's saved choices and login facts (`loginToken`, `loginServer`,
// `loginType`, `screenOn`, `chatAllow`, `audioAllow`, `barrage`, `musicVolume`, `effectVolume`) as
// text by key. Owns the map `UserSetting`, loaded once from the `Setting` table of the file
// database by the game start and changed only by `saveSetting`, which writes the table first and
// the map second, so a failed write leaves the map as it was. Values, the login token among them,
// are never printed.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/json.h"

namespace logic::setting {

using SettingMap = std::map<std::string, std::string>;

// The saved settings; a key is present exactly when its row exists.
const SettingMap& UserSetting();
// The saved text of a key, or nothing when it was never saved or was removed.
std::optional<std::string> value(const std::string& name);

// Replaces the map by the rows of `Setting` (the last of two rows with one name wins). False
// when the table cannot be read; the map is then left as it was.
bool initSetting();

// Inserts, updates or (value null) deletes the row of the key, then keeps the map in step. A
// number is stored as its shortest text ("0.5", "1"). False when the statement failed.
bool saveSetting(const std::string& name, const Json& value);

// The text under which a value is saved.
std::string settingText(const Json& value);

// Empties the map (tests).
void reset();

}  // namespace logic::setting
