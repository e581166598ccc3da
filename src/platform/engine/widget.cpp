/*
 * Holds the behaviour of the UI widgets: text measuring, child placement, copying, and the state
 * changes that touches, drags and typing cause. Size and alignment changes do not move children at
 * once; they mark a layout, which joins one shared list that layoutDirtyWidgets works through
 * later. Copying starts in cloneNode, which has each widget build an empty object of its own type,
 * fill it through a chain of copyFrom calls, and then receive clones of the children. State is
 * updated before a listener hears of it, and a listener runs from a local copy through
 * callGuarded, so it may replace itself while it runs.
 */
#include "platform/engine/widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/errorhook.h"
#include "platform/engine/texture.h"

namespace platform::engine::ui {
namespace {

// A function-local static is built on first use, so a lookup can be installed even while other
// statics are being initialised. An empty function means no lookup is set.
ImageSizeLookup& imageLookup() {
    static ImageSizeLookup lookup;
    return lookup;
}

// Weak pointers, so waiting in the list does not keep a layout alive; one destroyed before the
// pass is skipped when its lock fails.
std::vector<std::weak_ptr<Layout>>& dirtyLayouts() {
    static std::vector<std::weak_ptr<Layout>> layouts;
    return layouts;
}

// Length of the UTF-8 sequence that starts at text[at], or 1 for a byte that starts none.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead < 0x80) return 1;
    // 0xc0 and 0xc1 could only begin overlong encodings, and bytes above 0xf4 would lie past
    // U+10FFFF, so none of these counts as a lead byte. 0xc3 0xa9 gives 2.
    if (lead >= 0xc2 && lead <= 0xdf) length = 2;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4;
    else return 1;
    // A sequence cut off by the end of the text counts as single bytes. The result is at least 1,
    // which is what lets the loop in splitCodePoints end.
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 1;
    }
    return length;
}

// An estimate that needs no font: ASCII takes half the font size and anything else the full size.
// At size 20 an "a" is 10 wide and an "é" is 20; a stray byte of 0x80 or more also counts as 20.
double codePointWidth(std::string_view piece, double fontSize) {
    return (piece.size() == 1 && static_cast<unsigned char>(piece[0]) < 0x80) ? 0.5 * fontSize
                                                                             : fontSize;
}

Layout* layoutOf(Node* node) { return dynamic_cast<Layout*>(node); }

// An upright rectangle in the parent's coordinates with y pointing up, so top() is the larger y.
struct Box {
    double left, bottom, width, height;
    double right() const { return left + width; }
    double top() const { return bottom + height; }
    double centreX() const { return left + width / 2; }
    double centreY() const { return bottom + height / 2; }
};

// A node's position is where its anchor point lies, so the corner is found by stepping back by the
// anchor's share of the size. Size 100 x 40 at (50, 20) with anchor (0.5, 0.5) gives left 0 and
// bottom 0. Scale and rotation are not considered.
Box boxOf(const Node& node) {
    const Size size = node.contentSize();
    const Vec2 position = node.position();
    const Vec2 anchor = node.anchorPoint();
    return {position.x - anchor.x * size.width, position.y - anchor.y * size.height, size.width,
            size.height};
}

// The position that puts the node's box with its lower left corner at (left, bottom).
Vec2 positionFor(const Node& node, double left, double bottom) {
    const Size size = node.contentSize();
    return {left + node.anchorPoint().x * size.width, bottom + node.anchorPoint().y * size.height};
}

// Works out anchor positions directly, so each edge value already includes the anchor's share of
// the size. With a parent 200 wide and a node 50 wide anchored at 0.5, left is 25, centreX is 100
// and right is 175.
Vec2 parentAligned(const Node& node, const LayoutParameter& parameter, Size parent) {
    const Size size = node.contentSize();
    const double w = size.width, h = size.height;
    const double ax = node.anchorPoint().x, ay = node.anchorPoint().y;
    const double W = parent.width, H = parent.height;
    const Margin& m = parameter.margin;
    const double left = ax * w, centreX = W / 2 - w * (0.5 - ax), right = W - (1 - ax) * w;
    const double top = H - (1 - ay) * h, centreY = H / 2 - h * (0.5 - ay), bottom = ay * h;
    switch (parameter.align) {
        // Only the margins on the edges a node is aligned to count; along a centred axis the
        // margins are ignored.
        case Align::parentTopLeft: return {left + m.left, top - m.top};
        case Align::parentTopCenter: return {centreX, top - m.top};
        case Align::parentTopRight: return {right - m.right, top - m.top};
        case Align::parentLeftCenter: return {left + m.left, centreY};
        case Align::centerInParent: return {centreX, centreY};
        case Align::parentRightCenter: return {right - m.right, centreY};
        case Align::parentLeftBottom: return {left + m.left, bottom + m.bottom};
        case Align::parentBottomCenter: return {centreX, bottom + m.bottom};
        case Align::parentRightBottom: return {right - m.right, bottom + m.bottom};
        // No alignment, or one that needs a sibling, leaves the node where it is.
        default: return node.position();
    }
}

// The box s must be in the same parent's coordinates as the node. The gap comes from the node's
// own margin, not the sibling's: for rightOfCenter with s at left 10 and width 30, and a left
// margin of 5, the node's left edge lands at 45.
Vec2 siblingAligned(const Node& node, const LayoutParameter& parameter, const Box& s) {
    const Size size = node.contentSize();
    const double w = size.width, h = size.height;
    const Margin& m = parameter.margin;
    double left = 0, bottom = 0;
    switch (parameter.align) {
        // The margin that counts is the one facing the sibling: a node above uses its bottom
        // margin and a node below its top margin. The centred cases ignore margins along the
        // centred axis.
        case Align::aboveLeft: left = s.left + m.left, bottom = s.top() + m.bottom; break;
        case Align::aboveCenter: left = s.centreX() - w / 2, bottom = s.top() + m.bottom; break;
        case Align::aboveRight: left = s.right() - m.right - w, bottom = s.top() + m.bottom; break;
        case Align::leftOfTop: left = s.left - m.right - w, bottom = s.top() - m.top - h; break;
        case Align::leftOfCenter: left = s.left - m.right - w, bottom = s.centreY() - h / 2; break;
        case Align::leftOfBottom: left = s.left - m.right - w, bottom = s.bottom + m.bottom; break;
        case Align::rightOfTop: left = s.right() + m.left, bottom = s.top() - m.top - h; break;
        case Align::rightOfCenter: left = s.right() + m.left, bottom = s.centreY() - h / 2; break;
        case Align::rightOfBottom: left = s.right() + m.left, bottom = s.bottom + m.bottom; break;
        case Align::belowLeft: left = s.left + m.left, bottom = s.bottom - m.top - h; break;
        case Align::belowCenter: left = s.centreX() - w / 2, bottom = s.bottom - m.top - h; break;
        case Align::belowRight: left = s.right() - m.right - w, bottom = s.bottom - m.top - h; break;
        default: return node.position();
    }
    return positionFor(node, left, bottom);
}

// The order must match the enumerators of Align: alignName indexes this table with the
// enumerator's value, and alignFromName casts the index back.
constexpr const char* kAlignNames[] = {
    "none",
    "parentTopLeft", "parentTopCenter", "parentTopRight",
    "parentLeftCenter", "centerInParent", "parentRightCenter",
    "parentLeftBottom", "parentBottomCenter", "parentRightBottom",
    "aboveLeft", "aboveCenter", "aboveRight",
    "leftOfTop", "leftOfCenter", "leftOfBottom",
    "rightOfTop", "rightOfCenter", "rightOfBottom",
    "belowLeft", "belowCenter", "belowRight",
};

}  // namespace

Vec2 parentAlignedPosition(const Node& node, const LayoutParameter& parameter, Size parent) {
    return parentAligned(node, parameter, parent);
}

const char* touchEventName(TouchEvent event) {
    switch (event) {
        case TouchEvent::pushDown: return "pushDown";
        case TouchEvent::move: return "move";
        case TouchEvent::releaseUp: return "releaseUp";
        case TouchEvent::cancelUp: return "cancelUp";
    }
    // Reached only by a value outside the four cases, which is reported as a cancel.
    return "cancelUp";
}

// ---- Images and text -----------------------------------------------------------------------------

Size imageSize(const std::string& path) {
    // An installed lookup replaces the texture cache completely; its answer is returned as it is,
    // with no second try at the cache.
    if (imageLookup()) return imageLookup()(path);
    return textureCache().imageSize(path);
}

// Passing an empty function brings the texture cache back into use.
void setImageSizeLookup(ImageSizeLookup lookup) { imageLookup() = std::move(lookup); }

// The pieces joined together give back the text byte for byte; a malformed byte becomes a piece of
// its own instead of being dropped.
std::vector<std::string> splitCodePoints(std::string_view text) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        pieces.emplace_back(text.substr(at, length));
        at += length;
    }
    return pieces;
}

// Counts code points, not visible characters: a letter followed by a combining accent counts as
// two.
std::size_t codePointCount(std::string_view text) { return splitCodePoints(text).size(); }

// Line breaks add nothing, so text with several lines yields the sum of their widths. For the
// widest line, split the text first, as naturalTextSize does.
double textWidth(std::string_view text, double fontSize) {
    double width = 0;
    for (const std::string& piece : splitCodePoints(text)) {
        if (piece != "\n") width += codePointWidth(piece, fontSize);
    }
    return width;
}

// Breaks between code points, not words. An areaWidth of 0 or less turns wrapping off, so that
// only "\n" starts a line. At size 20 and width 45, "abcde" becomes "abcd" (40 wide) and "e".
// Empty text still gives one empty line.
std::vector<std::string> layoutLines(std::string_view text, double fontSize, double areaWidth) {
    std::vector<std::string> lines(1);
    double width = 0;
    for (const std::string& piece : splitCodePoints(text)) {
        if (piece == "\n") {
            lines.emplace_back();
            width = 0;
            continue;
        }
        const double pieceWidth = codePointWidth(piece, fontSize);
        // A line that exactly fills the width stays whole. The check for an empty line lets a
        // character wider than the area stand on a line by itself; without it an empty line would
        // come first.
        if (areaWidth > 0 && !lines.back().empty() && width + pieceWidth > areaWidth) {
            lines.emplace_back();
            width = 0;
        }
        lines.back() += piece;
        width += pieceWidth;
    }
    return lines;
}

// The height is one font size per line, so empty text is 0 wide but one line high. "ab\nc" at size
// 20 measures 20 x 40.
Size naturalTextSize(std::string_view text, double fontSize) {
    const std::vector<std::string> lines = layoutLines(text, fontSize, 0);
    double widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, textWidth(line, fontSize));
    return {widest, fontSize * static_cast<double>(lines.size())};
}

// ---- Layout parameters ---------------------------------------------------------------------------

const char* alignName(Align align) { return kAlignNames[static_cast<int>(align)]; }

// The match is exact, including case. When no name matches, align keeps the value the caller gave
// it.
bool alignFromName(std::string_view name, Align& align) {
    for (int i = 0; i < static_cast<int>(std::size(kAlignNames)); ++i) {
        if (name == kAlignNames[i]) {
            align = static_cast<Align>(i);
            return true;
        }
    }
    return false;
}

// Relies on the enumerator order: a new parent alignment has to stand before aboveLeft and a new
// sibling alignment after it.
bool isSiblingAlign(Align align) { return align >= Align::aboveLeft; }

// ---- Widget --------------------------------------------------------------------------------------

WidgetPtr Widget::create(NodeKind kind, std::string name) {
    auto widget = std::make_shared<Widget>(kind);
    widget->setName(std::move(name));
    return widget;
}

Widget::Widget(NodeKind kind) : Node(kind) {}

// The old size is read before the base class overwrites it. Only a real change marks the parent,
// so setting the same size again costs no layout pass.
void Widget::setContentSize(double width, double height) {
    const Size old = contentSize();
    Node::setContentSize(width, height);
    if (old.width != width || old.height != height) markParentDirty();
}

// Returns false when there is no listener, otherwise what callGuarded reports.
bool Widget::sendTouchEvent(TouchEvent event, const Touch& touch) {
    if (!listener_) return false;
    const TouchListener listener = listener_;  // it may replace itself
    return callGuarded([&] { listener(event, touch); });
}

// The values are fractions of the parent's size, not 0 to 100. They are stored even while percent
// placement is off and take effect once it is enabled.
void Widget::setPositionPercent(double x, double y) {
    percent_ = {x, y};
    if (percentEnabled_) markParentDirty();
}

// Turning this off does not bring an earlier position back: the widget stays where the last pass
// put it unless an alignment moves it.
void Widget::setPositionPercentEnabled(bool enabled) {
    percentEnabled_ = enabled;
    markParentDirty();
}

void Widget::setLayoutParameter(LayoutParameter parameter) {
    parameter_ = std::move(parameter);
    markParentDirty();
}

// Does nothing when the parent is not a Layout, since such a parent does not place its children.
void Widget::markParentDirty() {
    if (Layout* layout = layoutOf(parent())) layout->markDirty();
}

// Tests whether this widget is itself a Layout, so that a new child gets placed in the next pass;
// for other widgets there is nothing to do.
void Widget::childAdded(Node& child) {
    (void)child;
    if (Layout* layout = layoutOf(this)) layout->markDirty();
}

// Overridden together with copyFrom: copyFrom in a derived class casts its argument to that class,
// so makeEmpty has to build the same type.
WidgetPtr Widget::makeEmpty() const { return std::make_shared<Widget>(kind()); }

// The touch listener is not among the members copied here.
void Widget::copyFrom(const Widget& from) {
    copyNodeProperties(from);
    bright_ = from.bright_;
    enabled_ = from.enabled_;
    percentEnabled_ = from.percentEnabled_;
    percent_ = from.percent_;
    parameter_ = from.parameter_;
    synthetic_ = from.synthetic_;
}

// Copies depth first: the node alone, then a clone of each child that copiesChild admits,
// recursively.
NodePtr cloneNode(const Node& node) {
    NodePtr copy = node.copyAlone();
    // A scroll view's children live in its inner container, which its copy already made.
    const Node* source = &node;
    if (const auto* scroll = dynamic_cast<const ScrollView*>(&node))
        source = scroll->innerContainer().get();
    for (const NodePtr& child : source->children()) {
        // Passing on the child's z keeps the order of the siblings in the copy.
        if (node.copiesChild(*child)) copy->addChild(cloneNode(*child), child->localZOrder());
    }
    return copy;
}

// Both calls go to the widget's actual class, so a Button yields a Button. Children are left to
// cloneNode.
NodePtr Widget::copyAlone() const {
    WidgetPtr copy = makeEmpty();
    copy->copyFrom(*this);
    return copy;
}

// The cast holds because copyAlone of a widget returns a widget.
WidgetPtr Widget::clone() const { return std::static_pointer_cast<Widget>(cloneNode(*this)); }

// ---- Layout --------------------------------------------------------------------------------------

std::shared_ptr<Layout> Layout::create(std::string name) {
    // The layout belongs to a shared pointer from here on, which markDirty needs before it can put
    // the layout in the list.
    auto layout = std::make_shared<Layout>();
    layout->setName(std::move(name));
    return layout;
}

Layout::Layout(NodeKind kind) : Widget(kind) {}

void Layout::setLayoutType(LayoutType type) {
    layoutType_ = type;
    markDirty();
}

// The flag keeps a layout from being listed twice, however many of its children change before the
// next pass.
void Layout::markDirty() {
    if (dirty_) return;
    // Not yet held by a shared pointer (still being built): its first doLayout places it.
    const std::shared_ptr<Node> self = weak_from_this().lock();
    if (!self) return;
    dirty_ = true;
    dirtyLayouts().push_back(std::static_pointer_cast<Layout>(self));
}

// The base call marks the parent, which may have to realign this layout; the check below marks
// this layout for its own children.
void Layout::setContentSize(double width, double height) {
    const Size old = contentSize();
    Widget::setContentSize(width, height);
    // Children placed against this layout's edges move with them.
    if (old.width != width || old.height != height) markDirty();
}

// Places children in two steps, percent positions first and alignments second, so in a relative
// layout an alignment overrides a percent position. Children that are not widgets stay where they
// are.
void Layout::doLayout() {
    // Cleared before the work, so a change made while children are being placed can queue this
    // layout again.
    dirty_ = false;
    const Size size = contentSize();
    // A copy of the list, which holds the children and keeps the loops steady if the layout's own
    // list changes meanwhile.
    const std::vector<NodePtr> children = this->children();
    for (const NodePtr& child : children) {
        Widget* widget = asWidget(child);
        if (widget && widget->positionPercentEnabled()) {
            // With a layout of 200 x 100, a percent position of (0.5, 0.25) becomes (100, 25).
            widget->setPosition(size.width * widget->positionPercent().x,
                                size.height * widget->positionPercent().y);
        }
    }
    // For the other layout types the percent positions are all that is applied.
    if (layoutType_ != LayoutType::relative) return;
    // Sibling alignments need their sibling placed first; a chain that loops uses the sibling
    // where it stands.
    std::set<const Node*> placed, placing;
    // A std::function, because the lambda calls itself. The set placing holds the chain being
    // worked on and placed the finished widgets. If A refers to B and B to A, placing A first
    // places B, which finds A in progress and uses its present position; A is then set against B's
    // new one.
    std::function<void(Widget&)> place = [&](Widget& widget) {
        if (placed.count(&widget) || placing.count(&widget)) return;
        placing.insert(&widget);
        const LayoutParameter& parameter = widget.layoutParameter();
        if (isSiblingAlign(parameter.align)) {
            Widget* sibling = nullptr;
            // An empty name or the widget's own name counts as no sibling. The qualified call
            // searches this layout's direct children even in a derived class with its own
            // childByName, such as ScrollView, which searches its inner container.
            if (!parameter.relativeTo.empty() && parameter.relativeTo != widget.name())
                sibling = asWidget(Node::childByName(parameter.relativeTo));
            if (!sibling) {
                writeLine("layout \"" + name() + "\": \"" + widget.name() + "\" is placed against \"" +
                          parameter.relativeTo + "\", which it does not hold; left where it is");
            } else {
                // Must come before boxOf reads the sibling's position, otherwise the widget would
                // be set against a place the sibling is about to leave.
                place(*sibling);
                widget.setPosition(siblingAligned(widget, parameter, boxOf(*sibling)));
            }
        } else if (parameter.align != Align::none) {
            widget.setPosition(parentAligned(widget, parameter, size));
        }
        placing.erase(&widget);
        placed.insert(&widget);
    };
    for (const NodePtr& child : children) {
        if (Widget* widget = asWidget(child)) place(*widget);
    }
}

void Layout::setBackgroundColour(Color3 colour, double opacity) {
    hasBackgroundColour_ = true;
    backgroundColour_ = colour;
    backgroundOpacity_ = std::clamp(opacity, 0.0, 255.0);
}

void Layout::setBackgroundOpacity(double opacity) {
    backgroundOpacity_ = std::clamp(opacity, 0.0, 255.0);
}

// Only records the picture; the layout keeps its size, unlike a Button or ImageView without
// scale9, which takes the size of its image.
void Layout::setBackgroundImage(std::string path, bool scale9, CapInsets insets) {
    backgroundImage_ = std::move(path);
    backgroundScale9_ = scale9;
    backgroundCapInsets_ = insets;
}

WidgetPtr Layout::makeEmpty() const { return std::make_shared<Layout>(kind()); }

// The cast relies on from being a Layout, which copyAlone ensures by calling copyFrom on an object
// of the same class.
void Layout::copyFrom(const Widget& from) {
    Widget::copyFrom(from);
    const auto& layout = static_cast<const Layout&>(from);
    layoutType_ = layout.layoutType_;
    hasBackgroundColour_ = layout.hasBackgroundColour_;
    backgroundColour_ = layout.backgroundColour_;
    backgroundOpacity_ = layout.backgroundOpacity_;
    backgroundImage_ = layout.backgroundImage_;
    backgroundScale9_ = layout.backgroundScale9_;
    backgroundCapInsets_ = layout.backgroundCapInsets_;
    clipping_ = layout.clipping_;
}

// Walks by index and reads the size anew each time, because doLayout may append to the list and so
// move its storage.
void layoutDirtyWidgets() {
    // A pass may mark more layouts (a child's size changed); they are laid out in the same pass.
    for (std::size_t i = 0; i < dirtyLayouts().size(); ++i) {
        // The shared pointer holds the layout for the whole of doLayout and does not depend on the
        // list's storage staying in place.
        const std::shared_ptr<Layout> layout = dirtyLayouts()[i].lock();
        // A layout that was already placed by a direct doLayout call has its flag cleared and is
        // skipped.
        if (layout && layout->layoutDirty()) layout->doLayout();
    }
    dirtyLayouts().clear();
}

// Drops the pending work without placing anything. The flags must be reset along with the list: a
// layout still flagged would return early from markDirty and not be queued again.
void clearDirtyLayouts() {
    for (const auto& weak : dirtyLayouts()) {
        if (const auto layout = weak.lock()) layout->dirty_ = false;
    }
    dirtyLayouts().clear();
}

// ---- Button --------------------------------------------------------------------------------------

std::shared_ptr<Button> Button::create(std::string name) {
    auto button = std::make_shared<Button>();
    button->setName(std::move(name));
    return button;
}

// The button takes the size of its normal picture, unless scale9 is on or the path is empty. To
// keep a size of its own, scale9 therefore has to be set before the textures are loaded.
void Button::loadTextures(std::string normal, std::string pressed, std::string disabled) {
    normal_ = std::move(normal);
    pressed_ = std::move(pressed);
    disabled_ = std::move(disabled);
    setTexture(normal_);
    if (!scale9_ && !normal_.empty()) {
        const Size size = imageSize(normal_);
        setContentSize(size.width, size.height);
    }
}

WidgetPtr Button::makeEmpty() const { return std::make_shared<Button>(); }

// Sets the paths directly instead of calling loadTextures, which would resize the copy to its
// normal picture.
void Button::copyFrom(const Widget& from) {
    Widget::copyFrom(from);
    const auto& button = static_cast<const Button&>(from);
    normal_ = button.normal_;
    pressed_ = button.pressed_;
    disabled_ = button.disabled_;
    scale9_ = button.scale9_;
    titleFont_ = button.titleFont_;
    titleFontSize_ = button.titleFontSize_;
    titleColour_ = button.titleColour_;
    titleOutline_ = button.titleOutline_;
    titleOffset_ = button.titleOffset_;
}

// ---- Label ---------------------------------------------------------------------------------------

std::shared_ptr<Label> Label::create(std::string text, double fontSize, std::string name) {
    auto label = std::make_shared<Label>();
    label->setName(std::move(name));
    // Must be set before setText, which measures the text with this size.
    label->fontSize_ = fontSize;
    label->setText(std::move(text));
    return label;
}

// Text, font size and area each affect the label's size, so each of their setters ends in measure.
void Label::setText(std::string text) {
    Node::setText(std::move(text));
    measure();
}

void Label::setFontSize(double size) {
    fontSize_ = size;
    measure();
}

// The outline does not enter into the measured size.
void Label::enableOutline(Color3 colour, double width) {
    outline_ = true;
    outlineColour_ = colour;
    outlineWidth_ = width;
}

// The area counts only when both sides are positive; {200, 0} leaves the label at its natural
// size, without wrapping.
void Label::setTextAreaSize(Size area) {
    area_ = area;
    measure();
}

// Uses the same condition as measure, so that the lines wrap only when the label has the size of
// its area.
std::vector<std::string> Label::lines() const {
    return layoutLines(text(), fontSize_, area_.width > 0 && area_.height > 0 ? area_.width : 0);
}

// With an area set, the label takes exactly that size, even when the text needs more or less.
// Going through Widget::setContentSize lets a changed size mark the parent layout.
void Label::measure() {
    const Size size = (area_.width > 0 && area_.height > 0) ? area_ : naturalSize();
    Widget::setContentSize(size.width, size.height);
}

WidgetPtr Label::makeEmpty() const { return std::make_shared<Label>(); }

void Label::copyFrom(const Widget& from) {
    Widget::copyFrom(from);
    const auto& label = static_cast<const Label&>(from);
    fontName_ = label.fontName_;
    fontSize_ = label.fontSize_;
    fillColour_ = label.fillColour_;
    outline_ = label.outline_;
    outlineColour_ = label.outlineColour_;
    outlineWidth_ = label.outlineWidth_;
    area_ = label.area_;
    hAlign_ = label.hAlign_;
    vAlign_ = label.vAlign_;
}

// ---- ImageView -----------------------------------------------------------------------------------

std::shared_ptr<ImageView> ImageView::create(std::string texture, std::string name) {
    auto image = std::make_shared<ImageView>();
    image->setName(std::move(name));
    // Without a texture the image's size is left alone until loadTexture is called.
    if (!texture.empty()) image->loadTexture(std::move(texture));
    return image;
}

void ImageView::loadTexture(std::string path) {
    setTexture(std::move(path));
    // Reads texture() rather than path, whose content has been moved away by now. With scale9 on,
    // the size that was set before stays.
    if (!scale9_ && !texture().empty()) {
        const Size size = imageSize(texture());
        setContentSize(size.width, size.height);
    }
}

WidgetPtr ImageView::makeEmpty() const { return std::make_shared<ImageView>(); }

void ImageView::copyFrom(const Widget& from) {
    Widget::copyFrom(from);
    const auto& image = static_cast<const ImageView&>(from);
    scale9_ = image.scale9_;
    insets_ = image.insets_;
    flipX_ = image.flipX_;
    flipY_ = image.flipY_;
}

// ---- LabelAtlas ----------------------------------------------------------------------------------

std::shared_ptr<LabelAtlas> LabelAtlas::create(std::string name) {
    auto atlas = std::make_shared<LabelAtlas>();
    atlas->setName(std::move(name));
    return atlas;
}

// The item size must be stored before setText, which multiplies by it. Text "1234" with items of
// 20 x 30 gives an atlas of 80 x 30.
void LabelAtlas::setProperty(std::string text, std::string charMapFile, double itemWidth,
                             double itemHeight, std::string startCharMap) {
    setTexture(std::move(charMapFile));
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = std::move(startCharMap);
    setText(std::move(text));
}

void LabelAtlas::setString(std::string text) { setText(std::move(text)); }

void LabelAtlas::setText(std::string text) {
    Node::setText(std::move(text));
    // Written as this->text() because the parameter hides the method and has just been moved from.
    // The width counts code points, not bytes.
    Widget::setContentSize(static_cast<double>(codePointCount(this->text())) * itemWidth_,
                           itemHeight_);
}

WidgetPtr LabelAtlas::makeEmpty() const { return std::make_shared<LabelAtlas>(); }

void LabelAtlas::copyFrom(const Widget& from) {
    Widget::copyFrom(from);
    const auto& atlas = static_cast<const LabelAtlas&>(from);
    itemWidth_ = atlas.itemWidth_;
    itemHeight_ = atlas.itemHeight_;
    startChar_ = atlas.startChar_;
}

// ---- LoadingBar, CheckBox, Slider ----------------------------------------------------------------

std::shared_ptr<LoadingBar> LoadingBar::create(std::string texture, std::string name) {
    auto bar = std::make_shared<LoadingBar>();
    bar->setName(std::move(name));
    if (!texture.empty()) bar->loadTexture(std::move(texture));
    return bar;
}

// Has no scale9 exception: each load sets the bar to the size of its image.
void LoadingBar::loadTexture(std::string path) {
    setTexture(std::move(path));
    const Size size = imageSize(texture());
    setContentSize(size.width, size.height);
}

void LoadingBar::setPercent(double percent) { percent_ = std::clamp(percent, 0.0, 100.0); }

WidgetPtr LoadingBar::makeEmpty() const { return std::make_shared<LoadingBar>(); }

void LoadingBar::copyFrom(const Widget& from) {
    Widget::copyFrom(from);
    const auto& bar = static_cast<const LoadingBar&>(from);
    percent_ = bar.percent_;
    direction_ = bar.direction_;
}

std::shared_ptr<CheckBox> CheckBox::create(std::string name) {
    auto box = std::make_shared<CheckBox>();
    box->setName(std::move(name));
    return box;
}

// The background alone decides the box's size; the cross picture does not affect it.
void CheckBox::loadTextures(std::string background, std::string cross) {
    setTexture(std::move(background));
    cross_ = std::move(cross);
    const Size size = imageSize(texture());
    setContentSize(size.width, size.height);
}

// The state flips before the listener is called, and flips just the same when there is none.
void CheckBox::toggle() {
    selected_ = !selected_;
    if (!checkListener_) return;
    const CheckBoxListener listener = checkListener_;
    callGuarded([&] { listener(selected_ ? "selected" : "unselected", *this); });
}

WidgetPtr CheckBox::makeEmpty() const { return std::make_shared<CheckBox>(); }

void CheckBox::copyFrom(const Widget& from) {
    Widget::copyFrom(from);
    const auto& box = static_cast<const CheckBox&>(from);
    cross_ = box.cross_;
    selected_ = box.selected_;
}

std::shared_ptr<Slider> Slider::create(std::string name) {
    auto slider = std::make_shared<Slider>();
    slider->setName(std::move(name));
    return slider;
}

void Slider::loadBarTexture(std::string path) {
    setTexture(std::move(path));
    const Size size = imageSize(texture());
    setContentSize(size.width, size.height);
}

void Slider::setPercent(double percent) { percent_ = std::clamp(percent, 0.0, 100.0); }

// Maps only the horizontal position, measured on the slider's world bounds. With bounds starting
// at x 100 and 200 wide, a point at x 150 gives 25 percent; points beyond either end clamp to 0 or
// 100.
void Slider::dragTo(Vec2 worldPoint) {
    const Rect bounds = worldBounds();
    // Written as a negation so that a NaN width is turned away too, along with zero, which would
    // otherwise be divided by.
    if (!(bounds.width > 0)) return;
    const double before = percent_;
    setPercent((worldPoint.x - bounds.x) / bounds.width * 100);
    // Dragging on past an end leaves the clamped value as it was, so no event is sent.
    if (percent_ == before || !sliderListener_) return;
    const SliderListener listener = sliderListener_;
    callGuarded([&] { listener("percentChanged", *this); });
}

std::string Slider::describeExtra() const {
    char text[32];
    // Prints a whole percentage. The setter keeps it within 0 to 100, so the longest text, with
    // 100, fits the buffer easily.
    std::snprintf(text, sizeof text, " percent=%.0f", percent_);
    return text;
}

WidgetPtr Slider::makeEmpty() const { return std::make_shared<Slider>(); }

void Slider::copyFrom(const Widget& from) {
    Widget::copyFrom(from);
    const auto& slider = static_cast<const Slider&>(from);
    progress_ = slider.progress_;
    ball_ = slider.ball_;
    percent_ = slider.percent_;
}

// ---- ScrollView ----------------------------------------------------------------------------------

std::shared_ptr<ScrollView> ScrollView::create(std::string name) {
    auto view = std::make_shared<ScrollView>();
    view->setName(std::move(name));
    return view;
}

// The qualified Layout::addChild is essential: this class's own addChild hands children to inner_
// and would try to put the container into itself.
ScrollView::ScrollView(NodeKind kind) : Layout(kind), inner_(Layout::create("innerContainer")) {
    setClippingEnabled(true);
    Layout::addChild(inner_);
}

// The timer's callback holds the view only weakly, so the view can die during a scroll; this takes
// the leftover timer out of the scheduler.
ScrollView::~ScrollView() { stopAutoScroll(); }

// Content goes into the inner container, which is what moves when the view scrolls.
bool ScrollView::addChild(const NodePtr& child, int z, const std::string& name) {
    return inner_->addChild(child, z, name);
}

// Empties the inner container but keeps the container itself, which the rest of the class relies
// on.
void ScrollView::removeAllChildren() { inner_->removeAllChildren(); }

NodePtr ScrollView::childByName(std::string_view name) const { return inner_->childByName(name); }

// The inner container grows to cover the view but does not shrink with it.
void ScrollView::setContentSize(double width, double height) {
    Layout::setContentSize(width, height);
    const Size inner = inner_->contentSize();
    inner_->setContentSize(std::max(inner.width, width), std::max(inner.height, height));
    // A larger view has less room to scroll. With content 500 high, a view growing from 100 to 300
    // turns a y of -400 into -200.
    inner_->setPosition(clamped(inner_->position()));
}

// The children live in the inner container, so it is the inner container's type that decides how
// they are placed.
void ScrollView::setLayoutType(LayoutType type) {
    Layout::setLayoutType(type);
    inner_->setLayoutType(type);
}

// The size asked for is raised to the view's size where it is smaller, so the content covers the
// view.
void ScrollView::setInnerContainerSize(Size size) {
    const Size view = contentSize();
    const double oldHeight = inner_->contentSize().height;
    inner_->setContentSize(std::max(size.width, view.width), std::max(size.height, view.height));
    // The content's top edge stays where it was, so a view shows its top as its content grows.
    const Vec2 position = inner_->position();
    // With a view 300 high, content 500 high and y at -200, the top is showing; growing the
    // content to 700 gives y = -400, which is the top again. The position is set directly, so no
    // scroll event is sent.
    inner_->setPosition(clamped({position.x, position.y - (inner_->contentSize().height - oldHeight)}));
}

Vec2 ScrollView::clamped(Vec2 position) const {
    const Size view = contentSize();
    const Size inner = inner_->contentSize();
    // The inner container's lower left corner lies between (view - inner) and 0 on each axis.
    position.x = std::clamp(position.x, std::min(0.0, view.width - inner.width), 0.0);
    // With a view 300 high and content 500 high, y runs from -200 (top showing) to 0 (bottom
    // showing). The min with 0 keeps the lower limit from passing the upper one, which std::clamp
    // does not allow.
    position.y = std::clamp(position.y, std::min(0.0, view.height - inner.height), 0.0);
    return position;
}

// Dragging, jumping and timed scrolling all move the content through here, which is where their
// scroll events come from. A move that clamping cancels entirely sends nothing.
void ScrollView::setInnerPosition(Vec2 position) {
    const Vec2 target = clamped(position);
    const Vec2 old = inner_->position();
    if (target.x == old.x && target.y == old.y) return;
    inner_->setPosition(target);
    sendScrollEvent("onScroll");
    // Content taller than the view has come down to its last line: the bottom edge is reached.
    const bool taller = inner_->contentSize().height > contentSize().height;
    // Asking for old.y to differ sends the event on arrival only, not on sideways moves along the
    // edge. The exact comparison works because clamping yields exactly 0.
    if (taller && direction_ != ScrollDirection::horizontal && target.y == 0 && old.y != 0)
        sendScrollEvent("SCROLL_BOTTOM");
    // And up to its first line: the top edge.
    const double top = contentSize().height - inner_->contentSize().height;
    // Here top is the same subtraction that clamped uses, so a position stopped at that limit
    // equals it exactly.
    if (taller && direction_ != ScrollDirection::horizontal && target.y == top && old.y != top)
        sendScrollEvent("SCROLL_TOP");
}

void ScrollView::jumpToTop() {
    // Otherwise a timed scroll still running would pull the content away again on its next step.
    stopAutoScroll();
    setInnerPosition({inner_->position().x, contentSize().height - innerSize().height});
}

void ScrollView::jumpToBottom() {
    stopAutoScroll();
    setInnerPosition({inner_->position().x, 0});
}

// 0 percent shows the top and 100 the bottom. With a view 300 high and content 500 high, top is
// -200, so 25 percent gives -150.
void ScrollView::scrollToPercentVertical(double percent, double seconds) {
    stopAutoScroll();
    const double top = contentSize().height - innerSize().height;
    const double target = top - top * std::clamp(percent, 0.0, 100.0) / 100.0;
    // Zero, negative or NaN seconds jump at once, and onStopScroll still follows, so a listener
    // can wait for it either way.
    if (!(seconds > 0)) {
        setInnerPosition({inner_->position().x, target});
        sendScrollEvent("onStopScroll");
        return;
    }
    const double start = inner_->position().y;
    // The running time sits behind a pointer because a lambda that is not mutable cannot change
    // its captured copies.
    auto elapsed = std::make_shared<double>(0);
    // A weak pointer, so that the timer does not keep the view alive.
    const std::weak_ptr<Node> weak = weak_from_this();
    autoTimer_ = Director::instance().scheduler().schedule(
        [weak, elapsed, start, target, seconds](double dt) {
            const auto self = std::static_pointer_cast<ScrollView>(weak.lock());
            if (!self) return;
            *elapsed += dt;
            // Capped at 1 so a long last step does not overshoot. Halfway from -200 to 0 the
            // content stands at -100.
            const double t = std::min(1.0, *elapsed / seconds);
            // Reads x anew on each step, so a sideways move made in the meantime is kept.
            self->setInnerPosition({self->inner_->position().x, start + (target - start) * t});
            if (t >= 1) {
                // The timer is removed before the event goes out; the other way round, a new
                // scroll started by the listener would be cancelled straight away.
                self->stopAutoScroll();
                self->sendScrollEvent("onStopScroll");
            }
        },
        0);
}

void ScrollView::stopAutoScroll() {
    // 0 stands for no running timer, so callers need not check first. Stopping a scroll halfway
    // sends no onStopScroll.
    if (autoTimer_ == 0) return;
    Director::instance().scheduler().unschedule(autoTimer_);
    autoTimer_ = 0;
}

void ScrollView::sendScrollEvent(const std::string& event) {
    if (!scrollListener_) return;
    const ScrollListener listener = scrollListener_;
    callGuarded([&] { listener(event, *this); });
}

// A drag takes over from a timed scroll. Movement along an axis the direction excludes is dropped.
void ScrollView::dragBy(Vec2 delta) {
    stopAutoScroll();
    Vec2 position = inner_->position();
    if (direction_ != ScrollDirection::vertical) position.x += delta.x;
    if (direction_ != ScrollDirection::horizontal) position.y += delta.y;
    setInnerPosition(position);
}

WidgetPtr ScrollView::makeEmpty() const { return std::make_shared<ScrollView>(kind()); }

// The constructor has already given the copy its inner container, so only that container's type,
// size and position are carried over; cloneNode adds the content afterwards.
void ScrollView::copyFrom(const Widget& from) {
    Layout::copyFrom(from);
    const auto& view = static_cast<const ScrollView&>(from);
    direction_ = view.direction_;
    inner_->setLayoutType(view.inner_->layoutType());
    inner_->setContentSize(view.inner_->contentSize().width, view.inner_->contentSize().height);
    inner_->setPosition(view.inner_->position());
}

// ---- ListView ------------------------------------------------------------------------------------

std::shared_ptr<ListView> ListView::create(std::string name) {
    auto list = std::make_shared<ListView>();
    list->setName(std::move(name));
    return list;
}

// The list is rearranged only if the item was really added.
void ListView::pushBackCustomItem(const WidgetPtr& item) {
    if (addChild(item)) refreshView();
}

void ListView::removeAllItems() {
    // The refresh that follows finds no items and brings the inner container back to the view's
    // height.
    removeAllChildren();
    refreshView();
}

void ListView::setItemsMargin(double margin) {
    itemsMargin_ = margin;
    refreshView();
}

// Stacks the items downwards from the top edge of the inner container. In a view 100 high, items
// of 40 and 60 with a margin of 10 total 110: the first item's bottom edge is at 70, the second's
// at 0.
void ListView::refreshView() {
    const std::vector<NodePtr> list = items();
    double total = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The margin lies between items only, so the first adds none.
        total += list[i]->contentSize().height + (i > 0 ? itemsMargin_ : 0);
    }
    setInnerContainerSize({contentSize().width, total});
    // Read after resizing: the container is at least as high as the view, so a short list hangs
    // from the top instead of sitting at the bottom.
    double top = innerSize().height;
    for (const NodePtr& item : list) {
        const Size size = item->contentSize();
        // Adding the anchor's share of the size puts each item's left edge at 0, whatever its
        // anchor is.
        item->setPosition(item->anchorPoint().x * size.width,
                          top - size.height + item->anchorPoint().y * size.height);
        top -= size.height + itemsMargin_;
    }
}

WidgetPtr ListView::makeEmpty() const { return std::make_shared<ListView>(); }

void ListView::copyFrom(const Widget& from) {
    ScrollView::copyFrom(from);
    itemsMargin_ = static_cast<const ListView&>(from).itemsMargin_;
}

// ---- PageView ------------------------------------------------------------------------------------

std::shared_ptr<PageView> PageView::create(std::string name) {
    auto view = std::make_shared<PageView>();
    view->setName(std::move(name));
    return view;
}

void PageView::addPage(const std::shared_ptr<Layout>& page) {
    if (addChild(page)) placePages();
}

// An index out of range goes to the nearest page; with no pages the current page is 0.
void PageView::scrollToPage(int index) {
    const int count = static_cast<int>(children().size());
    turnTo(count == 0 ? 0 : std::clamp(index, 0, count - 1));
}

// Unless a positive distance is set, a quarter of the width is used: 100 for a view 400 wide.
double PageView::boundary() const { return boundary_ > 0 ? boundary_ : contentSize().width / 4; }

// Shows page target and tells the listener when that is another page than before.
void PageView::turnTo(int target) {
    const bool turned = target != current_;
    current_ = target;
    // Done even when the page stays the same, because a drag that was too short has to slide back
    // into place.
    placePages();
    if (!turned || !pageListener_) return;
    const PageListener listener = pageListener_;
    callGuarded([&] { listener("onPage", *this); });
}

// Lines the pages up side by side around the current one. At width 400, with page 1 current and an
// offset of -30, the pages stand at -430, -30 and 370.
void PageView::placePages(double offset) {
    const double width = contentSize().width;
    int index = 0;
    for (const NodePtr& page : children()) {
        page->setPosition((index - current_) * width + offset, 0);
        ++index;
    }
}

// Only shifts the pages; the current page does not change until releaseDrag.
void PageView::dragBy(double dx) { placePages(dx); }

// Turns by one page at most, however long the drag. With a boundary of 100, a dx of -120 goes to
// the next page, while -80 or exactly -100 returns to the current one.
void PageView::releaseDrag(double dx) {
    const int count = static_cast<int>(children().size());
    const double limit = boundary();
    int target = current_;
    if (dx < -limit && current_ < count - 1) target = current_ + 1;
    else if (dx > limit && current_ > 0) target = current_ - 1;
    turnTo(target);
}

std::string PageView::describeExtra() const { return " page=" + std::to_string(current_); }

WidgetPtr PageView::makeEmpty() const { return std::make_shared<PageView>(); }

void PageView::copyFrom(const Widget& from) {
    Layout::copyFrom(from);
    current_ = static_cast<const PageView&>(from).current_;
    boundary_ = static_cast<const PageView&>(from).boundary_;
}

// ---- TouchGroup ----------------------------------------------------------------------------------

std::shared_ptr<TouchGroup> TouchGroup::create(std::string name) {
    auto group = std::make_shared<TouchGroup>();
    group->setName(std::move(name));
    return group;
}

TouchGroup::TouchGroup() : Node(NodeKind::TouchGroup), root_(Layout::create("rootWidget")) {
    setTouchEnabled(true);
    // The size is read once, here, so the Director should have its design size before a group is
    // created.
    const Size design = Director::instance().designSize();
    root_->setContentSize(design.width, design.height);
    Node::addChild(root_);
}

// Widgets go under the root layout, so percent positions and parent alignments are measured
// against the design size.
void TouchGroup::addWidget(const NodePtr& widget, int z) { root_->addChild(widget, z); }

// ---- EditBox -------------------------------------------------------------------------------------

std::shared_ptr<EditBox> EditBox::create(Size size, std::string background, std::string name) {
    auto box = std::make_shared<EditBox>();
    box->setName(std::move(name));
    box->setContentSize(size.width, size.height);
    box->setTexture(std::move(background));
    box->setTouchEnabled(true);  // a tap on it opens its keyboard
    return box;
}

void EditBox::setFont(std::string name, double size) {
    fontName_ = std::move(name);
    fontSize_ = size;
}

// The limit counts code points, so a cut does not split a UTF-8 sequence: with a limit of 3,
// "añbc" becomes "añb". A limit of 0 or less means none.
void EditBox::setText(std::string text) {
    if (maxLength_ > 0) {
        const std::vector<std::string> pieces = splitCodePoints(text);
        if (pieces.size() > static_cast<std::size_t>(maxLength_)) {
            std::string kept;
            for (int i = 0; i < maxLength_; ++i) kept += pieces[static_cast<std::size_t>(i)];
            text = std::move(kept);
        }
    }
    Node::setText(std::move(text));
}

void EditBox::openKeyboard() {
    if (editing_) return;
    // Set before the event, so a handler that opens the keyboard again returns at once and "began"
    // is sent once.
    editing_ = true;
    send("began");
}

// One star per code point, so "añb" shows three stars although it takes four bytes.
std::string EditBox::shownText() const {
    if (inputFlag_ != EditBoxInputFlag::password) return text();
    return std::string(codePointCount(text()), '*');
}

// Judges one code point at a time, without looking at the text around it. Characters outside ASCII
// get through only in the any and singleLine modes.
bool EditBox::accepts(std::string_view character) const {
    if (character.empty()) return false;
    const auto c = static_cast<unsigned char>(character[0]);
    // A stray high byte has length 1 as well, but it matches none of the digits, letters or signs
    // tested below.
    const bool ascii = character.size() == 1;
    const bool digit = ascii && c >= '0' && c <= '9';
    const bool letter = ascii && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    switch (inputMode_) {
        case EditBoxInputMode::any: return true;
        case EditBoxInputMode::singleLine: return character != "\n" && character != "\r";
        case EditBoxInputMode::numeric: return digit;
        case EditBoxInputMode::decimal: return digit || character == "." || character == "-";
        case EditBoxInputMode::phoneNumber:
            return digit || (ascii && std::string_view("+-*# ()").find(static_cast<char>(c)) !=
                                          std::string_view::npos);
        case EditBoxInputMode::emailAddress:
            return digit || letter ||
                   (ascii && std::string_view("@._+-").find(static_cast<char>(c)) !=
                                 std::string_view::npos);
    }
    return true;
}

// Filters the typed characters, appends them and leaves the length limit to setText. In numeric
// mode with a limit of 4 and text "12", typing "3a45" offers "345", and the text becomes "1234".
void EditBox::typeText(std::string_view typed) {
    const NodePtr keep = weak_from_this().lock();  // as in pressReturn
    openKeyboard();
    // Read after openKeyboard, because a "began" handler may have changed the text.
    const std::string before = text();
    std::string offered;
    for (const std::string& piece : splitCodePoints(typed)) {
        if (accepts(piece)) offered += piece;
    }
    setText(before + offered);
    // Compares the final text, so typing into a full box, or typing only refused characters, sends
    // nothing.
    if (text() != before) send("changed");
}

void EditBox::pressReturn() {
    if (!editing_) return;
    // A "return" handler that closes its box may drop the last reference to it.
    const NodePtr keep = weak_from_this().lock();
    send("return");
    // If the "return" handler has already ended the editing, this returns at its first check, so
    // "ended" is not sent twice.
    endEditing();
}

void EditBox::endEditing() {
    if (!editing_) return;
    // Cleared before the event, so a handler that calls endEditing again does not start another
    // round.
    editing_ = false;
    send("ended");
}

void EditBox::send(const std::string& event) {
    if (!listener_) return;
    const EditBoxListener listener = listener_;
    callGuarded([&] { listener(event, *this); });
}

// Gives null for a node that is not a widget, which callers use as the test.
Widget* asWidget(Node* node) { return dynamic_cast<Widget*>(node); }

// Copies the box alone, without children. The listener and the editing state are not among the
// members copied here.
std::shared_ptr<EditBox> EditBox::clone() const {
    auto copy = std::make_shared<EditBox>();
    copy->copyNodeProperties(*this);
    copy->fontName_ = fontName_;
    copy->fontSize_ = fontSize_;
    copy->fontColour_ = fontColour_;
    copy->placeholder_ = placeholder_;
    copy->returnType_ = returnType_;
    copy->maxLength_ = maxLength_;
    copy->inputMode_ = inputMode_;
    copy->inputFlag_ = inputFlag_;
    return copy;
}

}  // namespace platform::engine::ui
