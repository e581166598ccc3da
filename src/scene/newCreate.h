// The first-run character creation ("tavo/newCreate", `newCreate`): the top-level scene that the
// login sends an account without a finished character to. After the opening animation the player
// picks a sex, then a name, typed or drawn at random; the name passes the word filter and goes to
// the game server with the sex, then the client asks the server to create the character and, on
// success, plays a short flash and switches to the first-run intro. An account whose record has
// the template id 0 (the name was given, the creation not) skips the sex and name steps. The
// further steps nothing in this flow opens (the nature and starter badge choices, the intro
// videos, the receptionist) are scene/newCreateExtras, on this screen's tree and state.
//
// Sound forms kept on purpose: names are counted by code points and cut on their boundaries;
// confirm and random are ignored while a filter or name request is out; an empty name is refused
// like an untouched one; a refused or unanswered creation can be sent again by a tap on the
// central frame. The name and creation requests wait through the kit's request record: with no
// answer in its limit (or an unreadable one) a box, and the step takes input again.
//
// Owns the screen state (the chosen sex and nature, the text input, which of the field's label and
// input holds the name, the requests out), its root and bound widgets, and its timers and
// listener (the event "ON_CREATECHAR_SUCCEED" from opening to exit). Driven by the scene manager
// (create, exit), by taps, by the word filter's answer and by the login handler's calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::newCreate {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/newCreate";
inline constexpr const char* kPrompt = "点击此处取个名字";
inline constexpr int kMaxNameLength = 16;
inline constexpr double kDesignHeight = 960;
inline constexpr double kTallScreenRaise = 88;
inline constexpr double kTitleHeight = 45;
inline constexpr double kParkedX = -900;

inline constexpr const char* kNoNameText = "请输入名字";
inline constexpr const char* kTooLongText = "超过最大长度限制";
inline constexpr const char* kTooLongOnReturnText = "超过最大长度";
inline constexpr const char* kFilteredText = "您输入的内容检测包含屏蔽字，请检查";

struct State {
    int selectSex = 1;     // 1 male, 2 female
    int selectNature = 1;  // sent with the creation; the creation extras change it
    std::shared_ptr<ui::EditBox> textInput;
    bool isEditing = false;  // the input holds the name (else the field's label does)
    bool filterOut = false;  // a word-filter request is out (the name and the creation requests
                             // are the screen's request records)
    bool creationRefused = false;  // a tap on the central frame sends the creation again
    std::string step;  // "opening", "sex", "name", "nature", "badge", "creating", "done"
    std::vector<int> badgeList;  // the starter badges offered, in the order drawn
    int selectBadge = 0;         // the one chosen (never sent: the creation takes 1)
};
const State& state();

// The sex names of the confirmation, by sex number.
std::string sexName(int sex);

// ---- the name box ----
// The creation screens' name box, put in `field`: a 300 x 40 edit box at the field's centre with
// white text of `fontSize`, the done key, at most `maxLength` characters and the prompt as its
// placeholder, empty, shown or hidden as asked; `listener` hears its events.
std::shared_ptr<ui::EditBox> addNameBox(const ui::WidgetPtr& field, double fontSize, int maxLength,
                                        bool visible, ui::EditBoxListener listener);

// ---- counting names ----
// Characters of a UTF-8 text: a lead byte starts a character of its width (1 to 4 bytes), a
// stray byte counts one by itself.
std::size_t countCharacters(std::string_view text);
// The text's first count characters, whole.
std::string cutCharacters(std::string_view text, std::size_t count);

sceneManager::SceneModule sceneModule();

// Builds the screen, starts the opening animation and answers the root.
NodePtr create();
// Stops listening, removes the root and resets the state.
void exit();

// The server named the character (the login handler stored the record first): the name step
// leaves and the creation request goes out.
void onSetInitNameSucceed(const Json& character);
// The server refused the name (the handler shows its text): the name step stays for another try.
void onSetInitNameFailed();
// The name answer cannot be read (the handler printed why): a box, and the step takes confirm and
// random again.
void onSetInitNameUnreadable();
// The server refused the creation (the handler shows its text): a tap on the central frame sends
// it again.
void onCreateCharFailed();

// ---- the steps, for the creation extras that chain onto them ----
// Sends the creation request: setCharId, tutorial step 4, the record's sex, createCharacterV2.
void sendCreation();
// Runs step after the opening animation.
void runOpening(std::function<void()> step);
void startSexStep();
void startNameStep();
// What the extras' steps share with these: the screen's state, its timers and the generation
// that answers and actions check (it changes on exit), the step animations.
State& editState();
kit::ScreenLife& life();
std::uint64_t generation();
void placeStep(const std::string& panel, const std::vector<std::string>& elements);
void popIn(const ui::WidgetPtr& node, double delay, std::function<void()> then = {});
void popOut(const ui::WidgetPtr& node, double delay, std::function<void()> then = {});
void openTitle(const std::string& texture);
void closeTitle();
void setTouches(const std::vector<std::string>& paths, bool flag);
void setImage(std::string_view path, const std::string& texture);

// ---- reading the screen (tests and the unattended player) ----
NodePtr root();  // null when closed
ui::WidgetPtr bound(std::string_view path);  // "sex/nan/nan_1"

void reset();

}  // namespace scene::newCreate
