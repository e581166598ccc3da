/*
 * Brings the game up in two stages and holds the small helpers around that. load() reads the
 * configuration and saved settings, runs the unit loaders in order and asks for the channel list;
 * the answer reaches onGetChannelList, which either puts up a notice or runs main(). main()
 * prepares templates, random seed and sound, then opens the server screen, and it does this once
 * until reset(). Outside work goes through the optional callbacks in services(), while progress
 * and the standing notice live in state(). The rest checks the battle table, converts numbers to
 * and from base 9 and escapes strings.
 */
#include "init.h"

#include <cstdlib>
#include <limits>
#include <set>

#include "AudioEngine.h"
#include "bridge.h"
#include "common/system/core.h"
#include "common/template/data/gametemplate.h"
#include "common/template/equipSources.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"
#include "config.h"
#include "deploy.h"
#include "platform/engine/director.h"
#include "platform/host/host.h"
#include "updateManager.h"

namespace init {

namespace {

namespace core = common::system::core;
namespace host = platform::host;
namespace listtext = common::template_::listtext;
using common::template_::Table;
using common::template_::templateRow;

// The effects preloaded at the start of the game.
std::vector<std::string> preloadedEffects() {
    // Gives system_01 to system_15, then voice_01 to voice_03; numbers below ten take a leading
    // zero.
    std::vector<std::string> names;
    for (int i = 1; i <= 15; ++i) {
        names.push_back(std::string("system_") + (i < 10 ? "0" : "") + std::to_string(i));
    }
    for (int i = 1; i <= 3; ++i) names.push_back("voice_0" + std::to_string(i));
    return names;
}

// Empty when there is no setting service, nothing is saved or the text is not a number, so callers
// overwrite a default only with a real value. Only the last case prints.
std::optional<double> settingNumber(const std::string& name) {
    if (!services().setting) return std::nullopt;
    const auto text = services().setting(name);
    if (!text) return std::nullopt;
    const auto number = listtext::toNumber(*text);
    if (!number) core::print("saved", name, "is not a number; the default stays");
    return number;
}

// iOS devices with at most 512 MB in all and under 180 MB free run without hurt animations.
void checkLowMemory() {
    const auto total = bridge::getDeviceMemory();
    if (!total) return;
    const auto freeMegabytes = bridge::getDeviceMemoryFree();
    // An unknown amount of free memory does not count as low. A device with 512 MB in all and 150
    // MB free is flagged; one with 1024 MB in all and 100 MB free is not.
    const bool low = *total / (1024.0 * 1024.0) <= 512 && freeMegabytes && *freeMegabytes < 180;
    if (low && services().setLowMemory) services().setLowMemory(true);
}

// A name without a loader is printed and passed over, but a loader that returns false ends the
// whole start. state().loaded then still holds the units that succeeded before it.
bool loadUnits() {
    for (const std::string& name : loadOrder()) {
        const auto found = services().units.find(name);
        if (found == services().units.end() || !found->second) {
            core::print("game start: no unit", name, "to load");
            continue;
        }
        if (!found->second()) {
            core::print("game start: unit", name, "did not load; the game does not start");
            return false;
        }
        state().loaded.push_back(name);
    }
    return true;
}

// main() marks itself started before doing its work, so a later channel answer does not run it a
// second time, even if the first run ended early.
void startGameOnce() {
    if (state().mainStarted) return;
    core::xpcall([] { main(); });
}

// The first button sends a new request whose answer comes back to onGetChannelList, so the notice
// returns until a usable list arrives or the player quits.
void retryNotice() {
    createAlert(
        kRetryText, [] { getChannelList(); }, [] { host::C_exit(); }, "重试", "关闭");
}

// "a,b" parts of a list text: the pieces of each part, split at the separator.
std::vector<std::vector<std::string>> parts(const std::string& text, char partSeparator) {
    // With '|' as separator, "3,101|4,7" becomes {"3","101"} and {"4","7"}. The pieces stay text;
    // callers check their count and convert them.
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

// These names are the keys looked up in services().units, and loadUnits runs the loaders in
// exactly this sequence.
const std::vector<std::string>& loadOrder() {
    static const std::vector<std::string> order = {
        "color",       "core",         "interface",   "outlineLabel",   "table", "shader",
        "AudioEngine", "handler/init", "handler/all", "message caches", "video", "umeng",
        "name",        "template",     "json",        "http",           "nc",    "fileManager"};
    return order;
}

// Built on first use, so it can be called from other static initialisers. The callbacks may be
// empty and are tested before being called.
Services& services() {
    static Services current;
    return current;
}

State& state() {
    static State current;
    return current;
}

// True means that the units loaded and the channel list step was reached, not that the game has
// started; that depends on the answer.
bool load() {
    config::load();
    core::print("update version:", config::scriptsVersion());

    // Having no loadDatabases callback is accepted; only one that reports failure stops the start.
    if (services().loadDatabases && !services().loadDatabases()) {
        core::print("game start: the local databases cannot be opened; the game does not start");
        return false;
    }
    deploy::state().initUserName = std::nullopt;
    // The volumes are only stored here; main() hands them to AudioEngine later.
    if (const auto volume = settingNumber("musicVolume")) deploy::state().musicVolume = *volume;
    if (const auto volume = settingNumber("effectVolume")) deploy::state().effectVolume = *volume;

    if (services().loadPlayerState) services().loadPlayerState();
    if (host::C_platform() == "IOS") checkLowMemory();
    if (host::C_platform() == "Windows" && deploy::state().release) {
        updateManager::globals().DEFAULT_FONT = "zhongyi";
    }

    if (!loadUnits()) return false;

    core::print("----------------------------------------");
    host::C_IsUpdating(0);
    // Set before the request, so an answer delivered inside getChannelList already finds the flag
    // up.
    state().loadedGame = true;
    getChannelList();
    return true;
}

void getChannelList() {
    // The two pieces are joined without a separator, so updateDownLoadURL has to end with its own
    // slash.
    const std::string url = deploy::state().updateDownLoadURL + "update/channel.json";
    if (!services().request) {
        core::print("game start: no HTTP unit to ask for the channel list");
        return;
    }
    services().request(url, onGetChannelList);
}

void onGetChannelList(const std::string&, const std::string& body, bool ok) {
    core::print("onGetChannelList", body);
    // A request that failed hands over an empty body: the player may ask again.
    const Json list = ok ? Json::parse(body, nullptr, false) : Json();
    // A failed request gives null, and a malformed body gives a discarded value instead of an
    // exception, because exceptions are switched off in the parse. Neither is an object, so both
    // lead to the retry notice, as does a valid list of another shape, such as an array.
    if (!list.is_object()) {
        retryNotice();
        return;
    }
    const std::string channel = services().getPlatform ? services().getPlatform() : "tavo";
    if (const std::optional<std::string> tip = closedChannelTip(list, channel)) {
        // With neither a cancel action nor a caption, this notice has a single button, and
        // pressing it leaves the game.
        createAlert(*tip, [] { host::C_exit(); });
        return;
    }
    startGameOnce();
}

// An empty result means the channel may play. A channel not in the list counts as open, but a
// listed one is open only when its "open" is the boolean true: a missing value, 1 or "true" closes
// it. The closing text is the entry's own closeTip if that is a non-empty string, otherwise the
// standard one.
std::optional<std::string> closedChannelTip(const Json& list, const std::string& channel) {
    const auto entry = list.find(channel);
    if (entry == list.end()) return std::nullopt;
    if (entry->is_object() && entry->value("open", Json()) == Json(true)) return std::nullopt;
    if (entry->is_object()) {
        const Json closeTip = entry->value("closeTip", Json());
        if (closeTip.is_string() && !closeTip.get<std::string>().empty()) {
            return closeTip.get<std::string>();
        }
    }
    return std::string(kClosedChannelText);
}

// Replaces the notice that stood before, if any; there is only one at a time.
void createAlert(const std::string& text, Action okFunc, Action cancelFunc,
                 std::optional<std::string> okStr, std::optional<std::string> cancelStr) {
    Notice notice;
    notice.title = kNoticeTitle;
    notice.text = text;
    notice.okCaption = okStr.value_or(kLayoutOkCaption);
    notice.cancelCaption = cancelStr.value_or(kLayoutCancelCaption);
    notice.okX = kLayoutOkX;
    notice.cancelX = kLayoutCancelX;
    notice.ok = std::move(okFunc);
    notice.cancel = std::move(cancelFunc);
    // Tests notice.cancel because cancelFunc has been moved from by now. A caption without an
    // action still shows the button, and pressing it then does nothing. When the button is hidden,
    // OK moves to the midpoint: with positions 200 and 400 it would stand at 300.
    if (!notice.cancel && !cancelStr) {
        notice.cancelShown = false;
        notice.okX = (kLayoutOkX + kLayoutCancelX) / 2;
    }
    core::print(std::string(kNoticeTitle) + ":", text, "[" + notice.okCaption + "]",
                notice.cancelShown ? "[" + notice.cancelCaption + "]" : std::string());
    state().notice = std::move(notice);
}

void pressOk() {
    if (!state().notice) return;
    // Runs a copy, because the action may replace or clear state().notice, which would destroy the
    // function while it is running. The press itself does not take the notice down.
    const Action action = state().notice->ok;
    if (action) action();
}

void pressCancel() {
    if (!state().notice || !state().notice->cancelShown) return;
    const Action action = state().notice->cancel;
    if (action) action();
}

void main() {
    if (state().mainStarted) return;
    // Raised before the work below, so a call made from within one of the steps returns at once.
    state().mainStarted = true;
    ++state().mainRuns;

    initTemplate();
    if (services().clearFile) services().clearFile();
    const unsigned seed = static_cast<unsigned>(core::localTime());
    std::srand(seed);
    // Kept so that the same sequence of std::rand can be produced again from this seed.
    state().seed = seed;
    platform::engine::Director::instance().setAnimationInterval(1.0 / 60.0);
    if (services().loadAnim) services().loadAnim("loadingmini2");

    AudioEngine::setEffectSuffix(AudioEngine::effectSuffixFor(host::C_platform()));
    for (const std::string& name : preloadedEffects()) AudioEngine::preloadEffect(name);
    AudioEngine::switch_(deploy::state().audioMusic, deploy::state().audioEffect);
    AudioEngine::setMusicVolume(deploy::state().musicVolume);
    AudioEngine::setEffectsVolume(deploy::state().effectVolume);

    // A saved token and a listed server: the server-select screen connects as soon as it enters.
    std::optional<int> autoIndex;
    const auto server = services().setting ? services().setting("loginServer") : std::nullopt;
    const auto token = services().setting ? services().setting("loginToken") : std::nullopt;
    if (server && token && !server->empty() && !token->empty()) {
        // The saved server is matched by id, not by position. With listed ids 3, 7 and 9, a saved
        // "7" is found at i = 1 and gives autoIndex 2, since the index handed on counts from one.
        // If the id is no longer listed, autoIndex stays empty and the server screen opens without
        // connecting by itself.
        if (const auto serverId = listtext::toNumber(*server)) {
            const auto& list = updateManager::globals().serverList;
            for (std::size_t i = 0; i < list.size(); ++i) {
                // An entry that is not an object yields null, which the number test below rejects
                // before get<double> could throw.
                const Json id = list[i].is_object() ? list[i].value("id", Json()) : Json();
                if (id.is_number() && id.get<double>() == *serverId) {
                    autoIndex = static_cast<int>(i) + 1;
                    break;
                }
            }
        }
    }
    if (autoIndex && services().setAutoConnect) services().setAutoConnect(true, *autoIndex);
    // The scene change leaves the notice, if one stood.
    state().notice.reset();
    if (services().openServerScene) services().openServerScene();
}

void initTemplate() {
    common::template_::equipSources::initEquipAndMagicStoneForBattlePoint();
    initEquipAndMagicStoneForMultiBattle();
}

// Turns the dungeons' rewards round, so that each rewarded item lists the dungeons giving it. If
// dungeon 5 has "3,101|4,7" and dungeon 6 has "3,101", magicStone row 101 gets both ids and equip
// row 7 gets only 5. A dungeon naming the same item twice appears twice in its list.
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
            Table* table = part[0] == "3" ? stones : part[0] == "4" ? equip : nullptr;
            const auto rowId = listtext::toWhole(part[1]);
            // Other reward types and unknown rows are dropped here. The write below relies on
            // this, as it uses the found row without testing it again.
            if (!table || !rowId || !table->find(*rowId)) continue;
            Json& list = lists[{table, *rowId}];
            if (list.is_null()) list = Json::array();
            list.push_back(dungeonId);
        }
    }
    // Only rows that some dungeon rewards are written, and a table with no such row does not get
    // the field.
    for (auto& [key, list] : lists) {
        key.first->addField("multiList");
        key.first->find(key.second)->set("multiList", std::move(list));
    }
}

// Prints what it finds and changes no table. The result is false after any fault; without a
// battlePoint table there is nothing to check and it is true. Without battleMonster, each monster
// looked up is reported as missing.
bool teamplateCheck() {
    core::print("check battlePoint...");
    bool sound = true;
    const Table* points = common::template_::gamedata::table("battlePoint");
    const Table* monsters = common::template_::gamedata::table("battleMonster");
    const auto monsterExists = [&](const std::string& value) {
        const auto id = listtext::toWhole(value);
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
                // An entry must hold four numbers, the first being the monster id. A wrong length
                // ends the check of this point's list, whereas an entry with a bad number is
                // skipped and the next is still read.
                if (part.size() != 4) {
                    fault(id, at + "parmater length error");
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
                // A boss entry holds one field, then the monster count, then four fields per
                // monster. A count of 2 needs 2 + 4 * 2 = 10 fields. A missing or unreadable count
                // is reported as 0.
                const auto count = part.size() > 1 ? listtext::toWhole(part[1]) : std::nullopt;
                const std::int64_t n = count.value_or(0);
                // Reckoned as a real: a count from the table may be too large for 4 * n.
                const double need = 2 + 4 * static_cast<double>(n);
                if (!count || n < 0 || static_cast<double>(part.size()) != need) {
                    fault(id, at + "parmater length error ,monster cnt is " + std::to_string(n) +
                                  " need parmater " + core::numberText(need) + " current " +
                                  std::to_string(part.size()));
                    continue;
                }
                // The length test above ties n to the size of the part, so the index 2 + 4 * j + k
                // stays inside it. With n = 0 the entry has just two fields and the loop does
                // nothing.
                for (std::int64_t j = 0; j < n; ++j) {
                    bool numbers = true;
                    for (std::int64_t k = 0; k < 4; ++k) {
                        if (!listtext::toNumber(part[2 + 4 * j + k])) numbers = false;
                    }
                    if (!numbers) {
                        fault(id, at + "parmater can not convert to number");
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

// Writes n in base 9 and reads those digits as a decimal number, so the digit 9 does not occur in
// the result. For 100 the remainders are 1, 2 and 1, giving 121; 9 gives 10 and 0 gives 0.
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
        // Compares by division, because computing digit * place first could already overflow.
        if (digit > 0 && digit > (limit - result) / place) {
            core::print("to9 result does not fit for", n);
            return std::nullopt;
        }
        result += digit * place;
        n /= 9;
        if (n == 0) break;
        // Stands after the exit for n == 0, so the last digit does not need a further place.
        // Places reach 10^18, the nineteenth digit; a number needing a twentieth is refused.
        if (place > limit / 10) {
            core::print("to9 result does not fit");
            return std::nullopt;
        }
        place *= 10;
    }
    return result;
}

// Reverses to9: 121 gives 1 + 2 * 9 + 1 * 81 = 100. Zero skips the loop and gives 0.
std::optional<std::int64_t> from9(std::int64_t n) {
    if (n < 0) {
        core::print("from9 refused a negative code", n);
        return std::nullopt;
    }
    std::int64_t result = 0;
    std::int64_t place = 1;
    for (std::int64_t rest = n; rest > 0; rest /= 10) {
        const std::int64_t digit = rest % 10;
        // Accepting a 9 would let two codes mean one number: 19 would read as 9 + 9 = 18, the same
        // as 20.
        if (digit == 9) {
            core::print("from9 refused a code holding the digit 9:", n);
            return std::nullopt;
        }
        result += digit * place;  // at most n, so it fits
        if (rest >= 10) place *= 9;
    }
    return result;
}

// Puts a backslash before backslashes and both kinds of quote, and writes newline and tab as \n
// and \t. The input is walked once, so added backslashes are not escaped again. Other bytes,
// including carriage returns and the bytes of multi-byte UTF-8 characters, pass unchanged.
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

// Assigns new values in place, so references obtained from state() and services() remain valid.
// Settings in deploy::state() and the template tables are not touched.
void reset() {
    state() = State{};
    services() = Services{};
}

}  // namespace init
