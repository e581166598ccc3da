// scene/tool: building and reading widget description trees.
#include "scene/tool.h"

namespace scene::tool {

// The type is stored unchecked; a name the engine does not know shows up when the description is
// bound.
WidgetDesc WidgetDesc::of(std::string type) {
    WidgetDesc made;
    made._type = std::move(type);
    return made;
}

// An ignored top node makes binding look for the entries directly in the node it is given.
WidgetDesc WidgetDesc::root() {
    WidgetDesc made;
    made._ignore = true;
    return made;
}

// Returns this description and not the new child, so chained calls add siblings. The child is
// taken by value: changing the original later has no effect here.
WidgetDesc& WidgetDesc::add(std::string key, WidgetDesc child) {
    children.push_back(DescEntry{std::move(key), std::move(child)});
    return *this;
}

WidgetDesc& WidgetDesc::name(std::string layoutName) {
    _name = std::move(layoutName);
    return *this;
}

WidgetDesc& WidgetDesc::ignore() {
    _ignore = true;
    return *this;
}

WidgetDesc& WidgetDesc::func(backList::backHandler handler) {
    _func = std::move(handler);
    return *this;
}

WidgetDesc& WidgetDesc::func(backList::TouchFn handler) {
    return func(backList::makeHandler(std::move(handler)));
}

WidgetDesc& WidgetDesc::data(std::any value) {
    _data = std::move(value);
    return *this;
}

WidgetDesc& WidgetDesc::effect(std::string sound) {
    _effect = std::move(sound);
    return *this;
}

WidgetDesc& WidgetDesc::ingnoreEffect() {
    _ingnoreEffect = true;
    return *this;
}

WidgetDesc& WidgetDesc::noStroke() {
    _noStroke = true;
    return *this;
}

WidgetDesc& WidgetDesc::textAnchor(double x, double y) {
    _textAnchorX = x;
    _textAnchorY = y;
    return *this;
}

WidgetDesc& WidgetDesc::fontNormal() {
    font_normal = true;
    return *this;
}

WidgetDesc& WidgetDesc::color(int r, int g, int b) {
    _colorR = r;
    _colorG = g;
    _colorB = b;
    return *this;
}

WidgetDesc& WidgetDesc::special() {
    specailColor = true;
    return *this;
}

// Without a colour the shadow becomes (26, 26, 26) when it is made.
WidgetDesc& WidgetDesc::withShadow(std::optional<Color3> colour) {
    _shadow = true;
    _shadowColor = colour;
    return *this;
}

// Left empty, the colour becomes black and the width 1 at binding.
WidgetDesc& WidgetDesc::stroke(std::optional<Color3> colour, std::optional<double> width) {
    _stroke = true;
    _strokeColor = colour;
    _strokeLen = width;
    return *this;
}

WidgetDesc& WidgetDesc::anchor(double x, double y) {
    _anchorx = x;
    _anchory = y;
    return *this;
}

// Shares of the parent's size, applied only together with anchor.
WidgetDesc& WidgetDesc::pos(double x, double y) {
    _posx = x;
    _posy = y;
    return *this;
}

WidgetDesc& WidgetDesc::noSizeChange() {
    _noSizeChange = true;
    return *this;
}

WidgetDesc& WidgetDesc::mainFullSize(std::optional<double> bottomEmptyHeight) {
    _mainFullSize = true;
    _bottomEmptyHeight = bottomEmptyHeight;
    return *this;
}

WidgetDesc& WidgetDesc::mainSub() {
    _mainSub = true;
    return *this;
}

WidgetDesc& WidgetDesc::changePostion(double top) {
    _changePostion = true;
    _top = top;
    return *this;
}

// Follows keys, not layout names, one step per slash: "panel/ok" takes the entry "panel", then
// "ok" inside it. Ignored nodes count as steps too. An empty path gives this node, an unknown key
// gives null, and the first of equal keys wins.
const WidgetDesc* WidgetDesc::at(std::string_view path) const {
    const WidgetDesc* node = this;
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view key = path.substr(0, slash);
        const WidgetDesc* next = nullptr;
        for (const DescEntry& entry : node->children) {
            if (entry.key == key) {
                next = &entry.desc;
                break;
            }
        }
        node = next;
        // The last key leaves an empty path, which ends the loop. A trailing slash does the same,
        // so "panel/" equals "panel".
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

WidgetDesc* WidgetDesc::at(std::string_view path) {
    // Dropping const is valid because this object, and with it the tree it holds, is not const
    // here.
    return const_cast<WidgetDesc*>(static_cast<const WidgetDesc&>(*this).at(path));
}

}  // namespace scene::tool
