/*
 * Lets the player pick one badge in an embedded grid, fills a row of material cells beside it and
 * sends both to the server as one request. A tap writes the choice into the list and claims of the
 * shared State, the evolve button reads them back, and the answer animates the same cells before
 * clearing them. The touchFlag in that record is the gate: grid taps, cell touches and the evolve
 * button do nothing while a request holds it closed. create builds this screen and the grid
 * hidden, so onEnter has to follow; onExit plays the way out, and exit takes the nodes down and
 * empties the record.
 */
#include "scene/badgeEvolution.h"

#include <algorithm>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/conf.h"
#include "scene/guide/core.h"
#include "logic/badgeRequests.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/nc.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/armature.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/badgeList.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badgeStreng.h"
#include "scene/badge_info.h"
#include "scene/effectPanel.h"
#include "scene/kit_request.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/switch.h"
#include "scene/tool_anim.h"
#include "scene/tool_utils.h"

namespace scene::badgeEvolution {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace badgeData = common::template_::data::badge;
namespace action = platform::engine::action;
namespace grid = scene::badgeList;
using common::template_::templateRow;
using logic::userdata::data;
using tool::WidgetDesc;

constexpr int kZ = 100;
constexpr double kDesignHeight = 960;
constexpr std::size_t kHolders = 6;
constexpr double kLongPress = 0.3;
constexpr platform::engine::Vec2 kInHolder{50, 50};
constexpr const char* kMerge = "ui_huoyan";

// Kept outside State, so overwriting State does not drop the listeners with it. create attaches it
// to the new root; exit and reset end it.
kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}
// The evolution out: one at a time, the spinner, the box at the limit. The handler's note of it
// outlives the limit, so a late answer still takes the claimed badges out of the bag.
kit::Request& request() {
    static kit::Request r;
    // Tested on each call, so a request whose hook is empty gets it back. The hook looks state()
    // up when it runs instead of holding a reference from the time it was set.
    if (!r.reopen) r.reopen = [] { state().touchFlag = true; };
    return r;
}

// One static object, so create registers and onBack and exit remove the very same handler; one
// built per call would be a different object each time.
const backList::backHandler& backHandler() {
    static const backList::backHandler handler =
        backList::makeHandler([](const backList::TouchArgs& args) { onBack(args.event); });
    return handler;
}

// Null while the screen is closed, so callers test the result before use. Nested names are joined
// by a slash, as in "info/charm_old", and have to appear in tree().
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}
void setText(const ui::WidgetPtr& widget, const std::string& text) {
    if (widget) widget->setText(text);
}

WidgetDesc tree() {
    const auto label = [] { return WidgetDesc::of("Label"); };
    WidgetDesc root = WidgetDesc::root().mainSub();
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add("white_layout", WidgetDesc::of("Layout"));
    root.add("black_layout", WidgetDesc::of("Layout"));
    root.add("badge_tmp", WidgetDesc::of("Layout")
                              .add("badge_tmp", WidgetDesc::of("ImageView"))
                              .add("nature_icon", WidgetDesc::of("ImageView"))
                              .add("badge_icon", WidgetDesc::of("ImageView"))
                              .add("lv_label", label()));
    root.add("main", WidgetDesc::of("Layout"));
    root.add("plus", WidgetDesc::of("ImageView"));
    // Gives m1 to m6, counted from 1. placeAboveGrid writes these six names out by hand, so a
    // change of kHolders has to be carried over there.
    for (std::size_t n = 1; n <= kHolders; ++n)
        root.add("m" + std::to_string(n), WidgetDesc::of("Layout"));
    WidgetDesc info = WidgetDesc::of("Layout");
    // Each field yields a pair, so "lv" becomes lv_old and lv_new, the names showPreview fills.
    for (const char* field : {"quality", "lv", "atk", "def", "phy"}) {
        info.add(std::string(field) + "_old", label());
        info.add(std::string(field) + "_new", label());
    }
    info.add("charm_old", WidgetDesc::of("LabelAtlas"))
        .add("charm_new", WidgetDesc::of("LabelAtlas"))
        .add("btn", WidgetDesc::of("Button").func(backList::makeHandler(
                        [](const backList::TouchArgs& args) { onEvolution(args.event); })));
    root.add("info", std::move(info));
    root.add("top", WidgetDesc::of("ImageView").add("label", label()));
    root.add("guide", WidgetDesc::of("Button")
                          .func(backList::makeHandler(
                              [](const backList::TouchArgs& args) { onGuide(args.event); }))
                          .add("img", WidgetDesc::of("ImageView")));
    return root;
}

// Copies the badge_tmp layout and dresses the copy from a template row. The copy has no parent
// yet: the caller adds it to a holder. The level text starts blank because a material cell shows
// none; badgetClick writes it for the chosen badge.
ui::WidgetPtr cellFrom(const templateRow& row) {
    const ui::WidgetPtr templ = at("badge_tmp");
    if (!templ) return nullptr;
    const ui::WidgetPtr cell = templ->clone();
    cell->setVisible(true);
    if (const auto frame = std::dynamic_pointer_cast<ui::ImageView>(
            tool::findChild(cell, "nature_icon")))
        frame->loadTexture(badgeData::elementMark(row.integer("factions")));
    if (const auto picture =
            std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(cell, "badge_tmp")))
        picture->loadTexture(badgeData::circleIcon(row));
    setText(tool::findChild(cell, "lv_label"), "");
    return cell;
}

// The value is not the same for both kinds of cell: the chosen badge passes its quality plus its
// breakTime, a material its bare quality. A chosen badge of quality 4 with breakTime 1 so gets the
// frame for 5.
void setCharm(const ui::WidgetPtr& cell, std::int64_t value) {
    if (const auto frame =
            std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(cell, "badge_icon")))
        frame->loadTexture(badgeData::qualityFrame(value));
}

void showTemplatePage(std::int64_t tid) {
    grid::showTemplatePage(tid, state().parent, &state().this_, false);
}

// The chosen badge's cell: a hold of 0.3 s opens its page, a release clears the choice; a
// material cell's release opens its template's page.
void armCell(const ui::WidgetPtr& cell, std::int64_t id, std::int64_t tid, bool chosen) {
    cell->setTouchEnabled(true);
    // Shared between the touch listener and the delayed action. The action sets it once the hold
    // has lasted long enough, and the release reads it to tell a hold from a tap.
    const auto held = std::make_shared<bool>(false);
    // The listener is stored in the cell itself, so a strong pointer here would make the cell own
    // itself and it would never be freed.
    const std::weak_ptr<ui::Widget> weak = cell;
    cell->addTouchEventListener([held, weak, id, tid, chosen](ui::TouchEvent event,
                                                              const ui::Touch&) {
        const ui::WidgetPtr widget = weak.lock();
        if (!widget || !state().touchFlag) return;
        if (event == ui::TouchEvent::pushDown && chosen) {
            *held = false;
            widget->runAction(action::sequence({action::delay(kLongPress), action::callFunc([held, id] {
                                                    *held = true;
                                                    grid::showInfo(id);
                                                })}));
        } else if (event == ui::TouchEvent::releaseUp) {
            // Cancels a hold still counting down, so a short tap cannot open the page after the
            // finger has gone.
            widget->stopAllActions();
            if (!chosen) {
                showTemplatePage(tid);
            } else if (!*held) {
                AudioEngine::playEffect("system_16");
                // This removes the cell whose listener is running. The pointer locked at the top
                // keeps the cell alive until the listener returns.
                clearSelection();
            }
        } else if (event == ui::TouchEvent::cancelUp) {
            widget->stopAllActions();
        }
    });
}

void showPreview(const Json& record) {
    const std::optional<Preview> p = previewOf(record);
    // Without a template row the labels keep the text they had.
    if (!p) return;
    setText(at("info/quality_old"), p->qualityOld);
    setText(at("info/quality_new"), p->qualityNew);
    setText(at("info/lv_old"), p->lvOld);
    setText(at("info/lv_new"), p->lvNew);
    setText(at("info/atk_old"), p->atkOld);
    setText(at("info/atk_new"), p->atkNew);
    setText(at("info/def_old"), p->defOld);
    setText(at("info/def_new"), p->defNew);
    setText(at("info/phy_old"), p->phyOld);
    setText(at("info/phy_new"), p->phyNew);
    if (const auto old = std::dynamic_pointer_cast<ui::LabelAtlas>(at("info/charm_old")))
        old->setString(std::to_string(p->charmOld));
    if (const auto now = std::dynamic_pointer_cast<ui::LabelAtlas>(at("info/charm_new")))
        now->setString(std::to_string(p->charmNew));
}

// A dropped connection loses the request: no answer will come, and the server's badge list after
// the reconnection shows what it did.
void onSpinnerChange() {
    // The event comes for spinner changes in general, so both tests are needed: the flag tells a
    // reconnection from an ordinary change, and the second makes sure there is a request to give
    // up. The choice itself stays, and onEvolution later drops claims that were used up meanwhile.
    if (!logic::nc::state().reConnectFlag || !kit::expecting(request())) return;
    core::print("badgeEvolution: the connection dropped; the screen takes input again");
    kit::exit(request());
    state().touchFlag = true;
}

void pulseGuide() {
    const ui::WidgetPtr img = at("guide/img");
    if (!img) return;
    // A second event may come while the button still pulses. Stopping and going back to scale 1
    // makes the new run start from the resting size. Eight pulses of 0.42 s last about 3.4 s.
    img->stopAllActions();
    img->setScale(1);
    img->runAction(action::repeat(
        action::sequence({action::scaleTo(0.3, 1.2), action::scaleTo(0.12, 1)}), 8));
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

// True from create to exit, including the time before onEnter when the root exists but is hidden.
bool isOpen() { return state().this_ != nullptr; }

::scene::sceneManager::SubWidgetModule& subWidget() {
    return kit::moduleOf<create, onEnter, onExit, exit>();
}

std::string gradeLetter(std::int64_t quality) {
    static const char* const letters[] = {"F", "E", "D", "C", "B", "A", "S", "SS"};
    // Keeps quality - 1 inside the array: 1 reads index 0 and 8 reads index 7. previewOf passes 0
    // when there is no next template, which ends here as an empty text.
    if (quality < 1 || quality > 8) return "";
    return letters[quality - 1];
}

std::optional<Preview> previewOf(const Json& record) {
    const templateRow* row = badgeRecord::templateOf(record);
    if (!row) return std::nullopt;
    const templateRow* next = gd::row("badge", row->integer("nextBadge"));
    Preview p;
    const std::int64_t quality = row->integer("quality");
    const std::int64_t nextQuality = next ? next->integer("quality") : 0;
    p.qualityOld = gradeLetter(quality);
    p.qualityNew = gradeLetter(nextQuality);
    // The charm number is one less than the quality. A badge of quality 3 whose next template has
    // quality 4 shows charm 2 and 3, beside the letters "D" and "C".
    p.charmOld = quality - 1;
    p.charmNew = nextQuality - 1;
    const std::optional<badgeData::growId> grow = badgeData::growIdOf(*row);
    // A template without a growth line shows 0 as its maximum level.
    p.lvOld = std::to_string(grow ? grow->cap : 0);
    const logic::countLv::badgeAttribute now = logic::countLv::getBadgeBaseAttributeByInfo(record);
    // The new stats come from a copy in which breakTime alone is raised by one, so old and new go
    // through the same formula and the owned record stays untouched.
    Json after = record;
    after["breakTime"] = badgeRecord::whole(record, "breakTime") + 1;
    const logic::countLv::badgeAttribute then = logic::countLv::getBadgeBaseAttributeByInfo(after);
    p.atkOld = std::to_string(now.atk);
    p.atkNew = std::to_string(then.atk);
    p.defOld = std::to_string(now.def);
    p.defNew = std::to_string(then.def);
    // The phy labels carry the hp value.
    p.phyOld = std::to_string(now.hp);
    p.phyNew = std::to_string(then.hp);
    return p;
}

namespace {

// Everything but the grid keeps its distance from the top of the grown root, and the grid stands
// on the root's foot below the preview (both roots hang from the same parent): where the loader
// puts them, the grid, centred on the screen, would lie over the slots and the title bar.
void placeAboveGrid() {
    const ui::WidgetPtr& root = state().widget.obj;
    if (!root) return;
    // The surplus over the design height: a screen 1136 high gives 176, and each listed node moves
    // up by that much. The shift is added to the current position, so this must run once per load,
    // and before onEnter, which takes the positions it finds as resting places. bg and the
    // badge_tmp template are not listed and stay put.
    const double extra = globals::state().Screen.height - kDesignHeight;
    for (const char* path : {"top", "guide", "white_layout", "black_layout", "main", "plus", "m1",
                             "m2", "m3", "m4", "m5", "m6", "info"}) {
        if (const ui::WidgetPtr node = at(path))
            node->setPosition(node->position().x, node->position().y + extra);
    }
    const ui::WidgetPtr& gridRoot = grid::state().grid.widget.obj;
    if (!gridRoot) return;
    // The position names the anchor point, so the foot lies anchor times height below it. A root
    // at y 480 with anchor 0.5 and height 960 has its foot at 0; a grid root 296 high with the
    // same anchor then goes to y 148.
    const double bottom = root->position().y - root->anchorPoint().y * root->contentSize().height;
    gridRoot->setPosition(gridRoot->position().x,
                          bottom + gridRoot->anchorPoint().y * gridRoot->contentSize().height);
}

}  // namespace

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    // A create on top of an open screen first takes the old one down; otherwise its root,
    // listeners and marks would be left behind when the record is overwritten.
    if (s.this_) exit();
    s = State{};
    s.parent = parent;
    s.parentModule = parentModule;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZ);
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    if (const ui::WidgetPtr top = at("top")) {
        top->setTouchEnabled(true);
        top->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::pushDown) AudioEngine::playEffect("system_02");
            if (event == ui::TouchEvent::releaseUp) onBack("releaseUp");
        });
    }
    grid::settings() = grid::Settings{true, false, false};
    grid::Host host;
    host.this_ = s.this_;
    host.badgetClick = [](std::int64_t id) { badgetClick(id); };
    host.badgeDisabledClick = [](std::int64_t id) { badgeDisabledClick(id); };
    grid::create(parent, std::move(host), kGridOffset);
    // Has to come after grid::create, since it moves the grid's root as well as this one.
    placeAboveGrid();
    // Both roots stay hidden until onEnter, so the widgets are not seen at rest before they jump
    // to the start of their entrance.
    s.this_->setVisible(false);
    if (grid::state().grid.this_) grid::state().grid.this_->setVisible(false);
    life().listen("END_FIRST_GUIDE", [](const std::vector<Json>&) { pulseGuide(); });
    life().listen("LOADINGMIN_CHANGE", [](const std::vector<Json>&) { onSpinnerChange(); });
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_))
        root->setTouchEnabled(true);
    backList::setBackScene(backHandler());
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    if (!s.this_) return;
    s.this_->setVisible(true);
    if (grid::state().grid.this_) grid::state().grid.this_->setVisible(true);
    main::hideTopPanel();
    // func is passed on once: to the title bar's entrance if there is a title bar, otherwise it is
    // called at once, so the caller's next step is not lost.
    if (const ui::WidgetPtr top = at("top")) {
        tool::setBackButtonAndEnter(top, at("top/label"), std::move(func));
    } else if (func) {
        func();
    }
    // Takes the node's position at the time of the call as its resting place, shifts it aside and
    // moves it back. Calling onEnter while these moves still run would make a halfway point the
    // new resting place; drop below works the same way.
    const auto slideIn = [](const char* path, double from, double seconds) {
        if (const ui::WidgetPtr node = at(path)) {
            const auto place = node->position();
            node->setPosition(place.x + from, place.y);
            node->runAction(action::moveTo(seconds, place));
        }
    };
    slideIn("info", 640, 0.1);
    slideIn("white_layout", -640, 0.3);
    const auto drop = [](const std::string& path, double by, double seconds) {
        if (const ui::WidgetPtr node = at(path)) {
            const auto place = node->position();
            node->setPosition(place.x, place.y + by);
            node->runAction(action::bounceOut(action::moveTo(seconds, place)));
        }
    };
    drop("main", 100, 0.2);
    drop("plus", 100, 0.3);
    // Each holder lands a little after the one before: m1 takes 0.15 s and m6 0.4 s.
    for (std::size_t n = 1; n <= kHolders; ++n)
        drop("m" + std::to_string(n), 50, 0.1 + 0.05 * static_cast<double>(n));
    grid::onEnter(0.3);
    if (const ui::WidgetPtr bg = at("bg")) {
        bg->setOpacity(0);
        bg->runAction(action::fadeTo(0.3, 255));
    }
}

void onExit(std::function<void()> func) {
    if (!state().this_) {
        // A closed screen has nothing to animate, but the caller's follow-up still runs.
        if (func) func();
        return;
    }
    if (const ui::WidgetPtr top = at("top")) {
        // func waits for the title bar's 0.3 s, the same time the other moves take, so it runs
        // when the screen has left the view. The nodes still exist then; exit removes them.
        top->runAction(action::sequence({action::moveBy(0.3, {0, 200}),
                                         action::callFunc([func = std::move(func)] {
                                             if (func) func();
                                         })}));
    } else if (func) {
        func();
    }
    std::vector<std::string> right = {"white_layout", "main", "plus"};
    for (std::size_t n = 1; n <= kHolders; ++n) right.push_back("m" + std::to_string(n));
    for (const std::string& path : right) {
        if (const ui::WidgetPtr node = at(path)) node->runAction(action::moveBy(0.3, {640, 0}));
    }
    if (const ui::WidgetPtr info = at("info")) info->runAction(action::moveBy(0.3, {-640, 0}));
    grid::onExit(0.3);
    if (const ui::WidgetPtr bg = at("bg")) bg->runAction(action::fadeTo(0.3, 0));
}

void exit() {
    State& s = state();
    // Makes a repeated call harmless; create and reset both call exit without asking whether the
    // screen is open.
    if (!s.this_) return;
    life().exit();
    kit::exit(request());
    main::showTopPanel();
    // Must come while the record still holds the cells, and clears the marks on the badges too.
    // The refresh is skipped because the grid is closed on the next line.
    clearSelection(false);
    grid::exit();
    backList::removeList(backHandler());
    // this_ is emptied before the root leaves its parent, so anything that runs during the removal
    // already sees the screen as closed. The local pointer keeps the root alive until then.
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    subWidget().this_.reset();
    root->stopAllActions();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s = State{};
}

void onBack(const std::string& event) {
    if (event != "releaseUp" || !state().this_) return;
    // Removed before closing starts, so a second press of the back key does not start it again
    // while the screen slides out.
    backList::removeList(backHandler());
    // With a host in parentModule the host closes this screen. Without one the screen slides out
    // by itself, and the main scene's sub-widget is replaced once the slide has ended.
    if (kit::SubHost** host = std::any_cast<kit::SubHost*>(&state().parentModule); host && *host) {
        kit::closeSub(**host);
        return;
    }
    onExit([] { main::createSubWidget(nullptr); });
}

void clearSelection(bool refreshGrid) {
    State& s = state();
    for (Slot& slot : s.list) {
        if (slot.obj) {
            slot.obj->stopAllActions();
            slot.obj->removeFromParent();
        }
    }
    s.list.clear();
    s.claims.clear();
    // Goes over every owned badge instead of the chosen one alone, so no grey mark is left from an
    // earlier choice.
    for (const auto& [id, record] : data().BadgeList) {
        (void)record;
        badgeMarks::of(id).isDisabled = false;
    }
    if (refreshGrid && grid::isOpen()) grid::refreshBadgeList();
}

void badgetClick(std::int64_t id) {
    State& s = state();
    if (!s.this_ || !s.touchFlag) return;
    const Json* record = badgeRecord::recordOf(id);
    const templateRow* row = record ? badgeRecord::templateOf(*record) : nullptr;
    if (!row) return;
    // nextBadge 0 marks the end of the line. This test comes before clearSelection, so tapping
    // such a badge shows the message and leaves the present choice standing.
    if (row->integer("nextBadge") == 0) {
        alert::create("该幻神不能进化或已进化至顶级");
        return;
    }
    clearSelection();
    const ui::WidgetPtr cell = cellFrom(*row);
    if (cell) {
        const auto lv = logic::countLv::getBadgeLv(row->id(), badgeRecord::whole(*record, "exp"),
                                                   record->value("breakTime", Json()));
        setText(tool::findChild(cell, "lv_label"), "Lv." + std::to_string(lv.lv));
        setCharm(cell, row->integer("quality") + badgeRecord::whole(*record, "breakTime"));
        armCell(cell, id, row->id(), true);
        if (const ui::WidgetPtr holder = at("main")) {
            holder->addChild(cell);
            cell->setPosition(kInHolder);
        }
    }
    // The grid reports a tap on a disabled badge to badgeDisabledClick, which is how a second tap
    // undoes the choice. The mark is set before the refresh so that the refresh draws it.
    badgeMarks::of(id).isDisabled = true;
    // The chosen badge has to be first in the list, as onEvolution, badgeDisabledClick and the
    // merge rely on it. It is entered even when no cell could be made.
    s.list.push_back(Slot{id, row->id(), cell});
    grid::refreshBadgeList();

    const std::vector<std::int64_t> listed = badgeStreng::listedMaterials(*row);
    // Runs parallel to listed: claimed[k] is the owned badge taken for listed[k], or empty when
    // none was found. Materials past the sixth have no holder and are neither shown nor claimed.
    const std::vector<std::optional<std::int64_t>> claimed = badgeStreng::claimsFor(id, listed);
    for (std::size_t k = 0; k < listed.size() && k < kHolders; ++k) {
        const templateRow* material = gd::row("badge", listed[k]);
        ui::WidgetPtr materialCell = material ? cellFrom(*material) : nullptr;
        if (materialCell) {
            setCharm(materialCell, material->integer("quality"));
            // A material without a badge claimed for it is still shown, but in grey.
            if (!claimed[k]) {
                for (const char* image : {"badge_tmp", "nature_icon", "badge_icon"}) {
                    if (const ui::WidgetPtr node = tool::findChild(materialCell, image))
                        node->setShaderKey(platform::engine::kShaderGray);
                }
            }
            armCell(materialCell, 0, listed[k], false);
            if (const ui::WidgetPtr holder = at("m" + std::to_string(k + 1))) {
                holder->addChild(materialCell);
                materialCell->setPosition(kInHolder);
            }
        }
        // claims gets the ids that were found and may be shorter than the material list. list gets
        // an entry for each material even without a badge or a cell, so list[k] belongs to holder
        // "m" + k; the merge depends on that.
        if (claimed[k]) s.claims.push_back(*claimed[k]);
        s.list.push_back(Slot{claimed[k].value_or(0), listed[k], materialCell});
    }
    showPreview(*record);
}

void badgeDisabledClick(std::int64_t id) {
    State& s = state();
    if (!s.this_ || !s.touchFlag) return;
    if (!s.list.empty() && s.list.front().id == id) clearSelection();
}

void onEvolution(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !s.this_ || !s.touchFlag) return;
    if (s.list.empty()) {
        alert::create("亲！请至少选择一个需要进化的幻神哦！");
        return;
    }
    // Badges may have left the bag since the choice was made. Their ids are dropped here, so the
    // request names badges still owned.
    std::erase_if(s.claims, [](std::int64_t id) { return !badgeRecord::recordOf(id); });
    if (s.claims.empty()) {
        alert::Options options;
        options.okStr = "打怪去";
        options.cancelStr = "关闭";
        options.okFunc = [] { switch_::gotoBattleScene(); };
        alert::create("亲！该幻神进化所需的材料不足哦~是否要去收集材料！", std::move(options));
        return;
    }
    const std::int64_t chosen = s.list.front().id;
    // Noted at sending, because by the time the answer is handled here the badge's record has
    // already moved on to its next template.
    s.chosenTid = s.list.front().tid;
    Json ids = Json::array();
    for (const std::int64_t id : s.claims) ids.push_back(id);
    // The chosen badge and its claims must not change until the answer: the gate closes, and
    // opens again at the record's limit or on a drop.
    s.touchFlag = false;
    // The note is made before the call, so the handler finds it when the answer comes. The lambda
    // refers to locals of this method and therefore has to run before the method returns.
    kit::send(request(), "breakThroughBadge", [&] {
        logic::badgeRequests::noteBreakThrough(chosen, s.claims,
                                               logic::badgeRequests::Sender::olderEvolution);
        core::call(logic::interface::breakThroughBadge, chosen, ids);
    });
}

void onGuide(const std::string& event) {
    if (event != "releaseUp") return;
    guide::core::checkAndOpenGuide(guide::conf::EVENT::openBadgeEvolution, {}, true);
}

// With false this closes the gate and leaves a waiting request as it is.
void setTouchEnabled(bool enabled) {
    // A refusal of the request that waits: the gate opens and its spinner closes.
    if (enabled && kit::waiting(request())) kit::refused(request());
    state().touchFlag = enabled;
}

void onBreakThroughBadgeSucceed(const Json& answer) {
    State& s = state();
    // Settled before anything else, so the request is closed even when the screen has gone or the
    // choice is empty.
    const kit::Arrival arrival = kit::answered(request());
    if (!s.this_ || s.list.empty()) {
        s.touchFlag = true;
        return;
    }
    if (arrival != kit::Arrival::inTime) {
        // A late answer, after the box: the handler has applied it. Played only in time; a choice
        // of the badge it awakened, or with a claim it used up, shows what is gone and is cleared.
        const bool touched =
            common::template_::wholeNumber(answer) == s.list.front().id ||
            std::any_of(s.claims.begin(), s.claims.end(),
                        [](std::int64_t id) { return !badgeRecord::recordOf(id); });
        // An answer that holds no whole number compares unequal to the chosen id, and then the
        // claims alone decide.
        if (touched) {
            clearSelection();
        } else if (grid::isOpen()) {
            grid::refreshBadgeList();
        }
        return;
    }
    if (grid::isOpen()) grid::refreshBadgeList();
    AudioEngine::playEffect("system_11");
    tool::loadAnim(kMerge);
    const ui::WidgetPtr mainHolder = at("main");
    std::vector<std::int64_t> templates;
    // Index 0 is the chosen badge, so 0 can stand for "no material has a cell". In that case there
    // is nothing to animate and the celebration starts at once.
    std::size_t last = 0;
    for (std::size_t k = 1; k < s.list.size(); ++k) {
        templates.push_back(s.list[k].tid);
        if (s.list[k].obj) last = k;
    }
    const std::int64_t chosenTid = s.chosenTid ? s.chosenTid : s.list.front().tid;
    // Holds copies of the template ids, since it runs after the animation and clears the list they
    // came from. The gate opens at its very end, so the cells cannot be tapped while they merge.
    const auto celebrate = [chosenTid, templates] {
        effectPanel::input().badgeTmpId = chosenTid;
        effectPanel::input().materialList = templates;
        effectPanel::create(2);
        clearSelection();
        state().touchFlag = true;
    };
    if (last == 0) {
        celebrate();
        return;
    }
    for (std::size_t k = 1; k < s.list.size(); ++k) {
        const ui::WidgetPtr cell = s.list[k].obj;
        if (!cell) continue;
        const platform::engine::ArmaturePtr fire = platform::engine::Armature::create(kMerge);
        if (fire) {
            cell->addChild(fire);
            fire->getAnimation().playWithIndex(0);
        }
        // The main holder's place as seen from this material's holder.
        platform::engine::Vec2 target = kInHolder;
        if (const ui::WidgetPtr holder = at("m" + std::to_string(k)); holder && mainHolder) {
            // A cell's position counts from its own holder, so the distance between the holders is
            // added. With main at (300, 700) and this holder at (100, 600) the target is (250,
            // 150).
            target = {mainHolder->position().x - holder->position().x + kInHolder.x,
                      mainHolder->position().y - holder->position().y + kInHolder.y};
        }
        const bool isLast = k == last;
        const std::weak_ptr<ui::Widget> weak = cell;
        // The cell at index 1 waits 0.7 s and each further one 0.1 s more, with the same 0.5 s
        // flight. The highest index so finishes last, which is why it starts the celebration.
        cell->runAction(action::sequence(
            {action::delay(0.5 + 0.1 * static_cast<double>(k + 1)),
             action::spawn({action::moveTo(0.5, target), action::scaleTo(0.5, 0.1)}),
             action::callFunc([weak, isLast, celebrate] {
                 if (const ui::WidgetPtr done = weak.lock()) done->setVisible(false);
                 // The cells go with the choice, after this action has finished.
                 if (isLast) life().once(celebrate, 0);
             })}));
    }
}

void reset() {
    exit();
    // exit returns early when no screen is open, so the listeners and the request are ended here
    // as well.
    life().exit();
    kit::exit(request());
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::badgeEvolution
