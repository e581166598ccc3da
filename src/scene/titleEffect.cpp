/*
 * Animates a row of letter images on a host node, purely by action sequences. playTextEffect
 * computes each letter's place and its distance d from the middle, then starts three independent
 * parts: a ghost that flies in, the letter itself, and its sparkles. The letter's own sequence
 * starts the trail when its hold is over. Later steps reach the host through weak references and
 * do nothing once it is gone.
 */
#include "scene/titleEffect.h"

#include <cmath>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite.h"

namespace scene::titleEffect {

namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace random = platform::engine::random;
using platform::engine::NodePtr;
using platform::engine::NodeWeak;
using platform::engine::Vec2;

constexpr double kLetterSpacing = 90;
constexpr double kGhostSpacing = 150;
constexpr double kFlyIn = 0.5;
constexpr double kHold = 2;
constexpr double kRise = 0.3;
constexpr int kTrails = 5;

// Acts on the node running the action, so it captures nothing. It stands last in each sprite's
// sequence, after the visible steps have ended.
platform::engine::ActionPtr removeSelf() {
    return action::callFunc([](const NodePtr& node, platform::engine::Action&) {
        node->removeFromParent();
    });
}

void flyGhost(const NodePtr& host, const std::string& picture, double startX, double x, double y,
              double d) {
    const auto ghost = platform::engine::Sprite::create(picture);
    if (!ghost) return;
    ghost->setPosition(startX, y);
    ghost->setOpacity(200);
    // Starts larger the further the letter is from the middle: d = 2 begins at scale 3 and shrinks
    // to 1 on landing.
    ghost->setScale(d + 1);
    host->addChild(ghost, kGhostZ);
    ghost->runAction(action::sequence({
        action::spawn({
            action::moveTo(kFlyIn, {x, y}),
            action::easeIn(action::fadeTo(kFlyIn, 25), 1),
            action::scaleTo(kFlyIn, 1),
        }),
        removeSelf(),
    }));
}

// The copies that follow a letter up, each slower and fainter than the one before.
void trail(const NodePtr& host, const std::string& picture, Vec2 from, Vec2 top) {
    for (int j = 1; j <= kTrails; ++j) {
        const auto copy = platform::engine::Sprite::create(picture);
        if (!copy) return;
        copy->setPosition(from.x, from.y);
        // Opacity runs 150, 120, 90, 60, 30 for j = 1 to 5, while the climb below takes 0.45 s up
        // to 1.05 s. More than five trails would bring the opacity to 0 or below.
        copy->setOpacity(180 - 30 * j);
        host->addChild(copy, kLetterZ - j);
        const double time = kRise + 0.15 * j;
        copy->runAction(action::sequence({
            action::spawn({
                action::easeOut(action::moveTo(time, top), 1),
                action::easeIn(action::fadeTo(time, 0), 1),
            }),
            removeSelf(),
        }));
    }
}

void showLetter(const NodePtr& host, const std::string& picture, double x, double y, double d) {
    const auto letter = platform::engine::Sprite::create(picture);
    if (!letter) return;
    letter->setPosition(x, y);
    letter->setOpacity(0);
    host->addChild(letter, kLetterZ);
    // Letters further out rise less and leave later. With d = 1 the letter climbs 160, starts its
    // trail at 0.5 + 2.1 = 2.6 s and is removed at 2.9 s.
    const Vec2 top{x, y + 200 - 40 * d};
    // The host owns the letter, which owns this sequence; a strong reference here would close an
    // ownership cycle for as long as the action lives.
    const NodeWeak weakHost = host;
    letter->runAction(action::sequence({
        action::easeIn(action::fadeTo(kFlyIn, 255), 1),
        action::delay(kHold + 0.1 * d),
        action::callFunc([weakHost, picture, x, y, top] {
            if (const NodePtr held = weakHost.lock()) trail(held, picture, {x, y}, top);
        }),
        action::spawn({action::moveTo(kRise, top), action::easeIn(action::fadeOut(kRise), 1)}),
        removeSelf(),
    }));
}

void sparkle(const NodePtr& host, double x, double y) {
    const auto flash = platform::engine::Sprite::create("dispel/flash01.png");
    if (!flash) return;
    // The floating divisor keeps the fraction: scales run from 0.025 to 0.5, where integer
    // division would give 0 for each draw.
    flash->setScale(random::intIn(1, 20) / 40.0);
    flash->setRotation(random::intIn(0, 360));
    const double at = x + random::intIn(-100, 100);
    const double height = y + random::intIn(-100, 20);
    flash->setPosition(at, height);
    host->addChild(flash, kSparkleZ);
    flash->runAction(action::sequence({
        action::moveBy(1, {0, static_cast<double>(random::intIn(25, 100))}),
        removeSelf(),
    }));
}

// The sparkles of one letter: a count drawn 0.1 s per letter after the start, each sparkle after
// its own wait of 1 to 1000 ms. They wait on the host, which outlives the page.
void sparklesOf(const NodePtr& host, int letter, double x, double y) {
    const NodeWeak weakHost = host;
    host->runAction(action::sequence({
        action::delay(0.1 * letter),
        action::callFunc([weakHost, x, y] {
            const NodePtr held = weakHost.lock();
            if (!held) return;
            // Drawn when the delay ends, not when the title starts. For letter 4 the last sparkle
            // is gone by about 0.4 + 1 + 1 = 2.4 s.
            const int count = random::intIn(5, 10);
            for (int k = 0; k < count; ++k) {
                const double wait = random::intIn(1, 1000) / 1000.0;
                held->runAction(action::sequence({
                    action::delay(wait),
                    action::callFunc([weakHost, x, y] {
                        if (const NodePtr again = weakHost.lock()) sparkle(again, x, y);
                    }),
                }));
            }
        }),
    }));
}

}  // namespace

double baseline(double offset) {
    // Two thirds of the height beyond 960 goes below the title: a height of 1260 gives 300 + 200 =
    // 500 before the offset.
    return 300 + (globals::state().Screen.height - 960) * 2 / 3 + offset;
}

void playTextEffect(const NodePtr& host, const std::string& path, int num, double offset) {
    if (!host) {
        core::print("playTextEffect: no host node for", path);
        return;
    }
    AudioEngine::playEffect("system_57");
    const double width = globals::state().Screen.width;
    const double y = baseline(offset);
    const double half = num / 2.0;
    for (int i = 1; i <= num; ++i) {
        // For four letters d is 1, 0, 1, 2; it sets ghost scale, hold time and rise height.
        const double d = std::abs(half - i);
        // The extra half step centres the row: four letters stand at -135, -45, 45 and 135 from
        // the middle, their ghosts start at -225, -75, 75 and 225.
        const double x = width / 2 - kLetterSpacing * (half + 0.5) + kLetterSpacing * i;
        const double ghostX = width / 2 - kGhostSpacing * (half + 0.5) + kGhostSpacing * i;
        const std::string picture = path + std::to_string(i) + ".png";
        flyGhost(host, picture, ghostX, x, y, d);
        showLetter(host, picture, x, y, d);
        // Needs no letter picture, so the sparkles appear even where the two calls above found no
        // image and returned.
        sparklesOf(host, i, x, y);
    }
}

}  // namespace scene::titleEffect
