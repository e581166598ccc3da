/*
 * Draws the newest announcements as cloned rows on a layer that slides up over the running scene.
 * Opening loads the layout, hides the row template, creates the scroll list and then fills it; an
 * entry added while it is open throws the rows away and draws them anew. One state object holds
 * the layer, the rows and their entries between calls, and a null root in it means closed. Going
 * back slides the layer out before closing it, while exit tears it down at once.
 */
#include "scene/pushlist2.h"

#include "client/globals.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "message/pushMessage.h"
#include "platform/resets.h"
#include "scene/announceList.h"
#include "scene/backList.h"
#include "scene/kit_screen.h"
#include "scene/sceneManager.h"
#include "scene/tool_effect.h"
#include "widget/scrollList.h"

namespace scene::pushlist2 {
namespace {

namespace ui = platform::engine::ui;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr const char* kScroll = "push_scrollview";
constexpr const char* kRowTemplate = "tmp";
constexpr double kAuthoredHeight = 960;

struct State {
    NodePtr this_;
    WidgetDesc widget;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    // Unset while the list is closed; an open list over an empty store holds an empty vector
    // instead.
    std::optional<std::vector<Json>> shown;
    std::vector<NodePtr> rows;
    sceneManager::SubSceneModule module;
};

State& state() { return kit::stateOf<State>(); }

kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::onRelease(onBack));
    return parts;
}

// A missing key, a null or an entry that is no object gives an empty text; other non-string values
// are written as JSON, so the number 5 becomes "5".
std::string textOf(const Json& entry, const char* key) {
    const Json value = entry.is_object() ? entry.value(key, Json()) : Json();
    if (value.is_string()) return value.get<std::string>();
    return value.is_null() ? "" : value.dump();
}

// The newest entries in store order, newest on top.
void showEntries() {
    State& s = state();
    if (s.list) {
        for (const NodePtr& row : s.rows) s.list->removeItem(row);
    }
    s.rows.clear();
    s.shown.emplace();
    const std::vector<Json>& list = logic::userdata::data().announceList;
    const std::size_t first = list.size() > kListCap ? list.size() - kListCap : 0;
    const ui::WidgetPtr tmpl = screen().at(kRowTemplate);
    // The test compares i before lowering it, so the unsigned index stops without wrapping even
    // when first is 0. With 13 entries first is 3, and the loop visits 12 down to 3.
    for (std::size_t i = list.size(); i-- > first;) {
        // Recorded before the widget check, so the entries are known even when no row can be
        // drawn.
        s.shown->push_back(list[i]);
        if (!tmpl || !s.list) continue;
        const ui::WidgetPtr row = tmpl->clone();
        row->setVisible(true);
        kit::setChildText(row, "text", textOf(list[i], "context"));
        kit::setChildText(row, "label",
                          announceList::timeText(list[i].is_object() ? list[i].value("time", Json())
                                                                     : Json()));
        s.list->pushItem(row);
        s.rows.push_back(row);
    }
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("back_btn", WidgetDesc::of("Button").func(kit::onRelease(onBack)).effect("system_02"));
    root.add(kScroll, WidgetDesc::of("ScrollView"));
    root.add(kRowTemplate, WidgetDesc::of("Layout"));
    return root;
}

// The layer fills the screen: the title rises by the extra height and the list reaches up as far.
void fitToScreen(const NodePtr& root) {
    // A screen 1136 high gives an extra of 176; one of 960 or less keeps the layout as authored.
    const double extra = globals::state().Screen.height - kAuthoredHeight;
    if (extra <= 0) return;
    for (const NodePtr& child : root->children()) {
        const std::string& name = child->name();
        if (name == kRowTemplate) continue;
        if (name == kScroll) {
            child->setContentSize(child->contentSize().width, child->contentSize().height + extra);
            continue;
        }
        child->setPosition(child->position().x, child->position().y + extra);
    }
}

}  // namespace

NodePtr create(const NodePtr&, bool) {
    exit();
    if (!sceneManager::runningSceneHasRoot()) return nullptr;
    State& s = state();
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, nullptr, kZOrder, true);
    if (!s.this_) return nullptr;
    screen().life.attach(s.this_);
    s.module.this_ = s.this_;
    s.module.exit = [] { exit(); };
    sceneManager::addSubScene(s.module, kZOrder);
    fitToScreen(s.this_);
    if (const ui::WidgetPtr tmpl = screen().at(kRowTemplate)) tmpl->setVisible(false);
    // The resting place is read after the fitting; the layer then starts one screen height below
    // it and moves back there.
    const platform::engine::Vec2 place = s.this_->position();
    s.this_->setPosition(place.x, place.y - globals::state().Screen.height);
    tool::createEffect(tool::Effect::move, kit::effect().time(kSlideSeconds).to(place.x, place.y),
                       s.this_);
    // Must exist before showEntries, which would otherwise record the entries without drawing a
    // row.
    s.list = widget::scrollList::create(screen().as<ui::ScrollView>(kScroll), nullptr, nullptr,
                                        kRowHeight, 0);
    message::pushMessage::readAllMessage();
    showEntries();
    screen().offerBack();
    return s.this_;
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    screen().life.exit();
    backList::removeList(screen().back);
    sceneManager::removeSubScene(s.module);
    s.module = {};
    s.rows.clear();
    s.shown.reset();
    s.list = nullptr;
    screen().dropRoot();
}

void onBack() {
    State& s = state();
    if (!s.this_) return;
    logic::event::pushEvent("REFRESH_SETTING_NUM");
    backList::removeList(screen().back);
    tool::createEffect(tool::Effect::move,
                       kit::effect().time(kSlideSeconds).by(0, -globals::state().Screen.height),
                       s.this_);
    // The slide takes 0.2 s and the close comes at 0.3 s, so the layer is not dropped in mid-move.
    // Until then it still counts as open, and addToList still redraws it.
    screen().life.once(screen().whileOpen([] { exit(); }), kCloseDelay);
}

void addToList(const Json& entry) {
    std::vector<Json>& list = logic::userdata::data().announceList;
    // One entry goes for each one added, so a store already above the cap keeps its size;
    // showEntries cuts to the newest 10 by itself.
    if (list.size() >= kListCap) list.erase(list.begin());
    list.push_back(entry);
    if (state().this_) showEntries();
}

const std::optional<std::vector<Json>>& shown() { return state().shown; }
NodePtr this_() { return state().this_; }
WidgetDesc& widget() { return state().widget; }
const std::vector<NodePtr>& rows() { return state().rows; }

void reset() {
    exit();
    state().widget = {};
    state().module = {};
}

TAVO_RESET(reset);

}  // namespace scene::pushlist2
