/*
 * Shared building blocks for screens that list chapters as scrolling rows. `makeList` wires the
 * scroll view and hides the template widgets, from which `cloneOf` makes visible, tappable copies.
 * `markNew` and `arrive` then present a row that has just opened, the latter with a picture
 * sliding in. Nothing is kept here between calls; the list and rows belong to the caller.
 */
#include "scene/chapterList.h"

#include <utility>

#include "client/AudioEngine.h"
#include "platform/engine/action.h"
#include "scene/guide/openFunction.h"
#include "scene/main.h"

namespace scene::chapterList {
namespace {

namespace ui = platform::engine::ui;
namespace action = platform::engine::action;

constexpr double kTopMargin = 92;    // the rows start below the title bar
constexpr double kOutside = -5000;  // where the held row waits

}  // namespace

std::shared_ptr<widget::scrollList::ScrollList> makeList(
    const kit::Screen& screen, double rowHeight, double blank,
    std::initializer_list<const char*> templates) {
    // Stays null when the screen has no `scroll` view, though the templates are still hidden.
    // Check it before calling `holdOutside` or `arrive`, which take the list by reference.
    std::shared_ptr<widget::scrollList::ScrollList> list;
    if (const auto view = kit::needAs<ui::ScrollView>(screen.tree, "scroll")) {
        list = widget::scrollList::create(view, screen.at("scroll_bg/scroll_bar"),
                                          screen.at("scroll_bg"), rowHeight,
                                          view->contentSize().width / 2, {}, "", 1, {}, blank, 0,
                                          kTopMargin);
    }
    for (const char* path : templates) {
        if (const ui::WidgetPtr templ = screen.at(path)) {
            templ->setVisible(false);
            templ->setTouchEnabled(false);
        }
    }
    return list;
}

void holdOutside(const widget::scrollList::ScrollList& list,
                 const platform::engine::NodePtr& row) {
    // The row joins the list's node at once, so it is already in the tree while out of sight.
    list.obj->addChild(row);
    row->setPosition(kOutside, kOutside);
}

ui::WidgetPtr cloneOf(const ui::WidgetPtr& templ, std::function<void()> press) {
    const ui::WidgetPtr copy = templ->clone();
    copy->setVisible(true);
    copy->addTouchEventListener([press = std::move(press)](ui::TouchEvent event, const ui::Touch&) {
        // Only a release on the widget counts as a press; an empty `press` gives a copy that
        // ignores taps.
        if (event == ui::TouchEvent::releaseUp && press) press();
    });
    return copy;
}

void pulse(const ui::WidgetPtr& mark) {
    if (!mark) return;
    // Clears an earlier pulse and its half-grown scale, so repeated calls don't stack endless
    // actions. One beat lasts 0.42 seconds.
    mark->stopAllActions();
    mark->setScale(1);
    mark->setVisible(true);
    mark->runAction(action::repeatForever(
        action::sequence({action::scaleTo(0.3, 1.2), action::scaleTo(0.12, 1)})));
}

void markNew(const platform::engine::NodePtr& row, const char* mark, std::int64_t id,
             const std::map<std::int64_t, std::int64_t>& waits, int step) {
    pulse(kit::childOf(row, mark));
    // The mark pulses even during the main guide; only the function prompt is held back. With
    // `waits` {5: 12}, row 5 prompts once guide 12 is finished, while row 6, having no entry,
    // prompts at once.
    if (main::isMainGuideExist()) return;
    const auto wait = waits.find(id);
    if (wait == waits.end() || guide::openFunction::isGuideFinished(wait->second))
        guide::openFunction::checkAndShowFunction(step, row);
}

std::shared_ptr<ui::ImageView> arrive(const kit::Screen& screen,
                                      widget::scrollList::ScrollList& list,
                                      const platform::engine::NodePtr& row, const char* picture,
                                      double wait,
                                      void (*arrived)(const std::shared_ptr<ui::ImageView>&)) {
    const auto image = ui::ImageView::create();
    image->loadTexture(picture);
    image->setName("arrival");
    image->setScale(0.7);
    image->setPosition(-kSlide, 0);
    row->addChild(image, 10);
    // The image owns this action, so a strong capture would make a cycle. With `wait` 0.5, the
    // sound plays at 0.5, the picture is in place at 0.7, fades from 1.1 and reaches `arrived` at
    // 1.5.
    const std::weak_ptr<ui::ImageView> weak = image;
    image->runAction(action::sequence({
        action::delay(wait),
        action::callFunc(screen.whileOpen([] { AudioEngine::playEffect("system_56"); })),
        action::moveTo(0.2, {0, 0}),
        action::delay(0.4),
        action::easeIn(action::fadeOut(0.4), 2),
        action::callFunc(screen.whileOpen([weak, arrived] {
            if (const auto held = weak.lock()) arrived(held);
        })),
    }));
    list.pushItemToTopWithCreateEffect(row, 0.2, 0.2, 0.07);
    return image;
}

}  // namespace scene::chapterList
