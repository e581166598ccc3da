// The end of a battle on the battle screen: the closing banners and the leave, the lose panel with
// its revival and quit, the boss warning, the letter banner and the story dialogue.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "scene/battle/scene.h"
#include "scene/battle/turnsFixture.h"
#include "scene/battle/sceneEnd.h"
#include "client/AudioEngine.h"
#include "common/template/data/anchorInfo.h"
#include "common/template/data/consume.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/plot.h"
#include "common/template/data/teaching.h"
#include "common/template/data/teachingEvent.h"
#include "scene/guide/view.h"
#include "logic/userdata.h"
#include "platform/engine/audio.h"
#include "platform/engine/touch.h"
#include "scene/alert.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "support/popup_recorder.h"
#include "support/table_rows.h"

namespace {

namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;
namespace data = common::template_::data;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
using engine::Vec2;

// One advance of this length is the finest step untilLeft() can tell apart, so the times it
// returns carry a rounding error of up to a frame. The checks on them allow 0.05 s, a little over
// two frames.
constexpr double kFrame = 0.02;
// Where a result banner comes to rest: 700 on a 960 screen, two thirds of the extra height higher.
double bannerRest() { return 700 + (globals::state().Screen.height - 960) * 2 / 3; }

// Shared base of the suites below. It reads the scene through its global state and treats a
// cleared screen root as the sign that the battle was left, while leaves counts the calls to the
// battle's own leave callback. The two are separate signals.
class EndFixture : public support::TurnsFixture {
protected:
    void SetUp() override {
        TurnsFixture::SetUp();
        // The base SetUp must run first, because it provides the battle that bf points to. The
        // lambda keeps a pointer to the fixture, so the battle must not call it after the fixture
        // is destroyed.
        bf->leaveSceneCallBack = [this](battle::core::battleField&) { ++leaves; };
    }
    // The sprites on the screen root that show the picture.
    std::vector<engine::NodePtr> sprites(const std::string& picture) const {
        std::vector<engine::NodePtr> out;
        // Leaving clears the root, so a search after the leave gives an empty list instead of
        // following a null pointer.
        if (!bscene::state().this_) return out;
        // Looks at direct children of the root only, and the picture path must match exactly. A
        // sprite nested in a widget is not found.
        for (const auto& node : bscene::state().this_->children())
            if (node->texture() == picture) out.push_back(node);
        return out;
    }
    // Gives the first match in child order, or null when nothing shows the picture. Callers
    // therefore assert the result before they read its position or opacity.
    engine::NodePtr sprite(const std::string& picture) const {
        const auto all = sprites(picture);
        return all.empty() ? nullptr : all.front();
    }
    bool left() const { return !bscene::state().this_; }
    // Advances in frames until the scene is left; the seconds it took (10 s at most).
    double untilLeft() {
        double waited = 0;
        // The scene is tested before the first advance, so a battle that is already left gives 0.
        // The 10 s bound turns a battle that hangs into a failed time check instead of an endless
        // loop.
        while (!left() && waited < 10) {
            advance(kFrame);
            waited += kFrame;
        }
        return waited;
    }
    // A path without a node gives null here. Most callers follow the result straight away, which
    // needs a built panel that has this part.
    ui::WidgetPtr panelPart(const std::string& path) const {
        auto* node = bscene::state().widget2.at(path);
        return node ? node->obj : nullptr;
    }
    // Fighter 1 stands in for the others: its paused animation is taken as the sign that the
    // fighters are frozen. The fighter must exist when this is called.
    bool frozen() const { return at(1)->anim->getAnimation().isPaused(); }
    // Ownership passes to the global template store. Some tests add a second table with a schema
    // already added and then expect the new rows, so they count on the later table taking over
    // from the earlier one.
    static void addTable(std::unique_ptr<common::template_::Table> table) {
        data::gametemplate::gameTemplate().add(std::move(table));
    }
    int leaves = 0;
};

// ---- Closing banners and the leave --------------------------------------------------------------

class battleScene_missionEnd : public EndFixture {};

TEST_F(battleScene_missionEnd, anArenaVictoryLeavesAtOnceWithoutABanner) {
    push(cmd::missionCompleted{.effect = true});
    // mark() queues an effect that does nothing but record its name once the walk plays it. An
    // empty marks() therefore proves that the walk did not get past the command queued before it.
    mark("after");
    bscene::startPlay();
    EXPECT_TRUE(left());
    EXPECT_TRUE(marks().empty()) << "the walk stops at the closing command";
    // The extra second gives a delayed or repeated leave time to happen, so the count of 1 also
    // rules out a second call.
    advance(1);
    EXPECT_EQ(leaves, 1);
}

TEST_F(battleScene_missionEnd, aBannerVictoryLeavesAfterItsBannerOrItsClosingStory) {
    struct Case {
        const char* name;
        int64_t endAnim;
    };
    for (const Case c : {Case{"no closing story", 0}, Case{"a closing story", 40}}) {
        SCOPED_TRACE(c.name);
        // The previous case ended by leaving the battle, so the next one needs a new scene and a
        // new bf before anything is set on it.
        restart();
        addTable(support::tableFromObjects(
            data::plot::schema(),
            Json::array({Json{{"id", 1}, {"groupId", 40}, {"Content", 1}, {"name", "旁白"},
                              {"words", "胜利了"}, {"npcImage1", "0"}, {"npcImg2", "0"}}})));
        // Zero means no closing story. Another value is the story group to play after the banner,
        // which puts the run-off and the dialogue between the banner and the leave.
        bf->endAnim = c.endAnim;
        push(cmd::missionCompleted{.effect = false});
        bscene::startPlay();
        EXPECT_EQ(engine::audio::player().musicPlaying, false) << "the music stops with the banner";
        EXPECT_TRUE(played("system_50"));
        advance(0.55);
        const auto banner = sprite("tvUI/tongguan01.png");
        ASSERT_TRUE(banner);
        EXPECT_NEAR(banner->opacity(), 255, 1);
        EXPECT_EQ(sprites("tvUI/tongguanB01.png").size(), 1u)
            << "the ghost has gone, the letter stays";
        // The checks close in on the 3.8 s mark from both sides: 0.55 + 3.2 = 3.75 s is just
        // before it, and another 0.1 s gives 3.85 s, just after.
        advance(3.2);  // 3.75 s
        EXPECT_FALSE(left());
        if (c.endAnim == 0) {
            advance(0.1);
            EXPECT_TRUE(left()) << "3.8 s after the start";
            continue;
        }
        advance(0.1);  // 3.85 s: the fighters run off
        EXPECT_FALSE(left());
        EXPECT_FALSE(bscene::endState().story);
        EXPECT_EQ(movement(1), "run");
        advance(0.7);
        ASSERT_TRUE(bscene::endState().story) << "the story begins once the fighters are off";
        EXPECT_FALSE(at(1)->sprite->isVisible());
        EXPECT_FALSE(left());
        // The leave hangs on the end of the dialogue and not on a timer, so the test has to finish
        // the story itself. Skipping does that in one tap.
        ui::testing::tap(*bscene::state().pointWidget.at("bg/btn_skip")->obj);
        EXPECT_TRUE(left()) << "the story's end leaves the battle";
    }
}

TEST_F(battleScene_missionEnd, aDefeatSlidesItsPictureDownAndLeavesAfterTwoSeconds) {
    struct Case {
        const char* name;
        std::optional<std::string> img;
        const char* picture;
    };
    // An empty optional is a valid command, not an error: the scene then falls back to its own
    // defeat picture.
    for (const Case& c : {Case{"the engine's picture", "tvUI/round4.png", "tvUI/round4.png"},
                          Case{"no picture", std::nullopt, "tvUI/youlose.png"}}) {
        SCOPED_TRACE(c.name);
        restart();
        push(cmd::missionFailed{.img = c.img});
        bscene::startPlay();
        EXPECT_FALSE(sprite(c.picture)) << "the lose panel closes first (0.2 s)";
        advance(0.21);
        const auto banner = sprite(c.picture);
        ASSERT_TRUE(banner);
        // The banner appears at 0.2 s and the check comes at 0.21 s, so it has already slid for
        // about 0.01 s. The slack of 20 covers that first bit of the way down from 1200.
        EXPECT_NEAR(banner->position().y, 1200, 20);
        EXPECT_DOUBLE_EQ(banner->position().x, 320);
        advance(0.5);
        // The resting height follows the screen: 700 at a height of 960, and 700 + 150 * 2 / 3 =
        // 800 at a height of 1110.
        EXPECT_DOUBLE_EQ(banner->position().y, bannerRest());
        // Counted from 0.71 s after the start, so the whole defeat takes about 2.7 s. The quit
        // tests below expect the same total.
        EXPECT_NEAR(untilLeft(), 2.0, 0.05);
    }
}

TEST_F(battleScene_missionEnd, quittingSkipsTheRestOfTheRoundAndPlaysTheModesDefeat) {
    mark("a");
    mark("b");
    // The cursor stands before both; the quit never plays them.
    bscene::manualQuitPvp();
    EXPECT_TRUE(marks().empty());
    const auto& list = bf->play.playList.at(bf->play.round);
    // The two marks stay in the list and the defeat is appended behind them, which makes three
    // entries. Quitting moves the cursor past the marks; it does not erase them.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(battle::view::kindOf(list.back()), battle::view::Kind::missionFailed);
    // With three entries, 4 is one past the last. The cursor has gone beyond the defeat even
    // though neither mark was played.
    EXPECT_EQ(bf->play.playedAction, 4) << "the walk played the defeat";
    EXPECT_NEAR(untilLeft(), 2.7, 0.05);
}

TEST_F(battleScene_missionEnd, aModeWithItsOwnExitEndsTheBattleItsWay) {
    // The handler takes the place of the standard defeat. It only queues commands and does not
    // start the walk, so the recorded "exit" also proves that the quit plays what the handler
    // pushed.
    bf->exitHandler = [](battle::core::battleField& b) {
        battle::view::push(b.play, cmd::playEffect{.effect = "mark_exit"});
        battle::view::push(b.play, cmd::missionFailed{.img = "tvUI/round3.png"});
    };
    mark("skipped");
    bscene::manualQuitPvp();
    EXPECT_EQ(marks(), std::vector<std::string>{"exit"});
    advance(0.21);
    EXPECT_TRUE(sprite("tvUI/round3.png"));
}

TEST_F(battleScene_missionEnd, theGuideOpeningAlwaysResumesTheWalkOnce) {
    const Json pages =
        Json::array({{{"id", 5}, {"groupId", 3}, {"pageId", 1}, {"name", "超级回合"},
                      {"courseRes", "c"}, {"pngNum", 1}, {"img", "4"}, {"content", "说明"}}});
    // The row ties trigger 16 to page group 3, the groupId of the page above. Event 7 has no row
    // here, so it leads to no pages.
    const Json triggers = Json::array(
        {{{"id", 1}, {"trigger", 16}, {"limitType", 0}, {"limitNum", 0}, {"group", 3}}});
    addTable(support::tableFromObjects(data::teaching::schema(), pages));
    addTable(support::tableFromObjects(data::teachingEvent::schema(), triggers));

    // An event without pages: nothing opens and the walk goes on at once.
    push(cmd::openGuide{.event = Json(7)});
    mark("noPages");
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"noPages"});
    EXPECT_FALSE(frozen());

    // An event with a page: the walk and the fighters wait for the panel to close.
    push(cmd::openGuide{.event = Json(16)});
    mark("afterPage");
    // The second start goes on from where the cursor stopped and does not begin again at the top,
    // which is why "noPages" stands in the final list only once.
    bscene::startPlay();
    ASSERT_TRUE(guide::view::shownGroup());
    advance(0.6);
    // The one mark is still the earlier "noPages". "afterPage" is held back for as long as the
    // guide panel is open.
    EXPECT_EQ(marks().size(), 1u);
    EXPECT_TRUE(frozen());
    ui::testing::tap(*guide::view::bound("panel/skip"));
    // The walk resumes once the panel has closed, not at the tap itself, so the closing needs this
    // time before the marks are read.
    advance(0.4);
    EXPECT_FALSE(guide::view::shownGroup());
    EXPECT_EQ(marks(), (std::vector<std::string>{"noPages", "afterPage"}));
    EXPECT_FALSE(frozen());

    // A command without an event is passed over with a printed line.
    push(cmd::openGuide{});
    mark("noEvent");
    bscene::startPlay();
    EXPECT_EQ(marks().back(), "noEvent");
    EXPECT_TRUE(printed("openGuide: no teaching event"));
}

// ---- The lose panel -----------------------------------------------------------------------------

class battleScene_losePanel : public EndFixture {
protected:
    void SetUp() override {
        EndFixture::SetUp();
        // These amounts are what the panel shows as rewards. The three items are left at their
        // defaults, since only their number is displayed ("x3"). With no coupons held, the price
        // falls to diamonds unless a test changes that.
        bf->drop.gold = 120;
        bf->drop.exp = 45;
        bf->drop.item.resize(3);
        logic::userdata::data().UserInfo.setCoupons(0);
        logic::userdata::data().UserInfo.setDiamonds(80);
    }
    // The panel is up: the command played and 1.2 s have passed.
    void openPanel() {
        push(cmd::showLoseSelect{});
        bscene::startPlay();
        // Covers the wait of one second before the panel appears and the 0.2 s it takes to pop
        // open, with 0.05 s to spare.
        advance(1.25);
    }
    // Visibility alone is not enough: while the panel pops open it is already visible, but its
    // buttons do not take touches yet. The enabled revive button marks the end of the opening.
    bool panelOpen() const {
        const auto plane = panelPart("lose_plane");
        return plane && plane->isVisible() && plane->parent()->isVisible() &&
               panelPart("lose_plane/reborn")->isTouchEnabled();
    }
    void tapButton(const char* name) {
        ui::testing::tap(*panelPart(std::string("lose_plane/") + name));
    }
};

TEST_F(battleScene_losePanel, aCampaignDefeatPopsThePanelAfterOneSecondAndFreezesTheFighters) {
    push(cmd::showLoseSelect{});
    mark("after");
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"after"}) << "the command does not stop the walk";
    advance(0.95);
    EXPECT_FALSE(panelPart("lose_plane")->parent()->isVisible());
    EXPECT_FALSE(frozen());
    // At 1.05 s the panel is caught in the middle of its pop: the fighters are frozen and the
    // panel is visible, but it is below full scale and its button is still off.
    advance(0.1);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(panelPart("lose_plane")->isVisible());
    EXPECT_LT(panelPart("lose_plane")->scaleX(), 1) << "popping open";
    EXPECT_FALSE(panelPart("lose_plane/reborn")->isTouchEnabled());
    advance(0.2);
    EXPECT_DOUBLE_EQ(panelPart("lose_plane")->scaleX(), 1);
    EXPECT_TRUE(panelOpen());
    EXPECT_TRUE(panelPart("lose_plane/quit")->isTouchEnabled());
    EXPECT_TRUE(panelPart("lose_plane")->parent()->isTouchEnabled()) << "it swallows touches";
    EXPECT_EQ(panelPart("lose_plane/gold")->text(), "x120");
    EXPECT_EQ(panelPart("lose_plane/exp")->text(), "x45");
    EXPECT_EQ(panelPart("lose_plane/box")->text(), "x3");
    support::savePicture(*bscene::state().this_, "losePanel");
}

TEST_F(battleScene_losePanel, thePriceIsInCouponsOnlyWhenTheyAreOfferedAndHeld) {
    struct Case {
        const char* name;
        int64_t couponPrice;
        int64_t couponsHeld;
        bool coupons;
        const char* need;
        const char* has;
    };
    // Coupons are used when they are offered and the player holds at least the price: 2 held
    // against 1 passes, 2 against 3 does not. A price of -1 means not offered; a bare comparison
    // would let 5 held against -1 pass, so the last case guards that check. The 80 diamonds come
    // from SetUp.
    for (const Case& c : {Case{"no coupons held", 1, 0, false, "500", "80"},
                          Case{"enough coupons", 1, 2, true, "1", "2"},
                          Case{"too few coupons", 3, 2, false, "500", "80"},
                          Case{"coupons not offered", -1, 5, false, "500", "80"}}) {
        SCOPED_TRACE(c.name);
        addTable(support::tableFromObjects(
            support::withoutCheck(data::consume::schema()),
            Json::array({Json{{"id", 1}, {"coupons", c.couponPrice}, {"diamond", 500}}})));
        logic::userdata::data().UserInfo.setCoupons(c.couponsHeld);
        // Called directly instead of through a queued command, because the labels are filled at
        // once and there is no need to wait for the panel to open.
        bscene::loseSelect(*bf);
        for (const char* side : {"need", "has"}) {
            const std::string base = std::string("lose_plane/") + side;
            EXPECT_EQ(panelPart(base + "/coupons")->isVisible(), c.coupons) << side;
            EXPECT_EQ(panelPart(base + "/diamond")->isVisible(), !c.coupons) << side;
        }
        EXPECT_EQ(panelPart("lose_plane/need/num")->text(), c.need);
        EXPECT_EQ(panelPart("lose_plane/has/num")->text(), c.has);
    }
}

TEST_F(battleScene_losePanel, aRevivalThatCannotBePaidOffersTheStoreAndThePanelComesBack) {
    int attempts = 0;
    // Returning false tells the scene that the revival did not happen. The counter shows how often
    // the scene asked, which must be once for each press of the button.
    bf->rebornHandler = [&attempts](battle::core::battleField&) {
        ++attempts;
        return false;
    };
    openPanel();
    tapButton("reborn");
    EXPECT_FALSE(panelPart("lose_plane/reborn")->isTouchEnabled()) << "disabled at once";
    EXPECT_FALSE(scene::alert::this_());
    // The handler runs only after the panel has closed, which takes 0.2 s. Until then neither the
    // attempt nor the alert exists.
    advance(0.21);
    EXPECT_EQ(attempts, 1);
    ASSERT_TRUE(scene::alert::this_());
    EXPECT_FALSE(panelPart("lose_plane")->isVisible());

    scene::alert::onCancel();  // "返回"
    advance(0.25);
    EXPECT_TRUE(panelOpen());
    EXPECT_TRUE(frozen()) << "the fighters stay frozen while the player chooses";

    tapButton("reborn");
    advance(0.21);
    // "确认": the diamond store, which the own build does not open: its refusal ends the wait.
    support::PopupRecord boxes;
    // The recorder has to be in place before onOk(), because the refusal is raised as a result of
    // that call.
    support::recordPopups(boxes);
    scene::alert::onOk();
    advance(0.25);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, "暂时不开放充值");
    EXPECT_TRUE(panelOpen()) << "the store's refusal reopens the panel";
    popup::reset();
    // Two presses, two attempts: neither the way back from the alert nor the store's refusal tries
    // the revival again by itself.
    EXPECT_EQ(attempts, 2);
}

TEST_F(battleScene_losePanel, aRevivalHidesThePanelStopsAutoPlayAndPlaysTheRevival) {
    // On success the handler queues the revival's commands and returns true. The scene then has to
    // resume the walk, or the queued mark would not be played.
    bf->rebornHandler = [](battle::core::battleField& b) {
        battle::view::push(b.play, cmd::playEffect{.effect = "mark_revived"});
        return true;
    };
    openPanel();
    // Both halves of the auto-play state are set by hand, the flag and the dimmed button, so that
    // the checks at the end can see the revival undo each of them.
    bscene::state().autoFlag = true;
    widget("auto_btn")->setBright(false);
    tapButton("reborn");
    EXPECT_TRUE(marks().empty());
    advance(0.21);
    EXPECT_EQ(marks(), std::vector<std::string>{"revived"});
    EXPECT_FALSE(panelPart("lose_plane")->isVisible());
    EXPECT_FALSE(panelPart("lose_plane")->parent()->isVisible());
    EXPECT_FALSE(panelPart("lose_plane/quit")->isTouchEnabled());
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(bscene::state().autoFlag);
    EXPECT_TRUE(widget("auto_btn")->isBright());
}

TEST_F(battleScene_losePanel, quittingFromThePanelClosesItBannersTheDefeatAndLeaves) {
    openPanel();
    tapButton("quit");
    advance(0.19);
    EXPECT_TRUE(panelPart("lose_plane")->isVisible()) << "closing in 0.2 s";
    advance(0.02);
    EXPECT_FALSE(panelPart("lose_plane")->parent()->isVisible());
    const auto banner = sprite("tvUI/youlose.png");
    ASSERT_TRUE(banner);
    advance(0.5);
    EXPECT_DOUBLE_EQ(banner->position().y, bannerRest());
    // 0.19 + 0.02 + 0.5 = 0.71 s have already passed since the press, and they are added to the
    // remaining wait of about 2 s.
    EXPECT_NEAR(0.71 + untilLeft(), 2.7, 0.05) << "the scene is left 2.7 s after the press";
}

TEST_F(battleScene_losePanel, theConfirmationStateAsksBeforeQuittingAndGoesBack) {
    openPanel();
    // Read before the change, so that the way back is compared with the text the panel really had
    // and not with a copy written into the test.
    const std::string title = panelPart("lose_plane/text")->text();
    bscene::quitOk();
    // The same panel closes and opens again with other labels. 0.45 s covers both moves of 0.2 s
    // each.
    advance(0.45);
    EXPECT_TRUE(panelOpen());
    EXPECT_TRUE(bscene::endState().confirming);
    EXPECT_EQ(panelPart("lose_plane/reborn_text")->text(), "返回");
    EXPECT_EQ(panelPart("lose_plane/quit/label")->text(), "确认");
    EXPECT_EQ(panelPart("lose_plane/text")->text(), "选择确定的话您将失去以上报酬物品");

    // The button is the one that revives in the normal state. The confirming flag decides what it
    // does, so here it leads back to the first question and does not start a revival.
    tapButton("reborn");  // "返回"
    advance(0.45);
    EXPECT_TRUE(panelOpen());
    EXPECT_FALSE(bscene::endState().confirming);
    EXPECT_EQ(panelPart("lose_plane/reborn_text")->text(), "复活");
    EXPECT_EQ(panelPart("lose_plane/text")->text(), title);

    tapButton("quit");  // the defeat banner, then the quit
    advance(0.21);
    EXPECT_TRUE(sprite("tvUI/youlose.png"));
}

// ---- The boss warning ---------------------------------------------------------------------------

class battleScene_bossWarning : public EndFixture {};

TEST_F(battleScene_bossWarning, takesAboutThreeSecondsAndRestartsTheBossTrackOnlyAfterMusic) {
    struct Case {
        const char* name;
        bool musicBefore;
    };
    for (const Case c : {Case{"music before", true}, Case{"silence before", false}}) {
        SCOPED_TRACE(c.name);
        restart();
        bf->bossBgm = 7;
        if (c.musicBefore) {
            // What plays before the warning decides what follows it: the boss track starts only if
            // music was running. A battle that was silent stays silent.
            AudioEngine::playMusic("bgm_02.mp3", true);
        } else {
            AudioEngine::stopMusic(true);
        }
        const auto boss = widget("boss");
        const auto top = widget("boss/top");
        const auto text = widget("boss/text");
        // Taken before the warning moves the widgets. The end of the warning must put them back
        // here, or a second warning would start from shifted places.
        const Vec2 topPlace = top->position();
        const Vec2 textPlace = text->position();
        push(cmd::bossComming{});
        mark("after");
        bscene::startPlay();
        EXPECT_TRUE(boss->isVisible());
        EXPECT_EQ(engine::audio::player().musicFile, "bgm_04.mp3");
        EXPECT_FALSE(engine::audio::player().musicLoop);
        EXPECT_EQ(text->layoutParameter().margin.left, 70);

        const auto stripe = top->childByName("image1");
        const double width = stripe->contentSize().width;
        advance(1);
        EXPECT_LT(stripe->position().x, 0) << "the top stripe runs leftwards";
        EXPECT_GT(stripe->position().x, -width / 2);
        // 2.8 s is inside the gap between the end of the warning music and the resumed walk: the
        // sound has stopped, but the mark is not played until after about 2.9 s.
        advance(1.8);  // 2.8 s
        EXPECT_TRUE(marks().empty());
        EXPECT_FALSE(engine::audio::player().musicPlaying) << "the warning music stopped";
        advance(0.15);
        EXPECT_EQ(marks(), std::vector<std::string>{"after"}) << "resumed after about 2.9 s";
        EXPECT_FALSE(boss->isVisible());
        EXPECT_EQ(top->position().x, topPlace.x);
        EXPECT_EQ(top->position().y, topPlace.y);
        EXPECT_EQ(text->position().x, textPlace.x);
        // Where the stripe stops does not matter, only that it stays there. Comparing its place
        // one second later shows that its movement has really ended and does not run on behind the
        // hidden panel.
        const double stopped = stripe->position().x;
        advance(1);
        EXPECT_EQ(stripe->position().x, stopped) << "the stripes stop with the warning";
        if (c.musicBefore) {
            // The file name is built from bossBgm without padding: 7 gives "bgm_7.mp3". Unlike the
            // warning track, it loops.
            EXPECT_EQ(engine::audio::player().musicFile, "bgm_7.mp3");
            EXPECT_TRUE(engine::audio::player().musicLoop);
        } else {
            EXPECT_FALSE(engine::audio::player().musicPlaying);
        }
    }
}

// ---- The letter banner and the opponent panel ---------------------------------------------------

class battleScene_letters : public EndFixture {};

TEST_F(battleScene_letters, anEmptyListCallsBackAtOnce) {
    int calls = 0;
    // The callback normally comes from the last letter. With no letters nothing could trigger it
    // later, so it has to come at once or the caller would wait without end.
    bscene::stringEffect({}, {320, 480}, [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(battleScene_letters, lettersGrowToTheirPlacesThenBurstOutwardsAndTheLastCallsBack) {
    int calls = 0;
    const Vec2 center{320, 480};
    bscene::stringEffect({{"tvUI/w1.png", {220, 500}}, {"tvUI/w2.png", {320, 500}},
                          {"tvUI/w3.png", {420, 500}}},
                         center, [&calls] { ++calls; });
    const auto first = sprite("tvUI/w1.png");
    const auto last = sprite("tvUI/w3.png");
    ASSERT_TRUE(first && last);
    EXPECT_DOUBLE_EQ(first->scaleX(), 0);
    EXPECT_DOUBLE_EQ(first->position().x, 320);
    advance(0.31);
    EXPECT_DOUBLE_EQ(first->scaleX(), 1);
    EXPECT_DOUBLE_EQ(first->position().x, 220);
    advance(1.0);  // 1.31 s: the first burst (from 1.05 s) is over, the last (from 1.15 s) not
    EXPECT_DOUBLE_EQ(first->scaleX(), 3);
    // The burst carries a letter to three times its distance from the center: 220 lies 100 to the
    // left of 320, so it ends at 320 - 300 = 20. The last letter mirrors this and ends at 620.
    EXPECT_DOUBLE_EQ(first->position().x, 320 + 3 * (220 - 320));
    EXPECT_DOUBLE_EQ(first->opacity(), 0);
    EXPECT_EQ(calls, 0);
    // 1.37 s in total. The last letter finishes its burst between this check and the one at 1.31
    // s, and only then does the callback come.
    advance(0.06);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(last->position().x, 320 + 3 * (420 - 320));
    EXPECT_TRUE(sprite("tvUI/w1.png")) << "the faded letters stay until the scene is left";
}

TEST_F(battleScene_letters, theOpponentPanelSlidesInAndOut) {
    const auto oppo = widget("oppo");
    const Vec2 place = oppo->position();
    int calls = 0;
    // Mode 1 slides the panel in and mode 2 slides it out. The panel starts 640 to the left of its
    // place, and the callback comes at the end of the slide. The counter runs on over both calls,
    // so it reads 1 and then 2.
    bscene::switchQuestAndOppo(1, [&calls] { ++calls; });
    EXPECT_TRUE(oppo->isVisible());
    EXPECT_DOUBLE_EQ(oppo->position().x, place.x - 640);
    advance(0.51);
    EXPECT_DOUBLE_EQ(oppo->position().x, place.x);
    EXPECT_EQ(calls, 1);
    bscene::switchQuestAndOppo(2, [&calls] { ++calls; });
    advance(0.25);
    EXPECT_LT(oppo->position().x, place.x);
    advance(0.3);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(oppo->isVisible());
    EXPECT_DOUBLE_EQ(oppo->position().x, place.x) << "put back at its place, hidden";
}

// ---- The story dialogue -------------------------------------------------------------------------

Json storyLine(int64_t group, int64_t content, Json fields) {
    fields["id"] = group * 100 + content;
    fields["groupId"] = group;
    fields["Content"] = content;
    // The defaults only fill gaps; a picture given by the caller is kept.
    if (!fields.contains("npcImage1")) fields["npcImage1"] = "0";
    if (!fields.contains("npcImg2")) fields["npcImg2"] = "0";
    return fields;
}

class battleScene_story : public EndFixture {
protected:
    void SetUp() override {
        EndFixture::SetUp();
        addTable(support::tableFromObjects(
            data::plot::schema(),
            Json::array({
                storyLine(1, 0, {{"name", "旁白"}, {"words", "从不出现"}}),
                storyLine(1, 1, {{"name", "player"}, {"words", "[player]，你好，[player]！"},
                                 {"initiative1", 1}, {"npcImage1", "3"}, {"npcImg2", "4"}}),
                storyLine(1, 2, {{"name", "旁白"}, {"words", "第二行"}, {"npcImage1", "3"},
                                 {"npcImg2", "4"}}),
                storyLine(1, 4, {{"name", "旁白"}, {"words", "第四行"}}),
                storyLine(2, 2, {{"name", "旁白"}, {"words", "没有第一行"}}),
                storyLine(3, 1, {{"name", "player2"}, {"words", "我来帮你"}, {"initiative2", 1},
                                 {"npcImg2", "5"}}),
                storyLine(4, 1, {{"name", "player3"}, {"words", "女神在此"}, {"initiative1", 1}}),
            })));
        // Id 2 is matched by a club index of 2. The index of 0 set below finds no row, so the
        // tests start without an anchor.
        addTable(support::tableFromObjects(
            support::withoutCheck(data::anchorInfo::schema()),
            Json::array({Json{{"id", 2}, {"name", "小爱"}}})));
        logic::userdata::data().UserInfo.setName("阿明");
        logic::userdata::data().UserInfo.setClubIndex(0);
    }
    // The entry outlives the dialogue but its widget does not: once the story has ended this
    // returns null. The tint and tap helpers can therefore be used only while a story is shown.
    ui::WidgetPtr part(const std::string& path) const {
        auto* node = bscene::state().pointWidget.at(path);
        return node ? node->obj : nullptr;
    }
    // The red of the picture's tint: 255 in full colour, 128 greyed (all three alike).
    int tint(const std::string& path) const { return part(path)->color().r; }
    void tapLine() { ui::testing::tap(*part("bg")); }
    void tapSkip() { ui::testing::tap(*part("bg/btn_skip")); }
    int ends = 0;
    std::function<void()> counter() {
        return [this] { ++ends; };
    }
};

TEST_F(battleScene_story, aGroupWithoutALineOneEndsAtOnceAndShowsNothing) {
    for (int64_t group : {2, 99}) {
        SCOPED_TRACE(group);
        bscene::pointAnim(group, counter());
        EXPECT_FALSE(bscene::endState().story);
        EXPECT_FALSE(bscene::endState().storyRoot);
        EXPECT_TRUE(widget("swapPanel")->isVisible());
    }
    EXPECT_EQ(ends, 2);
}

TEST_F(battleScene_story, linesAdvanceByTapsAndEndAtTheFirstMissingNumber) {
    bscene::pointAnim(1, counter());
    ASSERT_TRUE(bscene::endState().storyRoot);
    EXPECT_EQ(bscene::endState().storyRoot->localZOrder(), 30);
    EXPECT_FALSE(widget("swapPanel")->isVisible());
    EXPECT_FALSE(widget("swapCnt")->isVisible());
    EXPECT_FALSE(widget("nature")->isVisible());
    EXPECT_FALSE(widget("player")->isVisible());
    // Both places of [player] in the line are replaced, not just the first.
    EXPECT_EQ(part("bg/desc")->text(), "阿明，你好，阿明！");
    EXPECT_TRUE(part("bg/name1")->isVisible());
    EXPECT_EQ(part("bg/name1/name1")->text(), "阿明");
    EXPECT_FALSE(part("bg/name2")->isVisible());
    EXPECT_EQ(part("bg/npc1")->texture(), "npc/npc_3.png");
    // initiative1 marks the first side as the speaker: its picture keeps full colour and its name
    // plate shows, while the silent side is greyed to 128.
    EXPECT_EQ(tint("bg/npc1"), 255);
    EXPECT_EQ(tint("bg/npc2"), 128);
    support::savePicture(*bscene::state().this_, "story");

    tapLine();
    EXPECT_EQ(part("bg/desc")->text(), "第二行");
    EXPECT_FALSE(part("bg/name1")->isVisible()) << "neither side speaks: no plate";
    EXPECT_FALSE(part("bg/name2")->isVisible());
    EXPECT_EQ(tint("bg/npc1"), 128);
    EXPECT_EQ(tint("bg/npc2"), 128);
    EXPECT_EQ(ends, 0);

    tapLine();  // no line 3: line 4 never shows
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(bscene::endState().story);
    EXPECT_FALSE(bscene::endState().storyRoot);
    EXPECT_FALSE(bscene::state().pointWidget.at("bg")->obj) << "the tree's references cleared";
    EXPECT_TRUE(widget("swapPanel")->isVisible());
    EXPECT_TRUE(widget("swapCnt")->isVisible());
    EXPECT_TRUE(widget("nature")->isVisible());
}

TEST_F(battleScene_story, theSkipButtonEndsTheDialogueFromAnyLine) {
    for (int taps : {0, 1}) {
        SCOPED_TRACE(taps);
        // The counter belongs to the fixture and would carry over from the first round, so it is
        // reset to make the check for exactly one call valid.
        ends = 0;
        bscene::pointAnim(1, counter());
        for (int i = 0; i < taps; ++i) tapLine();
        tapSkip();
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(bscene::endState().storyRoot);
    }
}

TEST_F(battleScene_story, theGoddessPanelShowsAfterwardsOnlyWhenTheGoddessSkillIsOpen) {
    for (bool open : {true, false}) {
        SCOPED_TRACE(open);
        // The story hides this panel in both rounds. The flag decides whether the end of the story
        // brings it back, so the false round also shows that the panel is not simply restored.
        bf->hostSkillOpen = open;
        bscene::pointAnim(1, counter());
        tapSkip();
        EXPECT_EQ(widget("player")->isVisible(), open);
    }
}

TEST_F(battleScene_story, theSpeakerCodesStandForTheAnchorAndTheGoddess) {
    struct Case {
        const char* name;
        int64_t group;
        int64_t clubIndex;
        std::vector<std::string> goddesses;
        const char* speaker;
        const char* plate;
        const char* npc;
        const char* picture;
    };
    for (const Case& c : {
             // For player2 the picture name joins the club index and the row's picture number:
             // index 2 and picture 5 give npc_2_5. If no anchor row matches, the plate shows the
             // bare code and the picture uses index 0.
             Case{"anchor", 3, 2, {}, "小爱", "bg/name2/name2", "bg/npc2", "npc/npc_2_5.png"},
             Case{"no anchor", 3, 0, {}, "player2", "bg/name2/name2", "bg/npc2", "npc/npc_0_5.png"},
             Case{"first goddess", 4, 0, {"月神", "星神"}, "月神", "bg/name1/name1", "", ""},
             Case{"second goddess only", 4, 0, {"", "星神"}, "星神", "bg/name1/name1", "", ""},
             Case{"no goddess", 4, 0, {}, "player3", "bg/name1/name1", "", ""},
         }) {
        SCOPED_TRACE(c.name);
        logic::userdata::data().UserInfo.setClubIndex(c.clubIndex);
        // The cases share one battle, so goddesses left from an earlier case would still be in the
        // list and could name the speaker of the next one.
        bf->team1.slaveList.clear();
        for (const std::string& name : c.goddesses) {
            battle::role::goddess goddess;
            goddess.entry = Json{{"name", name}};
            bf->team1.slaveList.push_back(goddess);
        }
        bscene::pointAnim(c.group, counter());
        EXPECT_EQ(part(c.plate)->text(), c.speaker);
        if (*c.npc) {
            EXPECT_EQ(part(c.npc)->texture(), c.picture);
            EXPECT_TRUE(part(c.npc)->isVisible());
        }
        // Ends the dialogue before the next case opens its own, so that the plates and pictures
        // read there belong to the new story.
        tapSkip();
    }
}

TEST_F(battleScene_story, theOpeningStoryRunsBeforeTheFightersRunIn) {
    addTable(support::tableFromObjects(
        data::plot::schema(),
        Json::array({storyLine(9, 1, {{"name", "旁白"}, {"words", "开场"}})})));
    // The fixture's battle is already on screen, and an opening story plays when a battle is
    // shown. The scene is therefore changed first, and startPointAnim is set on the new battle
    // before show().
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(1);
    battle();
    bf->startPointAnim = 9;
    show(bf);
    advance(1.5);
    ASSERT_TRUE(bscene::endState().story);
    // The number of walks is noted while the story is open. It must stay the same for two seconds
    // of waiting and may grow only after the skip, which proves the order of story and battle
    // without relying on exact times.
    const int walks = bscene::state().walks;
    advance(2);
    EXPECT_EQ(bscene::state().walks, walks) << "the battle waits for the story";
    tapSkip();
    EXPECT_FALSE(bscene::endState().story);
    advance(4);
    EXPECT_GT(bscene::state().walks, walks) << "the run-in and the first walk follow the story";
}

}  // namespace
