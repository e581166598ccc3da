// The creation flow with the anchor choice ("tavo/newCreate2"): a sub-screen built on a parent
// with three steps on one screen — the sex, the name, and one of the five anchors of the data
// table `anchorInfo` — then the creation request and the opening story, whose end logs in again.
// Nothing in the game opens it (the creation players meet is scene/newCreate); tests do.
//
// Sound forms kept on purpose: names are counted by code points and cut on their boundaries; an
// emptied field is refused like the untouched prompt; confirm, random and the creation button are
// ignored while a filter, name or creation request is out (a refusal frees them); every timed
// step belongs to the screen, so after exit nothing moves or goes out.
//
// Owns the screen state (the sex, the anchor sent as the nature, which of the field's label and
// input holds the name, the step shown, the requests out), its root, bound widgets, timers and
// its listener of "ON_CREATECHAR_SUCCEED" from create to exit. Driven by its opener (create,
// exit), by taps, by the word filter's answer and by the login handler's refusals.
#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/sceneManager.h"

namespace scene::newCreate2 {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/newCreate2";
inline constexpr const char* kPrompt = "点击此处取个名字";
inline constexpr int kMaxNameLength = 16;
inline constexpr const char* kNoNameText = "请输入名字";
inline constexpr const char* kTooLongText = "超过最大长度限制";
inline constexpr const char* kTooLongOnReturnText = "超过最大长度";
inline constexpr const char* kFilteredText = "您输入的内容检测包含屏蔽字，请检查";
inline constexpr const char* kImages = "tavo/qietu/create2/";

struct State {
    int selectSex = 2;     // 1 male, 2 female: the female figure is chosen first
    int selectNature = 1;  // the anchor chosen, sent in the nature place
    bool isEditing = false;  // the input holds the name (else the field's label does)
    int currentTag = 1;      // 1 sex, 2 name, 3 anchor
    std::shared_ptr<ui::EditBox> textInput;
    bool filterOut = false;
    bool nameOut = false;
    bool creationOut = false;
};
const State& state();

// "男性" (1), "女性" (2).
std::string sexName(int sex);
// The anchor's labels: her name, and "身高" height "CM", "体重" weight "KG", info on three lines;
// both empty without her row.
struct AnchorText {
    std::string name;
    std::string info;
};
AnchorText anchorText(int64_t number);

// Builds the screen on parent and answers its root (an open one is closed first).
NodePtr create(const NodePtr& parent, const std::any& parentModule = {});
void exit();
sceneManager::SubWidgetModule subWidgetModule();

// The name answer (nothing calls it: the login handler hands it to scene/newCreate): the spinner
// closes and the name step leaves for the anchor step.
void onSetInitNameSucceed(const Json& character);
// The server's refusals (the handler shows their texts): the request is no longer out.
void onSetInitNameFailed();
void onCreateCharFailed();

// Not called by the screen: a list's number of entries; whether value is none of them.
std::size_t getCount(const std::vector<Json>& list);
bool notExist(const Json& value, const std::vector<Json>& list);

// ---- reading the screen (tests) ----
NodePtr root();
ui::WidgetPtr bound(std::string_view path);  // "layout_zhubo/zhubo_3"
// The chosen look of a button (its dark state).
bool looksChosen(std::string_view path);

void reset();

}  // namespace scene::newCreate2
