// The paint pad screen: the gift panel opens it for a paint gift. It lists the saved drawings as
// thumbnails, draws on the 500 by 500 area with the pen or the eraser, loads a saved drawing and,
// on send, saves the drawing and hands it to the panel. Owns the pad's state while it is open;
// the panel drives it through create, and its back, outside tap and send close it.
#include <algorithm>

#include "common/system/core.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/sprite.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "common/template/templateRow.h"
#include "scene/kit_screen.h"
#include "scene/presentPaint.h"

namespace scene::presentPaint {
namespace {

namespace core = common::system::core;
constexpr double kItemsMargin = 10;  // between two thumbnails of the list
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
using tool::WidgetDesc;

ui::WidgetPtr at(std::string_view path) { return kit::need(pad().widget, path); }

// A sprite of the cell image at the cell's place in a picture of cells of that size.
engine::NodePtr cellSprite(Cell cell, double size) {
    engine::SpritePtr sprite = engine::Sprite::create(kCellImage);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(0, 0);
    sprite->setPosition((cell.x - 1) * size, (cell.y - 1) * size);
    // The cell fills its square whatever the picture's own size.
    const engine::Size natural = sprite->contentSize();
    if (natural.width > 0 && natural.height > 0)
        sprite->setScale(size / natural.width, size / natural.height);
    return sprite;
}

// The cell of a place of the text (from 0).
Cell cellOfPlace(std::size_t i) {
    return {static_cast<int>(i % kSide) + 1, kSide - static_cast<int>(i / kSide)};
}

// The grid's sprites follow its cells: one made for a newly set cell, removed for a cleared one.
void syncSprites() {
    PadState& s = pad();
    if (!s.batch) return;
    for (std::size_t i = 0; i < kPaintLength; ++i) {
        engine::NodePtr& sprite = s.sprites[i];
        if (s.grid.set[i] && !sprite) {
            sprite = cellSprite(cellOfPlace(i), kCellSize);
            if (sprite) s.batch->addChild(sprite);
        } else if (!s.grid.set[i] && sprite) {
            sprite->removeFromParent();
            sprite = nullptr;
        }
    }
}

// The area's point of a world point (the area is neither scaled nor turned).
engine::Vec2 areaPoint(const ui::WidgetPtr& area, engine::Vec2 world) {
    const engine::Affine map = area->worldTransform();
    return {(world.x - map.tx) / (map.a == 0 ? 1 : map.a), (world.y - map.ty) / (map.d == 0 ? 1 : map.d)};
}

void onArea(const backList::TouchArgs& args) {
    PadState& s = pad();
    if (args.event == "releaseUp" || args.event == "cancelUp") {
        release(s.stroke);
        return;
    }
    if (args.event != "pushDown" && args.event != "move") return;
    const ui::WidgetPtr area = at("paint_area");
    if (!area || !args.touch) return;
    const engine::Vec2 point = areaPoint(area, args.touch->location);
    touch(s.grid, s.stroke, s.tool, point.x, point.y);
    syncSprites();
}

void brightenTool() {
    if (const ui::WidgetPtr pen = at("pen_btn")) pen->setBright(pad().tool == kPen);
    if (const ui::WidgetPtr eraser = at("eraser_btn")) eraser->setBright(pad().tool == kEraser);
}

// A thumbnail of a saved text: one point per set cell, none for a text that is not 2500 long.
engine::NodePtr thumbnailOf(const Json& paint) {
    engine::NodePtr batch = engine::Node::create();
    batch->setName("batch");
    if (!paint.is_string() || paint.get<std::string>().size() != kPaintLength) return batch;
    const Grid grid = gridOf(paint.get<std::string>());
    for (std::size_t i = 0; i < kPaintLength; ++i) {
        if (!grid.set[i]) continue;
        if (engine::NodePtr sprite = cellSprite(cellOfPlace(i), kThumbCell)) batch->addChild(sprite);
    }
    return batch;
}

void fillList() {
    PadState& s = pad();
    const auto list = kit::needAs<ui::ScrollView>(s.widget, "list");
    const ui::WidgetPtr item = at("list/item_tmp");
    if (!list || !item) return;
    item->setVisible(false);
    item->removeFromParent();
    const std::vector<Json>& saved = logic::userdata::data().presentPaint;
    const double step = item->contentSize().width + kItemsMargin;
    list->setInnerContainerSize(
        {std::max(list->contentSize().width, step * static_cast<double>(saved.size())),
         list->contentSize().height});
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const ui::WidgetPtr copy = item->clone();
        copy->setName("item_" + std::to_string(i + 1));
        copy->setVisible(true);
        copy->setTouchEnabled(true);
        engine::NodePtr thumb = thumbnailOf(saved[i]["paint"]);
        thumb->setPosition((copy->contentSize().width - kSide * kThumbCell) / 2,
                           (copy->contentSize().height - kSide * kThumbCell) / 2);
        copy->addChild(thumb);
        s.thumbnails.push_back(thumb);
        copy->addTouchEventListener([i](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) loadSaved(i);
        });
        copy->setPosition(step * static_cast<double>(i), item->position().y);
        list->addChild(copy);
    }
}

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add("back_btn", WidgetDesc::of("Button").func(kit::withEvent(onBack)).effect("system_02"));
    root.add("paint_area", WidgetDesc::of("Layout").func(onArea).ingnoreEffect());
    root.add("list", WidgetDesc::of("ScrollView").add("item_tmp", WidgetDesc::of("Layout")));
    root.add("pen_btn", WidgetDesc::of("Button").func(kit::onRelease([] { chooseTool(kPen); })));
    root.add("eraser_btn",
             WidgetDesc::of("Button").func(kit::onRelease([] { chooseTool(kEraser); })));
    root.add("send_btn", WidgetDesc::of("Button").func(kit::onRelease(send)));
    return root;
}

}  // namespace

PadState& pad() {
    static PadState s;
    return s;
}

bool isOpen() { return pad().this_ != nullptr; }

engine::NodePtr create(const engine::NodePtr& parent, const std::any& parentModule,
                       bool onlyWidget) {
    if (isOpen()) exit();
    PadState& s = pad();
    if (const Parent* module = std::any_cast<Parent>(&parentModule)) {
        s.parent = *module;
    } else {
        core::print("presentPaint: the opening module offers no presentWithPaint");
    }
    if (!readSaved()) core::print("presentPaint: the saved drawings could not be read");
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kDepth, onlyWidget);
    if (!s.this_) return nullptr;
    // A tap on the pad outside its controls is its back.
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) {
        root->setTouchEnabled(true);
        root->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            onBack(ui::touchEventName(event));
        });
    }
    if (const ui::WidgetPtr area = at("paint_area")) {
        s.batch = engine::Node::create();
        s.batch->setName("batch");
        area->addChild(s.batch);
    }
    fillList();
    brightenTool();
    const engine::Vec2 home = s.this_->position();
    s.this_->setPosition(home.x + kSlide, home.y);
    s.this_->runAction(engine::action::easeOut(engine::action::moveTo(kSlideSeconds, home), kEaseRate));
    return s.this_;
}

void exit() {
    PadState& s = pad();
    if (s.this_) {
        s.this_->stopAllActions();
        s.this_->removeFromParent();
    }
    s = PadState{};
}

void onBack(const std::string& event) {
    PadState& s = pad();
    if (event != "releaseUp" || !s.this_ || s.closing) return;
    s.closing = true;
    s.this_->stopAllActions();
    const engine::NodeWeak root = s.this_;
    s.this_->runAction(engine::action::sequence(
        {engine::action::easeIn(engine::action::moveBy(kSlideSeconds, {kSlide, 0}), kEaseRate),
         engine::action::callFunc([root] {
             if (!root.expired() && root.lock() == pad().this_) exit();
         })}));
}

void loadSaved(std::size_t index) {
    PadState& s = pad();
    const std::vector<Json>& saved = logic::userdata::data().presentPaint;
    if (!isOpen() || index >= saved.size()) return;
    const Json& row = saved[index];
    s.selected = common::template_::wholeField(row, "id");
    const Json& paint = row["paint"];
    s.grid = paint.is_string() ? gridOf(paint.get<std::string>()) : Grid{};
    release(s.stroke);
    syncSprites();
}

void chooseTool(int tool) {
    if (!isOpen()) return;
    pad().tool = tool;
    brightenTool();
}

void send() {
    PadState& s = pad();
    if (!isOpen() || s.closing) return;
    const std::string paint = giftPaint(s.grid);
    if (!countAccepted(s.grid.count())) {
        alert::create(kLimitText);
        return;
    }
    if (!save(paint, s.selected)) core::print("presentPaint: the drawing could not be saved");
    if (s.parent.presentWithPaint) s.parent.presentWithPaint(paint);
    if (const ui::WidgetPtr button = at("send_btn")) {
        button->setEnabled(false);
        button->setTouchEnabled(false);
    }
    onBack("releaseUp");
}

void reset() { exit(); }

TAVO_RESET(reset);

}  // namespace scene::presentPaint
