// The older first-run character creation ("tavo/init", `createrole`): a guide figure talks to the
// player in a speech bubble while the player picks a sex, a name, one of five natures and one of
// three starter badges; the screen then sends the creation and switches to the loading scene. The
// scene manager lists it, but no screen changes to it: the creation players meet is
// scene/newCreate.
//
// Sound forms kept on purpose: names are counted by code points and cut on their boundaries; an
// empty name is refused like an untouched one; confirm is ignored while a filter request is out;
// the 12 s wait before the creation and every timed step belong to the screen, so after exit no
// creation goes out and nothing moves.
//
// Owns the screen state (kept over exit, as the next opening carries on with it), its root,
// bound widgets, page cards, timers and listeners. Driven by the scene manager (create, exit), by
// taps and by the word filter's answer.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "scene/sceneManager.h"

namespace login::createrole {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/init";
inline constexpr int kMaxNameLength = 8;
inline constexpr int kInputMaxLength = 16;
inline constexpr const char* kPrompt = "点击此处取个名字";
inline constexpr const char* kTooLongText = "超过最大长度8";
inline constexpr const char* kNoNameText = "请输入名字";
inline constexpr const char* kFilteredText = "您输入的内容检测包含屏蔽字，请检查";
inline constexpr double kCreationWait = 12;

// The starter badges, in page order.
inline constexpr std::array<int, 3> kBadgeBoyList{28, 29, 30};
inline constexpr std::array<int, 3> kBadgeGirlList{1, 2, 3};

// Kept over exit: the next opening carries on with the choices made.
struct State {
    int selectSex = 1;  // 1 male, 2 female
    int nature = 1;     // 1 to 5
    std::string inputName;  // the filter's text of the last name sent
    std::string textStr;    // the bubble's last recorded text
    std::shared_ptr<ui::EditBox> textInput;  // made when the name step opens; dropped by exit
    std::vector<int> badgeList;
    int currentAnimIndex = 1;
    std::string inputType;  // not read
};
const State& state();

// The step showing: "sex", "name", "character", "badge", "chosen" (the badge confirmed, the
// creation waiting), "" while closed.
const std::string& step();

// The nature names by number (1-5) and the dialog text of each.
const std::array<std::string, 5>& natureList();
std::string natureText(int nature);

// The characters of a text, each whole (the shared code-point counter's reading).
std::vector<std::string> spliteText(std::string_view text);

::scene::sceneManager::SceneModule sceneModule();

NodePtr create();
void exit();

// ---- the steps ----
void initView();
// Records text as textStr unless flag; the bubble tilts and its label changes with a fade.
void changeText(const std::string& text, bool flag = false);
void gotoSex(bool noAnim);
void gotoName(int sex);
void gotoCharacter(const std::string& name);
void gotoBadge(int nature);
void setViewVisible(bool flag);
void initEditBox();

// ---- the module's pieces nothing on the screen starts ----
// The intro sequence: "NewAnimation" twice its size, "anim1" to "anim8", a tap each after the
// current one has completed; then the opening.
void loadAnim();
void nextAnim();
void loadRole(const std::function<void()>& func);
void onCheckContent(const std::string& header, const std::string& body);

// ---- reading the screen (tests) ----
NodePtr root();
ui::WidgetPtr bound(std::string_view path);  // "sex/boy"
// The card pages of the badge step, in page order.
std::vector<std::shared_ptr<ui::Layout>> cards();

// Forgets the state too (tests).
void reset();

}  // namespace login::createrole
