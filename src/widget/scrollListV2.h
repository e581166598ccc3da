// The virtualised grid list: long lists of records (bags, badge and equipment lists, the album,
// the battle's combat log) shown through a small pool of row widgets. The screen hands it records
// by id and a function that paints a record onto a widget; the list clones the screen's template
// row only for the rows that fit the view plus one, and as the view scrolls rebinds those widgets
// to the records that come into view. Each list is created by one screen, owned by it, and lives
// as long as the screen's layout: the view's and the rows' handlers hold it weakly.
//
// A record's entry carries `obj`, the widget that shows it while it is on screen (none otherwise);
// screens test it to know whether, and where, a record is shown.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/widget.h"

namespace widget::scrollListV2 {

namespace ui = platform::engine::ui;
using platform::engine::NodePtr;

struct scrollListV2Config {
    struct EmptySize {
        std::optional<double> top, bottom, left;  // margins, 0 when not given
    };
    struct Scroll {
        int rowNum = 1;  // widgets per row
        EmptySize emptySize;
        std::optional<double> heightOffset;  // added to the view's height at creation
    };
    struct Size {
        double width = 0, height = 0;
    };
    struct Pos {
        double x = 0, y = 0;
    };
    struct Item {
        Size size;               // the cell
        std::optional<Pos> pos;  // the widget's offset in its cell, (0, 0) when not given
    };
    struct Func {
        std::function<void(const ui::WidgetPtr& widget, std::any& record)> itemSetFunc;
        std::function<void(std::any& record)> itemClick;
        std::function<void(std::any& record)> itemLongPress;
        std::function<void(const std::string& event)> onScrollEvent;
    };
    Scroll scroll;
    Item item;
    Func func;
};

// A record as the list holds it.
struct Entry {
    std::any record;
    ui::WidgetPtr obj;  // the row widget showing it, or none
};
using EntryPtr = std::shared_ptr<Entry>;

// A widget of the row pool and what it shows.
struct Row {
    ui::WidgetPtr widget;
    EntryPtr entry;
    platform::engine::Vec2 press;
    bool pressed = false;
    bool longPressDone = false;
};

struct ScrollListV2 {
    std::shared_ptr<ui::ScrollView> obj;
    NodePtr bar;
    NodePtr barBg;
    ui::WidgetPtr defauleItem;
    std::shared_ptr<scrollListV2Config> config;

    std::map<int, EntryPtr> records;
    int maxId = 0;
    std::vector<Row> pool;  // by place, from 1 at index 0
    platform::engine::Size viewSize;
    double barBgHeight = 0;
    double travel = 0;
    double contentHeight = 0;  // never below the view's height once drawn

    void addNewItem(int id, std::any record);
    void updateItem(int id, std::any record);
    void removeAllItem();
    void stopDraw();
    void draw();
    void scrollToTop();
    void scrollBottom();
    void touchEnable(bool flag);
    void onScrollEvent(const std::string& event);
    void effectWithObj(int id, const std::function<void(const ui::WidgetPtr& widget)>& callback);

    // The entry of an id, or null.
    EntryPtr entry(int id) const;
    // The view's events ("onScroll" and "onScrollFalse" bind and place the rows).
    void onViewEvent(const std::string& event);
    // A row widget's touch.
    void onRowTouch(ui::Widget& widget, ui::TouchEvent event, const ui::Touch& touch);

    std::weak_ptr<ScrollListV2> self;

private:
    double top() const;
    double bottom() const;
    double left() const;
    Row* rowOf(const ui::Widget& widget);
    void growPool();
    void bind(double scrolled);
};

// The pool's size for a view: the rows that fit plus one, times the widgets per row.
std::size_t poolSize(double viewHeight, double cellHeight, int rowNum);

// The view of a list as its creation sets it: moved up by the top margin and grown by heightOffset
// (and the margin), the bar's background sized to the view less the margins and hidden.
struct ViewFrame {
    platform::engine::Size viewSize;
    double barBgHeight = 0;
};
ViewFrame frameView(ui::ScrollView& obj, const NodePtr& barBg, double top, double bottom,
                    std::optional<double> heightOffset);
// The bar shows how far the view has scrolled (scrolled of range, travel its way down) and its
// background shows, fading out after a while.
void showBar(const NodePtr& bar, const NodePtr& barBg, double travel, double scrolled, double range);

// Lays the list over the view; the defaults are filled into config, which the list keeps. Without
// a config there is no list (printed, null).
std::shared_ptr<ScrollListV2> create(const std::shared_ptr<ui::ScrollView>& obj, const NodePtr& bar,
                                     const NodePtr& barBg, const ui::WidgetPtr& defauleItem,
                                     const std::shared_ptr<scrollListV2Config>& config);

}  // namespace widget::scrollListV2
