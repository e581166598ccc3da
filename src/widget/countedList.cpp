/*
 * Feeds a small pool of cloned widgets with the entries that the scroll position brings into view.
 * Nothing appears until setTotal sizes the content, grows the pool and sends itself an onScroll;
 * scroll events from the view then take the same path through onViewEvent into bind, which hands
 * entries to rows and places them. The index in each pool row is the state that ties it together:
 * bind assigns it, while repaint, widgetOf and the touch handling look entries up by it.
 */
#include "widget/countedList.h"

#include <algorithm>
#include <cmath>

#include "common/system/core.h"
#include "platform/engine/action.h"
#include "widget/scrollListV2.h"

namespace widget::countedList {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;

constexpr double kLongPressSeconds = 0.5;
// A press that moves further than this on either axis is no tap or long press.
constexpr double kPressSlop = 30;

}  // namespace

std::shared_ptr<CountedList> create(const std::shared_ptr<ui::ScrollView>& obj, const NodePtr& bar,
                                    const NodePtr& barBg, const ui::WidgetPtr& defaultItem,
                                    Config config) {
    auto list = std::make_shared<CountedList>();
    list->self = list;
    list->obj = obj;
    list->bar = bar;
    list->barBg = barBg;
    list->defaultItem = defaultItem;
    // setTotal and bind divide by rowNum, so it has to be at least 1.
    if (config.rowNum < 1) config.rowNum = 1;
    list->config = std::move(config);
    if (!obj) {
        core::print("countedList: created without a scroll view; the list shows nothing");
        return list;
    }
    const scrollListV2::ViewFrame frame = scrollListV2::frameView(
        *obj, barBg, list->config.top, list->config.bottom, list->config.heightOffset);
    list->viewSize = frame.viewSize;
    list->contentHeight = frame.viewSize.height;
    list->barBgHeight = frame.barBgHeight;
    const std::weak_ptr<CountedList> weak = list;
    obj->addEventListener([weak](const std::string& event, ui::ScrollView&) {
        if (const auto held = weak.lock()) held->onViewEvent(event);
    });
    return list;
}

void CountedList::setTotal(std::int64_t n) {
    total = std::max<std::int64_t>(0, n);
    if (!obj) return;
    // Rounds up so that a part-filled row counts: 10 entries at 3 per row give (10 + 2) / 3 = 4
    // rows.
    const std::int64_t rows = (total + config.rowNum - 1) / config.rowNum;
    const double content = static_cast<double>(rows) * config.height + config.top + config.bottom;
    obj->setInnerContainerSize({viewSize.width, content});
    if (bar && content > 0) {
        // The bar takes the share of its track that the view takes of the content: view 400,
        // content 1600 and track 200 give a bar of 50 and a travel of 150. Content shorter than
        // the view fills the track and leaves no travel.
        const double barHeight = std::min(1.0, viewSize.height / content) * barBgHeight;
        bar->setContentSize(bar->contentSize().width, barHeight);
        travel = barBgHeight - barHeight;
    }
    // Rows are placed downwards from contentHeight, so a list shorter than the view still starts
    // at the view's top edge.
    contentHeight = std::max(content, viewSize.height);
    growPool();
    // Every shown row is painted anew: the entries behind the positions may have changed.
    for (Row& row : pool) row.index = 0;
    onViewEvent("onScroll");
}

void CountedList::repaint(std::int64_t index) {
    // Idle rows carry index 0, so without this check a call with 0 would paint them.
    if (index < 1) return;
    for (Row& row : pool) {
        if (row.index == index && config.paint) config.paint(row.widget, index);
    }
}

ui::WidgetPtr CountedList::widgetOf(std::int64_t index) const {
    for (const Row& row : pool) {
        if (index >= 1 && row.index == index) return row.widget;
    }
    return nullptr;
}

// The pool grows and never shrinks; when the total drops, bind hides the rows it has no entry for.
void CountedList::growPool() {
    const std::size_t wanted = scrollListV2::poolSize(viewSize.height, config.height, config.rowNum);
    const std::weak_ptr<CountedList> weak = self;
    while (pool.size() < wanted && defaultItem) {
        Row row;
        row.widget = defaultItem->clone();
        row.widget->setVisible(false);
        obj->addChild(row.widget);
        if (config.itemClick) {
            row.widget->setTouchEnabled(true);
            // A plain pointer, because the listener sits on this very widget and a shared one
            // would keep it alive for good. The row is found again by widget on each touch, since
            // growing the vector moves the rows.
            ui::Widget* widget = row.widget.get();
            row.widget->addTouchEventListener(
                [weak, widget](ui::TouchEvent event, const ui::Touch& touch) {
                    if (const auto held = weak.lock()) held->onRowTouch(*widget, event, touch);
                });
        }
        pool.push_back(std::move(row));
    }
}

double CountedList::scrolled() const {
    // At the top the container's y is view height minus content height, and it rises to 0 at the
    // bottom. With content 1000, view 400 and top margin 20, y = -600 gives -20, raised to 0, and
    // y = -300 gives 280.
    return std::max(0.0, contentHeight + obj->innerContainer()->position().y - viewSize.height -
                             config.top);
}

void CountedList::onViewEvent(const std::string& event) {
    if (event != "onScroll" && event != "onScrollFalse") return;
    if (!obj) return;
    scrollListV2::showBar(bar, barBg, travel, scrolled(),
                          contentHeight - viewSize.height - config.top);
    bind();
}

void CountedList::bind() {
    const std::int64_t rowNum = config.rowNum;
    const std::int64_t line =
        config.height > 0 ? static_cast<std::int64_t>(std::floor(scrolled() / config.height)) : 0;
    const std::int64_t first = line * rowNum + 1;
    const std::int64_t last =
        std::min<std::int64_t>(total, first + static_cast<std::int64_t>(pool.size()) - 1);
    const auto inView = [first, last](std::int64_t index) {
        return index >= first && index <= last;
    };
    // A row still showing an entry in view keeps it; the others take the entries not yet shown.
    std::vector<bool> shown(static_cast<std::size_t>(std::max<std::int64_t>(0, last - first + 1)));
    // Index 0 is never in view because first is at least 1, so idle rows stay free here. All rows
    // must be sorted into kept and free before the next loop, or an entry could be given out
    // twice.
    for (Row& row : pool) {
        if (inView(row.index)) {
            shown[static_cast<std::size_t>(row.index - first)] = true;
        } else {
            row.index = 0;
        }
    }
    std::int64_t next = first;
    for (Row& row : pool) {
        if (row.index == 0) {
            while (next <= last && shown[static_cast<std::size_t>(next - first)]) ++next;
            // More rows than entries left: the row keeps index 0 and is hidden. With a total of 0,
            // last is 0 and every row ends up here.
            if (next > last) {
                row.widget->setVisible(false);
                continue;
            }
            row.index = next;
            shown[static_cast<std::size_t>(next - first)] = true;
            if (config.paint) config.paint(row.widget, row.index);
            row.widget->setVisible(true);
        }
        const std::int64_t place = row.index - 1;
        const double column = static_cast<double>(place % rowNum);
        const double rowLine = static_cast<double>(place / rowNum);
        row.widget->setPosition(
            config.width * (column + 0.5) + config.x + config.left,
            contentHeight - ((rowLine + 0.5) * config.height + config.y + config.top));
    }
}

void CountedList::onRowTouch(ui::Widget& widget, ui::TouchEvent event, const ui::Touch& touch) {
    const auto row = std::find_if(pool.begin(), pool.end(),
                                  [&widget](const Row& r) { return r.widget.get() == &widget; });
    if (row == pool.end()) return;
    switch (event) {
        case ui::TouchEvent::pushDown: {
            row->pressed = true;
            row->longPressDone = false;
            row->press = touch.location;
            if (!config.itemLongPress) break;
            const std::weak_ptr<CountedList> weak = self;
            ui::Widget* pressed = &widget;
            // The hold timer runs as an action on the widget, so the stopAllActions calls below
            // cancel it. It looks the row up again when it fires, as the list may be gone or the
            // pool moved by then.
            widget.runAction(action::sequence(
                {action::delay(kLongPressSeconds), action::callFunc([weak, pressed] {
                     const auto held = weak.lock();
                     if (!held) return;
                     const auto current =
                         std::find_if(held->pool.begin(), held->pool.end(),
                                      [pressed](const Row& r) { return r.widget.get() == pressed; });
                     if (current == held->pool.end() || current->index < 1 || !current->pressed)
                         return;
                     // Set before the callback runs, because that may call setTotal, which can
                     // reallocate the pool and leave current dangling. The release that follows
                     // reads this flag and gives no tap.
                     current->longPressDone = true;
                     const std::int64_t index = current->index;
                     held->config.itemLongPress(index);
                 })}));
            break;
        }
        case ui::TouchEvent::move:
            // Distance is taken from where the press began, and exactly 30 still counts as a
            // press. Once pressed is cleared, moving back does not revive it.
            if (row->pressed && (std::abs(touch.location.x - row->press.x) > kPressSlop ||
                                 std::abs(touch.location.y - row->press.y) > kPressSlop)) {
                widget.stopAllActions();
                row->pressed = false;
            }
            break;
        case ui::TouchEvent::releaseUp: {
            if (!row->pressed) break;
            row->pressed = false;
            widget.stopAllActions();
            if (row->longPressDone || row->index < 1 || !config.itemClick) break;
            // Copied out first, and row is not used after the callback, which may change the pool.
            const std::int64_t index = row->index;
            config.itemClick(index);
            break;
        }
        case ui::TouchEvent::cancelUp:
            row->pressed = false;
            widget.stopAllActions();
            break;
    }
}

}  // namespace widget::countedList
