// The scroll list: the items a screen builds itself, one widget per entry, laid out over a
// vertical scroll view of the screen's layout in one column, in a grid, or as chat lines and chat
// bubbles of varying height, with a scroll bar that shows while the view moves and fades after it.
// It sizes the content area as items come and go, can hide the items outside the view and fade
// them in when they come back, and can ask its screen for the next page when the last page
// scrolls into view. Each list is created by one screen, owned by it, and lives as long as the
// screen's layout: the view's handler and the list's own timers hold it weakly and die with the
// view.
//
// Items are widgets; what the list reads of an item and what it writes on it sit in the item's
// user data under the names below.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/widget.h"

namespace widget::scrollList {

namespace ui = platform::engine::ui;
using platform::engine::NodePtr;

// Read from items (set by the screen).
inline constexpr const char* kPage = "page";         // int: the page the entry came from
inline constexpr const char* kIsMe = "isMe";         // bool: the bubble stands on the right
inline constexpr const char* kChatLabel = "chat_lbl";  // NodePtr: a chat line's message label
inline constexpr const char* kHeadIcon = "head_ico";   // NodePtr: its head image
inline constexpr const char* kNameLabel = "name_lbl";  // NodePtr: its name label
// A bubble item's child image.
inline constexpr const char* kBubble = "chat_bg";
// Written on items by the list.
inline constexpr const char* kSlot = "slot";          // int, from 1
inline constexpr const char* kFadingIn = "fadingIn";  // bool: its fade-in runs

// The hooks of the screen that owns the list; each is called only when set.
struct Host {
    std::function<void(int page)> nextPage;
    std::function<void()> releasePageAndScroll;
    std::function<void(const std::string& event, ui::ScrollView& view)> onScrollTouched;
};

// What is added to the view's height: a number of pixels; true, the extra screen height; none.
using OffsetHeight = std::variant<std::monostate, double, bool>;

struct ScrollList {
    std::shared_ptr<ui::ScrollView> obj;
    NodePtr scrollBar;
    NodePtr scorllBarbg;
    Host parentModule;

    double itemHeight = 0;
    double startX = 0;
    std::string barType;  // "chat", "privateChat", "topChat", "lampChat", "club", or plain
    int column = 1;
    double blankHeight = 0;
    double scrollHeight = 0;
    double topHeight = 0;

    std::vector<NodePtr> slots;  // slot n at n - 1; null for an emptied slot
    int count = 0;
    double accumulated = 0;    // the content height so far, before the bottom margin
    double contentHeight = 0;  // as last computed for the content area
    double travel = 0;         // the bar's: its background's height less its own
    bool barBgDue = false;
    bool outDisplay = false;
    bool paging = false;
    int maxPage = 0;

    void setItemHeight(double h);
    void pushItemToTopWithCreateEffect(const NodePtr& item, double time1, double time2,
                                       double time3, std::function<void()> callback = {});
    void pushItemAtIndex(const NodePtr& item, int index);
    // With defer, the content area and the layout wait for resetAllChildPostion(true).
    void pushItem(const NodePtr& item, bool defer = false);
    void resetAllChildPostion(bool resize = false);
    void removeItem(const NodePtr& item);
    void removeScorll();
    void clear();
    platform::engine::Size getSize() const;
    void setTouchEnabled(bool flag);
    void updateItemsVisible(ui::ScrollView& view, const std::string& event);
    void setIsOutDisplayEnabled(bool flag);
    void setPageEnabled(bool flag);
    void onScroll(const std::string& event, ui::ScrollView& view);

    std::weak_ptr<ScrollList> self;  // what the view's handler and the list's timers hold

private:
    double viewHeight() const;
    double lineHeight(const NodePtr& item) const;
    double bubbleHeight(const NodePtr& item) const;
    bool isChat() const;
    bool isBubble() const;
    void grow(const NodePtr& item);  // the content height of one more item, bar, page
    void sizeBar();
    platform::engine::Vec2 gridPlace(const NodePtr& item, int k, double height) const;
    void renumber();
    void insertAtTop(const NodePtr& item, double time2, double time3,
                     std::function<void()> callback);
};

// Lays the list over the view (arguments in the screen's order; see ScrollList for each).
std::shared_ptr<ScrollList> create(const std::shared_ptr<ui::ScrollView>& scorll,
                                   const NodePtr& scrollBar, const NodePtr& scorllBarbg,
                                   double itemHeight, double startX,
                                   OffsetHeight offsetHeight = {}, std::string barType = "",
                                   int column = 1, Host parentModule = {},
                                   double blankHeight = 0, double scrollHeight = 0,
                                   double topHeight = 0);

}  // namespace widget::scrollList
