// The co-op partners' speech bubbles: their size and life from the text, the master's and the
// partner's places, one bubble per sender, the pair kept apart, the flip while the player types,
// and partners' lines that carry nothing to show.
#include <gtest/gtest.h>

#include <string>

#include "battle/conf.h"
#include "scene/battle/chatFixture.h"
#include "support/pictures.h"

namespace {

namespace bscene = battle::scene;
namespace core = battle::core;
namespace ui = platform::engine::ui;

// Feeds chat moves through the battle core and reads the outcome from the scene's chat state and
// the bubbles' nodes. line() hands a move to core::operation, after which chatRenderList holds one
// record per sender id. bubble() fetches that record and the other helpers measure it. A record
// goes when its bubble ends or is replaced, so a test that needs the node afterwards first copies
// its shared pointer. Each test calls coupe() before its first line.
class battleScene_bubbles : public support::ChatFixture {
protected:
    // A chat move of the sender as the battle rules hand it on.
    void line(int64_t sender, const std::string& text) {
        core::battleAction move;
        move.type = battle::conf::code(battle::conf::UserAction::message);
        move.charId = sender;
        move.charName = sender == kOwnId ? "Ann" : "Bob";
        move.content = text;
        core::operation(*bf, 1, move);
    }
    // Returns a reference into the list, so it must not be used once the entry has been erased.
    // With no bubble for the sender, at() throws instead of making an empty record.
    static const bscene::ChatRender& bubble(int64_t sender) {
        return bscene::chatState().chatRenderList.at(sender);
    }
    // The cast gives null if the child is not a Label, and the callers use the result without a
    // check.
    static std::shared_ptr<ui::Label> text(const bscene::ChatRender& record) {
        return std::dynamic_pointer_cast<ui::Label>(record.obj->childByName("text"));
    }
    // A bubble's x is its centre. The master's 168 wide bubble stands at x 63, so its right edge
    // is 63 + 84 = 147.
    static double right(const bscene::ChatRender& record) {
        return record.obj->position().x + record.obj->contentSize().width / 2;
    }
    static double left(const bscene::ChatRender& record) {
        return record.obj->position().x - record.obj->contentSize().width / 2;
    }
};

// The bubbles' label is 20 high: a narrow character is 10 wide.
std::string wide(int pixels) { return std::string(static_cast<std::size_t>(pixels / 10), 'a'); }

// The rows fit one pattern. A line of text is 32 high, the bubble adds 18 to the text's width and
// 30 to its height, and it never gets smaller than 93 by 80. So 50 wide text gives 93, not 68,
// while 200 wide gives 218 by 94. The life is 3 s a line, but at least 4 s.
TEST_F(battleScene_bubbles, theTextSetsTheBubblesSizeAndHowLongItStays) {
    const struct {
        const char* what;
        int textWidth;
        double w, h, width, height, life;
    } cases[] = {
        {"a short line", 50, 50, 32, 93, 80, 4},
        {"150 wide", 150, 150, 32, 168, 80, 4},
        {"200 wide: two lines", 200, 200, 64, 218, 94, 6},
        {"500 wide: four lines", 500, 200, 128, 218, 158, 12},
    };
    coupe();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line(kPartnerId, wide(c.textWidth));
        const auto& record = bubble(kPartnerId);
        const auto label = text(record);
        EXPECT_EQ(label->textAreaSize().width, c.w);
        EXPECT_EQ(label->textAreaSize().height, c.h);
        // The label's place follows its own size: two lines of 200 by 64 stand at x -100 and y 32
        // + 12 = 44.
        EXPECT_EQ(label->position().x, -c.w / 2);
        EXPECT_EQ(label->position().y, c.h / 2 + 12);
        EXPECT_EQ(record.obj->contentSize().width, c.width);
        EXPECT_EQ(record.obj->contentSize().height, c.height);
        EXPECT_TRUE(record.obj->isVisible());
        // The entry that record refers to is gone after the fade, so the node is held separately
        // for the last check.
        const auto shown = record.obj;
        advance(c.life - 0.05);
        EXPECT_EQ(bscene::chatState().chatRenderList.count(kPartnerId), 1u);
        advance(0.6);  // the half-second fade
        EXPECT_EQ(bscene::chatState().chatRenderList.count(kPartnerId), 0u);
        EXPECT_FALSE(shown->parent());
    }
}

// The place follows the sender's role, not the id: kOwnId gets {147, 96} as master and {43, 82} as
// guest.
TEST_F(battleScene_bubbles, theMastersLineStandsRightOfThePartnersBesideTheGoddessPanel) {
    const struct {
        const char* what;
        bool master;
        int64_t sender;
        platform::engine::Vec2 anchor;
    } cases[] = {
        {"the master's own line", true, kOwnId, {147, 96}},
        {"the master's partner", true, kPartnerId, {43, 82}},
        {"the guest's own line", false, kOwnId, {43, 82}},
        {"the guest's master", false, kPartnerId, {147, 96}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The role passed to coupe() changes from row to row, so each row needs a battle of its
        // own.
        restart();
        logic::userdata::data().UserInfo.setCharId(kOwnId);
        coupe(c.master);
        line(c.sender, wide(150));
        const auto& record = bubble(c.sender);
        EXPECT_EQ(record.obj->parent(), widget("player").get());
        // The anchor is the bubble's lower right corner. For the master that gives a centre of 147
        // - 84 = 63 and 96 + 40 = 136, for the partner -41 and 122.
        EXPECT_EQ(record.obj->position().x, c.anchor.x - 168.0 / 2);
        EXPECT_EQ(record.obj->position().y, c.anchor.y + 80.0 / 2);
        EXPECT_EQ(record.diffY, c.anchor.y);
    }
}

TEST_F(battleScene_bubbles, aNewLineOfTheSameSenderReplacesItsBubble) {
    coupe();
    line(kPartnerId, "first");
    const auto first = bubble(kPartnerId).obj;
    line(kPartnerId, "second");
    EXPECT_EQ(bscene::chatState().chatRenderList.size(), 1u);
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(text(bubble(kPartnerId))->text(), "second");
    // The old bubble's end does not take the new one with it.
    advance(4.6);
    // Life and fade take 4 + 0.5 s, so by 4.6 s the second bubble has run out as well.
    EXPECT_EQ(bscene::chatState().chatRenderList.size(), 0u);
}

TEST_F(battleScene_bubbles, thePartnersBubbleKeepsLeftOfTheMastersAtMost20Apart) {
    coupe();
    line(kPartnerId, wide(50));
    EXPECT_EQ(right(bubble(kPartnerId)), 43) << "alone, at its place";
    // A long master line reaches over the partner's: the partner's bubble gives way.
    line(kOwnId, wide(500));
    // The left edge is at -71, well past the partner's own place at 43, so the partner's right
    // edge is pushed to -71.
    EXPECT_EQ(left(bubble(kOwnId)), 147 - 218);
    EXPECT_EQ(right(bubble(kPartnerId)), left(bubble(kOwnId)));
    // A short one leaves a gap of more than 20: the partner's bubble closes it to 20.
    line(kOwnId, wide(50));
    // The edge is now at 54 while the partner's still stands at -71. The gap of 125 shrinks to 20,
    // which puts the partner's right edge at 34 and not back at 43.
    EXPECT_EQ(left(bubble(kOwnId)), 147 - 93);
    EXPECT_EQ(left(bubble(kOwnId)) - right(bubble(kPartnerId)), 20);
    line(kOwnId, "好的，我来！");
    line(kPartnerId, "加油");
    support::savePicture(*bscene::state().this_, "coopBubblePair");
}

TEST_F(battleScene_bubbles, typingFlipsTheBubblesBelowAndShiftsTheBarrageLayer) {
    coupe();
    const auto layer = widget("chat_layout");
    const double rest = layer->position().y;
    line(kPartnerId, wide(150));
    const double textY = text(bubble(kPartnerId))->position().y;
    ASSERT_EQ(bubble(kPartnerId).obj->position().y, 122);

    input()->openKeyboard();
    {
        const auto& record = bubble(kPartnerId);
        EXPECT_TRUE(record.isFlipY);
        EXPECT_TRUE(record.obj->flippedY());
        // The centre was 40 above the anchor's height and is now 40 below the parent's origin.
        EXPECT_EQ(record.obj->position().y, -(122 - 82));
        // The label's offset of 12 changes sign, a step of 24: from 16 + 12 = 28 down to 16 - 12 =
        // 4.
        EXPECT_EQ(text(record)->position().y, textY - 24);
        EXPECT_EQ(layer->position().y, rest - (450 + 88));
    }
    // A line that comes while the player types is flipped at once.
    line(kOwnId, wide(150));
    EXPECT_TRUE(bubble(kOwnId).obj->flippedY());
    EXPECT_EQ(bubble(kOwnId).obj->position().y, -(136 - 96));

    input()->endEditing();
    const auto& record = bubble(kPartnerId);
    EXPECT_FALSE(record.obj->flippedY());
    EXPECT_EQ(record.obj->position().y, 122);
    EXPECT_EQ(text(record)->position().y, textY);
    EXPECT_EQ(layer->position().y, rest);
    EXPECT_EQ(bubble(kOwnId).obj->position().y, 136);
}

TEST_F(battleScene_bubbles, aPartnersLineWithoutTextOrSenderShowsNothing) {
    coupe();
    const int message = battle::conf::code(battle::conf::UserAction::message);
    // The moves are kept as Json because a battleAction's content is a string and could not carry
    // a number.
    const struct {
        const char* what;
        Json move;
    } cases[] = {
        {"a text that is a number", {{"type", message}, {"charId", kPartnerId}, {"content", 12}}},
        {"an empty text", {{"type", message}, {"charId", kPartnerId}, {"content", ""}}},
        {"no text", {{"type", message}, {"charId", kPartnerId}}},
        {"no sender", {{"type", message}, {"content", "hi"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // As a partner's move arrives: decoded, checked and applied without sending.
        EXPECT_TRUE(core::netValidator(*bf, 1, c.move, true));
        // The validator accepts each of these moves, so it is the drawing that has to pass over
        // them.
        EXPECT_TRUE(bscene::chatState().chatRenderList.empty());
    }
}

TEST_F(battleScene_bubbles, leavingTheScreenTakesTheBubblesAndTheBattlesHookAway) {
    coupe();
    line(kPartnerId, "hi");
    const auto shown = bubble(kPartnerId).obj;
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(1);
    EXPECT_TRUE(bscene::chatState().chatRenderList.empty());
    EXPECT_FALSE(shown->parent());
    // The battle object is still there after the screen has gone. A hook left on it would call
    // into a scene that no longer exists.
    EXPECT_FALSE(bf->onMessage);
}

}  // namespace
