// The shared screen toolkit: the running-scene touch switch, through the scene module that the
// latest scene switch recorded (`MainPackage`), and the binding of layout files to screens.
//
// A screen declares a widget description tree (`WidgetDesc`): one node per layout child its code
// touches, with the child's kind, touch handler, click sound, label colour, shadow and outline.
// `loadWidget` reads the layout, fits it to the screen, attaches it and binds the tree, writing
// each bound widget back as `obj`; the screen then reaches its widgets through the tree. When the
// layout file does not exist (ours are fixtures, not the original screens), the tree is built
// from the description itself and marked synthetic. Owns `MainPackage`; the trees belong to their
// screens.
#pragma once
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/widget.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "scene/tool_anim.h"
#include "scene/tool_effect.h"

namespace scene::tool {

namespace ui = platform::engine::ui;
using platform::engine::Color3;
using platform::engine::NodePtr;

// ---- Running-scene touch switch -------------------------------------------------------------------

// The scene module recorded by the latest change, or null before the first.
sceneManager::SceneModule* MainPackage();
// Records the module (the scene manager's change calls it).
void registerMainWidget(sceneManager::SceneModule* module);
// Calls setTouchEnabled(flag) of MainPackage; printed when it has none.
void setMainWidgetTouchEnabled(bool flag);

// ---- Widget description trees ---------------------------------------------------------------------

struct DescEntry;

// One node of a description tree. The options keep the names screens know them by (misspellings
// included); the outputs are written by binding. Children are (key, node) pairs in the order they
// were declared, which is the order they are bound in; a child's key is its layout name unless it
// gives `_name`.
struct WidgetDesc {
    // ---- options, all kinds ----
    std::optional<std::string> _type;  // "Widget" when not given
    std::optional<std::string> _name;
    bool _ignore = false;  // bind nothing here; the children are looked up in this node's parent
    std::optional<double> _anchorx, _anchory, _posx, _posy;
    // ---- Layout, Button, Label, ScrollView, Slider ----
    backList::backHandler _func;
    std::any _data;  // Layout, Button, Label: the handler's fourth argument
    // ---- Layout, Button ----
    std::optional<std::string> _effect;  // the click sound, "system_01" when not given
    bool _ingnoreEffect = false;
    // ---- Button ----
    bool _noStroke = false;
    std::optional<double> _textAnchorX, _textAnchorY;
    // ---- Label ----
    bool font_normal = false;
    std::optional<int> _colorR, _colorG, _colorB;
    bool specailColor = false;
    bool _shadow = false;
    std::optional<Color3> _shadowColor;
    bool _stroke = false;
    std::optional<Color3> _strokeColor;
    std::optional<double> _strokeLen;
    // ---- root ----
    bool _noSizeChange = false;
    bool _mainFullSize = false;
    std::optional<double> _bottomEmptyHeight;  // written back as 0 when not given
    bool _mainSub = false;
    bool _changePostion = false;
    std::optional<double> _top;  // only its presence counts

    // ---- outputs ----
    ui::WidgetPtr obj;
    std::weak_ptr<ui::Widget> shadow;  // a label's shadow copy, its outer node
    double addSizeHeight = 0;          // root: what the hub-band fit added

    std::vector<DescEntry> children;

    // ---- building a tree in one expression ----
    static WidgetDesc of(std::string type);
    static WidgetDesc root();  // `_ignore`, as every screen's root description
    WidgetDesc& add(std::string key, WidgetDesc child);
    WidgetDesc& name(std::string layoutName);
    WidgetDesc& ignore();
    WidgetDesc& func(backList::backHandler handler);
    WidgetDesc& func(backList::TouchFn handler);
    WidgetDesc& data(std::any value);
    WidgetDesc& effect(std::string sound);
    WidgetDesc& ingnoreEffect();
    WidgetDesc& noStroke();
    WidgetDesc& textAnchor(double x, double y);
    WidgetDesc& fontNormal();
    WidgetDesc& color(int r, int g, int b);
    WidgetDesc& special();
    WidgetDesc& withShadow(std::optional<Color3> colour = std::nullopt);
    WidgetDesc& stroke(std::optional<Color3> colour = std::nullopt,
                       std::optional<double> width = std::nullopt);
    WidgetDesc& anchor(double x, double y);
    WidgetDesc& pos(double x, double y);
    WidgetDesc& noSizeChange();
    WidgetDesc& mainFullSize(std::optional<double> bottomEmptyHeight = std::nullopt);
    WidgetDesc& mainSub();
    WidgetDesc& changePostion(double top);

    // ---- reading a bound tree ----
    // The node at a slash path of keys ("swapPanel/hit"), or null.
    WidgetDesc* at(std::string_view path);
    const WidgetDesc* at(std::string_view path) const;
    // `obj` as the widget class it was bound as, or null.
    template <typename T>
    std::shared_ptr<T> objAs() const {
        return std::dynamic_pointer_cast<T>(obj);
    }
};

struct DescEntry {
    std::string key;
    WidgetDesc desc;
};

// ---- Binding ----------------------------------------------------------------------------------------

// Reads "<file>.json" (or builds the tree from desc when there is no such layout), fits it to the
// screen, attaches it and binds desc. Attaching: no parent, a new touch group holding the layout
// (answered); a touch group, the layout as its widget; any other node, the layout as a child; with
// onlyWidget, a plain child of parent when given, else unattached. z, when given, is the layout's z.
// Answers the layout's root widget in every form but the first.
NodePtr loadWidget(const std::string& file, WidgetDesc& desc, const NodePtr& parent = nullptr,
                   std::optional<int> z = std::nullopt, bool onlyWidget = false,
                   double addH = 0);
// Binds desc to the child `name` of parent (desc's own `_name` first), then its children inside
// it; with `_ignore`, only the children, inside parent.
void loadEachWidget(WidgetDesc& desc, const NodePtr& parent,
                    const std::optional<std::string>& name = std::nullopt);
// Binds a copy of desc to widget (a clone of a bound template row) and answers the copy; handlers
// and data are shared with desc, the copy's root keeps no `obj`, desc itself is left as it was.
WidgetDesc loadWidgetForClone(const WidgetDesc& desc, const NodePtr& widget);

// ---- Small operations -------------------------------------------------------------------------------

// The direct child of widget named name, when it is of the kind ("Widget" takes any widget); null
// otherwise (printed when it is of another kind). In a tree built from a description, a missing
// child is made there of the asked kind (printed), so code that looks into clones still runs.
// The rule: direct children only, never deeper. Layouts reuse names at every depth ("label" in
// each button, "img" in each row), so a search below the first level would find another widget
// than the one meant; the binder and the description paths rely on it. A screen that means "the
// first of that name anywhere in this row" says so with kit::findDescendant (scene/kit.h).
ui::WidgetPtr findChild(const NodePtr& widget, const std::string& name,
                        const std::string& kind = "Widget");
// No `obj` or `shadow` left anywhere in the tree.
void cleanWidgetRef(WidgetDesc& desc);
// Touch off and no touch handler on every bound widget of the tree.
void unregisterWidgetEvent(WidgetDesc& desc);
void setSelfAndChildTouchEnabled(WidgetDesc& desc, bool flag);
// Sets the text of the label `name` among parent's children and of its same-named inner label (a
// shadowed pair on a cloned row).
void setWidgetVal(const NodePtr& parent, const std::string& name, const std::string& text);
// Sets the text of `obj` and of `shadow`.
void setLabelVal(WidgetDesc& desc, const std::string& text);
// Touch on for `obj`, with func as its handler called with the event name and the touch only.
void addTouchHandler(WidgetDesc& desc, const backList::backHandler& func);
void addHandler(WidgetDesc& desc, const backList::backHandler& func);
// Plays the effect on "pushDown" and again on "releaseUp"; nothing for other events.
void buttonSound(const std::string& event, const std::string& effect);
// max(star, limit) characters: "1" up to star, then "0".
std::string getStarStr(int star, std::optional<int> limit = std::nullopt);
// A black colour layer of 640 x 960 at (320, 480) behind node's children (the colour argument the
// callers give plays no part; nothing calls it).
void createColorBG(const NodePtr& node, std::optional<Color3> colour = std::nullopt);

// The default click sound of bound buttons and layouts.
inline constexpr const char* kDefaultEffect = "system_01";

void reset();

}  // namespace scene::tool
