/*
 * Builds both effects from engine nodes and leaves their running to the engine. The floating
 * number is one icon with the digits as its child, so scaling, fading and moving the icon carries
 * both, and its last action removes it. The follower is handed back to the caller with two
 * callbacks that hold it only weakly.
 */
#include "scene/effect.h"

#include "platform/engine/action.h"
#include "platform/engine/console.h"
#include "platform/engine/widget.h"

namespace scene::effect {

namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;

void createTextEffect(const NodePtr& parent, double height, Vec2 startPos, Vec2 endPos, double time,
                      const std::string& leftImage, const std::string& atlasFile, double itemWidth,
                      double itemHeight, const std::string& str) {
    if (!parent) return;
    const auto icon = ui::ImageView::create(leftImage);
    // Placed by its centre; the number hangs from its right edge, centred on it.
    icon->setAnchorPoint(0.5, 0.5);
    const auto label = ui::LabelAtlas::create();
    label->setProperty(str, atlasFile, itemWidth, itemHeight, "0");
    label->setAnchorPoint(0, 0.5);
    const engine::Size iconSize = icon->contentSize();
    const engine::Size labelSize = label->contentSize();
    // Both heights are divisors below, so a picture or text without one ends here, before anything
    // joins the parent.
    if (iconSize.height <= 0 || labelSize.height <= 0) {
        engine::writeLine("createTextEffect: \"" + leftImage + "\" or \"" + str +
                          "\" has no height; nothing shown");
        return;
    }
    label->setPosition(iconSize.width / 2, 0);
    icon->addChild(label);
    const double s1 = height / iconSize.height;
    const double s2 = height / labelSize.height;
    // The label also inherits the icon's scale, so that is divided out: height 40 with an 80 tall
    // icon and 20 tall digits gives s1 0.5, s2 2 and a label scale of 4, which nets 2.
    label->setScale(s2 / s1);
    // Half the digits' final width; shifting the icon left by it centres icon and number together
    // on the given x.
    const double d = labelSize.width / 2 * s2;
    icon->setScale(0.4 * s1);
    icon->setPosition(startPos.x - d, startPos.y);
    parent->addChild(icon);
    icon->runAction(action::sequence({action::easeIn(action::scaleTo(0.5 * time, s1), 1),
                                      action::easeIn(action::fadeTo(0.75 * time, 200), 1)}));
    icon->runAction(action::sequence(
        {action::easeIn(action::moveTo(1.25 * time, {endPos.x - d, endPos.y}), 1),
         action::callFunc([](const NodePtr& node, engine::Action&) { node->removeFromParent(); })}));
}

Follower follower(const std::string& file, const NodePtr& parent, Vec2 pos, int z) {
    Follower result;
    result.obj = engine::ParticleSystem::create(file);
    // Weak, so a kept callback does not keep the particles alive; once they are gone, or were
    // refused, both callbacks do nothing.
    const std::weak_ptr<engine::ParticleSystem> weak = result.obj;
    result.stop = [weak] {
        if (const auto system = weak.lock()) system->stopSystem();
    };
    result.remove = [weak] {
        if (const auto system = weak.lock()) system->removeFromParent();
    };
    if (result.obj) {
        result.obj->setPosition(pos);
        if (parent) parent->addChild(result.obj, z);
    }
    return result;
}

}  // namespace scene::effect
