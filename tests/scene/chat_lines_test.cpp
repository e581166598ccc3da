// The room's chat page: which lines enter the public and the private list and how they are drawn,
// the store's cap, the unread badges, players entering and leaving, gift lines and intimacy, the
// line menu and the player card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chatPageFixture.h"
#include "common/system/core.h"
#include "handler/gift.h"
#include "logic/event.h"
#include "logic/userSummary.h"
#include "platform/engine/armature.h"
#include "platform/engine/touch.h"
#include "scene/roleSimpleInfo.h"
#include "scene/roleinfo2.h"

namespace {

namespace chat = scene::chat;
namespace event = logic::event;
namespace ui = platform::engine::ui;
using logic::userdata::data;
using platform::engine::NodePtr;

class chat_lines : public support::ChatPageFixture {};

// Besides the widgets of the line, each case looks at the floating comments: a text goes there in
// full, with its mention, while an expression does not go there at all.
TEST_F(chat_lines, eachFormOfTextIsDrawnItsOwnWayAndOnlyExpressionsStayOffTheComments) {
    enterRoom();
    struct Case {
        const char* context;
        const char* picture;  // the expression shown, else none
        const char* mention;  // the mention label, else hidden
        const char* text;     // the text label, when no picture
    };
    // An expression is "exp:" and a number from 1 to 40 with nothing behind it; 0, 41, letters or
    // a second colon leave it plain text. A mention needs exactly one "@" with a name before it,
    // and the player's own name becomes 你.
    const std::vector<Case> cases = {
        {"exp:7", "expression/expression_a_07.png", nullptr, nullptr},
        {"exp:40", "expression/expression_a_040.png", nullptr, nullptr},
        {"exp:41", nullptr, nullptr, "exp:41"},
        {"exp:0", nullptr, nullptr, "exp:0"},
        {"exp:ab", nullptr, nullptr, "exp:ab"},
        {"exp:7:1", nullptr, nullptr, "exp:7:1"},
        {"Bob@hi", nullptr, "对Bob说", "hi"},
        {"Me@hi", nullptr, "对你说", "hi"},
        {"a@b@c", nullptr, nullptr, "a@b@c"},
        {"@hi", nullptr, nullptr, "@hi"},
        {"hello", nullptr, nullptr, "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        // Empties the comments, so the exact comparison below sees this case's line alone and not
        // the entrance line or an earlier case.
        forgetComments();
        event::pushEvent("USER_CONTEXT", {line(11, "Bob", c.context, 600)});
        const NodePtr item = chat::chatPage().lineObjs.back();
        ASSERT_TRUE(item);
        EXPECT_EQ(part(item, "name_lbl")->text(), "Bob");
        const auto picture = part(item, "expression_img");
        EXPECT_EQ(picture->isVisible(), c.picture != nullptr);
        EXPECT_EQ(part(item, "chat_lbl")->isVisible(), c.picture == nullptr);
        if (c.picture) {
            EXPECT_EQ(picture->texture(), c.picture);
            EXPECT_TRUE(barrage().empty()) << "an expression is no comment";
            continue;
        }
        EXPECT_EQ(part(item, "dialog_lbl")->isVisible(), c.mention != nullptr);
        if (c.mention) {
            EXPECT_EQ(part(item, "dialog_lbl")->text(), c.mention);
        }
        EXPECT_EQ(part(item, "chat_lbl")->text(), c.text);
        EXPECT_EQ(barrage(), std::vector<std::string>{c.context}) << "the whole text, \"@\" too";
    }
    // The context is a number here. The line is still added, with an empty text, so one odd record
    // does not stop the list.
    Json odd = line(11, "Bob", "");
    odd["context"] = 12;
    event::pushEvent("USER_CONTEXT", {odd});
    EXPECT_EQ(part(chat::chatPage().lineObjs.back(), "chat_lbl")->text(), "") << "not a text";
}

TEST_F(chat_lines, theBadgeShowsTheVipTitleAndAGuardsOwnTitle) {
    data().currentRoom->guardList[12] = {1, 12, "Gus", 0};
    enterRoom();
    struct Case {
        std::int64_t charId;
        Json vipExp;
        const char* title;
        const char* picture;
    };
    // The level comes from the VIP points: 600 gives VIP2, and points beyond the table keep its
    // last row. VIP0 has no picture of its own and shows the first one. For guard 12 the title is
    // replaced while the picture still follows the points.
    const std::vector<Case> cases = {
        {11, 0, "VIP0", "tvUI/vipIcon01.png"},
        {11, 600, "VIP2", "tvUI/vipIcon02.png"},
        {11, 99999, "VIP3", "tvUI/vipIcon03.png"},  // past the table: its last row
        {11, "lots", "VIP0", "tvUI/vipIcon01.png"},   // not a number: 0
        {12, 600, "守护神", "tvUI/vipIcon02.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vipExp.dump() + " from " + std::to_string(c.charId));
        event::pushEvent("USER_CONTEXT", {line(c.charId, "X", "hi", c.vipExp)});
        const NodePtr item = chat::chatPage().lineObjs.back();
        EXPECT_EQ(badge(item)->text(), c.title);
        EXPECT_EQ(part(item, "vip_bg")->texture(), c.picture);
    }
    // The private list draws its badge by the same rule, so the guard's title has to appear there
    // as well.
    event::pushEvent("CLUB_PRIVATE_MESSAGE", {whisper(12, "Gus", kMe, "Me", "psst")});
    EXPECT_EQ(badge(shownLines(chat::chatPage().privateScroll).at(0))->text(), "守护神");
}

TEST_F(chat_lines, aLongTextWrapsInsideTheLineInTwoRowsAndAPrivateOneInAsManyAsItNeeds) {
    enterRoom();
    const std::string longText(80, 'w');
    event::pushEvent("USER_CONTEXT", {line(11, "Bob", longText)});
    const auto text = std::dynamic_pointer_cast<ui::Label>(part(chat::chatPage().lineObjs.back(), "chat_lbl"));
    const double start = text->position().x;
    // The text area begins where the name and badge end and reaches to 596, so a longer name
    // leaves less width for the text. The public line gets a fixed 58, two rows of 29.
    EXPECT_EQ(text->textAreaSize().width, 596 - start);
    EXPECT_EQ(text->textAreaSize().height, 58);

    event::pushEvent("CLUB_PRIVATE_MESSAGE", {whisper(11, "Bob", kMe, "Me", longText)});
    const auto whispered =
        std::dynamic_pointer_cast<ui::Label>(part(shownLines(chat::chatPage().privateScroll).at(0), "chat_lbl"));
    const double end = whispered->position().x + whispered->naturalSize().width;
    EXPECT_EQ(whispered->textAreaSize().width, 596 - whispered->position().x);
    // The rows are counted from the text's start plus its unwrapped width, divided by 596 and
    // rounded up. If that end were at 1300, it would give 3 rows and a height of 87.
    EXPECT_EQ(whispered->textAreaSize().height, std::ceil(end / 596) * 29);

    event::pushEvent("USER_CONTEXT", {line(11, "Bob", "short")});
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(part(chat::chatPage().lineObjs.back(), "chat_lbl"))
                  ->textAreaSize()
                  .width,
              0) << "a short line keeps its natural size";
}

// The stored records and the widgets are capped together: if just one side dropped its oldest
// entry, the list would no longer match the store it is built from.
TEST_F(chat_lines, theFiftyFirstLiveLineDropsTheOldestLineAndRecordAndTheSpacerStaysLast) {
    // Puts the store exactly at the limit before the room is built, so the next line is the first
    // one to push something out.
    for (int i = 1; i <= 50; ++i) data().messageList.push_back(line(11, "Bob", "old " + std::to_string(i)));
    enterRoom();
    const auto& list = chat::chatPage().scroll;
    ASSERT_EQ(shownLines(list).size(), 50u);
    // Holding the pointer keeps the widget alive after the list lets go of it, which makes the
    // check for a missing parent possible.
    const NodePtr oldest = shownLines(list).front();
    event::pushEvent("USER_CONTEXT", {line(11, "Bob", "new")});
    EXPECT_EQ(data().messageList.size(), 50u);
    EXPECT_EQ(data().messageList.front()["context"], "old 2");
    EXPECT_EQ(data().messageList.back()["context"], "new");
    EXPECT_EQ(shownLines(list).size(), 50u);
    EXPECT_EQ(oldest->parent(), nullptr) << "the oldest widget left the list";
    EXPECT_EQ(part(shownLines(list).back(), "chat_lbl")->text(), "new");
    // The invisible spacer has to stay the last slot, so a new line goes in before it and not
    // behind it.
    EXPECT_EQ(lastSlot(list), chat::chatPage().bottomRender2);
    EXPECT_FALSE(chat::chatPage().bottomRender2->isVisible());
}

// The final argument, 5, marks a line as a comment only. Such a line is dropped from the list in
// two places: as it arrives live, and when the page is built from a store that already contains
// one.
TEST_F(chat_lines, aCommentOnlyLineGoesToTheCommentsAndNeverIntoTheListAlsoAfterARebuild) {
    enterRoom();
    forgetComments();
    event::pushEvent("USER_CONTEXT", {line(11, "Bob", "just a comment", 0, 5)});
    EXPECT_EQ(barrage(), std::vector<std::string>{"just a comment"});
    EXPECT_TRUE(shownLines(chat::chatPage().scroll).empty());
    EXPECT_TRUE(data().messageList.empty()) << "the scene stores only the lines it shows";

    // Stored while the scene was away (a battle), and then the scene built again.
    leaveRoom();
    data().messageList = {line(11, "Bob", "a comment", 0, 5), line(11, "Bob", "a line")};
    enterRoom();
    const auto lines = shownLines(chat::chatPage().scroll);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(part(lines[0], "chat_lbl")->text(), "a line");
    // Checks that one text is absent instead of comparing the whole list, because the entrance of
    // the player also leaves comments.
    for (const std::string& comment : barrage()) {
        EXPECT_NE(comment, "a comment") << "the first build's lines are no comments";
    }
}

// ---- Private lines and the badges ---------------------------------------------------------------

TEST_F(chat_lines, aPrivateLineNamesItsReceiverAndShowsAnExpressionToo) {
    // This record is in the store before the page is built, and the next one arrives live, so both
    // ways into the private list are covered. Its receiver is 13, so the label names Cy; the live
    // one goes to the player and reads 你.
    data().clubPmList[kOwner] = {{kOwner, 11, "Bob", 13, "Cy", "old", 0, 0, std::nullopt}};
    enterRoom();
    event::pushEvent("CLUB_PRIVATE_MESSAGE", {whisper(11, "Bob", kMe, "Me", "exp:7")});
    const auto& slots = chat::chatPage().privateScroll->slots;
    // At least one line and the spacer, so slot 0 is sure to be the old line.
    ASSERT_GE(slots.size(), 2u);
    EXPECT_EQ(part(slots[0], "dialog_lbl")->text(), "悄悄对Cy说");
    EXPECT_EQ(part(slots[0], "chat_lbl")->text(), "old");
    const NodePtr live = shownLines(chat::chatPage().privateScroll).back();
    EXPECT_EQ(part(live, "dialog_lbl")->text(), "悄悄对你说");
    EXPECT_TRUE(part(live, "expression_img")->isVisible());
    EXPECT_FALSE(part(live, "chat_lbl")->isVisible());
    EXPECT_EQ(lastSlot(chat::chatPage().privateScroll), chat::chatPage().bottomRender3);
}

TEST_F(chat_lines, privateLinesCountUnreadUnderThePublicListUpTo99AndThePrivateListResets) {
    enterRoom();
    // These are functions and not stored values, so each call reads the badge as it is at that
    // moment.
    const auto tabBadge = [this] { return at(std::string(chat::detail::kChatArea) + "/tab_layout/num_bg"); };
    const auto tabCount = [this] {
        return at(std::string(chat::detail::kChatArea) + "/tab_layout/num_bg/num_atlas")->text();
    };
    EXPECT_FALSE(tabBadge()->isVisible());
    event::pushEvent("CLUB_PRIVATE_MESSAGE", {whisper(11, "Bob", kMe, "Me", "hi")});
    event::pushEvent("CLUB_PRIVATE_MESSAGE", {whisper(kMe, "Me", 11, "Bob", "hi back")});
    EXPECT_TRUE(tabBadge()->isVisible());
    EXPECT_EQ(tabCount(), "2") << "the own lines count too";
    // Brings the count to 102, and the label stops at 99.
    for (int i = 0; i < 100; ++i) event::pushEvent("CLUB_PRIVATE_MESSAGE", {whisper(11, "Bob", kMe, "Me", "x")});
    EXPECT_EQ(tabCount(), "99");

    chat::onTabPrivate();
    EXPECT_EQ(chat::chatPage().privateUncheckCnt, 0);
    EXPECT_FALSE(tabBadge()->isVisible());
    // The two lists change places by position: the chosen one stands at `listPlace`, the other is
    // parked 2000 points to the right and keeps its lines.
    EXPECT_EQ(chat::chatPage().privateScroll->obj->position().x, chat::chatPage().listPlace.x);
    EXPECT_EQ(chat::chatPage().scroll->obj->position().x, chat::chatPage().listPlace.x + 2000);
    EXPECT_FALSE(at(std::string(chat::detail::kChatArea) + "/tab_layout/private_btn")->isVisible());
    EXPECT_TRUE(at(std::string(chat::detail::kChatArea) + "/tab_layout/all_btn")->isVisible());
    event::pushEvent("CLUB_PRIVATE_MESSAGE", {whisper(11, "Bob", kMe, "Me", "seen")});
    EXPECT_EQ(chat::chatPage().privateUncheckCnt, 0) << "read as it comes";

    // On another page the page bar carries the count; back on the chat page it hides.
    chat::onSelected(2);
    event::pushEvent("CLUB_PRIVATE_MESSAGE", {whisper(11, "Bob", kMe, "Me", "away")});
    EXPECT_TRUE(at("middle_layout/pm_num_bg")->isVisible());
    EXPECT_EQ(at("middle_layout/pm_num_bg/num_atlas")->text(), "1");
    // Coming back hides the page bar's badge but does not clear the count. That is why the tab's
    // badge shows up below, once the public list is chosen.
    chat::onSelected(1);
    EXPECT_FALSE(at("middle_layout/pm_num_bg")->isVisible());

    chat::onTabAll();
    EXPECT_EQ(chat::chatPage().scroll->obj->position().x, chat::chatPage().listPlace.x);
    EXPECT_TRUE(tabBadge()->isVisible()) << "the line that came on the other page";
}

TEST_F(chat_lines, theGuidesWhispersEmptyTheListSelectTheTabAndAddALineOnlyWhileTheSceneStands) {
    // All three calls are made before the room exists and have to do nothing. A guide can call
    // them without asking whether the scene is open.
    chat::clearPrivateList();
    chat::selectPrivateTab();
    chat::addPrivateMessage(whisper(kOwner, "Ann", kMe, "Me", "hello"));
    EXPECT_FALSE(chat::chatPage().privateScroll) << "nothing while the scene is closed";

    data().clubPmList[kOwner] = {{kOwner, 11, "Bob", kMe, "Me", "old", 0, 0, std::nullopt}};
    enterRoom();
    // Clearing takes the spacer away too. The next added line has to bring it back, or there would
    // be no last slot below the lines; this is checked at the end.
    chat::clearPrivateList();
    EXPECT_FALSE(chat::chatPage().bottomRender3);
    chat::selectPrivateTab();
    chat::addPrivateMessage(whisper(kOwner, "Ann", kMe, "Me", "hello"));
    const auto lines = shownLines(chat::chatPage().privateScroll);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(part(lines[0], "chat_lbl")->text(), "hello");
    EXPECT_EQ(chat::chatPage().currentChatType, 2);
    EXPECT_EQ(lastSlot(chat::chatPage().privateScroll), chat::chatPage().bottomRender3);
    EXPECT_EQ(data().clubPmList[kOwner].size(), 1u) << "the guide's lines are not stored";
}

// ---- Entering and leaving -----------------------------------------------------------------------

class chat_entries : public support::ChatPageFixture {
protected:
    // Looks through the direct children of the scene's node, where each entrance adds a layer of
    // its own. Counting them shows both a new effect and its removal.
    static std::vector<NodePtr> effectLayers() {
        std::vector<NodePtr> out;
        for (const NodePtr& child : chat::state().this_->children()) {
            if (child->name() == "enter_effect") out.push_back(child);
        }
        return out;
    }
    // The layer's first child is the animation. A child of another kind gives an empty name, which
    // fails the comparison without a crash.
    static std::string effectOf(const NodePtr& layer) {
        const auto armature =
            std::dynamic_pointer_cast<platform::engine::Armature>(layer->children().at(0));
        return armature ? armature->armatureName() : "";
    }
    static void enters(std::int64_t charId, const std::string& name, std::int64_t vipExp) {
        event::pushEvent("ROOM_USER_ENTER",
                         {Json{{"charId", charId}, {"charName", name}, {"vipExp", vipExp}, {"charmExp", 0}}});
    }
};

TEST_F(chat_entries, theEnterLineCarriesTheVipLevelFromTwoOnAndTheEffectFollowsTheVipRow) {
    data().currentRoom->guardList[12] = {1, 12, "Gus", 0};
    enterRoom();
    advance(4);  // the own entrance's effect has gone
    struct Case {
        std::int64_t charId;
        std::int64_t vipExp;
        const char* line;
        const char* effect;  // none: no effect
    };
    // 150 points stay below level two, so there is neither a prefix nor an effect; 600 bring both.
    // Guard 12 has no points at all, so the line is plain, but the guard's own effect plays.
    const std::vector<Case> cases = {
        {11, 150, "【Ann】 进入房间", nullptr},
        {11, 600, " VIP2【Ann】 进入房间", "ruchang_vip2"},
        {12, 0, "【Ann】 进入房间", "shouhu_001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        forgetComments();
        enters(c.charId, "Ann", c.vipExp);
        EXPECT_EQ(barrage(), std::vector<std::string>{c.line});
        const auto layers = effectLayers();
        // An ASSERT, because the next check takes the first layer. The count also shows that one
        // entrance does not start two effects.
        ASSERT_EQ(layers.size(), c.effect ? 1u : 0u);
        if (c.effect) {
            EXPECT_EQ(effectOf(layers[0]), c.effect);
        }
        // Long enough for the slide in, the hold and the slide out, so the next case starts
        // without a leftover layer.
        advance(5);
        EXPECT_TRUE(effectLayers().empty()) << "gone after its slides";
    }
    EXPECT_TRUE(shownLines(chat::chatPage().scroll).empty()) << "enter lines are comments only";
}

// Traces the effect over time: the layer slides 680 points to the left in about a second, then the
// animation starts, and after one movement it pauses while the layer holds its place.
TEST_F(chat_entries, aGuardsEffectIsLoadedOncePlaysOnceThenRestsOnItsFirstFrame) {
    data().currentRoom->guardList[12] = {1, 12, "Gus", 0};
    enterRoom();
    enters(12, "Gus", 0);
    const NodePtr layer = effectLayers().at(0);
    const auto armature = std::dynamic_pointer_cast<platform::engine::Armature>(layer->children().at(0));
    const double startX = layer->position().x;
    EXPECT_EQ(layer->localZOrder(), 1000);
    EXPECT_FALSE(armature->getAnimation().isPlaying()) << "waits for the first slide";
    advance(1.05);
    EXPECT_NEAR(layer->position().x, startX - 680, 1);
    EXPECT_TRUE(armature->getAnimation().isPlaying());
    // At 2.15 s in all, the movement that began at about 1 s has ended. Paused is the state to
    // look for, as an animation set to loop would still be playing.
    advance(1.1);  // the movement of 1 s has completed
    EXPECT_TRUE(armature->getAnimation().isPaused());
    EXPECT_NEAR(layer->position().x, startX - 680, 1) << "holds before leaving";
    // The second entrance comes while the first layer is still on screen. The set of loaded names
    // stays at one entry, so the armature is loaded once, yet two layers run side by side.
    enters(12, "Gus", 0);
    EXPECT_EQ(chat::chatPage().userEnterEffectHash, (std::set<std::string>{"shouhu_001"}));
    EXPECT_EQ(effectLayers().size(), 2u) << "each entrance its own layer, at once";
    leaveRoom();
    EXPECT_TRUE(chat::chatPage().userEnterEffectHash.empty());
    // The set and the registry have to be emptied together. A name left in the set after the
    // teardown would make the next entrance skip the loading of an armature that is no longer
    // registered.
    EXPECT_FALSE(platform::engine::armatureRegistry().isRegistered("shouhu_001"));
}

// The count is kept in the room's data and outlives the scene, so the rebuild must not add the
// player again: it stays at 4. The entrance comment is tied to the scene and does come again.
TEST_F(chat_entries, theOwnArrivalCountsOnceARebuildDoesNotAndALeaveOnlyLowersTheCount) {
    enterRoom();
    advance(0.1);
    EXPECT_EQ(data().currentRoom->currectOnline, 4);
    EXPECT_EQ(barrage(), std::vector<std::string>{"【Me】 进入房间"});
    leaveRoom();  // a battle
    enterRoom();
    advance(0.1);
    EXPECT_EQ(data().currentRoom->currectOnline, 4);
    EXPECT_EQ(barrage(), std::vector<std::string>{"【Me】 进入房间"}) << "the line shows at each entrance";

    forgetComments();
    // A leave takes one off, from 4 to 3, and adds no comment; the later entrance of the same
    // player puts it back to 4.
    event::pushEvent("ROOM_USER_LEAVE", {Json{{"charId", 11}, {"charName", "Bob"}}});
    EXPECT_EQ(data().currentRoom->currectOnline, 3);
    EXPECT_TRUE(barrage().empty());
    enters(11, "Bob", 0);
    EXPECT_EQ(data().currentRoom->currectOnline, 4);
}

// ---- Gifts ----------------------------------------------------------------------------------------

class chat_giftLines : public support::ChatPageFixture {};

TEST_F(chat_giftLines, aGiftIsACommentAndTheOwnGiftsRaiseTheOwnersIntimacyUntilRecruiting) {
    data().currentRoom->guardList[kMe] = {1, kMe, "Me", 0};
    enterRoom();
    // Set after entering: 10 points so far, 28 needed. The gift adds 3 × 5 × 1.2 = 18 for a guard,
    // which reaches 28 exactly, so the limit itself already allows recruiting.
    chat::chatPage().chatPlayerInfo = chat::ChatPlayerInfo{kOwner, 10, 28};
    int albumChanges = 0;
    const auto listener = event::listen("PHOTO_ALBUM_DEAR_CHANGE", [&](const std::vector<Json>&) { ++albumChanges; });
    forgetComments();
    const Json gift{{"charId", kMe}, {"charName", "Me"}, {"giftId", 5}, {"num", 3}, {"targetCharId", kOwner}};
    event::pushEvent("CHANGE_DEAR", {gift});
    event::pushEvent("PRESENT_MESSAGE", {gift});
    EXPECT_EQ(chat::chatPage().chatPlayerInfo->dear, 28) << "3 × 5 × 1.2 for a guard";
    EXPECT_TRUE(chat::chatPage().canRecruit);
    EXPECT_EQ(albumChanges, 1);
    EXPECT_EQ(barrage(), std::vector<std::string>{"【Me】送出 Rosex3"});
    EXPECT_TRUE(shownLines(chat::chatPage().scroll).empty());

    // The same gift with another receiver. The points and the album event must both stay as they
    // were, since the intimacy shown is the one with the room's owner.
    Json other = gift;
    other["targetCharId"] = 99;
    event::pushEvent("CHANGE_DEAR", {other});
    EXPECT_EQ(chat::chatPage().chatPlayerInfo->dear, 28) << "a gift to another player";
    EXPECT_EQ(albumChanges, 1);
}

// The gift handler's own answers reach the room: the comment and the intimacy.
TEST_F(chat_giftLines, theGiftHandlersAnswerReachesTheRoom) {
    common::system::core::setIsClient(true);
    common::system::core::load();
    // Registers the gift handler's functions by name, because the incoming call below names its
    // function as a string and is dispatched by it.
    for (const auto& named : handler::gift::exports())
        common::system::core::regListner(named.name, named.function);
    enterRoom();
    chat::chatPage().chatPlayerInfo = chat::ChatPlayerInfo{kOwner, 0, 100};
    forgetComments();
    const Json gift{{"charId", kMe}, {"charName", "Me"}, {"giftId", 5}, {"num", 2}};
    // The gift carries no receiver of its own here; the owner comes as the third parameter.
    // Without the guard's factor the gain is 2 × 5 = 10, short of the 100 needed, so recruiting
    // stays closed.
    common::system::core::L_onRPC(
        Json{{"functionName", "onSendGiftSucceed"}, {"parameters", Json::array({0, gift, kOwner})}}.dump());
    EXPECT_EQ(barrage(), std::vector<std::string>{"【Me】送出 Rosex2"});
    EXPECT_EQ(chat::chatPage().chatPlayerInfo->dear, 10);
    EXPECT_FALSE(chat::chatPage().canRecruit);
}

// ---- Line menu and card ---------------------------------------------------------------------------

class chat_menu : public support::ChatPageFixture {
protected:
    NodePtr lastLine() { return chat::chatPage().lineObjs.back(); }
    static void release(const ui::WidgetPtr& widget) { ui::testing::fire(*widget, ui::TouchEvent::releaseUp); }
    ui::WidgetPtr menu() { return at("chat_type_layout"); }
    // A menu that is hidden and one that stands at 640 or further right both count as closed, so
    // either way of putting it away passes.
    bool menuOpen() { return menu()->isVisible() && menu()->position().x < 640; }
};

// The name and the badge are two handles for the same menu, so both are tried on the player's own
// line, where neither may open it.
TEST_F(chat_menu, theOwnNameOpensNoMenuAnotherOpensItBesideTheName) {
    enterRoom();
    event::pushEvent("USER_CONTEXT", {line(kMe, "Me", "mine")});
    release(part(lastLine(), "name_lbl"));
    EXPECT_FALSE(menuOpen());
    release(part(lastLine(), "vip_bg"));
    EXPECT_FALSE(menuOpen());

    event::pushEvent("USER_CONTEXT", {line(11, "Bob", "hi")});
    const ui::WidgetPtr name = part(lastLine(), "name_lbl");
    release(part(lastLine(), "vip_bg"));
    ASSERT_TRUE(menuOpen());
    const platform::engine::Rect bounds = name->worldBounds();
    // The menu is placed by the name even though the badge was pressed: its left edge at the
    // name's right edge, its bottom 100 below the name's top. A name at x 80 with a width of 60
    // would put the menu at 140.
    EXPECT_NEAR(menu()->worldBounds().x, bounds.x + bounds.width, 0.5);
    EXPECT_NEAR(menu()->worldBounds().y, bounds.y + bounds.height - 100, 0.5);
    EXPECT_EQ((*chat::chatPage().selectedCharData)["charId"], 11);
    chat::chatPage().scroll->obj->sendScrollEvent("pushDown");
    EXPECT_FALSE(menuOpen()) << "a touch on the list closes it";
}

TEST_F(chat_menu, itsEntriesFillTheInputSwitchTheListOrAskForADuel) {
    enterRoom();
    event::pushEvent("USER_CONTEXT", {line(11, "Bob", "hi")});
    // Picking an entry closes the menu, so it has to be opened again before the next one.
    const auto open = [this] { release(part(lastLine(), "name_lbl")); };
    open();
    release(at("chat_type_layout/aite_btn"));
    EXPECT_FALSE(menuOpen());
    EXPECT_EQ(chat::chatPage().textInput->text(), "Bob@");
    EXPECT_EQ(chat::chatPage().textInput->placeholder(), "Bob@");
    EXPECT_EQ(chat::chatPage().currentChatType, 1) << "a mention keeps the list";

    open();
    release(at("chat_type_layout/pm_btn"));
    EXPECT_EQ(chat::chatPage().textInput->text(), "Bob/");
    EXPECT_EQ(chat::chatPage().textInput->placeholder(), "Bob/");
    EXPECT_EQ(chat::chatPage().currentChatType, 2);

    // The private entry has switched to the other list. This goes back to the public one, where
    // the line whose name is pressed next belongs.
    chat::onTabAll();
    host().sent.clear();
    open();
    release(at("chat_type_layout/pk_btn"));
    EXPECT_FALSE(menuOpen());
    // The frame carries the room's owner first and the challenged player last.
    EXPECT_EQ(roomActions(), (std::vector<Json>{Json::array({"startPK", Json::array({kOwner, 1, 11})})}));
}

// The owner's view of a guest is the small card, with a button to end the guest's status, while
// the owner's own entry opens the full card without waiting for a summary.
TEST_F(chat_menu, theOwnerGetsTheFullOwnCardAndAGuestsSmallCardTakesTheGuestAway) {
    inRoom(kMe);
    data().currentRoom->guestList = logic::userdata::IdSet{11};
    enterRoom();
    chat::showPlayerInfo(kMe);
    EXPECT_TRUE(scene::roleinfo2::isOpen());
    scene::roleinfo2::exit();

    chat::showPlayerInfo(11);
    EXPECT_FALSE(scene::roleSimpleInfo::state().this_) << "waits for the summary";
    // The summary arrives as a general event, so it has to be matched by player. One for 12 must
    // neither open the card nor end the wait for 11.
    event::pushEvent("simple_user_info", {Json{{"charId", 12}, {"charName", "Cy"}}});
    EXPECT_FALSE(scene::roleSimpleInfo::state().this_) << "another player's summary";
    event::pushEvent("simple_user_info", {Json{{"charId", 11}, {"charName", "Bob"}, {"dear", 3}}});
    ASSERT_TRUE(scene::roleSimpleInfo::state().this_);
    EXPECT_EQ(scene::roleSimpleInfo::state().buttons.name1, "取消嘉宾");
    EXPECT_EQ(scene::roleSimpleInfo::state().buttons.name2, "查看详细");
    EXPECT_EQ(scene::roleSimpleInfo::state().data["masterId"], 11);
    host().sent.clear();
    scene::roleSimpleInfo::onBtn1("releaseUp");
    EXPECT_EQ(roomActions(), (std::vector<Json>{Json::array({"removeGuest", Json::array({11})})}));
}

// Here the player does not own the room, so the small card with its guest button is skipped and
// the summary leads straight to the full one.
TEST_F(chat_menu, aGuestsCardOpensTheFullCardAtOnceAndNoneOpensAfterTheTeardown) {
    enterRoom();
    chat::showPlayerInfo(11);
    event::pushEvent("simple_user_info", {Json{{"charId", 11}, {"charName", "Bob"}}});
    EXPECT_TRUE(scene::roleinfo2::isOpen());
    EXPECT_FALSE(scene::roleSimpleInfo::state().this_);
    scene::roleinfo2::exit();

    // Asks again and leaves before the answer. The late summary must find nobody waiting, or a
    // card would open over whatever scene comes next.
    chat::showPlayerInfo(11);
    leaveRoom();
    event::pushEvent("simple_user_info", {Json{{"charId", 11}, {"charName", "Bob"}}});
    EXPECT_FALSE(scene::roleinfo2::isOpen());
}

}  // namespace

namespace {

namespace chat = scene::chat;
namespace event = logic::event;
using logic::userdata::data;

// The screens a player sees, for the pictures: the chat page with every kind of line, the
// private list, the expression panel.
class chat_pictures : public support::ChatPageFixture {
protected:
    // Has to run before enterRoom, since the page draws its first lines from the store. The four
    // public lines give a plain text with a badge, a guard's mention of the player, an expression
    // and a text long enough to wrap.
    void fillLines() {
        data().currentRoom->guardList[12] = {1, 12, "Gus", 0};
        data().messageList = {line(11, "Bob", "晚上好", 600), line(12, "Gus", "Me@今天唱什么", 1200),
                              line(13, "Cy", "exp:7", 0),
                              line(14, "Dee", "这一句很长很长很长很长很长很长很长很长很长很长很长很长很长", 150)};
        data().clubPmList[kOwner] = {{kOwner, 11, "Bob", kMe, "Me", "悄悄话", 0, 600, std::nullopt},
                                     {kOwner, kMe, "Me", 11, "Bob", "exp:3", 0, 0, std::nullopt}};
    }
};

TEST_F(chat_pictures, theChatPageWithBadgesAMentionAnExpressionAndAGuard) {
    fillLines();
    enterRoom();
    // Lets the player's own entrance effect run out, so it does not cover the page in the picture.
    advance(4);
    // Arrives while the public list is showing, so it counts as unread and makes the badge on the
    // tab appear.
    event::pushEvent("CLUB_PRIVATE_MESSAGE", {whisper(11, "Bob", kMe, "Me", "在吗")});
    EXPECT_TRUE(at(std::string(chat::detail::kChatArea) + "/tab_layout/num_bg")->isVisible());
}

TEST_F(chat_pictures, thePrivateList) {
    fillLines();
    enterRoom();
    advance(4);
    // Switches after the wait, so the picture shows the stored private lines, a text received and
    // an expression sent.
    chat::onTabPrivate();
    EXPECT_EQ(chat::chatPage().currentChatType, 2);
}

TEST_F(chat_pictures, theExpressionPanel) {
    enterRoom();
    advance(4);
    chat::createSubWidget(chat::widgetID("expression"));
    EXPECT_TRUE(chat::state().subWidget);
}

}  // namespace
