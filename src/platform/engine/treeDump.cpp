#include "platform/engine/treeDump.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widget.h"

namespace platform::engine {
namespace {

std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string result = text;
    if (result == "-0.00") result = "0.00";
    return result;
}

std::string pair(double a, double b) { return "(" + number(a) + "," + number(b) + ")"; }

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

std::string hexColour(Color3 colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r & 0xff, colour.g & 0xff,
                  colour.b & 0xff);
    return text;
}

const char* factorName(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::Zero: return "zero";
        case BlendFactor::One: return "one";
        case BlendFactor::SrcAlpha: return "srcAlpha";
        case BlendFactor::OneMinusSrcAlpha: return "oneMinusSrcAlpha";
        case BlendFactor::DstAlpha: return "dstAlpha";
        case BlendFactor::OneMinusDstAlpha: return "oneMinusDstAlpha";
    }
    return "?";
}

std::string blendName(BlendFunc blend) {
    if (blend == kNormalBlend) return "normal";
    if (blend == kAdditiveBlend) return "additive";
    return std::string(factorName(blend.source)) + "," + factorName(blend.destination);
}

void dumpLine(const Node& node, const Affine& world, int depth, const DumpOptions& options,
              std::string& out) {
    const bool all = options.defaults;
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += quoted(node.name()) + " " + kindName(node.kind()) + " z=" +
            std::to_string(node.localZOrder());
    line += " pos=" + pair(node.position().x, node.position().y);
    line += " anchor=" + pair(node.anchorPoint().x, node.anchorPoint().y);
    line += " size=" + pair(node.contentSize().width, node.contentSize().height);
    if (all || node.scaleX() != 1 || node.scaleY() != 1)
        line += " scale=" + pair(node.scaleX(), node.scaleY());
    if (all || node.rotation() != 0) line += " rot=" + number(node.rotation());
    if (all || node.skewX() != 0 || node.skewY() != 0)
        line += " skew=" + pair(node.skewX(), node.skewY());
    if (all || node.opacity() != 255) line += " opacity=" + number(node.opacity());
    const Color3 colour = node.color();
    if (all || colour.r != 255 || colour.g != 255 || colour.b != 255)
        line += " colour=" + hexColour(colour);
    if (all || !(node.blendFunc() == kNormalBlend)) line += " blend=" + blendName(node.blendFunc());
    if (!node.shaderKey().empty()) line += " shader=" + quoted(node.shaderKey());
    if (all) line += node.isVisible() ? " visible" : " hidden";
    else if (!node.isVisible()) line += " hidden";
    if (!node.texture().empty()) line += " texture=" + quoted(node.texture());
    if (!node.text().empty()) line += " text=" + quoted(node.shownText());
    line += node.describeExtra();
    if (all) line += node.isTouchEnabled() ? " touch=on" : " touch=off";
    else if (node.isTouchEnabled()) line += " touch";
    const std::vector<ActionPtr> actions = node.runningActions();
    if (all || !actions.empty()) {
        line += " actions=[";
        for (std::size_t i = 0; i < actions.size(); ++i)
            line += (i ? "," : "") + actions[i]->name();
        line += "]";
        if (node.actionsPaused()) line += "(paused)";
    }
    if (options.worldBounds) {
        const Rect bounds = mapBounds(world, node.contentSize());
        line += " bounds=(" + number(bounds.x) + "," + number(bounds.y) + "," +
                number(bounds.width) + "," + number(bounds.height) + ")";
    }
    out += line + "\n";
}

void dumpNode(const Node& node, const Affine& world, int depth, const DumpOptions& options,
              std::string& out) {
    if (options.skipHidden && !node.isVisible()) return;
    dumpLine(node, world, depth, options, out);
    if (options.maxDepth >= 0 && depth >= options.maxDepth) return;
    for (const NodePtr& child : node.children())
        dumpNode(*child, world * child->parentTransform(), depth + 1, options, out);
}

std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string matrix(const Affine& m) {
    return "matrix(" + number(m.a) + " " + number(m.b) + " " + number(m.c) + " " + number(m.d) +
           " " + number(m.tx) + " " + number(m.ty) + ")";
}

std::string rgb(Color3 colour) {
    char text[48];
    std::snprintf(text, sizeof text, "rgb(%d,%d,%d)", colour.r & 0xff, colour.g & 0xff,
                  colour.b & 0xff);
    return text;
}

// A text's halo: a stroke drawn under its fill (the colour follows).
constexpr const char* kHalo =
    "stroke-width=\"2\" stroke-linejoin=\"round\" paint-order=\"stroke\" stroke=";

// A colour a white canvas would swallow.
bool isLight(Color3 colour) {
    return 0.299 * colour.r + 0.587 * colour.g + 0.114 * colour.b > 180;
}

// Two colours as drawn together: a label's fill tinted by the node's colour.
Color3 tinted(Color3 fill, Color3 tint) {
    return {fill.r * tint.r / 255, fill.g * tint.g / 255, fill.b * tint.b / 255};
}

struct Picture {
    std::string out;
    int nextId = 0;
    std::string id(const char* what) { return std::string(what) + std::to_string(++nextId); }
};

struct TextLook {
    std::vector<std::string> lines;
    double fontSize = 24;
    Color3 colour;
    double offsetX = 0, offsetY = 0;  // from the box's centre (a button's title)
    ui::TextHAlign h = ui::TextHAlign::center;
    ui::TextVAlign v = ui::TextVAlign::center;
};

// The text a node draws inside its box, if any.
std::optional<TextLook> textOf(const Node& node) {
    TextLook look;
    const std::string shown = node.shownText();
    if (shown.empty()) return std::nullopt;
    if (const auto* label = dynamic_cast<const ui::Label*>(&node)) {
        look.lines = label->lines();
        look.fontSize = label->fontSize();
        look.colour = tinted(label->fillColour(), label->color());
        look.h = label->hAlign();
        look.v = label->vAlign();
        if (label->textAreaSize().width <= 0) look.h = ui::TextHAlign::center;
    } else if (const auto* button = dynamic_cast<const ui::Button*>(&node)) {
        look.lines = ui::layoutLines(shown, button->titleFontSize(), 0);
        look.fontSize = button->titleFontSize();
        look.colour = button->titleColour();
        look.offsetX = button->titleOffset().x;
        look.offsetY = button->titleOffset().y;
    } else if (const auto* atlas = dynamic_cast<const ui::LabelAtlas*>(&node)) {
        look.lines = {shown};
        look.fontSize = atlas->itemHeight() > 0 ? atlas->itemHeight() : 24;
        look.colour = atlas->color();
    } else if (const auto* text = dynamic_cast<const TextNode*>(&node)) {
        const Size area = text->dimensions();
        look.lines = ui::layoutLines(shown, text->fontSize(),
                                     area.width > 0 && area.height > 0 ? area.width : 0);
        look.fontSize = text->fontSize();
        look.colour = text->color();
    } else if (const auto* box = dynamic_cast<const ui::EditBox*>(&node)) {
        look.lines = {shown};
        look.fontSize = box->fontSize();
        look.colour = box->fontColour();
        look.h = ui::TextHAlign::left;
    } else {
        return std::nullopt;
    }
    return look;
}

// The picture a node shows by name, if any: its texture, a button's picture as it stands
// (the disabled one when it is off and has one), a layout's or edit box's background.
std::string pictureOf(const Node& node) {
    if (const auto* button = dynamic_cast<const ui::Button*>(&node)) {
        if (!button->isEnabled() && !button->disabledTexture().empty())
            return button->disabledTexture();
        if (!button->normalTexture().empty()) return button->normalTexture();
    }
    if (!node.texture().empty()) return node.texture();
    if (const auto* layout = dynamic_cast<const ui::Layout*>(&node)) return layout->backgroundImage();
    return {};
}

// A colour of its own for each picture file, the same in every picture: a 32-bit FNV-1a hash of
// the name picks a hue and, in small steps, the saturation and lightness, all in a soft range that
// dark and outlined light texts read on. Two tile kinds or two bars differ at a glance.
Color3 colourOfPicture(const std::string& file) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : file) hash = (hash ^ c) * 16777619u;
    const double hue = static_cast<double>(hash % 360);
    const double saturation = 0.45 + 0.1 * static_cast<double>((hash >> 9) % 4);
    const double lightness = 0.58 + 0.06 * static_cast<double>((hash >> 13) % 4);
    // HSL to RGB.
    const double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    const double sector = hue / 60;
    const double second = chroma * (1 - std::fabs(std::fmod(sector, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector)) {
        case 0: r = chroma, g = second; break;
        case 1: r = second, g = chroma; break;
        case 2: g = chroma, b = second; break;
        case 3: g = second, b = chroma; break;
        case 4: r = second, b = chroma; break;
        default: r = chroma, b = second; break;
    }
    const double base = lightness - chroma / 2;
    const auto channel = [base](double v) { return static_cast<int>(std::lround(255 * (v + base))); };
    return {channel(r), channel(g), channel(b)};
}

// The same colour darker: the edge of a filled box, so that a row of tiles of one picture still
// shows each tile.
Color3 edgeOf(Color3 colour) { return {colour.r * 3 / 5, colour.g * 3 / 5, colour.b * 3 / 5}; }

// The node's own look in its own space (origin at its lower left corner, y up): a picture as a box
// filled in its picture's colour, a layout's background colour, a bare node's outline, and the
// text a label or button shows. What the node is (its path from the root, its picture, what its
// kind adds) is the box's hover text (an SVG title), not a caption on the canvas.
void drawOwn(const Node& node, const std::string& path, Picture& picture) {
    const Size size = node.contentSize();
    if (!(size.width > 0) || !(size.height > 0)) return;  // nothing to see
    std::string& out = picture.out;
    const std::string box = "x=\"0\" y=\"0\" width=\"" + number(size.width) + "\" height=\"" +
                            number(size.height) + "\"";
    const std::string file = pictureOf(node);
    std::string about = path.empty() ? std::string(kindName(node.kind())) : path;
    if (!file.empty()) about += " " + file;
    about += node.describeExtra();
    const std::string title = "<title>" + xmlEscaped(about) + "</title>";
    const auto* layout = dynamic_cast<const ui::Layout*>(&node);
    if (layout && layout->hasBackgroundColour()) {
        out += "<rect " + box + " fill=\"" + rgb(layout->backgroundColour()) +
               "\" fill-opacity=\"" + number(layout->backgroundOpacity() / 255) + "\"/>\n";
    }
    if (!file.empty()) {
        const Color3 fill = tinted(colourOfPicture(file), node.color());
        const double opacity = layout ? layout->backgroundOpacity() / 255 : 1.0;
        out += "<rect " + box + " fill=\"" + rgb(fill) + "\" fill-opacity=\"" +
               number(0.9 * opacity) + "\" stroke=\"" + rgb(edgeOf(fill)) +
               "\" stroke-width=\"1\">" + title + "</rect>\n";
    } else {
        out += "<rect " + box + " fill=\"" + rgb(node.color()) +
               "\" fill-opacity=\"0.04\" stroke=\"#8c8c8c\" stroke-width=\"0.5\">" + title +
               "</rect>\n";
    }
    const std::optional<TextLook> text = textOf(node);
    if (!text) return;
    // Text upright: y down from the box's top.
    out += "<g transform=\"matrix(1 0 0 -1 0 " + number(size.height) + ")\">\n";
    const double lineHeight = text->fontSize;
    const double total = lineHeight * static_cast<double>(text->lines.size());
    double top = (size.height - total) / 2 - text->offsetY;
    if (text->v == ui::TextVAlign::top) top = 0;
    if (text->v == ui::TextVAlign::bottom) top = size.height - total;
    double x = size.width / 2 + text->offsetX;
    const char* anchor = "middle";
    if (text->h == ui::TextHAlign::left) x = 0, anchor = "start";
    if (text->h == ui::TextHAlign::right) x = size.width, anchor = "end";
    // A light text (the game's labels are mostly white) gets a dark outline, so it reads on the
    // white canvas and the soft picture colours as on the dark panel it was made for.
    const std::string outline =
        isLight(text->colour) ? " " + std::string(kHalo) + "\"#000000\"" : std::string();
    for (std::size_t i = 0; i < text->lines.size(); ++i) {
        const double baseline = top + lineHeight * (static_cast<double>(i) + 0.85);
        out += "<text x=\"" + number(x) + "\" y=\"" + number(baseline) + "\" font-size=\"" +
               number(text->fontSize) + "\" text-anchor=\"" + anchor + "\" fill=\"" +
               rgb(text->colour) + "\"" + outline + ">" + xmlEscaped(text->lines[i]) + "</text>\n";
    }
    out += "</g>\n";
}

void drawNode(const Node& node, const Affine& transform, const std::string& path,
              Picture& picture);

// The children, clipped by a clipping layout's box or a clipping node's stencil (inverted: a
// hole where the stencil is).
void drawChildren(const Node& node, const std::string& path, Picture& picture) {
    std::string& out = picture.out;
    std::string open, close;
    const auto* layout = dynamic_cast<const ui::Layout*>(&node);
    const auto* clipper = dynamic_cast<const ClippingNode*>(&node);
    if (layout && layout->isClippingEnabled()) {
        const std::string id = picture.id("clip");
        const Size size = node.contentSize();
        out += "<clipPath id=\"" + id + "\"><rect x=\"0\" y=\"0\" width=\"" +
               number(size.width) + "\" height=\"" + number(size.height) + "\"/></clipPath>\n";
        open = "<g clip-path=\"url(#" + id + ")\">\n";
        close = "</g>\n";
    } else if (clipper && clipper->stencil()) {
        const Node& stencil = *clipper->stencil();
        const Size size = stencil.contentSize();
        const std::string shape = "<rect x=\"0\" y=\"0\" width=\"" + number(size.width) +
                                  "\" height=\"" + number(size.height) + "\"";
        const std::string placed = "transform=\"" + matrix(stencil.parentTransform()) + "\"";
        const std::string id = picture.id("stencil");
        if (clipper->isInverted()) {
            out += "<mask id=\"" + id + "\" maskUnits=\"userSpaceOnUse\" x=\"-100000\" "
                   "y=\"-100000\" width=\"200000\" height=\"200000\"><rect x=\"-100000\" "
                   "y=\"-100000\" width=\"200000\" height=\"200000\" fill=\"white\"/>" +
                   shape + " " + placed + " fill=\"black\"/></mask>\n";
            open = "<g mask=\"url(#" + id + ")\">\n";
        } else {
            out += "<clipPath id=\"" + id + "\">" + shape + " " + placed + "/></clipPath>\n";
            open = "<g clip-path=\"url(#" + id + ")\">\n";
        }
        close = "</g>\n";
    }
    out += open;
    const std::vector<NodePtr>& children = node.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Paths as the tests name nodes: from the root's children down, "#<index>" for a node
        // without a name.
        const std::string name =
            children[i]->name().empty() ? "#" + std::to_string(i) : children[i]->name();
        drawNode(*children[i], children[i]->parentTransform(),
                 path.empty() ? name : path + "/" + name, picture);
    }
    out += close;
}

void drawNode(const Node& node, const Affine& transform, const std::string& path,
              Picture& picture) {
    if (!node.isVisible()) return;
    std::string& out = picture.out;
    out += "<g transform=\"" + matrix(transform) + "\"";
    if (node.opacity() < 255) out += " opacity=\"" + number(node.opacity() / 255) + "\"";
    out += ">\n";
    drawOwn(node, path, picture);
    drawChildren(node, path, picture);
    out += "</g>\n";
}

}  // namespace

std::string dumpTree(const Node& node, const DumpOptions& options) {
    std::string out;
    dumpNode(node, node.worldTransform(), 0, options, out);
    return out;
}

std::string svgPicture(const Node& node) { return svgPicture(node, Director::instance().designSize()); }

std::string svgPicture(const Node& node, Size canvas) {
    const std::string width = number(canvas.width), height = number(canvas.height);
    Picture picture;
    std::string& out = picture.out;
    out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
          "\" viewBox=\"0 0 " + width + " " + height + "\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + width + "\" height=\"" + height +
           "\" fill=\"#ffffff\"/>\n";
    out += "<g font-family=\"sans-serif\">\n";
    // SVG's y grows downwards from the top of the canvas: the world is flipped once, here.
    const Affine flip{1, 0, 0, -1, 0, canvas.height};
    drawNode(node, flip * node.worldTransform(), "", picture);
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace platform::engine
