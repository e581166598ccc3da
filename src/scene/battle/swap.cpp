// The board view and the link input; see swap.h.
#include "scene/battle/swap.h"
#include "platform/resets.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

#include "battle/core.h"
#include "scene/battle/scene.h"
#include "scene/battle/sceneFighters.h"
#include "scene/battle/sceneDamage.h"
#include "scene/battle/sceneHost.h"
#include "scene/battle/sceneTurns.h"
#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite.h"

namespace battle::swap {
namespace {

namespace act = platform::engine::action;
using platform::engine::Node;
using platform::engine::Sprite;

// Draw order among the panel's children: tiles at 2, bonus sparkles at 3, link segments at 5,
// target bursts at 6, and the clip node far above them. kBombOverlayZ is not part of this scale,
// because the bomb overlay is a child of its tile and is ordered only within it.
constexpr int kTileZ = 2;
constexpr int kSparkleZ = 3;
constexpr int kSegmentZ = 5;
constexpr int kBombOverlayZ = 10;
constexpr int kClipZ = 1002;
// Hit-test factors multiply the finger's offset from the tile centre, so a smaller factor means a
// larger touch area. The hexagon reaches 47 to the right; with 0.9 a touch counts up to about 52,
// with 0.7 up to about 67, and with 1 it is the exact outline.
constexpr double kFirstTouchFactor = 0.9;
constexpr double kExtendFactor = 0.7;
constexpr double kBackFactor = 1;
constexpr double kCoverDelay = 0.1;
constexpr double kUnselectSoundDelay = 0.3;
constexpr double kBadgeRise = 60;
// Each row starts this much later than the one before: row 1 waits 0.07 s and row 5 waits 0.35 s.
constexpr double kEntranceRowDelay = 0.07;
constexpr double kEntranceMove = 0.09;
constexpr double kEntranceStartX = -100;
constexpr const char* kTooShortSound = "system_27";
constexpr const char* kIcePicture = "dispel/fyIcon.png";
constexpr const char* kBurstPicture = "dispel/mzj01.png";
// The select tone of a link's first tile, as for an empty path.
constexpr const char* kTargetSound = "system_26";
constexpr int kBurstZ = 6;
constexpr double kBurstPulse = 1;
constexpr double kBurstPulseScale = 0.7;
constexpr double kSquash = 0.07;

// A picture node centred on its position.
NodePtr picture(const std::string& name, const std::string& texture = {}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setName(name);
    sprite->setAnchorPoint(0.5, 0.5);
    if (!texture.empty()) sprite->setTexture(texture);
    return sprite;
}

// Dereferences the scene's timer group without a check, so the group must exist before anything
// here starts or cancels a timer.
platform::engine::TimerGroup& timers() { return *::battle::scene::state().timers; }

// A tile stores only its row and column and looks its cell up afresh on each call, so its look
// follows the current board data. Null means there is no board data or no such cell, and callers
// must check for it.
const swapLogic::cell* cellOf(const tileView& tile) {
    const State& s = state();
    if (!s.SwapData) return nullptr;
    return swapLogic::getCell(*s.SwapData, tile.row, tile.col);
}

// The image of a tile at rest: bonus, bomb or plain.
std::string restImage(const swapLogic::cell& cell) {
    const conf::SwapKind* kind = conf::swapList(cell.type);
    if (!kind) return {};
    // The bonus picture wins over the bomb picture. A cell that is both shows path3, and the bomb
    // is then visible only through the overlay of setBombEffect.
    if (cell.streng) return std::string(kind->path3);
    if (cell.bomb) return std::string(kind->bombPath);
    return std::string(kind->path);
}

std::string selectedImage(const swapLogic::cell& cell) {
    const conf::SwapKind* kind = conf::swapList(cell.type);
    if (!kind) return {};
    // A bonus tile has the same picture selected and at rest; only its scale and the spin show
    // that it is in the link.
    if (cell.streng) return std::string(kind->path3);
    if (cell.bomb) return std::string(kind->bombPath2);
    return std::string(kind->path2);
}

// An empty name means no picture is known for the cell; the tile then keeps the texture it has.
void showImage(const tileView& tile, const std::string& image) {
    if (tile.obj && !image.empty()) tile.obj->setTexture(image);
}

void refreshBomb(tileView& tile) {
    if (const swapLogic::cell* cell = cellOf(tile)) setBombEffect(tile, *cell);
}

// A tile back at rest at once: scale 1, bomb overlay refreshed, upright.
void settle(tileView& tile) {
    if (!tile.obj) return;
    // Actions must stop before the scale and rotation are set, or a running one would overwrite
    // both on its next step.
    tile.obj->stopAllActions();
    tile.obj->setScale(1);
    refreshBomb(tile);
    tile.obj->setRotation(0);
}

// The animated return of a tile that left the path.
void animateBack(const TilePtr& tile) {
    if (!tile->obj) return;
    tile->obj->stopAllActions();
    // The tile holds its node and the node holds its actions, so a shared pointer captured in the
    // action would close an ownership cycle while it runs.
    std::weak_ptr<tileView> weak = tile;
    tile->obj->runAction(act::spawn(
        {act::sequence({act::easeIn(act::scaleTo(0.1, 1.08), 1),
                        act::easeOut(act::scaleTo(0.05, 1), 1), act::callFunc([weak] {
                            // The scaling lasts 0.15 s and the turn only 0.1 s, so settle stops
                            // nothing unfinished here. It also brings the rotation from -360 back
                            // to 0, which later turns start from.
                            if (auto t = weak.lock()) settle(*t);
                        })}),
         act::sequence({act::rotateTo(0.05, -180), act::rotateTo(0.05, -360)})}));
}

void removeSegment(tileView& tile) {
    // A tile owns the segment that leads to it from the previous tile of the link. The first tile
    // has none, so a null path is normal.
    if (tile.path) tile.path->removeFromParent();
    tile.path = nullptr;
}

// The rotation of a link segment: the step's direction measured clockwise from the +x axis.
double segmentRotation(const tileView& from, const tileView& to) {
    // atan2 measures counter-clockwise and the node's rotation clockwise, hence the minus sign. A
    // step up and right at 60 degrees gives -60 and becomes 300; a step straight right stays 0.
    const double degrees = -std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
    return degrees < 0 ? degrees + 360 : degrees;
}

// Returns a separate list of shared pointers, so a caller's loop keeps its tiles alive and does
// not depend on iconList staying unchanged.
std::vector<TilePtr> allTiles() {
    std::vector<TilePtr> tiles;
    for (const auto& [row, columns] : state().iconList)
        for (const auto& [col, tile] : columns) tiles.push_back(tile);
    return tiles;
}

// The world point in the panel's own coordinates.
Vec2 panelPoint(Vec2 world) {
    const NodePtr& panel = state().panel;
    if (!panel) return world;
    const platform::engine::Affine m = panel->worldTransform();
    // Inverts the panel's transform by hand. With scale 2 and origin (100, 20), the world point
    // (140, 60) has offset (40, 40) and determinant 4, which gives (20, 20). A zero determinant,
    // as for a panel scaled to nothing, cannot be inverted, so the point is returned unchanged.
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0) return world;
    const double x = world.x - m.tx;
    const double y = world.y - m.ty;
    return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
}

// A point of the panel in the space of another node's parent (the badge stands on the root).
Vec2 placeFromPanel(Vec2 point, const Node& node) {
    // Goes from the panel to world space, then through the inverse of the parent's transform, and
    // last from the parent's corner to its own position space. The panel must exist; setHit keeps
    // to this because it gets here only with a selected tile, and init builds tiles only when
    // there is a panel.
    const Vec2 world = state().panel->worldTransform().apply(point);
    const Node* parent = node.parent();
    if (!parent) return world;
    const platform::engine::Affine m = parent->worldTransform();
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0) return world;
    const double x = world.x - m.tx;
    const double y = world.y - m.ty;
    const Vec2 corner{(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
    return parent->pointFromCorner(corner.x, corner.y);
}

// A cell that can take part in a link: on the board, not empty and not marked.
bool linkable(const swapLogic::cell* cell) {
    return cell && cell->type != swapLogic::emptyType && !cell->mark;
}

bool boardOpen() {
    const State& s = state();
    // Both link input and target choice go through this gate. Automatic play closes the board to
    // the finger even while panelTouch is set.
    return s.panel && s.SwapData && s.panelTouch && !::battle::scene::state().autoFlag;
}

bool localRound(std::optional<int64_t> teamId) {
    const auto& bf = ::battle::scene::state().bf;
    // A command without a team counts as not local, so a missing id cannot open the board.
    if (!bf || !teamId) return false;
    return *teamId == bf->selfTeamId && core::isSelfRound(*bf);
}

void playSound(const std::string& name) { AudioEngine::playEffect(name); }

}  // namespace

State& state() {
    // One object for the whole program. init and reset assign a fresh State into it, so a
    // reference taken earlier stays valid but sees the new contents.
    static State s;
    return s;
}

// ---- Geometry -----------------------------------------------------------------------------------

const std::array<Vec2, 6> pointList{
    {{-47, 20}, {0, 41}, {47, 20}, {47, -20}, {0, -41}, {-47, -20}}};

Vec2 tileCentre(int row, int col, double sx, double sy, double diffX, double diffY) {
    // Tiles in a row stand 2 * sqrt(3) * diffX apart, rows are 3 * diffY apart, and odd rows are
    // shifted right by half a pitch. With diffX 10 the pitch is about 34.6: row 1, column 1 lies
    // 17.3 right of sx and row 2, column 1 exactly at sx. Rows and columns count from 1.
    const double pitch = 2 * std::sqrt(3.0) * diffX;
    const double y = sy - diffY + row * 3 * diffY;
    const double x = row % 2 == 1 ? sx + (col - 0.5) * pitch : sx + (col - 1) * pitch;
    return {x, y};
}

// Areas by the cross product rather than from the side lengths: the side-length form can go a
// hair below zero for a point on a corner or an edge (the tile's own centre is a corner of every
// sector) and answer "outside" there; this one is exact for such points and the rule is the same.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const auto area = [](Vec2 u, Vec2 v, Vec2 w) {
        return std::fabs((v.x - u.x) * (w.y - u.y) - (w.x - u.x) * (v.y - u.y)) / 2;
    };
    // For a point inside, the three partial triangles add up to the whole one; outside, their sum
    // is larger. The tolerance absorbs floating-point rounding.
    return std::fabs(area(p, a, b) + area(p, b, c) + area(p, c, a) - area(a, b, c)) < 0.001;
}

// Returns the sector 1 to 6 that holds the point, or 0 outside the hexagon. Sector 1 lies between
// the first two corners, at the upper left, and the numbers run clockwise: 3 is the right side and
// 6 the left. On a shared edge the lower number wins, so the exact centre gives 1. onMove passes
// the result to conf::neighbour as a direction, so the order of pointList must match that
// numbering.
int sectorOf(Vec2 relative) {
    for (int i = 0; i < 6; ++i) {
        if (inTriangle(relative, pointList[static_cast<size_t>(i)],
                       pointList[static_cast<size_t>((i + 1) % 6)], {0, 0}))
            return i + 1;
    }
    return 0;
}

bool inTile(const tileView& tile, Vec2 point, double factor) {
    // Scales the offset instead of the hexagon. A point 50 to the right of the centre is outside
    // with factor 1, but with 0.9 it is tested as 45 and lies in sector 3.
    return sectorOf({(point.x - tile.x) * factor, (point.y - tile.y) * factor}) != 0;
}

double getRoateForRoate(int r) {
    if (r == 1) return 53;
    if (r == 2) return 127;
    return 0;
}

// ---- Building and looks -------------------------------------------------------------------------

void init(const NodePtr& widget, const NodePtr& cli, const NodePtr& bgTop, const NodePtr& hit,
          const NodePtr& hitLabel, std::shared_ptr<swapLogic::swapData> swapData, double sx,
          double sy, double diffX, double diffY, EndCall endCall) {
    State& s = state();
    // Pending timers have to be cancelled while their handles are still in the old state; after
    // the assignment of State{} below nothing could reach them.
    for (platform::engine::TimerHandle handle :
         {s.panelVisableHandler, s.cpuSelectEffectHandler, s.cpuSelectHandler})
        if (handle) timers().cancel(handle);
    for (const TilePtr& tile : allTiles()) {
        if (tile->unSelectEffectHandler) timers().cancel(tile->unSelectEffectHandler);
        // A star loop runs as an action of the panel and not of the tile, so removing the tile's
        // node would not end it.
        if (tile->starObj && tile->starObj->stop) tile->starObj->stop();
        if (tile->obj) tile->obj->removeFromParent();
        removeSegment(*tile);
    }
    if (s.clipPanel) s.clipPanel->removeFromParent();
    s = State{};
    s.panel = widget;
    s.top = bgTop;
    s.hit = hit;
    s.hitLabel = hitLabel;
    s.endCall = std::move(endCall);
    s.SwapData = std::move(swapData);
    s.sx = sx, s.sy = sy, s.diffX = diffX, s.diffY = diffY;
    // With the selection now empty this hides the badge, which may still be showing from the
    // previous board.
    setHit();
    // A new board starts closed to touch; it opens when canTouch(true) is called, for example by
    // the swapTouchStatus command.
    canTouch(false);
    if (!widget || !s.SwapData) return;
    for (int r = 1; r <= static_cast<int>(s.SwapData->list.size()); ++r) {
        // Row numbers start at 1 while the list starts at 0. Columns run from the row's own min to
        // its max, so rows may differ in length.
        const swapLogic::swapRow& row = s.SwapData->list[static_cast<size_t>(r - 1)];
        for (int c = row.min; c <= row.max; ++c) {
            auto tile = std::make_shared<tileView>();
            tile->row = r;
            tile->col = c;
            const Vec2 centre = tileCentre(r, c, sx, sy, diffX, diffY);
            tile->x = centre.x;
            tile->y = centre.y;
            // The half-pitch shift of odd rows changes which columns are adjacent, so each parity
            // has its own neighbour table.
            tile->nextPos = r % 2 == 0 ? &conf::nextPos : &conf::nextPos2;
            tile->obj = picture("tile_" + std::to_string(r) + "_" + std::to_string(c));
            tile->obj->setPosition(widget->pointFromCorner(centre.x, centre.y));
            widget->addChild(tile->obj, kTileZ);
            s.iconList[r][c] = tile;
        }
    }
    // Touch is wired only if the panel is a ui widget; a plain node still shows the board but
    // receives no link input from here.
    if (auto panel = std::dynamic_pointer_cast<platform::engine::ui::Widget>(widget)) {
        panel->setTouchEnabled(true);
        panel->addTouchEventListener(
            [](platform::engine::ui::TouchEvent event, const platform::engine::ui::Touch& touch) {
                onTouch(platform::engine::ui::touchEventName(event), touch.location);
            });
    }
    // Sets the pictures without starting sparkles, then the tiles are hidden until swapComing or
    // swapVisiable shows them.
    setData(true);
    for (const TilePtr& tile : allTiles()) tile->obj->setVisible(false);
    // The clip shape is a clone of the given node, so the original keeps its place in its own
    // tree. Without one the clip node is created with no shape.
    auto clip = platform::engine::ClippingNode::create(cli ? platform::engine::ui::cloneNode(*cli)
                                                           : nullptr);
    if (cli) clip->setContentSize(cli->contentSize().width, cli->contentSize().height);
    clip->setAnchorPoint(0, 0);
    clip->setPosition(widget->pointFromCorner(0, 0));
    widget->addChild(clip, kClipZ);
    s.clipPanel = clip;
}

// Brings the tiles in line with the board data. starFlag true holds back new star loops: they
// sparkle at a tile's home place, which would look wrong while the tile is hidden or still sliding
// in. Loops that already run are left alone.
void setData(bool starFlag) {
    for (const TilePtr& tile : allTiles()) {
        const swapLogic::cell* cell = cellOf(*tile);
        // A tile whose cell is empty is skipped entirely, so it keeps whatever look it had.
        if (!cell || cell->type == swapLogic::emptyType || !tile->obj) continue;
        setBombEffect(*tile, *cell);
        tile->obj->setRotation(0);
        if (cell->streng) {
            showImage(*tile, restImage(*cell));
            // The starObj check makes repeated calls harmless: a tile that already sparkles does
            // not get a second loop.
            if (!tile->starObj && !starFlag) addStarEffect(*tile);
        } else {
            if (tile->starObj && tile->starObj->stop) tile->starObj->stop();
            tile->starObj = nullptr;
            showImage(*tile, restImage(*cell));
        }
        checkMarkStatus(*tile);
    }
}

// Three looks: marked with ice gets the ice overlay and a short shake, marked without ice turns
// grey, and unmarked loses the ice and returns to full colour.
void checkMarkStatus(tileView& tile) {
    const swapLogic::cell* cell = cellOf(tile);
    if (!cell || !tile.obj) return;
    if (cell->mark && cell->ice) {
        // setData runs this again and again; leaving here keeps the shake and the overlay to the
        // moment the ice appears.
        if (tile.iceObj) return;
        // The shake swings around the rotation the tile has now and ends on it, so it does not
        // straighten a turned tile.
        const double r = tile.obj->rotation();
        tile.obj->runAction(act::sequence({act::rotateTo(0.05, r + 15),
                                           act::rotateTo(0.05, r - 15), act::rotateTo(0.05, r)}));
        tile.iceObj = picture("ice", kIcePicture);
        const auto size = tile.obj->contentSize();
        tile.iceObj->setPosition(tile.obj->pointFromCorner(size.width / 2, size.height / 2));
        tile.obj->addChild(tile.iceObj);
    } else if (cell->mark) {
        tile.obj->setColor({128, 128, 128});
    } else {
        if (tile.iceObj) tile.iceObj->removeFromParent();
        tile.iceObj = nullptr;
        tile.obj->setColor({255, 255, 255});
    }
}

void setBombEffect(tileView& tile, const swapLogic::cell& cell) {
    if (!tile.obj) return;
    if (!cell.bomb) {
        if (tile.bombObj) tile.bombObj->removeFromParent();
        tile.bombObj = nullptr;
        return;
    }
    // The overlay and its endless pulse are created once and kept, so refreshes do not restart the
    // pulse. The pulse runs on the overlay itself and so survives stopAllActions on the tile.
    if (!tile.bombObj) {
        tile.bombObj = picture("bomb");
        const auto size = tile.obj->contentSize();
        tile.bombObj->setPosition(tile.obj->pointFromCorner(size.width / 2, size.height / 2));
        tile.obj->addChild(tile.bombObj, kBombOverlayZ);
        tile.bombObj->runAction(act::repeatForever(act::sequence(
            {act::easeIn(act::scaleTo(0.7, 1.1), 1), act::easeOut(act::scaleTo(0.7, 1), 1)})));
    }
    // Picture and angle are set on every call, because the cell behind the tile may have changed
    // its type or direction since the overlay was made.
    if (const conf::SwapKind* kind = conf::swapList(cell.type))
        tile.bombObj->setTexture(std::string(kind->path4));
    tile.bombObj->setRotation(getRoateForRoate(cell.roate));
}

// Starts the sparkle loop of a bonus tile. The tile holds the only lasting shared pointer to the
// StarLoop, while the panel's action holds weak ones; once the tile lets go, the action finds
// nothing and creates no more sparkles. The action itself leaves the panel through stop.
void addStarEffect(tileView& tile) {
    const NodePtr panel = state().panel;
    if (!panel) return;
    auto star = std::make_shared<StarLoop>();
    const double x = tile.x;
    const double y = tile.y;
    std::weak_ptr<StarLoop> weak = star;
    const std::weak_ptr<Node> weakPanel = panel;
    star->loop = panel->runAction(act::repeatForever(act::sequence(
        {act::delay(0.05), act::callFunc([weak, weakPanel, x, y] {
             auto loop = weak.lock();
             auto on = weakPanel.lock();
             // Checked every 0.05 s, but only one sparkle per tile lives at a time. A sparkle
             // lasts between 0.4 s (0.1 + 0.05 + 0.25) and 0.625 s (0.25 + 0.125 + 0.25), and the
             // next one follows at the first check after it is gone.
             if (!loop || !on || loop->sparkle.lock()) return;
             namespace rnd = platform::engine::random;
             NodePtr sparkle = picture("sparkle", std::string(conf::swapShake));
             armatureBlend(sparkle);
             sparkle->setPosition(
                 on->pointFromCorner(x + rnd::intIn(-20, 20), y + rnd::intIn(-30, 30)));
             sparkle->setRotation(rnd::intIn(0, 360));
             sparkle->setScale(rnd::intIn(500, 2000) / 1000.0);
             sparkle->setOpacity(0);
             on->addChild(sparkle, kSparkleZ);
             loop->sparkle = sparkle;
             const std::weak_ptr<Node> weakSparkle = sparkle;
             sparkle->runAction(act::sequence(
                 {act::easeIn(act::fadeIn(rnd::realIn(0.1, 0.25)), 1),
                  act::delay(rnd::realIn(0.05, 0.125)), act::easeOut(act::fadeOut(0.25), 1),
                  act::callFunc([weakSparkle] {
                      if (auto s = weakSparkle.lock()) s->removeFromParent();
                  })}));
         })})));
    // stop is stored inside the StarLoop it works on, so it captures that object weakly; a shared
    // pointer would keep the loop alive for good. It also removes a sparkle that is still fading.
    star->stop = [weak, weakPanel] {
        auto loop = weak.lock();
        if (!loop) return;
        if (auto on = weakPanel.lock(); on && loop->loop) on->stopAction(loop->loop);
        if (auto sparkle = loop->sparkle.lock()) sparkle->removeFromParent();
    };
    tile.starObj = star;
}

void armatureBlend(const NodePtr& node) {
    if (node) node->setBlendFunc(platform::engine::kAdditiveBlend);
}

void swapVisiable() {
    setData();
    for (const TilePtr& tile : allTiles())
        if (tile->obj) tile->obj->setVisible(true);
}

// ---- Entrance, cover and touch gate -------------------------------------------------------------

void allMoveEffect(std::function<void()> func) {
    const std::vector<TilePtr> tiles = allTiles();
    // With no tiles there would be no last arrival to trigger func, so it is called at once.
    if (tiles.empty()) {
        if (func) func();
        return;
    }
    // Counts the tiles still on their way, shared by all their actions. Stopping a tile's actions
    // during the entrance drops its countdown step, and func would then not run; so nothing should
    // touch the tiles until the entrance is over.
    auto left = std::make_shared<std::size_t>(tiles.size());
    auto done = std::make_shared<std::function<void()>>(std::move(func));
    for (const TilePtr& tile : tiles) {
        if (!tile->obj) {
            --*left;
            continue;
        }
        tile->obj->stopAllActions();
        refreshBomb(*tile);
        tile->obj->setRotation(0);
        tile->obj->setOpacity(255);
        // The target comes from the stored centre and not from the node's position, which an
        // interrupted earlier entrance may have left halfway.
        const Vec2 home = tile->obj->parent()
                              ? tile->obj->parent()->pointFromCorner(tile->x, tile->y)
                              : Vec2{tile->x, tile->y};
        tile->obj->setPosition(kEntranceStartX, home.y);
        // Row r arrives after 0.07 * r + 0.09 s, so row 1 is in place at 0.16 s and row 7 at 0.58
        // s.
        tile->obj->runAction(act::sequence(
            {act::delay(kEntranceRowDelay * tile->row),
             act::easeIn(act::moveTo(kEntranceMove, home), 1), act::callFunc([left, done] {
                 if (--*left == 0 && *done) {
                     // The callback is moved out and cleared before it is called, so it runs once
                     // and its captures are released with it.
                     auto once = std::move(*done);
                     *done = nullptr;
                     once();
                 }
             })}));
    }
    // Reached with a count of zero only when no tile had a node, since the moves themselves finish
    // later.
    if (*left == 0 && *done) (*done)();
}

void swapComing(std::function<void()> func) {
    // Looks first, without sparkles, then the slide. The second setData after the last arrival
    // starts the star loops, when the tiles stand where the sparkles appear.
    setData(true);
    for (const TilePtr& tile : allTiles())
        if (tile->obj) tile->obj->setVisible(true);
    allMoveEffect([func = std::move(func)] {
        setData();
        if (func) func();
    });
}

view::Answer swapComing(view::PlayState&, view::ViewCommand&) {
    // The handler answers stopAction at once, and startPlay is called when the last tile has
    // arrived, so later commands do not run over the entrance.
    swapComing([] { ::battle::scene::startPlay(); });
    return view::Answer::stopAction;
}

// Changes only the gate. Tiles already selected stay in selectList until onEnd clears them.
void canTouch(bool flag) { state().panelTouch = flag; }

void setPanelVisable(bool flag) {
    State& s = state();
    // A newer request replaces one still waiting, so of several calls within 0.1 s only the last
    // takes effect. The flag speaks of the panel, and the covering top node gets the opposite.
    if (s.panelVisableHandler) timers().cancel(s.panelVisableHandler);
    s.panelVisableHandler = timers().once(
        [flag] {
            // The timer has fired, so its handle is cleared; otherwise the next request would try
            // to cancel a timer that is over.
            state().panelVisableHandler = 0;
            if (state().top) state().top->setVisible(!flag);
        },
        kCoverDelay);
}

view::Answer panelVisable(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::panelVisable>(command);
    if (!payload) return view::Answer::goOn;
    // Covering the board is done for any team, and a missing flag counts as covering. Uncovering
    // needs the local team and its own round.
    if (!payload->flag.value_or(false)) {
        setPanelVisable(false);
    } else if (localRound(payload->teamId)) {
        setPanelVisable(true);
    }
    return view::Answer::goOn;
}

view::Answer swapTouchStatus(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::swapTouchStatus>(command);
    if (!payload) return view::Answer::goOn;
    // The same rule as for the cover: closing is unconditional, opening only for the local
    // player's round.
    if (!payload->flag.value_or(false)) {
        canTouch(false);
    } else if (localRound(payload->teamId)) {
        canTouch(true);
    }
    return view::Answer::goOn;
}

// ---- Link input ---------------------------------------------------------------------------------

void onTouch(const std::string& event, Vec2 location) {
    State& s = state();
    // An open target choice takes all touches, so no link can be started or extended until it is
    // closed.
    if (s.selectSwap) {
        onSelectSwapTouch(event, panelPoint(location));
        return;
    }
    // A cancelled touch ends a link in the same way as a released one.
    const bool ending = event == "releaseUp" || event == "cancelUp";
    if (!boardOpen()) {
        // A finger put down on a closed board never starts a link, not even once it opens.
        if (event == "pushDown" || ending) s.touch.start = false;
        return;
    }
    const Vec2 point = panelPoint(location);
    if (event == "pushDown") {
        s.touch = {true, point.x, point.y};
        onMove(point);
        return;
    }
    // Moves and releases count only after a press on an open board.
    if (!s.touch.start) return;
    // The release point is evaluated as well, so a tile first reached at the moment of lifting
    // still joins the link.
    onMove(point);
    if (ending) {
        s.touch.start = false;
        endSelect();
    }
}

// Applies one finger position to the link: at most one tile is added or removed per call. The
// order of the tests matters, as stepping back is tried before extending.
void onMove(Vec2 point) {
    State& s = state();
    if (!s.SwapData) return;
    std::vector<TilePtr>& path = s.selectList;
    // Touching the next-to-last tile takes the last one back. It needs two tiles, so sliding
    // cannot remove the first. The exact outline is used here, while extending uses an enlarged
    // one.
    if (path.size() >= 2 && inTile(*path[path.size() - 2], point, kBackFactor)) {
        unSelectItem();
        return;
    }
    if (path.empty()) {
        for (const TilePtr& tile : allTiles()) {
            if (tile->selected) continue;
            const swapLogic::cell* cell = cellOf(*tile);
            if (!linkable(cell) || !inTile(*tile, point, kFirstTouchFactor)) continue;
            // The sector tells towards which neighbour the finger leans. If that neighbour can be
            // linked and has a larger connectWeight, it becomes the first tile instead: pressing
            // the right side of a tile with weight 1 beside one with weight 3 takes the neighbour.
            // Equal weights keep the touched tile.
            const int sector = sectorOf({(point.x - tile->x) * kFirstTouchFactor,
                                         (point.y - tile->y) * kFirstTouchFactor});
            TilePtr taken = tile;
            if (const auto next = conf::neighbour(tile->row, tile->col, sector)) {
                const swapLogic::cell* other =
                    swapLogic::getCell(*s.SwapData, next->row, next->col);
                const TilePtr otherTile = tileAt(next->row, next->col);
                if (linkable(other) && otherTile && !otherTile->selected &&
                    other->connectWeight > cell->connectWeight)
                    taken = otherTile;
            }
            selectItem(taken);
            return;
        }
        return;
    }
    const TilePtr& last = path.back();
    const swapLogic::cell* lastCell = cellOf(*last);
    if (!lastCell) return;
    // Only the six neighbours of the last tile can join. Their enlarged touch areas overlap, and
    // the first direction that passes all tests wins.
    for (int direction = 1; direction <= 6; ++direction) {
        const auto next = conf::neighbour(last->row, last->col, direction);
        if (!next) continue;
        const TilePtr tile = tileAt(next->row, next->col);
        const swapLogic::cell* cell = swapLogic::getCell(*s.SwapData, next->row, next->col);
        // Skipping selected tiles keeps a path free of duplicates, so a link cannot cross itself
        // on a tile.
        if (!tile || tile->selected || !linkable(cell)) continue;
        if (!swapLogic::useJudge(lastCell->type, cell->type)) continue;
        if (!inTile(*tile, point, kExtendFactor)) continue;
        selectItem(tile);
        return;
    }
}

void selectItem(const TilePtr& tile) {
    State& s = state();
    const swapLogic::cell* cell = cellOf(*tile);
    if (!cell) return;
    // The flag mirrors membership in selectList; selectItem, unSelectItem and onEnd change both
    // together.
    tile->selected = true;
    showImage(*tile, selectedImage(*cell));
    s.selectList.push_back(tile);
    const std::size_t length = s.selectList.size();
    if (tile->unSelectEffectHandler) {
        // Back onto a tile whose unselect sound has not played yet: neither sound plays.
        timers().cancel(tile->unSelectEffectHandler);
        tile->unSelectEffectHandler = 0;
    } else {
        // The tone rises with the length and repeats after ten: length 1 plays system_17, length
        // 10 system_26 and length 11 system_17 again.
        playSound("system_" + std::to_string((length - 1) % 10 + 17));
    }
    // The first tile shows that the player is making a move, so the pending turn timer is stopped.
    // endSelect starts it again if the link turns out too short.
    if (length == 1) {
        ::battle::scene::stopSwapTimeCount();
        ::battle::scene::clickEffectRemoveFunc();
    }
    setHit();
    bombSelectEffect();
    // The segment lies halfway between the two centres and belongs to the newer tile, so taking
    // back the last tile removes exactly the segment leading to it.
    if (length >= 2) {
        const tileView& previous = *s.selectList[length - 2];
        if (const conf::SwapKind* kind = conf::swapList(cell->type)) {
            NodePtr segment = picture("line", std::string(kind->line));
            segment->setPosition(s.panel->pointFromCorner((previous.x + tile->x) / 2,
                                                          (previous.y + tile->y) / 2));
            segment->setScale(1);
            armatureBlend(segment);
            segment->setRotation(segmentRotation(previous, *tile));
            s.panel->addChild(segment, kSegmentZ);
            tile->path = segment;
        }
    }
    if (tile->obj) {
        // Clears what a previous return animation may have left running before the new one starts.
        // The tile then stays at scale 1.08 while selected.
        settle(*tile);
        tile->obj->runAction(act::spawn(
            {act::sequence({act::easeIn(act::scaleTo(0.2, 1.2), 1),
                            act::easeOut(act::scaleTo(0.1, 1.08), 1)}),
             act::sequence({act::rotateTo(0.1, 180), act::rotateTo(0.1, 360)})}));
    }
    updateSwapCntPercent();
}

void unSelectItem() {
    State& s = state();
    if (s.selectList.empty()) return;
    const TilePtr tile = s.selectList.back();
    // The tile leaves the list first, because the badge, the preview and the counter below are all
    // computed from selectList.
    s.selectList.pop_back();
    if (tile->unSelectEffectHandler) timers().cancel(tile->unSelectEffectHandler);
    std::weak_ptr<tileView> weak = tile;
    // The sound waits 0.3 s so that a quick return to the same tile can cancel it in selectItem; a
    // finger trembling on an edge then stays silent.
    tile->unSelectEffectHandler = timers().once(
        [weak] {
            if (auto t = weak.lock()) t->unSelectEffectHandler = 0;
            playSound(kTooShortSound);
        },
        kUnselectSoundDelay);
    tile->selected = false;
    if (const swapLogic::cell* cell = cellOf(*tile)) showImage(*tile, restImage(*cell));
    animateBack(tile);
    removeSegment(*tile);
    setHit();
    bombSelectEffect();
    updateSwapCntPercent();
}

// Finishes the link. teamId and noEnd are handed to endCall unchanged; the touch path passes
// neither.
void endSelect(std::optional<int64_t> teamId, std::optional<bool> noEnd) {
    State& s = state();
    s.cpuConnect = false;
    // onEnd has emptied the selection by the time endCall runs, so endCall works from this copy of
    // the path and may start anew on the board.
    const std::vector<conf::Cell> list = onEnd(true);
    const int minimum = s.SwapData ? s.SwapData->minConnect : 3;
    if (static_cast<int>(list.size()) >= minimum) {
        // Closed before endCall, so a callback that opens the board again has the last word.
        canTouch(false);
        if (s.endCall) s.endCall(list, teamId, noEnd);
        return;
    }
    ::battle::scene::waitSwapFunc();
    playSound(kTooShortSound);
    // A link that is too short leaves the board open and restarts the turn timer. This includes an
    // empty one, as when the finger never met a tile.
    if (s.guideFunc) s.guideFunc();
}

std::vector<conf::Cell> onEnd(bool flag) {
    State& s = state();
    // Must come before the selection is moved away, since the preview is computed from it. The
    // result is shown again below for a link long enough.
    const std::vector<battle::spPreview> raised = bombSelectEffect();
    const std::vector<TilePtr> path = std::move(s.selectList);
    // A moved-from vector has no guaranteed contents; clear makes it surely empty for the three
    // refreshes below.
    s.selectList.clear();
    std::vector<conf::Cell> list;
    for (const TilePtr& tile : path) {
        if (const swapLogic::cell* cell = cellOf(*tile)) showImage(*tile, restImage(*cell));
        if (path.size() >= 3) {
            settle(*tile);
        } else {
            animateBack(tile);
        }
        tile->selected = false;
        removeSegment(*tile);
        list.push_back({tile->row, tile->col});
    }
    updateSwapCntPercent();
    setHit();
    // The selection is empty by now, so bombSelectEffect only passes on the list it is given. A
    // link of three or more keeps its powered fighters displayed; otherwise the empty list clears
    // them.
    if (flag && path.size() >= 3) {
        bombSelectEffect(raised);
    } else {
        bombSelectEffect(std::vector<battle::spPreview>{});
    }
    return list;
}

// ---- Target choice ------------------------------------------------------------------------------

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A whole number, or nothing (printed) for a piece that is not one.
std::optional<int> pieceNumber(const std::string& piece, const std::string& propNum) {
    const std::string text = trimmed(piece);
    std::size_t used = 0;
    int value = 0;
    try {
        // stoi stops at the first character that does not fit, so "3a" yields 3 with one character
        // used, and the length test below rejects it. Text without digits or beyond the range of
        // int throws and ends up rejected too.
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Empty text needs its own test: nothing used equals a length of zero and would pass as the
    // number 0.
    if (text.empty() || used != text.size()) {
        common::system::core::print("board target: propNum \"" + propNum + "\" has \"" + text +
                                    "\", not a number; skipped");
        return std::nullopt;
    }
    return value;
}

// "1,2;3": the directions before ";" and the rest after it.
std::vector<int> directionsOf(const std::string& propNum) {
    std::vector<int> ids;
    const std::string head = propNum.substr(0, propNum.find(';'));
    std::size_t start = 0;
    // The bound includes the end of the text, so "1," still yields an empty second piece, which is
    // reported and skipped. "1,2;3" yields 1 and 2.
    while (start <= head.size()) {
        const std::size_t comma = head.find(',', start);
        const std::string piece =
            head.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (const auto id = pieceNumber(piece, propNum)) ids.push_back(*id);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

// Table fields may hold text or numbers, and both come back as text: 3 becomes "3". A missing
// field, null or a row that is no object gives an empty string.
std::string textOf(const Json& row, const char* field) {
    if (!row.is_object() || !row.contains(field)) return {};
    const Json& value = row[field];
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_null()) return {};
    return value.dump();
}

// The tile under the finger for a target: the first-touch test of links without its turn to a
// heavier neighbour; empty and marked cells are never found.
TilePtr targetAt(Vec2 point) {
    for (const TilePtr& tile : allTiles()) {
        const swapLogic::cell* cell = cellOf(*tile);
        if (!linkable(cell)) continue;
        if (inTile(*tile, point, kFirstTouchFactor)) return tile;
    }
    return nullptr;
}

void putLook(const std::function<void(const TilePtr&)>& look, const std::vector<TilePtr>& tiles) {
    // A look may be unset, as the restart look is for the image-change effects.
    if (!look) return;
    for (const TilePtr& tile : tiles) look(tile);
}

std::vector<TilePtr> cellsOf(const TilePtr& tile) {
    const State& s = state();
    // No tile under the finger gives no cells, which lets a move off the board clear the highlight
    // through the ordinary comparison.
    if (!tile || !s.selectSwap || !s.selectSwap->selectHandler) return {};
    return s.selectSwap->selectHandler(tile);
}

void pulse(const NodePtr& holder) {
    // Starting again from scale 1 and rotation 0 brings the marks that stay and those just added
    // into the same phase.
    holder->stopAllActions();
    holder->setScale(1);
    holder->setRotation(0);
    holder->runAction(act::repeatForever(act::sequence(
        {act::spawn({act::scaleTo(kBurstPulse, kBurstPulseScale), act::rotateTo(kBurstPulse, 180)}),
         act::spawn({act::scaleTo(kBurstPulse, 1), act::rotateTo(kBurstPulse, 0)})})));
}

// The squash, the image change at its middle and the unsquash.
void flip(const TilePtr& tile, std::string image) {
    if (!tile->obj) return;
    const std::weak_ptr<tileView> weak = tile;
    // Does not stop earlier actions itself; both callers run normalSelect first, which also
    // restores a tile caught halfway through a squash.
    tile->obj->runAction(act::sequence(
        {act::scaleTo(kSquash, 0, 1), act::callFunc([weak, image] {
             if (const auto t = weak.lock()) showImage(*t, image);
         }),
         act::scaleTo(kSquash, 1, 1)}));
}

}  // namespace

void onSelectSwap(const view::ViewCommand& command) {
    State& s = state();
    const auto* payload = view::payloadOf<view::cmd::selectSwapPos>(command);
    if (!payload) return;
    const Json row = payload->tpl.value_or(Json::object());
    std::string propName = textOf(row, "propName");
    if (propName.empty()) propName = payload->propName.value_or("");
    const std::string propNum = textOf(row, "propNum");
    // The look of a choice still open has to be undone with that record's own handlers, before the
    // record is dropped. This happens even if the new command then opens nothing.
    if (s.selectSwap) {
        putLook(s.selectSwap->unEffectHandler, s.selectSwap->lastSelect);
        s.selectSwap.reset();
    }
    selectSwapRecord record;
    record.flag = propName;
    const bool burstLook = propName == "blow" || propName == "burst";
    if (propName == "blow" || propName == "selectChange") {
        record.idList = directionsOf(propNum);
        record.selectHandler = idSelect;
        if (propName == "selectChange") {
            // For "1,2;3" the directions are 1 and 2 and the new type is 3. Without a semicolon
            // changTo stays empty and the tiles flip to their own picture.
            const std::size_t semicolon = propNum.find(';');
            if (semicolon != std::string::npos)
                record.changTo = pieceNumber(propNum.substr(semicolon + 1), propNum);
        }
    } else if (propName == "changTo") {
        record.selectHandler = natureSelect;
        record.changTo = pieceNumber(propNum, propNum);
    } else if (propName == "burst") {
        record.selectHandler = natureSelect;
    } else {
        common::system::core::print("board target: skill effect \"" + propName +
                                    "\" chooses no cell; no choice opened");
        return;
    }
    if (burstLook) {
        record.effectHandler = burstEffect;
        record.unEffectHandler = unBurstEffect;
        record.reStartEffectHandler = reStartEffect;
    } else {
        record.effectHandler = changeToEffect;
        record.unEffectHandler = unChangeToEffect;
    }
    // Stored only when fully set up, so an unknown effect leaves no half-filled choice open.
    s.selectSwap = std::move(record);
    // A finger already on the board does not take part; the choice needs a fresh press.
    s.selectTouch = false;
}

void onSelectSwapTouch(const std::string& event, Vec2 point) {
    State& s = state();
    if (!s.selectSwap) return;
    const bool ending = event == "releaseUp" || event == "cancelUp";
    if (!boardOpen()) {
        if (event == "pushDown" || ending) s.selectTouch = false;
        return;
    }
    if (event == "pushDown") {
        s.selectTouch = true;
        putLook(s.selectSwap->unEffectHandler, s.selectSwap->lastSelect);
        s.selectSwap->lastSelect = cellsOf(targetAt(point));
        putLook(s.selectSwap->effectHandler, s.selectSwap->lastSelect);
        return;
    }
    if (!s.selectTouch) return;
    if (event == "move") {
        std::vector<TilePtr> now = cellsOf(targetAt(point));
        // Only differences are redrawn while moving: cells left behind lose the look, new ones
        // gain it, and those in both merely restart their pulse, so they do not play the select
        // effect and its sound again.
        const UnSelect diff = getUnSelect(s.selectSwap->lastSelect, now);
        putLook(s.selectSwap->unEffectHandler, diff.onlyLast);
        putLook(s.selectSwap->effectHandler, diff.onlyList);
        putLook(s.selectSwap->reStartEffectHandler, diff.both);
        s.selectSwap->lastSelect = std::move(now);
        return;
    }
    if (!ending) return;
    s.selectTouch = false;
    putLook(s.selectSwap->unEffectHandler, s.selectSwap->lastSelect);
    s.selectSwap->lastSelect.clear();
    // Released away from every tile: the choice stays open for another try.
    if (const TilePtr tile = targetAt(point)) endSelectSwap({tile->row, tile->col});
}

void endSelectSwap(conf::Cell pos) {
    State& s = state();
    // The record is taken out before the cell is submitted, so the choice counts as closed
    // meanwhile and a new one opened during the call is not overwritten. The reset is needed
    // because a moved-from optional still holds a value.
    std::optional<selectSwapRecord> record = std::move(s.selectSwap);
    s.selectSwap.reset();
    // A refused target keeps the choice open, so the player can pick again.
    if (!::battle::scene::endSelectSwap(pos) && !s.selectSwap) s.selectSwap = std::move(record);
}

// The touched tile itself comes first, then its neighbours in the listed directions. Directions
// that lead off the board are skipped, so an edge tile yields fewer.
std::vector<TilePtr> idSelect(const TilePtr& tile) {
    std::vector<TilePtr> tiles{tile};
    const State& s = state();
    if (!s.selectSwap) return tiles;
    for (int direction : s.selectSwap->idList) {
        const auto next = conf::neighbour(tile->row, tile->col, direction);
        if (!next) continue;
        if (const TilePtr other = tileAt(next->row, next->col)) tiles.push_back(other);
    }
    return tiles;
}

// The touched tile and all others of the same type, wherever they stand; marked cells of that type
// are included too.
std::vector<TilePtr> natureSelect(const TilePtr& tile) {
    std::vector<TilePtr> tiles{tile};
    const swapLogic::cell* own = cellOf(*tile);
    if (!own) return tiles;
    for (const TilePtr& other : allTiles()) {
        if (other == tile) continue;
        const swapLogic::cell* cell = cellOf(*other);
        if (cell && cell->type == own->type) tiles.push_back(other);
    }
    return tiles;
}

void normalSelect(const TilePtr& tile) {
    if (!tile->obj) return;
    tile->obj->stopAllActions();
    tile->obj->setScale(1);
    tile->obj->setRotation(0);
}

void normalUnSelect(const TilePtr& tile) {
    normalSelect(tile);
    if (const swapLogic::cell* cell = cellOf(*tile)) showImage(*tile, restImage(*cell));
}

void burstEffect(const TilePtr& tile) {
    State& s = state();
    normalSelect(tile);
    if (const swapLogic::cell* cell = cellOf(*tile)) showImage(*tile, selectedImage(*cell));
    playSound(kTargetSound);
    if (tile->obj) {
        tile->obj->runAction(act::spawn(
            {act::sequence({act::easeIn(act::scaleTo(0.2, 1.2), 1),
                            act::easeOut(act::scaleTo(0.1, 1.08), 1)}),
             act::sequence({act::rotateTo(0.1, 180), act::rotateTo(0.1, 360)})}));
    }
    if (!s.panel) return;
    // A mark still present is removed first, since overwriting burstObj would leave the old one on
    // the panel without an owner to remove it.
    if (tile->burstObj) tile->burstObj->removeFromParent();
    auto holder = std::make_shared<Node>();
    holder->setName("burst");
    holder->setPosition(s.panel->pointFromCorner(tile->x, tile->y));
    holder->addChild(picture("mark", kBurstPicture));
    // The mark is a child of the panel, so it does not take over the tile's spin and scaling. In
    // return it has to be removed explicitly, which unBurstEffect does.
    s.panel->addChild(holder, kBurstZ);
    tile->burstObj = holder;
    pulse(holder);
}

void reStartEffect(const TilePtr& tile) {
    if (tile->burstObj) pulse(tile->burstObj);
}

void unBurstEffect(const TilePtr& tile) {
    normalUnSelect(tile);
    if (tile->burstObj) {
        tile->burstObj->stopAllActions();
        tile->burstObj->removeFromParent();
    }
    tile->burstObj = nullptr;
}

void changeToEffect(const TilePtr& tile) {
    normalSelect(tile);
    const State& s = state();
    std::string image;
    // Shows the tile as it would look after the change, in the plain picture of the new type.
    if (s.selectSwap && s.selectSwap->changTo) {
        if (const conf::SwapKind* kind = conf::swapList(*s.selectSwap->changTo))
            image = std::string(kind->path);
    }
    // Without a type to show (a propNum that named none) the tile keeps its own image.
    if (image.empty()) {
        if (const swapLogic::cell* cell = cellOf(*tile)) image = restImage(*cell);
    }
    flip(tile, image);
}

void unChangeToEffect(const TilePtr& tile) {
    normalSelect(tile);
    const swapLogic::cell* cell = cellOf(*tile);
    // Without a cell the empty name leaves the texture alone and only the flip is seen.
    flip(tile, cell ? restImage(*cell) : std::string());
}

UnSelect getUnSelect(const std::vector<TilePtr>& last, const std::vector<TilePtr>& list) {
    // Tiles are compared by place and not by pointer. With A and B before and B and C now, A is
    // only in the last list, C only in the new one and B in both.
    const auto same = [](const TilePtr& a, const TilePtr& b) {
        return a->row == b->row && a->col == b->col;
    };
    const auto holds = [&same](const std::vector<TilePtr>& tiles, const TilePtr& tile) {
        for (const TilePtr& other : tiles)
            if (same(other, tile)) return true;
        return false;
    };
    UnSelect out;
    for (const TilePtr& tile : last)
        if (!holds(list, tile)) out.onlyLast.push_back(tile);
    for (const TilePtr& tile : list) {
        if (holds(last, tile)) {
            out.both.push_back(tile);
        } else {
            out.onlyList.push_back(tile);
        }
    }
    return out;
}

// ---- Badge, counter and preview -----------------------------------------------------------------

int weightedCount() {
    int count = 0;
    for (const TilePtr& tile : state().selectList) {
        const swapLogic::cell* cell = cellOf(*tile);
        // A bonus tile counts as bonusTileCount tiles, so the badge can show more than the length
        // of the path. endSelect compares the unweighted number of tiles with the minimum.
        count += cell && cell->streng ? conf::bonusTileCount : 1;
    }
    return count;
}

void setHit() {
    State& s = state();
    if (!s.hit) return;
    const int count = weightedCount();
    if (count == 0 || s.selectList.empty()) {
        s.hit->setVisible(false);
        return;
    }
    const tileView& last = *s.selectList.back();
    s.hit->setVisible(true);
    // The badge sits above the last tile, but its own parent is not the panel, so the point is
    // converted first.
    s.hit->setPosition(placeFromPanel({last.x, last.y + kBadgeRise}, *s.hit));
    if (s.hitLabel) s.hitLabel->setText(std::to_string(count));
}

void updateSwapCntPercent() { ::battle::scene::updateSwapCntPercent(weightedCount()); }

// Recomputes which bombs the link sets off and which fighters it powers, and shows the result.
// roleList matters only for an empty path, where it is displayed as given; the function then
// returns an empty list.
std::vector<battle::spPreview> bombSelectEffect(
    std::optional<std::vector<battle::spPreview>> roleList) {
    State& s = state();
    s.bombEffectList.clear();
    if (!s.SwapData) return {};
    swapLogic::Path path;
    for (const TilePtr& tile : s.selectList) path.push_back({tile->row, tile->col});
    const swapLogic::bombResult bombs = swapLogic::getBombResult(*s.SwapData, path);
    s.bombEffectList = bombs.tiles;
    if (path.empty()) {
        ::battle::scene::enterBattleStatus(roleList.value_or(std::vector<battle::spPreview>{}));
        return {};
    }
    battle::tileList tiles;
    for (const swapLogic::Pos& pos : path) {
        if (const swapLogic::cell* cell = swapLogic::getCell(*s.SwapData, pos))
            tiles.push_back({cell->type, cell->streng});
    }
    // The tiles hit by bombs count towards the fighters' power as well, so the preview covers more
    // than the path itself.
    for (const swapLogic::Pos& pos : bombs.tiles) {
        if (const swapLogic::cell* cell = swapLogic::getCell(*s.SwapData, pos))
            tiles.push_back({cell->type, cell->streng});
    }
    const auto& bf = ::battle::scene::state().bf;
    std::vector<battle::spPreview> powered;
    // Without a battle or an acting team the list stays empty, and that clears the preview.
    if (bf && bf->actionTeam) powered = battle::getEffectUser(*bf, *bf->actionTeam, tiles);
    ::battle::scene::enterBattleStatus(powered);
    return powered;
}

std::optional<GuidePoint> getGuidePointPos(const Json& info) {
    if (!info.is_object() || !info.contains("pointPos")) return std::nullopt;
    const Json& pos = info["pointPos"];
    if (!pos.is_object()) return std::nullopt;
    const Json cell = pos.value("cell", Json::object());
    const Json offset = pos.value("offset", Json::object());
    if (!cell.is_object() || !offset.is_object()) return std::nullopt;
    // Missing row or column read as 0, and rows start at 1, so incomplete data finds no tile and
    // gives no point. A missing offset counts as 0: a tile at (200, 300) with only x 10 gives
    // (210, 300), in the panel's coordinates.
    const TilePtr tile = tileAt(cell.value("row", 0), cell.value("col", 0));
    if (!tile) return std::nullopt;
    return GuidePoint{tile->x + offset.value("x", 0.0), tile->y + offset.value("y", 0.0),
                      pos.value("roate", 0.0)};
}

TilePtr tileAt(int row, int col) {
    const State& s = state();
    // Uses find and not the index operator, which would insert an empty entry for an unknown
    // place; allTiles would then hand out null pointers.
    const auto r = s.iconList.find(row);
    if (r == s.iconList.end()) return nullptr;
    const auto c = r->second.find(col);
    return c == r->second.end() ? nullptr : c->second;
}

void startSuperAction(const view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::startSuperAction>(command);
    const int64_t teamId = payload ? payload->teamId.value_or(0) : 0;
    // The team is remembered in every case, with 0 for a missing payload; the tip below appears
    // only for team 1.
    state().superTeamId = teamId;
    if (teamId != 1) return;
    ::battle::scene::WidgetDesc& tree = ::battle::scene::state().widget;
    // Sets a node's visibility and returns it, or null when the path or its object does not exist,
    // so a layout without one of these parts is tolerated.
    auto shown = [&tree](std::string_view path, bool visible) {
        ::battle::scene::WidgetDesc* node = tree.at(path);
        if (node && node->obj) node->obj->setVisible(visible);
        return node ? node->obj : nullptr;
    };
    shown("superBtn/round", false);
    shown("swapTip", true);
    shown("swapTip/info1", true);
    shown("swapTip/info2", false);
    if (const auto caption = shown("swapTip/info1/info1", true)) {
        // An earlier blink may still be running from the last super action; two at once would
        // fight over the opacity. One cycle takes 2.2 s: 0.7 in, 1 steady, 0.5 out.
        caption->stopAllActions();
        caption->setOpacity(0);
        caption->runAction(act::repeatForever(
            act::sequence({act::easeIn(act::fadeIn(0.7), 1), act::delay(1),
                           act::easeOut(act::fadeOut(0.5), 1)})));
    }
}

// Replaces the state only; unlike init it cancels no timers and detaches no nodes.
void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace battle::swap
