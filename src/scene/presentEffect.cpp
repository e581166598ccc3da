// The gift animation overlay (see the header): admission and the queue, taking the next entry, the
// strip and the big effect with their entrances and closings, the flights of each batch (plain or
// into a picture), the gains texts and the sparkle sources. Every step that waits holds the serial
// of its entry or the overlay's opening, and finds out on waking whether it still belongs to what
// shows; the timers live in one group that `exit` cancels.
#include "scene/presentEffect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/item.h"
#include "common/template/gamedata.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite.h"
#include "platform/resets.h"
#include "scene/kit.h"
#include "scene/present.h"
#include "scene/presentPaint.h"
#include "scene/sceneManager.h"
#include "scene/tool_effect.h"

namespace scene::presentEffect {
namespace {

namespace core = common::system::core;
namespace engine = platform::engine;
namespace action = platform::engine::action;
namespace random = platform::engine::random;
namespace ui = platform::engine::ui;
namespace records = logic::giftRecords;
using engine::NodePtr;
using engine::NodeWeak;
using engine::Vec2;
using tool::WidgetDesc;

// Height the layout is drawn for. open() takes the screen's surplus over it as `extraHeight`, and
// pictureFlight places its grid from it.
constexpr double kDesignHeight = 960;
constexpr double kComboShift = 32;      // the strip's count moves right by a digit's width
constexpr double kSparkleTick = 0.05;
constexpr double kPieceSparkleSeconds = 1.5;
constexpr double kEase = 2;
// For sources without an end time: the clock in tickSparkles never reaches infinity, so such a
// source lasts until stopSources or exit() removes it, or until its host is gone.
constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr int kBigSparkles = 0;  // the sparkle group of the big effect's parts
// Starting places of the light streaks inside `high_star_layout`, one per lane. runStreak restarts
// a finished streak in the same lane, so the array's size is also the number of streaks kept
// running.
constexpr std::array<Vec2, 5> kStreakStarts{
    {{-2, 271}, {-4, 226}, {-2, 180}, {0, 134}, {-2, 88}}};
// `combo_bg/combo_num` is left out on purpose: showStrip hides the count for both effect types,
// and it appears once its row has slid in.
constexpr const char* kStripParts[] = {"bg", "combo_bg", "item_icon", "name_label"};
// The backdrop `high_layout` is not listed, because it is shown, faded and made touchable on its
// own schedule.
constexpr const char* kBigParts[] = {"high_num_layout", "high_item_icon", "high_line_img",
                                     "high_name_layout", "high_star_layout"};

// Negative values become 0 and large ones stop at kMaxCount, so counts taken from messages or item
// rows can be compared and added without further tests.
std::int64_t saturated(std::int64_t value) { return std::clamp<std::int64_t>(value, 0, kMaxCount); }
// Both operands are clamped before the addition, so the sum is at most twice kMaxCount before the
// outer clamp. For example -5 and 3 give 3.
std::int64_t saturatedSum(std::int64_t a, std::int64_t b) { return saturated(saturated(a) + saturated(b)); }

// A sparkle source: a part of the big effect or a piece's place on a picture's sparkle layer.
struct Source {
    // Weak, so a source does not keep a picture layer or a widget alive; tickSparkles drops the
    // source once the host is gone.
    NodeWeak host;
    std::optional<Vec2> place;    // on the host; none: a random offset from the part's origin
    // makeSparkle multiplies this by 3.5. A piece flown at S = 0.2 stores 1.4 * 0.2 = 0.28, so its
    // sparkle is drawn at 0.98.
    std::optional<double> scale;  // the sparkle scale; none: a random one
    double endsAt = kForever;     // on the overlay's sparkle clock
    // Expires when the sparkle removes itself at the end of its fade, which is the signal for the
    // next tick to make another.
    NodeWeak live;                // at most one sparkle alive
    int group = kBigSparkles;
};

// What the overlay holds beside the state the panel reads.
struct Live {
    // Timers and tick of the present opening. Steps started through it are cancelled together by
    // exit(), while steps run as node actions depend on the serial and opening tests.
    kit::ScreenLife life;
    // The gains texts hang here and not under the layout, so removing the layout does not remove
    // them.
    NodeWeak sceneRoot;
    NodePtr layoutRoot;  // the layout's root widget, where the parts, icons and pictures stand
    double extraHeight = 0;
    Vec2 comboRest;  // the count's resting place in its row
    bool streaksOn = false;
    std::vector<NodePtr> streaks;
    std::vector<Source> sources;
    // Raised before use, so the first picture gets 1 and no picture shares the big effect's group
    // 0. It goes on counting across openings.
    int nextGroup = kBigSparkles;
    // Seconds summed from the ticks, set back to 0 by open(). `Source::endsAt` is measured on this
    // clock, so sources must not be carried over from one opening to the next, and exit() clears
    // them.
    double clock = 0;
    // The copies made by gainsCopy, kept so that exit() can take down texts still rising.
    std::vector<NodeWeak> gains;
    // Not set back on closing, so a delayed step from an earlier opening cannot meet an entry with
    // its own serial again.
    std::uint64_t nextSerial = 0;
    // Raised by open() and by exit() alike, so steps left from a closed overlay fail the test even
    // before the next opening.
    std::uint64_t opening = 0;  // counts the openings; a step of an earlier one does nothing
};

State& mutableState() {
    static State s;
    return s;
}
Live& live() {
    static Live l;
    return l;
}

// Callers test the result before using it. bigNumberArrived stores it untested as a weak host,
// where a null is dropped by the next sparkle tick.
ui::WidgetPtr part(std::string_view path) { return kit::need(mutableState().widget, path); }

const common::template_::templateRow* itemOf(std::int64_t giftId) {
    return common::template_::gamedata::row("item", giftId);
}
std::string pictureOf(const common::template_::templateRow& item) {
    return "item/icon_item_" + item.text("icon") + ".png";
}

// The strict test: the overlay is open and still shows this very entry. An entry that is sliding
// out counts as running, because `data` stays until takeNext replaces it or exit() clears it.
bool isRunning(std::uint64_t serial) {
    const State& s = mutableState();
    return s.root && s.data && s.data->serial == serial;
}
// The wider test, for steps that may outlast their entry, such as the gains text of a batch or the
// closing that leads to the next entry.
bool isOpening(std::uint64_t opening) { return mutableState().root && live().opening == opening; }

// Passed to callFunc as the last step of a sequence. It uses the node handed to it; a lambda
// holding the node's own shared pointer would make the node own an action that owns the node.
void removeNode(const NodePtr& node, engine::Action&) { node->removeFromParent(); }

void takeNext(bool entrance);

// ---- Sparkles -----------------------------------------------------------------------------------

void addSource(Source source) { live().sources.push_back(std::move(source)); }

// Takes down the group's visible sparkles first and erases the sources second: the sources hold
// the handles through which the sparkles are found.
void stopSources(int group) {
    std::vector<Source>& sources = live().sources;
    for (const Source& source : sources) {
        if (source.group != group) continue;
        if (const NodePtr sparkle = source.live.lock()) sparkle->removeFromParent();
    }
    std::erase_if(sources, [group](const Source& source) { return source.group == group; });
}

NodePtr makeSparkle(const Source& source, const NodePtr& host) {
    engine::SpritePtr sparkle = engine::Sprite::create(kSparkle);
    if (!sparkle) return nullptr;
    if (source.place) {
        sparkle->setPosition(*source.place);
    } else {
        sparkle->setPosition(random::intIn(-20, 20), random::intIn(-30, 30));
    }
    sparkle->setRotation(random::intIn(0, 360));
    sparkle->setScale(source.scale ? *source.scale * 3.5 : random::intIn(500, 2000) / 1000.0);
    sparkle->setOpacity(0);
    host->addChild(sparkle);
    sparkle->runAction(action::sequence(
        {action::easeIn(action::fadeIn(random::intIn(200, 500) / 2000.0), kEase),
         action::delay(random::intIn(200, 500) / 4000.0),
         action::easeOut(action::fadeOut(0.25), kEase), action::callFunc(removeNode)}));
    return sparkle;
}

// Runs every kSparkleTick: ends sources that are out of time or without a host, and gives a new
// sparkle to those whose last one has gone. Big effect parts therefore glitter continuously, and a
// piece's place does so for 1.5 s.
void tickSparkles(double dt) {
    Live& l = live();
    l.clock += dt;
    std::vector<Source>& sources = l.sources;
    for (std::size_t i = 0; i < sources.size();) {
        Source& source = sources[i];
        const NodePtr host = source.host.lock();
        // The tolerance lets a source end on the tick that reaches its time even when the summed
        // `dt` falls short by a rounding error.
        if (!host || l.clock + engine::kTimeTolerance >= source.endsAt) {
            if (const NodePtr sparkle = source.live.lock()) sparkle->removeFromParent();
            // `source` is dangling after the erase and the next element has moved to index `i`,
            // hence `continue` without the increment.
            sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (source.live.expired()) source.live = makeSparkle(source, host);
        ++i;
    }
}

// ---- The strip's count --------------------------------------------------------------------------

void heartbeats(std::uint64_t serial, int left) {
    // Plays one beat of 0.05 + 0.1 + 0.1 = 0.25 s and calls itself with one less, so the 3 passed
    // by countUp take 0.75 s. The chain lives in the label's own actions: stopAllActions on the
    // label breaks it, and a new entry's serial ends it too.
    const ui::WidgetPtr label = part("combo_bg/combo_num");
    if (!label || left <= 0 || !isRunning(serial)) return;
    const NodeWeak weak = label;
    label->runAction(action::sequence(
        {action::scaleTo(0.05, 1.2), action::callFunc([weak] {
             const NodePtr shown = weak.lock();
             const auto widget = std::dynamic_pointer_cast<ui::Widget>(shown);
             if (!widget || !shown->parent()) return;
             // A ghost of the number is laid over it, grows to 1.6 while half fading within 0.09
             // s, and is removed. It is a sibling of the label, so the label's own scaling does
             // not affect it.
             const ui::WidgetPtr copy = widget->clone();
             copy->setPosition(shown->position());
             copy->setOpacity(255);
             shown->parent()->addChild(copy, shown->localZOrder());
             copy->runAction(action::sequence(
                 {action::spawn({action::fadeTo(0.09, 128), action::scaleTo(0.09, 1.6)}),
                  action::callFunc(removeNode)}));
         }),
         action::scaleTo(0.1, 1.4), action::scaleTo(0.1, 1),
         action::callFunc([serial, left] { heartbeats(serial, left - 1); })}));
}

void countUp(std::uint64_t serial, std::int64_t from) {
    // Needs a running entry. `gift.num` is read here as the final figure, so a merge has to raise
    // it before calling.
    Entry& entry = *mutableState().data;
    const ui::WidgetPtr label = part("combo_bg/combo_num");
    if (!label) return;
    // The handle is kept in the entry so that mergeIntoRunning can read `nowNum`. If 7 is showing
    // when 3 more join a gift of 10, the next count runs from 7 to 13.
    entry.numEffect = tool::numEffectWithObj(label, from, entry.gift.num, tool::kNumAtlas,
                                             kComboShift, [serial] { heartbeats(serial, 3); });
}

// ---- Flights ------------------------------------------------------------------------------------

// One batch of an entry: what its steps need once the entry may have closed.
struct Batch {
    // Decides whether the batch still counts towards its entry: once another entry has taken over,
    // the batch shows its gains but no longer touches `flyedNum` or arms a closing.
    std::uint64_t serial = 0;
    std::uint64_t opening = 0;
    std::int64_t n = 0;
    std::int64_t giftId = 0;
    int effectType = kStrip;
    std::string picture;
    // `dear` and `charm` decide in gains() which of the two texts appears; the figures shown come
    // from receiverGains.
    std::int64_t dear = 0;
    std::int64_t charm = 0;
    std::int64_t sender = 0;
    std::optional<std::int64_t> target;
};

void closeEntry();

// The closing check a gains text arms: the entry closes when all its pieces have flown and no merge
// came since the text started.
void closingCheck(std::uint64_t serial, std::int64_t numAtStart) {
    // With 10 pieces and a text started at 10, a merge of 5 makes `gift.num` 15, so this check
    // gives up. The gains of the 5 then bring their own check with 15. Testing `isExitting` keeps
    // two checks from closing the same entry twice.
    if (!isRunning(serial)) return;
    const Entry& entry = *mutableState().data;
    if (entry.isExitting || entry.gift.num != numAtStart || entry.flyedNum.value_or(0) < entry.gift.num)
        return;
    closeEntry();
}

// Makes an invisible copy of a gains template on the scene root. The number is set before
// measuring, since the width depends on its digits. Null when the template or the scene is
// missing.
NodePtr gainsCopy(const char* templatePath, std::int64_t value, double y) {
    const ui::WidgetPtr source = part(templatePath);
    const NodePtr sceneRoot = live().sceneRoot.lock();
    if (!source || !sceneRoot) return nullptr;
    const ui::WidgetPtr copy = source->clone();
    copy->setVisible(true);
    copy->setOpacity(0);
    if (const ui::WidgetPtr number = tool::findChild(copy, "num", "LabelAtlas"))
        number->setText(":" + std::to_string(value));
    copy->setPosition(0, y);
    sceneRoot->addChild(copy, kGainsZ);
    // The stretch from the copy's origin to its number's right end is centred on the screen.
    const double origin = copy->worldBounds().x;
    double right = origin + copy->worldBounds().width;
    if (const ui::WidgetPtr number = tool::findChild(copy, "num", "LabelAtlas")) {
        const engine::Rect box = number->worldBounds();
        right = box.x + box.width;
    }
    // The bounds were measured with the copy at x = 0. If they run from -20 to 180, the stretch is
    // 200 wide and x becomes 320 - 100 + 20 = 240, so it covers 220 to 420, centred on 320.
    copy->setPosition(320 - (right - origin) / 2 - origin, y);
    live().gains.push_back(copy);
    return copy;
}

// Last step of a batch: shows what the receiver gained and, if this batch completes the entry,
// leads to the closing. It asks for the opening and not the entry, so a batch that lands after its
// entry was replaced still shows its texts.
void gains(const Batch& batch) {
    if (!isOpening(batch.opening)) return;
    State& s = mutableState();
    const auto* item = itemOf(batch.giftId);
    if (!item) return;
    // A product past what a count can hold shows the largest count.
    const auto brought = common::template_::data::item::receiverGains(
        *item, batch.n, guardedGift(batch.sender, batch.target));
    // `brought` is empty when the product does not fit, and the largest count stands in for it.
    const std::int64_t intimacy = brought ? saturated(brought->intimacy) : kMaxCount;
    const std::int64_t charm = brought ? saturated(brought->charm) : kMaxCount;
    bool armed = false;
    std::int64_t numAtStart = 0;
    if (isRunning(batch.serial)) {
        const Entry& entry = *s.data;
        // Decided when the texts start, along with the count at that moment; closingCheck repeats
        // the test when they end, as a merge may have come in between.
        armed = entry.flyedNum.value_or(0) >= entry.gift.num && !entry.isExitting;
        numAtStart = entry.gift.num;
    }
    const std::uint64_t serial = batch.serial;
    auto check = [armed, serial, numAtStart] {
        if (armed) closingCheck(serial, numAtStart);
    };
    const double y = 600 + live().extraHeight;
    // Both copies are made up front, the charm text waiting at opacity 0, so the code below knows
    // which text plays last and has to carry the check.
    const NodePtr intimacyText = batch.dear > 0 ? gainsCopy("qmd_img", intimacy, y) : nullptr;
    const NodePtr charmText = batch.charm > 0 ? gainsCopy("ml_img", charm, y) : nullptr;
    // A text fades in, rises and is removed; 0.5 s after its fade-in it fades out.
    auto play = [](const NodePtr& text, std::function<void()> faded, std::function<void()> done) {
        // Two sequences run on the same node side by side: one fades it in, rises and removes it,
        // the other fades it out during the rise. `faded` starts the follower as soon as this text
        // is fully visible, and `done` runs after the removal.
        text->runAction(action::sequence({action::fadeIn(kSlide), action::callFunc(std::move(faded)),
                                          action::moveBy(0.8, {0, 150}),
                                          action::callFunc([done = std::move(done)](
                                                               const NodePtr& node, engine::Action&) {
                                              node->removeFromParent();
                                              if (done) done();
                                          })}));
        text->runAction(action::sequence({action::delay(kSlide + 0.5), action::fadeOut(kSlide)}));
    };
    if (!intimacyText && !charmText) {
        // Without a text no animation would end and call the check, and the entry would stay on
        // screen; a timer of one second takes its place.
        if (armed) live().life.once(check, 1.0);
        return;
    }
    auto playCharm = [play, charmText, check] {
        if (charmText) play(charmText, {}, check);
    };
    if (!intimacyText) {
        playCharm();
        return;
    }
    // The charm text starts when the intimacy text has faded in. The check goes to whichever text
    // ends last: charm if there is one, otherwise intimacy.
    play(intimacyText, playCharm, charmText ? std::function<void()>{} : std::function<void()>{check});
}

// Throws one icon up from the effect's icon and lets it sink while it shrinks to nothing, 0.3 +
// 0.2 = 0.5 s in all; the final wait in plainStep matches this time. The throw is cosmetic and
// changes no counts.
void launchIcon(const Batch& batch) {
    const ui::WidgetPtr icon = part(batch.effectType == kStrip ? "item_icon" : "high_item_icon");
    const NodePtr parent = live().layoutRoot;
    if (!icon || !parent) return;
    NodePtr flying;
    const Vec2 at = icon->position();
    int a = 0, b = 0, c = 0, d = 0;
    if (batch.effectType == kStrip) {
        flying = icon->clone();
        // `a` and `c` are subtracted from x, so positive values go left: the strip's icons scatter
        // to both sides, the big effect's go left or straight up. Since `d` is always less than
        // `b`, the second leg leads downwards.
        a = random::intIn(-300, 300);
        b = random::intIn(400, 500);
        c = random::intIn(-100, 100);
        d = random::intIn(200, 300);
    } else {
        flying = engine::Sprite::create(batch.picture);
        if (!flying) return;
        flying->setAnchorPoint(0.5, 0.5);
        const int extra = static_cast<int>(live().extraHeight);
        a = random::intIn(0, 600);
        b = random::intIn(400, 500) + extra;
        c = random::intIn(100, 500);
        d = random::intIn(200, 300) + extra;
    }
    // Set outright because a clone takes after the icon it was made from, which may be in the
    // middle of its entrance or closing.
    flying->setVisible(true);
    flying->setScale(1);
    flying->setOpacity(255);
    flying->setPosition(at);
    parent->addChild(flying, icon->localZOrder());
    flying->runAction(action::sequence({action::moveTo(0.3, {at.x - a, at.y + b}),
                                        action::moveTo(0.2, {at.x - c, at.y + d}),
                                        action::callFunc(removeNode)}));
    flying->runAction(action::sequence({action::scaleTo(0.3, 2), action::scaleTo(0.2, 0)}));
}

void plainStep(const Batch& batch, std::int64_t flown) {
    if (!isOpening(batch.opening)) return;
    launchIcon(batch);
    // One icon stands for a fifth of the remaining pieces, rounded up. For n = 10 `flown` goes 2,
    // 4, 6, 7, 8, 9, 10: seven icons, 0.1 s apart. plainIcons repeats this formula, so the two
    // must change together.
    flown += std::max<std::int64_t>(1, (batch.n - flown + 4) / 5);
    if (flown < batch.n) {
        live().life.once([batch, flown] { plainStep(batch, flown); }, 0.1);
        return;
    }
    live().life.once(
        [batch] {
            // The pieces are counted once the last icon has finished, and before gains(), which
            // compares `flyedNum` with the entry's total to decide on the closing.
            if (isRunning(batch.serial)) {
                Entry& entry = *mutableState().data;
                entry.flyedNum = saturatedSum(entry.flyedNum.value_or(0), batch.n);
            }
            gains(batch);
        },
        0.5);
}

// Needs a running entry with at least one point, which fly() has tested; `points.front()` relies
// on it. Pieces fly in from the icon, rest as a picture, then leave from left to right. Unlike
// plainStep, it counts the batch as flown at the start.
void pictureFlight(const Batch& batch) {
    State& s = mutableState();
    Entry& entry = *s.data;
    const NodePtr parent = live().layoutRoot;
    const ui::WidgetPtr icon = part(batch.effectType == kStrip ? "item_icon" : "high_item_icon");
    if (!parent || !icon) return;
    entry.flyedNum = saturatedSum(entry.flyedNum.value_or(0), batch.n);
    const bool painted = entry.gift.paint.has_value();
    // S is the scale of a piece and also sets the grid: neighbouring points lie 120 * S apart, 24
    // at 0.2 and 12 at 0.1.
    const double S = painted ? 0.1 : scaleOf(batch.n).value_or(0.2);
    const double base = painted ? 3 : 1;
    // Puts the middle of a 50 by 50 grid at (320, 640) for either scale. S = 0.2 gives (-280, 40)
    // and point (25, 25) at 600 each way from there; S = 0.1 gives (20, 340) and 300 each way.
    const Vec2 origin{(640 - 6000 * S) / 2, kDesignHeight - 3000 * S - 320};
    const NodePtr layer = engine::Node::create();
    layer->setName("picture");
    layer->setPosition(origin);
    const NodePtr sparkles = engine::Node::create();
    sparkles->setName("picture_sparkles");
    sparkles->setPosition(origin);
    parent->addChild(layer, icon->localZOrder() + 1);
    parent->addChild(sparkles, icon->localZOrder() + 2);
    const int group = ++live().nextGroup;
    // The icon's position in the layer's own coordinates, as the pieces are children of the layer.
    const Vec2 start{icon->position().x - origin.x, icon->position().y - origin.y};
    const std::vector<Point> points = std::move(entry.points);
    // A moved-from vector has no guaranteed content. Clearing it makes sure that a later batch of
    // this entry finds no points and flies plainly.
    entry.points.clear();
    const double N = static_cast<double>(points.size());
    int minX = points.front().x;
    for (const Point& p : points) minX = std::min(minX, p.x);
    double largestDelay = 0;
    const NodeWeak sparkleLayer = sparkles;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::size_t k = i + 1;
        const Point& p = points[i];
        engine::SpritePtr piece = engine::Sprite::create(batch.picture);
        if (!piece) continue;
        piece->setAnchorPoint(0.5, 0.5);
        piece->setPosition(start);
        piece->setOpacity(0);
        piece->setScale(S);
        layer->addChild(piece);
        const Vec2 target{120 * S * p.x, 120 * S * p.y};
        // Pieces start in threes, and the spread is scaled by the number of points N, not by the
        // batch. With N = 66 the first three wait 6 * 1 / 66 = 0.09 s and the last three 6 * 22 /
        // 66 = 2 s.
        const double wait = 6.0 * static_cast<double>((k + 2) / 3) / N;
        // Control point of the curve: halfway to the target with a random shift, so the pieces do
        // not share one path.
        const Vec2 bend{(start.x + target.x) / 2 + random::intIn(-200, 200),
                        (start.y + target.y) / 2 + random::intIn(-100, 100)};
        piece->runAction(action::sequence(
            {action::delay(wait),
             action::spawn({action::fadeIn(0.2), action::bezierTo(0.3, start, bend, target),
                            action::sequence({action::scaleTo(0.15, 0.6),
                                              action::scaleTo(0.15, 1.4 * S)})}),
             action::callFunc([sparkleLayer, target, S, group] {
                 Source source;
                 source.host = sparkleLayer;
                 source.place = target;
                 source.scale = 1.4 * S;
                 // Read when the piece lands, not when the flight is set up, so the 1.5 s begin
                 // with the arrival.
                 source.endsAt = live().clock + kPieceSparkleSeconds;
                 source.group = group;
                 addSource(source);
             })}));
        // Extra rest before leaving, growing with the column. With N = 40, the leftmost column 5
        // and a piece in column 15, a preset shape gives 10 * 4 / 40 + 1 = 2 s; a painted picture
        // has a base of 3 and stays two seconds longer.
        const double r = (p.x - minX) * 4.0 / N + base;
        largestDelay = std::max(largestDelay, r);
        const Vec2 away{target.x + 400, 0};
        const Vec2 awayBend{(target.x + away.x) / 2 + random::intIn(-200, 200),
                            (target.y + away.y) / 2 + random::intIn(-100, 100)};
        // Runs beside the first sequence, so its delay counts from the launch and not from the
        // landing. The curve begins at `target`, where the first sequence has left the piece.
        piece->runAction(action::sequence(
            {action::delay(3.8 + r),
             action::spawn({action::bezierTo(0.5, target, awayBend, away),
                            action::sequence({action::delay(0.2), action::fadeOut(0.3)})}),
             action::callFunc(removeNode)}));
    }
    const NodeWeak layerWeak = layer;
    // The last piece is gone after 3.8 + 0.5 + `largestDelay`, and the layers go 0.2 s later.
    // Their sparkle group is stopped at the same time, before the gains appear.
    live().life.once(
        [batch, layerWeak, sparkleLayer, group] {
            if (const NodePtr l = layerWeak.lock()) l->removeFromParent();
            if (const NodePtr l = sparkleLayer.lock()) l->removeFromParent();
            stopSources(group);
            gains(batch);
        },
        4.5 + largestDelay);
}

// A batch of n pieces of the running entry flies: into the entry's picture while it has one,
// plainly otherwise.
void fly(std::int64_t n) {
    // Way in for the pieces of a new entry and for merged ones alike. It copies what the flight
    // needs into a Batch, as the entry may be replaced before the flight ends.
    State& s = mutableState();
    if (!s.data || n <= 0) return;
    Entry& entry = *s.data;
    const auto* item = itemOf(entry.gift.giftId);
    if (!item) return;
    Batch batch;
    batch.serial = entry.serial;
    batch.opening = live().opening;
    batch.n = n;
    batch.giftId = entry.gift.giftId;
    batch.effectType = entry.effectType;
    batch.picture = pictureOf(*item);
    batch.dear = saturated(item->integer("dear"));
    batch.charm = saturated(item->integer("charm_exp"));
    batch.sender = entry.gift.charId;
    batch.target = entry.gift.targetCharId;
    // An unset `flyedNum` marks the first batch of the entry, the one that may become a picture. A
    // paint takes precedence over a preset shape; a count without a shape leaves the points empty.
    if (!entry.flyedNum) {
        entry.flyedNum = 0;
        if (entry.gift.paint) {
            entry.points = paintPoints(*entry.gift.paint);
        } else if (scaleOf(n)) {
            entry.points = shapeOf(n);
        }
    }
    // Points can also be empty for a preset count whose shape could not be read, and the gift then
    // flies plainly.
    if (!entry.points.empty()) {
        pictureFlight(batch);
    } else {
        plainStep(batch, 0);
    }
}

// ---- The strip ----------------------------------------------------------------------------------

void showStrip(bool shown) {
    for (const char* name : kStripParts)
        if (const ui::WidgetPtr p = part(name)) p->setVisible(shown);
    // Hidden in either case: for a strip it returns when the row has arrived, so the previous
    // entry's figure is not seen sliding in.
    if (const ui::WidgetPtr number = part("combo_bg/combo_num")) number->setVisible(false);
}

void startStrip(bool entrance) {
    State& s = mutableState();
    // `entrance` is false when one entry follows another without a break; the background is then
    // still in place and just the count row, name and icon slide in.
    const Entry& entry = *s.data;
    const std::uint64_t serial = entry.serial;
    const auto* item = itemOf(entry.gift.giftId);
    if (const ui::WidgetPtr name = part("name_label")) name->setText(entry.gift.charName + "  送出");
    if (const auto icon = kit::needAs<ui::ImageView>(s.widget, "item_icon")) {
        if (item) icon->loadTexture(pictureOf(*item));
        icon->setScale(1);
        icon->setOpacity(255);
    }
    if (entrance) {
        if (const ui::WidgetPtr bg = part("bg")) tool::createEnterEffect(bg, {-640, 0}, kSlide);
    }
    if (const ui::WidgetPtr combo = part("combo_bg")) {
        tool::createEnterEffect(combo, {-300, 0, false, true}, kSlide, [serial] {
            if (!isRunning(serial)) return;
            Entry& shown = *mutableState().data;
            if (const ui::WidgetPtr number = part("combo_bg/combo_num")) number->setVisible(true);
            // After a merge the merge's own count-up stands.
            if (shown.gift.num == shown.takenNum) countUp(serial, 0);
        });
    }
    if (const ui::WidgetPtr name = part("name_label"))
        tool::createEnterEffect(name, {-382, 0, false, true}, kSlide);
    if (const ui::WidgetPtr icon = part("item_icon")) {
        tool::createEnterEffect(icon, {300, 0, false, true}, kSlide, [serial] {
            // Flies `takenNum` and not `gift.num`. If 5 pieces were merged into 10 during the
            // slide, they have already flown on their own, and using the total of 15 would count
            // them twice.
            if (isRunning(serial)) fly(mutableState().data->takenNum);
        });
    }
}

void closeStrip() {
    mutableState().data->numEffect.reset();
    const std::uint64_t opening = live().opening;
    const tool::EffectDiff slides[] = {{-500, 0, true, false}, {-300, 0, true, false},
                                       {-400, 0, true, false}, {300, 0, true, false}};
    const char* names[] = {"name_label", "combo_bg", "combo_bg/combo_num", "item_icon"};
    // Starts at 1 because the name, entry 0, is handled below: of the four slides that run
    // together, it alone carries the continuation, so the next step happens once.
    for (std::size_t i = 1; i < 4; ++i)
        if (const ui::WidgetPtr p = part(names[i])) tool::createExitEffect(p, slides[i], kSlide, true);
    const ui::WidgetPtr name = part("name_label");
    if (!name) return;
    tool::createExitEffect(name, slides[0], kSlide, true, [opening] {
        if (!isOpening(opening)) return;
        for (const char* p : {"name_label", "combo_bg", "combo_bg/combo_num", "item_icon"})
            if (const ui::WidgetPtr w = part(p)) w->setVisible(false);
        // Looked at after the slide, so a gift queued meanwhile is seen. With one waiting the
        // background stays and takeNext(false) follows; otherwise the background leaves as well.
        if (mutableState().giftList.empty()) {
            const ui::WidgetPtr bg = part("bg");
            if (!bg) {
                takeNext(true);
                return;
            }
            tool::createExitEffect(bg, {-640, 0}, kSlide, true, [opening] {
                // A gift may have been queued while the background slid out. takeNext(true) then
                // brings the strip back with its entrance, and with an empty queue it closes the
                // overlay.
                if (isOpening(opening)) takeNext(true);
            });
        } else {
            live().life.once([opening] {
                if (isOpening(opening)) takeNext(false);
            }, 0.1);
        }
    });
}

// ---- The big effect -----------------------------------------------------------------------------

void runStreak(std::uint64_t serial, std::size_t i) {
    // Sends one clone of the hidden star across the layer and starts the next in the same lane
    // when it is done. The loop ends when stopStreaks clears `streaksOn` or another entry takes
    // over.
    Live& l = live();
    const ui::WidgetPtr star = part("high_star_layout/star");
    const ui::WidgetPtr layer = part("high_star_layout");
    if (!star || !layer || !l.streaksOn || !isRunning(serial)) return;
    const ui::WidgetPtr streak = star->clone();
    const double sx = random::intIn(5, 12) / 10.0;
    const double sy = random::intIn(5, 10) / 10.0;
    streak->setVisible(true);
    streak->setAnchorPoint(1, 1);
    streak->setScale(sx, sy);
    streak->setPosition(kStreakStarts[i]);
    layer->addChild(streak);
    l.streaks.push_back(streak);
    streak->runAction(action::sequence(
        {action::moveBy(sx * 0.2 + sy * 0.6, {1146, 0}),
         action::callFunc([serial, i](const NodePtr& node, engine::Action&) {
             node->removeFromParent();
             std::erase(live().streaks, node);
             runStreak(serial, i);
         })}));
}

void startStreaks(std::uint64_t serial) {
    live().streaksOn = true;
    for (std::size_t i = 0; i < kStreakStarts.size(); ++i) {
        // The lanes begin at 0, 0.2, 0.4, 0.6 and 0.8 s, so the streaks do not move as a row.
        live().life.once([serial, i] { runStreak(serial, i); }, 0.2 * static_cast<double>(i));
    }
}

void stopStreaks() {
    Live& l = live();
    // Cleared before the nodes are removed, so a lane whose start is still waiting does not begin
    // afterwards.
    l.streaksOn = false;
    for (const NodePtr& streak : l.streaks) streak->removeFromParent();
    l.streaks.clear();
}

void showBig(bool shown) {
    // `shown` governs the backdrop alone. The parts are hidden either way, as bigIn reveals them
    // one after another, and touches pass until startBig decides otherwise.
    if (const ui::WidgetPtr backdrop = part("high_layout")) {
        backdrop->setVisible(shown);
        backdrop->setTouchEnabled(false);
    }
    for (const char* name : kBigParts)
        if (const ui::WidgetPtr p = part(name)) p->setVisible(false);
}

// Shared by the line, the name and the number row, so that they enter from the same direction.
const tool::EffectDiff kBigOffset{-640, 175, false, true};

void bigNumberArrived(std::uint64_t serial) {
    // Runs when the number row has slid in. The count goes to the total including merges so far,
    // while `takenNum` flies, since merged pieces fly by themselves.
    if (!isRunning(serial)) return;
    const Entry& entry = *mutableState().data;
    if (const ui::WidgetPtr number = part("high_num_layout/high_num_atlas"))
        tool::numEffectWithObj(number, 0, entry.gift.num, tool::kNumAtlas, 0);
    for (const char* name : {"high_item_icon", "high_num_layout/high_num_atlas", "high_line_img",
                             "high_name_layout", "high_star_layout"}) {
        Source source;
        source.host = part(name);
        // No place, scale or end is set, so these five parts sparkle at random spots and sizes
        // until closeBig stops the group.
        source.group = kBigSparkles;
        addSource(source);
    }
    fly(entry.takenNum);
}

void bigIn(std::uint64_t serial) {
    // Staggers the entrance: the line at once, the streaks and the name after 0.15 s, the icon and
    // the number row after 0.5 s. Each delayed step tests the serial again, since the entry may
    // have changed.
    if (!isRunning(serial)) return;
    if (const ui::WidgetPtr line = part("high_line_img")) {
        line->setVisible(true);
        tool::createEnterEffect(line, kBigOffset, kSlide);
    }
    live().life.once(
        [serial] {
            if (!isRunning(serial)) return;
            startStreaks(serial);
            if (const ui::WidgetPtr stars = part("high_star_layout")) stars->setVisible(true);
            if (const ui::WidgetPtr name = part("high_name_layout")) {
                name->setVisible(true);
                tool::createEnterEffect(name, kBigOffset, kSlide);
            }
        },
        0.15);
    live().life.once(
        [serial] {
            if (!isRunning(serial)) return;
            const ui::WidgetPtr row = part("high_num_layout");
            const ui::WidgetPtr icon = part("high_item_icon");
            if (icon) {
                icon->setVisible(true);
                tool::createEnterEffect(icon, {0, 500}, kSlide);
            }
            if (!row) return;
            row->setVisible(true);
            tool::createEnterEffect(row, kBigOffset, kSlide, [serial] { bigNumberArrived(serial); });
        },
        0.5);
}

void startBig() {
    State& s = mutableState();
    const Entry& entry = *s.data;
    const std::uint64_t serial = entry.serial;
    const auto* item = itemOf(entry.gift.giftId);
    const ui::WidgetPtr backdrop = part("high_layout");
    if (!backdrop) return;
    // The player's own big gift holds the screen beneath while it shows.
    backdrop->setTouchEnabled(entry.gift.charId == logic::userdata::data().UserInfo.id());
    if (const auto icon = kit::needAs<ui::ImageView>(s.widget, "high_item_icon")) {
        if (item) icon->loadTexture(pictureOf(*item));
    }
    // Set before the row becomes visible, so the previous big gift's figure does not slide in.
    if (const ui::WidgetPtr number = part("high_num_layout/high_num_atlas")) number->setText("0");
    if (const ui::WidgetPtr name = part("high_name_layout/high_name")) name->setText(entry.gift.charName);
    backdrop->setVisible(true);
    backdrop->setOpacity(0);
    // closeBig has faded the parts to 0, and their entrances do not set the opacity here.
    for (const char* name : kBigParts)
        if (const ui::WidgetPtr p = part(name)) p->setOpacity(255);
    backdrop->runAction(action::sequence(
        {action::fadeIn(kSlide), action::callFunc([serial] { bigIn(serial); })}));
}

void closeBig() {
    // The steps below hold the opening and not the serial: they tidy up and move on for the
    // overlay as a whole.
    const std::uint64_t opening = live().opening;
    for (const char* name : kBigParts) {
        const ui::WidgetPtr p = part(name);
        if (!p) continue;
        if (std::string_view(name) == "high_star_layout") {
            p->runAction(action::sequence({action::fadeOut(kSlide), action::callFunc([opening] {
                                               if (!isOpening(opening)) return;
                                               // Sparkles and streaks go after the star layer has
                                               // faded, so they fade with the effect and do not
                                               // vanish at once.
                                               stopSources(kBigSparkles);
                                               stopStreaks();
                                           })}));
        } else {
            p->runAction(action::fadeOut(kSlide));
        }
    }
    const ui::WidgetPtr backdrop = part("high_layout");
    if (!backdrop) return;
    backdrop->runAction(action::sequence(
        {action::fadeOut(kSlide), action::callFunc([opening] {
             if (!isOpening(opening)) return;
             if (const ui::WidgetPtr b = part("high_layout")) b->setTouchEnabled(false);
             live().life.once([opening] {
                 // The strip's background is hidden during a big effect, so the next entry needs
                 // its full entrance.
                 if (isOpening(opening)) takeNext(true);
             }, 0.1);
         })}));
}

void closeEntry() {
    // Needs a running entry. The flag is set before the slides start, so a late closingCheck finds
    // it and does not close a second time.
    Entry& entry = *mutableState().data;
    entry.isExitting = true;
    if (entry.effectType == kStrip) {
        closeStrip();
    } else {
        closeBig();
    }
}

// ---- Opening and the next entry -----------------------------------------------------------------

void takeNext(bool entrance) {
    // The one place where an entry leaves the queue, oldest first. With an empty queue the overlay
    // closes instead.
    State& s = mutableState();
    if (s.giftList.empty()) {
        exit();
        // Called after exit(), so the panel's button is judged by the closed overlay and not by
        // the old entry.
        present::refreshPresentBtnState();
        return;
    }
    AudioEngine::playEffect(kTakeSound);
    s.playing = true;
    Entry entry = std::move(s.giftList.front());
    s.giftList.erase(s.giftList.begin());
    // A new serial makes the remaining steps of the previous entry fail isRunning. It is given
    // before the entry becomes `data`, where those steps look.
    entry.serial = ++live().nextSerial;
    // The count at the taking, kept apart from `gift.num`, which merges raise. The entrance flies
    // this number.
    entry.takenNum = entry.gift.num;
    s.data = std::move(entry);
    present::refreshPresentBtnState();
    showStrip(s.data->effectType == kStrip);
    showBig(false);
    if (s.data->effectType == kStrip) {
        startStrip(entrance);
    } else {
        startBig();
    }
}

// The widgets to be bound from the layout. part() finds them by the names given here, nested ones
// with a slash, so a name must agree with its uses in this code.
WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add("combo_bg", WidgetDesc::of("Layout").add("combo_num", WidgetDesc::of("LabelAtlas")));
    root.add("item_icon", WidgetDesc::of("ImageView"));
    root.add("name_label", WidgetDesc::of("Label"));
    root.add("qmd_img", WidgetDesc::of("ImageView").add("num", WidgetDesc::of("LabelAtlas")));
    root.add("ml_img", WidgetDesc::of("ImageView").add("num", WidgetDesc::of("LabelAtlas")));
    root.add("high_layout", WidgetDesc::of("Layout"));
    root.add("high_line_img", WidgetDesc::of("ImageView"));
    root.add("high_name_layout",
             WidgetDesc::of("Layout").add("high_name", WidgetDesc::of("Label")));
    root.add("high_num_layout",
             WidgetDesc::of("Layout").add("high_num_atlas", WidgetDesc::of("LabelAtlas")));
    root.add("high_item_icon", WidgetDesc::of("ImageView"));
    root.add("high_star_layout",
             WidgetDesc::of("Layout").add("star", WidgetDesc::of("ImageView")));
    return root;
}

void open() {
    State& s = mutableState();
    Live& l = live();
    const NodePtr sceneRoot = sceneManager::runningRoot();
    // Both failures leave the queue alone and `root` and `playing` unset, so the next accepted
    // gift calls open() again.
    if (!sceneRoot) {
        core::print("presentEffect: no running scene to show the gifts on; they wait");
        return;
    }
    s.widget = treeOf();
    const NodePtr group = tool::loadWidget(kLayout, s.widget);
    const ui::WidgetPtr icon = part("item_icon");
    if (!group || !icon || !icon->parent()) {
        core::print("presentEffect: the layout", kLayout, "could not be built");
        s.widget = {};
        return;
    }
    sceneRoot->addChild(group, kZ);
    s.root = group;
    // Must precede takeNext, whose steps capture the number.
    ++l.opening;
    l.sceneRoot = sceneRoot;
    l.life.attach(group);
    l.layoutRoot = icon->parent()->shared_from_this();
    l.extraHeight = globals::state().Screen.height - kDesignHeight;
    // The layout is drawn for a 960 screen: its parts keep their distance from the top and the
    // backdrop covers the whole height.
    for (const NodePtr& child : l.layoutRoot->children()) {
        if (child->name() == "high_layout") continue;
        // On a screen 1136 high the extra is 176: a part at 700 moves to 876 and stays 260 below
        // the top.
        child->setPosition(child->position().x, child->position().y + l.extraHeight);
    }
    if (const ui::WidgetPtr backdrop = part("high_layout"))
        backdrop->setContentSize(backdrop->contentSize().width, kDesignHeight + l.extraHeight);
    // Read before the first slide or beat can move the number; mergeIntoRunning puts it back here.
    if (const ui::WidgetPtr number = part("combo_bg/combo_num")) l.comboRest = number->position();
    // These three serve as templates to clone from and are not shown themselves.
    for (const char* name : {"qmd_img", "ml_img", "high_star_layout/star"})
        if (const ui::WidgetPtr p = part(name)) p->setVisible(false);
    l.clock = 0;
    l.life.every(tickSparkles, kSparkleTick);
    takeNext(true);
}

// A gift of the same sender and gift arrived while the entry shows or closes: the count counts on
// from what it shows, and the gift's own pieces fly at once.
void mergeIntoRunning(std::int64_t n) {
    State& s = mutableState();
    Entry& entry = *s.data;
    // Comes first because countUp reads the total, and because a waiting closingCheck compares it
    // to see that a merge came.
    entry.gift.num = saturatedSum(entry.gift.num, n);
    if (const ui::WidgetPtr number = part("combo_bg/combo_num")) {
        // Ends a beat or slide in progress. It may stop the number enlarged or off its place,
        // hence the scale and position below.
        number->stopAllActions();
        number->setScale(1);
        number->setPosition(live().comboRest);
    }
    countUp(entry.serial, entry.numEffect ? entry.numEffect->nowNum : 0);
    fly(n);
}

bool sameGift(const records::giftMessage& a, const records::giftMessage& b) {
    // Target and paint are not compared. A second painted gift of the same kind from the same
    // sender therefore joins the first, and its paint is not drawn.
    return a.charId == b.charId && a.giftId == b.giftId;
}

}  // namespace

// ---- Points and values --------------------------------------------------------------------------

std::optional<double> scaleOf(std::int64_t count) {
    // Doubles as the list of counts that have a shape. Among the panel's presets, 1 is the one
    // without. 1314 uses half the scale, which also halves the distance between its points.
    switch (count) {
        case 10:
        case 66:
        case 99:
        case 188:
        case 520:
            return 0.2;
        case 1314:
            return 0.1;
        default:
            return std::nullopt;
    }
}

namespace {
std::map<std::int64_t, std::vector<Point>>& shapes() {
    static std::map<std::int64_t, std::vector<Point>> read;
    return read;
}

std::vector<Point> readShape(std::int64_t count) {
    const std::string file = "present/shape_" + std::to_string(count) + ".txt";
    const std::optional<std::string> text = engine::readResource(file);
    if (!text) {
        core::print("presentEffect: no shape", file);
        return {};
    }
    std::vector<std::string> rows;
    // Carriage returns are dropped and a last line without a line break is kept. A blank line
    // makes an empty row, and the test below then refuses the whole shape.
    std::string row;
    for (const char c : *text) {
        if (c == '\n') {
            rows.push_back(row);
            row.clear();
        } else if (c != '\r') {
            row.push_back(c);
        }
    }
    if (!row.empty()) rows.push_back(row);
    const bool fits = !rows.empty() && rows.size() <= static_cast<std::size_t>(presentPaint::kSide) &&
                      std::all_of(rows.begin(), rows.end(), [](const std::string& r) {
                          return !r.empty() && r.size() <= static_cast<std::size_t>(presentPaint::kSide) &&
                                 r.find_first_not_of("01") == std::string::npos;
                      });
    if (!fits) {
        core::print("presentEffect: the shape", file, "is not rows of 0 and 1 within 50 by 50");
        return {};
    }
    std::vector<Point> points;
    const int h = static_cast<int>(rows.size());
    for (int i = 1; i <= h; ++i) {
        const std::string& r = rows[static_cast<std::size_t>(i - 1)];
        // Columns count from 1 on the left and rows from 1 at the bottom, while the text runs from
        // the top. The two rows 01 and 10 give (2, 2) and (1, 1), so the pieces of the top row
        // start first.
        for (int j = 1; j <= static_cast<int>(r.size()); ++j)
            if (r[static_cast<std::size_t>(j - 1)] == '1') points.push_back({j, h - i + 1});
    }
    return points;
}
}  // namespace

// The empty result of a failed read is stored too, so a missing shape is read and reported once
// until reset(). The reference holds until then, since a std::map does not move its elements on
// insertion.
const std::vector<Point>& shapeOf(std::int64_t count) {
    static const std::vector<Point> none;
    if (!scaleOf(count)) return none;
    auto& read = shapes();
    auto found = read.find(count);
    if (found == read.end()) found = read.emplace(count, readShape(count)).first;
    return found->second;
}

std::vector<Point> paintPoints(std::string_view paint) {
    std::vector<Point> points;
    // A paint of the wrong length yields no points, and the gift flies plainly.
    if (paint.size() != presentPaint::kPaintLength) return points;
    const int side = presentPaint::kSide;
    for (int i = 1; i <= side; ++i)
        for (int j = 1; j <= side; ++j)
            if (paint[static_cast<std::size_t>((i - 1) * side + j - 1)] == '1')
                points.push_back({j, side + 1 - i});
    return points;
}

// The number of icons plainStep launches for n pieces. For n = 6 `flown` goes 2, 3, 4, 5, 6, hence
// 5 icons; 0 or less gives 0.
int plainIcons(std::int64_t n) {
    int icons = 0;
    for (std::int64_t flown = 0; flown < n; ++icons)
        flown += std::max<std::int64_t>(1, (n - flown + 4) / 5);
    return icons;
}

bool guardedGift(std::int64_t sender, std::optional<std::int64_t> target) {
    // False without a current room. A gift without a target counts as given to the room.
    const auto& room = logic::userdata::data().currentRoom;
    return room && room->guardList.contains(sender) && (!target || *target == room->id);
}

const State& state() { return mutableState(); }

bool isOpen() { return mutableState().root != nullptr; }

// Filters a gift message, then puts the gift in one of three places: the entry on screen, a
// waiting entry, or a new entry at the end of the queue. Messages refused by the tests are
// dropped, not kept for later.
void addGift(const Json& gift) {
    auto message = records::readGiftMessage(gift, "presentEffect");
    if (!message) return;
    const std::optional<int> scene = sceneManager::currentScene();
    if (scene == sceneManager::SceneType::tvbattleScene ||
        scene == sceneManager::SceneType::multiBattleScene)
        return;
    const logic::userdata::UserData& user = logic::userdata::data();
    // During a room game other players' gifts are left out, while the player's own still show.
    if (user.isInRoomGame && message->charId != user.UserInfo.id()) return;
    if (message->num < 1) {
        core::print("presentEffect: dropped a gift of", message->num, "pieces");
        return;
    }
    if (!itemOf(message->giftId)) {
        core::print("presentEffect: dropped a gift of the unknown item", message->giftId);
        return;
    }
    message->num = saturated(message->num);
    if (message->paint && !presentPaint::isSendable(*message->paint)) {
        core::print("presentEffect: the paint of", message->charId,
                    "is not a picture of 20 to 1000 cells; it flies without it");
        message->paint.reset();
    }
    State& s = mutableState();
    // Comes before the queue search, so a matching gift joins the entry on screen, even one
    // already closing.
    if (s.root && s.data && sameGift(s.data->gift, *message)) {
        mergeIntoRunning(message->num);
        return;
    }
    const auto queued = std::find_if(s.giftList.begin(), s.giftList.end(),
                                     [&](const Entry& e) { return sameGift(e.gift, *message); });
    if (queued != s.giftList.end()) {
        queued->gift.num = saturatedSum(queued->gift.num, message->num);
    } else {
        Entry entry;
        // Fixed by the first message. A strip entry that grows past kBigFrom through later gifts
        // in the queue remains a strip.
        entry.effectType = message->num >= kBigFrom ? kBig : kStrip;
        entry.gift = std::move(*message);
        s.giftList.push_back(std::move(entry));
    }
    // An open overlay reaches the new entry through takeNext when the present one closes.
    if (!s.playing && !s.root) open();
}

void exit() {
    State& s = mutableState();
    Live& l = live();
    // Makes a second call harmless, and takes in the case where gifts wait in the queue without an
    // open overlay.
    if (!s.root && !s.playing && s.giftList.empty() && !s.data) return;
    // Has to run before the state is cleared, because part() looks the widgets up in its tree.
    for (const char* name : kStripParts)
        if (const ui::WidgetPtr p = part(name)) p->stopAllActions();
    if (const ui::WidgetPtr number = part("combo_bg/combo_num")) number->stopAllActions();
    // Held here because resetting the state drops its reference, and the tree is removed last,
    // when the overlay already reads as closed.
    const NodePtr root = s.root;
    for (const NodeWeak& text : l.gains)
        if (const NodePtr node = text.lock()) node->removeFromParent();
    l.gains.clear();
    l.life.exit();
    for (const Source& source : l.sources)
        if (const NodePtr sparkle = source.live.lock()) sparkle->removeFromParent();
    l.sources.clear();
    l.streaks.clear();
    l.streaksOn = false;
    l.layoutRoot = nullptr;
    l.sceneRoot.reset();
    ++l.opening;
    // Drops the waiting gifts along with the running entry.
    s = State{};
    if (root) root->removeFromParent();
}

void reset() {
    // Closes the overlay and forgets the shapes, so references obtained from shapeOf must not be
    // held across it.
    exit();
    shapes().clear();
}

TAVO_RESET(reset);

}  // namespace scene::presentEffect
