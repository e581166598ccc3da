// The small player card: the popup through which lists and rooms show another player briefly and
// offer up to three actions the caller supplies, in four variants (types 1 and 2 plain player
// cards, 3 the recruit hall's confirmation, 4 the room's and profile screen's recruit
// confirmation). One card is open at a time, on the running scene's root above its opener; it
// closes by its close button, by any action button (after the action), by the back key, or when
// its profile button opens the profile card.
//
// Owns the open card (its root, the shown variant's widgets, the actions, its timers and picture
// waits, its back entry), the chat flag handed to the profile card, and the last shown record with
// its caller module and scene root, kept after the card closes so that the profile button can
// still open the last player's profile card (the recruitment failure relies on it). Lists, rooms,
// the recruit hall and the recruitment messages drive it.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/backList.h"
#include "scene/kit.h"

namespace scene::roleSimpleInfo {

using Action = std::function<void()>;

// The caller's three actions and the captions of buttons 1 and 2 ("" hides the button); name3 is
// shown nowhere. Type 4 uses func1 only (its confirm button).
struct Buttons {
    Action func1, func2, func3;
    std::string name1, name2, name3;
};

// The shown variant's widgets by role; emptied on close. Callers read `confirm` (type 4's confirm
// button, where the room's feature-unlock hand points).
struct Bg {
    platform::engine::ui::WidgetPtr root;  // the clone of the variant's template
    platform::engine::ui::WidgetPtr close, confirm, title, titleBtn, btn1, btn2, btn3;
};

struct State {
    platform::engine::NodePtr this_;  // the card's root while a card is open
    Bg bg;
    bool isChat = false;  // handed to the profile card; every create clears it
    int type = 0;
    Buttons buttons;
    Json data;                            // the last shown record, kept after the card closed
    std::any parentModule;                // the caller's module, kept too
    platform::engine::NodePtr sceneRoot;  // the scene root the card was put on, kept too
    kit::ScreenLife life;                 // the backdrop's fade, the picture waits
    backList::backHandler back;           // onClose on the back-key stack while open
    std::optional<std::int64_t> summaryFor;  // the player whose summary the profile button awaits
    logic::event::ListenerRef summaryListener;
};
State& state();

// Opens the card of variant type (1 to 4) for the caller's record, closing an open one first. The
// card writes into the record what it normalises (`roleTid` copied into `tid`; type 4's `tid` 0
// read as 1), keeps a copy, and answers the card's root (null when no scene runs or the type is
// not 1 to 4, printed).
platform::engine::NodePtr create(Json& data, int type, Buttons buttons = {},
                                 std::any parentModule = {}, bool isTitleDisable = false);
// Closes the card when one is open: the sound "system_08", its picture waits, the summary wait and
// its back entry; the record, caller module and scene root stay.
void exit();

// The touch handlers, each on "releaseUp" only.
void onClose(const std::string& event);
void onBtn1(const std::string& event);
void onBtn2(const std::string& event);
void onBtn3(const std::string& event);
// The profile button: the profile card for the kept record (first asking for the player's summary
// when the record says so), then the card closes. With no record shown since the start it opens
// nothing.
void onPlayerInfo(const std::string& event);

// The captions of buttons 1 and 2 for the caller's names: the card's own vocabulary, the layout's
// caption (null) for any other text. "" hides the button (not asked here).
std::optional<std::string> button1Caption(const std::string& name1);
std::optional<std::string> button2Caption(const std::string& name2);
// The sex line of the recruit confirmation: 1 "男", 2 "女", any other code "" (printed).
std::string sexText(const Json& sex);

void reset();

}  // namespace scene::roleSimpleInfo
