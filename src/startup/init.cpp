/*
 * Takes the game from its first settings to the server scene. load opens the databases, reads the
 * saved volumes and runs the unit loaders by name, then asks for the channel list; the game goes
 * on from the answer, which offers a retry, shows a closing tip or runs main. main fills the
 * template lists, seeds the random generators, sets up audio and changes the scene. Progress is
 * kept in the single State behind state(), and the loader table behind loaders() can be changed by
 * callers until reset rebuilds it. A check of the battle point table, a base nine conversion and a
 * string escape stand apart from that path.
 */
#include "startup/init.h"
#include "platform/resets.h"

#include <cstdlib>
#include <limits>
#include <set>

#include "client/AudioEngine.h"
#include "battle/data.h"
#include "client/bridge.h"
#include "common/system/core.h"
#include "common/template/data/gametemplate.h"
#include "common/template/equipSources.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"
#include "client/config.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "client/name.h"
#include "handler/all.h"
#include "logic/init.h"
#include "handler/nc.h"
#include "common/db.h"
#include "logic/fileManager.h"
#include "logic/http.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "logic/video.h"
#include "scene/login/serverlist.h"
#include "platform/engine/director.h"
#include "platform/engine/random.h"
#include "platform/host/host.h"
#include "client/popup.h"
#include "scene/campaignHooks.h"
#include "scene/bigScreen/game.h"
#include "scene/loadingMin.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace init {

namespace {

namespace core = common::system::core;
namespace host = platform::host;
namespace listtext = common::template_::listtext;
using common::template_::Table;
using common::template_::templateRow;

// The effects preloaded at the start of the game.
std::vector<std::string> preloadedEffects() {
    // The zero is put in only below ten, giving system_09 and then system_10; the voice names stop
    // at 3, so their zero can be fixed.
    std::vector<std::string> names;
    for (int i = 1; i <= 15; ++i) {
        names.push_back(std::string("system_") + (i < 10 ? "0" : "") + std::to_string(i));
    }
    for (int i = 1; i <= 3; ++i) names.push_back("voice_0" + std::to_string(i));
    return names;
}

// Empty both when nothing is saved and when the text is no number, so a caller keeps its default
// either way; only the second case is printed.
std::optional<double> settingNumber(const std::string& name) {
    const auto text = logic::setting::value(name);
    if (!text) return std::nullopt;
    const auto number = listtext::toNumber(*text);
    if (!number) core::print("saved", name, "is not a number; the default stays");
    return number;
}

// A saved volume: a number from 0 to 1; any other number reads 1.
std::optional<double> savedVolume(const std::string& name) {
    // An absent setting passes through as empty and is not turned into 1. A number below the range
    // also reads 1: a saved -0.2 gives full volume, not silence.
    const std::optional<double> volume = settingNumber(name);
    if (!volume || (*volume >= 0 && *volume <= 1)) return volume;
    core::print("saved " + name + " is not between 0 and 1; it reads 1");
    return 1.0;
}

// iOS devices with at most 512 MB in all and under 180 MB free run without hurt animations.
void checkLowMemory() {
    // Without a total there is nothing to judge, and the flag stays as it was.
    const auto total = bridge::getDeviceMemory();
    if (!total) return;
    const auto freeMegabytes = bridge::getDeviceMemoryFree();
    // The total comes in bytes and is divided down to megabytes, while the free figure is compared
    // as megabytes already: 536870912 bytes is exactly 512 and still counts as low. An unknown
    // free figure counts as not low.
    const bool low = *total / (1024.0 * 1024.0) <= 512 && freeMegabytes && *freeMegabytes < 180;
    if (low) logic::userdata::data().lowMemory = true;
}

// The local databases and the settings store; false (printed) when the start cannot go on.
bool loadDatabases() {
    // The program opens them before anything else; they are opened here when it has not.
    if (!logic::db::fDB().connection && !logic::db::startDatabases()) {
        core::print("game start: the local databases cannot be opened; the game does not start");
        return false;
    }
    // Must come before load reads the saved volumes, which go through logic::setting.
    if (!logic::setting::initSetting()) {
        core::print("game start: the saved settings cannot be read");
        return false;
    }
    // The campaign battle's journal; its resume file belongs to the logged-in character and the
    // running bundle. A journal that cannot be made only loses the resume of a battle.
    battle::data::setResumeOwner({[] { return logic::userdata::data().UserInfo.number("id"); },
                                  [] { return config::scriptsVersion(); }});
    if (!battle::data::battleDbInit()) core::print("game start: the battle journal is not kept");
    return true;
}

// A unit that is compiled in and needs nothing at load.
bool loaded() { return true; }

// The handler modules, with the spinner's listener and the campaign's hooks installed first.
bool loadHandlers() {
    scene::loadingMin::install();
    scene::campaignHooks::install();
    return handler::all::load(scene::bigScreen::game::exports());
}

// The units' own loaders. The label styles, the outlined label, the shader names and the name
// tables have nothing to load in the headless client, so they have none.
std::map<std::string, std::function<bool()>> ownLoaders() {
    return {
        {"core", loaded},  // loaded by the start-up script
        {"interface", loaded},
        {"table", loaded},
        {"AudioEngine", loaded},
        {"handler/init",
         [] {
             handler::init::load();
             return true;
         }},
        {"handler/all", loadHandlers},
        {"message caches", loaded},
        {"video",
         [] {
             video::load();
             return true;
         }},
        {"umeng", loaded},  // loaded by the start-up script
        {"name", [] { return ::name::load(); }},
        {"template", [] { return common::template_::gamedata::load(); }},
        {"json", loaded},
        {"http", loaded},  // loaded by the start-up script
        {"nc", loaded},
        {"fileManager", loaded},
    };
}

// Runs the loaders in the order of loadOrder and stops at the first that answers false, so later
// units are not tried. state().loaded then holds the units that did load, in order, and
// state().failedUnit the one that did not.
bool loadUnits() {
    for (const std::string& name : loadOrder()) {
        const auto found = loaders().find(name);
        // A name with no entry, or with an empty function, is printed and passed over; it does not
        // stop the start. With the table from ownLoaders, "color", "outlineLabel" and "shader" go
        // this way.
        if (found == loaders().end() || !found->second) {
            core::print("game start: no unit", name, "to load");
            continue;
        }
        if (!found->second()) {
            state().failedUnit = name;
            core::print("game start: unit", name, "did not load; the game does not start");
            return false;
        }
        state().loaded.push_back(name);
    }
    return true;
}

// main marks itself started before it does any work, so a run that breaks off midway is not begun
// again by a later channel answer.
void startGameOnce() {
    if (state().mainStarted) return;
    core::xpcall([] { main(); });
}

// The first callback asks for the list again, and another bad answer leads back here through
// onGetChannelList, so the player can retry without limit. The second leaves the game.
void retryNotice() {
    popup::notice(
        handler::nc::kRetryText, [] { getChannelList(); }, [] { host::C_exit(); },
        std::string("重试"), std::string("关闭"));
}

// "a,b" parts of a list text: the pieces of each part, split at the separator.
std::vector<std::vector<std::string>> parts(const std::string& text, char partSeparator) {
    // With '|' as the separator, "3,101|4,7" gives {"3","101"} and {"4","7"}. Pieces stay text,
    // and their number is not checked, so callers test the size before indexing.
    std::vector<std::vector<std::string>> result;
    for (const std::string& part : listtext::split(text, partSeparator)) {
        result.push_back(listtext::split(part, ','));
    }
    return result;
}

std::string pointLine(std::int64_t id, const std::string& rest) {
    return "check Failed @" + std::to_string(id) + " " + rest;
}

}  // namespace

// The names are the keys looked up in loaders(); a name added here needs an entry there to do
// anything.
const std::vector<std::string>& loadOrder() {
    static const std::vector<std::string> order = {
        "color",       "core",         "interface",   "outlineLabel",   "table", "shader",
        "AudioEngine", "handler/init", "handler/all", "message caches", "video", "umeng",
        "name",        "template",     "json",        "http",           "nc",    "fileManager"};
    return order;
}

// Handed out by reference, so an entry can be replaced before load runs. The table is built on the
// first call and again by reset.
std::map<std::string, std::function<bool()>>& loaders() {
    static std::map<std::string, std::function<bool()>> table = ownLoaders();
    return table;
}

State& state() {
    static State current;
    return current;
}

// True means that the units are loaded and the channel list has been asked for, not that the game
// has started: main runs from the answer. Each false return comes before the request, so a failed
// load never reaches main.
bool load() {
    config::load();
    core::print("update version:", config::scriptsVersion());

    if (!loadDatabases()) return false;
    deploy::state().initUserName = std::nullopt;
    // With nothing usable saved, the volume already in deploy stays. The values only wait here;
    // main hands them to AudioEngine.
    if (const auto volume = savedVolume("musicVolume")) deploy::state().musicVolume = *volume;
    if (const auto volume = savedVolume("effectVolume")) deploy::state().effectVolume = *volume;

    logic::userdata::data();  // the player state
    if (host::C_platform() == "IOS") checkLowMemory();
    if (host::C_platform() == "Windows" && deploy::state().release) {
        globals::state().DEFAULT_FONT = "zhongyi";
    }

    if (!loadUnits()) return false;

    core::print("----------------------------------------");
    host::C_IsUpdating(0);
    // Set before the request, so that the answer finds it true however soon it comes.
    state().loadedGame = true;
    getChannelList();
    return true;
}

void getChannelList() {
    // The path is joined on with nothing between, so the base must end in its own slash.
    logic::http::request(deploy::state().updateDownLoadURL + "update/channel.json",
                         onGetChannelList);
}

void onGetChannelList(const std::string&, const std::string& body, bool ok) {
    core::print("onGetChannelList", body);
    // A request that failed hands over an empty body: the player may ask again.
    const Json list = ok ? platform::readJsonOrDiscarded(body) : Json();
    // A failed request leaves a null value here, and a body that cannot be parsed or that holds,
    // say, an array is no object either; all of them end in the retry notice.
    if (!list.is_object()) {
        retryNotice();
        return;
    }
    const std::string channel = handler::init::getPlatform();
    // A tip for this platform's channel closes the way in: the notice's one callback exits, and
    // main is not run.
    if (const std::optional<std::string> tip = handler::nc::closedChannelTip(list, channel)) {
        popup::notice(*tip, [] { host::C_exit(); });
        return;
    }
    startGameOnce();
}

void main() {
    if (state().mainStarted) return;
    // Set before the work below, so a second call returns at the guard even while the first is
    // still running. mainRuns counts only the calls that got past the guard.
    state().mainStarted = true;
    ++state().mainRuns;

    initTemplate();
    logic::fileManager::clearFile();
    // Both generators start from this one number, which stays readable in state().seed.
    const unsigned seed = static_cast<unsigned>(core::localTime());
    std::srand(seed);
    platform::engine::random::seed(seed);
    state().seed = seed;
    platform::engine::Director::instance().setAnimationInterval(1.0 / 60.0);
    // The spinner and the loading scene play it; it must be registered before either can open.
    scene::tool::loadAnim("loadingmini2", 1);

    // The preloaded names carry no file ending, so the platform's suffix is set before the first
    // of them is loaded.
    AudioEngine::setEffectSuffix(AudioEngine::effectSuffixFor(host::C_platform()));
    for (const std::string& name : preloadedEffects()) AudioEngine::preloadEffect(name);
    AudioEngine::switch_(deploy::state().audioMusic, deploy::state().audioEffect);
    AudioEngine::setMusicVolume(deploy::state().musicVolume);
    AudioEngine::setEffectsVolume(deploy::state().effectVolume);

    // A saved token and a listed server: the server-select screen connects as soon as it enters.
    std::optional<int> autoIndex;
    const auto server = logic::setting::value("loginServer");
    const auto token = logic::setting::value("loginToken");
    // Both values must be there and not empty; otherwise the list is not searched and the server
    // screen opens without an automatic connection.
    if (server && token && !server->empty() && !token->empty()) {
        if (const auto serverId = listtext::toNumber(*server)) {
            const auto& list = globals::state().serverList;
            for (std::size_t i = 0; i < list.size(); ++i) {
                // An entry that is no object, or has no id, gives null and is passed over. An id
                // must be a number to match: a saved "12" finds the id 12 but not the text "12".
                const Json id = list[i].is_object() ? list[i].value("id", Json()) : Json();
                if (id.is_number() && id.get<double>() == *serverId) {
                    // The index counts from 1, so a match on the first entry gives 1.
                    autoIndex = static_cast<int>(i) + 1;
                    break;
                }
            }
        }
    }
    if (autoIndex) {
        login::serverlist::state().notShowNow = true;
        login::serverlist::state().connectIdAuto = *autoIndex;
    }
    // The scene change leaves the notice, if one stood.
    scene::sceneManager::change(scene::sceneManager::SceneType::serverScene);
}

void initTemplate() {
    common::template_::equipSources::initEquipAndMagicStoneForBattlePoint();
    initEquipAndMagicStoneForMultiBattle();
}

// Works in two passes: it gathers for each equip or magic stone row the dungeons whose reward_list
// names it, then writes each list to its row as multiList. If dungeon 5 has "3,101|4,7|3,101",
// stone row 101 and equip row 7 both get [5].
void initEquipAndMagicStoneForMultiBattle() {
    auto& registry = common::template_::data::gametemplate::gameTemplate();
    Table* equip = registry.find("equip");
    Table* stones = registry.find("magicStone");
    const Table* dungeons = registry["multiBattle"];
    if (!dungeons) return;
    // Lists are built afresh, so a second run gives the same lists.
    std::map<std::pair<Table*, std::int64_t>, Json> lists;
    for (const auto& [dungeonId, dungeon] : dungeons->data) {
        for (const auto& part : parts(dungeon.text("reward_list"), '|')) {
            if (part.size() < 2) continue;
            // Kinds other than 3 and 4 give null, as does a table the registry does not have; the
            // test below drops both along with unreadable or unknown row ids.
            Table* table = part[0] == "3" ? stones : part[0] == "4" ? equip : nullptr;
            const auto rowId = listtext::toWhole(part[1]);
            if (!table || !rowId || !table->find(*rowId)) continue;
            // A stage that names a row several times is listed once for it.
            Json& list = lists[{table, *rowId}];
            if (list.is_null()) list = Json::array();
            // Looking at the last entry is enough: the parts of one dungeon are handled together,
            // so its id, if already listed, stands at the end.
            if (list.empty() || list.back() != Json(dungeonId)) list.push_back(dungeonId);
        }
    }
    for (auto& [key, list] : lists) {
        key.first->addField("multiList");
        // The row is sure to be found, since only ids that passed find above became keys. Rows
        // that no dungeon names are left untouched.
        key.first->find(key.second)->set("multiList", std::move(list));
    }
}

// Prints the faults it meets and goes on to the next point, so one run covers the whole table; the
// answer is false after any fault. Without a battlePoint table nothing is checked and the answer
// is true.
bool teamplateCheck() {
    core::print("check battlePoint...");
    bool sound = true;
    const Table* points = common::template_::gamedata::table("battlePoint");
    const Table* monsters = common::template_::gamedata::table("battleMonster");
    const auto monsterExists = [&](const std::string& value) {
        const auto id = listtext::toWhole(value);
        // Without the monster table no id counts as existing, so each one tested is reported.
        return monsters && id && monsters->find(*id);
    };
    const auto fault = [&](std::int64_t id, const std::string& rest) {
        core::print(pointLine(id, rest));
        sound = false;
    };
    if (points) {
        for (const auto& [id, point] : points->data) {
            int index = 0;
            for (const auto& part : parts(point.text("monsterList"), '|')) {
                const std::string at = "monsterList [" + std::to_string(++index) + "] ";
                if (part.size() != 4) {
                    fault(id, at + "parmater length error");
                    // A part of the wrong length ends the check of this point's monsterList, while
                    // a part with an unreadable number only gives way to the next part.
                    break;
                }
                bool numbers = true;
                for (const std::string& value : part) {
                    if (!listtext::toNumber(value)) numbers = false;
                }
                if (!numbers) {
                    fault(id, at + "parmater can not convert to number");
                    continue;
                }
                if (!monsterExists(part[0])) {
                    fault(id, at + "monster not exist int battleMonster tid[" + part[0] + "]");
                }
            }
            index = 0;
            for (const auto& part : parts(point.text("bossList"), '|')) {
                const std::string at = "boss [" + std::to_string(++index) + "] ";
                // A boss part holds one leading value, the monster count, then four values for
                // each monster, the first being its id. A count of 2 therefore needs 2 + 4 * 2 =
                // 10 values. An unreadable count is reported as 0.
                const auto count = part.size() > 1 ? listtext::toWhole(part[1]) : std::nullopt;
                const std::int64_t n = count.value_or(0);
                // Reckoned as a real: a count from the table may be too large for 4 * n.
                const double need = 2 + 4 * static_cast<double>(n);
                // This equality keeps the indexing below in range: the highest index used is 2 + 4
                // * (n - 1) + 3 = 4 * n + 1, the last of the part.
                if (!count || n < 0 || static_cast<double>(part.size()) != need) {
                    fault(id, at + "parmater length error ,monster cnt is " + std::to_string(n) +
                                  " need parmater " + core::numberText(need) + " current " +
                                  std::to_string(part.size()));
                    continue;
                }
                for (std::int64_t j = 0; j < n; ++j) {
                    bool numbers = true;
                    for (std::int64_t k = 0; k < 4; ++k) {
                        if (!listtext::toNumber(part[2 + 4 * j + k])) numbers = false;
                    }
                    if (!numbers) {
                        fault(id, at + "parmater can not convert to number");
                        // Leaves the remaining monsters of this part unchecked; the next part is
                        // still read.
                        break;
                    }
                    const std::string& monster = part[2 + 4 * j];
                    if (!monsterExists(monster)) {
                        fault(id, at + "monster not exist int battleMonster tid[" + monster + "]");
                    }
                }
            }
            const auto weights = listtext::split(point.text("linkPercent"), ',');
            if (weights.size() != 5) {
                fault(id, "linkPercent parmaters cnt error need 5");
            } else {
                for (const std::string& weight : weights) {
                    if (!listtext::toNumber(weight)) {
                        fault(id, "linkPercent parmaters can not convert to number");
                        // One report is enough for a point, however many of its weights are
                        // unreadable.
                        break;
                    }
                }
            }
            // A short reward part is printed but does not fail the check.
            for (const auto& part : parts(point.text("reward"), ';')) {
                if (part.size() < 2) core::print(pointLine(id, "reward error type not vali"));
            }
        }
    }
    core::print("end of battlePoint");
    return sound;
}

// Writes n in base nine and reads those digits as a decimal number, so the result never holds a 9:
// 10 gives 11, 80 gives 88 and 81 gives 100. from9 turns it back.
std::optional<std::int64_t> to9(std::int64_t n) {
    if (n < 0) {
        core::print("to9 refused a negative number", n);
        return std::nullopt;
    }
    std::int64_t result = 0;
    std::int64_t place = 1;
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    while (true) {
        const std::int64_t digit = n % 9;
        // The same test as digit * place > limit - result, but divided through so that the test
        // itself cannot overflow. A zero digit adds nothing and always fits.
        if (digit > 0 && digit > (limit - result) / place) {
            core::print("to9 result does not fit for", n);
            return std::nullopt;
        }
        result += digit * place;
        n /= 9;
        // Leaving before place grows keeps the last digit from being refused for a place it does
        // not need. It also lets 0 through the loop once, giving 0.
        if (n == 0) break;
        // Keeps place * 10 below from overflowing when more digits are still to come.
        if (place > limit / 10) {
            core::print("to9 result does not fit");
            return std::nullopt;
        }
        place *= 10;
    }
    return result;
}

// The inverse of to9: each decimal digit is weighed by a power of nine, so 88 gives 8 + 8 * 9 =
// 80. For 0 the loop does not run and the result is 0.
std::optional<std::int64_t> from9(std::int64_t n) {
    if (n < 0) {
        core::print("from9 refused a negative code", n);
        return std::nullopt;
    }
    std::int64_t result = 0;
    std::int64_t place = 1;
    for (std::int64_t rest = n; rest > 0; rest /= 10) {
        const std::int64_t digit = rest % 10;
        // Base nine has only the digits 0 to 8, so to9 cannot have made such a code.
        if (digit == 9) {
            core::print("from9 refused a code holding the digit 9:", n);
            return std::nullopt;
        }
        result += digit * place;  // at most n, so it fits
        // Grows only while another digit is left, so place stays at or below n and cannot
        // overflow.
        if (rest >= 10) place *= 9;
    }
    return result;
}

// Escapes in a single pass, so the backslashes it adds are not escaped again: a"b becomes a\"b. No
// quotes are put around the result, and other bytes, carriage returns and multibyte characters
// included, pass unchanged.
std::string encodeString(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                result += "\\\\";
                break;
            case '"':
                result += "\\\"";
                break;
            case '\'':
                result += "\\'";
                break;
            case '\n':
                result += "\\n";
                break;
            case '\t':
                result += "\\t";
                break;
            default:
                result += c;
        }
    }
    return result;
}

// Clears mainStarted with the rest of the state, so main can run again, and drops any loader a
// caller put in. Both are assigned in place, so references taken earlier stay valid and see the
// new contents.
void reset() {
    state() = State{};
    loaders() = ownLoaders();
}

TAVO_RESET(reset);

}  // namespace init
