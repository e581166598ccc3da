// Fighter threads: nested frames resume where they waited, a replaced thread frees every frame,
// an error stops the battle once, and the machinery refuses what it must never do.
#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/battle.h"
#include "battle/core.h"
#include "battle/coreFixture.h"
#include "common/system/core.h"

namespace core = battle::core;
namespace system_core = common::system::core;
using battle::conf::timeMax;
using battle::task::Task;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

// Three frames deep: the body awaits `middle`, which awaits `inner`, which waits twice.
Task<int> inner(core::battleField& bf, core::battleRole& role) {
    support::turnLog().push_back(1);
    // The wait is relative to the clock when the line is reached: first 0 + 1, then, in the second
    // wait below, 1 + 1.
    co_await core::sleepUntil(bf, role, bf.play.time + 1);
    support::turnLog().push_back(2);
    co_await core::sleepUntil(bf, role, bf.play.time + 1);
    co_return 5;
}
// Doubles the value so the test can tell that it passed through this frame: 5 from inner becomes
// 10 in the log.
Task<int> middle(core::battleField& bf, core::battleRole& role) {
    const int n = co_await inner(bf, role);
    co_return n * 2;
}
Task<> deepBody(core::battleField& bf, core::battleRole& role) {
    const int n = co_await middle(bf, role);
    support::turnLog().push_back(n);
    co_await core::sleepUntil(bf, role, timeMax);
}

// Waits once before throwing, so the error rises from a nested frame that was resumed by a later
// step, not from the thread's first run.
Task<> throwDeep(core::battleField& bf, core::battleRole& role) {
    co_await core::sleepUntil(bf, role, bf.play.time + 1);
    throw std::runtime_error("broken turn");
}
Task<> throwingBody(core::battleField& bf, core::battleRole& role) {
    co_await throwDeep(bf, role);
    support::turnLog().push_back(99);  // never reached
}

// Each wait ends at the clock itself, so the fighter is due again in every following pass and the
// step would never finish without a cap on passes.
Task<> rearmAtClock(core::battleField& bf, core::battleRole& role) {
    for (;;) co_await core::sleepUntil(bf, role, bf.play.time);
}

class core_thread : public support::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The hook holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture goes.
        system_core::setTrackback([this](const std::string& message) {
            reports.push_back(message);
            // Read inside the hook, while the report is being made, because the trace is expected
            // to name the fighter whose thread failed.
            traces.push_back(system_core::traceback());
        });
    }
    void TearDown() override {
        system_core::setTrackback({});
        BattleFixture::TearDown();
    }
    // The monster gets the same body but keeps waiting at timeMax, so just the badge fighter acts
    // once a test sets its resumeTime. The fighter pointer leads into the returned battle, which
    // the test must keep alive while using it.
    std::shared_ptr<core::battleField> oneFighter(core::RoleThreadBody body) {
        auto bf =
            support::makeBattle(sideOf({badgeMember(7, 1, 100)}), sideOf({monsterMember(1, 10)}));
        support::restartThreads(*bf, std::move(body));
        fighter = support::allRoles(*bf)[0];
        return bf;
    }
    std::vector<std::string> reports;
    std::vector<std::string> traces;
    core::battleRole* fighter = nullptr;
};

// Each step must wake the innermost frame, not start the body again; a restart would log 1 a
// second time. The two values at the end show that inner finished and that its result travelled up
// through middle to the body.
TEST_F(core_thread, nestedFramesResumeWhereTheyWaited) {
    auto bf = oneFighter(deepBody);
    fighter->resumeTime = 0;
    core::onRenderEnd(*bf);  // t 0: into inner, waits until 1
    EXPECT_EQ(support::turnLog(), (std::vector<int64_t>{1}));
    EXPECT_DOUBLE_EQ(fighter->resumeTime, 1);
    core::onRenderEnd(*bf);  // t 1: inner goes on, waits until 2
    core::onRenderEnd(*bf);  // t 2: the value comes up through both frames
    EXPECT_EQ(support::turnLog(), (std::vector<int64_t>{1, 2, 10}));
    EXPECT_EQ(fighter->resumeTime, timeMax);
    EXPECT_TRUE(reports.empty());
}

TEST_F(core_thread, replacingAThreadThreeFramesDeepFreesEveryFrame) {
    // The live count covers frames of all battles, so every check compares with a count taken
    // beforehand rather than with a fixed number.
    const int64_t before = battle::task::frameStats().live;
    {
        auto bf = oneFighter(deepBody);
        // Each fighter's thread is one frame until it runs.
        const int64_t built = battle::task::frameStats().live;
        EXPECT_EQ(built, before + 2);
        fighter->resumeTime = 0;
        core::onRenderEnd(*bf);
        // The fighter's body was already counted; running it adds middle and inner, which makes
        // three frames for the fighter and one for the monster.
        EXPECT_EQ(battle::task::frameStats().live, built + 2);  // suspended in its third frame
        bf->roleThread = core::waitForever;
        // Builds the new thread from the roleThread set just above. Three frames are freed and one
        // is made, which brings the count back to that of a fresh battle.
        core::createCo(*bf, *fighter);
        EXPECT_EQ(battle::task::frameStats().live, built);
        core::dropCo(*bf, *fighter);
        EXPECT_EQ(battle::task::frameStats().live, built - 1);
        EXPECT_FALSE(fighter->co.alive());
        // A dropped thread is never resumed.
        fighter->resumeTime = 0;
        core::onRenderEnd(*bf);
        EXPECT_FALSE(bf->error);
    }
    // Destroying the battle also has to free the monster's thread, which never ran.
    EXPECT_EQ(battle::task::frameStats().live, before);
}

// The first step ends normally at the nested wait, and the throw comes in the second. The error
// must pass through the waiting outer frame, end the thread, be stored in bf->error and reach the
// hook once, however many steps follow.
TEST_F(core_thread, aThrowingBodyStopsTheBattleAndIsReportedOnce) {
    auto bf = oneFighter(throwingBody);
    fighter->resumeTime = 0;
    core::onRenderEnd(*bf);
    ASSERT_FALSE(bf->error);
    // Counted after the good first step, so the later comparison covers the failing pass and the
    // two steps after it.
    const size_t before = support::commandCount(*bf);
    core::onRenderEnd(*bf);  // t 1: the nested frame throws
    ASSERT_TRUE(bf->error);
    EXPECT_NE(bf->error->find("broken turn"), std::string::npos);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(traces[0].find("fighter 7 of side 1"), std::string::npos) << traces[0];
    EXPECT_FALSE(fighter->co.alive());
    // The battle stands still: no pacing for the failed pass, nothing for later steps.
    fighter->resumeTime = 5;
    core::onRenderEnd(*bf);
    core::onRenderEnd(*bf);
    EXPECT_EQ(support::commandCount(*bf), before);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(support::turnLog().empty());
}

// The cap turns an endless render into an error of the battle. The failed step leaves no commands
// behind, not even the pacing pair.
TEST_F(core_thread, aFighterRearmingAtTheClockTripsThePassCap) {
    auto bf = oneFighter(rearmAtClock);
    fighter->resumeTime = 0;
    const size_t before = support::commandCount(*bf);
    core::onRenderEnd(*bf);
    ASSERT_TRUE(bf->error);
    EXPECT_NE(bf->error->find("10000 passes"), std::string::npos) << *bf->error;
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(support::commandCount(*bf), before);
}

// What no thread may do; each is refused as an error of the battle, never a crash.
TEST_F(core_thread, refusedFromInsideAThread) {
    struct Case {
        const char* name;
        core::RoleThreadBody body;
        const char* error;
    };
    // Each body makes its forbidden call on its first turn, before its own wait. The last one
    // passes the second fighter to sleepUntil from the first fighter's thread, which is why the
    // battle below has two fighters on side 1.
    const Case cases[] = {
        {"a render pass inside a render pass",
         [](core::battleField& bf, core::battleRole& role) -> Task<> {
             battle::battle::startResume(bf);
             co_await core::sleepUntil(bf, role, timeMax);
         },
         "inside another"},
        {"the clock step inside a render pass",
         [](core::battleField& bf, core::battleRole& role) -> Task<> {
             core::onRenderEnd(bf);
             co_await core::sleepUntil(bf, role, timeMax);
         },
         "inside a render pass"},
        {"replacing its own thread",
         [](core::battleField& bf, core::battleRole& role) -> Task<> {
             core::createCo(bf, role);
             co_await core::sleepUntil(bf, role, timeMax);
         },
         "replaced from inside itself"},
        {"waiting on another fighter's clock",
         [](core::battleField& bf, core::battleRole& role) -> Task<> {
             co_await core::sleepUntil(bf, *support::allRoles(bf)[1], 3);
             (void)role;
         },
         "outside its own thread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reports belong to the fixture, not to the battle, so each case starts its count from
        // zero.
        reports.clear();
        auto bf = support::makeBattle(sideOf({badgeMember(7, 1, 100), badgeMember(8, 2, 100)}),
                                      sideOf({monsterMember(1, 10)}));
        support::restartThreads(*bf, c.body);
        core::battleRole& first = *support::allRoles(*bf)[0];
        core::battleRole& second = *support::allRoles(*bf)[1];
        first.resumeTime = 0;
        // Returns normally even though the body failed: the refusal is found in bf->error and does
        // not leave the step as an exception.
        core::onRenderEnd(*bf);
        ASSERT_TRUE(bf->error);
        EXPECT_NE(bf->error->find(c.error), std::string::npos) << *bf->error;
        EXPECT_EQ(reports.size(), 1u);
        EXPECT_EQ(second.resumeTime, timeMax);  // nobody else's clock was touched
        // The render marks must be taken back on the error path too, or the battle would go on
        // looking as if it were inside a pass with a fighter running.
        EXPECT_FALSE(bf->inRender);
        EXPECT_EQ(bf->resuming, nullptr);
    }
}

// The first createCo sees afterSkillAction set, pushes stopUserSkill and clears the flag; the
// second finds it cleared and pushes nothing. Two calls therefore give one command.
TEST_F(core_thread, newThreadEndsAShowingSkillAnnouncementOnce) {
    auto bf = oneFighter(core::waitForever);
    fighter->afterSkillAction = true;
    const size_t before = support::commandCount(*bf);
    core::createCo(*bf, *fighter);
    core::createCo(*bf, *fighter);
    EXPECT_EQ(support::kindsOf(*bf, 1, before), (std::vector<std::string>{"stopUserSkill"}));
    EXPECT_FALSE(fighter->afterSkillAction);
}

}  // namespace
