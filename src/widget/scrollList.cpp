/*
 * Keeps the items of a vertical scroll view in slots and works out the content height, the item
 * places and the scroll bar from them. A pushed item goes through grow, which adds its height and
 * resizes the bar, then the content area is sized and resetAllChildPostion places the items again.
 * That layout ends in onScroll, the same path a real scroll takes, which updates item visibility
 * and moves the bar. The running height, the item count and the slots must change together, since
 * later additions and removals are worked out from them. Without a view, the operations that add,
 * remove or lay out items return early.
 */
#include "widget/scrollList.h"

#include <algorithm>
#include <cmath>

#include "common/system/core.h"
#include "client/globals.h"
#include "platform/engine/action.h"

namespace widget::scrollList {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
using platform::engine::Vec2;

// A plain list's margin below its last row once the rows fill the view.
constexpr double kBottomMargin = 30;
// Chat lines: the gap added to the taller of their parts, and a line without a message.
constexpr double kChatLineGap = 8;
constexpr double kChatLineWithoutMessage = 70;
// Bubbles: the gap under each bubble, the margin under the last, and their x on either side.
constexpr double kBubbleGap = 30;
constexpr double kBubbleBottom = 12;
constexpr double kBubbleRightX = 485;
constexpr double kBubbleLeftX = 14;
// The bar's shortest height.
constexpr double kBarMinimum = 50;
// The insertion's slide starts this far right of the item's place.
constexpr double kSlideDistance = 640;
constexpr double kShakeDegrees = 5;
constexpr double kInsertDelay = 0.21;

// Gives the fallback when the item carries no value under the key, so a screen may leave out what
// it doesn't need, such as the page of an entry.
template <typename T>
T field(const NodePtr& item, const char* key, T fallback) {
    const T* value = item->userDataAs<T>(key);
    return value ? *value : fallback;
}

NodePtr part(const NodePtr& item, const char* key) { return field<NodePtr>(item, key, nullptr); }

bool shown(const NodePtr& node) { return node && node->isVisible(); }

double heightOf(const NodePtr& node) { return node ? node->contentSize().height : 0; }

}  // namespace

std::shared_ptr<ScrollList> create(const std::shared_ptr<ui::ScrollView>& scorll,
                                   const NodePtr& scrollBar, const NodePtr& scorllBarbg,
                                   double itemHeight, double startX, OffsetHeight offsetHeight,
                                   std::string barType, int column, Host parentModule,
                                   double blankHeight, double scrollHeight, double topHeight) {
    auto list = std::make_shared<ScrollList>();
    list->self = list;
    list->obj = scorll;
    list->scrollBar = scrollBar;
    list->scorllBarbg = scorllBarbg;
    list->itemHeight = itemHeight;
    list->startX = startX;
    list->barType = std::move(barType);
    // At least one column, because gridPlace divides by the number and grow takes a remainder by
    // it.
    list->column = column > 0 ? column : 1;
    list->parentModule = std::move(parentModule);
    list->blankHeight = blankHeight;
    list->scrollHeight = scrollHeight;
    list->topHeight = topHeight;
    // Both blanks count from the start: the layout pushes each item down by topHeight, so the
    // content area needs that room before the first item arrives.
    list->accumulated = blankHeight + topHeight;

    if (!scorll) {
        // Built without its view: every operation then shows nothing.
        core::print("scrollList: created without a scroll view; the list shows nothing");
        return list;
    }
    const platform::engine::Size view = scorll->contentSize();
    double added = 0;
    if (const double* pixels = std::get_if<double>(&offsetHeight)) added = *pixels;
    // With true, a screen 1136 high adds 1136 - 960 = 176 to the view.
    if (const bool* extra = std::get_if<bool>(&offsetHeight); extra && *extra)
        added = globals::state().Screen.height - 960;
    scorll->setContentSize(view.width, view.height + added);
    if (!scrollBar || !scorllBarbg)
        core::print(std::string("scrollList: created without its ") +
                    (!scrollBar ? "bar" : "bar background") +
                    "; the list scrolls without a bar");
    if (scorllBarbg) {
        const platform::engine::Size background = scorllBarbg->contentSize();
        // Read after the view was resized above, so the background follows the final height: a
        // view grown from 600 to 776 with a scrollHeight of 20 gives 756.
        scorllBarbg->setContentSize(background.width, scorll->contentSize().height - scrollHeight);
        scorllBarbg->setVisible(false);
    }
    // The list holds the view and the view holds this handler; a strong pointer here would keep
    // both alive for good.
    const std::weak_ptr<ScrollList> weak = list;
    scorll->addEventListener([weak](const std::string& event, ui::ScrollView& view) {
        if (const auto held = weak.lock()) held->onScroll(event, view);
    });
    return list;
}

double ScrollList::viewHeight() const { return obj ? obj->contentSize().height : 0; }

bool ScrollList::isChat() const { return barType == "chat"; }

bool ScrollList::isBubble() const {
    return barType == "privateChat" || barType == "topChat" || barType == "lampChat";
}

// The height is measured at the time of the call. removeItem subtracts what it measures then, so a
// line's labels should have the same size and visibility as when it was pushed, or the running
// height drifts. A message 60 high beside a head image 80 high makes 80 + 8 = 88.
double ScrollList::lineHeight(const NodePtr& item) const {
    const NodePtr message = part(item, kChatLabel);
    if (!shown(message)) return kChatLineWithoutMessage;
    const NodePtr head = part(item, kHeadIcon);
    if (shown(head)) return std::max(heightOf(message), heightOf(head)) + kChatLineGap;
    return std::max(heightOf(message), heightOf(part(item, kNameLabel))) + kChatLineGap;
}

// A bubble item without its bubble image counts as 0 high rather than breaking the list.
double ScrollList::bubbleHeight(const NodePtr& item) const {
    const NodePtr bubble = item->childByName(kBubble);
    if (!bubble) {
        core::print("scrollList: a bubble item without its", kBubble, "image counts 0 high");
        return 0;
    }
    return bubble->contentSize().height;
}

// Must run before count is raised, since the grid case reads count as the number of items already
// there.
void ScrollList::grow(const NodePtr& item) {
    if (isChat()) {
        accumulated += lineHeight(item);
        contentHeight = accumulated;
    } else if (isBubble()) {
        accumulated += bubbleHeight(item) + kBubbleGap;
        contentHeight = accumulated + kBubbleBottom;
    } else {
        // A grid gains height only when an item opens a new row: with 3 columns that is at a count
        // of 0, 3, 6 and so on, so the fourth item adds itemHeight and the fifth doesn't.
        if (column == 1 || count % column == 0) accumulated += itemHeight;
        if (barType == "club") {
            contentHeight =
                accumulated >= viewHeight() - blankHeight ? accumulated + blankHeight : accumulated;
        } else {
            // In a view 600 high, 599 of rows stays 599, while 600 becomes 630 and can be
            // scrolled.
            contentHeight = accumulated >= viewHeight() ? accumulated + kBottomMargin : accumulated;
        }
    }
    sizeBar();
    if (paging) maxPage = std::max(maxPage, field<int>(item, kPage, 0));
}

// The bar takes the share of its background that the view takes of the content. With a view of
// 600, content of 1200 and a background of 580, the bar is 290 high and travels 290; with content
// of 12000 the share would be 29, so the minimum of 50 applies and the travel is 530.
void ScrollList::sizeBar() {
    const double view = viewHeight();
    if (contentHeight > view && scrollBar && scorllBarbg) {
        const double background = scorllBarbg->contentSize().height;
        const double bar = std::max(kBarMinimum, background * view / contentHeight);
        scrollBar->setContentSize(scrollBar->contentSize().width, bar);
        travel = background - bar;
        barBgDue = true;
    } else {
        barBgDue = false;
    }
}

// Earlier rows keep the height they added to the running total, while gridPlace uses the new value
// for all rows, so set it before the first item is pushed.
void ScrollList::setItemHeight(double h) { itemHeight = h; }

void ScrollList::pushItem(const NodePtr& item, bool defer) {
    if (!obj || !item) return;
    grow(item);
    if (!item->parent()) obj->addChild(item);
    slots.push_back(item);
    // Numbered by slots, not by count: emptied slots still take a number, so after three pushes
    // and one removal the next item gets slot 4 while count becomes 3.
    item->setUserData(kSlot, static_cast<int>(slots.size()));
    ++count;
    // Each layout walks all the slots, so filling a list of 100 items one by one places items 5050
    // times; deferring leaves a single pass at the end.
    if (!defer) {
        obj->setInnerContainerSize({obj->contentSize().width, contentHeight});
        resetAllChildPostion();
    }
}

// Appends first, so that the height, bar and count are updated in one place, and then moves the
// new slot to where it belongs.
void ScrollList::pushItemAtIndex(const NodePtr& item, int index) {
    pushItem(item);
    if (!obj || slots.empty() || slots.back() != item) return;
    slots.pop_back();
    // The index counts from 1 and includes emptied slots. Index 3 lands at position 2, zero or
    // less lands at the front, and an index past the end lands last.
    const std::size_t at = std::clamp<std::size_t>(index > 0 ? index - 1 : 0, 0, slots.size());
    slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(at), item);
    renumber();
    resetAllChildPostion();
}

void ScrollList::renumber() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i]) slots[i]->setUserData(kSlot, static_cast<int>(i + 1));
    }
}

// Here k is the item's place from 1 and height is that of the content area, whose y runs upwards.
// In one column with rows of 100 and a content height of 600, the first two items sit at 550 and
// 450, less topHeight.
Vec2 ScrollList::gridPlace(const NodePtr& item, int k, double height) const {
    const double T = topHeight;
    if (column == 1) return {startX, height - (k - 0.5) * itemHeight - T};
    const double width = item->contentSize().width * item->scaleX();
    // The free width is shared among the gaps, one more than there are columns: three items 180
    // wide in a view of 600 leave (600 - 540) / 4 = 15. The second column then starts at startX +
    // 30 + 180.
    const double gap = (obj->contentSize().width - column * width) / (column + 1);
    const int c = ((k - 1) % column) + 1;
    // The division must be done in double: for the fourth item of three columns, 4 / 3 rounds up
    // to row 2, where whole numbers would give 1.
    const double row = std::ceil(static_cast<double>(k) / column);
    return {startX + c * gap + (c - 1) * width,
            height - (row - item->anchorPoint().y) * itemHeight - T};
}

// Places are measured down from the top of the content area, but y counts from its bottom, so a
// change of content height moves every item, even those above an appended one. The content area
// must therefore have its new size before the places are computed.
void ScrollList::resetAllChildPostion(bool resize) {
    if (!obj) return;
    if (resize) obj->setInnerContainerSize({obj->contentSize().width, contentHeight});
    const double height = obj->innerSize().height;
    if (barBgDue && scorllBarbg) {
        scorllBarbg->setVisible(true);
        scorllBarbg->setOpacity(1);
    }
    int k = 0;
    // Used for chat lines and bubbles: the first item stands one itemHeight below the top, and
    // each later one is lowered by the height of the item before it.
    double running = height - itemHeight;
    for (const NodePtr& item : slots) {
        if (!item) continue;
        // Counts only filled slots, so the items after a removed one close the gap on screen while
        // keeping their slot numbers.
        ++k;
        if (isChat()) {
            item->setPosition(startX, running - topHeight);
            running -= lineHeight(item);
        } else if (isBubble()) {
            const bool right = field<bool>(item, kIsMe, false);
            item->setPosition(right ? kBubbleRightX : kBubbleLeftX, running - kBubbleBottom - topHeight);
            running -= bubbleHeight(item) + kBubbleGap;
        } else {
            item->setPosition(gridPlace(item, k, height));
        }
    }
    // The separate event name refreshes visibility and the bar but never asks for a page.
    // Otherwise a nextPage hook that pushes items would trigger further requests from inside its
    // own layout.
    onScroll("onScrollFalse", *obj);
}

// The slot is emptied, not erased, so the items behind it keep the slot numbers written on them.
// An item that isn't in the list changes nothing.
void ScrollList::removeItem(const NodePtr& item) {
    if (!obj || !item) return;
    const auto found = std::find(slots.begin(), slots.end(), item);
    if (found == slots.end()) return;
    if (barType == "chat" || barType == "topChat") {
        if (isChat()) {
            accumulated -= lineHeight(item);
            contentHeight = accumulated;
        } else {
            accumulated -= bubbleHeight(item) + kBubbleGap;
            contentHeight = accumulated + kBubbleBottom;
        }
    } else {
        // The mirror of the test in grow, with count still including the item: of 4 items in 3
        // columns, removing one gives 3 % 3 = 0 and drops a row, while removing one of 3 leaves
        // the row in place.
        if (column == 1 || (count - 1) % column == 0) accumulated -= itemHeight;
        contentHeight = accumulated >= viewHeight() ? accumulated + kBottomMargin : accumulated;
    }
    sizeBar();
    obj->setInnerContainerSize({obj->contentSize().width, contentHeight});
    *found = nullptr;
    item->removeFromParent();
    --count;
    resetAllChildPostion();
}

// Later pushes, removals and layouts find no view and return. The slots still hold their items
// until clear is called or the list itself goes.
void ScrollList::removeScorll() {
    for (const NodePtr& node : {NodePtr(obj), scrollBar, scorllBarbg}) {
        if (node) node->removeFromParent();
    }
    obj.reset();
    scrollBar.reset();
    scorllBarbg.reset();
}

// The accumulated height goes back to where create started it: with 0, a refilled list would
// lose its top and bottom blanks and its last row would fall below the content area.
void ScrollList::clear() {
    for (const NodePtr& item : slots) {
        if (item) item->removeFromParent();
    }
    slots.clear();
    count = 0;
    accumulated = blankHeight + topHeight;
    maxPage = 0;
}

// The size of the visible view, including the height added in create, not that of the content
// area.
platform::engine::Size ScrollList::getSize() const {
    return obj ? obj->contentSize() : platform::engine::Size{};
}

// Reaches only the items present now; one pushed later keeps its own touch setting.
void ScrollList::setTouchEnabled(bool flag) {
    if (obj) obj->setTouchEnabled(flag);
    for (const NodePtr& item : slots) {
        if (item) item->setTouchEnabled(flag);
    }
}

void ScrollList::setIsOutDisplayEnabled(bool flag) { outDisplay = flag; }

void ScrollList::setPageEnabled(bool flag) { paging = flag; }

// Page requests are made only here, so paging needs setIsOutDisplayEnabled(true) as well as
// setPageEnabled(true).
void ScrollList::updateItemsVisible(ui::ScrollView& view, const std::string& event) {
    if (!outDisplay) return;
    // The visible stretch in content coordinates: a content area at y -400 under a view 600 high
    // shows 400 to 1000.
    const double bottom = -view.innerContainer()->position().y;
    const double top = bottom + view.contentSize().height;
    NodePtr first;
    for (const NodePtr& item : slots) {
        if (item) {
            first = item;
            break;
        }
    }
    if (!first) return;
    // The first filled slot's height and anchor stand for all items in the tests below, which
    // suits rows of equal height.
    const double height = first->contentSize().height;
    const double anchorY = first->anchorPoint().y;
    // A copy: the screen's nextPage below adds rows (and may clear the list) during the pass.
    const std::vector<NodePtr> items = slots;
    for (const NodePtr& item : items) {
        if (!item || !item->parent()) continue;  // removed by a callback meanwhile
        const double itemBottom = item->position().y - anchorY * height;
        const double itemTop = itemBottom + height;
        if (itemBottom > top || itemTop < bottom) {
            item->setVisible(false);
            continue;
        }
        if (item->isVisible()) continue;
        item->setVisible(true);
        // An item that leaves and returns while its fade still runs isn't set back to transparent.
        if (!field<bool>(item, kFadingIn, false)) {
            item->setOpacity(0);
            item->setUserData(kFadingIn, true);
            const std::weak_ptr<platform::engine::Node> faded = item;
            item->runAction(action::sequence({action::fadeIn(0.3), action::callFunc([faded] {
                                                  if (const auto held = faded.lock())
                                                      held->setUserData(kFadingIn, false);
                                              })}));
        }
        if (paging && event == "onScroll" && field<int>(item, kPage, 0) == maxPage) {
            // Raised before the hook runs, so other items of the same page that appear in this
            // pass don't ask again. With a last page of 2, the hook gets 3 once, and items pushed
            // with page 3 leave maxPage at 3.
            ++maxPage;
            if (parentModule.nextPage) parentModule.nextPage(maxPage);
        }
    }
}

void ScrollList::onScroll(const std::string& event, ui::ScrollView& view) {
    if (event == "onScroll" || event == "onScrollFalse") {
        updateItemsVisible(view, event);
        if (!scorllBarbg || !scrollBar) return;
        // Ends the fade started by the previous scroll event, which would otherwise dim the bar
        // while the view is still moving.
        scorllBarbg->stopAllActions();
        scorllBarbg->setOpacity(255);
        const double range = contentHeight - view.contentSize().height;
        // The content area's y runs from -range at the top to 0 at the bottom. With a range of 600
        // and a y of -150 the fraction is 0.75, and a travel of 290 puts the bar at -217.5.
        const double fraction = range > 0 ? 1 + view.innerContainer()->position().y / range : 0;
        const double y = range > 0 ? -fraction * travel : 0;
        scrollBar->setPosition(scrollBar->position().x, y);
        scorllBarbg->runAction(action::sequence({action::delay(0.5), action::fadeTo(0.5, 0)}));
    } else if (event == "onStopScroll") {
        if (parentModule.releasePageAndScroll) parentModule.releasePageAndScroll();
    } else if (parentModule.onScrollTouched) {
        parentModule.onScrollTouched(event, view);
    }
}

// Existing items first slide one place on to make room, and the new one is inserted after a short
// delay. The targets come from gridPlace, so this fits plain and grid lists, not chat lines or
// bubbles.
void ScrollList::pushItemToTopWithCreateEffect(const NodePtr& item, double time1, double time2,
                                               double time3, std::function<void()> callback) {
    if (!obj || !item) return;
    if (count == 0) {
        if (!item->parent()) obj->addChild(item);
        insertAtTop(item, time2, time3, std::move(callback));
        return;
    }
    const double height = obj->innerSize().height;
    int k = 0;
    for (const NodePtr& existing : slots) {
        if (!existing) continue;
        ++k;
        existing->stopAllActions();
        existing->runAction(action::moveTo(time1, gridPlace(existing, k + 1, height)));
    }
    // The callback below holds the item strongly, since the list has no slot for it until the
    // delay is over.
    const std::weak_ptr<ScrollList> weak = self;
    // On the view, so that it dies with it.
    obj->runAction(action::sequence(
        {action::delay(kInsertDelay), action::callFunc([weak, item, time2, time3, callback] {
             if (const auto held = weak.lock()) held->insertAtTop(item, time2, time3, callback);
         })}));
}

void ScrollList::insertAtTop(const NodePtr& item, double time2, double time3,
                             std::function<void()> callback) {
    if (!obj) return;
    // A move may outlast the delay: with a time1 of 0.3 it would run 0.09 seconds more and pull
    // items away from the places set below.
    for (const NodePtr& existing : slots) {
        if (existing) existing->stopAllActions();
    }
    grow(item);
    slots.insert(slots.begin(), item);
    renumber();
    ++count;
    obj->setInnerContainerSize({obj->contentSize().width, contentHeight});
    resetAllChildPostion();
    // The layout has just given the item its final place; it is read here, before the item is
    // shifted aside to slide back in.
    const Vec2 place = item->position();
    item->setPosition(place.x + kSlideDistance, place.y);
    // The steps run one after another, so a time2 of 0.2 and a time3 of 0.05 bring the callback
    // after 0.35 seconds, once the item stands straight again.
    std::vector<platform::engine::ActionPtr> steps = {
        action::moveTo(time2, place), action::rotateTo(time3, kShakeDegrees),
        action::rotateTo(time3, -kShakeDegrees), action::rotateTo(time3, 0)};
    if (callback) steps.push_back(action::callFunc(std::move(callback)));
    item->runAction(action::sequence(std::move(steps)));
}

}  // namespace widget::scrollList
