/*
 * Checks a message box that is built in code and put on the scene's container, whichever node it
 * was opened from. Boxes do not replace each other: they collect in boxes(), where the tests read
 * their texts and reach their nodes. Those entries hold weak links, so a link that no longer locks
 * means the box is gone. A box leaves the list through a tapped button or with its container; the
 * back key does not touch it. The fixture therefore brings up a main scene before any box is made.
 */
#include "scene/alertV2.h"

#include <gtest/gtest.h>

#include "client/globals.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "support/screen.h"
#include "support/world.h"

namespace alertV2 = scene::alertV2;
namespace sceneManager = scene::sceneManager;
namespace ui = platform::engine::ui;
namespace engine = platform::engine;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::NodePtr;

namespace {

class alertV2_boxes : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        globals::state().DEFAULT_FONT = "Droid Sans Fallback";
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
    }
    std::vector<std::string> calls;
};

TEST_F(alertV2_boxes, defaultsAndNothingWithoutANode) {
    // Without a node there is no way to a container, so the call adds no box.
    alertV2::create(std::nullopt, nullptr);
    EXPECT_TRUE(alertV2::boxes().empty());
    alertV2::create(std::nullopt, sceneManager::runningRoot());
    // The empty OK label falls back to the default just as an omitted one does, while the given
    // cancel label is kept. The first box stays in the list beside this one.
    alertV2::create("lost", sceneManager::runningRoot(), nullptr, nullptr, "", "退出登陆");
    ASSERT_EQ(alertV2::boxes().size(), 2u);
    EXPECT_EQ(alertV2::boxes()[0].text, "未知错误");
    EXPECT_EQ(alertV2::boxes()[0].okLabel, "确定");
    EXPECT_EQ(alertV2::boxes()[0].cancelLabel, "取消");
    EXPECT_EQ(alertV2::boxes()[1].okLabel, "确定");
    EXPECT_EQ(alertV2::boxes()[1].cancelLabel, "退出登陆");
}

// Built from a node deep inside a popup, the box lands on the scene container above the popups.
TEST_F(alertV2_boxes, aNodeDeepInAPopupPutsTheBoxOnTheContainerAtZ31) {
    const NodePtr popup = Node::create(NodeKind::Node, "popup");
    // The popup's 35 is higher than the box's 31, but the two are not siblings: the popup hangs
    // under the running root, the box beside that root on the container. Order numbers rank only
    // children of the same parent, so 31 is enough.
    sceneManager::runningRoot()->addChild(popup, 35);
    const NodePtr deep = Node::create(NodeKind::Node, "deep");
    popup->addChild(deep);
    alertV2::create("text", deep, [&] { calls.push_back("ok"); });
    ASSERT_EQ(alertV2::boxes().size(), 1u);
    const NodePtr root = alertV2::boxes()[0].root.lock();
    EXPECT_EQ(root->parent(), sceneManager::scene().get());
    EXPECT_EQ(root->localZOrder(), 31);
    EXPECT_TRUE(scene::backList::_list().empty()) << "not on the back-key stack";
    // With no entry of its own on the stack, the box has to survive a back key.
    scene::backList::goBackScene();
    EXPECT_EQ(alertV2::boxes().size(), 1u);
}

TEST_F(alertV2_boxes, theBuiltBoxAndItsButtons) {
    alertV2::create("网络连接失败", sceneManager::runningRoot(), [&] { calls.push_back("ok"); },
                    [&] { calls.push_back("cancel"); }, "重连", "取消");
    // A copy, not a reference: the tap below removes the entry from boxes(), and the links are
    // still read after that.
    const alertV2::Box box = alertV2::boxes()[0];
    const auto ok = box.ok.lock();
    const auto cancel = box.cancel.lock();
    ASSERT_TRUE(ok && cancel);
    const Node* panel = ok->parent();
    EXPECT_EQ(panel->texture(), "tvUI/tankuang01.png");
    EXPECT_EQ(panel->contentSize().width, 536);
    EXPECT_EQ(panel->contentSize().height, 378);
    // Where they are drawn, from the panel's centre.
    const engine::Vec2 centre = support::worldCentre(*panel);
    // Taken as the distance from the panel's centre, so the expected numbers hold wherever the
    // panel is drawn.
    const engine::Vec2 okAt = support::worldOffset(support::worldAnchor(*ok), centre);
    const engine::Vec2 cancelAt = support::worldOffset(support::worldAnchor(*cancel), centre);
    EXPECT_EQ(okAt.x, -120);
    EXPECT_EQ(okAt.y, -128);
    EXPECT_EQ(cancelAt.x, 120);
    EXPECT_EQ(cancelAt.y, -128);
    EXPECT_EQ(ok->normalTexture(), "tvUI/smallfangBt01.png");
    // The cast gives null for a missing child as well as for one of another type, so the assertion
    // below covers both.
    const auto* label = dynamic_cast<ui::Label*>(ok->childByName("label").get());
    const auto* copy = dynamic_cast<ui::Label*>(ok->childByName("shadow").get());
    ASSERT_TRUE(label && copy);
    EXPECT_EQ(label->text(), "重连");
    EXPECT_EQ(label->fontSize(), 31);
    EXPECT_EQ(label->fillColour().r, 92);
    EXPECT_EQ(copy->fillColour().r, 255);
    // The caption on the button's centre, its white copy 1 px lower.
    EXPECT_EQ(support::worldCentre(*label).x, support::worldCentre(*ok).x);
    EXPECT_EQ(support::worldCentre(*label).y, support::worldCentre(*ok).y);
    EXPECT_EQ(support::worldCentre(*copy).y, support::worldCentre(*label).y - 1);
    // The lower order puts the white copy behind the caption, leaving only its shifted edge to be
    // seen.
    EXPECT_LT(copy->localZOrder(), label->localZOrder());
    const auto* message = dynamic_cast<ui::Label*>(panel->childByName("message").get());
    EXPECT_EQ(message->textAreaSize().width, 400);
    EXPECT_EQ(support::worldAnchor(*message).y - centre.y, 120);  // its top middle

    ui::testing::tap(*cancel);
    EXPECT_EQ(calls, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(alertV2::boxes().empty());
    // The test still holds both buttons, but a child does not keep its parent alive, so the root
    // is freed once the box lets go of it.
    EXPECT_FALSE(box.root.lock());
}

TEST_F(alertV2_boxes, boxesGoWithTheirContainer) {
    alertV2::create("x", sceneManager::runningRoot());
    // No button is pressed here; the end of the container alone must clear the list.
    sceneManager::change(sceneManager::SceneType::black);
    advance(0.6);
    EXPECT_TRUE(alertV2::boxes().empty());
}

}  // namespace
