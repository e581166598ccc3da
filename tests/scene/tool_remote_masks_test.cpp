// Masked pictures and backgrounds.
#include <gtest/gtest.h>

#include "logic/fileManager.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/effectNode.h"
#include "toolRemoteFixture.h"

namespace tool = scene::tool;
namespace ui = platform::engine::ui;
namespace fm = logic::fileManager;
using logic::userdata::data;
using platform::engine::Node;
using platform::engine::NodePtr;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class tool_masked : public support::RemoteFixture {};

// An empty name and a missing one are treated alike: the default picture is added during the call
// and the callback runs before it returns, so done is 2 without any tick.
TEST_F(tool_masked, backgrounds) {
    const NodePtr parent = Node::create();
    int done = 0;
    tool::loadMaskBackground(std::string(""), hash(), parent, {}, false, {320, 200},
                             [&done] { ++done; });
    tool::loadMaskBackground(std::nullopt, hash(), parent, {}, false, {320, 200}, [&done] { ++done; });
    ASSERT_EQ(parent->children().size(), 2u);
    EXPECT_EQ(pictureOf(parent->children()[0])->texture(), tool::kDefaultBackground);
    EXPECT_EQ(done, 2);

    // With the trailing true, the full address is cut after f= into a base and a path. A bare id
    // such as ab/ef.jpg is joined to the configured download base instead.
    tool::loadMaskBackground(std::string("http://m/get?f=ab/cd.jpg"), hash(), parent, {}, false,
                             {320, 200}, [&done] { ++done; }, true);
    ASSERT_EQ(host().downloads.size(), 1u);
    EXPECT_EQ(host().downloads[0].base, "http://m/get?f=");
    EXPECT_EQ(host().downloads[0].path, "ab/cd.jpg");
    tool::loadMaskBackground(std::string("ab/ef.jpg"), hash(), parent, {}, false, {320, 200});
    EXPECT_EQ(host().downloads.back().base, "http://media/");
    EXPECT_EQ(parent->children().size(), 2u);  // both wait for their files
}

// Each picture is scaled by wanted width over own width: the mask by 100/100 = 1, the face by
// 100/200 = 0.5. The face is then 100 tall like the mask, so the stencil is not moved.
TEST_F(tool_masked, theMaskedPictureIsScaledToTheWidth) {
    cached("p/face.png", 200, 200);
    cached("p/mask.png", 100, 100);
    const NodePtr parent = Node::create();
    const NodePtr masked = tool::addMaskHead(parent, {30, 40}, true, {100, 100},
                                             writable + "p/face.png", writable + "p/mask.png");
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->parent(), parent.get());
    EXPECT_EQ(masked->position().x, 30);
    auto* clip = dynamic_cast<platform::engine::ClippingNode*>(masked.get());
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->stencil());
    EXPECT_DOUBLE_EQ(clip->stencil()->scaleX(), 1);
    EXPECT_EQ(clip->stencil()->position().y, 0);
    ASSERT_EQ(masked->children().size(), 2u);
    EXPECT_DOUBLE_EQ(masked->children()[0]->scaleX(), 0.5);
    const NodePtr ring = masked->children()[1];
    EXPECT_EQ(ring->texture(), tool::kHeadRing);
    EXPECT_DOUBLE_EQ(ring->scaleX(), 112.0 / 110);  // the ring picture is 110 wide
    // The ring sits at the middle of the 100 by 100 box.
    EXPECT_EQ(ring->position().x, 50);
    EXPECT_EQ(ring->position().y, 50);

    // the photo mask (320 x 400) is lowered by half of what the picture stands taller
    cached("p/tall.png", 200, 1000);
    const NodePtr photo =
        tool::addMaskHead(parent, {}, false, {100, 100}, writable + "p/tall.png", tool::kPhotoMask);
    auto* photoClip = dynamic_cast<platform::engine::ClippingNode*>(photo.get());
    ASSERT_TRUE(photoClip);
    // The picture is 1000 * 0.5 = 500 tall, 100 more than the mask, so the stencil goes down by
    // 50.
    EXPECT_DOUBLE_EQ(photoClip->stencil()->position().y, -(1000 * 0.5 - 400) / 2);
    EXPECT_EQ(photo->children().size(), 1u);  // no ring

    // A missing file gives null and adds nothing, so the parent keeps the two earlier children.
    EXPECT_FALSE(tool::addMaskHead(parent, {}, true, {100, 100}, writable + "p/none.png"));
    EXPECT_EQ(parent->children().size(), 2u);
}

}  // namespace
