// What the campaign's lists do alike: the chapter list (scene/battlequest), the point list of a
// chapter (scene/battleChapter) and the limited chapters' list (scene/limitedQuest). The scrolling
// list under the title bar with its templates hidden, the newest row held outside the rows and
// that row's arrival (a picture slides in over it and fades, and the row is pushed to the top of
// the list), a row's clone and its marks, the opening and the end of the list's parts, and the
// limited chapters' tick. Owns nothing: each list keeps its rows, its
// scrolling list and the arrival's picture in its own state.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/template/data/battleChapter.h"
#include "platform/engine/widget.h"
#include "scene/kit_screen.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::chapterList {

// The layouts' height, below which a taller screen's extra height goes to the list.
inline constexpr double kDesignHeight = 960;
// The leftward slide of a leaving row, and where the arrival's picture starts.
inline constexpr double kSlide = 640;

// What a list keeps of its opening in its state: its root and tree while open, the parent and the
// host (the module as given to create) it was made with, whether it is a bare widget, and the
// host's extra height.
struct Opening {
    platform::engine::NodePtr this_;
    tool::WidgetDesc widget;
    platform::engine::NodePtr parent;
    std::any host;
    bool onlyWidget = false;
    double extraHeight = 0;
};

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

// A row cloned from its template, shown, and calling press (when set) on a release.
platform::engine::ui::WidgetPtr cloneOf(const platform::engine::ui::WidgetPtr& templ,
                                        std::function<void()> press);

// A row's mark pulses for good, shown at its own size; nothing without the mark.
void pulse(const platform::engine::ui::WidgetPtr& mark);

// A newly opened row (of the chapter or point id): its "new" mark pulses and, outside the main
// guide, the hand of step shows on it, unless id waits in waits for a dialogue step not finished
// yet.
void markNew(const platform::engine::NodePtr& row, const char* mark, std::int64_t id,
             const std::map<std::int64_t, std::int64_t>& waits, int step);

// The arguments of a list's create kept in its state (its parent, its host, whether it is a bare
// widget and its extra height), then its layout loaded with tree onto parent, the root tied to
// the screen's life and its sub-screen module, and the list's slot over it (leave and enter: the
// list's own leaving and entrance), which hands a screen the same bare-widget flag and height.
template <class State>
void open(State& s, kit::Screen& screen, sceneManager::SubWidgetModule& module,
          const platform::engine::NodePtr& parent, const std::any& host,
          std::optional<bool> onlyWidget, std::optional<double> extraHeight, const char* layout,
          tool::WidgetDesc tree, kit::SlotStep leave, kit::SlotStep enter) {
    s.parent = parent;
    s.host = host;
    s.onlyWidget = onlyWidget.value_or(false);
    s.extraHeight = extraHeight.value_or(0);
    screen.load(layout, std::move(tree), parent, module, std::nullopt, s.onlyWidget);
    kit::attach(s.slot, screen.life, s.this_, parent, std::any(&module),
                {std::any(s.onlyWidget), std::any(s.extraHeight)}, std::move(leave),
                std::move(enter));
}

// The end of an open list's parts: the arrival's picture and the scrolling list stopped and let
// go, the slot's screen closed, the root dropped (kit::Screen::dropRoot) and out of its module.
template <class State>
void drop(State& s, kit::Screen& screen, sceneManager::SubWidgetModule& module) {
    if (s.arrival) s.arrival->stopAllActions();
    s.arrival.reset();
    if (s.scorll && s.scorll->obj) s.scorll->obj->stopAllActions();
    s.scorll.reset();
    kit::clear(s.slot);
    screen.dropRoot();
    module.this_.reset();
}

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
