/*
 * Checks the seam through which client code opens boxes, toasts, spinners and scenes without
 * knowing the screens behind it. A record of functions is installed, and each popup call is
 * forwarded to its field; an empty field prints one line and does nothing else.
 */
#include "client/popup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "support/fresh_platform.h"

namespace {

using platform::engine::CapturedLines;

using popup_seam = support::FreshPlatform;

TEST_F(popup_seam, withNothingInstalledEachCallPrintsOneLineAndDoesNothing) {
    bool ran = false;
    // Passed as the action of several boxes, so ran shows whether a call without a screen still
    // ran one of them.
    const popup::Action mark = [&ran] { ran = true; };
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"messageBox", [&] { popup::messageBox("text", {mark, mark, {}, {}}); }},
        {"choiceBox", [&] { popup::choiceBox("text", mark, mark, "a", "b"); }},
        {"notice", [&] { popup::notice("text", mark, mark); }},
        {"toast", [] { popup::toast("text", 25); }},
        {"openSpinner", [] { popup::openSpinner(true); }},
        {"closeSpinner", [] { popup::closeSpinner(); }},
        {"changeScene", [] { popup::changeScene(popup::SceneType::mainScene); }},
        {"runningScene", [] { EXPECT_FALSE(popup::runningScene()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case makes the count of one line apply to this call alone.
        CapturedLines lines;
        c.call();
        ASSERT_EQ(lines.lines().size(), 1u);
        EXPECT_TRUE(lines.contains(std::string("popup: no screen installed for\t") + c.what));
    }
    EXPECT_FALSE(ran);
}

TEST_F(popup_seam, anInstalledFieldIsCalledAndAnEmptyOneCountsAsMissing) {
    std::vector<std::string> shown;
    popup::Screens screens;
    // Only messageBox and runningScene are filled in. toast stays empty and must be reported as
    // missing even though a record is installed, with its text after a further tab.
    screens.messageBox = [&shown](const std::string& text, popup::MessageBox box) {
        shown.push_back(text + (box.okStr ? " " + *box.okStr : ""));
    };
    screens.runningScene = [] { return std::optional<int>(popup::SceneType::chatScene); };
    popup::install(std::move(screens));
    popup::MessageBox box;
    box.okStr = "确认";
    popup::messageBox("text", box);
    EXPECT_EQ(shown, std::vector<std::string>{"text 确认"});
    EXPECT_EQ(popup::runningScene(), popup::SceneType::chatScene);
    CapturedLines lines;
    popup::toast("nobody", 25);
    EXPECT_TRUE(lines.contains("popup: no screen installed for\ttoast\tnobody"));
    // A later install replaces the whole record.
    popup::install({});
    // messageBox was installed a moment ago and now has to count as missing, so shown keeps its
    // single entry.
    popup::messageBox("again");
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
