/*
 * Makes three label descriptions through one helper that varies only the text and shadow colours;
 * each is built on its first call and then shared by constant reference.
 */
#include "scene/color.h"

namespace color {
namespace {

using scene::tool::Color3;
using scene::tool::WidgetDesc;

WidgetDesc style(Color3 text, Color3 shadow) {
    WidgetDesc made = WidgetDesc::of("Label");
    made.color(text.r, text.g, text.b);
    made._shadow = true;
    made._shadowColor = shadow;
    made._stroke = false;
    // Colour and width are set although the outline is off.
    made._strokeColor = Color3{92, 92, 92};
    made._strokeLen = 1;
    return made;
}

}  // namespace

const WidgetDesc& alertBtnTextColor() {
    static const WidgetDesc s = style({92, 92, 92}, {255, 255, 255});
    return s;
}

const WidgetDesc& titleBtnColor() {
    static const WidgetDesc s = style({0, 0, 0}, {255, 255, 255});
    return s;
}

const WidgetDesc& titleBtnColor2() {
    static const WidgetDesc s = style({255, 255, 255}, {0, 0, 0});
    return s;
}

}  // namespace color
