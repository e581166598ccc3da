#include "platform/engine/treeDump.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/action.h"
#include "platform/engine/director.h"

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
    if (!node.text().empty()) line += " text=" + quoted(node.text());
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

void drawNode(const Node& node, const Affine& world, double canvasHeight, std::string& out) {
    if (!node.isVisible()) return;
    const Rect bounds = mapBounds(world, node.contentSize());
    // SVG's y grows downwards from the top of the canvas.
    const double top = canvasHeight - (bounds.y + bounds.height);
    std::string label = node.name().empty() ? kindName(node.kind()) : node.name();
    if (!node.texture().empty()) label += " " + node.texture();
    else if (!node.text().empty()) label += " " + node.text();
    label += node.describeExtra();
    const Color3 colour = node.color();
    char fill[48];
    std::snprintf(fill, sizeof fill, "rgb(%d,%d,%d)", colour.r & 0xff, colour.g & 0xff,
                  colour.b & 0xff);
    out += "<rect x=\"" + number(bounds.x) + "\" y=\"" + number(top) + "\" width=\"" +
           number(bounds.width) + "\" height=\"" + number(bounds.height) + "\" fill=\"" + fill +
           "\" fill-opacity=\"0.15\" stroke=\"#333333\"/>\n";
    out += "<text x=\"" + number(bounds.x + 2) + "\" y=\"" + number(top + 12) + "\">" +
           xmlEscaped(label) + "</text>\n";
    for (const NodePtr& child : node.children())
        drawNode(*child, world * child->parentTransform(), canvasHeight, out);
}

}  // namespace

std::string dumpTree(const Node& node, const DumpOptions& options) {
    std::string out;
    dumpNode(node, node.worldTransform(), 0, options, out);
    return out;
}

std::string svgPicture(const Node& node) {
    const Size canvas = Director::instance().designSize();
    const std::string width = number(canvas.width), height = number(canvas.height);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
                      "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
                      "\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + width + "\" height=\"" + height +
           "\" fill=\"#ffffff\"/>\n";
    out += "<g font-family=\"sans-serif\" font-size=\"10\">\n";
    drawNode(node, node.worldTransform(), canvas.height, out);
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace platform::engine
