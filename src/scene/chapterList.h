// What the campaign's lists do alike: the chapter list (scene/battlequest), the point list of a
// chapter (scene/battleChapter) and the limited chapters' list (scene/limitedQuest). The scrolling
// list under the title bar with its templates hidden, the newest row held outside the rows and
// that row's arrival (a picture slides in over it and fades, and the row is pushed to the top of
// the list), and the limited chapters' tick. Owns nothing: each list keeps its rows, its
// scrolling list and the arrival's picture in its own state.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "common/template/data/battleChapter.h"
#include "platform/engine/widget.h"
#include "scene/kit_screen.h"
#include "widget/scrollList.h"

namespace scene::chapterList {

// The layouts' height, below which a taller screen's extra height goes to the list.
inline constexpr double kDesignHeight = 960;
// The leftward slide of a leaving row, and where the arrival's picture starts.
inline constexpr double kSlide = 640;

// The scrolling list over the screen's "scroll" with its bar ("scroll_bg/scroll_bar" in
// "scroll_bg"): rows rowHeight apart with blank below the last; the templates at the paths
// hidden and inert. None when the layout lacks the view.
std::shared_ptr<widget::scrollList::ScrollList> makeList(
    const kit::Screen& screen, double rowHeight, double blank,
    std::initializer_list<const char*> templates);

// The held row waits in the list's view, far from the visible rows, until its arrival.
void holdOutside(const widget::scrollList::ScrollList& list,
                 const platform::engine::NodePtr& row);

// The arrival of the held row: the picture slides in over it after wait with its sound, stays,
// fades, and arrived runs with it (within this opening); meanwhile the row is pushed to the top
// of the list with its effect. Answers the picture (its owner keeps it while it shows).
std::shared_ptr<platform::engine::ui::ImageView> arrive(
    const kit::Screen& screen, widget::scrollList::ScrollList& list,
    const platform::engine::NodePtr& row, const char* picture, double wait,
    void (*arrived)(const std::shared_ptr<platform::engine::ui::ImageView>& picture));

// A tick of the limited chapters' rows (each with its data, obj, label and pos): a timed row whose
// time is over (open no longer lets it) leaves the list and drops its nodes and place; every other
// shown row's text is refreshed.
template <class Row>
void tick(widget::scrollList::ScrollList* list, std::vector<Row>& rows,
          bool (*open)(std::int64_t chapterId), void (*refresh)(Row& row)) {
    for (Row& row : rows) {
        if (!row.obj) continue;
        if (row.data.integer("type") == common::template_::data::battleChapter::typeTimed &&
            !open(row.data.id())) {
            if (list) list->removeItem(row.obj);
            row.obj->removeFromParent();
            row.obj.reset();
            row.label.reset();
            row.pos.reset();
            continue;
        }
        refresh(row);
    }
}

}  // namespace scene::chapterList
