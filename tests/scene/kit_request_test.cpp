// The kit's request record: the gate, the spinner, the time limit's box, a late answer and the
// screen's exit, as a table of steps a screen and its answers take.
#include "scene/kit_request.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "client/popup.h"
#include "scene/loadingMin.h"
#include "scene/sceneManager.h"
#include "support/popup_recorder.h"
#include "toolFixture.h"

namespace kit = scene::kit;

namespace {

// Drives one request record through scripted sends, waits and answers on simulated time, then
// checks what came back, which boxes appeared and which callbacks ran. The fixture puts up a
// running scene and collects popups in a record that the tests read directly. The table test
// splits each row's step string into words, runs them in order and compares the collected results
// at the end of the row. Its rows share the fixture's request, so each one starts by ending what
// the row before left. The second test covers a request without a spinner and one without a box
// text.
class kit_request : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        support::recordPopups(popups);
        // The spinner stands on the running scene.
        scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
        // The running root is there only once the change has had its time; a failed check here
        // keeps the test body from running.
        advance(0.6);
        ASSERT_TRUE(scene::sceneManager::runningRoot());
    }
    void TearDown() override {
        // Goes first because the callbacks hold references to locals of the finished test body, so
        // no time limit may still be pending.
        kit::exit(request);
        popup::reset();
        ToolFixture::TearDown();
    }
    support::PopupRecord popups;
    kit::Request request;
};

const char* nameOf(kit::Arrival arrival) {
    switch (arrival) {
        case kit::Arrival::unasked: return "unasked";
        case kit::Arrival::inTime: return "inTime";
        case kit::Arrival::late: return "late";
    }
    // Reached only by a value outside the enumerators. With no default case, the compiler can warn
    // when a new enumerator isn't handled.
    return "?";
}

struct Case {
    const char* name;
    // Steps: send (the record's send; "sent"/"refused" is noted), wait <seconds>, answer, refuse,
    // unreadable, exit, tapBox (the box's one button).
    const char* steps;
    // Words are joined by single spaces. A refusal or an unreadable answer notes its arrival too,
    // so "send refuse" gives "sent inTime".
    const char* noted;  // what the sends and answers gave, in order
    int transmits;      // requests that went out
    std::vector<std::string> boxes;
    int reopens;
    // Counts runs of the way on, which needs the box's button: a row without tapBox expects 0 even
    // if a box came.
    int afterBoxes;
    bool waitingAtEnd;
    // Outlives waiting: after "send wait 5.1" waiting is false but this is still true, which is
    // how a later answer counts as late and not as unasked. The first answer ends it.
    bool expectingAtEnd;
};

TEST_F(kit_request, gateSpinnerLimitAndLateAnswer) {
    const std::string noAnswer = kit::kNoAnswerText;
    const std::string bad = kit::kBadAnswerText;
    // The waits of 4.9 and 5.1 seconds bracket the limit. In "send wait 6 send wait 4 answer" the
    // answer comes 10 seconds after the first send but 4 after the second, so it is in time and
    // only the first request leaves a box.
    const Case cases[] = {
        {"an answer in time closes the spinner and nothing follows at the limit",
         "send wait 2 answer wait 10", "sent inTime", 1, {}, 0, 0, false, false},
        {"no answer: at the limit a box, and the gate opens", "send wait 5.1", "sent", 1,
         {noAnswer}, 1, 0, false, true},
        {"nothing before the limit", "send wait 4.9", "sent", 1, {}, 0, 0, true, true},
        {"a late answer after the box is taken as late, once", "send wait 6 answer answer",
         "sent late unasked", 1, {noAnswer}, 1, 0, false, false},
        {"a second request while one waits is refused and not sent",
         "send wait 1 send answer send", "sent refused inTime sent", 2, {}, 0, 0, true, true},
        {"after the limit a new request may go; its limit is its own",
         "send wait 6 send wait 4 answer", "sent sent inTime", 2, {noAnswer}, 1, 0, false, false},
        {"the screen's exit while waiting leaves nothing running", "send wait 1 exit wait 10 answer",
         "sent unasked", 1, {}, 0, 0, false, false},
        {"a refusal reopens the screen without a box", "send refuse", "sent inTime", 1, {}, 1, 0,
         false, false},
        {"an unreadable answer: a box, the screen reopens, its button runs the way on",
         "send unreadable tapBox wait 10", "sent inTime", 1, {bad}, 1, 1, false, false},
        {"the limit's box runs the way on too", "send wait 5.5 tapBox", "sent", 1, {noAnswer}, 1,
         1, false, true},
        {"an answer nobody asked for changes nothing", "answer unreadable refuse",
         "unasked unasked unasked", 0, {}, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row may end with a request still waiting, as "send wait 4.9" does. It has to end
        // before the messages are cleared and the callbacks replaced, or its limit would fall into
        // this row's counts.
        kit::exit(request);
        popups.messages.clear();
        int transmits = 0, reopens = 0, afterBoxes = 0;
        request.reopen = [&] { ++reopens; };
        request.afterBox = [&] { ++afterBoxes; };
        std::vector<std::string> noted;
        std::istringstream steps(c.steps);
        for (std::string step; steps >> step;) {
            if (step == "send") {
                // The transmit is counted apart from the returned value, so a refused send that
                // still went out would show: three sends with one refused must give two transmits.
                const bool sent = kit::send(request, "test", [&] { ++transmits; });
                noted.push_back(sent ? "sent" : "refused");
            } else if (step == "wait") {
                double seconds = 0;
                // Takes the number after "wait" out of the stream, so the loop never sees it as a
                // step.
                steps >> seconds;
                advance(seconds);
            } else if (step == "answer") {
                noted.push_back(nameOf(kit::answered(request)));
            } else if (step == "refuse") {
                noted.push_back(nameOf(kit::refused(request)));
            } else if (step == "unreadable") {
                noted.push_back(nameOf(kit::unreadable(request)));
            } else if (step == "exit") {
                kit::exit(request);
            } else if (step == "tapBox") {
                ASSERT_FALSE(popups.messages.empty());
                // A copy, so the handler below stays alive even if running it changes the recorded
                // messages.
                popup::MessageBox box = popups.messages.back().box;
                EXPECT_FALSE(box.okFunc) << "one button";
                ASSERT_TRUE(box.cancelFunc);
                box.cancelFunc();
            } else {
                // Leaves the whole test, so a misspelt step can't pass as one that does nothing.
                FAIL() << "unknown step " << step;
            }
        }
        std::string joined;
        for (const std::string& n : noted) joined += (joined.empty() ? "" : " ") + n;
        EXPECT_EQ(joined, c.noted);
        EXPECT_EQ(transmits, c.transmits);
        std::vector<std::string> boxes;
        for (const auto& message : popups.messages) boxes.push_back(message.text);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(reopens, c.reopens);
        EXPECT_EQ(afterBoxes, c.afterBoxes);
        EXPECT_EQ(kit::waiting(request), c.waitingAtEnd);
        EXPECT_EQ(kit::expecting(request), c.expectingAtEnd);
        // The spinner stands exactly while a request waits.
        EXPECT_EQ(scene::loadingMin::shown(), c.waitingAtEnd);
        // A waiting request still needs its timer for the limit. One that is only expecting a late
        // answer needs none, so it is checked here as well.
        if (!c.waitingAtEnd) {
            EXPECT_EQ(request.timers.size(), 0u) << "no timer left";
        }
    }
}

// Where the screen shows its own wait, the record opens no spinner; the box still comes.
TEST_F(kit_request, withoutSpinnerOrBox) {
    request.spinner = false;
    // The transmit is empty and no reopen or afterBox is set, so this also runs the send and the
    // limit without callbacks.
    ASSERT_TRUE(kit::send(request, "report", {}));
    EXPECT_FALSE(scene::loadingMin::shown());
    advance(6);
    ASSERT_EQ(popups.messages.size(), 1u);
    EXPECT_EQ(popups.messages[0].text, kit::kNoAnswerText);

    // Without a text the limit only reopens the screen (a refusal the server sends as no message).
    kit::Request silent;
    silent.noAnswerText.clear();
    int reopened = 0;
    silent.reopen = [&] { ++reopened; };
    ASSERT_TRUE(kit::send(silent, "purchase", {}));
    advance(6);
    // Still the one box from the first request; the silent one added none.
    EXPECT_EQ(popups.messages.size(), 1u);
    EXPECT_EQ(reopened, 1);
    // This request kept its spinner, so the limit has to close it even when no box follows.
    EXPECT_FALSE(scene::loadingMin::shown());
}

}  // namespace
