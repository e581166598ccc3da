// The own-pictures screen: the counter, the default marks, choosing and saving, deleting with a
// hold, a finished upload becoming the default, and closing without saving.
#include "scene/xingxiang_setting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/uploadAlert.h"
#include "support/pictures.h"
#include "toolFixture.h"

namespace {

namespace pictures = scene::xingxiang_setting;
namespace ui = platform::engine::ui;

// Runs the own-pictures screen with message boxes recorded instead of shown. boxes keeps every
// text in order, lastBox keeps the newest box so that a test can press its OK, and closedByHost
// counts how often the screen asked its opener to close it.
class PicturesFixture : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        common::system::core::setIsClient(true);
        scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
        advance(0.6);
        // Uploaded file names are split at this character: "h_new" becomes the picture id "h/new",
        // while "plain" has no second part and is ignored.
        deploy::state().splitURLChar = "_";
        popup::Screens screens;
        // The handler captures the fixture, so it may be called only while the test object lives.
        screens.messageBox = [this](const std::string& text, const popup::MessageBox& box) {
            boxes.push_back(text);
            lastBox = box;
        };
        popup::install(std::move(screens));
        // These defaults decide which item is marked: "h/2" is the second of ids("h", 3), and
        // "p/1" the first of ids("p", 3).
        logic::userdata::data().UserInfo.setImageFile("h/2");
        logic::userdata::data().UserInfo.setPhotoFile("p/1");
    }
    void open() {
        // The opener's callback only counts. It does not take the screen down, so a test that
        // wants it gone calls exit() itself.
        ASSERT_TRUE(pictures::create(scene::sceneManager::runningRoot(),
                                     pictures::Opener{[this] { ++closedByHost; }}));
        advance(0.35);
    }
    // Numbers start at 1 while list items are indexed from 0: ids("h", 3) gives "h/1", "h/2",
    // "h/3", and "h/3" is item 2.
    static Json ids(const char* folder, int count) {
        Json list = Json::array();
        for (int n = 1; n <= count; ++n)
            list.push_back(std::string(folder) + "/" + std::to_string(n));
        return list;
    }
    static ui::WidgetPtr at(const std::string& path) {
        return scene::kit::need(pictures::state().widget, path);
    }
    // The path has to name a ListView. Items come back in list order, so an index here matches the
    // position of the id in the answer given to the screen.
    static std::vector<ui::WidgetPtr> items(const char* list) {
        std::vector<ui::WidgetPtr> out;
        const auto view = std::dynamic_pointer_cast<ui::ListView>(at(list));
        for (const auto& item : view->items())
            out.push_back(std::dynamic_pointer_cast<ui::Widget>(item));
        return out;
    }
    // An item without a mark widget counts as unmarked, the same as one whose mark is hidden.
    static bool marked(const ui::WidgetPtr& item) {
        const ui::WidgetPtr mark = scene::tool::findChild(item, "selected_ico");
        return mark && mark->isVisible();
    }
    // Drives the item's own listener through a whole touch, with game time passing between press
    // and release so that a hold can be timed. The tests use 0.35 s for a hold that brings up a
    // box, and 0.1 s with a slide of 40 for one that does not.
    void holdOn(const ui::WidgetPtr& item, double seconds, double slide = 0) {
        ui::Touch touch;
        touch.location = touch.startLocation = ui::testing::centreOf(*item);
        item->touchListener()(ui::TouchEvent::pushDown, touch);
        if (slide != 0) {
            // Only the current location moves. The start location stays at the item's centre, so
            // the listener can tell how far the finger has gone.
            touch.location.x += slide;
            item->touchListener()(ui::TouchEvent::move, touch);
        }
        advance(seconds);
        item->touchListener()(ui::TouchEvent::releaseUp, touch);
    }
    std::vector<std::string> sent() {
        std::vector<std::string> texts;
        for (const auto& s : host().sent) texts.push_back(s.text);
        return texts;
    }
    std::vector<std::string> boxes;
    popup::MessageBox lastBox;
    int closedByHost = 0;
};

using ownPictures_lists = PicturesFixture;
using ownPictures_save = PicturesFixture;

TEST_F(ownPictures_lists, theCounterAddsBothListsAndOnlyShowsTheLimit) {
    open();
    // Opening the screen asks for both lists, heads first, and the answers are then fed in by
    // hand.
    EXPECT_EQ(sent(), (std::vector<std::string>{R"({"functionName":"getSelfImageList"})",
                                                R"({"functionName":"getSelfPhotoList"})"}));
    pictures::onGetSelfImageList(ids("h", 5));
    pictures::onGetSelfPhotoList(ids("p", 3));
    EXPECT_EQ(at("Image_bg/Label_all_num")->text(), "图片总数  8/18");
    EXPECT_EQ(items("Image_bg/ListView_top").size(), 5u);
    support::savePicture(*scene::sceneManager::scene(), "lists");
    // A new head list replaces the old one in the count: 17 heads and the 3 photos already there
    // make 20, not 25.
    pictures::onGetSelfImageList(ids("h", 17));
    EXPECT_EQ(at("Image_bg/Label_all_num")->text(), "图片总数  20/18");
    pictures::onUploadHead("releaseUp");
    ASSERT_TRUE(scene::uploadAlert::state().this_) << "uploading still works past 18";
    // The chooser stands over the screen that opened it, not hidden under it.
    EXPECT_EQ(scene::uploadAlert::state().this_->parent(), pictures::state().this_->parent());
    // Draw order is compared between siblings, which is why the shared parent is checked first.
    EXPECT_GT(scene::uploadAlert::state().this_->localZOrder(),
              pictures::state().this_->localZOrder());
    EXPECT_EQ(scene::uploadAlert::state().kind, 2);
    EXPECT_EQ(scene::uploadAlert::state().width, 100);
    EXPECT_EQ(scene::uploadAlert::state().height, 100);
    // The chooser for heads is still open here, so this also shows that the second button replaces
    // it: the kind goes from 2 to 1 and the height from 100 to 493.
    pictures::onUploadImage("releaseUp");
    EXPECT_EQ(scene::uploadAlert::state().kind, 1);
    EXPECT_EQ(scene::uploadAlert::state().height, 493);
}

TEST_F(ownPictures_lists, aHoldDeletesAnyItemButTheMarkedOne) {
    open();
    pictures::onGetSelfImageList(ids("h", 3));
    const auto heads = items("Image_bg/ListView_top");
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_FALSE(marked(heads[0]));
    EXPECT_TRUE(marked(heads[1])) << "the default";
    host().sent.clear();
    // The item is the default "h/2", so the hold brings the refusal instead of the question.
    holdOn(heads[1], 0.35);
    EXPECT_EQ(boxes, (std::vector<std::string>{"不能删除默认头像!"}));
    EXPECT_TRUE(marked(heads[1])) << "a hold does not choose";
    holdOn(heads[0], 0.1, 40);
    EXPECT_EQ(boxes.size(), 1u) << "a slide before the hold asks nothing";
    holdOn(heads[2], 0.35);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "确认删除该头像吗?");
    ASSERT_TRUE(lastBox.okFunc);
    // Stands for pressing OK. The request must carry the id of the held item, index 2 and
    // therefore "h/3".
    lastBox.okFunc();
    EXPECT_EQ(sent().back(), R"({"functionName":"delImage","parameters":["h/3"]})");

    // No default in the list: no mark, and a hold on any item asks.
    logic::userdata::data().UserInfo.setPhotoFile("p/9");
    pictures::onGetSelfPhotoList(ids("p", 2));
    const auto photos = items("Image_bg/ListView_bottom");
    EXPECT_FALSE(marked(photos[0]) || marked(photos[1]));
    holdOn(photos[0], 0.35);
    EXPECT_EQ(boxes.back(), "确认删除该形象吗?");
}

TEST_F(ownPictures_save, savingSendsBothChoicesAndAnEmptyListSendsZero) {
    open();
    // With no heads to choose from, saving sends the number 0 for the head image, although the
    // user data still holds "h/2".
    pictures::onGetSelfImageList(Json::array());
    pictures::onGetSelfPhotoList(ids("p", 3));
    const auto photos = items("Image_bg/ListView_bottom");
    // A release with no press before it is enough to choose the item, since no hold has been
    // started.
    photos[2]->touchListener()(ui::TouchEvent::releaseUp, {});
    EXPECT_TRUE(marked(photos[2]));
    EXPECT_FALSE(marked(photos[0])) << "the mark moves";
    host().sent.clear();
    pictures::onSave("releaseUp");
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"({"functionName":"setDefaultImage","parameters":[0]})",
                          R"({"functionName":"setDefaultPhoto","parameters":["p/3"]})"}));
    EXPECT_EQ(closedByHost, 1);

    // The head image left as it was: its default goes back unchanged.
    open();
    pictures::onGetSelfImageList(ids("h", 3));
    pictures::onGetSelfPhotoList(ids("p", 3));
    // Index 1 is "p/2". No head is touched, so the "h/2" from the user data is what saving sends
    // for the head.
    items("Image_bg/ListView_bottom")[1]->touchListener()(ui::TouchEvent::releaseUp, {});
    host().sent.clear();
    pictures::onSave("releaseUp");
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"({"functionName":"setDefaultImage","parameters":["h/2"]})",
                          R"({"functionName":"setDefaultPhoto","parameters":["p/2"]})"}));
}

TEST_F(ownPictures_save, aFinishedUploadBecomesTheDefaultAndTheRootClosesWithoutSaving) {
    open();
    host().sent.clear();
    // Type 2 is a head here, as the box text below shows. The new default is sent before the list
    // is asked for again.
    logic::event::pushEvent("UPLOAD_PERSONAL_PHOTO", {Json{{"type", 2}, {"fileName", "h_new"}}});
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"({"functionName":"setDefaultImage","parameters":["h/new"]})",
                          R"({"functionName":"getSelfImageList"})"}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"头像上传成功"}));
    logic::event::pushEvent("UPLOAD_PERSONAL_PHOTO", {Json{{"type", 2}, {"fileName", "plain"}}});
    EXPECT_EQ(boxes.size(), 1u) << "a name without parts is no upload of ours";

    host().sent.clear();
    const auto root = std::dynamic_pointer_cast<ui::Widget>(pictures::state().this_);
    // A release on the screen's root asks the opener to close. The screen itself stays up until
    // exit() is called.
    root->touchListener()(ui::TouchEvent::releaseUp, {});
    EXPECT_EQ(closedByHost, 1);
    EXPECT_TRUE(sent().empty()) << "nothing saved";
    // exit() only starts the slide; the state keeps its root until the 0.35 s below have run.
    pictures::exit();
    EXPECT_TRUE(pictures::state().this_) << "sliding out";
    advance(0.35);
    EXPECT_FALSE(pictures::state().this_);
    pictures::onGetSelfImageList(ids("h", 2));  // an answer after closing: ignored
    // Had the late answer been taken, its two heads would have been counted here.
    EXPECT_EQ(pictures::state().imageNum, 0);
}

}  // namespace
