// The guardian panel on the room's album page and its purchase dialog: the seats drawn from the
// guard list with their remaining terms, who may buy a free seat, a purchase from the dialog to
// the seat, the rank sections asked for one kind at a time, the player's own row, the album
// slideshow and what the panel and the dialog leave behind when they or the room close.
#include <gtest/gtest.h>

#include <cmath>

#include "common/system/core.h"
#include "logic/event.h"
#include "platform/engine/touch.h"
#include "roomPanelsFixture.h"
#include "scene/alert.h"
#include "scene/photoAlbum.h"
#include "scene/popupScreens.h"
#include "scene/roomProtect.h"
#include "scene/roomProtectConfirm.h"
#include "support/pictures.h"

namespace {

namespace protect = scene::roomProtect;
namespace confirm = scene::roomProtectConfirm;
namespace ui = platform::engine::ui;
using logic::userdata::data;
using platform::engine::NodePtr;

// Drives the guardian panel through its live state: tests read protect::state() and the panel's
// widgets directly, and server answers arrive through deliver(). The helpers below need open() to
// have run first, since they reach through protect::state().
class roomProtect_panel : public support::RoomPanelsFixture {
protected:
    // Leaves the panel's own first requests in the action log, because showPage() empties the log
    // before create() runs; a test can then check what opening asks for. The closing answered()
    // removes the spinner those requests raise, which would otherwise hold the taps that follow.
    void open() {
        showPage(3);
        hang(protect::create(roomRoot()), 3);
        frames(1);
        answered();
    }
    // Hides the inherited lookup of the same name, so paths in these tests start at the panel's
    // widget and not at the room.
    static ui::WidgetPtr at(const std::string& path) { return scene::kit::need(protect::state().widget, path); }
    // Seats are numbered from 1 in the layout and in guardId, while protect::state().seats is
    // indexed from 0.
    static std::string seat(int n) { return "scroll/guard_layout/site" + std::to_string(n); }
    // A guard record whose term ends seconds from now (whole seconds of the synced clock).
    static Json guard(int seat, std::int64_t charId, const std::string& name, double seconds) {
        // Rounding the clock up keeps the term from falling below the wanted length while a test
        // spends a fraction of a second. At 100.3 a term of 30 ends at 131, so 30.7 seconds are
        // left and the label still reads 30. The record carries milliseconds, hence the factor of
        // 1000.
        const double end = std::ceil(common::system::core::getSyncedTime()) + seconds;
        return Json{{"guardId", seat}, {"charId", charId}, {"charName", name}, {"endTime", end * 1000}};
    }
    // Works on a copy of the list's items, so the erase leaves the panel alone. The guard section
    // stands first from the moment the panel opens, even before a guard list has come, so there is
    // an item to erase.
    static std::vector<NodePtr> sections() {
        std::vector<NodePtr> out = protect::state().list->items();
        out.erase(out.begin());  // the guard section
        return out;
    }
    // Joins each row's rank, name and score with bars, so an empty part stays visible: "|Me|3 分钟"
    // is a row without a rank. Children under other names, such as the title label, are skipped.
    static std::vector<std::string> rowTexts(const NodePtr& section) {
        std::vector<std::string> out;
        for (const NodePtr& row : section->children()) {
            if (row->name() != "row") continue;
            const auto text = [&row](const char* name) {
                return std::dynamic_pointer_cast<ui::Widget>(row->childByName(name))->text();
            };
            out.push_back(text("rank_lbl") + "|" + text("name_lbl") + "|" + text("score_lbl"));
        }
        return out;
    }
    // Raises the list's event without moving it, so the next request can be provoked however short
    // the content is.
    static void scrollToBottom() { protect::state().list->sendScrollEvent("SCROLL_BOTTOM"); }
};

// The purchase dialog, opened from the panel's seats.
class roomProtectConfirm_dialog : public roomProtect_panel {};

TEST_F(roomProtect_panel, seatsShowLiveGuardsWithTheLargestUnitOfTheirTermAndOtherSeatsAreFree) {
    open();
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{"getGuardList {}", R"(getRoomRankList ["vip",1])"}));
    // Each term sits just inside its unit: 86400 + 5 * 3600 seconds is one day and five hours, 3 *
    // 3600 + 59 * 60 is one minute short of four hours. A label that rounded up or showed a second
    // unit would fail.
    Json list = Json::array({guard(1, 11, "past", -5), guard(2, 12, "Bo", 86400 + 5 * 3600),
                             guard(3, 13, "Cy", 3 * 3600 + 59 * 60), guard(4, 14, "Di", 59 * 60),
                             guard(5, 15, "Ed", 30), guard(6, 16, "x", 60)});
    list[5]["endTime"] = "soon";  // a term that does not read leaves the seat free
    list[4]["charName"] = 5;      // a name that is no text shows empty
    deliver("onGetGuardList", {list});
    EXPECT_EQ(at("scroll/guard_layout/name_lbl")->text(), "Ann");
    struct Seat {
        int n;
        bool taken;
        const char* time;
        const char* name;
    };
    // Seat 1 ended five seconds ago and seat 7 is not in the list at all, yet both must look free.
    // For the others the remainder is dropped: 29 hours read as one day, 3 hours 59 minutes as
    // three hours.
    for (const Seat& s : {Seat{1, false, "", ""}, Seat{2, true, "1天", "Bo"}, Seat{3, true, "3小时", "Cy"},
                          Seat{4, true, "59分", "Di"}, Seat{5, true, "30秒", ""}, Seat{6, false, "", ""},
                          Seat{7, false, "", ""}}) {
        SCOPED_TRACE(s.n);
        EXPECT_EQ(at(seat(s.n) + "/overlay")->isVisible(), s.taken);
        // The stored seat must agree with the drawn overlay, since a tap has to tell a free seat
        // from a taken one.
        EXPECT_EQ(protect::state().seats[static_cast<std::size_t>(s.n - 1)].has_value(), s.taken);
        if (s.taken) {
            EXPECT_EQ(at(seat(s.n) + "/overlay/time_lbl")->text(), s.time);
            EXPECT_EQ(at(seat(s.n) + "/overlay/name_lbl")->text(), s.name);
        }
    }
    ASSERT_TRUE(ui::testing::tap(*at(seat(1))));
    ASSERT_TRUE(confirm::isOpen()) << "a seat whose term ended is buyable";
    EXPECT_EQ(confirm::state().guardId, 1);
    confirm::exit();
    // A new list draws the section again: a seat no longer listed is free.
    deliver("onGetGuardList", {Json::array({guard(3, 13, "Cy", 600)})});
    // Seat 2 was taken in the first list, so both its overlay and its head have to be cleared;
    // seat 3 goes from hours to 600 seconds, which reads as 10 minutes.
    EXPECT_FALSE(at(seat(2) + "/overlay")->isVisible());
    EXPECT_TRUE(at(seat(2) + "/head")->children().empty());
    EXPECT_EQ(at(seat(3) + "/overlay/time_lbl")->text(), "10分");
}

TEST_F(roomProtect_panel, aFreeSeatOpensThePurchaseForVisitorsOnlyAndATakenSeatOpensTheCard) {
    open();
    deliver("onGetGuardList", {Json::array({guard(2, 12, "Bo", 600)})});
    // Empties the log of the requests made on opening, so the check after the tap sees the card's
    // request alone.
    roomActions();
    ASSERT_TRUE(ui::testing::tap(*at(seat(2))));
    frames(1);
    EXPECT_FALSE(confirm::isOpen());
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{"getSimpleUserInfo [12]"})) << "the guard's card";

    ASSERT_TRUE(ui::testing::tap(*at(seat(3))));
    ASSERT_TRUE(confirm::isOpen());
    EXPECT_EQ(confirm::state().guardId, 3);
    // Climbs from the dialog through its parents until it meets the room's root, so the check
    // holds however many nodes lie between them.
    const auto onRoom = [] {
        for (auto* node = confirm::state().this_->parent(); node; node = node->parent()) {
            if (node == roomRoot().get()) return true;
        }
        return false;
    };
    EXPECT_TRUE(onRoom()) << "the dialog hangs on the room scene";
    confirm::exit();

    // The owner in his own room: a free seat does nothing, a taken one still opens the card.
    data().UserInfo.setId(kOwner);
    // The id was changed while the panel stayed open, so the owner check has to be made at the
    // time of the tap and not when the seats are drawn.
    ASSERT_TRUE(ui::testing::tap(*at(seat(3))));
    EXPECT_FALSE(confirm::isOpen());
    ASSERT_TRUE(ui::testing::tap(*at(seat(2))));
    frames(1);
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{"getSimpleUserInfo [12]"}));
}

TEST_F(roomProtectConfirm_dialog, aPurchaseSendsTheSeatClosesAtOnceAndTheAnswerDrawsIt) {
    scene::popupScreens::install();
    open();
    deliver("onGetGuardList", {Json::array()});
    roomActions();
    ASSERT_TRUE(ui::testing::tap(*at(seat(4))));
    ASSERT_TRUE(confirm::isOpen());
    EXPECT_EQ(scene::kit::need(confirm::state().widget, "alert_bg/name_lbl")->text(), "Ann");
    // The extra tenth of a second carries the clock past the end of the slide, so the position is
    // compared at rest.
    advance(confirm::kSlideSeconds + 0.1);
    EXPECT_DOUBLE_EQ(confirm::state().this_->position().x, 0) << "slid in";
    support::savePicture(*scene::sceneManager::scene(), "dialog");
    // Confirming skips the slide that the back button uses: the dialog is gone before any time has
    // passed and before the server has answered.
    ASSERT_TRUE(ui::testing::tap(*scene::kit::need(confirm::state().widget, "alert_bg/ok_btn")));
    EXPECT_FALSE(confirm::isOpen()) << "closed at once";
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{"buyGuard [4]"}));

    // The answer is one guard record and not a list, and it fills the seat named by its guardId.
    // The ten seconds over two days keep the label at 2 days. The room's guardList is looked up by
    // the guard's charId, not by the seat.
    deliver("onBuyGuardSucceed", {guard(4, kMe, "Me", 2 * 86400 + 10)});
    EXPECT_TRUE(at(seat(4) + "/overlay")->isVisible());
    EXPECT_EQ(at(seat(4) + "/overlay/time_lbl")->text(), "2天");
    EXPECT_EQ(data().currentRoom->guardList.count(kMe), 1u);

    // The server's reason is set into the middle of a fixed sentence, so the label is compared
    // whole.
    deliver("onBuyGuardFailed", {"钻石不足"});
    ASSERT_TRUE(scene::alert::this_());
    EXPECT_EQ(scene::kit::need(scene::alert::widget(), "alert_bg/label")->text(),
              "老板！钻石不足了呢！需不需要去屯点货?");
}

TEST_F(roomProtectConfirm_dialog, theBackButtonAndTheBackdropCloseWithoutSendingAndTheRoomsTeardownTakesTheDialog) {
    open();
    deliver("onGetGuardList", {Json::array()});
    for (const char* path : {"alert_bg/back_btn", "layout"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(ui::testing::tap(*at(seat(1))));
        advance(confirm::kSlideSeconds + 0.1);
        // Clearing the log after the dialog has opened lets the last check of the loop prove that
        // closing sends nothing.
        roomActions();
        // Sends the release straight to the widget. The dialog must still be open right after it
        // and gone once the slide's time has run.
        ui::testing::fire(*scene::kit::need(confirm::state().widget, path), ui::TouchEvent::releaseUp);
        EXPECT_TRUE(confirm::isOpen()) << "it slides out first";
        advance(confirm::kSlideSeconds + 0.1);
        EXPECT_FALSE(confirm::isOpen());
        EXPECT_TRUE(roomActions().empty());
    }
    // This time the dialog is left open with a listener pending. Leaving the room has to close it
    // and drop its listeners, or a later photo answer would reach a dialog that no longer exists.
    ASSERT_TRUE(ui::testing::tap(*at(seat(1))));
    ASSERT_TRUE(confirm::isOpen());
    EXPECT_FALSE(confirm::state().life.listeners->names.empty()) << "it waits for the owner's photo";
    leaveRoom();
    EXPECT_FALSE(confirm::isOpen());
    EXPECT_FALSE(protect::isOpen());
    EXPECT_TRUE(confirm::state().life.listeners->names.empty());
}

TEST_F(roomProtect_panel, rankKindsComeOneAtATimeInTheirOrderAndReopeningStartsAgain) {
    open();
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{"getGuardList {}", R"(getRoomRankList ["vip",1])"}));
    // No answer is delivered between the scrolls, so the order advances with the requests
    // themselves. An unanswered or empty kind therefore does not block the next.
    for (const char* kind : {"friend", "battle", "online"}) {
        scrollToBottom();
        EXPECT_EQ(sentTexts(), (std::vector<std::string>{std::string("getRoomRankList [\"") + kind + "\",1]"}));
    }
    scrollToBottom();
    EXPECT_TRUE(sentTexts().empty()) << "after the last kind";
    protect::exit();
    EXPECT_FALSE(protect::isOpen());
    open();
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{"getGuardList {}", R"(getRoomRankList ["vip",1])"}));
}

TEST_F(roomProtect_panel, eachAnswerAddsASectionWithThePlayersOwnRowWhenHeIsNotListed) {
    open();
    const Json me = {{"charId", kMe}, {"charName", "Me"}, {"sorce", 3}};
    // The arguments are the kind, a number, the listed rows and the player's own record. Here the
    // player is already among the rows at No.2, so his own record must not add a second row.
    deliver("onGetRoomRankList",
            {"vip", 1, Json::array({{{"charId", 20}, {"charName", "Zed"}, {"sorce", 900}}, me}), me});
    deliver("onGetRoomRankList", {"vipToday", 1, Json::array({me}), me});
    // A name that is not text shows empty and a score that is not a number counts 0, but the entry
    // keeps its place. The player is missing from this list, so his row follows without a rank.
    deliver("onGetRoomRankList",
            {"online", 1, Json::array({{{"charId", 21}, {"charName", 7}, {"sorce", "lots"}},
                                       {{"charId", 22}, {"charName", "Yu"}, {"sorce", 120}}}),
             me});
    deliver("onGetRoomRankList", {"friend", 1, Json::array(), me});
    const std::vector<NodePtr> shown = sections();
    // Sections stand in the order their answers came, so online is before friend here although
    // friend is asked for first.
    ASSERT_EQ(shown.size(), 3u) << "the members page's kind adds nothing here";
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Widget>(shown[0]->childByName("title_lbl"))->text(), "名望总榜");
    EXPECT_EQ(rowTexts(shown[0]), (std::vector<std::string>{"No.1|Zed|900 名望", "No.2|Me|3 名望"}));
    EXPECT_EQ(rowTexts(shown[1]),
              (std::vector<std::string>{"No.1||0 分钟", "No.2|Yu|120 分钟", "|Me|3 分钟"}));
    EXPECT_EQ(rowTexts(shown[2]), (std::vector<std::string>{"|Me|3 亲密度"}));
    // The title takes 60 and each row its height plus a gap. The player's appended row counts too,
    // which makes three rows from two listed entries.
    EXPECT_DOUBLE_EQ(shown[1]->contentSize().height, 60 + 3 * (protect::kRowHeight + protect::kRowGap));
    support::savePicture(*scene::sceneManager::scene(), "sections");

    // The owner never gets a row of his own.
    protect::exit();
    // The id is set before the panel opens again. The answer still carries a record for the owner,
    // and the section must come out with its title height alone.
    data().UserInfo.setId(kOwner);
    open();
    deliver("onGetRoomRankList", {"vip", 1, Json::array(), Json{{"charId", kOwner}, {"sorce", 1}}});
    ASSERT_EQ(sections().size(), 1u);
    EXPECT_TRUE(rowTexts(sections()[0]).empty());
    EXPECT_DOUBLE_EQ(sections()[0]->contentSize().height, 60);
}

TEST_F(roomProtect_panel, theSlideshowLoopsOverTheVisibleItemsAndShowsNothingWhenAllAreLocked) {
    struct Case {
        const char* what;
        std::vector<std::string> uuids;
        std::vector<std::string> files;  // the slides' files, in order
    };
    const std::vector<Case> cases = {
        {"all locked", {"1", "2", "1"}, {}},
        {"one visible", {"1", "a/p.jpg"}, {"a/p.jpg"}},
        {"a video's thumbnail", {"v/clip.mp4", "q.jpg", "bad\\name.jpg"}, {"v/clip_min.jpg", "q.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // With this separator the path a/p.jpg is looked up as a_p.jpg in the media cache, which
        // is why the cached pictures below carry underscores.
        deploy::state().splitURLChar = "_";
        data().albumList.clear();
        for (std::size_t i = 0; i < c.uuids.size(); ++i) {
            data().albumList[static_cast<std::int64_t>(i + 1)] = {{"uuid", c.uuids[i]}};
        }
        for (const char* name : {"a_p.jpg", "v_clip_min.jpg", "q.jpg"}) cachedPicture(name);
        open();
        deliver("onGetGuardList", {Json::array()});
        std::vector<std::string> files;
        for (const auto& slide : protect::state().slides) files.push_back(slide.file);
        EXPECT_EQ(files, c.files);
        const ui::WidgetPtr frame = at("scroll/guard_layout/photo_frame");
        // Counts the slide nodes in the frame, where two stand at once while one fades out and the
        // next waits.
        const auto slidesShown = [&frame] {
            std::vector<NodePtr> out;
            for (const NodePtr& child : frame->children()) {
                if (child->name() == "slide") out.push_back(child);
            }
            return out;
        };
        if (c.files.empty()) {
            advance(5);
            EXPECT_TRUE(slidesShown().empty());
            continue;
        }
        ASSERT_EQ(slidesShown().size(), 1u);
        EXPECT_DOUBLE_EQ(slidesShown()[0]->opacity(), 0) << "it waits, then fades in";
        const bool video = c.files[0].find("_min.jpg") != std::string::npos;
        EXPECT_EQ(slidesShown()[0]->childByName("video_ico")->isVisible(), video);
        // The extra 0.05 seconds stays in the clock for the checks that follow, so each falls just
        // after a change of phase and not on its edge.
        advance(protect::kSlideWait + protect::kSlideFade + 0.05);
        EXPECT_DOUBLE_EQ(slidesShown()[0]->opacity(), 255);
        if (c.files.size() == 1) support::savePicture(*scene::sceneManager::scene(), "guards");
        advance(protect::kSlideHold);
        // Holds for a single picture as well: it follows itself as a new node, so two slides are
        // in the frame during the fade.
        EXPECT_EQ(slidesShown().size(), 2u) << "the next one starts while this one fades out";
        advance(protect::kSlideFade);
        ASSERT_EQ(slidesShown().size(), 1u);
        // Three full cycles outlast both the one-slide and the two-slide case, so the show must
        // have passed its last slide and begun again.
        for (int round = 0; round < 3; ++round) advance(protect::kSlideWait + protect::kSlideFade * 2 + protect::kSlideHold);
        EXPECT_FALSE(slidesShown().empty()) << "it loops";
    }
}

TEST_F(roomProtect_panel, thePhotoFrameOpensTheAlbumPageInTheAlbumAreaAndExitClosesIt) {
    open();
    deliver("onGetGuardList", {Json::array({guard(1, 11, "Al", 60), guard(6, 16, "Fay", 7200)})});
    deliver("onGetRoomRankList",
            {"vip", 1, Json::array({{{"charId", 20}, {"charName", "Zed"}, {"sorce", 900}}}),
             Json{{"charId", kMe}, {"charName", "Me"}, {"sorce", 3}}});
    protect::state().list->jumpToBottom();
    support::savePicture(*scene::sceneManager::scene(), "twoGuardsAndARankSection");
    protect::state().list->jumpToTop();
    answered();  // the bottom asked for the next kind
    ASSERT_TRUE(ui::testing::tap(*at("scroll/guard_layout/photo_frame")));
    ASSERT_TRUE(scene::photoAlbum::isOpen());
    // The album page hangs inside the panel's own layout, so the panel has to close it on exit, as
    // checked below.
    EXPECT_EQ(scene::photoAlbum::this_()->parent(), at("photo_layout").get());
    EXPECT_EQ(scene::photoAlbum::log().calls, (std::vector<std::string>{"create", "onAddChild"}));
    EXPECT_FALSE(protect::state().life.listeners->names.empty()) << "heads awaited";
    protect::exit();
    EXPECT_FALSE(scene::photoAlbum::isOpen());
    EXPECT_TRUE(protect::state().life.listeners->names.empty());
    // The event is pushed past the handler to show that a closed panel no longer listens: a late
    // rank answer must neither draw nor reopen it.
    logic::event::pushEvent("GET_ROOM_RANK_LIST", {"vip", Json::array(), nullptr});
    EXPECT_FALSE(protect::isOpen());
    protect::exit();  // safe when closed
    deliver("onBuyGuardSucceed", {guard(3, 13, "Cy", 60)});
    EXPECT_EQ(data().currentRoom->guardList.count(13), 1u) << "the handler stores it, no panel drawn";
}

}  // namespace
