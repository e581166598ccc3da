// The screen kit's record of a screen module's own parts: what every screen whose module state
// keeps its root and its bound tree writes around them. The timers and listeners of the opening,
// the bound widget at a path while the screen is open, a delayed step that dies with the opening,
// its text and visibility set by path, the entrance and leaving of a closed screen, the back action
// made once (and whether it is on the back-key stack), and the end of the root; beside it, the
// screen's sub-screen module made from its hooks.
//
// Owns the life and the back action; the root and the tree stay the screen's state's, which the
// record refers to (a reset of the state assigns them in place, so the record stays valid). One
// record per screen module, a function static of its unit beside its state:
//   kit::Screen& screen() {
//       static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
//       return parts;
//   }
// The screen drives it from its create (life.attach) and its exit (life.exit, dropRoot).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "scene/kit.h"

namespace scene::kit {

// A widget taller by `by` and moved down as much: a list anchored at its foot keeps its top edge
// and reaches lower (the extra height of a taller screen). Nothing for none.
void growDownward(const ui::WidgetPtr& widget, double by);

// A row's direct child by name (tool::findChild); null without a row or such a child.
ui::WidgetPtr childOf(const NodePtr& row, const char* name);
// The text, or the visibility, of a row's direct child by name; nothing without it.
void setChildText(const NodePtr& row, const char* name, const std::string& text);
void showChild(const NodePtr& row, const char* name, bool shown);

// What a screen says once an opening about data it cannot show: a line already said is not
// printed again until the next opening clears the record.
struct SaidOnce {
    std::vector<std::string> lines;
    void print(const std::string& line);
    void clear() { lines.clear(); }
};

// A back action that hands fn the event name alone, for a screen whose onBack(event) checks
// the event itself.
backList::backHandler withEvent(void (*fn)(const std::string& event));

// A button of a screen's tree whose touches go to fn with the event name (none: no action).
tool::WidgetDesc eventButton(void (*fn)(const std::string& event) = nullptr);

// A screen module's state, made on the first call: one per State type, so each unit's own
//   State& state() { return kit::stateOf<State>(); }
template <class State>
State& stateOf() {
    static State s;
    return s;
}

// The sub-screen module of a screen whose hooks are its own free functions (kit::subScreenModule),
// made on the first call and again after a reset has emptied it; a fifth function, when given,
// takes the host's touch switch:
//   SubWidgetModule& subWidget() { return kit::moduleOf<create, onEnter, onExit, exit>(); }
template <auto create, auto onEnter, auto onExit, auto exit, auto setTouchEnabled = nullptr>
sceneManager::SubWidgetModule& moduleOf() {
    static sceneManager::SubWidgetModule module;
    if (!module.create) {
        module = subScreenModule(create, onEnter, onExit, exit);
        if constexpr (!std::is_null_pointer_v<decltype(setTouchEnabled)>)
            module.setTouchEnabled = [](bool flag) { setTouchEnabled(flag); };
    }
    return module;
}

struct Screen {
    // back: the back key's and the back button's action (none: the screen has no back).
    Screen(NodePtr& root, tool::WidgetDesc& tree, backList::backHandler back = {});
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    NodePtr& root;
    tool::WidgetDesc& tree;
    ScreenLife life;
    const backList::backHandler back;

    // The bound widget at the path while the screen is open, printed when missing (kit::need);
    // null, and nothing printed, while it is closed.
    ui::WidgetPtr at(std::string_view path) const;
    // fn to run later within this opening only: nothing once the root has closed or another
    // opening has made a new one.
    std::function<void()> whileOpen(std::function<void()> fn) const;
    // The text, the visibility, or both the visibility and the touches of the bound widget at the
    // path; nothing while the screen is closed or the widget is missing.
    void setText(std::string_view path, const std::string& text) const;
    void setShown(std::string_view path, bool shown) const;
    void setOffered(std::string_view path, bool offered) const;
    // An entrance or a leaving asked of a closed screen only goes on: runs the continuation (when
    // set) and answers true, and the hook returns; false while open.
    bool passIfClosed(const std::function<void()>& continuation) const;
    // The end of a leaving, within this opening: the root hides, then the continuation runs.
    std::function<void()> hideThen(std::function<void()> continuation) const;
    // Whether back is on the back-key stack now.
    bool backOnStack() const;
    // The root's end: forgotten first (what runs while it leaves sees the screen closed), then
    // taken off its parent, and the tree's widgets unbound. Nothing but the unbinding when closed.
    void dropRoot();
};

}  // namespace scene::kit
