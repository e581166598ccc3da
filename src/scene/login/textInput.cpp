/*
 * Sizes, centres and configures the box from the frame and the spec, then ties the frame's taps to
 * it.
 */
#include "scene/login/textInput.h"

#include "client/globals.h"
#include "common/system/core.h"

namespace login::textInput {

std::shared_ptr<ui::EditBox> overFrame(const ui::WidgetPtr& frame, const Spec& spec) {
    if (!frame) {
        common::system::core::print("textInput: no frame for the input \"" + spec.placeholder +
                                    "\"; nothing can be typed there");
        return nullptr;
    }
    const platform::engine::Size size = frame->contentSize();
    const auto box = ui::EditBox::create(size, "Image/empty.png", "input");
    box->setAnchorPoint(0.5, 0.5);
    box->setPosition(frame->pointFromCorner(size.width / 2, size.height / 2));
    box->setFont(globals::state().DEFAULT_FONT, 28);
    box->setFontColor({255, 255, 255});
    box->setReturnType(ui::KeyboardReturnType::done);
    box->setInputMode(spec.mode);
    // Without a flag in the spec the call is skipped, so the box keeps the input flag it was
    // created with.
    if (spec.flag) box->setInputFlag(*spec.flag);
    box->setMaxLength(spec.maxLength);
    box->setPlaceHolder(spec.placeholder);
    box->setText("");
    frame->addChild(box);
    // The listener lives on the frame, so it holds the box weakly: a strong pointer would keep the
    // box alive after its removal from the frame. Once the box is gone, a tap does nothing.
    const std::weak_ptr<ui::EditBox> weak = box;
    frame->setTouchEnabled(true);
    frame->addTouchEventListener([weak](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp) return;
        if (const auto held = weak.lock()) held->openKeyboard();
    });
    return box;
}

}  // namespace login::textInput
