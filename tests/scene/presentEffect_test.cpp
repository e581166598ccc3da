// The gift animation overlay on a plain running scene: which gifts it takes and merges, the strip
// and the big effect with their counts, the pictures the icons fly into, the plain flights, the
// gains texts, the closing of an entry and the overlay's exit.
#include "scene/presentEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/touch.h"
#include "scene/sceneManager.h"
#include "sceneManagerFixture.h"
#include "support/pictures.h"
#include "support/room_state.h"
#include "support/table_rows.h"

namespace {

namespace effect = scene::presentEffect;
namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace touch = platform::engine::ui::testing;
using logic::userdata::data;

// SetUp gives this id to the logged-in user, so a gift from 42 is the player's own and one from 7,
// 8 or 9 is another's.
constexpr std::int64_t kMe = 42;
constexpr std::int64_t kRose = 2;    // intimacy 5, charm 3
constexpr std::int64_t kStone = 3;   // neither
constexpr std::int64_t kCandy = 4;   // charm 2 only
constexpr const char* kRosePicture = "item/icon_item_002.png";
// Loops that wait for a state step by this amount, so a limit of 600 frames means 10 s of scene
// time.
constexpr double kFrame = 1.0 / 60;

// A paint of count cells, set from the top left row by row.
std::string paintOf(int count) {
    // The grid is 50 by 50 cells, so count may be at most 2500; fill_n would write past the end of
    // the string beyond that.
    std::string text(2500, '0');
    std::fill_n(text.begin(), count, '1');
    return text;
}

// Opens a room scene with three known gifts and reads the overlay through effect::state() and its
// widget paths. The aliases below give the same fixture a suite name per topic. The overlay's
// state is shared by the whole process, so a test that shows several gifts in turn calls
// effect::exit() between them.
class Overlay : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        namespace tables = common::template_::data;
        // A new registry holding just the item table is adopted, so an id other than 2, 3 or 4 is
        // an unknown item here. The stone leaves out both gain columns and the candy leaves out
        // dear, which the gains tests rely on.
        tables::gametemplate::Registry registry;
        registry.add(support::tableFromObjects(
            tables::item::schema(),
            Json::array({{{"id", kRose}, {"name", "玫瑰"}, {"icon", "002"}, {"dear", 5}, {"charm_exp", 3}},
                         {{"id", kStone}, {"name", "石头"}, {"icon", "003"}},
                         {{"id", kCandy}, {"name", "糖"}, {"icon", "004"}, {"charm_exp", 2}}})));
        tables::gametemplate::adopt(std::move(registry));
        data().UserInfo.setId(kMe);
        data().UserInfo.setName("我");
        install(SceneType::chatScene, "room");
        sceneManager::change(SceneType::chatScene);
        advance(0.6);
    }
    // num is taken as Json and not as an integer, so that fractions, strings and null can be sent
    // as well.
    static Json gift(std::int64_t from, std::int64_t giftId, Json num) {
        return {{"charId", from}, {"charName", from == kMe ? "我" : "甲"}, {"giftId", giftId},
                {"num", std::move(num)}};
    }
    static void add(std::int64_t from, std::int64_t giftId, Json num) {
        effect::addGift(gift(from, giftId, std::move(num)));
    }
    // Gives null when the path is not in the layout. Most callers dereference the result at once,
    // so they need the overlay open.
    static ui::WidgetPtr at(const std::string& path) {
        const auto* node = effect::state().widget.at(path);
        return node ? node->obj : nullptr;
    }
    // The icon lies directly under the layout, and copies that fly and picture layers are its
    // siblings. Only valid while the overlay is open.
    static engine::Node* layoutRoot() { return at("item_icon")->parent(); }
    static std::vector<engine::NodePtr> named(const std::string& name) {
        std::vector<engine::NodePtr> found;
        // layoutRoot() would dereference null on a closed overlay, so a closed one simply has no
        // such children.
        if (!effect::isOpen()) return found;
        for (const engine::NodePtr& child : layoutRoot()->children())
            if (child->name() == name) found.push_back(child);
        return found;
    }
    // The pieces of the one picture on the overlay.
    static std::vector<engine::NodePtr> pieces() {
        // Also empty when two picture layers are up at once, so a count of pieces means something
        // only while a single picture shows.
        const auto layers = named("picture");
        return layers.size() == 1 ? layers[0]->children() : std::vector<engine::NodePtr>{};
    }
    // Advances frame by frame, counting the icons that fly plainly (copies of the strip's icon,
    // sprites of the gift's picture) and the pictures laid out that were not seen before.
    struct Seen {
        std::size_t icons = 0;
        std::size_t pictures = 0;
    };
    // Returns what was added to the two sets during this call, so a node seen by an earlier watch
    // is not counted again and successive results can be summed. The children are read before each
    // step; what the last step brings is therefore counted by the next watch.
    Seen watch(double seconds, const std::string& picture = kRosePicture) {
        const Seen before{icons.size(), pictures.size()};
        for (double t = 0; t < seconds; t += kFrame) {
            if (effect::isOpen()) {
                for (const engine::NodePtr& child : layoutRoot()->children()) {
                    // The icons of the strip and of the big effect carry the gift's picture too
                    // and would otherwise be counted as flights.
                    if (child == at("item_icon") || child == at("high_item_icon")) continue;
                    if (child->texture() == picture) icons.insert(child);
                    if (child->name() == "picture") pictures.insert(child);
                }
            }
            advance(kFrame);
        }
        return {icons.size() - before.icons, pictures.size() - before.pictures};
    }
    // Held weakly, so that a node gone and another made at its address count as two.
    std::set<engine::NodeWeak, std::owner_less<engine::NodeWeak>> icons, pictures;
    static std::string comboText() { return at("combo_bg/combo_num")->text(); }
    // Searches the running scene's root and not the overlay's layout, so it also works when the
    // overlay is closed. The texts come in child order, intimacy before charm where an item brings
    // both.
    static std::vector<std::string> gainsTexts() {
        std::vector<std::string> texts;
        for (const engine::NodePtr& child : sceneManager::runningRoot()->children()) {
            if (child->name() != "qmd_img" && child->name() != "ml_img") continue;
            EXPECT_EQ(child->localZOrder(), effect::kGainsZ);
            for (const engine::NodePtr& number : child->children()) texts.push_back(number->text());
        }
        return texts;
    }
};

using presentEffect_admission = Overlay;
using presentEffect_merge = Overlay;
using presentEffect_strip = Overlay;
using presentEffect_big = Overlay;
using presentEffect_points = Overlay;
using presentEffect_flight = Overlay;
using presentEffect_gains = Overlay;
using presentEffect_close = Overlay;
using presentEffect_exit = Overlay;

// ---- Admission ----------------------------------------------------------------------------------

TEST_F(presentEffect_admission, fiveHundredAndTwentyPiecesMakeTheBigEffect) {
    for (const auto& [num, type] : {std::pair{519, effect::kStrip}, std::pair{520, effect::kBig}}) {
        SCOPED_TRACE(num);
        // Without the exit the 520 would merge into the 519 still showing, since sender and gift
        // are the same, and the entry would stay a strip.
        effect::exit();
        add(7, kRose, num);
        ASSERT_TRUE(effect::state().data);
        EXPECT_EQ(effect::state().data->effectType, type);
        EXPECT_EQ(at("high_layout")->isVisible(), type == effect::kBig);
        EXPECT_EQ(at("bg")->isVisible(), type == effect::kStrip);
    }
}

TEST_F(presentEffect_admission, queuedGiftsOfOneSenderAndGiftMergeAndOthersWait) {
    add(8, kStone, 1);  // shows
    // The stone from 8 occupies the overlay, so the next four gifts go to the queue. The second
    // 300 from 7 joins the first at its place, 300 + 300 = 600, while the gift from 9 differs in
    // sender and the last stone in gift, which leaves three entries. A single gift of 600 would
    // have been a big effect.
    add(7, kRose, 300);
    add(9, kRose, 300);
    add(7, kRose, 300);
    add(7, kStone, 5);
    const auto& queue = effect::state().giftList;
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].gift.charId, 7);
    EXPECT_EQ(queue[0].gift.num, 600);
    EXPECT_EQ(queue[0].effectType, effect::kStrip) << "a merge never changes the kind";
    EXPECT_EQ(queue[1].gift.charId, 9);
    EXPECT_EQ(queue[2].gift.giftId, kStone);
}

TEST_F(presentEffect_admission, nothingIsQueuedInTheBattleAndDungeonScenes) {
    for (const int id : {SceneType::tvbattleScene, SceneType::multiBattleScene}) {
        SCOPED_TRACE(id);
        install(id, "game");
        sceneManager::change(id);
        advance(0.6);
        // Even the player's own gift is dropped in these scenes, unlike during a table game.
        add(kMe, kRose, 3);
        add(7, kRose, 3);
        EXPECT_FALSE(effect::isOpen());
        EXPECT_TRUE(effect::state().giftList.empty());
    }
}

TEST_F(presentEffect_admission, duringATableGameOnlyThePlayersOwnGiftsShow) {
    data().isInRoomGame = true;
    add(7, kRose, 3);
    EXPECT_FALSE(effect::isOpen());
    // The own gift shows at once, which also proves that the other player's was dropped and not
    // left waiting ahead of it.
    add(kMe, kRose, 3);
    ASSERT_TRUE(effect::state().data);
    EXPECT_EQ(effect::state().data->gift.charId, kMe);
}

TEST_F(presentEffect_admission, countsThatAreNoWholeNumberFromOneAndUnknownItemsAreDropped) {
    engine::CapturedLines printed;
    for (const Json& num : {Json(0), Json(-3), Json(1.5), Json("x"), Json(nullptr)}) add(7, kRose, num);
    // The count is valid here, but the item table has no row 99.
    add(7, 99, 3);
    EXPECT_FALSE(effect::isOpen());
    EXPECT_TRUE(effect::state().giftList.empty());
}

TEST_F(presentEffect_admission, countsAndMergedTotalsStopAtTheLargestThirtyTwoBitCount) {
    // Three paths have to respect the limit: a first arrival (5,000,000,000 is cut to it), a merge
    // in the queue (two full counts from 8) and a merge into the entry on show (10 more for 7). A
    // plain 32-bit sum would overflow in the last two.
    add(7, kRose, 5'000'000'000LL);
    ASSERT_TRUE(effect::state().data);
    EXPECT_EQ(effect::state().data->gift.num, effect::kMaxCount);
    add(8, kRose, effect::kMaxCount);
    add(8, kRose, effect::kMaxCount);
    EXPECT_EQ(effect::state().giftList.at(0).gift.num, effect::kMaxCount);
    add(7, kRose, 10);
    EXPECT_EQ(effect::state().data->gift.num, effect::kMaxCount);
}

// ---- Merges -------------------------------------------------------------------------------------

TEST_F(presentEffect_merge, aMergeDuringTheStripCountsOnFliesItsOwnAndKeepsTheStripUp) {
    add(7, kRose, 3);
    const Seen first = watch(0.5);
    EXPECT_EQ(comboText(), "3");
    add(7, kRose, 3);
    ASSERT_TRUE(effect::state().giftList.empty());
    EXPECT_EQ(effect::state().data->gift.num, 6);
    const Seen merged = watch(0.7);
    // The merged gift flies as a batch of its own: 3 pieces make 3 icons, twice. Flying the new
    // total of 6 again would add 5 icons instead, one for 2 pieces and four for 1.
    EXPECT_EQ(first.icons + merged.icons, 6u) << "3 icons for each batch of 3";
    EXPECT_EQ(comboText(), "6");
    // The first batch's gains end at about 2.4 s; the strip waits for the merged batch's.
    watch(1.3);
    EXPECT_FALSE(effect::state().data->isExitting);
    // The check above is at 0.5 + 0.7 + 1.3 = 2.5 s, just past the end of the first batch's gains,
    // and the one below at 2.8 s. The closing has to fall between them.
    watch(0.3);
    EXPECT_TRUE(effect::state().data->isExitting);
}

TEST_F(presentEffect_merge, aMergeIntoAClosingEntryFliesWithoutAStripOfItsOwn) {
    add(7, kRose, 3);
    // The frame limit keeps a strip that does not close from hanging the test; the assertion after
    // the loop then reports it.
    for (int frame = 0; frame < 600 && !effect::state().data->isExitting; ++frame) advance(kFrame);
    ASSERT_TRUE(effect::state().data->isExitting);
    // The serial tells entries apart: an unchanged one shows that the gift went into the closing
    // entry and did not start a new one.
    const std::uint64_t serial = effect::state().data->serial;
    add(7, kRose, 3);
    EXPECT_EQ(effect::state().data->serial, serial);
    EXPECT_TRUE(effect::state().giftList.empty());
    EXPECT_EQ(watch(0.15).icons, 2u) << "its icons start at once";
    watch(2);
    EXPECT_FALSE(effect::isOpen()) << "no entry of its own came";
}

TEST_F(presentEffect_merge, aMergeIntoAnEnteringBigEffectRaisesItsNumberAndFliesOnce) {
    add(7, kRose, 520);
    // Early enough that the number row has not appeared yet, so the row can start with the merged
    // total.
    advance(0.2);
    add(7, kRose, 10);
    EXPECT_EQ(effect::state().data->gift.num, 530);
    const Seen seen = watch(2.5);
    EXPECT_EQ(at("high_num_layout/high_num_atlas")->text(), "530") << "counted up when the row came";
    EXPECT_EQ(seen.pictures, 1u) << "the merged 10 forms its picture; the 520 then fly plainly";
    watch(6);
    // Both batches add to the same total, 520 + 10 = 530, whether they flew as a picture or
    // plainly.
    EXPECT_EQ(effect::state().data->flyedNum, 530);
}

// ---- Strip --------------------------------------------------------------------------------------

TEST_F(presentEffect_strip, theStripShowsTheSenderAndTheIconAndCountsUpToTheGift) {
    add(7, kRose, 25);
    EXPECT_EQ(at("name_label")->text(), "甲  送出");
    EXPECT_EQ(at("item_icon")->texture(), kRosePicture);
    EXPECT_FALSE(at("combo_bg/combo_num")->isVisible());
    advance(0.1);
    // The position at 0.1 s is kept to compare with the one at 0.35 s, when the bar has moved
    // right and its number has become visible.
    const double sliding = at("combo_bg")->position().x;
    advance(0.25);
    EXPECT_LT(sliding, at("combo_bg")->position().x) << "it slides in from the left";
    EXPECT_TRUE(at("combo_bg/combo_num")->isVisible());
    advance(0.6);
    EXPECT_EQ(comboText(), "25");
    EXPECT_EQ(effect::state().data->numEffect->nowNum, 25);
}

TEST_F(presentEffect_strip, aStripMidFlightWithItsGains) {
    data().currentRoom = support::roomWithId(5);
    // The presence of the sender's id as a key makes the guardian; the value stays empty.
    data().currentRoom->guardList[7] = {};
    add(7, kRose, 3);
    advance(0.9);
    add(7, kRose, 3);
    advance(0.45);  // the first batch's gains have faded in, the merged icons fly
    // One pair of texts only, because the merged batch's gains are still to come at 1.35 s.
    // Intimacy is 3 x 5 = 15 plus a fifth, 18; charm is 3 x 3 = 9 and gets no addition.
    EXPECT_EQ(gainsTexts(), (std::vector<std::string>{":18", ":9"}));
    support::savePicture(*sceneManager::scene(), "strip");
}

// ---- Big effect ---------------------------------------------------------------------------------

TEST_F(presentEffect_big, theBigEffectShowsItsNumberRowAndStreaks) {
    // The count is above 520, which makes the effect big, and is also one of the counts with a
    // shape, so a single gift covers the number row, the streaks and the picture. They appear one
    // after another, hence the checks at 0.35, 0.95 and 2.45 s.
    add(7, kRose, 1314);
    EXPECT_EQ(at("high_name_layout/high_name")->text(), "甲");
    advance(0.35);
    EXPECT_TRUE(at("high_line_img")->isVisible());
    EXPECT_FALSE(at("high_num_layout")->isVisible());
    advance(0.6);
    EXPECT_TRUE(at("high_num_layout")->isVisible());
    EXPECT_TRUE(at("high_item_icon")->isVisible());
    advance(1.5);
    EXPECT_EQ(at("high_num_layout/high_num_atlas")->text(), "1314");
    EXPECT_FALSE(at("high_star_layout")->children().empty());
    EXPECT_FALSE(pieces().empty()) << "1314 forms its picture";
    support::savePicture(*sceneManager::scene(), "big");
}

TEST_F(presentEffect_big, thePlayersOwnBigGiftBlocksTouchesBeneathAnothersDoesNot) {
    // The button lies in the scene under the overlay, at the very point that is pressed, so it is
    // hit unless the overlay takes the touch.
    const auto beneath = ui::Button::create();
    beneath->setContentSize(200, 200);
    beneath->setPosition(320, 300);
    beneath->setTouchEnabled(true);
    sceneManager::runningRoot()->addChild(beneath);
    for (const auto& [from, blocked] : {std::pair{std::int64_t{7}, false}, std::pair{kMe, true}}) {
        SCOPED_TRACE(from);
        effect::exit();
        add(from, kStone, 600);
        advance(0.5);
        ui::Widget* hit = touch::press({320, 300});
        // Ends the touch before the next sender's turn, so that no press is carried over.
        touch::release({320, 300});
        EXPECT_EQ(hit == beneath.get(), !blocked);
    }
    effect::exit();
}

// ---- Points -------------------------------------------------------------------------------------

TEST_F(presentEffect_points, aPaintsCornersAreTheGridsCorners) {
    // Cell i of the string becomes x = i % 50 + 1 and y = 50 - i / 50, so y grows upwards while
    // the rows are read downwards: cell 0 is (1, 50) and cell 2499 is (50, 1).
    std::string paint(2500, '0');
    paint.front() = '1';
    paint.back() = '1';
    EXPECT_EQ(effect::paintPoints(paint), (std::vector<effect::Point>{{1, 50}, {50, 1}}));
    // One cell short of 2500, the paint is refused as a whole and not read in part.
    EXPECT_TRUE(effect::paintPoints(paint.substr(1)).empty());
}

TEST_F(presentEffect_points, everySpecialCountHasAShapeWithinTheGrid) {
    for (const std::int64_t count : {10, 66, 99, 188, 520, 1314}) {
        SCOPED_TRACE(count);
        const auto& shape = effect::shapeOf(count);
        ASSERT_FALSE(shape.empty());
        for (const effect::Point& p : shape) {
            EXPECT_TRUE(p.x >= 1 && p.x <= 50 && p.y >= 1 && p.y <= 50);
        }
        // On the screen, with the picture's origin and cell size.
        const double s = *effect::scaleOf(count);
        // The picture is 50 cells of 120 units wide, scaled and centred on a screen of 640. At a
        // scale of 0.2, for example, it is 1200 wide and starts at -280, so only cells 12 (x = 8)
        // to 38 (x = 632) are on the screen. Larger scales therefore need shapes that keep away
        // from the grid's sides.
        for (const effect::Point& p : shape) {
            const double x = (640 - 6000 * s) / 2 + 120 * s * p.x;
            EXPECT_TRUE(x > 0 && x < 640) << p.x;
        }
    }
    EXPECT_TRUE(effect::shapeOf(11).empty());
}

TEST_F(presentEffect_points, aMalformedShapeLeavesTheListEmptyAndTheBatchFliesPlainly) {
    engine::CapturedLines printed;
    // The "x" in the second row makes the whole file malformed; the good first row is not used
    // either.
    ASSERT_TRUE(engine::writeFile(engine::writablePath() + "update/present/shape_10.txt",
                                  "0110\n01x0\n"));
    // Comes after the write, so that the lookup meets the new file and not a list read before it.
    effect::reset();
    EXPECT_TRUE(effect::shapeOf(10).empty());
    add(7, kRose, 10);
    const Seen seen = watch(1.5);
    EXPECT_EQ(seen.pictures, 0u);
    // Without a shape, 10 pieces fly as seven icons standing for 2, 2, 2, 1, 1, 1 and 1.
    EXPECT_EQ(seen.icons, 7u);
}

TEST_F(presentEffect_points, aStripOfTenFormsItsShapeAndASecondTenFliesPlainly) {
    add(7, kRose, 10);
    // Late enough for the icon to have arrived at about 0.28 s and the picture to be laid out,
    // early enough that its last pieces have not left.
    advance(0.35);
    const auto laid = pieces();
    EXPECT_EQ(laid.size(), effect::shapeOf(10).size());
    ASSERT_FALSE(laid.empty());
    EXPECT_DOUBLE_EQ(laid.back()->scaleX(), 0.2) << "the last pieces still wait at the start";
    add(7, kRose, 10);
    const Seen seen = watch(1.2);
    EXPECT_EQ(seen.icons, 7u);
    // This is the first ten's picture: it was laid out before this watch, which is the first to
    // see it. The second ten adds none while that one is up.
    EXPECT_EQ(seen.pictures, 1u);
}

TEST_F(presentEffect_points, aPaintFormsItsDrawingAtATenthAndStaysTwoSecondsLonger) {
    Json paintGift = gift(7, kRose, 1);
    std::string column(2500, '0');
    // Sets cells 0, 50, 100 and so on to 950, the leftmost cell of the top 20 rows. The count is
    // 1, so the picture can only come from the paint.
    for (int row = 0; row < 20; ++row) column[static_cast<std::size_t>(row) * 50] = '1';
    paintGift["paint"] = column;  // one column: every piece leaves at once
    effect::addGift(paintGift);
    advance(0.28);  // the icon arrives: the batch begins
    // The batch may begin a frame or so after 0.28 s, so up to three more frames are allowed.
    for (int i = 0; i < 3 && pieces().empty(); ++i) advance(kFrame);
    ASSERT_EQ(pieces().size(), 20u);
    EXPECT_DOUBLE_EQ(pieces().back()->scaleX(), 0.1);
    // The layer goes 4.5 s plus the removal delay after the batch began: 3 s for a paint, where a
    // special count's pictures wait 1 s.
    advance(7.4);
    EXPECT_EQ(named("picture").size(), 1u);
    // 4.5 s + 3 s = 7.5 s lies between the two checks at about 7.4 and 7.6 s. With the 1 s delay
    // of a special count the layer would already be gone at 5.5 s.
    advance(0.2);
    EXPECT_TRUE(named("picture").empty());
}

TEST_F(presentEffect_points, anotherPlayersFullPaintNeverFliesTwoThousandFiveHundredPieces) {
    engine::CapturedLines printed;
    for (const auto& [num, picture] : {std::pair{10, true}, std::pair{7, false}}) {
        SCOPED_TRACE(num);
        effect::exit();
        Json full = gift(7, kRose, num);
        full["paint"] = paintOf(2500);
        effect::addGift(full);
        // Only the paint is dropped; the gift still shows. Its count then decides: 10 forms its
        // own shape and 7, which has none, flies plainly.
        EXPECT_FALSE(effect::state().data->gift.paint);
        advance(0.35);
        EXPECT_EQ(pieces().size(), picture ? effect::shapeOf(10).size() : 0u);
    }
}

// ---- Flights ------------------------------------------------------------------------------------

TEST_F(presentEffect_flight, eachIconStandsForAFifthOfWhatIsLeft) {
    // An icon takes a fifth of the remaining pieces, rounded up. For 7 that is 2, then 1 five
    // times, six icons. For 100 the rest goes 80, 64, 51, 40, 32, 25, 20, 16, 12, 9, 7, 5 in
    // twelve icons, and the last 5 take one each, 17 in all.
    const std::pair<std::int64_t, int> cases[] = {{1, 1}, {5, 5}, {7, 6}, {10, 7}, {100, 17}};
    for (const auto& [n, icons] : cases) EXPECT_EQ(effect::plainIcons(n), icons) << n;
    // The number of icons grows with the logarithm of the count, as about four fifths are left
    // after each one. This bound keeps the largest gift from filling the scene with nodes.
    EXPECT_LT(effect::plainIcons(effect::kMaxCount), 120);
}

TEST_F(presentEffect_flight, plainFlightsLaunchTheirIconsOnTheStripAndTheBigEffect) {
    add(7, kRose, 100);
    EXPECT_EQ(watch(3).icons, 17u);
    effect::exit();
    add(7, kStone, 530);  // not a special count: plainly from the big icon
    // The stone's picture has to be named here, because watch looks for the rose's by default and
    // would count nothing.
    const Seen big = watch(3.5, "item/icon_item_003.png");
    EXPECT_EQ(big.icons, static_cast<std::size_t>(effect::plainIcons(530)));
    EXPECT_EQ(big.pictures, 0u);
}

// ---- Gains --------------------------------------------------------------------------------------

TEST_F(presentEffect_gains, aGuardianOfTheRoomBringsAFifthMoreIntimacy) {
    struct Case {
        const char* name;
        bool inRoom;
        bool guardian;
        // Without a value the field is left out of the gift altogether, which is a different case
        // from naming the room's own id.
        std::optional<std::int64_t> target;
        std::string intimacy;
    };
    const Case cases[] = {
        {"a guardian, no target", true, true, std::nullopt, ":18"},
        {"a guardian, to the room", true, true, 5, ":18"},
        {"a guardian, to another", true, true, 6, ":15"},
        {"no guardian", true, false, std::nullopt, ":15"},
        {"no room", false, true, std::nullopt, ":15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effect::exit();
        // Drops the room of the case before together with its guard list, so that no guardian
        // carries over.
        data().currentRoom.reset();
        if (c.inRoom) {
            data().currentRoom = support::roomWithId(5);
            if (c.guardian) data().currentRoom->guardList[7] = {};
        }
        Json sent = gift(7, kRose, 3);
        if (c.target) sent["targetCharId"] = *c.target;
        effect::addGift(sent);
        advance(1.05);
        // The fifth is added only if the sender guards the current room and the gift names that
        // room, 5, or no target: 15 + 3 = 18. Charm stays 3 x 3 = 9 in all the cases.
        EXPECT_EQ(gainsTexts(), (std::vector<std::string>{c.intimacy, ":9"}));
    }
}

TEST_F(presentEffect_gains, gainsPastTheLargestCountShowTheLargestCount) {
    add(7, kRose, effect::kMaxCount);
    // A gift this large launches many more icons than the others, so the test polls for the texts,
    // for up to about 33 s, and does not rely on a fixed time.
    for (int frame = 0; frame < 2000 && gainsTexts().empty(); ++frame) advance(kFrame);
    EXPECT_EQ(gainsTexts(), (std::vector<std::string>{":2147483647", ":2147483647"}));
}

TEST_F(presentEffect_gains, theTextsShowOnlyWhatTheItemBrings) {
    data().currentRoom = support::roomWithId(5);
    data().currentRoom->guardList[7] = {};
    struct Case {
        std::int64_t giftId;
        std::vector<std::string> texts;
    };
    // The sender is a guardian throughout, yet the candy shows no intimacy text, as it has none to
    // raise; its charm is 3 x 2 = 6. The stone brings nothing and so makes no text at all.
    const Case cases[] = {{kRose, {":18", ":9"}}, {kCandy, {":6"}}, {kStone, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.giftId);
        effect::exit();
        add(7, c.giftId, 3);
        advance(1.05);
        EXPECT_EQ(gainsTexts(), c.texts);
    }
    effect::exit();
    // The texts hang on the scene's root and not on the overlay, so closing the overlay's layout
    // alone would leave them behind.
    EXPECT_TRUE(gainsTexts().empty()) << "exit takes the texts away";
}

TEST_F(presentEffect_gains, aTextIsCentredOnTheScreen) {
    add(7, kRose, 3);
    advance(1.05);
    for (const engine::NodePtr& child : sceneManager::runningRoot()->children()) {
        if (child->name() != "qmd_img") continue;
        const double left = child->worldBounds().x;
        const engine::Rect number = child->children().at(0)->worldBounds();
        // Picture and number are centred as one: halfway between the picture's left edge and the
        // number's right edge must be 320, half the screen's width of 640.
        EXPECT_NEAR((left + number.x + number.width) / 2, 320, 0.5);
    }
}

// ---- Closing ------------------------------------------------------------------------------------

TEST_F(presentEffect_close, withoutGainsTheEntryClosesASecondAfterItsFlight) {
    add(7, kStone, 1);
    // The batch ends at 0.78 s, so the closing is due at about 1.78 s. The checks at 1.68 and 1.88
    // s lie on either side of it.
    advance(0.28 + 0.5);  // one icon; the batch ends 0.5 s later
    advance(0.9);
    EXPECT_FALSE(effect::state().data->isExitting);
    advance(0.2);
    EXPECT_TRUE(effect::state().data->isExitting);
    advance(0.7);
    EXPECT_FALSE(effect::isOpen()) << "the strip and the backdrop left on an empty queue";
}

TEST_F(presentEffect_close, aWaitingEntryIsTakenAfterTheStripLeftAndTheBigEffectFaded) {
    add(7, kStone, 1);
    // Same gift as the one on show but another sender, so it waits and is not merged. The queue
    // then leads from strip to big effect and back to strip.
    add(8, kStone, 600);
    add(9, kStone, 1);
    for (int frame = 0; frame < 600 && effect::state().data->gift.charId == 7; ++frame) advance(kFrame);
    EXPECT_EQ(effect::state().data->gift.charId, 8);
    EXPECT_EQ(effect::state().data->effectType, effect::kBig);
    EXPECT_FALSE(at("bg")->isVisible());
    // The big effect takes longer than a strip, hence the higher limit of 900 frames, 15 s.
    for (int frame = 0; frame < 900 && effect::state().data->gift.charId == 8; ++frame) advance(kFrame);
    ASSERT_EQ(effect::state().data->gift.charId, 9);
    EXPECT_TRUE(at("bg")->isVisible());
    // The big layer is left without touch once the strip is back, so it cannot take presses meant
    // for the scene.
    EXPECT_FALSE(at("high_layout")->isTouchEnabled());
    EXPECT_TRUE(at("high_star_layout")->children().size() <= 1u) << "the streaks went with it";
}

// ---- Exit ---------------------------------------------------------------------------------------

TEST_F(presentEffect_exit, afterExitNoPendingStepRunsAndTheQueueIsGone) {
    add(7, kRose, 10);
    add(8, kRose, 600);
    advance(0.6);
    // Taken while the overlay and its flights are up, so the lower count after the exit shows that
    // nodes were really removed from the scene.
    const std::size_t before = sceneManager::runningRoot()->children().size();
    effect::exit();
    EXPECT_FALSE(effect::isOpen());
    EXPECT_TRUE(effect::state().giftList.empty());
    EXPECT_FALSE(effect::state().data);
    // Long enough for the steps of the first gift and the start of the queued one to come due, had
    // they survived the exit.
    advance(8);
    EXPECT_LT(sceneManager::runningRoot()->children().size(), before);
    EXPECT_FALSE(effect::isOpen()) << "the queued gift is never shown";
    // The overlay can be opened again after an exit, and the entry from 9 comes first, with
    // nothing left over from 7 or 8.
    add(9, kRose, 3);
    ASSERT_TRUE(effect::state().data);
    EXPECT_EQ(effect::state().data->gift.charId, 9);
}

}  // namespace
