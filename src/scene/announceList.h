// The world-chat board ("tavo/announce_list"): the pinned lines as pages at the top, the lines in
// a list below and an input for sending a line (vitality, or diamonds when pinned). Nothing in the
// game opens it; while it is closed its page and line builders do nothing. Its `addToList` keeps
// the shared list of announcements (`userdata.announceList`, the last 30) that the system
// announcement list shows.
//
// Owns the open board: its root and bound tree, the pages and lines it shows, the input, the pin
// flag, its head-image listeners and its back action. The chat handler adds every line through
// addToList, createTop and createBottom; the lottery screen adds the hints it held back.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::announceList {

inline constexpr std::size_t kListCap = 30;
// A line that cost 5 is shown by the ticker only, not in the lower list.
inline constexpr std::int64_t kTickerOnlyCost = 5;
inline constexpr int kZOrder = 20;
inline constexpr int kMaxInput = 30;  // characters (code points)
inline constexpr double kSlideSeconds = 0.2;
inline constexpr double kScrollSeconds = 0.5;
inline constexpr double kWidenEachSide = 40;
inline constexpr const char* kEmptyText = "请输入文字";
inline constexpr const char* kTooLongText = "超过最大长度30";
inline constexpr const char* kTimeFormat = "%m月%d日 %H时%M分";

struct Board {
    std::vector<Json> topPages;  // the line of each pinned page, in page order
    std::vector<Json> bottom;    // the lines of the lower list
    bool isTop = false;          // the next line goes out pinned
    bool leaving = false;        // the back action has started the slide out

    tool::WidgetDesc widget;
    platform::engine::NodePtr root;
    std::shared_ptr<platform::engine::ui::EditBox> input;
    tool::EventHashPtr topHeads = std::make_shared<tool::EventHash>();
    tool::EventHashPtr bottomHeads = std::make_shared<tool::EventHash>();
    kit::ScreenLife life;
};
// The open board, or nothing while it is closed.
const std::optional<Board>& board();

// Opens the board over the running scene (an open one is closed first); its root, or null when no
// scene runs.
platform::engine::NodePtr create();
// Closes it: head-image listeners, widgets, pages and back action go.
void exit();

// Appends the line, first removing the oldest when the list holds 30 or more.
void addToList(const Json& line);
// These three do nothing while the board is closed.
void updateTopList();                                  // removes the pinned pages
void createTop(const Json& data, bool isAll);          // one page, or one per entry of a list
void createBottom(const Json& data, bool isAll = false);  // one line, or one per entry

// The controls, as a tap on them runs them.
void onTopToggle();
void onSend();
void onBack();

// What the rows show, for a line of the server.
std::string charmGrade(std::int64_t charmLv);  // "F" for level 1 ... "SS" for 8
std::string timeText(const Json& millis);       // "" when it does not read

void reset();

}  // namespace scene::announceList
