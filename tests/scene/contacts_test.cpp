// The contact popup over a running scene: its entrance on the host clock, the group number from
// the deployment settings, and the join button over the guide characters of the server entry,
// tapped through the touch helpers with the fake host recording what goes out.
#include "scene/contacts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "platform/engine/audio.h"
#include "platform/engine/random.h"
#include "platform/engine/touch.h"
#include "scene/sceneManager.h"
#include "sceneManagerFixture.h"
#include "support/pictures.h"
#include "support/world.h"

namespace contacts = scene::contacts;
namespace core = common::system::core;
namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace ui = platform::engine::ui;

namespace {

// Both suite aliases below share this fixture, so each test starts in client mode with a group
// number configured and a black scene running. Tests open the popup with contacts::create(), move
// the clock with advance(), and read the result from the widget tree, the audio player's call list
// or the fake host's sent messages.
class ContactsTest : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        core::setIsClient(true);
        core::load();
        deploy::apply({{"officialGroupNumber", "0512-778899"}});
        // The popup needs a running scene to attach to: with none, create() returns null.
        sceneManager::change(SceneType::black);
        advance(0.6);
    }
    // Gives null when the popup has no node at this path. The tests dereference the result
    // directly, so they may only ask for paths that exist while the popup is open.
    static ui::WidgetPtr at(const std::string& path) {
        const scene::tool::WidgetDesc* node = contacts::widget().at(path);
        return node ? node->obj : nullptr;
    }
    static double backgroundOpacity() {
        return std::dynamic_pointer_cast<ui::Layout>(contacts::widget().obj)->backgroundOpacity();
    }
    // The room ids of the joins sent since the last clear.
    std::vector<Json> joins() const {
        // Any recorded message that is not a join fails the expectations below, so a test has to
        // clear the list of everything else first. The ids stay as Json so that a caller can still
        // tell a number from a string.
        std::vector<Json> ids;
        for (const auto& message : platform::host::fakeBackend().sent) {
            const Json envelope = Json::parse(message.text);
            EXPECT_EQ(envelope["functionName"], "roomAction");
            EXPECT_EQ(envelope["parameters"][1], "join");
            EXPECT_EQ(envelope["parameters"][2], "{}");
            ids.push_back(envelope["parameters"][0]);
        }
        return ids;
    }
    // Counts direct children of the running root by name, which catches a leftover popup that
    // contacts::this_() no longer points to.
    int popupsOnScene() const {
        int count = 0;
        for (const platform::engine::NodePtr& child : sceneManager::runningRoot()->children())
            count += child->name() == "contacts" ? 1 : 0;
        return count;
    }
};

using contacts_popup = ContactsTest;
using contacts_join = ContactsTest;

TEST_F(contacts_popup, opensCentredAtDepth99WithTheConfiguredNumberAndItsEntrance) {
    const platform::engine::NodePtr root = contacts::create();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(root->localZOrder(), contacts::kDepth);
    EXPECT_EQ(at("result_layout/qqnum")->text(), "0512-778899");
    const auto& calls = platform::engine::audio::player().calls;
    ASSERT_FALSE(calls.empty());
    // Looks at the last recorded call, so the entrance sound must be the final thing create()
    // plays.
    EXPECT_NE(calls.back().find("system_13"), std::string::npos) << calls.back();

    // The checks from here fall at 0, 0.1, 0.15, 0.35, 0.55 and 1.55 s after opening, since each
    // advance() adds to the one before.
    const ui::WidgetPtr panel = at("result_layout");
    EXPECT_DOUBLE_EQ(panel->scaleY(), 0.1);
    // The background: clear for 0.2 s, then up to 125 by 0.5 s, and it stays there.
    EXPECT_DOUBLE_EQ(backgroundOpacity(), 0);
    advance(0.1);
    EXPECT_GT(panel->scaleY(), 1.2);  // stretched past its height
    advance(0.05);
    EXPECT_DOUBLE_EQ(backgroundOpacity(), 0);
    EXPECT_DOUBLE_EQ(panel->scaleY(), 1);  // and settled
    // Now at 0.35 s, halfway through the rise from 0.2 to 0.5 s: an even climb to 125 gives about
    // 62, inside the bounds of 40 and 90.
    advance(0.2);
    EXPECT_GT(backgroundOpacity(), 40);
    EXPECT_LT(backgroundOpacity(), 90);
    advance(0.2);
    EXPECT_DOUBLE_EQ(backgroundOpacity(), 125);
    EXPECT_FALSE(contacts::fadeRunning());
    advance(1);
    EXPECT_DOUBLE_EQ(backgroundOpacity(), 125);

    // The panel's centre is the screen's.
    const platform::engine::Vec2 centre = support::worldCentre(*panel);
    // The horizontal centre is a fixed number, while the vertical one follows the screen height
    // held in the globals.
    EXPECT_NEAR(centre.x, 320, 1e-6);
    EXPECT_NEAR(centre.y, globals::state().Screen.height / 2, 1e-6);
    support::savePicture(*sceneManager::scene(), "contacts");
}

TEST_F(contacts_popup, closingWithinHalfASecondStopsTheFade) {
    contacts::create();
    // 0.3 s lies inside the rise from 0.2 to 0.5 s, so the tap interrupts a fade that is under
    // way.
    advance(0.3);
    ASSERT_TRUE(contacts::fadeRunning());
    ui::testing::tap(*at("result_layout/ok_btn"));
    EXPECT_FALSE(contacts::fadeRunning());
    EXPECT_FALSE(contacts::this_());
    EXPECT_EQ(popupsOnScene(), 0);
    const auto& calls = platform::engine::audio::player().calls;
    bool closeSound = false;
    // Searches the whole list because the entrance sound is recorded there too.
    for (const std::string& call : calls) closeSound |= call.find("system_08") != std::string::npos;
    EXPECT_TRUE(closeSound);
    // Runs the clock past 0.5 s, where the fade would have ended, so a step still scheduled would
    // act on the closed popup here.
    advance(1);  // nothing left to fade
    EXPECT_TRUE(host().sent.empty());
}

TEST_F(contacts_popup, openingTwiceLeavesOneFreshlyEnteredPopup) {
    contacts::create();
    // Long enough for the first popup to reach opacity 125. Reading 0 after the second create()
    // therefore proves that the entrance began again.
    advance(1);
    contacts::create();
    EXPECT_EQ(popupsOnScene(), 1);
    EXPECT_DOUBLE_EQ(backgroundOpacity(), 0);
    EXPECT_TRUE(contacts::fadeRunning());
}

TEST_F(contacts_popup, nothingOpensWithoutARunningScene) {
    sceneManager::reset();
    EXPECT_FALSE(contacts::create());
    EXPECT_FALSE(contacts::this_());
}

// The popup hangs under the running root, so it goes when the root is replaced. contacts::this_()
// must then be null and not keep hold of the old popup.
TEST_F(contacts_popup, theSceneLeavingTakesThePopupWithIt) {
    contacts::create();
    install(SceneType::daily, "next");
    sceneManager::change(SceneType::daily);
    advance(0.6);
    EXPECT_FALSE(contacts::this_());
    EXPECT_FALSE(contacts::fadeRunning());
}

TEST_F(contacts_join, twoIdsAreJoinedAboutHalfEach) {
    globals::state().GUIDE_CHAR_ID = "12,34";
    // A fixed seed makes the 200 picks the same on every run.
    platform::engine::random::seed(74);
    std::map<std::int64_t, int> joined;
    for (int press = 0; press < 200; ++press) {
        contacts::create();
        // Cleared after opening and before the tap, so joins() sees only what this press sent.
        host().sent.clear();
        ui::testing::tap(*at("result_layout/enter_btn"));
        const std::vector<Json> ids = joins();
        ASSERT_EQ(ids.size(), 1u);
        ASSERT_TRUE(ids[0].is_number_integer()) << ids[0];  // the room id goes out as a number
        ++joined[ids[0].get<std::int64_t>()];
        EXPECT_FALSE(contacts::this_());
    }
    // Checked before the lookups below, because operator[] on a map inserts a missing key and
    // would raise the size.
    EXPECT_EQ(joined.size(), 2u);
    // An even choice gives about 100 of 200 with a standard deviation near 7, so 70 leaves a
    // margin of over four deviations.
    EXPECT_GT(joined[12], 70);
    EXPECT_GT(joined[34], 70);
}

TEST_F(contacts_join, whatTheGuideCharacterListHoldsDecidesTheJoin) {
    struct Case {
        Json guideCharId;
        std::vector<Json> sent;  // the room ids of the joins over three presses
    };
    // In the mixed list, x is no number, -3 and 0 are not positive, 1.5 is not whole and the blank
    // holds nothing, which leaves 78 for all three presses. No case has more than one usable id,
    // so the random pick cannot change the outcome. A bare number such as 56 works like a string,
    // and a list without a usable id sends nothing.
    const Case cases[] = {
        {"12", {12, 12, 12}},
        {56, {56, 56, 56}},
        {"x,-3,0,1.5, ,78", {78, 78, 78}},  // only whole positive ids count
        {"", {}},
        {0, {}},
        {nullptr, {}},
        {"a,b", {}},
    };
    for (const Case& c : cases) {
        globals::state().GUIDE_CHAR_ID = c.guideCharId;
        // Cleared once per case and not per press, so the three presses add up to the list
        // compared below.
        host().sent.clear();
        for (int press = 0; press < 3; ++press) {
            contacts::create();
            ui::testing::tap(*at("result_layout/enter_btn"));
            EXPECT_FALSE(contacts::this_()) << c.guideCharId;  // closed in every case
        }
        EXPECT_EQ(Json(joins()), Json(c.sent)) << c.guideCharId;
    }
}

}  // namespace
