// The engine's widgets: the twelve kinds that layout files name by `_type`, the touch group that
// routes touches to them, and the edit box. A widget is a node with a size, touch, bright and
// enabled flags, one touch listener, an optional position in percent of its parent and a relative
// layout parameter. Layouts place their children absolutely or relatively; a change that moves
// children (a child added, a child's parameter or size changed) marks the layout, and the Director
// lays every marked layout out at the end of the frame (doLayout does it at once).
// Text metrics are fixed so that tests can rely on them: a code point below U+0080 is 0.5 x size
// wide, any other 1.0 x size; a line is size high; only a fixed area wraps, greedily by code point;
// "\n" breaks a line; an invalid UTF-8 byte counts as one character.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/scheduler.h"

namespace platform::engine::ui {

enum class TouchEvent { pushDown, move, releaseUp, cancelUp };
const char* touchEventName(TouchEvent event);  // "pushDown", "move", "releaseUp", "cancelUp"

struct Touch {
    Vec2 location;       // where the finger is now, in world points
    Vec2 startLocation;  // where it went down
    Vec2 previousLocation;
};
using TouchListener = std::function<void(TouchEvent event, const Touch& touch)>;

// ---- Images and text -----------------------------------------------------------------------------

// The size of a picture: the texture cache's answer (0 x 0 for one that cannot be loaded), unless a
// test installs a lookup of its own.
Size imageSize(const std::string& path);
using ImageSizeLookup = std::function<Size(const std::string& path)>;
void setImageSizeLookup(ImageSizeLookup lookup);  // empty: back to the texture cache

std::vector<std::string> splitCodePoints(std::string_view text);
std::size_t codePointCount(std::string_view text);
double textWidth(std::string_view text, double fontSize);  // one line, "\n" ignored as a break
// The lines as shown: broken at "\n", and when areaWidth > 0 also wherever the next code point
// would go past it (a line keeps at least one code point).
std::vector<std::string> layoutLines(std::string_view text, double fontSize, double areaWidth);
// The natural size: the widest "\n" line by the number of such lines.
Size naturalTextSize(std::string_view text, double fontSize);

// ---- Layout parameters ---------------------------------------------------------------------------

enum class Align {
    none,
    parentTopLeft, parentTopCenter, parentTopRight,
    parentLeftCenter, centerInParent, parentRightCenter,
    parentLeftBottom, parentBottomCenter, parentRightBottom,
    aboveLeft, aboveCenter, aboveRight,
    leftOfTop, leftOfCenter, leftOfBottom,
    rightOfTop, rightOfCenter, rightOfBottom,
    belowLeft, belowCenter, belowRight,
};
const char* alignName(Align align);
bool alignFromName(std::string_view name, Align& align);
bool isSiblingAlign(Align align);

struct Margin {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct LayoutParameter {
    Align align = Align::none;
    Margin margin;
    std::string relativeTo;  // the sibling's name, for the sibling alignments
};
// Where a relative layout of the given size puts the node by a parent alignment; the node's own
// position for the sibling alignments and none.
Vec2 parentAlignedPosition(const Node& node, const LayoutParameter& parameter, Size parent);

class Widget;
class Layout;
using WidgetPtr = std::shared_ptr<Widget>;

// ---- Widget --------------------------------------------------------------------------------------

class Widget : public Node {
public:
    static WidgetPtr create(NodeKind kind = NodeKind::Widget, std::string name = "");
    explicit Widget(NodeKind kind = NodeKind::Widget);

    void setContentSize(double width, double height) override;

    bool isBright() const { return bright_; }
    void setBright(bool bright) { bright_ = bright; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The focused look of a tab button; it changes nothing else.
    bool isFocused() const { return focused_; }
    void setFocused(bool focused) { focused_ = focused; }

    void addTouchEventListener(TouchListener listener) { listener_ = std::move(listener); }
    const TouchListener& touchListener() const { return listener_; }
    // Hands the event to the listener, guarded; false when there is none or it threw.
    bool sendTouchEvent(TouchEvent event, const Touch& touch);

    // With percent positioning on, the parent's layout pass places the widget at that fraction of
    // the parent's size.
    bool positionPercentEnabled() const { return percentEnabled_; }
    Vec2 positionPercent() const { return percent_; }
    void setPositionPercent(double x, double y);
    void setPositionPercentEnabled(bool enabled);

    const LayoutParameter& layoutParameter() const { return parameter_; }
    void setLayoutParameter(LayoutParameter parameter);

    // Built by the binder from a description, not read from a layout file.
    bool isSynthetic() const { return synthetic_; }
    void setSynthetic(bool synthetic) { synthetic_ = synthetic; }

    // A deep copy: children, parameters, textures, texts and touch flags; no listeners, no actions.
    WidgetPtr clone() const;
    NodePtr copyAlone() const override;

protected:
    // Each kind makes an empty one of itself and copies its own fields onto it.
    virtual WidgetPtr makeEmpty() const;
    virtual void copyFrom(const Widget& from);
    void childAdded(Node& child) override;
    // Marks the parent layout (it places this widget) for the frame's end.
    void markParentDirty();

private:
    bool bright_ = true;
    bool focused_ = false;
    bool enabled_ = true;
    TouchListener listener_;
    bool percentEnabled_ = false;
    Vec2 percent_;
    LayoutParameter parameter_;
    bool synthetic_ = false;
};

// Any node, widget or not, copied with its subtree the way clone does: every node of the copy
// is of its original's kind and class, with its fields (copyAlone).
NodePtr cloneNode(const Node& node);

// ---- Layout --------------------------------------------------------------------------------------

enum class LayoutType { absolute, relative };

struct CapInsets {
    double x = 0, y = 0, width = 0, height = 0;
};

class Layout : public Widget {
public:
    static std::shared_ptr<Layout> create(std::string name = "");
    explicit Layout(NodeKind kind = NodeKind::Layout);

    LayoutType layoutType() const { return layoutType_; }
    // A scroll view passes it on to its inner container, which holds the children.
    virtual void setLayoutType(LayoutType type);
    // Places the children now: percent positions, then (relative layouts) the alignments.
    void doLayout();
    bool layoutDirty() const { return dirty_; }
    void markDirty();

    bool hasBackgroundColour() const { return hasBackgroundColour_; }
    Color3 backgroundColour() const { return backgroundColour_; }
    double backgroundOpacity() const { return backgroundOpacity_; }
    void setBackgroundColour(Color3 colour, double opacity = 255);
    void clearBackgroundColour() { hasBackgroundColour_ = false; }
    // The opacity of the background, colour or picture alike.
    void setBackgroundOpacity(double opacity);
    const std::string& backgroundImage() const { return backgroundImage_; }
    bool backgroundScale9() const { return backgroundScale9_; }
    CapInsets backgroundCapInsets() const { return backgroundCapInsets_; }
    void setBackgroundImage(std::string path, bool scale9 = false, CapInsets insets = {});
    bool isClippingEnabled() const { return clipping_; }
    void setClippingEnabled(bool clipping) { clipping_ = clipping; }

    void setContentSize(double width, double height) override;

protected:
    WidgetPtr makeEmpty() const override;
    void copyFrom(const Widget& from) override;

private:
    friend void clearDirtyLayouts();
    LayoutType layoutType_ = LayoutType::absolute;
    bool dirty_ = false;
    bool hasBackgroundColour_ = false;
    Color3 backgroundColour_;
    double backgroundOpacity_ = 255;
    std::string backgroundImage_;
    bool backgroundScale9_ = false;
    CapInsets backgroundCapInsets_;
    bool clipping_ = false;
};

// Lays out every layout marked since the last pass (the Director calls it at each frame's end).
void layoutDirtyWidgets();
void clearDirtyLayouts();  // tests and the Director's reset

// ---- Button, Label, ImageView, LabelAtlas, LoadingBar, CheckBox, Slider --------------------------

class Button : public Widget {
public:
    static std::shared_ptr<Button> create(std::string name = "");
    Button() : Widget(NodeKind::Button) {}

    // The normal picture gives the size unless the button stretches (scale9).
    void loadTextures(std::string normal, std::string pressed = "", std::string disabled = "");
    const std::string& normalTexture() const { return normal_; }
    const std::string& pressedTexture() const { return pressed_; }
    const std::string& disabledTexture() const { return disabled_; }
    bool scale9() const { return scale9_; }
    void setScale9Enabled(bool enabled) { scale9_ = enabled; }

    const std::string& titleText() const { return text(); }
    void setTitleText(std::string text) { setText(std::move(text)); }
    const std::string& titleFont() const { return titleFont_; }
    void setTitleFontName(std::string font) { titleFont_ = std::move(font); }
    double titleFontSize() const { return titleFontSize_; }
    void setTitleFontSize(double size) { titleFontSize_ = size; }
    Color3 titleColour() const { return titleColour_; }
    void setTitleColor(Color3 colour) { titleColour_ = colour; }
    bool titleOutline() const { return titleOutline_; }
    void setTitleOutline(bool on) { titleOutline_ = on; }
    // The title's offset from the button's centre, where the layout put it.
    Vec2 titleOffset() const { return titleOffset_; }
    void setTitleOffset(Vec2 offset) { titleOffset_ = offset; }

protected:
    WidgetPtr makeEmpty() const override;
    void copyFrom(const Widget& from) override;

private:
    std::string normal_, pressed_, disabled_;
    bool scale9_ = false;
    std::string titleFont_;
    double titleFontSize_ = 24;
    Color3 titleColour_;
    bool titleOutline_ = false;
    Vec2 titleOffset_;
};

enum class TextHAlign { left, center, right };
enum class TextVAlign { top, center, bottom };

class Label : public Widget {
public:
    static std::shared_ptr<Label> create(std::string text = "", double fontSize = 24,
                                         std::string name = "");
    Label() : Widget(NodeKind::Label) { measure(); }

    void setText(std::string text) override;
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string font) { fontName_ = std::move(font); }
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    Color3 fillColour() const { return fillColour_; }
    void setFillColor(Color3 colour) { fillColour_ = colour; }
    bool outlineEnabled() const { return outline_; }
    Color3 outlineColour() const { return outlineColour_; }
    double outlineWidth() const { return outlineWidth_; }
    void enableOutline(Color3 colour, double width);
    void disableOutline() { outline_ = false; }
    // A fixed area (both sides above 0) wraps the text inside it and becomes the label's size;
    // (0, 0) goes back to the natural size.
    Size textAreaSize() const { return area_; }
    void setTextAreaSize(Size area);
    TextHAlign hAlign() const { return hAlign_; }
    TextVAlign vAlign() const { return vAlign_; }
    void setTextHorizontalAlignment(TextHAlign align) { hAlign_ = align; }
    void setTextVerticalAlignment(TextVAlign align) { vAlign_ = align; }

    // The one-line size whether or not it wraps, and the lines as drawn.
    Size naturalSize() const { return naturalTextSize(text(), fontSize_); }
    std::vector<std::string> lines() const;

protected:
    WidgetPtr makeEmpty() const override;
    void copyFrom(const Widget& from) override;

private:
    void measure();

    std::string fontName_;
    double fontSize_ = 24;
    Color3 fillColour_;
    bool outline_ = false;
    Color3 outlineColour_{0, 0, 0};
    double outlineWidth_ = 1;
    Size area_;
    TextHAlign hAlign_ = TextHAlign::left;
    TextVAlign vAlign_ = TextVAlign::top;
};

class ImageView : public Widget {
public:
    static std::shared_ptr<ImageView> create(std::string texture = "", std::string name = "");
    ImageView() : Widget(NodeKind::ImageView) {}

    // The picture's size unless stretched (scale9 keeps the size set).
    void loadTexture(std::string path);
    bool scale9() const { return scale9_; }
    CapInsets capInsets() const { return insets_; }
    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    void setCapInsets(CapInsets insets) { insets_ = insets; }
    bool flippedX() const { return flipX_; }
    bool flippedY() const { return flipY_; }
    void setFlippedX(bool flip) { flipX_ = flip; }
    void setFlippedY(bool flip) { flipY_ = flip; }

protected:
    WidgetPtr makeEmpty() const override;
    void copyFrom(const Widget& from) override;

private:
    bool scale9_ = false;
    CapInsets insets_;
    bool flipX_ = false;
    bool flipY_ = false;
};

// Digits drawn from a character map picture: characters x itemWidth by itemHeight.
class LabelAtlas : public Widget {
public:
    static std::shared_ptr<LabelAtlas> create(std::string name = "");
    LabelAtlas() : Widget(NodeKind::LabelAtlas) {}

    void setProperty(std::string text, std::string charMapFile, double itemWidth,
                     double itemHeight, std::string startCharMap);
    void setString(std::string text);
    void setText(std::string text) override;
    const std::string& charMapFile() const { return texture(); }
    double itemWidth() const { return itemWidth_; }
    double itemHeight() const { return itemHeight_; }
    const std::string& startCharMap() const { return startChar_; }

protected:
    WidgetPtr makeEmpty() const override;
    void copyFrom(const Widget& from) override;

private:
    double itemWidth_ = 0;
    double itemHeight_ = 0;
    std::string startChar_ = "0";
};

enum class BarDirection { left, right };

class LoadingBar : public Widget {
public:
    static std::shared_ptr<LoadingBar> create(std::string texture = "", std::string name = "");
    LoadingBar() : Widget(NodeKind::LoadingBar) {}

    void loadTexture(std::string path);
    double percent() const { return percent_; }
    void setPercent(double percent);  // clamped to 0 .. 100
    BarDirection direction() const { return direction_; }
    void setDirection(BarDirection direction) { direction_ = direction; }

protected:
    WidgetPtr makeEmpty() const override;
    void copyFrom(const Widget& from) override;

private:
    double percent_ = 100;
    BarDirection direction_ = BarDirection::left;
};

class CheckBox;
// "selected" or "unselected", after a tap changed the box.
using CheckBoxListener = std::function<void(const std::string& event, CheckBox& box)>;

// A tap (a touch that ends inside it) turns it on or off: its check box listener hears the new
// state, then its touch listener the "releaseUp". setSelected alone sends nothing.
class CheckBox : public Widget {
public:
    static std::shared_ptr<CheckBox> create(std::string name = "");
    CheckBox() : Widget(NodeKind::CheckBox) {}

    void loadTextures(std::string background, std::string cross);
    const std::string& crossTexture() const { return cross_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    void addEventListener(CheckBoxListener listener) { checkListener_ = std::move(listener); }
    // Driven by the touch dispatcher on a tap.
    void toggle();
    std::string describeExtra() const override { return selected_ ? " selected" : ""; }

protected:
    WidgetPtr makeEmpty() const override;
    void copyFrom(const Widget& from) override;

private:
    std::string cross_;
    bool selected_ = false;
    CheckBoxListener checkListener_;
};

class Slider;
// "percentChanged", each time a drag moved the ball.
using SliderListener = std::function<void(const std::string& event, Slider& slider)>;

// The ball follows the finger along the bar: from the press on, every move and the release set
// the percent from where the finger is across the bar (clamped to 0 .. 100) before the touch
// listener hears the phase, so a handler reads the final percent on "releaseUp".
class Slider : public Widget {
public:
    static std::shared_ptr<Slider> create(std::string name = "");
    Slider() : Widget(NodeKind::Slider) {}

    void loadBarTexture(std::string path);
    void loadProgressBarTexture(std::string path) { progress_ = std::move(path); }
    void loadSlidBallTextures(std::string path) { ball_ = std::move(path); }
    const std::string& progressTexture() const { return progress_; }
    const std::string& ballTexture() const { return ball_; }
    double percent() const { return percent_; }
    void setPercent(double percent);  // clamped to 0 .. 100
    void addEventListener(SliderListener listener) { sliderListener_ = std::move(listener); }
    // Driven by the touch dispatcher: the finger at the world point.
    void dragTo(Vec2 worldPoint);
    std::string describeExtra() const override;

protected:
    WidgetPtr makeEmpty() const override;
    void copyFrom(const Widget& from) override;

private:
    std::string progress_, ball_;
    double percent_ = 0;
    SliderListener sliderListener_;
};

// ---- Scroll views --------------------------------------------------------------------------------

enum class ScrollDirection { vertical, horizontal, both };
class ScrollView;
// The view's events by name: "onScroll" (the inner container moved), "SCROLL_BOTTOM" (right after
// an "onScroll" that brought taller content to its bottom edge), "SCROLL_TOP" (the same at its top
// edge), "onStopScroll" (it came to rest)
// and its own touch phases ("pushDown", "move", "releaseUp", "cancelUp").
using ScrollListener = std::function<void(const std::string& event, ScrollView& view)>;

// Holds its children in an inner container that moves inside the view (the view clips). The inner
// container is never smaller than the view and never leaves a gap at an edge. Drags move it with
// the finger; there is no inertia.
class ScrollView : public Layout {
public:
    static std::shared_ptr<ScrollView> create(std::string name = "");
    explicit ScrollView(NodeKind kind = NodeKind::ScrollView);
    ~ScrollView() override;

    bool addChild(const NodePtr& child, int z = 0, const std::string& name = "") override;
    void removeAllChildren() override;
    NodePtr childByName(std::string_view name) const override;
    void setContentSize(double width, double height) override;
    void setLayoutType(LayoutType type) override;

    const std::shared_ptr<Layout>& innerContainer() const { return inner_; }
    Size innerSize() const { return inner_->contentSize(); }
    void setInnerContainerSize(Size size);
    void setInnerSize(Size size) { setInnerContainerSize(size); }
    ScrollDirection direction() const { return direction_; }
    void setDirection(ScrollDirection direction) { direction_ = direction; }

    // Moves the inner container, clamped; "onScroll" when it moved.
    void setInnerPosition(Vec2 position);
    void jumpToTop();
    void jumpToBottom();
    // Scrolls over seconds (at once for 0) to p percent of the travel, 0 at the top, 100 at the
    // bottom; "onStopScroll" when it arrives.
    void scrollToPercentVertical(double percent, double seconds);
    bool isAutoScrolling() const { return autoTimer_ != 0; }

    void addEventListener(ScrollListener listener) { scrollListener_ = std::move(listener); }
    void sendScrollEvent(const std::string& event);

    // Driven by the touch dispatcher: a drag by delta world points.
    void dragBy(Vec2 delta);

protected:
    WidgetPtr makeEmpty() const override;
    void copyFrom(const Widget& from) override;

private:
    Vec2 clamped(Vec2 position) const;
    void stopAutoScroll();

    std::shared_ptr<Layout> inner_;
    ScrollDirection direction_ = ScrollDirection::vertical;
    ScrollListener scrollListener_;
    TimerHandle autoTimer_ = 0;
};

// A scroll view whose items stand in a column from the top, itemsMargin apart; the inner container
// grows with them.
class ListView : public ScrollView {
public:
    static std::shared_ptr<ListView> create(std::string name = "");
    ListView() : ScrollView(NodeKind::ListView) {}

    void pushBackCustomItem(const WidgetPtr& item);
    void removeAllItems();
    std::vector<NodePtr> items() const { return innerContainer()->children(); }
    double itemsMargin() const { return itemsMargin_; }
    void setItemsMargin(double margin);
    // Stacks the items and sizes the inner container.
    void refreshView();

protected:
    WidgetPtr makeEmpty() const override;
    void copyFrom(const Widget& from) override;

private:
    double itemsMargin_ = 0;
};

class PageView;
// "onPage", after a swipe or scrollToPage turned the page (currentPageIndex is the new one).
using PageListener = std::function<void(const std::string& event, PageView& view)>;

// Pages side by side, one shown at a time. A horizontal swipe (driven by the touch dispatcher)
// drags the pages with the finger; released farther than the turn boundary (a quarter of the
// view's width unless the screen sets its own) it turns one page that way, unless the first or the
// last page is shown, else the pages go back. Once the finger has moved more than kScrollThreshold
// the pages follow it and the widget that took the touch ends with "cancelUp".
class PageView : public Layout {
public:
    static std::shared_ptr<PageView> create(std::string name = "");
    PageView() : Layout(NodeKind::PageView) { setClippingEnabled(true); }

    void addPage(const std::shared_ptr<Layout>& page);
    std::vector<NodePtr> pages() const { return children(); }
    int currentPageIndex() const { return current_; }
    // Shows page index (clamped to the pages there are) and reports "onPage" when that turned
    // the page, as a swipe does.
    void scrollToPage(int index);
    // The distance a swipe must pass to turn a page: points when set (above 0), else a quarter of
    // the view's width.
    void setBoundary(double points) { boundary_ = points; }
    double boundary() const;
    void addEventListener(PageListener listener) { pageListener_ = std::move(listener); }
    // Driven by the touch dispatcher: the pages dragged dx from their place, and the release.
    void dragBy(double dx);
    void releaseDrag(double dx);
    std::string describeExtra() const override;

protected:
    WidgetPtr makeEmpty() const override;
    void copyFrom(const Widget& from) override;

private:
    void placePages(double offset = 0);
    void turnTo(int target);
    int current_ = 0;
    double boundary_ = 0;
    PageListener pageListener_;
};

// ---- Touch group and edit box --------------------------------------------------------------------

// A layer that routes touches to the widgets it holds, under one root widget. With its touch off,
// nothing below it takes a touch.
class TouchGroup : public Node {
public:
    static std::shared_ptr<TouchGroup> create(std::string name = "");
    TouchGroup();

    const std::shared_ptr<Layout>& rootWidget() const { return root_; }
    void addWidget(const NodePtr& widget, int z = 0);

private:
    std::shared_ptr<Layout> root_;
};

enum class KeyboardReturnType { defaultType, done, send, search, go };
// What the keyboard offers: any text; an e-mail address (letters, digits and the signs of an
// address, no blanks); whole numbers; a decimal number; a phone number; one line of any text.
enum class EditBoxInputMode { any, emailAddress, numeric, decimal, phoneNumber, singleLine };
// password: the text is shown as one '*' per character (the text itself stays readable through
// text()); sensitive: an ordinary text the keyboard does not learn; the caps flags change nothing
// here.
enum class EditBoxInputFlag { password, sensitive, initialCapsWord, initialCapsSentence,
                              initialCapsAllCharacters };

class EditBox;
// "began", "changed", "return", "ended".
using EditBoxListener = std::function<void(const std::string& event, EditBox& box)>;

// An editable text box (a plain node): the on-screen keyboard is simulated by the test hooks. A
// tap on the box (touch on from create) opens the keyboard.
class EditBox : public Node {
public:
    static std::shared_ptr<EditBox> create(Size size, std::string background = "",
                                           std::string name = "");
    EditBox() : Node(NodeKind::EditBox) {}

    const std::string& backgroundImage() const { return texture(); }
    const std::string& fontName() const { return fontName_; }
    double fontSize() const { return fontSize_; }
    void setFont(std::string name, double size);
    Color3 fontColour() const { return fontColour_; }
    void setFontColor(Color3 colour) { fontColour_ = colour; }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceHolder(std::string text) { placeholder_ = std::move(text); }
    KeyboardReturnType returnType() const { return returnType_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    int maxLength() const { return maxLength_; }  // code points; 0 or less: no limit
    void setMaxLength(int length) { maxLength_ = length; }
    EditBoxInputMode inputMode() const { return inputMode_; }
    void setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }
    std::optional<EditBoxInputFlag> inputFlag() const { return inputFlag_; }
    void setInputFlag(EditBoxInputFlag flag) { inputFlag_ = flag; }
    // What the box shows: the text, hidden for a password; dumps and pictures draw this.
    std::string shownText() const override;
    // Whether the keyboard of the input mode offers the character (one code point).
    bool accepts(std::string_view character) const;
    void setText(std::string text) override;  // cut to the maximum length
    // A copy without its listener and children.
    std::shared_ptr<EditBox> clone() const;
    NodePtr copyAlone() const override { return clone(); }

    void registerScriptEditBoxHandler(EditBoxListener listener) { listener_ = std::move(listener); }
    void openKeyboard();
    bool isEditing() const { return editing_; }

    // Test hooks standing in for the keyboard. Typing drops the characters its input mode does
    // not offer.
    void typeText(std::string_view typed);
    void pressReturn();
    void endEditing();

private:
    void send(const std::string& event);

    std::string fontName_;
    double fontSize_ = 24;
    Color3 fontColour_;
    std::string placeholder_;
    KeyboardReturnType returnType_ = KeyboardReturnType::defaultType;
    int maxLength_ = 0;
    EditBoxInputMode inputMode_ = EditBoxInputMode::any;
    std::optional<EditBoxInputFlag> inputFlag_;
    EditBoxListener listener_;
    bool editing_ = false;
};

// Widget of a node, or null for plain nodes.
Widget* asWidget(Node* node);
inline Widget* asWidget(const NodePtr& node) { return asWidget(node.get()); }

}  // namespace platform::engine::ui
