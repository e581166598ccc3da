/*
 * Runs the dungeon map: it draws the room's players, chests, bosses and fog on a scrolling grid
 * and turns taps into move requests. The room data lives in Module and outlasts a visit of the
 * scene, while the nodes, actions and view state live in Visit, which create builds from that data
 * and exit drops. A tap goes through touchHandler to the server as one step; the position changes
 * when the move event comes back, and the end of the slide asks for the next step towards the
 * stored target. Event handlers mostly update the room data first and then the figures, if the map
 * is built. Leaving goes through backToRoom, which may play the end effect before toTheSpace
 * changes the scene.
 */
#include "scene/multiBattle/main.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/multiBattleChest.h"
#include "common/template/data/multiBattlePoint.h"
#include "common/template/gamedata.h"
#include "logic/cdTimer.h"
#include "logic/event.h"
#include "logic/multiBattleMap.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/layoutReader.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widget.h"
#include "platform/resets.h"
#include "scene/chat.h"
#include "scene/kit.h"
#include "scene/multiBattle/easyChat.h"
#include "scene/multiBattle/shop.h"
#include "scene/multiBattle/task.h"
#include "scene/multiBattle/team.h"
#include "scene/pveResult.h"
#include "scene/tips.h"

namespace scene::multiBattle::main {
namespace {

namespace core = common::system::core;
namespace data = common::template_::data;
namespace mb = logic::multiBattle;
namespace mm = logic::multiBattleMap;
namespace ui = platform::engine::ui;
namespace act = platform::engine::action;
using platform::engine::ActionPtr;
using platform::engine::NodePtr;
using platform::engine::Vec2;
using tool::WidgetDesc;
using Cell = mm::Cell;
using Key = std::pair<std::int64_t, std::int64_t>;

constexpr int kMapScene = sceneManager::SceneType::multiBattleScene;

// One visit of the scene: everything the map shows, made by create and dropped by exit.
struct Visit {
    NodePtr root;
    WidgetDesc widget;
    NodePtr tileMap;
    // Parent of the figures, chests, bosses and fog squares, so moving or scaling it carries them
    // along. The tile map is its sibling and has to be moved and scaled in step with it.
    NodePtr touchLayer;
    // Stays at its default when the dungeon's row can't be read; create then places nothing on the
    // map and leaves the touch layer without a listener.
    mm::Grid grid;
    std::int64_t timeLimit = 0;  // minutes
    double width = 0;            // the map area
    double height = 0;
    // A figure is a plain node at its cell's corner holding the player template's copy.
    std::map<std::int64_t, NodePtr> figures;  // imageMap, by character id
    // The running slide of the own figure, kept so that a newer position or the figure's removal
    // can stop it together with the callbacks queued behind it.
    std::map<std::int64_t, ActionPtr> slides;
    // Which figure stands in which cell and at which sub-position; it has to change together with
    // figures, since refreshImage joins the two by character id.
    mm::Occupancy occupancy;
    std::map<std::int64_t, NodePtr> chests;
    std::map<std::int64_t, NodePtr> bosses;
    std::vector<NodePtr> fog;  // row by row from the top
    // The opacity each square is at or fading to, under the same index as fog and fogFades.
    std::vector<int> fogTarget;
    std::vector<ActionPtr> fogFades;
    std::vector<ActionPtr> viewMoves;
    // True from the start of the own figure's slide until it reaches its cell. touchHandler sends
    // no step meanwhile.
    bool moving = false;
    bool mini = false;
    mm::Point remembered;  // the view before the mini-map
    Vec2 dragFrom;
    bool startEffect = false;
    bool timeUpSent = false;
    Panel panel = Panel::none;
    std::set<std::string> printed;  // missing rows, printed once per visit
};

struct Module {
    // Kept across exit, because create draws the next visit from it and the events update it even
    // while no map is built.
    mb::Room room;
    // The end report, held from onEndMultiBattle until toTheSpace takes it; exit clears what is
    // left.
    std::optional<Json> result;
    std::int64_t unread = 0;
    // The cell the player is walking to. It outlives single steps, so continueWalk can ask for the
    // next one; it is empty when no walk is wanted.
    std::optional<Key> target;
    std::uint64_t visits = 0;  // grows at each create and exit: a late completion sees a new one
    std::optional<Visit> built;
};

Module& module() {
    static Module m;
    return m;
}

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// The pointer is good until exit takes the visit out, so callbacks fetch it again when they run.
Visit* visit() { return module().built ? &*module().built : nullptr; }

// Runs fn only while the visit that asked for it lasts.
std::function<void()> whileVisit(std::function<void()> fn) {
    // Comparing the number, and not just whether a map is built, stops a callback from one visit
    // from acting on the next: asked in visit 1, it does nothing in the map built after the exit.
    const std::uint64_t asked = module().visits;
    return [asked, fn = std::move(fn)] {
        if (module().built && module().visits == asked) fn();
    };
}

ui::WidgetPtr at(std::string_view path) {
    Visit* v = visit();
    return v ? kit::need(v->widget, path) : nullptr;
}

// An opened panel stands at the lower left of the panel area.
void host(const NodePtr& panel) {
    const ui::WidgetPtr area = at("panel_layout");
    if (!panel || !area) return;
    panel->setAnchorPoint(0, 0);
    panel->setPosition(0, 0);
    panel->setContentSize(area->contentSize().width, area->contentSize().height);
    area->addChild(panel);
}

void printOnce(const std::string& line) {
    Visit* v = visit();
    // The set's insert reports whether the line is new, so a repeated line is printed the first
    // time only.
    if (v && v->printed.insert(line).second) core::print(line);
}

std::int64_t ownCharId() { return logic::userdata::data().UserInfo.charId(); }

// The answer points into the room's player list, so it lasts no longer than the player's entry
// there. Callers that erase the seat take a copy first.
mb::Player* getPlayer(std::int64_t charId) {
    for (auto& [seat, player] : module().room.playerList) {
        if (player.charId == charId) return &player;
    }
    return nullptr;
}

Cell cellOf(const mb::Player& p) { return Cell{p.posX, p.posY}; }

// Needs a built visit. The grid's height is passed along because rows count from the top of the
// map, while node positions grow upwards from its bottom.
Vec2 cornerOf(Cell c) {
    const auto point = data::multiBattle::cornerOf(c, visit()->grid.size.h);
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

// Both layers get the same position, or the figures would drift off the ground drawn under them.
void setLayers(mm::Point p) {
    Visit& v = *visit();
    v.tileMap->setPosition(p.x, p.y);
    v.touchLayer->setPosition(p.x, p.y);
}

// The touch layer answers for both, as the two are moved together.
mm::Point layersAt() {
    const Vec2 p = visit()->touchLayer->position();
    return {p.x, p.y};
}

void stopViewMoves() {
    Visit& v = *visit();
    for (const ActionPtr& move : v.viewMoves) {
        if (move) platform::engine::Director::instance().actionManager().stopAction(move);
    }
    v.viewMoves.clear();
}

// ---- Figures -----------------------------------------------------------------------------------

ui::WidgetPtr seatEntry(int seat, const std::string& part = "") {
    return at("top_layout/player" + std::to_string(seat) + (part.empty() ? "" : "/" + part));
}

// State 0 means no icon; other values choose the picture by number, so state 2 shows
// multi_state_2.png. A seat outside 1 to kSeats has no entry in the top bar and is skipped.
void refreshPlayerState(const mb::Player& player) {
    if (player.seat < 1 || player.seat > mb::kSeats) return;
    if (const ui::WidgetPtr icon = seatEntry(player.seat, "state_img")) {
        icon->setVisible(player.state != 0);
        if (player.state != 0) icon->setTexture("tvUI/multi_state_" + std::to_string(player.state) + ".png");
    }
}

// Every figure at its place inside its cell: full size alone, half size at its sub-position.
void refreshImage() {
    Visit& v = *visit();
    for (const auto& [charId, figure] : v.figures) {
        const auto found = v.occupancy.figures.find(charId);
        if (found == v.occupancy.figures.end() || figure->children().empty()) continue;
        const mm::Placement place =
            mm::figurePlacement(mm::countAt(v.occupancy, found->second.at), found->second.sub);
        const NodePtr& picture = figure->children().front();
        picture->setPosition(place.x, place.y);
        picture->setScale(place.scale);
    }
}

void refreshBlackShadow();
void setMapFocus(Cell now, std::optional<Cell> last, bool isMove);

// Drops the figure from the slides, the nodes and the occupancy together. Callers run refreshImage
// afterwards, so figures left in the cell can take their full size again.
void removeFigure(std::int64_t charId) {
    Visit& v = *visit();
    if (const auto slide = v.slides.find(charId); slide != v.slides.end()) {
        if (slide->second) platform::engine::Director::instance().actionManager().stopAction(slide->second);
        v.slides.erase(slide);
    }
    if (const auto found = v.figures.find(charId); found != v.figures.end()) {
        found->second->removeFromParent();
        v.figures.erase(found);
    }
    mm::removePlayer(v.occupancy, charId);
    // The callback that would have cleared the flag was stopped with the slide above; left set, it
    // would make touchHandler refuse further steps.
    if (charId == ownCharId()) v.moving = false;
}

// Goes through touchHandler again, so each step searches its way anew with the chests and bosses
// as they stand now.
void continueWalk() {
    if (const auto& target = module().target) touchHandler(target->first, target->second);
}

void updatePlayerPosition(const mb::Player& player, bool isMove);

// Shows the player's entry in the top bar and makes the figure, or just places it when there is
// one already. This and updatePlayerPosition call each other, but the figure is stored before the
// call below, so the pair ends after one round.
void addPlayerToMap(const mb::Player& player) {
    Visit& v = *visit();
    // Cells count from 1, so a zero or negative coordinate means the player has no place on the
    // map; this is passed over without a message.
    if (player.posX <= 0 || player.posY <= 0) return;
    if (!mm::inside(v.grid, cellOf(player))) {
        core::print("multiBattle map: player " + std::to_string(player.charId) + " at (" +
                    std::to_string(player.posX) + ", " + std::to_string(player.posY) +
                    ") is not on the map");
        return;
    }
    const std::string badge = "tvUI/biaoqian0" + std::to_string(player.seat) + ".png";
    if (const ui::WidgetPtr entry = seatEntry(player.seat)) {
        entry->setVisible(true);
        if (const ui::WidgetPtr name = seatEntry(player.seat, "name")) name->setText(player.charName);
        if (const ui::WidgetPtr seat = seatEntry(player.seat, "seat_img")) seat->setTexture(badge);
    }
    if (v.figures.count(player.charId)) {
        updatePlayerPosition(player, false);
        return;
    }
    const ui::WidgetPtr tmp = at("player_tmp");
    if (!tmp) return;
    NodePtr picture = ui::cloneNode(*tmp);
    picture->setVisible(true);
    picture->setName("img_" + std::to_string(player.charId));
    for (const NodePtr& child : picture->children()) {
        if (child->name() == "seat_img") child->setTexture(badge);
    }
    // The outer node moves from cell to cell while the picture inside is scaled and shifted for
    // shared cells. With one node for both, refreshImage would overwrite a running slide.
    NodePtr figure = platform::engine::Node::create(platform::engine::NodeKind::Node,
                                                    "player_" + std::to_string(player.charId));
    figure->setContentSize(mm::kCellPixels, mm::kCellPixels);
    figure->addChild(picture);
    v.touchLayer->addChild(figure, kFigureZ);
    v.figures[player.charId] = figure;
    updatePlayerPosition(player, false);
}

// Brings a figure to the player's cell: the occupancy first, then the node. Other players jump
// there; the own figure can slide, and it also drives the fog and the view. A position off the
// grid takes the figure away.
void updatePlayerPosition(const mb::Player& player, bool isMove) {
    Visit& v = *visit();
    const auto figure = v.figures.find(player.charId);
    if (figure == v.figures.end()) {
        addPlayerToMap(player);
        return;
    }
    const Cell now = cellOf(player);
    if (!mm::inside(v.grid, now)) {
        core::print("multiBattle map: player " + std::to_string(player.charId) +
                    " moved off the map; figure removed");
        removeFigure(player.charId);
        refreshImage();
        return;
    }
    // The old cell is read before addOrChangePlayer overwrites it, since setMapFocus works with
    // both the old and the new one.
    std::optional<Cell> last;
    if (const auto was = v.occupancy.figures.find(player.charId); was != v.occupancy.figures.end())
        last = was->second.at;
    mm::addOrChangePlayer(v.occupancy, player.charId, now);
    refreshImage();
    refreshPlayerState(player);
    const Vec2 place = cornerOf(now);
    const NodePtr node = figure->second;
    if (player.charId != ownCharId()) {
        node->setPosition(place);
        return;
    }
    auto& actions = platform::engine::Director::instance().actionManager();
    // A slide still running would pull the node back to the earlier cell. Stopping it also cancels
    // its pending continueWalk; the new slide brings its own.
    if (const auto running = v.slides.find(player.charId); running != v.slides.end()) {
        if (running->second) actions.stopAction(running->second);
        v.slides.erase(running);
    }
    if (isMove) {
        v.moving = true;
        const std::weak_ptr<platform::engine::Node> weak = node;
        // The flag is cleared on arrival, but the walk goes on only after a further delay of the
        // same length. In that pause a tap can already choose another target.
        v.slides[player.charId] = node->runAction(act::sequence({
            act::moveTo(kSlideSeconds, place),
            act::callFunc(whileVisit([weak, place] {
                // Held weakly, so the callback stored in the action doesn't keep a removed figure
                // alive. Setting the place again ends the slide exactly on the cell's corner.
                if (const auto held = weak.lock()) held->setPosition(place);
                visit()->moving = false;
            })),
            act::delay(kSlideSeconds),
            act::callFunc(whileVisit(continueWalk)),
        }));
    } else {
        v.moving = false;
        node->setPosition(place);
    }
    refreshBlackShadow();
    // The mini-map has its own scale and place, so a step made while it is on leaves the layers
    // where they are.
    if (!v.mini) setMapFocus(now, last, isMove);
}

void removePlayerFromMap(const mb::Player& player) {
    if (const ui::WidgetPtr entry = seatEntry(player.seat)) entry->setVisible(false);
    removeFigure(player.charId);
    refreshImage();
}

// ---- Fog and view ------------------------------------------------------------------------------

void refreshBlackShadow() {
    Visit& v = *visit();
    const mb::Player* own = getPlayer(ownCharId());
    if (!own || !mm::inside(v.grid, cellOf(*own))) return;
    const auto [w, h] = v.grid.size;
    // The squares are made on the first call and kept for the visit. They start fully black, so
    // the first pass below fades the player's surroundings in.
    if (v.fog.empty()) {
        for (std::int64_t y = 1; y <= h; ++y) {
            for (std::int64_t x = 1; x <= w; ++x) {
                auto square = platform::engine::Sprite::create("tvUI/chunbai.png");
                square->setName("fog_" + std::to_string(x) + "_" + std::to_string(y));
                square->setColor({0, 0, 0});
                square->setOpacity(255);
                square->setAnchorPoint(0, 0);
                const platform::engine::Size size = square->contentSize();
                // The picture is stretched to one cell; an empty picture is left unscaled, as its
                // size would be a divisor of zero.
                if (size.width > 0 && size.height > 0)
                    square->setScale(mm::kCellPixels / size.width, mm::kCellPixels / size.height);
                square->setPosition(cornerOf({x, y}));
                square->setVisible(!v.mini);
                v.touchLayer->addChild(square, kFogZ);
                v.fog.push_back(square);
            }
        }
        v.fogTarget.assign(v.fog.size(), 255);
        v.fogFades.assign(v.fog.size(), nullptr);
    }
    auto& actions = platform::engine::Director::instance().actionManager();
    for (std::int64_t y = 1; y <= h; ++y) {
        for (std::int64_t x = 1; x <= w; ++x) {
            // Matches the order in which the squares were pushed: on a map 20 wide, cell (3, 2) is
            // 1 * 20 + 2 = 22.
            const std::size_t i = static_cast<std::size_t>((y - 1) * w + (x - 1));
            const int target = mm::fogOpacity({x, y}, cellOf(*own));
            const bool fading = v.fogFades[i] && v.fogFades[i]->isRunning();
            // A fade already on its way to this value is left alone; starting it again with each
            // call would stretch it out.
            if (fading && v.fogTarget[i] == target) continue;
            // The opacity is rounded for the comparison, so a tiny remainder after a finished fade
            // doesn't start another one.
            if (!fading && std::lround(v.fog[i]->opacity()) == target) {
                v.fogTarget[i] = target;
                continue;
            }
            if (fading) actions.stopAction(v.fogFades[i]);
            v.fogTarget[i] = target;
            v.fogFades[i] = v.fog[i]->runAction(act::fadeTo(kFogFadeSeconds, target));
        }
    }
}

// Switches visibility only: the squares keep their opacity and running fades, so the fog is up to
// date when it shows again.
void changeBlackShadowVisible(bool flag) {
    for (const NodePtr& square : visit()->fog) square->setVisible(flag);
}

// Works out where the layers must stand for the given cell and either sets them there or slides
// them. The slide takes as long as the figure's, so the view and the figure arrive together.
void setMapFocus(Cell now, std::optional<Cell> last, bool isMove) {
    Visit& v = *visit();
    const mm::Point to = mm::setMapFocus(v.grid.size, v.width, v.height, now, last, layersAt());
    // Earlier moves are stopped first, or two actions would pull the same layer to different
    // places.
    stopViewMoves();
    if (!isMove) {
        setLayers(to);
        return;
    }
    for (const NodePtr& layer : {v.tileMap, v.touchLayer})
        v.viewMoves.push_back(layer->runAction(act::moveTo(kSlideSeconds, {to.x, to.y})));
}

// Showing again respects isHide, so a boss not yet found doesn't appear just because the player
// leaves the mini-map.
void changeBossChestVisible(bool flag) {
    Visit& v = *visit();
    for (const auto& [id, chest] : v.chests) chest->setVisible(flag);
    for (const mb::Boss& boss : module().room.bossList) {
        if (const auto found = v.bosses.find(boss.id); found != v.bosses.end())
            found->second->setVisible(flag && !boss.isHide);
    }
}

// Switches between the normal view and the mini-map. The view slides are stopped before anything
// else, as one still running would carry the layers away from the place set here and spoil the
// remembered position.
void changeMapState() {
    Visit& v = *visit();
    stopViewMoves();
    v.mini = !v.mini;
    const ui::WidgetPtr back = at("back_btn");
    if (v.mini) {
        // Taken before the scale and position change, since returning to the normal view puts the
        // layers back exactly here.
        v.remembered = layersAt();
        for (const NodePtr& layer : {v.tileMap, v.touchLayer}) layer->setScale(0.5);
        setLayers(mm::miniCentre(v.grid.size, v.width, v.height));
        changeBossChestVisible(false);
        changeBlackShadowVisible(false);
    } else {
        for (const NodePtr& layer : {v.tileMap, v.touchLayer}) layer->setScale(1);
        setLayers(v.remembered);
        changeBossChestVisible(true);
        changeBlackShadowVisible(true);
    }
    if (back) {
        back->setVisible(v.mini);
        back->setTouchEnabled(v.mini);
    }
}

// The touch layer: a tap on a cell in the normal view, a drag in the mini-map.
void onLayerTouch(ui::TouchEvent event, const ui::Touch& touch) {
    Visit* v = visit();
    if (!v) return;
    // The layer's corner and its scale on the screen are read from the transform itself: the image
    // of (0, 0) gives the corner, and the distance to the image of (1, 0) the scale. Parents that
    // are moved or scaled are covered this way.
    const Vec2 origin = v->touchLayer->worldTransform().apply({0, 0});
    const double scale = v->touchLayer->worldTransform().apply({1, 0}).x - origin.x;
    if (v->mini) {
        if (event == ui::TouchEvent::pushDown) {
            v->dragFrom = touch.location;
        } else if (event == ui::TouchEvent::move) {
            const double dx = touch.location.x - v->dragFrom.x;
            const double dy = touch.location.y - v->dragFrom.y;
            // Small shifts wait until they add up, because dragFrom moves only when a shift is
            // applied. Two moves of 3 to the right do nothing at first and then shift the map by
            // 6.
            if (std::abs(dx) > 5 || std::abs(dy) > 5) {
                const mm::Point now = layersAt();
                setLayers(mm::clampMini(v->grid.size, v->width, v->height, {now.x + dx, now.y + dy}));
                v->dragFrom = touch.location;
            }
        }
        return;
    }
    // The scale is a divisor below, so a collapsed layer ends the tap here.
    if (event != ui::TouchEvent::releaseUp || scale <= 0) return;
    // The distance from the left edge in unscaled map pixels. A tap 2.3 cells in is rounded up to
    // column 3.
    const double px = (touch.location.x - origin.x) / scale;
    // Measured down from the top edge, to fit the numbering of the rows: on a map 10 high, a tap
    // 2.5 cells above the bottom is 7.5 cells from the top and hits row 8.
    const double py = static_cast<double>(v->grid.size.h) * mm::kCellPixels -
                      (touch.location.y - origin.y) / scale;
    touchHandler(static_cast<std::int64_t>(std::ceil(px / mm::kCellPixels)),
                 static_cast<std::int64_t>(std::ceil(py / mm::kCellPixels)));
}

// Asks the server and changes nothing here; the figure moves when onMultiBattleMoveSucceed brings
// the new position.
void sendStep(Cell step) {
    mb::gameAction(Json{{"action", "move"}, {"x", step.x}, {"y", step.y}});
}

// ---- Effects -----------------------------------------------------------------------------------

void playEffect(const std::string& name, std::function<void()> func = {}) {
    const ui::WidgetPtr layer = at("effect_layout");
    const ui::WidgetPtr bg = at("effect_layout/bg");
    const ui::WidgetPtr start = at("effect_layout/start_img");
    const ui::WidgetPtr end = at("effect_layout/end_img");
    if (!layer || !bg || !start || !end) {
        // Without the widgets there is nothing to play, but func still has to run: for the end
        // effect it is the step that takes the player back to the room.
        if (func) func();
        return;
    }
    layer->setVisible(true);
    layer->setTouchEnabled(true);
    start->setVisible(name == "start");
    end->setVisible(name != "start");
    const ui::WidgetPtr picture = name == "start" ? start : end;
    bg->setOpacity(0);
    const Vec2 rest = picture->position();
    // The picture comes in from 640 to the left of its layout position and leaves 640 to the right
    // of it. Its 0.5 + 2 + 0.5 seconds match those of the background.
    picture->setPosition(rest.x - 640, rest.y);
    picture->runAction(act::sequence({
        act::easeOut(act::moveTo(0.5, rest), 2),
        act::delay(2),
        act::moveTo(0.5, {rest.x + 640, rest.y}),
    }));
    const std::weak_ptr<ui::Widget> weakLayer = layer;
    const std::weak_ptr<ui::Widget> weakPicture = picture;
    bg->runAction(act::sequence({
        act::fadeTo(0.5, 255),
        act::delay(2),
        act::fadeTo(0.5, 0),
        act::callFunc(whileVisit([weakLayer, weakPicture, rest, func] {
            if (const auto held = weakLayer.lock()) {
                held->setVisible(false);
                held->setTouchEnabled(false);
            }
            // The next effect reads its resting place from the picture, so it must be back there
            // and not off to the right.
            if (const auto held = weakPicture.lock()) held->setPosition(rest);
            if (func) func();
        })),
    }));
}

// ---- Countdown ---------------------------------------------------------------------------------

void onTimeTick() {
    Visit* v = visit();
    if (!v) return;
    // endTime is in milliseconds and the synced time in seconds: an endTime of 1800000 at time
    // 1750 leaves 50 seconds.
    const double left = module().room.endTime / 1000 - core::getSyncedTime();
    if (const ui::WidgetPtr time = at("top_layout/time")) time->setText(mm::countdownText(left));
    if (mm::startEffectDue(left, v->timeLimit, v->startEffect)) {
        // Set before playing and passed to startEffectDue with the following ticks, so the start
        // picture comes once in a visit.
        v->startEffect = true;
        playEffect("start");
    }
}

void onTimeUp() {
    Visit* v = visit();
    if (!v || v->timeUpSent) return;
    // Marked before sending, so a repeated event in this visit sends no second request.
    v->timeUpSent = true;
    mb::gameAction(Json{{"action", "timeUp"}});
}

// ---- Building ----------------------------------------------------------------------------------

WidgetDesc tree() {
    const auto button = [](std::function<void()> fn) {
        return WidgetDesc::of("Button").func(kit::onRelease(std::move(fn))).effect("system_02");
    };
    WidgetDesc top = WidgetDesc::of("Layout");
    top.add("time", WidgetDesc::of("Label"));
    for (int seat = 1; seat <= mb::kSeats; ++seat) {
        top.add("player" + std::to_string(seat), WidgetDesc::of("Layout")
                                                     .add("name", WidgetDesc::of("Label"))
                                                     .add("seat_img", WidgetDesc::of("ImageView"))
                                                     .add("state_img", WidgetDesc::of("ImageView")));
    }
    WidgetDesc buttons = WidgetDesc::of("Layout");
    buttons
        .add("chat_btn", button(onChat).add("num_bg", WidgetDesc::of("ImageView").add(
                                                          "num_atlas", WidgetDesc::of("LabelAtlas"))))
        .add("shop_btn", button(onShop))
        .add("map_btn", button(onMiniMap))
        .add("team_btn", button(onTeam))
        .add("task_btn", button(onTask));
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("map_layout", WidgetDesc::of("Layout").add("touch_layout", WidgetDesc::of("Layout")))
        .add("top_layout", std::move(top))
        .add("back_btn", button(onBackMainMap))
        .add("btn_layout", std::move(buttons))
        .add("panel_layout", WidgetDesc::of("Layout").add("Panel_68", WidgetDesc::of("Layout")))
        .add("player_tmp", WidgetDesc::of("Layout")
                               .add("img", WidgetDesc::of("ImageView"))
                               .add("seat_img", WidgetDesc::of("ImageView")))
        .add("boss_tmp", WidgetDesc::of("Layout")
                             .add("img", WidgetDesc::of("ImageView"))
                             .add("name", WidgetDesc::of("Label")))
        .add("chest_tmp", WidgetDesc::of("Layout")
                              .add("img", WidgetDesc::of("ImageView"))
                              .add("open_img", WidgetDesc::of("ImageView")))
        .add("effect_layout", WidgetDesc::of("Layout")
                                  .add("bg", WidgetDesc::of("Layout"))
                                  .add("start_img", WidgetDesc::of("ImageView"))
                                  .add("end_img", WidgetDesc::of("ImageView")));
    return root;
}

// The layout is drawn for a 960 screen: the root, the map area and the panel area take the rest
// of the height, and the top bar moves up with it.
void fitToScreen(Visit& v) {
    // Zero on screens no taller than the design, so nothing shrinks. At 1136 against 960 it is
    // 176: the areas grow by 176 and the top bar rises by 176.
    const double extra = std::max(0.0, platform::engine::Director::instance().designSize().height -
                                           kDesignHeight);
    v.root->setContentSize(v.root->contentSize().width, v.root->contentSize().height + extra);
    for (const char* path : {"map_layout", "panel_layout", "panel_layout/Panel_68", "effect_layout",
                             "effect_layout/bg"}) {
        if (const ui::WidgetPtr w = at(path))
            w->setContentSize(w->contentSize().width, w->contentSize().height + extra);
    }
    for (const char* path : {"top_layout", "effect_layout/start_img", "effect_layout/end_img"}) {
        // The effect pictures rise by half, which keeps them in the middle of the grown area: 88
        // for an extra of 176.
        const double by = std::string(path) == "top_layout" ? extra : extra / 2;
        if (const ui::WidgetPtr w = at(path)) w->setPosition(w->position().x, w->position().y + by);
    }
}

// The dungeon's row: the map's size, walls, picture and time limit.
bool readMap(Visit& v) {
    const std::int64_t id = module().room.battleTmpId;
    const auto* row = common::template_::gamedata::row("multiBattle", id);
    if (!row) {
        core::print("multiBattle map: no dungeon row " + std::to_string(id) + "; empty map");
        return false;
    }
    const auto size = data::multiBattle::decodeSize(row->text("map_size"));
    // The walls are decoded against the size, so they are not tried without one. The grid is
    // filled only when both are usable; otherwise it stays as it was and the answer is false.
    const auto walls = size ? data::multiBattle::decodeWalls(row->text("wall_flag"), *size)
                            : std::nullopt;
    if (!size || !walls) {
        core::print("multiBattle map: dungeon row " + std::to_string(id) + " has no usable map");
        return false;
    }
    v.grid = {*size, *walls};
    v.timeLimit = row->integer("time_limit");
    v.tileMap->setName("tiled/" + row->text("tmx_res") + ".tmx");
    return true;
}

void addChests(Visit& v) {
    const ui::WidgetPtr tmp = at("chest_tmp");
    if (!tmp) return;
    for (const mb::Chest& chest : module().room.chestList) {
        // Opened chests and those off the grid get no figure. Later handlers look figures up by id
        // and have to cope with finding none.
        if (chest.isOpen || !mm::inside(v.grid, {chest.posX, chest.posY})) continue;
        NodePtr figure = ui::cloneNode(*tmp);
        figure->setName("chest_" + std::to_string(chest.id));
        figure->setVisible(!v.mini);
        figure->setAnchorPoint(0, 0);
        figure->setPosition(cornerOf({chest.posX, chest.posY}));
        v.touchLayer->addChild(figure, kFigureZ);
        v.chests[chest.id] = figure;
    }
}

void addBosses(Visit& v) {
    const ui::WidgetPtr tmp = at("boss_tmp");
    if (!tmp) return;
    const mb::Room& room = module().room;
    for (const mb::Boss& boss : room.bossList) {
        const Cell cell{boss.posX, boss.posY};
        // A boss in a cell that isChest reports gets no figure, so the chest is what the player
        // sees there. Its data stays in the room, and touchHandler still finds it.
        if (boss.isDead || !mm::inside(v.grid, cell) || mm::isChest(room, cell)) continue;
        NodePtr figure = ui::cloneNode(*tmp);
        figure->setName("boss_" + std::to_string(boss.id));
        figure->setVisible(!boss.isHide && !v.mini);
        figure->setAnchorPoint(0, 0);
        figure->setPosition(cornerOf(cell));
        const auto* row = common::template_::gamedata::row("multiBattlePoint", boss.templateId);
        // The boss is placed all the same, with an empty name, since it can still be fought.
        if (!row) printOnce("multiBattlePoint has no boss " + std::to_string(boss.templateId) + "; no name");
        for (const NodePtr& child : figure->children()) {
            if (child->name() == "name") child->setText(row ? row->text("name") : "");
        }
        v.touchLayer->addChild(figure, kFigureZ);
        v.bosses[boss.id] = figure;
    }
}

mb::Chest* chestById(std::int64_t id) {
    for (mb::Chest& chest : module().room.chestList) {
        if (chest.id == id) return &chest;
    }
    return nullptr;
}

mb::Boss* bossById(std::int64_t id) {
    for (mb::Boss& boss : module().room.bossList) {
        if (boss.id == id) return &boss;
    }
    return nullptr;
}

void enterMap(const mb::Room& room) {
    // The room is stored before the scene changes, because create draws the map from it. If the
    // map is the current scene already, no change is asked for and the data alone is replaced.
    module().room = room;
    chat::hideVideo();
    if (sceneManager::currentScene() != kMapScene) sceneManager::change(kMapScene);
}

// ---- The return --------------------------------------------------------------------------------

// The room scene's closing check: the game page and "checkAlreadyInRoom".
void check() {
    chat::onSelected(2);
    mb::gameAction(Json{{"action", "checkAlreadyInRoom"}});
}

void afterBox(const std::string& text) {
    if (sceneManager::SceneModule* room = sceneManager::Scene(sceneManager::SceneType::chatScene)) {
        // The box waits until the room scene has loaded and then half a second more. The text is
        // copied into both callbacks, as the caller is long gone when they run.
        room->afterLoadingEnd = [text] {
            platform::engine::Director::instance().scheduler().scheduleOnce(
                [text] {
                    popup::messageBox(text);
                    check();
                },
                0.5);
        };
    }
}

// Leaves the map for the room scene and picks what to show there from the report and isDead.
// Without a current room it does nothing and the report stays stored.
void toTheSpace(bool isDead) {
    if (!logic::userdata::data().currentRoom) return;
    // The report is read before the map scene goes: its exit drops whatever is left.
    std::optional<Json> report = std::move(module().result);
    // A moved-from optional still counts as holding a value, so it is emptied by hand.
    module().result.reset();
    // Three cases are kept apart for returnStep: no report, or one that is no object, gives no
    // value; a report without a whole-number winType gives -1; otherwise its own number is used.
    std::optional<std::int64_t> winType;
    if (report && report->is_object()) {
        const auto found = report->find("winType");
        winType = found != report->end() && found->is_number_integer() ? found->get<std::int64_t>()
                                                                        : std::int64_t{-1};
    }
    sceneManager::change(sceneManager::SceneType::chatScene);
    const mm::ReturnStep step = mm::returnStep(winType, isDead);
    switch (step) {
        case mm::ReturnStep::none:
            break;
        case mm::ReturnStep::resultPane:
            pveResult::state().info = *report;
            if (sceneManager::SceneModule* room = sceneManager::Scene(sceneManager::SceneType::chatScene))
                room->afterLoadingEnd = [] { chat::enterPveResult(); };
            break;
        default:
            afterBox(mm::returnText(step));
            break;
    }
}

}  // namespace

// ---- Module state ------------------------------------------------------------------------------

mb::Room& roomData() { return module().room; }
const std::optional<Json>& resultInfo() { return module().result; }
std::int64_t& unreadCnt() { return module().unread; }
std::optional<Key>& autoMovePos() { return module().target; }
bool isBuilt() { return module().built.has_value(); }
bool isMoving() { return visit() && visit()->moving; }
bool miniMapOn() { return visit() && visit()->mini; }
bool startEffectFlag() { return visit() && visit()->startEffect; }
Panel openPanel() { return visit() ? visit()->panel : Panel::none; }

const WidgetDesc& widget() {
    static const WidgetDesc none;
    return visit() ? visit()->widget : none;
}
NodePtr tileMap() { return visit() ? visit()->tileMap : nullptr; }
NodePtr touchLayer() { return visit() ? visit()->touchLayer : nullptr; }
NodePtr playerFigure(std::int64_t charId) {
    if (!visit()) return nullptr;
    const auto found = visit()->figures.find(charId);
    return found == visit()->figures.end() ? nullptr : found->second;
}
NodePtr chestFigure(std::int64_t chestId) {
    if (!visit()) return nullptr;
    const auto found = visit()->chests.find(chestId);
    return found == visit()->chests.end() ? nullptr : found->second;
}
NodePtr bossFigure(std::int64_t bossId) {
    if (!visit()) return nullptr;
    const auto found = visit()->bosses.find(bossId);
    return found == visit()->bosses.end() ? nullptr : found->second;
}
// Uses the same index as refreshBlackShadow. The check against the grid comes first, since cell
// (0, 1) would otherwise count below the first square.
NodePtr fogSquare(std::int64_t x, std::int64_t y) {
    Visit* v = visit();
    if (!v || v->fog.empty() || !mm::inside(v->grid, {x, y})) return nullptr;
    return v->fog[static_cast<std::size_t>((y - 1) * v->grid.size.w + (x - 1))];
}

// ---- Lifecycle ---------------------------------------------------------------------------------

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule m;
    m.path = "scene/multiBattle/main";
    m.create = create;
    m.enter = [] {};
    // Runs what was left in afterLoadingEnd for the map; backToRoom relies on it to play the end
    // effect once the scene is up.
    m.enterTransitionFinish = [] { sceneManager::runAfterLoadingEnd(kMapScene); };
    m.exitTransitionStart = [] {};
    m.exit = exit;
    return m;
}

// Builds a visit from the stored room and answers its root, or null when the layout can't be
// loaded. Most helpers reach the visit through visit(), so it is put in place before the first
// widget is looked up.
NodePtr create() {
    if (isBuilt()) exit();
    Module& m = module();
    ++m.visits;
    m.built.emplace();
    Visit& v = *m.built;
    v.widget = tree();
    v.root = tool::loadWidget(kLayout, v.widget, nullptr, std::nullopt, true);
    if (!v.root) {
        m.built.reset();
        return nullptr;
    }
    life().attach(v.root);
    // Has to come before the map area's size is read below: the view is centred and clamped with
    // the stretched height.
    fitToScreen(v);
    const ui::WidgetPtr area = at("map_layout");
    v.touchLayer = at("map_layout/touch_layout");
    v.width = area ? area->contentSize().width : 0;
    v.height = area ? area->contentSize().height : 0;
    // Made before readMap, which names it after the row's tmx_res.
    v.tileMap = platform::engine::Node::create(platform::engine::NodeKind::Node, "tiled");
    v.tileMap->setAnchorPoint(0, 0);
    const bool mapped = readMap(v);
    const double w = static_cast<double>(v.grid.size.w) * mm::kCellPixels;
    const double h = static_cast<double>(v.grid.size.h) * mm::kCellPixels;
    if (area && v.touchLayer) {
        v.tileMap->setContentSize(w, h);
        // The negative order puts the ground below the touch layer with its figures.
        area->addChild(v.tileMap, -1);
        v.touchLayer->setAnchorPoint(0, 0);
        v.touchLayer->setContentSize(w, h);
        v.touchLayer->setUserData(ui::kMeantToOverflow,
                                  std::string("the map is larger than its area and scrolls"));
        // Without a usable grid a tap couldn't be turned into a cell, so the layer takes no
        // touches.
        if (mapped) {
            std::static_pointer_cast<ui::Widget>(v.touchLayer)->setTouchEnabled(true);
            std::static_pointer_cast<ui::Widget>(v.touchLayer)->addTouchEventListener(onLayerTouch);
        }
    }
    refreshUnread();
    // All entries are hidden first; addPlayerToMap shows those whose seat is taken.
    for (int seat = 1; seat <= mb::kSeats; ++seat) {
        if (const ui::WidgetPtr entry = seatEntry(seat)) entry->setVisible(false);
    }
    if (mapped && v.touchLayer) {
        // Placing the own player also builds the fog and centres the view.
        for (const auto& [seat, player] : m.room.playerList) addPlayerToMap(player);
        addChests(v);
        addBosses(v);
    }
    if (const ui::WidgetPtr back = at("back_btn")) {
        back->setVisible(false);
        back->setTouchEnabled(false);
    }
    setPanelLayoutVisible(false);
    // The listeners are in place before the timer is opened, so its first event finds them.
    life().listen("REFRESH_MULTI_BATTLE_TIME", [](const std::vector<Json>&) { onTimeTick(); });
    life().listen("MULTI_BATTLE_TIME_UP", [](const std::vector<Json>&) { onTimeUp(); });
    logic::cdTimer::openMultiBattleEndTimer(m.room.endTime);
    return v.root;
}

// Ends the visit and what hangs on it: listeners, timer, panel, slides, report and walking target.
// The room and the unread count stay for the next visit. It can run with nothing built, and then
// still clears the report and the target.
void exit() {
    Module& m = module();
    life().exit();
    logic::cdTimer::closeMultiBattleEndTimer();
    if (m.built) {
        // The panel is closed while the visit is still there, since exitPanel reads from it which
        // one is open.
        exitPanel();
        auto& actions = platform::engine::Director::instance().actionManager();
        for (const auto& [id, slide] : m.built->slides) {
            if (slide) actions.stopAction(slide);
        }
        stopViewMoves();
    }
    // The visit is taken out first: taking the root off the stage can run this exit again.
    std::optional<Visit> gone = std::move(m.built);
    // Moving out leaves the optional engaged, so without this isBuilt would go on answering true.
    m.built.reset();
    ++m.visits;
    m.result.reset();
    m.target.reset();
    if (gone && gone->root) {
        gone->root->removeFromParent();
        tool::cleanWidgetRef(gone->widget);
    }
}

// ---- The map -----------------------------------------------------------------------------------

void touchHandler(std::int64_t x, std::int64_t y) {
    Module& m = module();
    m.target = Key{x, y};
    Visit* v = visit();
    if (!v) return;
    const mb::Player* own = getPlayer(ownCharId());
    if (!own || !v->figures.count(own->charId)) return;
    const Cell from = cellOf(*own);
    if (from == Cell{x, y} || v->moving) return;
    const Cell target{x, y};
    // The search is tried with its last argument true and, if that finds no step, again with
    // false. When both fail nothing is sent.
    std::optional<Cell> step = mm::autoMove(v->grid, m.room, from, target, true);
    if (!step) step = mm::autoMove(v->grid, m.room, from, target, false);
    if (!step) return;
    // The walk ends with this step, so the target goes before it is sent. On the way from (2, 2)
    // to (4, 2), a step to (3, 2) keeps the target, and the next one, to (4, 2), clears it.
    if (*step == target) m.target.reset();
    const mb::Boss* boss = mm::isBoss(m.room, *step);
    const bool liveBoss = boss && !boss->isDead;
    const Cell cell = *step;
    // Clearing the target keeps a later continueWalk from running into the same wall and opening
    // the box again.
    if (mm::isWall(v->grid, cell)) {
        popup::messageBox("不能移动至墙壁区域");
        m.target.reset();
    } else if (mm::isChest(m.room, cell) && (!boss || liveBoss)) {
        // The answer may come after the map was left, so confirming is bound to this visit.
        // Refusing gives up the target and with it the rest of the walk.
        popup::messageBox("是否打开宝箱?", {whileVisit([cell] { sendStep(cell); }),
                                            [] { module().target.reset(); }, "确认", "取消"});
    } else if (liveBoss) {
        popup::messageBox("是否攻打?", {whileVisit([cell] { sendStep(cell); }), {}, "确认", "取消"});
    } else {
        sendStep(cell);
    }
}

void onMiniMap() {
    if (!isBuilt()) return;
    // An open panel is closed before the view switches, so it doesn't lie over the mini-map.
    exitPanel();
    changeMapState();
}

void onBackMainMap() {
    if (miniMapOn()) changeMapState();
}

// ---- Entering and events -----------------------------------------------------------------------

void onEnterMultiBattleRoomSucceed(const mb::Room& room) { enterMap(room); }

void onUserEnterMultiBattleRoom(const mb::Player& player) {
    // Stored first, so the player is drawn by the next create even when no map is built now.
    module().room.playerList[player.seat] = player;
    if (isBuilt()) addPlayerToMap(player);
}

void onExitMultiBattleSucceed(bool flag) {
    // The flag is turned round on the way: true goes straight to the room, false plays the end
    // effect first.
    if (isBuilt()) backToRoom(false, !flag);
}

namespace {
void leaveSeat(const mb::Player& player) {
    auto& seats = module().room.playerList;
    const auto seated = seats.find(player.seat);
    // The character is compared as well as the seat, so a message about someone who left can't
    // remove a player who has since taken that seat.
    if (seated == seats.end() || seated->second.charId != player.charId) return;
    // Copied before the erase, because the entry is gone when the seat and the id are needed for
    // the figure.
    const mb::Player left = seated->second;
    seats.erase(seated);
    if (isBuilt()) removePlayerFromMap(left);
}

// Common path of own and other moves: the room data is updated in any case, and the figure if the
// map is built. An unknown character is ignored.
void moved(std::int64_t charId, std::int64_t x, std::int64_t y, std::int64_t state) {
    mb::Player* player = getPlayer(charId);
    if (!player) return;
    player->posX = x;
    player->posY = y;
    player->state = state;
    if (isBuilt()) updatePlayerPosition(*player, true);
}
}  // namespace

void onUserExitMultiBattle(const mb::Player& player) { leaveSeat(player); }
void onMultiBattlePlayerDead(const mb::Player& player) { leaveSeat(player); }

void onMultiBattlePlayerReborn(const mb::Player& player) {
    module().room.playerList[player.seat] = player;
    if (!isBuilt()) return;
    // A death normally removed the seat and the figure, so the player is usually added afresh. A
    // figure still standing is moved instead.
    if (visit()->figures.count(player.charId)) {
        updatePlayerPosition(player, true);
    } else {
        addPlayerToMap(player);
    }
}

void onMultiBattleMoveSucceed(std::int64_t x, std::int64_t y, std::int64_t state) {
    moved(ownCharId(), x, y, state);
}

void onMultiBattleUserMove(std::int64_t charId, std::int64_t x, std::int64_t y,
                           std::int64_t state) {
    moved(charId, x, y, state);
}

void onChangePlayerState(std::int64_t charId, std::int64_t state) {
    mb::Player* player = getPlayer(charId);
    if (!player) return;
    player->state = state;
    if (isBuilt()) refreshPlayerState(*player);
}

void onMultiBattleChestOpen(std::int64_t charId, std::int64_t chestId,
                            const std::map<std::int64_t, std::int64_t>& itemMap) {
    Visit* v = visit();
    mb::Chest* chest = chestById(chestId);
    if (!v || !chest) return;
    chest->isOpen = true;
    if (const auto found = v->chests.find(chestId); found != v->chests.end()) {
        const NodePtr figure = found->second;
        // Forgotten at once, so leaving the mini-map during the fade doesn't show it again. The
        // touch layer keeps the node alive until it is removed.
        v->chests.erase(found);
        NodePtr opened;
        for (const NodePtr& child : figure->children()) {
            if (child->name() == "img") child->setVisible(false);
            if (child->name() == "open_img") opened = child;
        }
        const std::weak_ptr<platform::engine::Node> weak = figure;
        const auto gone = [weak] {
            if (const auto held = weak.lock()) held->removeFromParent();
        };
        if (opened) {
            opened->setVisible(true);
            opened->runAction(act::sequence({act::fadeOut(0.5), act::callFunc(whileVisit(gone))}));
        } else {
            // Without an open picture there is nothing to fade, so the chest vanishes immediately.
            gone();
        }
    }
    module().room.itemMap = itemMap;
    if (charId == ownCharId()) {
        if (const auto tip = data::multiBattleChest::openTip(chest->templateId)) tips::create(*tip);
        // The walk was held up by the question about the chest; with the chest marked open, it can
        // go on to a target behind it.
        continueWalk();
    } else if (const mb::Player* opener = getPlayer(charId)) {
        tips::create("「" + opener->charName + "」打开了宝箱");
    }
}

void onMultiBattleMonsterKilledChange(const std::map<std::int64_t, std::int64_t>& monsterMap) {
    module().room.monsterMap = monsterMap;
}

void onMultiBattleBossFound(std::int64_t bossId) {
    mb::Boss* boss = bossById(bossId);
    if (!boss) return;
    // Recorded even without a map, so a later create shows the boss from the start.
    boss->isHide = false;
    Visit* v = visit();
    if (!v) return;
    if (const auto tip = data::multiBattlePoint::foundTip(boss->templateId)) tips::create(*tip);
    // In the mini-map the figure stays hidden; with isHide cleared, changeBossChestVisible shows
    // it on return.
    if (const NodePtr figure = bossFigure(bossId)) figure->setVisible(!v->mini);
}

void onMultiBattleBossRun(std::int64_t bossId, std::int64_t posX, std::int64_t posY) {
    mb::Boss* boss = bossById(bossId);
    if (!boss) return;
    boss->posX = posX;
    boss->posY = posY;
    Visit* v = visit();
    const NodePtr figure = bossFigure(bossId);
    if (!v || !figure) return;
    // The new place is stored above in any case, but a cell off the grid has no corner to stand
    // on, so the figure is hidden instead of moved.
    if (mm::inside(v->grid, {posX, posY})) {
        figure->setPosition(cornerOf({posX, posY}));
    } else {
        core::print("multiBattle map: boss " + std::to_string(bossId) + " ran off the map");
        figure->setVisible(false);
    }
}

void onMultiBattleBossKilled(std::int64_t bossId) {
    mb::Boss* boss = bossById(bossId);
    if (!boss) return;
    boss->isDead = true;
    if (const NodePtr figure = bossFigure(bossId)) {
        figure->removeFromParent();
        visit()->bosses.erase(bossId);
    }
}

void onMultiBattleChat(const Json& line) {
    // Kept whether or not the panel is open, because onChat fills a newly opened panel from this
    // list.
    module().room.messageList.push_back(line);
    if (openPanel() == Panel::chat) {
        easyChat::addMessage(line, true);
        return;
    }
    // Counts while no map is built too; create shows the number through refreshUnread.
    ++module().unread;
    if (isBuilt()) refreshUnread();
}

// The answer to onTeam's request, and the point where the team panel opens. The spinner is closed
// even if the map has been left meanwhile, or it would stay on screen.
void onMultiBattleTeamList(const Json& teams) {
    popup::closeSpinner(true);
    if (!isBuilt()) return;
    // Another panel may have been opened while the answer was on its way.
    exitPanel();
    host(team::create(teams));
    team::initView();
    visit()->panel = Panel::team;
    setPanelLayoutVisible(true, 200, 200);
}

void onMultiBattleBuySucceed(const mb::Buff& buff) {
    if (mb::Player* own = getPlayer(ownCharId())) own->buffList.push_back(buff);
    logic::event::pushEvent("BUFF_CHANGE");
}

// Stores the room as the fight left it and picks the way on from its status. A missing isDead
// counts as not dead.
void onEndMultiBattleFight(const mb::Room& room, std::optional<bool> isDead) {
    switch (mm::afterFight(room.status, isDead.value_or(false))) {
        case mm::AfterFight::endWithEffect:
            module().room = room;
            backToRoom(false, true);
            break;
        case mm::AfterFight::leaveDead:
            module().room = room;
            backToRoom(true, false);
            break;
        case mm::AfterFight::reenter:
            enterMap(room);
            break;
    }
}

void onEndMultiBattle(const Json& result) { module().result = result; }

// Without the effect it goes to the room at once. With it, the map must be on screen: if it is,
// the effect plays now, otherwise the map scene is entered first. In both cases toTheSpace follows
// when the effect is over.
void backToRoom(bool isDead, bool effect) {
    if (!effect) {
        toTheSpace(isDead);
        return;
    }
    const auto then = [isDead] { toTheSpace(isDead); };
    if (isBuilt() && sceneManager::currentScene() == kMapScene) {
        playEffect("end", then);
        return;
    }
    // The hook is set before the scene changes, so it is waiting when the map has loaded.
    if (sceneManager::SceneModule* map = sceneManager::Scene(kMapScene))
        map->afterLoadingEnd = [then] { playEffect("end", then); };
    chat::hideVideo();
    sceneManager::change(kMapScene);
}

// ---- Side panels -------------------------------------------------------------------------------

namespace {
// A panel button: its own open panel closes; another open one closes before it opens.
bool takesTurn(Panel which) {
    Visit* v = visit();
    if (!v) return false;
    // Read before exitPanel, which sets the panel to none and would make the same button open it
    // again.
    const bool wasOpen = v->panel == which;
    exitPanel();
    return !wasOpen;
}
}  // namespace

void onChat() {
    if (!takesTurn(Panel::chat)) return;
    // Opening the panel counts as reading, so the badge goes before the lines are filled in.
    module().unread = 0;
    refreshUnread();
    const ui::WidgetPtr area = at("panel_layout");
    host(easyChat::create(area ? area->contentSize().height : 0, [](const std::string& text) {
        mb::gameAction(Json{{"action", "multiBattleChat"}, {"content", text}});
    }));
    // Replayed in order without scrolling. easyChat keeps 50 rows, so of 70 stored lines the last
    // 50 remain.
    for (const Json& line : module().room.messageList) easyChat::addMessage(line, false);
    visit()->panel = Panel::chat;
    setPanelLayoutVisible(true, 0, 200);
}

void onShop() {
    if (!takesTurn(Panel::shop)) return;
    host(shop::create());
    visit()->panel = Panel::shop;
    setPanelLayoutVisible(true, 200, 200);
}

void onTask() {
    if (!takesTurn(Panel::task)) return;
    host(task::create());
    task::initView();
    visit()->panel = Panel::task;
    setPanelLayoutVisible(true, 200, 200);
}

// Only asks for the list: the panel opens in onMultiBattleTeamList, and until then no panel counts
// as open.
void onTeam() {
    if (!takesTurn(Panel::team)) return;
    popup::openSpinner();
    mb::gameAction(Json{{"action", "getTeamList"}});
}

// Shows or hides the panel area with its inner part. Touches are switched along with visibility,
// so the hidden area doesn't catch taps meant for the map. The opacities apply when showing and
// are ignored when hiding.
void setPanelLayoutVisible(bool flag, double opacity1, double opacity2) {
    const ui::WidgetPtr area = at("panel_layout");
    const ui::WidgetPtr inner = at("panel_layout/Panel_68");
    for (const ui::WidgetPtr& w : {area, inner}) {
        if (!w) continue;
        w->setVisible(flag);
        w->setTouchEnabled(flag);
    }
    if (!flag) return;
    if (const auto layout = std::dynamic_pointer_cast<ui::Layout>(area)) layout->setBackgroundOpacity(opacity1);
    if (const auto layout = std::dynamic_pointer_cast<ui::Layout>(inner)) layout->setBackgroundOpacity(opacity2);
}

void exitPanel() {
    Visit* v = visit();
    // Without a map or an open panel there is nothing to do, so callers needn't check first.
    if (!v || v->panel == Panel::none) return;
    switch (v->panel) {
        case Panel::chat: easyChat::exit(); break;
        case Panel::shop: shop::exit(); break;
        case Panel::task: task::exit(); break;
        case Panel::team: team::exit(); break;
        case Panel::none: break;
    }
    v->panel = Panel::none;
    setPanelLayoutVisible(false);
}

// The badge is hidden at zero and stops at 99, so 120 unread lines show as 99 while the count
// itself goes on.
void refreshUnread() {
    const ui::WidgetPtr badge = at("btn_layout/chat_btn/num_bg");
    if (!badge) return;
    const std::int64_t count = module().unread;
    badge->setVisible(count > 0);
    if (const ui::WidgetPtr number = at("btn_layout/chat_btn/num_bg/num_atlas"))
        number->setText(std::to_string(std::min<std::int64_t>(count, 99)));
}

void reset() {
    // The exit comes first, while the module still holds the visit whose nodes and timer it must
    // take down. Replacing the module then also clears the room and the unread count, which exit
    // keeps.
    exit();
    module() = Module{};
}

TAVO_RESET(reset);

}  // namespace scene::multiBattle::main
