// The room's bullet comments; see barrage.h.
#include "scene/barrage.h"

#include <algorithm>
#include <cmath>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/countLv.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"
#include "platform/engine/widget.h"
#include "scene/kit.h"
#include "scene/tool_effect.h"

namespace scene::barrage {
namespace {

namespace act = platform::engine::action;
namespace gd = common::template_::gamedata;
namespace ui = platform::engine::ui;

constexpr double kFirstLane = 20;
constexpr double kLaneStep = 30;
constexpr double kStartX = 640;
constexpr double kFontSize = 30;
constexpr Color3 kOutline{40, 36, 32};
constexpr double kOutlineWidth = 4;
constexpr double kSpeed = 100;      // pixels a second of the line
constexpr double kLaneSpeed = 80;   // the lane is free once this many pixels a second have passed

// The experience as a whole number: a number, or a text that reads as one.
std::optional<int64_t> experience(const Json& vipExp) {
    if (vipExp.is_number()) return static_cast<int64_t>(std::floor(vipExp.get<double>()));
    if (!vipExp.is_string()) return std::nullopt;
    const std::string& text = vipExp.get_ref<const std::string&>();
    // Without this check an empty text would pass the end test below, since strtod reads nothing
    // and leaves end at the start, and would count as 0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text has to be read: "12.7" gives 12, while "12a" stops early and "inf" is not
    // finite, so both give none.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return static_cast<int64_t>(std::floor(value));
}

}  // namespace

std::shared_ptr<Barrage> initBarrage(const NodePtr& layout) {
    if (!layout) return nullptr;
    auto barrage = std::make_shared<Barrage>();
    barrage->parentLayout = layout;
    const double height = layout->contentSize().height;
    // The test is strict, so a height of 110 gives 20, 50 and 80 but no lane at 110; a height of
    // 20 or less gives none, and addMessage then shows nothing.
    for (double lane = kFirstLane; lane < height; lane += kLaneStep) barrage->pos.push_back(lane);
    return barrage;
}

int colorIndex(const Json& vipExp) {
    const std::optional<int64_t> exp = experience(vipExp);
    if (!exp) return 1;
    const int64_t level = logic::countLv::getVipLv(*exp).lv;
    const auto* row = gd::row("vip", level + 1);
    if (!row) return 1;
    // The table holds kinds 0 to 5; a row out of that range takes the nearest colour.
    const double kind = row->number("colorType");
    // Kind 0 gives 1 and kind 5 gives 6; a kind of 9 would give 10 and is held at 6, which keeps
    // the array access in addMessage in range.
    return static_cast<int>(std::clamp<double>(std::floor(kind) + 1, 1, kColours.size()));
}

NodePtr addMessage(const std::shared_ptr<Barrage>& barrage, const std::string& text,
                   const Json& vipExp) {
    if (!barrage || text.empty()) return nullptr;
    const NodePtr layer = barrage->parentLayout.lock();
    if (!layer) return nullptr;
    const Color3 colour = barrage->cor[static_cast<std::size_t>(colorIndex(vipExp) - 1)];
    // With all lanes taken the line is dropped, not queued for later.
    if (barrage->pos.empty()) return nullptr;
    const int drawn = platform::engine::random::intIn(0, static_cast<int>(barrage->pos.size()) - 1);
    const double lane = barrage->pos[static_cast<std::size_t>(drawn)];
    // The lane leaves the list before the label starts, so no second line can draw it until the
    // release below puts it back.
    barrage->pos.erase(barrage->pos.begin() + drawn);

    auto label = ui::Label::create(text, kFontSize);
    label->setAnchorPoint(0, 0.5);
    label->enableOutline(kOutline, kOutlineWidth);
    label->setFillColor(colour);
    label->setPosition(kStartX, lane);
    layer->addChild(label);
    const double width = label->contentSize().width;
    tool::createEffect(tool::Effect::move,
                       kit::effect().time((kStartX + 2 * width) / kSpeed).to(-(kStartX + width),
                                                                             lane),
                       label, [](const NodePtr& node, platform::engine::Action*) {
                           if (node) node->removeFromParent();
                       });
    // The release runs on the layer, so removing the label early does not lose the lane. The weak
    // pointer keeps a waiting release from holding a barrage its screen has let go.
    const std::weak_ptr<Barrage> weak = barrage;
    layer->runAction(act::sequence({act::delay(width / kLaneSpeed), act::callFunc([weak, lane] {
                                        if (auto held = weak.lock()) held->pos.push_back(lane);
                                    })}));
    return label;
}

}  // namespace scene::barrage
