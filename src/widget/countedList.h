// The counted list: the virtualised grid of scrollListV2 for lists given by their length alone (an
// equipment picker's pieces, a bag's cells), where a record per entry would cost as much as the
// count. The screen says how many entries there are and paints entry i (from 1) onto a widget when
// asked; the list clones the template row only for the rows that fit the view plus one and, as the
// view scrolls, paints those widgets with the entries that come into view. Positions are 64-bit,
// so a list of millions of entries costs the widgets of one view. Each list is created by one
// screen, owned by it, and lives as long as the screen's layout: the view's and the rows' handlers
// hold it weakly.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/widget.h"

namespace widget::countedList {

namespace ui = platform::engine::ui;
using platform::engine::NodePtr;

struct Config {
    int rowNum = 1;                          // widgets per row
    double top = 0, bottom = 0, left = 0;    // margins
    double heightOffset = 0;                 // added to the view's height at creation
    double width = 0, height = 0;            // the cell
    double x = 0, y = 0;                     // the widget's offset in its cell
    std::function<void(const ui::WidgetPtr& widget, std::int64_t index)> paint;
    std::function<void(std::int64_t index)> itemClick;  // a tap on a row (none: rows take none)
    // A hold of half a second that moves no further than the slop; the release after it is no
    // tap (none: a hold is a tap when released).
    std::function<void(std::int64_t index)> itemLongPress;
};

struct CountedList {
    // A widget of the pool and the entry it shows (0: none).
    struct Row {
        ui::WidgetPtr widget;
        std::int64_t index = 0;
        bool pressed = false;
        bool longPressDone = false;
        platform::engine::Vec2 press;
    };

    std::shared_ptr<ui::ScrollView> obj;
    NodePtr bar;
    NodePtr barBg;
    ui::WidgetPtr defaultItem;
    Config config;

    std::int64_t total = 0;
    std::vector<Row> pool;
    platform::engine::Size viewSize;
    double barBgHeight = 0;
    double travel = 0;
    double contentHeight = 0;  // never below the view's height once drawn

    // The list holds n entries (none below 0): the content is sized, the shown rows painted anew.
    void setTotal(std::int64_t n);
    // Entry index painted again when it is on screen.
    void repaint(std::int64_t index);
    // The widget showing entry index, or null when it is not on screen.
    ui::WidgetPtr widgetOf(std::int64_t index) const;
    // The view's events ("onScroll" and "onScrollFalse" place the rows).
    void onViewEvent(const std::string& event);
    void onRowTouch(ui::Widget& widget, ui::TouchEvent event, const ui::Touch& touch);

    std::weak_ptr<CountedList> self;

private:
    double scrolled() const;
    void growPool();
    void bind();
};

// Lays the list over the view (null: a list that shows nothing, printed).
std::shared_ptr<CountedList> create(const std::shared_ptr<ui::ScrollView>& obj, const NodePtr& bar,
                                    const NodePtr& barBg, const ui::WidgetPtr& defaultItem,
                                    Config config);

}  // namespace widget::countedList
