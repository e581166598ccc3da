// The upload source chooser: what each kind queues and asks for, the sizes the pickers get, and
// which picture counts (one per pick, none of a pick that a newer chooser replaced).
#include "scene/uploadAlert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/core.h"
#include "logic/fileManager.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "toolFixture.h"

namespace {

namespace chooser = scene::uploadAlert;
namespace host_ = platform::host;
namespace ui = platform::engine::ui;

// Shared by both suites below. SetUp puts a client on the main scene, and the helpers read the
// open chooser's widgets and the two logs the fake host keeps: bridge calls and texts sent to the
// server.
class ChooserFixture : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        common::system::core::setIsClient(true);
        scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
        advance(0.6);
        // Under this name the tests expect a picker to receive an object with type, width and
        // height. The camera test switches to "Android" and expects an array of strings instead.
        host_::setPlatformName("IOS");
    }
    // The path is resolved against the chooser that is open at the moment of the call, so look a
    // widget up again after each create().
    static ui::WidgetPtr at(const std::string& path) {
        return scene::kit::need(chooser::state().widget, path);
    }
    // The latest picker call of the running platform.
    static const host_::BridgeCall* lastPicker() {
        // The log also holds calls that start no picker, so the search runs from the newest entry
        // back and skips those. Null means no picker has been started; otherwise the pointer
        // refers into the log, so copy the call if it must outlast further picks.
        const auto& calls = host_::bridgeCalls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->methodName == "chooseImage" || it->methodName == "startPhoto") return &*it;
        }
        return nullptr;
    }
    std::vector<std::string> sent() {
        std::vector<std::string> texts;
        for (const auto& s : host().sent) texts.push_back(s.text);
        return texts;
    }
};

using uploadAlert_kinds = ChooserFixture;
using uploadAlert_life = ChooserFixture;

TEST_F(uploadAlert_kinds, eachKindQueuesItsFileKindAndAsksForItsId) {
    struct Case {
        int kind;
        int type;
        const char* request;
    };
    // Each row gives the chooser kind, the type its file is queued under and the server request.
    // Kind 9 is none of the first three and is expected to behave as kind 3 does: type 8 and
    // "uploadBackground".
    for (const Case& c : std::vector<Case>{{1, 6, "uploadPhoto"},
                                           {2, 1, "uploadImage"},
                                           {3, 8, "uploadBackground"},
                                           {9, 8, "uploadBackground"}}) {
        SCOPED_TRACE(c.kind);
        // The host keeps every text it was sent, so without this the emptiness check below would
        // find the previous row's request.
        host().sent.clear();
        ASSERT_TRUE(chooser::create(nullptr, c.kind, 100, 100));
        ASSERT_TRUE(ui::testing::tap(*at("alert_layout/alert_bg/btn1")));
        EXPECT_FALSE(chooser::state().this_) << "closed before the picture is chosen";
        // The chooser is already gone here, so the picture arrives through the recorded callback
        // alone and has to be handled with no chooser open.
        const host_::BridgeCall* picker = lastPicker();
        ASSERT_TRUE(picker && picker->callback);
        EXPECT_EQ(picker->args, (Json{{"type", 1}, {"width", 100}, {"height", 100}}));
        EXPECT_TRUE(sent().empty());
        // Running the callback by hand plays the platform's answer. Only now may the job be queued
        // and the request sent.
        picker->callback(Json{{"fullPath", "/w/p.png"}});
        EXPECT_EQ(sent(), (std::vector<std::string>{R"({"functionName":")" +
                                                    std::string(c.request) + "\"}"}));
        // Taking the job also removes it from the queue, so the last check of the loop can find
        // only what the repeated callback would have added.
        const auto job = logic::fileManager::takeUpload(c.type);
        ASSERT_TRUE(job);
        EXPECT_EQ(job->path, "/w/p.png");
        EXPECT_EQ(job->seconds, 0);
        picker->callback(Json{{"fullPath", "/w/p.png"}});
        EXPECT_FALSE(logic::fileManager::takeUpload(c.type)) << "one picture per pick";
    }
}

TEST_F(uploadAlert_kinds, theCameraOnAndroidGetsTheSizeAndAnswersThroughThePhotoEvent) {
    host_::setPlatformName("Android");
    ASSERT_TRUE(chooser::create(nullptr, 2, 100, 100));
    chooser::onUploadFromCamera("releaseUp");
    const host_::BridgeCall* picker = lastPicker();
    ASSERT_TRUE(picker);
    // The first element names the receiver, and the photo event below has to carry the same name
    // back for the picture to reach it. The chooser's width and height travel as text at the end.
    EXPECT_EQ(picker->args, (Json::array({"onUploadFromCamera", "1", "1", "100", "100"})));
    common::system::core::onTakePhoto(Json("onUploadFromCamera"), Json("/w/head.png"));
    const auto job = logic::fileManager::takeUpload(1);
    ASSERT_TRUE(job) << "the photo event reaches the same receiver";
    EXPECT_EQ(job->path, "/w/head.png");
}

TEST_F(uploadAlert_life, aSecondChooserReplacesTheFirstAndItsPickNoLongerCounts) {
    ASSERT_TRUE(chooser::create(nullptr, 1, 320, 493));
    // Holding the first root keeps the node alive after it is replaced, so its missing parent can
    // still be checked.
    const platform::engine::NodePtr first = chooser::state().this_;
    chooser::onUploadFromLocal("releaseUp");
    // A copy rather than the pointer, because its callback runs only after the second chooser has
    // been made.
    const host_::BridgeCall firstPick = *lastPicker();
    ASSERT_TRUE(chooser::create(nullptr, 2, 100, 100));
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(chooser::state().kind, 2);
    EXPECT_EQ(chooser::state().width, 100);
    bool onScene = false;
    // Climbs from the chooser's root through its parents. The running root may be any number of
    // levels up, and create() was given no parent at all.
    for (const platform::engine::Node* node = chooser::state().this_.get(); node;
         node = node->parent())
        onScene = onScene || node == scene::sceneManager::runningRoot().get();
    EXPECT_TRUE(onScene) << "on the running scene, whatever parent was given";
    firstPick.callback(Json{{"fullPath", "/w/late.png"}});
    // Kind 1 queues under type 6, so this looks where the first chooser's picture would have
    // landed.
    EXPECT_FALSE(logic::fileManager::takeUpload(6)) << "the replaced pick's late picture";
    EXPECT_TRUE(sent().empty());

    // A picker left without a picture: nothing queued, nothing sent.
    chooser::onUploadFromLocal("releaseUp");
    // Type 1 belongs to kind 2, the chooser now open. Its picker was started, but the callback is
    // never run.
    EXPECT_FALSE(logic::fileManager::takeUpload(1));
    EXPECT_TRUE(sent().empty());
}

TEST_F(uploadAlert_life, theNoticeTogglesAndCancelCloses) {
    ASSERT_TRUE(chooser::create(nullptr, 1, 320, 493));
    EXPECT_FALSE(at("legal_layout")->isVisible());
    // Visibility and touch are separate settings of a widget, so the hidden notice is checked for
    // both.
    EXPECT_FALSE(at("legal_layout")->isTouchEnabled());
    support::savePicture(*scene::sceneManager::scene(), "chooser");
    ASSERT_TRUE(ui::testing::tap(*at("alert_layout/alert_bg/legal")));
    EXPECT_TRUE(at("legal_layout")->isVisible());
    // Two buttons are called cancel_btn and only the path tells them apart. This one hides the
    // notice and leaves the chooser open; the one under alert_layout closes the chooser.
    ASSERT_TRUE(ui::testing::tap(*at("legal_layout/alert_bg/cancel_btn")));
    EXPECT_FALSE(at("legal_layout")->isVisible());
    ASSERT_TRUE(ui::testing::tap(*at("alert_layout/alert_bg/cancel_btn")));
    EXPECT_FALSE(chooser::state().this_);
    EXPECT_TRUE(lastPicker() == nullptr) << "no picker started";
}

}  // namespace
