// The screen kit's record of a screen module's own parts: what every screen whose module state
// keeps its root and its bound tree writes around them. The root loaded, the timers and listeners
// of the opening, the bound widget at a path, a delayed step that dies with the opening, text and
// visibility by path, the title bar's entrance and a leaving from a resting place, the entrance
// and leaving of a closed screen, the back action made once and offered once, and the end of the
// root; beside it, the screen's sub-screen module made from its hooks (or keeping its root).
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
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "scene/kit.h"
#include "scene/tool_effect.h"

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

// The same for a screen whose module keeps the root it made: this_ is what create answered, and
// none once exit has run. create takes the parent and the host module, or the parent alone.
template <auto create, auto onEnter, auto onExit, auto exit>
sceneManager::SubWidgetModule& rootedModuleOf() {
    static sceneManager::SubWidgetModule module;
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& parentModule,
                           const std::vector<std::any>&) {
            if constexpr (std::is_invocable_v<decltype(create), const NodePtr&, const std::any&>)
                module.this_ = create(parent, parentModule);
            else
                module.this_ = create(parent);
            return module.this_;
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] {
            exit();
            module.this_ = nullptr;
        };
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
    // An entrance of a screen that may be closed: while closed it only goes on (the continuation
    // runs, when set) and answers false; while open the root shows and it answers true.
    bool showIfOpen(const std::function<void()>& continuation) const;
    // The end of a leaving, within this opening: the root hides, then the continuation runs.
    std::function<void()> hideThen(std::function<void()> continuation) const;
    // The opening's root: the tree made anew from desc, the root loaded from the layout onto
    // parent (z and onlyWidget as tool::loadWidget takes them), the module's root set to it and
    // the life attached to it. Answers the root (null when nothing loaded).
    NodePtr load(const std::string& layout, tool::WidgetDesc desc, const NodePtr& parent,
                 sceneManager::SubWidgetModule& module, std::optional<int> z = std::nullopt,
                 bool onlyWidget = false);
    // The bound widget at the path as a T (kit::needAs: printed when missing or of another
    // class), whether the screen is open or not.
    template <typename T>
    std::shared_ptr<T> as(std::string_view path) const {
        return needAs<T>(tree, path);
    }
    // The title bar's entrance (tool::setBackButtonAndEnter with the label at labelPath), arrived
    // at its end within this opening; without the bar, arrived at once.
    void enterTitle(std::string_view barPath, std::string_view labelPath,
                    std::function<void()> arrived) const;
    // The leaving of the widget at the path from its resting place (an entrance still running
    // would stop the move where it had got to): its actions stop, it stands at place, then it
    // moves by diff in time and goes back, then done; without the widget or its place, done at
    // once.
    void leaveFrom(std::string_view path, const std::optional<tool::PositionRecord>& place,
                   tool::EffectDiff diff, double time, std::function<void()> done) const;
    // Whether back is on the back-key stack now.
    bool backOnStack() const;
    // Pushes back on the back-key stack unless it is there already (a reopening keeps one entry).
    void offerBack() const;
    // The root's end: forgotten first (what runs while it leaves sees the screen closed), then
    // taken off its parent, and the tree's widgets unbound. Nothing but the unbinding when closed.
    void dropRoot();
};

}  // namespace scene::kit
