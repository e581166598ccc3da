/*
 * Shows a long set of records through a small pool of cloned widgets that are reused as the view
 * scrolls. Records are stored by id, and draw turns the highest id into a content height, fills
 * the pool and sends itself a scroll event. Each scroll event works out how far the view has
 * moved, places the bar and lets bind match pool rows to the ids in view. A record's obj and a
 * row's entry point at each other while the record is on screen, and bind keeps both sides in
 * step. Touches come in per widget and are traced back to the row, and so to the record, that the
 * widget shows at that moment.
 */
#include "widget/scrollListV2.h"

#include <algorithm>
#include <cmath>

#include "common/system/core.h"
#include "platform/engine/action.h"

namespace widget::scrollListV2 {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
using platform::engine::Vec2;

constexpr double kLongPressSeconds = 0.5;
// A press that moves further than this on either axis is no tap or long press.
constexpr double kPressSlop = 30;
constexpr double kBarMoveSeconds = 0.05;
constexpr double kBarWaitSeconds = 0.5;
constexpr double kBarFadeSeconds = 0.2;

}  // namespace

// One row more than fits, because a view stopped between rows shows part of one at each end. A
// view of 600 with cells of 100 and two per row needs (6 + 1) * 2 = 14 widgets. The negated test
// also turns away a height that is not a number.
std::size_t poolSize(double viewHeight, double cellHeight, int rowNum) {
    if (!(cellHeight > 0) || rowNum < 1) return 0;
    return static_cast<std::size_t>((std::ceil(viewHeight / cellHeight) + 1) * rowNum);
}

ViewFrame frameView(ui::ScrollView& obj, const NodePtr& barBg, double top, double bottom,
                    std::optional<double> heightOffset) {
    const Vec2 at = obj.position();
    obj.setPosition(at.x, at.y + top);
    const platform::engine::Size view = obj.contentSize();
    // Without a height offset the view keeps its size and is only moved. With a height of 600, an
    // offset of 100 and a top of 20 it becomes 720, and a bottom of 10 leaves 690 for the bar's
    // background.
    if (heightOffset) obj.setContentSize(view.width, view.height + *heightOffset + top);
    ViewFrame frame{obj.contentSize(), 0};
    frame.barBgHeight = frame.viewSize.height - top - bottom;
    if (barBg) {
        barBg->setContentSize(barBg->contentSize().width, frame.barBgHeight);
        barBg->setOpacity(0);
    }
    return frame;
}

void showBar(const NodePtr& bar, const NodePtr& barBg, double travel, double scrolled,
             double range) {
    // Travel is zero or negative when the content fits the view, and the bar then stays hidden.
    if (!(travel > 0) || !bar || !barBg) return;
    const double target = range > 0 ? -travel * scrolled / range : 0;
    barBg->setOpacity(255);
    bar->stopAllActions();
    const Vec2 at = bar->position();
    // Jumps half the way at once and glides the rest, so the bar keeps up with quick scrolling
    // without jerking: from -100 to a target of -140 it starts at -120.
    bar->setPosition(at.x, (at.y + target) / 2);
    bar->runAction(action::moveTo(kBarMoveSeconds, {at.x, target}));
    // Drops the fade left by the previous event, so the wait begins anew with each scroll and the
    // bar fades only after the last one.
    barBg->stopAllActions();
    barBg->runAction(
        action::sequence({action::delay(kBarWaitSeconds), action::fadeTo(kBarFadeSeconds, 0)}));
}

// Returns null without settings, so the caller must check. The settings object is shared, not
// copied: the defaults filled in below show up in the caller's object, and later changes to it
// reach the list.
std::shared_ptr<ScrollListV2> create(const std::shared_ptr<ui::ScrollView>& obj, const NodePtr& bar,
                                     const NodePtr& barBg, const ui::WidgetPtr& defauleItem,
                                     const std::shared_ptr<scrollListV2Config>& config) {
    if (!config) {
        core::print("scrollListV2: refused a list without its settings; no list is made");
        return nullptr;
    }
    auto list = std::make_shared<ScrollListV2>();
    list->self = list;
    list->obj = obj;
    list->bar = bar;
    list->barBg = barBg;
    list->defauleItem = defauleItem;
    list->config = config;
    scrollListV2Config::EmptySize& margins = config->scroll.emptySize;
    margins.top = margins.top.value_or(0);
    margins.bottom = margins.bottom.value_or(0);
    margins.left = margins.left.value_or(0);
    if (!config->item.pos) config->item.pos = scrollListV2Config::Pos{};
    // Both draw and bind divide by the number of cells per row.
    if (config->scroll.rowNum < 1) config->scroll.rowNum = 1;

    if (!obj) {
        // Built without its view: drawing and scrolling then show nothing.
        core::print("scrollListV2: created without a scroll view; the list shows nothing");
        return list;
    }
    if (!bar || !barBg)
        core::print(std::string("scrollListV2: created without its ") +
                    (!bar ? "bar" : "bar background") + "; the list scrolls without a bar");
    const ViewFrame frame =
        frameView(*obj, barBg, *margins.top, *margins.bottom, config->scroll.heightOffset);
    list->viewSize = frame.viewSize;
    list->contentHeight = list->viewSize.height;
    list->barBgHeight = frame.barBgHeight;
    const std::weak_ptr<ScrollListV2> weak = list;
    obj->addEventListener([weak](const std::string& event, ui::ScrollView&) {
        if (const auto held = weak.lock()) held->onViewEvent(event);
    });
    return list;
}

double ScrollListV2::top() const { return config->scroll.emptySize.top.value_or(0); }
double ScrollListV2::bottom() const { return config->scroll.emptySize.bottom.value_or(0); }
double ScrollListV2::left() const { return config->scroll.emptySize.left.value_or(0); }

// Null for an id that has no record; ids may have gaps, and bind hides the widget at such a place.
EntryPtr ScrollListV2::entry(int id) const {
    const auto found = records.find(id);
    return found == records.end() ? nullptr : found->second;
}

// Ids count from 1, as bind never looks up a lower one. Adding an id again makes a new entry
// without a widget, so the next bind paints it afresh. Nothing changes on screen until draw or a
// scroll.
void ScrollListV2::addNewItem(int id, std::any record) {
    records[id] = std::make_shared<Entry>(Entry{std::move(record), nullptr});
    maxId = std::max(maxId, id);
}

// The entry keeps its widget: the new record is the one shown (and painted at once).
void ScrollListV2::updateItem(int id, std::any record) {
    EntryPtr& stored = records[id];
    if (!stored) stored = std::make_shared<Entry>();
    // A pointer of its own keeps the entry alive if the screen's paint function removes the
    // records, which would leave the reference into the map dangling.
    const EntryPtr slot = stored;
    slot->record = std::move(record);
    if (slot->obj && config->func.itemSetFunc) config->func.itemSetFunc(slot->obj, slot->record);
}

// The dropped records are no longer shown: their `obj` goes, so a screen does not take one for
// a record on screen.
void ScrollListV2::removeAllItem() {
    // The widgets stay in the pool for reuse and keep their last look until the next draw finds no
    // records for them and hides them.
    for (Row& row : pool) row.entry.reset();
    for (auto& [id, dropped] : records) dropped->obj = nullptr;
    records.clear();
    maxId = 0;
}

void ScrollListV2::stopDraw() {}

void ScrollListV2::draw() {
    if (!obj) return;
    const int rowNum = config->scroll.rowNum;
    const double cell = config->item.size.height;
    // Rows follow the highest id, not the number of records, so gaps take up space: a highest id
    // of 7 with three per row gives (7 + 2) / 3 = 3 rows.
    const int rows = (maxId + rowNum - 1) / rowNum;
    const double content = rows * cell + top() + bottom();
    obj->setInnerContainerSize({viewSize.width, content});
    // An empty list without margins has no content height to divide by. A view of 600 over content
    // of 1500 with a background of 580 gives a bar of 232 and a travel of 348.
    if (!(rows == 0 && top() == 0 && bottom() == 0) && bar && content > 0) {
        const double barHeight = viewSize.height / content * barBgHeight;
        bar->setContentSize(bar->contentSize().width, barHeight);
        travel = barBgHeight - barHeight;
    }
    // Cells are placed downwards from this height, so when few rows exist it must be at least the
    // view's height for them to start at the top.
    contentHeight = std::max(content, viewSize.height);
    growPool();
    // Takes the same path as a real scroll to bind the rows at once, so the screen's onScrollEvent
    // hook also hears of each draw.
    onViewEvent("onScroll");
}

// The pool only grows; widgets beyond the present need stay and are hidden by bind when no record
// falls to them.
void ScrollListV2::growPool() {
    const std::size_t wanted =
        poolSize(viewSize.height, config->item.size.height, config->scroll.rowNum);
    const std::weak_ptr<ScrollListV2> weak = self;
    while (pool.size() < wanted && defauleItem) {
        Row row;
        row.widget = defauleItem->clone();
        obj->addChild(row.widget);
        row.widget->setTouchEnabled(true);
        // The handler knows its row by widget and not by index, because bind swaps rows within the
        // pool. The plain pointer is enough, since the widget owns the handler; a shared one would
        // make it hold itself.
        ui::Widget* widget = row.widget.get();
        row.widget->addTouchEventListener(
            [weak, widget](ui::TouchEvent event, const ui::Touch& touch) {
                if (const auto held = weak.lock()) held->onRowTouch(*widget, event, touch);
            });
        pool.push_back(std::move(row));
    }
}

void ScrollListV2::scrollToTop() {
    if (obj) obj->jumpToTop();
}

void ScrollListV2::scrollBottom() {}

void ScrollListV2::touchEnable(bool flag) { (void)flag; }

void ScrollListV2::onScrollEvent(const std::string& event) {
    if (config->func.onScrollEvent) config->func.onScrollEvent(event);
}

// Runs the callback only if the record is on screen now; otherwise it is dropped, not kept for
// later.
void ScrollListV2::effectWithObj(int id,
                                 const std::function<void(const ui::WidgetPtr& widget)>& callback) {
    const EntryPtr shown = entry(id);
    if (shown && shown->obj && callback) callback(shown->obj);
}

void ScrollListV2::onViewEvent(const std::string& event) {
    onScrollEvent(event);
    if (event != "onScroll" && event != "onScrollFalse") return;
    if (!obj) return;
    // The top margin doesn't count as scrolled rows, and pulling past the top is held at 0. With
    // content of 1500, a view of 600, a top of 20 and the content area at y -400, this gives 1500
    // - 400 - 600 - 20 = 480.
    const double scrolled = std::max(
        0.0, contentHeight + obj->innerContainer()->position().y - viewSize.height - top());
    showBar(bar, barBg, travel, scrolled, contentHeight - viewSize.height - top());
    bind(scrolled);
}

void ScrollListV2::bind(double scrolled) {
    const int rowNum = config->scroll.rowNum;
    const double cellHeight = config->item.size.height;
    const double cellWidth = config->item.size.width;
    const scrollListV2Config::Pos offset = config->item.pos.value_or(scrollListV2Config::Pos{});
    // The number of rows wholly scrolled past: 250 with cells of 100 gives 2, so with three cells
    // per row the first id in view is 7.
    const int line = cellHeight > 0 ? static_cast<int>(std::floor(scrolled / cellHeight)) : 0;
    const int firstId = line * rowNum;
    // Keep pass: a record still in view keeps its widget, which moves to the record's place.
    for (std::size_t place = 0; place < pool.size(); ++place) {
        const EntryPtr shown = entry(firstId + static_cast<int>(place) + 1);
        if (!shown || !shown->obj || shown->obj == pool[place].widget) continue;
        for (std::size_t other = 0; other < pool.size(); ++other) {
            if (pool[other].widget == shown->obj) {
                // Swapping the whole row moves the widget together with its entry. Going from ids
                // 3 to 10 to ids 4 to 11, seven widgets keep their records and the one of id 3
                // drifts to the last place, where id 11 takes it. Without this pass, kept widgets
                // would stand at the wrong places.
                std::swap(pool[place], pool[other]);
                break;
            }
        }
    }
    // Bind pass: records new to the view take the widget of their place.
    for (std::size_t place = 0; place < pool.size(); ++place) {
        Row& row = pool[place];
        const EntryPtr wanted = entry(firstId + static_cast<int>(place) + 1);
        if (wanted) {
            if (!wanted->obj) {
                // The record that leaves gives up its widget only if it still points to this one.
                // A stale obj would make the record look bound, and it wouldn't be painted when it
                // scrolls back in.
                if (row.entry && row.entry->obj == row.widget) row.entry->obj = nullptr;
                row.entry = wanted;
                wanted->obj = row.widget;
                if (config->func.itemSetFunc) config->func.itemSetFunc(row.widget, wanted->record);
                row.widget->setVisible(true);
            }
        } else {
            if (row.entry && row.entry->obj == row.widget) row.entry->obj = nullptr;
            row.entry.reset();
            row.widget->setVisible(false);
        }
        const int index = static_cast<int>(place);
        // With three cells per row, place 4 is the second cell of the second row: r is 2 and l is
        // line + 1. The half steps below aim at the middle of the cell, and a positive offset y
        // lowers it.
        const int r = index % rowNum + 1;
        const int l = index / rowNum + line;
        row.widget->setPosition(cellWidth * (r - 0.5) + offset.x + left(),
                                contentHeight - ((l + 0.5) * cellHeight + offset.y + top()));
    }
}

Row* ScrollListV2::rowOf(const ui::Widget& widget) {
    for (Row& row : pool) {
        if (row.widget.get() == &widget) return &row;
    }
    return nullptr;
}

void ScrollListV2::onRowTouch(ui::Widget& widget, ui::TouchEvent event, const ui::Touch& touch) {
    onScrollEvent(ui::touchEventName(event));
    // Looked up after the hook above, because a redraw from inside it may swap or extend the pool
    // and leave an earlier row pointer stale.
    Row* row = rowOf(widget);
    if (!row) return;
    switch (event) {
        case ui::TouchEvent::pushDown: {
            row->press = touch.location;
            row->pressed = true;
            row->longPressDone = false;
            const std::weak_ptr<ScrollListV2> weak = self;
            ui::Widget* pressed = &widget;
            // The long press is a timer on the widget itself, so stopping the widget's actions
            // cancels it.
            widget.runAction(action::sequence(
                {action::delay(kLongPressSeconds), action::callFunc([weak, pressed] {
                     const auto held = weak.lock();
                     if (!held) return;
                     // Searched again when the timer fires: in the meantime a scroll may have
                     // moved the widget to another row of the pool or given it another record.
                     Row* current = held->rowOf(*pressed);
                     if (!current || !current->entry || !held->config->func.itemLongPress) return;
                     // Set before the hook, so that lifting the finger afterwards isn't taken as a
                     // click too. Without a long press hook this line isn't reached, and a slow
                     // press still clicks.
                     current->longPressDone = true;
                     // Held: the screen may refresh the list from inside.
                     const EntryPtr shown = current->entry;
                     held->config->func.itemLongPress(shown->record);
                 })}));
            break;
        }
        case ui::TouchEvent::move:
            if (!row->pressed) break;
            // From a press at x 100, reaching 130 keeps the long press timer and 131 stops it.
            if (std::abs(touch.location.x - row->press.x) > kPressSlop ||
                std::abs(touch.location.y - row->press.y) > kPressSlop)
                widget.stopAllActions();
            break;
        case ui::TouchEvent::releaseUp:
            if (!row->pressed) break;
            widget.stopAllActions();
            if (!row->longPressDone && row->entry && config->func.itemClick) {
                // Keeps the record alive through the hook even if the screen clears the list from
                // there; the row isn't touched again afterwards.
                const EntryPtr shown = row->entry;
                config->func.itemClick(shown->record);
            }
            break;
        case ui::TouchEvent::cancelUp:
            break;
    }
}

}  // namespace widget::scrollListV2
