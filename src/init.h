// The game start: loaded once by the hand-over at the end of the hot update. It loads the game
// proper in a fixed order, tells the host that the update phase is over and asks the update server
// for the channel list; a closed distribution channel shows its notice and the game does not
// start, otherwise `main` runs once: the derived fields of the data tables, the media-cache trim,
// the frame rate, the sounds and the server-select screen (told to connect at once when a login
// token and a listed server are saved). Also the notice box that works before the screen
// framework runs (`createAlert`), the point-table check and the invitation-code conversions.
//
// Owns the start's state (what was loaded, whether `main` ran, the notice shown). The units above
// this one that the start loads and drives (databases, settings, player state, handlers, screens,
// HTTP, the media cache) are reached through the callback fields of Services, which the program
// fills before the hot update hands over.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace init {

using Action = std::function<void()>;
using HttpCallback =
    std::function<void(const std::string& header, const std::string& body, bool ok)>;

// The units loaded by the start, in this order; each name is a key of Services::units.
const std::vector<std::string>& loadOrder();

struct Services {
    // The local databases and the settings store; false when the start cannot go on.
    std::function<bool()> loadDatabases;
    // A saved setting as text, nothing when never saved.
    std::function<std::optional<std::string>(const std::string& name)> setting;
    std::function<void()> loadPlayerState;
    std::function<void(bool on)> setLowMemory;  // the player state's low-memory mode
    // The loaders of loadOrder() by name; a name without one is printed and passed over. A loader
    // that answers false stops the start there (it has printed why).
    std::map<std::string, std::function<bool()>> units;
    std::function<std::int64_t(const std::string& url, HttpCallback callback)> request;
    // The player's distribution channel ("tavo" for the own build).
    std::function<std::string()> getPlatform;
    std::function<void()> clearFile;                        // trims the media cache
    std::function<void(const std::string& name)> loadAnim;  // synchronously, one texture sheet
    // The server-select screen's `notShowNow` and `connectIdAuto`, then the change to it.
    std::function<void(bool notShowNow, int connectIdAuto)> setAutoConnect;
    std::function<void()> openServerScene;
};
Services& services();

// The notice box as it stands (the layout "tavo/alert.json" in its headless form).
struct Notice {
    std::string title;  // the label `tital`
    std::string text;   // the label `label`
    std::string okCaption;
    std::string cancelCaption;
    bool cancelShown = true;  // hidden (and untouchable) with neither a cancel action nor caption
    double okX = 0;           // horizontal positions of the buttons in the layout
    double cancelX = 0;
    bool inputShown = false;  // `text_input` and `warn` are always hidden
    bool warnShown = false;
    Action ok;
    Action cancel;
};

// The buttons' places and captions in our layout of the box.
inline constexpr double kLayoutOkX = 170;
inline constexpr double kLayoutCancelX = 470;
inline constexpr const char* kLayoutOkCaption = "确定";
inline constexpr const char* kLayoutCancelCaption = "取消";

inline constexpr const char* kNoticeTitle = "公告";
inline constexpr const char* kRetryText = "获取服务器信息失败，请重试！";
// Shown for a closed channel whose entry has no `closeTip` of its own.
inline constexpr const char* kClosedChannelText = "当前渠道暂未开放";

struct State {
    std::vector<std::string> loaded;  // the units of loadOrder() as they were loaded
    bool loadedGame = false;          // load() went through
    bool mainStarted = false;         // main runs at most once
    int mainRuns = 0;
    std::optional<Notice> notice;
    std::optional<unsigned> seed;
};
State& state();

// Loading the game start (the steps in order, ending with the channel-list request). False when
// the databases cannot be opened or a unit fails to load; nothing further is loaded then.
bool load();

void getChannelList();
void onGetChannelList(const std::string& header, const std::string& body, bool ok);
// The text shown when the channel list closes this channel, or nothing when the channel has no
// entry or its entry is open. A closed entry without a `closeTip` of its own gets
// kClosedChannelText. The list is a JSON object.
std::optional<std::string> closedChannelTip(const Json& list, const std::string& channel);

// The notice box; it replaces whatever was shown and stays until its action leaves it.
void createAlert(const std::string& text, Action okFunc = {}, Action cancelFunc = {},
                 std::optional<std::string> okStr = std::nullopt,
                 std::optional<std::string> cancelStr = std::nullopt);
// The buttons as the player releases them; nothing while no notice stands.
void pressOk();
void pressCancel();

// The start of the game; runs once (later calls do nothing).
void main();

// The derived fields of the data tables: `pointList` of equipment and magic stones, then
// `multiList` of the rows that a dungeon reward names.
void initTemplate();
void initEquipAndMagicStoneForMultiBattle();

// The check of the point table (prints one line per fault); true when no fault except a short
// reward part was found.
bool teamplateCheck();

// The invitation code conversions: n written in base 9 and read as decimal, and back. Nothing
// (printed) for a negative number, for a code holding the digit 9 or for a result that does not
// fit.
std::optional<std::int64_t> to9(std::int64_t n);
std::optional<std::int64_t> from9(std::int64_t n);

// A backslash before every backslash, double quote and single quote; line feed as \n, tab as \t.
std::string encodeString(std::string_view text);

// Back to an unloaded start: state and services (tests).
void reset();

}  // namespace init
