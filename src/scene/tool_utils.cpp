/*
 * Gives screens a rolling number, blinking page arrows, flying letters, splitting of text into
 * characters, card day checks and repeating calls. The rolling number and the repeating calls
 * chain themselves: the last step of an action sequence on a node starts the next round, so
 * stopping that node's actions ends them, and a rolling number cut off this way does not reach its
 * callback. Closures hold long-lived nodes weakly, since a node's own action would otherwise keep
 * it alive. The text splitting and day checks keep no state between calls.
 */
#include "scene/tool_utils.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite.h"
#include "scene/tool.h"

namespace scene::tool {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace random = platform::engine::random;
using platform::engine::NodeWeak;
using platform::engine::Vec2;

// ---- Rolling counter ----------------------------------------------------------------------------

constexpr double kCountStep = 0.03;
constexpr const char* kCountSound = "system_07";

struct CounterRun {
    std::shared_ptr<NumEffect> record;
    NodeWeak display;
    int kind = 0;
    double px = 0;
    std::function<void()> callback;
};

int digitCount(std::int64_t value) {
    // The sign is not counted: -120 has 3 digits, and 0 has 1. The negation is done unsigned
    // because the lowest int64 has no positive counterpart.
    std::uint64_t rest = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                   : static_cast<std::uint64_t>(value);
    int digits = 1;
    while (rest >= 10) {
        rest /= 10;
        ++digits;
    }
    return digits;
}

void showCount(const std::shared_ptr<CounterRun>& run, std::int64_t value);

// The value has been held for its 0.03 s: the count ends, or the next value follows, after a kick
// to the right when it is a digit longer or shorter.
void afterCount(const std::shared_ptr<CounterRun>& run) {
    NumEffect& record = *run->record;
    if (record.index == 0) {
        if (run->callback) run->callback();
        return;
    }
    // Parts are taken from the back, smallest first, so the steps grow as the count nears its end.
    // index is the number of parts still to add.
    const std::int64_t next = record.nowNum + record.splitArr[record.index - 1];
    --record.index;
    if (digitCount(next) == digitCount(record.nowNum)) {
        showCount(run, next);
        return;
    }
    const platform::engine::NodePtr display = run->display.lock();
    if (!display || !display->parent()) return;
    // The exact place is stored and set again after the kick, so repeated kicks cannot make the
    // display drift.
    const Vec2 place = display->position();
    display->runAction(action::sequence({
        action::moveBy(kCountStep, {run->px, 0}),
        action::callFunc([run, place, next](const platform::engine::NodePtr& node,
                                            platform::engine::Action&) {
            node->setPosition(place);
            showCount(run, next);
        }),
    }));
}

void showCount(const std::shared_ptr<CounterRun>& run, std::int64_t value) {
    const platform::engine::NodePtr display = run->display.lock();
    // A display that has left the screen ends the count, without the callback.
    if (!display || !display->parent()) return;
    // Other kinds keep their text; for them the run gives only the sound, the scaling and the
    // record.
    if (run->kind == kNumLabel || run->kind == kNumAtlas) display->setText(std::to_string(value));
    AudioEngine::playEffect(kCountSound);
    run->record->nowNum = value;
    // The scaling doubles as the 0.03 s wait before afterCount, and brings the display to scale 1.
    display->runAction(action::sequence({
        action::scaleTo(kCountStep, 1),
        action::callFunc([run]() { afterCount(run); }),
    }));
}

// ---- Page arrows ------------------------------------------------------------------------------------

constexpr double kBlinkStep = 0.3;

platform::engine::NodePtr lightOf(WidgetDesc* image) {
    if (!image || !image->obj) return nullptr;
    if (WidgetDesc* light = image->at("light"); light && light->obj) return light->obj;
    return image->obj->childByName("light");
}

void setShown(const platform::engine::NodePtr& node, bool shown) {
    if (node) node->setVisible(shown);
}

void stopBlinking(WidgetDesc& side) {
    if (!side.obj) return;
    side.obj->setUserData(kIsPlaying, false);
    for (const char* image : {"img1", "img2"})
        if (WidgetDesc* desc = side.at(image); desc && desc->obj) desc->obj->stopAllActions();
}

void startBlinking(WidgetDesc& side) {
    if (!side.obj || jtSidePlaying(side)) return;
    WidgetDesc* first = side.at("img1");
    if (!first || !first->obj) {
        core::print("refreshJtEffect: an arrow without its img1");
        return;
    }
    // Set only after img1 is known to exist; set earlier, a failed start would mark the arrow as
    // playing and block later ones.
    side.obj->setUserData(kIsPlaying, true);
    const NodeWeak light1 = lightOf(first);
    const NodeWeak light2 = lightOf(side.at("img2"));
    // One round lasts 0.6 s: the first light is on for 0.3 s, then the second for 0.3 s. The loop
    // runs on img1, so stopping that node's actions ends the blinking of both.
    first->obj->runAction(action::repeatForever(action::sequence({
        action::callFunc([light1]() { setShown(light1.lock(), true); }),
        action::delay(kBlinkStep),
        action::callFunc([light1, light2]() {
            setShown(light1.lock(), false);
            setShown(light2.lock(), true);
        }),
        action::delay(kBlinkStep),
        action::callFunc([light2]() { setShown(light2.lock(), false); }),
    })));
}

// ---- Flying letters -----------------------------------------------------------------------------

constexpr double kLetterSpacing = 90;
constexpr double kGhostSpacing = 150;
constexpr double kFlyIn = 0.5;
constexpr double kHold = 2;
constexpr double kRise = 0.3;
// Trails take 9999 down to 9995, below the letters; ghosts and sparkles lie above them.
constexpr int kLetterZ = 10000;
constexpr int kGhostZ = 10001;
constexpr int kSparkleZ = 10005;
constexpr int kTrails = 5;

platform::engine::ActionPtr removeSelf() {
    return action::callFunc(
        [](const platform::engine::NodePtr& node, platform::engine::Action&) {
            node->removeFromParent();
        });
}

void flyLetter(const std::string& picture, const platform::engine::NodePtr& target, double x,
               double y, double s, double d, double ghostX) {
    if (const auto ghost = platform::engine::Sprite::create(picture)) {
        ghost->setPosition(ghostX, y);
        ghost->setOpacity(200);
        ghost->setScale((d + 1) * s);
        target->addChild(ghost, kGhostZ);
        ghost->runAction(action::sequence({
            action::spawn({
                action::moveTo(kFlyIn, {x, y}),
                action::easeIn(action::fadeTo(kFlyIn, 25), 1),
                action::scaleTo(kFlyIn, s),
            }),
            removeSelf(),
        }));
    }
    const auto letter = platform::engine::Sprite::create(picture);
    if (!letter) return;
    letter->setPosition(x, y);
    letter->setScale(s);
    letter->setOpacity(0);
    target->addChild(letter, kLetterZ);
    // Outer letters rise less: at s = 1 the climb is 200 for d = 0 and 120 for d = 2.
    const Vec2 top{x, y + 200 * s - 40 * s * d};
    const NodeWeak weakTarget = target;
    letter->runAction(action::sequence({
        action::easeIn(action::fadeTo(kFlyIn, 255), 1),
        action::delay(kHold + 0.1 * d),
        action::callFunc([picture, weakTarget, x, y, s, top]() {
            const auto holder = weakTarget.lock();
            if (!holder) return;
            for (int j = 1; j <= kTrails; ++j) {
                const auto trail = platform::engine::Sprite::create(picture);
                if (!trail) return;
                trail->setPosition(x, y);
                trail->setScale(s);
                // Opacities run 150, 120, 90, 60, 30; a sixth trail would start at 0 and never be
                // seen.
                trail->setOpacity(180 - 30 * j);
                holder->addChild(trail, kLetterZ - j);
                const double time = kRise + 0.15 * j;
                trail->runAction(action::sequence({
                    action::spawn({
                        action::easeOut(action::moveTo(time, top), 1),
                        action::easeIn(action::fadeTo(time, 0), 1),
                    }),
                    removeSelf(),
                }));
            }
        }),
        action::spawn({action::moveTo(kRise, top), action::easeIn(action::fadeOut(kRise), 1)}),
        removeSelf(),
    }));
}

void sparkle(const platform::engine::NodePtr& target, double x, double y) {
    if (!target->parent()) return;
    const auto flash = platform::engine::Sprite::create("dispel/flash01.png");
    if (!flash) return;
    // The divisor is a double to keep the fraction: a draw of 10 gives 0.25, where integer
    // division would give 0.
    flash->setScale(random::intIn(1, 20) / 40.0);
    flash->setRotation(random::intIn(0, 360));
    const double at = x + random::intIn(-100, 100);
    const double height = y + random::intIn(-100, 20);
    flash->setPosition(at, height);
    target->addChild(flash, kSparkleZ);
    flash->runAction(action::sequence({
        action::moveBy(1, {0, static_cast<double>(random::intIn(25, 100))}),
        removeSelf(),
    }));
}

// ---- Characters ---------------------------------------------------------------------------------

std::size_t leadLength(unsigned char lead) {
    if (lead >= 1 && lead <= 127) return 1;
    if (lead >= 192 && lead <= 223) return 2;
    if (lead >= 224 && lead <= 239) return 3;
    if (lead >= 240 && lead <= 247) return 4;
    // Zero, stray continuation bytes (128 to 191) and values from 248 up count as one byte, so a
    // caller's loop still moves on through malformed text.
    return 1;
}

}  // namespace

std::shared_ptr<NumEffect> numEffectWithObj(const platform::engine::NodePtr& display,
                                            std::int64_t start, std::int64_t max, int kind,
                                            double px, std::function<void()> callback) {
    auto record = std::make_shared<NumEffect>();
    // For 0 to 10 the parts are 4, 2, 2, 1, 1 and, played from the back, the display shows 0, 1,
    // 2, 4, 6, 10. Rounding up makes each part at least 1, so the loop ends. With max at or below
    // start there are no parts: start is shown once and the callback follows.
    for (std::int64_t rest = max - start; rest > 0;) {
        const std::int64_t part = (rest + 2) / 3;  // a third, rounded up
        record->splitArr.push_back(part);
        rest -= part;
    }
    record->index = record->splitArr.size();
    record->nowNum = start;
    // The caller gets a record in either case, but without a display no count runs and the
    // callback is not called.
    if (!display) {
        core::print("numEffectWithObj: no display");
        return record;
    }
    // Ends a count still running on this display, whose callback then does not come, along with
    // the display's other actions.
    display->stopAllActions();
    auto run = std::make_shared<CounterRun>();
    run->record = record;
    run->display = display;
    run->kind = kind;
    run->px = px;
    run->callback = std::move(callback);
    showCount(run, start);
    return record;
}

bool jtSidePlaying(const WidgetDesc& side) {
    if (!side.obj) return false;
    const bool* playing = side.obj->userDataAs<bool>(kIsPlaying);
    return playing && *playing;
}

void refreshJtEffect(WidgetDesc& arrows, std::optional<int> current, int total) {
    WidgetDesc* left = arrows.at("left");
    WidgetDesc* right = arrows.at("right");
    if (!current) {
        for (WidgetDesc* side : {left, right})
            if (side && jtSidePlaying(*side)) stopBlinking(*side);
        return;
    }
    if (!arrows.obj) {
        core::print("refreshJtEffect: the arrows are not bound");
        return;
    }
    if (*current == 1 && total == 1) {
        arrows.obj->setVisible(false);
        return;
    }
    arrows.obj->setVisible(true);
    // Both are hidden first, then shown by page: of 3 pages, page 1 shows right, page 2 both, page
    // 3 left. Hiding does not stop the blinking, so the flag stays set and startBlinking leaves
    // the loop alone when the arrow is shown again.
    for (WidgetDesc* side : {left, right})
        if (side && side->obj) side->obj->setVisible(false);
    if (right && right->obj && *current < total) {
        right->obj->setVisible(true);
        startBlinking(*right);
    }
    if (left && left->obj && *current > 1) {
        left->obj->setVisible(true);
        startBlinking(*left);
    }
}

void playTextEffect(const std::string& prefix, int num, const platform::engine::NodePtr& target,
                    double offset, double scale, std::function<void()> callback) {
    if (!target) {
        core::print("playTextEffect: no target");
        return;
    }
    AudioEngine::playEffect("system_57");
    const platform::engine::Size size = target->contentSize();
    const double y = size.height / 2;
    const double s = scale;
    const double c = size.width / 2 + offset;
    const double half = num / 2.0;
    const NodeWeak weakTarget = target;
    for (int i = 1; i <= num; ++i) {
        // For num = 4 half is 2: d runs 1, 0, 1, 2, while the letters' offsets run -135, -45, 45,
        // 135 at scale 1, so the row is centred on c.
        const double d = std::abs(half - i);
        const double x = c + kLetterSpacing * s * (i - half - 0.5);
        const double ghostX = c + kGhostSpacing * s * (i - half - 0.5);
        flyLetter(prefix + std::to_string(i) + ".png", target, x, y, s, d, ghostX);
        const int sparkles = random::intIn(5, 10);
        for (int k = 0; k < sparkles; ++k) {
            const double wait = 0.1 * i + random::realIn(0.001, 1);
            target->runAction(action::sequence({
                action::delay(wait),
                action::callFunc([weakTarget, x, y]() {
                    if (const auto held = weakTarget.lock()) sparkle(held, x, y);
                }),
            }));
        }
    }
    // The delay ends when the last letter has gone: its d equals half, so for 4 letters it is 0.5
    // + 2 + 0.2 + 0.3 = 3 s. The slower trails are still fading then.
    if (callback) {
        target->runAction(action::sequence({
            action::delay(kFlyIn + kHold + kRise + 0.1 * half),
            action::callFunc(std::move(callback)),
        }));
    }
}

std::string setTextAli(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length =
            std::min(leadLength(static_cast<unsigned char>(text[at])), text.size() - at);
        if (!out.empty()) out += '\n';
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

std::vector<std::string> spliteText(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        // A simpler rule than leadLength: a byte above 128 takes three bytes, the length of common
        // Chinese characters in UTF-8, and any other takes one.
        const std::size_t wanted = static_cast<unsigned char>(text[at]) > 128 ? 3 : 1;
        const std::size_t length = std::min(wanted, text.size() - at);
        characters.emplace_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

void setAtlasLvPos(const platform::engine::NodePtr& icon,
                   const std::shared_ptr<platform::engine::ui::LabelAtlas>& atlas,
                   std::int64_t value) {
    if (!atlas) {
        core::print("setAtlasLvPos: no atlas");
        return;
    }
    // The width must be read before the text changes. Growing from 60 to 90 moves both nodes left
    // by 10, a narrower text moves them right, and an equal width moves nothing.
    const double before = atlas->contentSize().width;
    atlas->setString(std::to_string(value));
    const double shift = (atlas->contentSize().width - before) / 3;
    for (const platform::engine::NodePtr& node : {platform::engine::NodePtr(atlas), icon}) {
        if (!node) continue;
        const Vec2 at = node->position();
        node->setPosition(at.x - shift, at.y);
    }
}

bool checkCardDays(std::optional<double> t, double days) {
    if (!t || *t == 0) return false;
    // Whole days count: with days = 3, 3.9 days gives 3 and passes, while 4 full days fail. The
    // absolute value treats a time ahead of the clock like one behind it.
    const double elapsed = std::floor(std::abs(core::getSyncedTime() - *t) / 86400);
    return !(days < elapsed);
}

bool checkCanGetCard(std::optional<double> t) {
    if (!t) return false;
    if (*t == 0) return true;
    // Day starts are compared, not elapsed hours, so a card taken just before the day changes can
    // be taken again just after.
    return core::timeToDayStart(*t) != core::timeToDayStart(core::getSyncedTime());
}

void objLoop(const platform::engine::NodePtr& node, double interval, std::function<bool()> fn) {
    if (!node || !fn) {
        core::print("objLoop: no", node ? "function" : "node");
        return;
    }
    // fn runs once right away, then after each interval, until it answers false or the node is
    // gone.
    if (!fn()) return;
    const NodeWeak weak = node;
    node->runAction(action::sequence({
        action::delay(interval),
        action::callFunc([weak, interval, fn]() {
            if (const auto held = weak.lock()) objLoop(held, interval, fn);
        }),
    }));
}

// badge must not be null. running is captured by reference, so the caller's variable must outlive
// the pulse, or alive must answer false once it is gone.
void pulseCount(platform::engine::ActionPtr& running, const platform::engine::ui::WidgetPtr& badge,
                std::function<bool()> alive) {
    // Stopping the earlier pulse keeps one at a time on the badge; two would fight over its scale.
    if (running && running->isRunning()) badge->stopAction(running);
    const int rest = random::intIn(1, 5);
    const std::weak_ptr<platform::engine::ui::Widget> weak = badge;
    running = badge->runAction(action::sequence({
        action::scaleTo(0.3, 1.2),
        action::scaleTo(0.12, 1),
        action::delay(rest),
        action::callFunc([weak, &running, alive = std::move(alive)] {
            const platform::engine::ui::WidgetPtr held = weak.lock();
            if (held && alive()) pulseCount(running, held, alive);
        }),
    }));
}

}  // namespace scene::tool
