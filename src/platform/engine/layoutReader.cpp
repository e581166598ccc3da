/*
 * Builds a widget tree from the JSON text of a layout and writes a tree back as such text. Reading
 * goes down the document node by node: a widget is made from its type, given its own and then its
 * common fields, and filled with its children. After that the animations are checked, the tree is
 * arranged and both are registered for playing. A wrong value anywhere throws LayoutError, which
 * readLayoutText catches, printing the node's path and returning null instead of a partial tree.
 * The writer leaves out many values that equal the reader's fallbacks, so a fallback and the
 * matching test in the writer must change together.
 */
#include "platform/engine/layoutReader.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/layoutAnimation.h"
#include "platform/json.h"

namespace platform::engine::ui {
namespace {

// A refusal inside this unit: what is wrong, at which node. Caught by readLayoutText.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Typed access to the fields of one JSON object. A missing key gives the fallback, while a key
// that is there with the wrong type, null included, is refused. Both members are references, so a
// Reader must not outlive the document or the path it was made from.
struct Reader {
    const Json& node;
    const std::string& path;

    // The message does not name the node; readLayoutText puts the path kept in where in front of
    // it.
    [[noreturn]] void fail(const std::string& what) const { throw LayoutError(what); }

    // The pointer leads into the document itself, so it is good for as long as the document lives
    // unchanged.
    const Json* field(const char* key) const {
        auto found = node.find(key);
        return found == node.end() ? nullptr : &*found;
    }
    bool has(const char* key) const { return field(key) != nullptr; }

    double number(const char* key, double fallback) const {
        const Json* value = field(key);
        if (!value) return fallback;
        if (!value->is_number() || !std::isfinite(value->get<double>()))
            fail(std::string("\"") + key + "\" is not a number");
        return value->get<double>();
    }
    // A number that an int holds (a draw order, a page index); a fraction is cut.
    int integer(const char* key, int fallback) const {
        const Json* value = field(key);
        if (!value) return fallback;
        const double number = this->number(key, fallback);
        // Checked before the cast, because casting a double that an int cannot hold is undefined
        // behaviour. The cut goes towards zero: 2.9 becomes 2 and -2.9 becomes -2.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            fail(std::string("\"") + key + "\" is out of range");
        return static_cast<int>(number);
    }
    bool flag(const char* key, bool fallback) const {
        const Json* value = field(key);
        if (!value) return fallback;
        if (!value->is_boolean()) fail(std::string("\"") + key + "\" is not true or false");
        return value->get<bool>();
    }
    std::string text(const char* key, const std::string& fallback = "") const {
        const Json* value = field(key);
        if (!value) return fallback;
        if (!value->is_string()) fail(std::string("\"") + key + "\" is not a text");
        return value->get<std::string>();
    }
    // The list has exactly count entries or, when the key is missing, none. Callers test for empty
    // and may then index up to count - 1 without a further check.
    std::vector<double> numbers(const char* key, std::size_t count) const {
        const Json* value = field(key);
        if (!value) return {};
        if (!value->is_array() || value->size() != count)
            fail(std::string("\"") + key + "\" is not a list of " + std::to_string(count) +
                 " numbers");
        std::vector<double> list;
        for (const Json& item : *value) {
            if (!item.is_number() || !std::isfinite(item.get<double>()))
                fail(std::string("\"") + key + "\" is not a list of " + std::to_string(count) +
                     " numbers");
            list.push_back(item.get<double>());
        }
        return list;
    }
    std::vector<std::string> texts(const char* key, std::size_t most) const {
        const Json* value = field(key);
        if (!value) return {};
        if (!value->is_array() || value->size() > most)
            fail(std::string("\"") + key + "\" is not a list of at most " + std::to_string(most) +
                 " texts");
        std::vector<std::string> list;
        for (const Json& item : *value) {
            if (!item.is_string()) fail(std::string("\"") + key + "\" holds something not a text");
            list.push_back(item.get<std::string>());
        }
        // Padded with empty texts so that callers can index every slot: with most at 3, ["a.png"]
        // becomes "a.png", "", "". An empty list in the file therefore comes back as empty texts,
        // and just a missing key gives an empty vector.
        list.resize(most);
        return list;
    }
    Color3 colour(const char* key, Color3 fallback) const {
        const std::vector<double> rgb = numbers(key, 3);
        if (rgb.empty()) return fallback;
        // The range is checked on the numbers as written, before the casts below cut the
        // fractions: 254.9 becomes 254, while 255.5 is refused.
        for (double part : rgb) {
            if (part < 0 || part > 255) fail(std::string("\"") + key + "\" is out of 0..255");
        }
        return {static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2])};
    }
    // The order is x, y, width, height, the same in which the writer puts them out.
    CapInsets insets(const char* key) const {
        const std::vector<double> list = numbers(key, 4);
        if (list.empty()) return {};
        return {list[0], list[1], list[2], list[3]};
    }
    const Json* object(const char* key) const {
        const Json* value = field(key);
        if (value && !value->is_object()) fail(std::string("\"") + key + "\" is not an object");
        return value;
    }
};

// Ties a "_type" text to the kind of widget it makes.
struct KindName {
    const char* name;
    NodeKind kind;
};
// The writer takes its "_type" from kindName, so a name here must match what kindName gives, or a
// written layout could not be read back. A new kind needs a row here, a case in makeWidget and, if
// it has fields of its own, cases in readKindFields and writeNode.
constexpr KindName kKinds[] = {
    {"Widget", NodeKind::Widget},         {"Layout", NodeKind::Layout},
    {"Button", NodeKind::Button},         {"Label", NodeKind::Label},
    {"ImageView", NodeKind::ImageView},   {"LabelAtlas", NodeKind::LabelAtlas},
    {"LoadingBar", NodeKind::LoadingBar}, {"ScrollView", NodeKind::ScrollView},
    {"ListView", NodeKind::ListView},     {"PageView", NodeKind::PageView},
    {"CheckBox", NodeKind::CheckBox},     {"Slider", NodeKind::Slider},
};

// The class made here must fit the kind, since readKindFields casts by kind() without checking. A
// plain Widget comes from the default branch, and so would a kind that was added to the table but
// forgotten here.
WidgetPtr makeWidget(NodeKind kind) {
    switch (kind) {
        case NodeKind::Layout: return Layout::create();
        case NodeKind::Button: return Button::create();
        case NodeKind::Label: return Label::create();
        case NodeKind::ImageView: return ImageView::create();
        case NodeKind::LabelAtlas: return LabelAtlas::create();
        case NodeKind::LoadingBar: return LoadingBar::create();
        case NodeKind::ScrollView: return ScrollView::create();
        case NodeKind::ListView: return ListView::create();
        case NodeKind::PageView: return PageView::create();
        case NodeKind::CheckBox: return CheckBox::create();
        case NodeKind::Slider: return Slider::create();
        default: return Widget::create();
    }
}

// These words must be the ones readKindFields accepts for "direction". The two functions below owe
// the same to "hAlign" and "vAlign".
const char* directionName(ScrollDirection direction) {
    switch (direction) {
        case ScrollDirection::horizontal: return "horizontal";
        case ScrollDirection::both: return "both";
        default: return "vertical";
    }
}

const char* hAlignName(TextHAlign align) {
    return align == TextHAlign::center ? "center" : align == TextHAlign::right ? "right" : "left";
}
const char* vAlignName(TextVAlign align) {
    return align == TextVAlign::center ? "center" : align == TextVAlign::bottom ? "bottom" : "top";
}

// Shared by the kinds that are a Layout underneath: Layout, PageView, ScrollView and ListView. A
// background is set just when its key is there, so "backgroundOpacity" without "backgroundColour",
// or "capInsets" without "backgroundImage", has no effect.
void readLayoutFields(const Reader& in, Layout& layout) {
    const std::string type = in.text("layoutType", "absolute");
    if (type != "absolute" && type != "relative")
        in.fail("\"layoutType\" is neither \"absolute\" nor \"relative\"");
    layout.setLayoutType(type == "relative" ? LayoutType::relative : LayoutType::absolute);
    if (in.has("backgroundColour"))
        layout.setBackgroundColour(in.colour("backgroundColour", {}),
                                   in.number("backgroundOpacity", 255));
    if (in.has("backgroundImage"))
        layout.setBackgroundImage(in.text("backgroundImage"), in.flag("backgroundScale9", false),
                                  in.insets("capInsets"));
    // The fallback is the widget's own setting, not a fixed value, so kinds may start out
    // differently. For that reason the writer puts "clipping" out whatever its value.
    layout.setClippingEnabled(in.flag("clipping", layout.isClippingEnabled()));
}

// Reads the fields that belong to one kind; readNode follows with those that are common to them
// all. What depends on children, such as "innerSize" and "currentPage", is left to readNode,
// because the children do not exist yet at this point.
void readKindFields(const Reader& in, Widget& widget) {
    switch (widget.kind()) {
        case NodeKind::Button: {
            auto& button = static_cast<Button&>(widget);
            button.setScale9Enabled(in.flag("scale9", false));
            // Slots in order: normal, pressed, disabled. A shorter list leaves the later ones
            // empty.
            const std::vector<std::string> textures = in.texts("textures", 3);
            if (!textures.empty()) button.loadTextures(textures[0], textures[1], textures[2]);
            if (const Json* title = in.object("title")) {
                // The nested object gets a Reader of its own, with the same fallbacks and
                // refusals; a mistake inside it is reported under the button's path.
                const Reader t{*title, in.path};
                button.setTitleText(t.text("text"));
                button.setTitleFontName(t.text("font"));
                // Without "fontSize" the button keeps the size it was created with.
                button.setTitleFontSize(t.number("fontSize", button.titleFontSize()));
                button.setTitleColor(t.colour("colour", {}));
                button.setTitleOutline(t.flag("outline", false));
                const std::vector<double> offset = t.numbers("offset", 2);
                if (!offset.empty()) button.setTitleOffset({offset[0], offset[1]});
            }
            break;
        }
        case NodeKind::Label: {
            auto& label = static_cast<Label&>(widget);
            label.setFontName(in.text("font"));
            label.setFontSize(in.number("fontSize", label.fontSize()));
            // The writer leaves a white fill out, so the fallback Color3{} has to be white for a
            // written label to come back the same.
            label.setFillColor(in.colour("fillColour", {}));
            // The presence of the object is what turns the outline on; an empty one gives a black
            // outline of width 1.
            if (const Json* outline = in.object("outline")) {
                const Reader o{*outline, in.path};
                label.enableOutline(o.colour("colour", {0, 0, 0}), o.number("width", 1));
            }
            const std::vector<double> area = in.numbers("area", 2);
            if (!area.empty()) label.setTextAreaSize({area[0], area[1]});
            const std::string h = in.text("hAlign", "left"), v = in.text("vAlign", "top");
            // Unknown words are refused here, because the mapping below would quietly turn them
            // into left and top.
            if (h != "left" && h != "center" && h != "right") in.fail("\"hAlign\" is unknown");
            if (v != "top" && v != "center" && v != "bottom") in.fail("\"vAlign\" is unknown");
            label.setTextHorizontalAlignment(h == "center"  ? TextHAlign::center
                                             : h == "right" ? TextHAlign::right
                                                            : TextHAlign::left);
            label.setTextVerticalAlignment(v == "center"   ? TextVAlign::center
                                           : v == "bottom" ? TextVAlign::bottom
                                                           : TextVAlign::top);
            label.setText(in.text("text"));
            break;
        }
        case NodeKind::ImageView: {
            auto& image = static_cast<ImageView&>(widget);
            image.setScale9Enabled(in.flag("scale9", false));
            image.setCapInsets(in.insets("capInsets"));
            // Two numbers, not flags: [1, 0] flips horizontally, while [true, false] is refused by
            // numbers.
            const std::vector<double> flip = in.numbers("flip", 2);
            if (!flip.empty()) image.setFlippedX(flip[0] != 0), image.setFlippedY(flip[1] != 0);
            if (in.has("texture")) image.loadTexture(in.text("texture"));
            break;
        }
        case NodeKind::LabelAtlas: {
            auto& atlas = static_cast<LabelAtlas&>(widget);
            const std::vector<double> item = in.numbers("itemSize", 2);
            // Without "itemSize" both item sides are passed as 0.
            atlas.setProperty(in.text("text"), in.text("charMap"), item.empty() ? 0 : item[0],
                              item.empty() ? 0 : item[1], in.text("startChar", "0"));
            break;
        }
        case NodeKind::LoadingBar: {
            auto& bar = static_cast<LoadingBar&>(widget);
            if (in.has("texture")) bar.loadTexture(in.text("texture"));
            bar.setPercent(in.number("percent", 100));
            const std::string direction = in.text("direction", "left");
            if (direction != "left" && direction != "right") in.fail("\"direction\" is unknown");
            bar.setDirection(direction == "right" ? BarDirection::right : BarDirection::left);
            break;
        }
        case NodeKind::CheckBox: {
            auto& box = static_cast<CheckBox&>(widget);
            // First the box, then the cross shown over it.
            const std::vector<std::string> textures = in.texts("textures", 2);
            if (!textures.empty()) box.loadTextures(textures[0], textures[1]);
            box.setSelected(in.flag("selected", false));
            break;
        }
        case NodeKind::Slider: {
            auto& slider = static_cast<Slider&>(widget);
            // Slots in order: bar, progress bar, ball. Once the key is there, all three are
            // loaded, a missing one with an empty name.
            const std::vector<std::string> textures = in.texts("textures", 3);
            if (!textures.empty()) {
                slider.loadBarTexture(textures[0]);
                slider.loadProgressBarTexture(textures[1]);
                slider.loadSlidBallTextures(textures[2]);
            }
            slider.setPercent(in.number("percent", 0));
            break;
        }
        case NodeKind::Layout:
        case NodeKind::PageView:
            readLayoutFields(in, static_cast<Layout&>(widget));
            break;
        case NodeKind::ScrollView:
        case NodeKind::ListView: {
            // A ListView is a ScrollView too, so this cast holds for both cases and the list's
            // margin is added at the end.
            auto& view = static_cast<ScrollView&>(widget);
            readLayoutFields(in, view);
            const std::string direction = in.text("direction", "vertical");
            if (direction != "vertical" && direction != "horizontal" && direction != "both")
                in.fail("\"direction\" is unknown");
            view.setDirection(direction == "horizontal" ? ScrollDirection::horizontal
                              : direction == "both"     ? ScrollDirection::both
                                                        : ScrollDirection::vertical);
            if (widget.kind() == NodeKind::ListView)
                static_cast<ListView&>(view).setItemsMargin(in.number("itemsMargin", 0));
            break;
        }
        // A plain Widget has no fields of its own.
        default:
            break;
    }
}

// Sizes that follow from the content are not read from the file.
bool sizeFollowsContent(NodeKind kind) {
    // Used on both sides, so the reader ignores a size for the same kinds for which the writer
    // puts none out.
    return kind == NodeKind::Label || kind == NodeKind::LabelAtlas;
}

// Builds one node and, through itself, everything below it. path names this node, for example
// "#root/panel/#2". where is shared by the whole recursion and holds the path of the node being
// worked on: it is set on entry and again after the children, so when an error is thrown it still
// names the node at fault.
WidgetPtr readNode(const Json& node, const std::string& path, std::string& where) {
    where = path;
    if (!node.is_object()) throw LayoutError("is not an object");
    const Reader in{node, path};
    // A node without "_type" is a plain Widget; a type that is not in the table is refused rather
    // than replaced.
    const std::string type = in.text("_type", "Widget");
    const KindName* kind = nullptr;
    for (const KindName& entry : kKinds) {
        if (type == entry.name) kind = &entry;
    }
    if (!kind) in.fail("unknown \"_type\" \"" + type + "\"");
    WidgetPtr widget = makeWidget(kind->kind);
    widget->setName(in.text("name"));

    readKindFields(in, *widget);
    const std::vector<double> size = in.numbers("size", 2);
    // For a label the list must still be two numbers, but its values are not used and not checked
    // for sign.
    if (!size.empty() && !sizeFollowsContent(widget->kind())) {
        if (size[0] < 0 || size[1] < 0) in.fail("\"size\" is negative");
        widget->setContentSize(size[0], size[1]);
    }
    const std::vector<double> position = in.numbers("position", 2);
    // Position, anchor, size and scale are left as the widget was created when their keys are
    // missing, whereas the setters from rotation down to synthetic run with a fixed fallback.
    if (!position.empty()) widget->setPosition(position[0], position[1]);
    const std::vector<double> anchor = in.numbers("anchor", 2);
    if (!anchor.empty()) widget->setAnchorPoint(anchor[0], anchor[1]);
    const std::vector<double> scale = in.numbers("scale", 2);
    if (!scale.empty()) widget->setScale(scale[0], scale[1]);
    widget->setRotation(in.number("rotation", 0));
    widget->setVisible(in.flag("visible", true));
    widget->setOpacity(in.number("opacity", 255));
    widget->setColor(in.colour("colour", {}));
    widget->setTouchEnabled(in.flag("touch", false));
    widget->setBright(in.flag("bright", true));
    widget->setEnabled(in.flag("enabled", true));
    widget->setSynthetic(in.flag("synthetic", false));
    // A node meant to stand partly off the screen says why; the screen tests' check reads it.
    if (in.has(kMeantToOverflow)) widget->setUserData(kMeantToOverflow, in.text(kMeantToOverflow));
    const std::vector<double> percent = in.numbers("positionPercent", 2);
    // The key itself switches placing by percent on; the file has no separate flag for it.
    if (!percent.empty()) {
        widget->setPositionPercent(percent[0], percent[1]);
        widget->setPositionPercentEnabled(true);
    }
    if (const Json* parameter = in.object("layoutParameter")) {
        const Reader p{*parameter, path};
        LayoutParameter value;
        const std::string align = p.text("align", "none");
        // alignFromName fills value.align and reports an unknown word by returning false.
        if (!alignFromName(align, value.align)) p.fail("unknown \"align\" \"" + align + "\"");
        const std::vector<double> margin = p.numbers("margin", 4);
        // The order is left, top, right, bottom, as in the writer.
        if (!margin.empty()) value.margin = {margin[0], margin[1], margin[2], margin[3]};
        value.relativeTo = p.text("relativeTo");
        widget->setLayoutParameter(value);
    }
    const int z = in.integer("z", 0);

    if (const Json* children = in.field("children")) {
        if (!children->is_array()) in.fail("\"children\" is not a list");
        int index = 0;
        for (const Json& child : *children) {
            // The name is taken from the raw JSON before the child is checked, so that even a
            // child that is not an object has a path to be reported under.
            std::string name = child.is_object() && child.contains("name") &&
                                       child["name"].is_string()
                                   ? child["name"].get<std::string>()
                                   : "";
            // A nameless child goes by its place in the list, counted from 0 over named and
            // nameless children alike: the third one is "#2". This serves messages and is not set
            // on the widget.
            if (name.empty()) name.append("#").append(std::to_string(index));
            WidgetPtr built = readNode(child, path + "/" + name, where);
            // The child stored its "z" on itself as its last step. It is read before the child is
            // added and passed on to addChild; pages and list items are added without it.
            const int childZ = built->localZOrder();
            if (kind->kind == NodeKind::PageView) {
                // Any class derived from Layout passes as a page. The recursion has left where at
                // the child, so this refusal names the page and not the PageView.
                auto page = std::dynamic_pointer_cast<Layout>(built);
                if (!page) throw LayoutError("a page is not a \"Layout\"");
                static_cast<PageView&>(*widget).addPage(page);
            } else if (kind->kind == NodeKind::ListView) {
                static_cast<ListView&>(*widget).pushBackCustomItem(built);
            } else {
                widget->addChild(built, childZ);
            }
            ++index;
        }
        where = path;
    }
    // Read after the children: the inner container is never smaller than what it holds.
    if (auto* view = dynamic_cast<ScrollView*>(widget.get())) {
        const std::vector<double> inner = in.numbers("innerSize", 2);
        if (!inner.empty()) view->setInnerContainerSize({inner[0], inner[1]});
        // Done after the children and the inner size are in place, and also when the file gives no
        // "innerSize".
        view->jumpToTop();
    }
    // The pages have to be there before one of them can be chosen, which is why this waits until
    // after the loop.
    if (kind->kind == NodeKind::PageView)
        static_cast<PageView&>(*widget).scrollToPage(in.integer("currentPage", 0));
    // Kept on the widget until its parent adds it at that z.
    widget->setLocalZOrder(z);
    return widget;
}

// Arranges the finished tree from the top down, a parent before its children. It runs once after
// reading, when sizes, children and layout parameters are all set.
void layoutTree(Widget& widget) {
    Node* container = &widget;
    // The children of a scroll view sit in its inner container, so that is what gets walked, and
    // it is arranged along with the view itself.
    if (auto* view = dynamic_cast<ScrollView*>(&widget)) container = view->innerContainer().get();
    if (auto* layout = dynamic_cast<Layout*>(&widget)) layout->doLayout();
    if (auto* inner = dynamic_cast<Layout*>(container)) inner->doLayout();
    for (const NodePtr& child : container->children()) {
        // Plain nodes are passed over together with whatever is below them.
        if (Widget* childWidget = asWidget(child)) layoutTree(*childWidget);
    }
}

Json pairOf(double a, double b) { return Json::array({a, b}); }
Json colourOf(Color3 c) { return Json::array({c.r, c.g, c.b}); }
// White is the one colour the writer leaves out for "colour" and "fillColour".
bool isWhite(Color3 c) { return c.r == 255 && c.g == 255 && c.b == 255; }

// The counterpart of readLayoutFields. An absolute layout writes no "layoutType", since that is
// the reader's fallback, and the cap insets go out just with a background image, as they are read
// with one.
void writeLayoutFields(const Layout& layout, Json& out) {
    if (layout.layoutType() == LayoutType::relative) out["layoutType"] = "relative";
    if (layout.hasBackgroundColour()) {
        out["backgroundColour"] = colourOf(layout.backgroundColour());
        out["backgroundOpacity"] = layout.backgroundOpacity();
    }
    if (!layout.backgroundImage().empty()) {
        out["backgroundImage"] = layout.backgroundImage();
        if (layout.backgroundScale9()) out["backgroundScale9"] = true;
        const CapInsets i = layout.backgroundCapInsets();
        out["capInsets"] = Json::array({i.x, i.y, i.width, i.height});
    }
    out["clipping"] = layout.isClippingEnabled();
}

// Turns a widget and its widget children into the JSON that readNode takes. Position and anchor
// are written even at their defaults, because the reader has no fixed fallback for them and would
// keep whatever the new widget starts with. Name, z, scale, rotation and the flags appear when
// they differ from what the reader assumes.
Json writeNode(const Widget& widget) {
    Json out = Json::object();
    out["_type"] = kindName(widget.kind());
    if (!widget.name().empty()) out["name"] = widget.name();
    if (widget.localZOrder() != 0) out["z"] = widget.localZOrder();
    out["position"] = pairOf(widget.position().x, widget.position().y);
    out["anchor"] = pairOf(widget.anchorPoint().x, widget.anchorPoint().y);
    if (!sizeFollowsContent(widget.kind()))
        out["size"] = pairOf(widget.contentSize().width, widget.contentSize().height);
    if (widget.scaleX() != 1 || widget.scaleY() != 1)
        out["scale"] = pairOf(widget.scaleX(), widget.scaleY());
    if (widget.rotation() != 0) out["rotation"] = widget.rotation();
    if (!widget.isVisible()) out["visible"] = false;
    if (widget.opacity() != 255) out["opacity"] = widget.opacity();
    if (!isWhite(widget.color())) out["colour"] = colourOf(widget.color());
    if (widget.isTouchEnabled()) out["touch"] = true;
    if (!widget.isBright()) out["bright"] = false;
    if (!widget.isEnabled()) out["enabled"] = false;
    if (widget.isSynthetic()) out["synthetic"] = true;
    if (const auto* why = widget.userDataAs<std::string>(kMeantToOverflow))
        out[kMeantToOverflow] = *why;
    // Written just while placing by percent is on, since the reader turns it on whenever it finds
    // the key.
    if (widget.positionPercentEnabled())
        out["positionPercent"] = pairOf(widget.positionPercent().x, widget.positionPercent().y);
    const LayoutParameter& parameter = widget.layoutParameter();
    // The reader's fallbacks are an align of "none" and an empty relativeTo, so a parameter with
    // both is taken as unset.
    if (parameter.align != Align::none || !parameter.relativeTo.empty()) {
        Json p = Json::object();
        p["align"] = alignName(parameter.align);
        const Margin& m = parameter.margin;
        p["margin"] = Json::array({m.left, m.top, m.right, m.bottom});
        if (!parameter.relativeTo.empty()) p["relativeTo"] = parameter.relativeTo;
        out["layoutParameter"] = p;
    }
    switch (widget.kind()) {
        case NodeKind::Button: {
            const auto& button = static_cast<const Button&>(widget);
            if (button.scale9()) out["scale9"] = true;
            // All three slots are written, empty ones included, because the reader tells them
            // apart by their place in the list.
            out["textures"] = Json::array(
                {button.normalTexture(), button.pressedTexture(), button.disabledTexture()});
            Json title = Json::object();
            title["text"] = button.titleText();
            title["font"] = button.titleFont();
            title["fontSize"] = button.titleFontSize();
            title["colour"] = colourOf(button.titleColour());
            title["outline"] = button.titleOutline();
            title["offset"] = pairOf(button.titleOffset().x, button.titleOffset().y);
            out["title"] = title;
            break;
        }
        case NodeKind::Label: {
            const auto& label = static_cast<const Label&>(widget);
            out["text"] = label.text();
            out["font"] = label.fontName();
            out["fontSize"] = label.fontSize();
            if (!isWhite(label.fillColour())) out["fillColour"] = colourOf(label.fillColour());
            if (label.outlineEnabled())
                out["outline"] = Json{{"colour", colourOf(label.outlineColour())},
                                      {"width", label.outlineWidth()}};
            // An area needs both sides above 0 to be written; without the key the reader leaves
            // the label's area alone.
            if (label.textAreaSize().width > 0 && label.textAreaSize().height > 0)
                out["area"] = pairOf(label.textAreaSize().width, label.textAreaSize().height);
            if (label.hAlign() != TextHAlign::left) out["hAlign"] = hAlignName(label.hAlign());
            if (label.vAlign() != TextVAlign::top) out["vAlign"] = vAlignName(label.vAlign());
            break;
        }
        case NodeKind::ImageView: {
            const auto& image = static_cast<const ImageView&>(widget);
            out["texture"] = image.texture();
            // Insets are written for a scale9 image; otherwise the reader falls back to
            // CapInsets{}.
            if (image.scale9()) {
                out["scale9"] = true;
                const CapInsets i = image.capInsets();
                out["capInsets"] = Json::array({i.x, i.y, i.width, i.height});
            }
            // Written as 1 and 0 because the reader wants numbers here: an image flipped just
            // vertically gives [0, 1].
            if (image.flippedX() || image.flippedY())
                out["flip"] = Json::array({image.flippedX() ? 1 : 0, image.flippedY() ? 1 : 0});
            break;
        }
        case NodeKind::LabelAtlas: {
            const auto& atlas = static_cast<const LabelAtlas&>(widget);
            out["text"] = atlas.text();
            out["charMap"] = atlas.charMapFile();
            out["itemSize"] = pairOf(atlas.itemWidth(), atlas.itemHeight());
            out["startChar"] = atlas.startCharMap();
            break;
        }
        case NodeKind::LoadingBar: {
            const auto& bar = static_cast<const LoadingBar&>(widget);
            out["texture"] = bar.texture();
            out["percent"] = bar.percent();
            if (bar.direction() == BarDirection::right) out["direction"] = "right";
            break;
        }
        case NodeKind::CheckBox: {
            const auto& box = static_cast<const CheckBox&>(widget);
            out["textures"] = Json::array({box.texture(), box.crossTexture()});
            if (box.isSelected()) out["selected"] = true;
            break;
        }
        case NodeKind::Slider: {
            const auto& slider = static_cast<const Slider&>(widget);
            out["textures"] =
                Json::array({slider.texture(), slider.progressTexture(), slider.ballTexture()});
            out["percent"] = slider.percent();
            break;
        }
        case NodeKind::Layout:
            writeLayoutFields(static_cast<const Layout&>(widget), out);
            break;
        case NodeKind::PageView:
            writeLayoutFields(static_cast<const Layout&>(widget), out);
            // Read back by readNode after the pages have been added, not with the other fields of
            // the kind.
            out["currentPage"] = static_cast<const PageView&>(widget).currentPageIndex();
            break;
        case NodeKind::ScrollView:
        case NodeKind::ListView: {
            const auto& view = static_cast<const ScrollView&>(widget);
            writeLayoutFields(view, out);
            out["direction"] = directionName(view.direction());
            // Also read back after the children; the width comes first, as in "size".
            out["innerSize"] = pairOf(view.innerSize().width, view.innerSize().height);
            if (widget.kind() == NodeKind::ListView)
                out["itemsMargin"] = static_cast<const ListView&>(view).itemsMargin();
            break;
        }
        default:
            break;
    }
    // The inner container of a scroll view gets no node of its own in the file. Its children are
    // written as the view's children, which is how the reader adds them.
    const Node* container = &widget;
    if (const auto* view = dynamic_cast<const ScrollView*>(&widget))
        container = view->innerContainer().get();
    Json children = Json::array();
    for (const NodePtr& child : container->children()) {
        // Plain nodes (sprites, edit boxes) are built by code, never by layout files.
        if (const Widget* childWidget = asWidget(child)) children.push_back(writeNode(*childWidget));
    }
    if (!children.empty()) out["children"] = children;
    return out;
}

}  // namespace

// Returns the finished root, or null after printing one line. source appears in that line and,
// without its folders, is the name under which the tree is registered for animations.
WidgetPtr readLayoutText(const std::string& text, const std::string& source) {
    std::string error;
    const std::optional<Json> document = readJson(text, error);
    if (!document) {
        writeLine("layout " + source + ": not JSON (" + error + ")");
        return nullptr;
    }
    // Declared outside the try block so that the handler can still read the path after the throw.
    std::string where;
    try {
        // Taken from the raw document because readNode needs a path before it has checked
        // anything; a document that is not an object gets "#root" here and is refused there.
        std::string rootName = document->is_object() && document->contains("name") &&
                                       (*document)["name"].is_string()
                                   ? (*document)["name"].get<std::string>()
                                   : "";
        WidgetPtr root = readNode(*document, rootName.empty() ? "#root" : rootName, where);
        layoutAnimation::Animations animations;
        // The "animations" member is looked for on the root alone; on a deeper node the key is
        // ignored. By now readNode has made sure the document is an object.
        if (const auto member = document->find("animations"); member != document->end()) {
            where = rootName.empty() ? "#root" : rootName;
            std::string error;
            std::optional<layoutAnimation::Animations> read = layoutAnimation::read(*member, error);
            if (!read) throw LayoutError(error);
            animations = std::move(*read);
        }
        layoutTree(*root);
        // Registration comes last, so a refused layout does not push out the tree already
        // registered under that name.
        layoutAnimation::registerTree(source, root, std::move(animations));
        return root;
    } catch (const LayoutError& refusal) {
        // Reads for example: layout main.json: node #root/panel/#2: "size" is negative. Exceptions
        // of other types are not caught here and go on to the caller.
        writeLine("layout " + source + ": node " + where + ": " + refusal.what());
        return nullptr;
    }
}

// Null when the resource cannot be read as well as when its text is refused.
WidgetPtr readLayout(const std::string& path) {
    const std::optional<std::string> text = readResource(path);
    if (!text) return nullptr;
    return readLayoutText(*text, path);
}

// Indented by two spaces and closed with a line break. Animations belong to the registry and not
// to the widgets, so the text holds none.
std::string writeLayout(const Widget& widget) { return writeNode(widget).dump(2) + "\n"; }

}  // namespace platform::engine::ui
