// scene/tool: reading, fitting, attaching and binding layouts, and the trees built from a
// description when a layout file does not exist.
#include <functional>

#include "common/system/core.h"
#include "client/globals.h"
#include "platform/engine/layoutReader.h"
#include "scene/tool.h"

namespace scene::tool {
namespace {

namespace core = common::system::core;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::Vec2;

// Layouts are authored for a 640 x 960 screen.
constexpr double kDesignWidth = 640;
// loadWidget adds the difference between the real screen height and this value to a layout's own
// height, and synthesize uses it as the height of a built root.
constexpr double kDesignHeight = 960;
// Where `_changePostion` hangs a layout: its top edge this far below the screen's top.
constexpr double kChangedTopGap = 187;

// The widget kinds a description may name, by the engine's names for them.
std::optional<NodeKind> kindOf(std::string_view name) {
    // Walks the enumerators from Widget to Slider and compares engine names exactly, so the kinds
    // must stay contiguous between those two. A kind placed outside that range cannot be named by
    // a description.
    for (int kind = static_cast<int>(NodeKind::Widget); kind <= static_cast<int>(NodeKind::Slider);
         ++kind) {
        if (name == platform::engine::kindName(static_cast<NodeKind>(kind)))
            return static_cast<NodeKind>(kind);
    }
    return std::nullopt;
}

// A widget is of a kind when it is that class or one made from it (a list view is a scroll view,
// every container a layout); "Widget" takes any widget.
bool isOfKind(const ui::Widget& widget, NodeKind kind) {
    // The asked kind picks the class to test, and lookUp relies on the answer before treat uses
    // unchecked casts on the same widget.
    switch (kind) {
        case NodeKind::Widget: return true;
        case NodeKind::Layout: return dynamic_cast<const ui::Layout*>(&widget) != nullptr;
        case NodeKind::Button: return dynamic_cast<const ui::Button*>(&widget) != nullptr;
        case NodeKind::Label: return dynamic_cast<const ui::Label*>(&widget) != nullptr;
        case NodeKind::ImageView: return dynamic_cast<const ui::ImageView*>(&widget) != nullptr;
        case NodeKind::LabelAtlas: return dynamic_cast<const ui::LabelAtlas*>(&widget) != nullptr;
        case NodeKind::LoadingBar: return dynamic_cast<const ui::LoadingBar*>(&widget) != nullptr;
        case NodeKind::ScrollView: return dynamic_cast<const ui::ScrollView*>(&widget) != nullptr;
        case NodeKind::ListView: return dynamic_cast<const ui::ListView*>(&widget) != nullptr;
        case NodeKind::PageView: return dynamic_cast<const ui::PageView*>(&widget) != nullptr;
        case NodeKind::CheckBox: return dynamic_cast<const ui::CheckBox*>(&widget) != nullptr;
        case NodeKind::Slider: return dynamic_cast<const ui::Slider*>(&widget) != nullptr;
        // A kind without a case matches no widget, so a newly added kind needs its own line here
        // as well as one in makeSynthetic.
        default: return false;
    }
}

// Decides the anchor of a synthetic widget: the kinds listed here are anchored at their corner,
// the others at their middle.
bool isContainer(NodeKind kind) {
    return kind == NodeKind::Layout || kind == NodeKind::ScrollView ||
           kind == NodeKind::ListView || kind == NodeKind::PageView;
}

// A widget of a tree built from a description: its kind's default size, centred on (0, 0)
// (containers from their corner), marked synthetic.
ui::WidgetPtr makeSynthetic(NodeKind kind, const std::string& name) {
    ui::WidgetPtr made;
    switch (kind) {
        case NodeKind::Layout: made = ui::Layout::create(); break;
        case NodeKind::Button: made = ui::Button::create(); break;
        case NodeKind::Label: made = ui::Label::create(""); break;
        case NodeKind::ImageView: made = ui::ImageView::create(); break;
        case NodeKind::LabelAtlas: made = ui::LabelAtlas::create(); break;
        case NodeKind::LoadingBar: made = ui::LoadingBar::create(); break;
        case NodeKind::ScrollView: made = ui::ScrollView::create(); break;
        case NodeKind::ListView: made = ui::ListView::create(); break;
        case NodeKind::PageView: made = ui::PageView::create(); break;
        case NodeKind::CheckBox: made = ui::CheckBox::create(); break;
        case NodeKind::Slider: made = ui::Slider::create(); break;
        // Kinds without a case fall back to a plain widget, so made is never left unset by the
        // switch.
        default: made = ui::Widget::create(NodeKind::Widget); break;
    }
    made->setName(name);
    if (kind == NodeKind::Button) {
        made->setContentSize(120, 60);
    } else if (kind != NodeKind::Label) {
        made->setContentSize(100, 100);
    }
    if (isContainer(kind)) {
        made->setAnchorPoint(0, 0);
    } else {
        made->setAnchorPoint(0.5, 0.5);
    }
    made->setPosition(0, 0);
    // lookUp tests this mark on a parent: below a marked widget a missing child is created, below
    // an unmarked one it is reported as not found.
    made->setSynthetic(true);
    return made;
}

// The described children of desc as widgets of parent; those of an `_ignore` node go into the
// parent itself.
void addSyntheticChildren(ui::Widget& parent, const WidgetDesc& desc) {
    for (const DescEntry& entry : desc.children) {
        if (entry.desc._ignore) {
            // The ignored node gets no widget of its own, which matches bindNode: it later looks
            // for these children directly in the same parent.
            addSyntheticChildren(parent, entry.desc);
            continue;
        }
        const std::optional<NodeKind> kind = kindOf(entry.desc._type.value_or("Widget"));
        // The name is chosen as in bindNode, _name first and the key otherwise, so the later
        // lookup finds this widget. An unknown kind becomes a plain widget here, although bindNode
        // will print it and skip it.
        const ui::WidgetPtr child =
            makeSynthetic(kind.value_or(NodeKind::Widget), entry.desc._name.value_or(entry.key));
        parent.addChild(child);
        addSyntheticChildren(*child, entry.desc);
    }
}

// The root's own type and name in desc are not read: it is a nameless layout of the design size.
// loadWidget then resizes it as it would a layout that was read, because its authored height is
// 960.
ui::WidgetPtr synthesize(const WidgetDesc& desc) {
    const ui::WidgetPtr root = makeSynthetic(NodeKind::Layout, "");
    root->setContentSize(kDesignWidth, kDesignHeight);
    addSyntheticChildren(*root, desc);
    return root;
}

bool onWindows() { return globals::state().platform == "Windows"; }

// Where a binding is, for the printed lines: the layout file and the path of names in it.
struct Where {
    // A file path when loadWidget binds, otherwise the name of the node searched, "nil" for no
    // node, or a "clone of" text.
    std::string layout;
    std::string path;
};

// The empty path stands for the root, so no slash leads the result: "" and "panel" give "panel",
// then "panel" and "ok" give "panel/ok".
std::string joined(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "/" + name;
}

// Gives the child of that name when it is of the asked kind, a new one when the parent is
// synthetic and has none, and null otherwise. The caller passes the parent's place in where, since
// the child's name is joined to it here.
ui::WidgetPtr lookUp(const NodePtr& parent, const std::string& name, NodeKind kind,
                     const Where& where) {
    if (!parent) return nullptr;
    const NodePtr found = parent->childByName(name);
    if (found) {
        // A child that is no widget at all leaves this null and ends in the same message as a
        // widget of the wrong kind. Neither is replaced, not even in a synthetic tree.
        auto widget = std::dynamic_pointer_cast<ui::Widget>(found);
        if (widget && isOfKind(*widget, kind)) return widget;
        core::print(where.layout + ":", joined(where.path, name), "is a",
                    platform::engine::kindName(found->kind()), "not a",
                    platform::engine::kindName(kind));
        return nullptr;
    }
    const auto* holder = dynamic_cast<const ui::Widget*>(parent.get());
    // Nothing is printed for a child absent from a real layout; bindNode decides whether that is
    // worth a line.
    if (!holder || !holder->isSynthetic()) return nullptr;
    core::print(where.layout + ":", "made the missing", platform::engine::kindName(kind),
                joined(where.path, name), "in a tree built from its description");
    const ui::WidgetPtr made = makeSynthetic(kind, name);
    parent->addChild(made);
    return made;
}

// True when the description asks more of its child than to be found.
bool asksForWidget(const WidgetDesc& desc) {
    // bindNode uses this to stay silent about optional widgets. _data, _effect and _posx are not
    // tested because they do nothing without _func or _anchorx, which are.
    return desc._func || !desc.children.empty() || desc._shadow || desc._stroke ||
           desc._colorR || desc.specailColor || desc._noStroke || desc._textAnchorY ||
           desc._anchorx;
}

// Callers check that desc._func is set, as the listener calls it without a test. What the listener
// needs is copied out of desc first, so the description may change or go away while the widget
// lives on.
void installHandler(const WidgetDesc& desc, ui::Widget& widget, bool withSound) {
    const backList::backHandler handler = desc._func;
    const std::any data = desc._data;
    const std::string effect = desc._effect.value_or(kDefaultEffect);
    // Both sides must agree: the caller asks for the sound and the description does not mute it.
    const bool sound = withSound && !desc._ingnoreEffect;
    // The widget holds the listener, so a strong pointer to the widget in it would be a cycle that
    // keeps both alive.
    const std::weak_ptr<Node> self = widget.shared_from_this();
    widget.addTouchEventListener(
        [handler, data, effect, sound, self](ui::TouchEvent event, const ui::Touch& touch) {
            const std::string name = ui::touchEventName(event);
            // The sound goes first, and is given the event's name, so that the handler's own work
            // does not delay it.
            if (sound) buttonSound(name, effect);
            (*handler)(backList::TouchArgs{name, touch, self.lock(), data});
        });
    widget.setTouchEnabled(true);
}

// Makes the label's drop shadow: a copy of the label in its place, holding the label 1 px up and
// left, so that the copy shows 1 px right of and below the text.
void makeShadow(WidgetDesc& desc, const std::shared_ptr<ui::Label>& label) {
    Node* parent = label->parent();
    // A label without a parent has no place to give to a copy, so it stays as it is and
    // desc.shadow remains empty.
    if (!parent) return;
    auto* parentLayout = dynamic_cast<ui::Layout*>(parent);
    // The layout parameter, order and position are taken now because the label is about to leave
    // this parent, and its position is then overwritten.
    const ui::LayoutParameter parameter = label->layoutParameter();
    const int z = label->localZOrder();
    const Vec2 at = label->position();
    const ui::WidgetPtr copy = label->clone();
    // The same name lets a search in the parent find the copy, and lets bindNode recognise the
    // pair by a label that holds a label of its own name.
    copy->setName(label->name());
    copy->setColor(desc._shadowColor.value_or(Color3{26, 26, 26}));
    copy->setPosition(at);
    // The label must leave its old parent before the copy can take it as a child. The caller's
    // shared pointer keeps it alive in between.
    label->removeFromParent();
    parent->addChild(copy, z);
    copy->addChild(label, z);
    label->setPosition(-1, 1);
    if (parentLayout) {
        // In a relative layout the copy now stands for the pair, so it needs the label's alignment
        // and margins; the layout is run again to place it.
        if (parentLayout->layoutType() == ui::LayoutType::relative)
            copy->setLayoutParameter(parameter);
        parentLayout->doLayout();
    }
    desc.shadow = copy;
}

// The order matters: colours are set before the shadow is cloned, and the outline comes after it,
// so a shadow made here carries no outline from this call.
void treatLabel(WidgetDesc& desc, const std::shared_ptr<ui::Label>& label, bool pairMade) {
    if (desc._func) installHandler(desc, *label, false);
    // font_normal keeps the font of the layout, except on Windows, where the default font is set
    // regardless.
    if (!desc.font_normal || onWindows()) label->setFontName(globals::state().DEFAULT_FONT);
    // Red decides whether a colour was given at all. With red 200 alone the colour is (200, 0, 0),
    // and green or blue without red is ignored.
    const std::optional<Color3> given =
        desc._colorR ? std::optional<Color3>(
                           Color3{*desc._colorR, desc._colorG.value_or(0), desc._colorB.value_or(0)})
                     : std::nullopt;
    if (!desc.specailColor) {
        if (given) label->setColor(*given);
    } else {
        // The fill takes the given colour or the label's present one. It has to be read before the
        // next line turns the label's colour white.
        label->setFillColor(given.value_or(label->color()));
        label->setColor(Color3{255, 255, 255});
    }
    // For an existing pair a second call would nest another copy around the text.
    if (desc._shadow && !pairMade) makeShadow(desc, label);
    if (desc._stroke)
        label->enableOutline(desc._strokeColor.value_or(Color3{0, 0, 0}), desc._strokeLen.value_or(1));
}

// Applies the options to desc.obj, which must be set. kind is the kind the description asked for,
// not the class found: a list view described as "Widget" gets the anchor step alone.
void treat(WidgetDesc& desc, NodeKind kind, bool pairMade) {
    ui::Widget& widget = *desc.obj;
    if ((kind == NodeKind::Layout || kind == NodeKind::Button) && desc._func)
        installHandler(desc, widget, true);
    if (kind == NodeKind::Button) {
        // The cast is unchecked because lookUp has already tested the widget against this kind.
        auto& button = static_cast<ui::Button&>(widget);
        if (desc._noStroke) button.setTitleOutline(false);
        // The y value switches this on, and the amounts are added to the title's present offset:
        // (0, 2) with 3 and 4 becomes (3, 6).
        if (desc._textAnchorY) {
            const Vec2 offset = button.titleOffset();
            button.setTitleOffset({offset.x + desc._textAnchorX.value_or(0),
                                   offset.y + *desc._textAnchorY});
        }
        button.setTitleFontName(globals::state().DEFAULT_FONT);
    }
    if (kind == NodeKind::Label) treatLabel(desc, std::static_pointer_cast<ui::Label>(desc.obj), pairMade);
    // Scroll events carry no touch, so the handler gets an empty one, together with the view and
    // no data.
    if (kind == NodeKind::ScrollView && desc._func) {
        const backList::backHandler handler = desc._func;
        static_cast<ui::ScrollView&>(widget).addEventListener(
            [handler](const std::string& event, ui::ScrollView& view) {
                (*handler)(backList::TouchArgs{event, std::nullopt, view.shared_from_this(), {}});
            });
    }
    if (kind == NodeKind::Slider && desc._func) {
        const backList::backHandler handler = desc._func;
        // A slider's handler receives the event name and the touch, but neither a widget nor the
        // description's data.
        widget.addTouchEventListener([handler](ui::TouchEvent event, const ui::Touch& touch) {
            (*handler)(backList::TouchArgs{ui::touchEventName(event), touch, nullptr, {}});
        });
    }
    if (desc._anchorx && desc._anchory) {
        widget.setAnchorPoint(*desc._anchorx, *desc._anchory);
        // The position is a share of the parent's size, not a distance: _posx 0.5 in a parent 640
        // wide gives x 320. A missing _posy counts as 0.
        if (desc._posx && widget.parent()) {
            const platform::engine::Size size = widget.parent()->contentSize();
            widget.setPosition(*desc._posx * size.width, desc._posy.value_or(0) * size.height);
        }
    }
}

// Declared ahead because bindChildren and bindNode call each other to walk the tree.
void bindNode(WidgetDesc& desc, const NodePtr& parent, const std::optional<std::string>& name,
              const Where& where);

void bindChildren(WidgetDesc& desc, const NodePtr& inside, const Where& where) {
    // The entries are taken by reference since binding stores the widgets found in the
    // descriptions themselves.
    for (DescEntry& entry : desc.children) bindNode(entry.desc, inside, entry.key, where);
}

void bindNode(WidgetDesc& desc, const NodePtr& parent, const std::optional<std::string>& name,
              const Where& where) {
    if (desc._ignore) {
        // The children are sought in the same parent and under the same path, so the ignored node
        // does not show in printed paths.
        bindChildren(desc, parent, where);
        return;
    }
    const std::string layoutName = desc._name ? *desc._name : name.value_or("");
    const Where here{where.layout, joined(where.path, layoutName)};
    // A description may be bound more than once; a shadow of the previous widget must not outlast
    // it.
    desc.shadow.reset();
    const std::string kindText = desc._type.value_or("Widget");
    const std::optional<NodeKind> kind = kindOf(kindText);
    if (!kind) {
        core::print(where.layout + ":", here.path, "has the unknown kind", kindText,
                    "; it and its children are skipped");
        desc.obj = nullptr;
        return;
    }
    // where is passed and not here, because lookUp appends the name to the path itself.
    desc.obj = lookUp(parent, layoutName, *kind, where);
    if (!desc.obj) {
        if (asksForWidget(desc)) {
            core::print(where.layout + ":", here.path,
                        "is not in the layout; its handler, options and children are skipped");
        }
        return;
    }
    // A label bound before with a shadow (the template of a cloned row) already is the pair: the
    // outer copy is the shadow, its same-named child the text.
    bool pairMade = false;
    if (*kind == NodeKind::Label && desc._shadow) {
        // On a first binding the label normally has no child of its own name, so inner is null and
        // treatLabel makes the pair. Afterwards "title" holds another "title", and this finds the
        // inner one.
        auto inner = std::dynamic_pointer_cast<ui::Label>(desc.obj->childByName(layoutName));
        if (inner) {
            desc.shadow = std::static_pointer_cast<ui::Widget>(desc.obj);
            desc.obj = inner;
            pairMade = true;
        }
    }
    // Children are looked up in desc.obj after the options are applied. makeShadow moves the label
    // under its copy but leaves obj on the label, so its children are still found there.
    treat(desc, *kind, pairMade);
    bindChildren(desc, desc.obj, here);
}

}  // namespace

NodePtr loadWidget(const std::string& file, WidgetDesc& desc, const NodePtr& parent,
                   std::optional<int> z, bool onlyWidget, double addH) {
    const std::string path = file + ".json";
    ui::WidgetPtr root = ui::readLayout(path);
    if (!root) {
        core::print("loadWidget:", path, "is not there; the tree is built from its description");
        root = synthesize(desc);
    }
    const globals::Globals& g = globals::state();
    const double screenHeight = g.Screen.height;
    const double authored = root->contentSize().height;
    // Reset for a repeated load; of the branches below only the full-size one gives it another
    // value.
    desc.addSizeHeight = 0;
    const double bottomEmpty = desc._bottomEmptyHeight.value_or(0);
    // The default is written back, so after loading the field holds a number even when none was
    // given.
    desc._bottomEmptyHeight = bottomEmpty;
    if (!desc._noSizeChange) {
        if (desc._mainFullSize) {
            root->setContentSize(kDesignWidth, g.Main_Screen.useHeight + addH - bottomEmpty);
            // This is the new height minus the authored one. With useHeight 800, authored 700, 50
            // kept empty and addH 0, the root is 750 high and 50 is recorded.
            desc.addSizeHeight = g.Main_Screen.useHeight - authored - bottomEmpty + addH;
        } else {
            // The layout grows or shrinks with the screen: on a screen 1136 high, 960 becomes 1136
            // and 400 becomes 576, before addH.
            root->setContentSize(kDesignWidth, authored + (screenHeight - kDesignHeight) + addH);
        }
    }
    if (desc._mainSub) {
        root->setAnchorPoint(0, 1);
        root->setPosition(0, screenHeight - g.Main_Screen.top);
    } else {
        root->setAnchorPoint(0, 0.5);
        root->setPosition(0, screenHeight / 2);
    }
    // The height is halved because this relies on the middle anchor set above. On a 960 screen a
    // root 400 high goes to y 573, which puts its top edge at 773, 187 below the screen's top.
    if (desc._changePostion && desc._top)
        root->setPosition(0, screenHeight - root->contentSize().height / 2 - kChangedTopGap);

    NodePtr answer = root;
    const int order = z.value_or(0);
    if (onlyWidget) {
        // Without a parent the root is returned unattached, and adding it somewhere is left to the
        // caller.
        if (parent) parent->addChild(root, order);
    } else if (!parent) {
        // With no parent a touch group is made around the root and returned in its place; the root
        // itself is then reached through desc.obj.
        const auto group = ui::TouchGroup::create();
        group->addWidget(root, order);
        answer = group;
    } else if (auto* group = dynamic_cast<ui::TouchGroup*>(parent.get())) {
        group->addWidget(root, order);
    } else {
        parent->addChild(root, order);
    }
    desc.obj = root;
    desc.shadow.reset();
    // The root is the layout itself: only its children are looked up.
    bindChildren(desc, root, Where{path, ""});
    return answer;
}

// Binds one description below a node that already exists. The outcome is read from desc: obj is
// null when the widget was not found or has the wrong kind.
void loadEachWidget(WidgetDesc& desc, const NodePtr& parent, const std::optional<std::string>& name) {
    bindNode(desc, parent, name, Where{parent ? parent->name() : std::string("nil"), ""});
}

WidgetDesc loadWidgetForClone(const WidgetDesc& desc, const NodePtr& widget) {
    // Binding writes into the description, so each clone gets its own copy and the template's
    // stays untouched.
    WidgetDesc copy = desc;
    cleanWidgetRef(copy);
    bindNode(copy, widget, std::nullopt, Where{"clone of " + (widget ? widget->name() : ""), ""});
    // The top entry's own references are dropped after binding, so the result carries widgets in
    // its descendants and not at its top.
    copy.obj = nullptr;
    copy.shadow.reset();
    return copy;
}

// Uses the same lookup as binding, so in a synthetic tree it creates a missing child. No options
// or handlers are applied.
ui::WidgetPtr findChild(const NodePtr& widget, const std::string& name, const std::string& kind) {
    const std::optional<NodeKind> asked = kindOf(kind);
    if (!asked) {
        core::print("findChild:", name, "asked as the unknown kind", kind);
        return nullptr;
    }
    return lookUp(widget, name, *asked, Where{widget ? widget->name() : std::string("nil"), ""});
}

}  // namespace scene::tool
