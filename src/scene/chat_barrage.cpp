// The room scene's effects over the top bar: the comments that fly across the anchor's video (the
// comment layer `top_bar/barrage`, its nine lanes and colours), the fly-out of a gift's icons, the
// shake of the whole scene and the top bar's older pair of comment buttons.
//
// Owns the free lanes, which live for the run: a lane comes back after its time even when the
// scene has closed meanwhile, so no visit can use a lane up. The comments and gift icons are
// children of the top bar and go with the scene; the gift batches still to start are the scene's
// timers. Driven by the chat list (every live line it adds), the gift messages and the room's
// other parts.
#include "scene/chat.h"
#include "scene/chat_shared.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/data/item.h"
#include "common/template/data/vip.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/setting.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite.h"
#include "platform/resets.h"
#include "widget/UIControl/StrokeLabel.h"

namespace scene::chat {

namespace {

using namespace detail;
namespace action = platform::engine::action;
using platform::engine::Color3;
using platform::engine::Vec2;

constexpr const char* kLayer = "top_bar/barrage";
constexpr std::array<double, 9> kLanes{20, 50, 80, 110, 140, 170, 200, 230, 260};
constexpr int kWhite = 1;
constexpr int kGuardian = 7;

constexpr double kCommentFont = 30;
constexpr Color3 kCommentOutline{40, 36, 32};
constexpr double kCommentOutlineWidth = 4;
constexpr double kStartX = 640;
constexpr double kFlightSpeed = 100;  // points a second, over 640 + 2w
constexpr double kLaneSpeed = 80;     // the lane is free after w / 80 s

constexpr std::int64_t kBatch = 30;
constexpr std::int64_t kMaxBatches = 20;
constexpr double kBatchGap = 0.1;
constexpr double kGiftFont = 32;
constexpr double kGiftLabelGap = 8;
constexpr int kGiftDepth = 20;
constexpr Vec2 kGiftStart{320, 0};
constexpr double kGiftScale = 1.4;
constexpr double kGiftShrink = 0.3;

constexpr double kShake = 20;
constexpr double kShakeStep = 0.05;
constexpr int kShakeCycles = 3;

std::vector<double> freshLanes() { return {kLanes.begin(), kLanes.end()}; }

// The colour index of a sender: white without VIP experience, the VIP level's colour type plus 1,
// red for the room's guardians. A VIP figure that is not a whole number, a level without a row and
// a colour type outside 1 to 5 count as white.
int colourIndex(const Json& vipExp, const Json& charId) {
    if (const std::optional<std::int64_t> id = common::template_::wholeNumber(charId)) {
        const logic::userdata::CurrentRoom* current = room();
        if (current && current->guardList.count(*id) > 0) return kGuardian;
    }
    if (vipExp.is_null() || (vipExp.is_string() && vipExp.get<std::string>().empty())) return kWhite;
    const std::optional<std::int64_t> exp = common::template_::wholeNumber(vipExp);
    const common::template_::Table* levels = common::template_::gamedata::table("vip");
    if (!exp || !levels) return kWhite;
    const common::template_::templateRow* row =
        common::template_::data::vip::rowOfLevel(*levels, logic::countLv::getVipLv(*exp).lv);
    if (!row) return kWhite;
    const std::int64_t type = row->integer("colorType");
    return type >= 1 && type <= 5 ? static_cast<int>(type) + 1 : kWhite;
}

std::shared_ptr<UIControl::StrokeLabel::Outlined> outlined(const std::string& text, double font,
                                                           Color3 fill, Color3 outline,
                                                           double width) {
    return UIControl::StrokeLabel::create(platform::engine::TextNode::create(text, "", font), fill,
                                          outline, width);
}

// One batch of the fly-out: the icon with the sender's name above it and its count beside it.
void launchBatch(const std::string& icon, const std::string& sender, std::int64_t count,
                 double flight) {
    const ui::WidgetPtr topBar = screen().at("top_bar");
    if (!topBar) return;
    const auto sprite = platform::engine::Sprite::create("item/icon_item_" + icon + ".png");
    if (!sprite) return;
    sprite->setAnchorPoint(0.5, 0);
    const auto size = sprite->contentSize();
    constexpr Color3 white{255, 255, 255};
    constexpr Color3 black{0, 0, 0};
    if (const auto name = outlined(sender, kGiftFont, white, black, 1)) {
        name->sprite->setAnchorPoint(0.5, 0);
        name->sprite->setPosition(size.width / 2, size.height + kGiftLabelGap);
        name->sprite->setName("name");
        sprite->addChild(name->sprite);
    }
    if (const auto number = outlined("X" + std::to_string(count), kGiftFont, white, black, 1)) {
        number->sprite->setAnchorPoint(0, 0.5);
        number->sprite->setPosition(size.width + kGiftLabelGap, size.height / 2);
        number->sprite->setName("count");
        sprite->addChild(number->sprite);
    }
    sprite->setPosition(kGiftStart.x, kGiftStart.y);
    sprite->setScale(0);
    topBar->addChild(sprite, kGiftDepth);
    const double side = platform::engine::random::intIn(0, 1) == 0 ? -1 : 1;
    const double up = platform::engine::random::realIn(300, 450);
    const Vec2 end{kGiftStart.x + 300 * side, kGiftStart.y};
    const Vec2 second{kGiftStart.x + 150 * side, kGiftStart.y + up};
    const std::weak_ptr<platform::engine::Node> held = sprite;
    sprite->runAction(action::spawn(
        {action::bezierTo(flight, kGiftStart, second, end),
         action::sequence({action::scaleTo(flight / 2, kGiftScale),
                           action::delay(flight / 2 - kGiftShrink), action::scaleTo(kGiftShrink, 0),
                           action::callFunc([held] {
                               if (const auto node = held.lock()) node->removeFromParent();
                           })})}));
}

}  // namespace

std::vector<double>& barrageLanes() {
    static std::vector<double> lanes = freshLanes();
    return lanes;
}

Color3 cor(int index) {
    static constexpr std::array<Color3, 7> colours{{{255, 255, 255},
                                                     {83, 236, 162},
                                                     {83, 223, 236},
                                                     {214, 110, 240},
                                                     {236, 205, 83},
                                                     {255, 65, 65},
                                                     {255, 0, 0}}};
    return index >= 1 && index <= 7 ? colours[static_cast<std::size_t>(index - 1)] : colours[0];
}

void showBarrage(const std::string& context, const Json& vipExp, const Json& charId) {
    if (context.empty()) return;
    const ui::WidgetPtr layer = screen().at(kLayer);
    if (!layer) return;
    std::vector<double>& lanes = barrageLanes();
    if (lanes.empty()) return;  // every lane busy: the comment is dropped
    const int pick = platform::engine::random::intIn(0, static_cast<int>(lanes.size()) - 1);
    const double y = lanes[static_cast<std::size_t>(pick)];
    const auto label = outlined(context, kCommentFont, cor(colourIndex(vipExp, charId)),
                                kCommentOutline, kCommentOutlineWidth);
    if (!label) return;
    lanes.erase(lanes.begin() + pick);
    const NodePtr sprite = label->sprite;
    sprite->setAnchorPoint(0, 0.5);
    sprite->setPosition(kStartX, y);
    layer->addChild(sprite);
    const double w = sprite->contentSize().width;
    const std::weak_ptr<platform::engine::Node> held = sprite;
    sprite->runAction(action::sequence(
        {action::moveTo((kStartX + 2 * w) / kFlightSpeed, {-(kStartX + w), y}),
         action::callFunc([held] {
             if (const auto node = held.lock()) node->removeFromParent();
         })}));
    common::system::core::performWithDelay([y] { barrageLanes().push_back(y); }, w / kLaneSpeed);
}

void giftEffect(const Json& gift) {
    if (!isOpen() || !gift.is_object()) return;
    const std::optional<std::int64_t> num = common::template_::wholeNumber(gift.value("num", Json()));
    if (!num || *num <= 0) return;
    const std::optional<std::int64_t> giftId =
        common::template_::wholeNumber(gift.value("giftId", Json()));
    const common::template_::templateRow* item =
        giftId ? common::template_::gamedata::row("item", *giftId) : nullptr;
    if (!item) {
        common::system::core::print("chat giftEffect: no item row for the gift");
        return;
    }
    const double flight = static_cast<double>(common::template_::data::item::flightSeconds(*item));
    const std::string icon = item->text("icon");
    const Json name = gift.value("charName", Json());
    const std::string sender = name.is_string() ? name.get<std::string>() : "";
    // Batches of 30, the last holding the rest; past 20 batches the last holds all that is left,
    // so the labels still add up to the count.
    const std::int64_t batches = std::min(kMaxBatches, (*num + kBatch - 1) / kBatch);
    for (std::int64_t i = 0; i < batches; ++i) {
        const std::int64_t count = i + 1 < batches ? kBatch : *num - kBatch * (batches - 1);
        const auto launch = [icon, sender, count, flight] { launchBatch(icon, sender, count, flight); };
        if (i == 0) {
            launch();
        } else {
            screen().life.once(launch, static_cast<double>(i) * kBatchGap);
        }
    }
}

void shakeEffect(std::function<void()> callback) {
    const NodePtr root = state().this_;
    if (!root) return;
    const Vec2 at = root->position();
    std::vector<platform::engine::ActionPtr> cycle;
    for (const Vec2 step : {Vec2{at.x - kShake, at.y - kShake}, Vec2{at.x - kShake, at.y + kShake},
                            Vec2{at.x + kShake, at.y + kShake}, Vec2{at.x + kShake, at.y - kShake},
                            at}) {
        cycle.push_back(action::moveTo(kShakeStep, step));
    }
    root->runAction(action::sequence(
        {action::repeat(action::sequence(std::move(cycle)), kShakeCycles),
         action::callFunc([callback = std::move(callback)] {
             if (callback) callback();
         })}));
}

void showBarrageVisible(bool flag) {
    screen().setOffered("top_bar/turn_img/btn_on", flag);
    screen().setOffered("top_bar/turn_img/btn_off", !flag);
    if (!checkPlatform() || !state().videoCanPlay) return;
    if (const ui::WidgetPtr feed = screen().at("top_bar/scroll")) {
        feed->setPosition(flag ? 0 : -globals::state().Screen.width, feed->position().y);
        feed->setVisible(flag);
    }
}

void onBarrageOn(const std::string& event) {
    if (event != "releaseUp") return;
    showBarrageVisible(false);
    logic::setting::saveSetting("barrage", "0");
}

void onBarrageOff(const std::string& event) {
    if (event != "releaseUp") return;
    showBarrageVisible(true);
    logic::setting::saveSetting("barrage", "1");
}

namespace {
void resetLanes() { barrageLanes() = freshLanes(); }
TAVO_RESET(resetLanes);
}  // namespace

}  // namespace scene::chat
