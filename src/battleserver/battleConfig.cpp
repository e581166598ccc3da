/*
 * Builds the server's settings in one process-wide instance from a JSON document and environment
 * variables, the environment taking precedence setting by setting. Loading picks a path, reads and
 * parses the file, then hands the document to the same validation that callers with a ready
 * document use. Values are gathered in a local copy and replace the shared instance only after
 * every one has passed, so a refused load leaves the earlier settings as they were. Refusal texts
 * carry setting names, ranges and the path, but no setting's value.
 */
#include "battleserver/battleConfig.h"
#include "platform/resets.h"

#include <cstdlib>
#include <optional>

#include "common/template/templateRow.h"
#include "platform/engine/fileutils.h"

namespace battleConfig {
namespace {

// A function-local static is built on the first call, so it is usable whatever the order in which
// static objects of other files are initialised.
Settings& mutableSettings() {
    static Settings instance;
    return instance;
}

const std::vector<SettingName> names = {
    {"LISTENPORT", "TAVO_BATTLE_LISTENPORT"},     {"SERVER_IP", "TAVO_BATTLE_SERVER_IP"},
    {"SERVER_PORT", "TAVO_BATTLE_SERVER_PORT"},   {"REGISTER_TEXT", "TAVO_BATTLE_REGISTER_TEXT"},
    {"RETRY_PERIOD", "TAVO_BATTLE_RETRY_PERIOD"}, {"TICK_PERIOD", "TAVO_BATTLE_TICK_PERIOD"},
    {"FOREIGN_LINKS", "TAVO_BATTLE_FOREIGN_LINKS"},
};

// The keys that apply() passes are all in the table, so its lookups end inside the loop.
const SettingName& nameOf(const char* key) {
    for (const SettingName& name : names)
        if (std::string(name.key) == key) return name;
    return names.front();
}

// The setting's value: its environment variable when set and not empty, else the file's member.
std::optional<Json> valueOf(const Json& document, const SettingName& name) {
    // The variable's value is wrapped as a JSON string, unparsed: TICK_PERIOD=100 gives "100",
    // even where the file holds the number 50.
    if (const char* text = std::getenv(name.environment); text && *text) return Json(text);
    const auto found = document.find(name.key);
    // A JSON null counts as absent, so an optional setting written as null gets its default.
    if (found == document.end() || found->is_null()) return std::nullopt;
    return *found;
}

std::string where(const SettingName& name) {
    return std::string("setting ") + name.key + " (environment " + name.environment + ")";
}

// Always returns false, so a caller can record the reason and fail in one statement; a null why
// drops the text.
bool refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// A whole number in [low, high]; from the environment it comes as text.
bool takeNumber(const Json& document, const char* key, std::int64_t low, std::int64_t high,
                std::int64_t& out, std::string* why) {
    const SettingName& name = nameOf(key);
    const std::optional<Json> value = valueOf(document, name);
    if (!value) return refuse(why, where(name) + " is not set");
    const std::optional<std::int64_t> number = common::template_::wholeNumber(*value);
    if (!number || *number < low || *number > high)
        return refuse(why, where(name) + " must be a whole number from " + std::to_string(low) +
                               " to " + std::to_string(high));
    out = *number;
    return true;
}

// The same for a setting that may be left out: the default then.
bool takeOptionalNumber(const Json& document, const char* key, std::int64_t low, std::int64_t high,
                        std::int64_t fallback, std::int64_t& out, std::string* why) {
    // Only absence selects the default: FOREIGN_LINKS at 20000 is present, goes on to takeNumber
    // and is refused for exceeding 10000.
    if (!valueOf(document, nameOf(key))) {
        out = fallback;
        return true;
    }
    return takeNumber(document, key, low, high, out, why);
}

bool takeText(const Json& document, const char* key, std::string& out, std::string* why) {
    const SettingName& name = nameOf(key);
    const std::optional<Json> value = valueOf(document, name);
    // An empty text is the packaged placeholder: not set.
    if (!value || (value->is_string() && value->get_ref<const std::string&>().empty()))
        return refuse(why, where(name) + " is not set");
    // Only a value from the file can fail here, such as a bare number, since environment values
    // are already strings.
    if (!value->is_string()) return refuse(why, where(name) + " must be a text");
    out = value->get<std::string>();
    return true;
}

}  // namespace

const std::vector<SettingName>& settingNames() { return names; }

std::string configPath(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* path = std::getenv(kConfigEnvironment); path && *path) return path;
    return platform::engine::resourceRoot() + "battleServer.json";
}

bool apply(const Json& document, std::string* why) {
    if (!document.is_object()) return refuse(why, "the settings are not a JSON object");
    Settings read;
    std::int64_t listenPort = 0;
    std::int64_t serverPort = 0;
    std::int64_t foreignLinks = 0;
    // The chain stops at the first failure, so why describes the earliest unsound setting in this
    // order.
    const bool sound =
        takeNumber(document, "LISTENPORT", 0, 65535, listenPort, why) &&
        takeText(document, "SERVER_IP", read.SERVER_IP, why) &&
        takeNumber(document, "SERVER_PORT", 1, 65535, serverPort, why) &&
        takeText(document, "REGISTER_TEXT", read.REGISTER_TEXT, why) &&
        takeNumber(document, "RETRY_PERIOD", 1, 86'400'000, read.RETRY_PERIOD, why) &&
        takeNumber(document, "TICK_PERIOD", 1, 60'000, read.TICK_PERIOD, why) &&
        takeOptionalNumber(document, "FOREIGN_LINKS", 0, 10'000, kDefaultForeignLinks,
                           foreignLinks, why);
    if (!sound) return false;
    // The ranges checked above make these narrowing casts lossless.
    read.FOREIGN_LINKS = static_cast<int>(foreignLinks);
    read.LISTENPORT = static_cast<int>(listenPort);
    read.SERVER_PORT = static_cast<int>(serverPort);
    mutableSettings() = std::move(read);
    return true;
}

bool load(const std::string& givenPath, std::string* why) {
    const std::string path = configPath(givenPath);
    const std::optional<std::string> text = platform::engine::readFile(path);
    // The file must be readable even when the environment supplies every setting.
    if (!text) return refuse(why, "the settings file " + path + " cannot be read");
    const Json document = platform::readJsonOrDiscarded(*text);
    if (document.is_discarded()) return refuse(why, "the settings file " + path + " is not JSON");
    if (!apply(document, why)) {
        // The path is appended here because apply() knows only the document, not where it came
        // from.
        if (why) *why += " in " + path + " or the environment";
        return false;
    }
    return true;
}

const Settings& settings() { return mutableSettings(); }
void set(Settings settings) { mutableSettings() = std::move(settings); }
void reset() { mutableSettings() = Settings{}; }

TAVO_RESET(reset);

}  // namespace battleConfig
