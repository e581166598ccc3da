// The members of the battle handlers' fixture, compiled once for all its test files.
#include "handler/battleFixture.h"

#include <utility>

#include "common/template/data/battleChapter.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "logic/event.h"
#include "platform/host/host.h"
#include "scene/arena.h"
#include "scene/arenaConfirm.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "support/table_rows.h"

namespace battleHandlerTest {

namespace {

// Turns what the handlers ask of the screens into plain text that tests can compare. SetUp puts
// recorders behind the popup seam and three events, and each appends its line to the call list as
// it happens. The arena pairing has no such hook, so it is read from state after the handler has
// run. The other helpers open screens, install small tables or read back the sent envelopes.
std::string joined(const handlers::Args& args) {
    std::string text;
    for (const Json& value : args) text += " " + value.dump();
    return text;
}

}  // namespace

void BattleHandlerTest::SetUp() {
    ScreenPlatform::SetUp();
    popup::Screens popups;
    popups.messageBox = [this](const std::string& text, popup::MessageBox box) {
        std::string line = "alert " + text;
        if (box.okStr) line += " ok=" + *box.okStr;
        if (box.cancelStr) line += " cancel=" + *box.cancelStr;
        calls.push_back(line);
        // Moved last, once the texts have been read for the line. Tests run the kept okFunc or
        // cancelFunc to play a button press.
        lastBox = std::move(box);
    };
    popups.openSpinner = [this](bool) { calls.push_back("spinner"); };
    popups.changeScene = [this](int id) { calls.push_back("scene " + std::to_string(id)); };
    popup::install(std::move(popups));
    for (const char* name : {"LOADINGMIN_CHANGE", "LOADINGMIN_CHANGE_NOW", "PVP_CNT_CHANGE"}) {
        const std::string event = name;
        logic::event::listen(event, [this, event](const std::vector<Json>& args) {
            calls.push_back("event " + event + joined(args));
        });
    }

}

void BattleHandlerTest::collectScreenCalls() {
    const scene::arenaConfirm::Pairing& now = scene::arenaConfirm::pairing();
    const handlers::Args pairing{now.self, now.opponent, now.lv};
    // Handing over the same pairing twice adds one line only.
    if (pairing != shownPairing) {
        calls.push_back("arena pairing" + joined(pairing));
        shownPairing = pairing;
    }
}

void BattleHandlerTest::setArenaOpen(bool open) {
    // Leaving first means that opening starts from a closed hub, even when an earlier case left it
    // open.
    scene::arena::exit();
    if (open) scene::arena::create(platform::engine::Node::create());
}

void BattleHandlerTest::setChapterListOpen(bool open, bool mainLine) {
    scene::battlequest::exit();
    if (!open) return;
    // The view is set before create, so the list is built with it already chosen.
    scene::battlequest::setZhuxian(mainLine);
    scene::battlequest::create(platform::engine::Node::create());
}

void BattleHandlerTest::installCampaign() {
    auto& tables = common::template_::data::gametemplate::gameTemplate();
    tables.add(support::tableFromObjects(
        support::withoutCheck(common::template_::data::battleChapter::schema()),
        Json::array({{{"id", 1}, {"type", 1}, {"zodiac", 2}, {"name", "第一章"}},
                     {{"id", 3}, {"type", 3}, {"useItem", 1001}, {"duration", 1}, {"name", "物资关"}}})));
    tables.add(support::tableFromObjects(
        support::withoutCheck(common::template_::data::battlePoint::schema()),
        Json::array({{{"id", 1}, {"groupId", 1}}})));
}

std::vector<std::string> BattleHandlerTest::sent() const {
    std::vector<std::string> texts;
    for (const auto& envelope : platform::host::fakeBackend().sent) {
        // Parsing and dumping again evens out the spacing, so expected texts can be written
        // compactly.
        texts.push_back(Json::parse(envelope.text).dump());
    }
    return texts;
}

void BattleHandlerTest::installStaminaLevels() {
    Json rows = Json::array();
    for (int lv = 1; lv <= 3; ++lv) {
        // Level 2 gets exp 100 and active 20, so 150 experience lies in level 2 with 20 stamina at
        // most.
        rows.push_back(Json{{"id", lv}, {"lv", lv}, {"exp", 100 * (lv - 1)}, {"active", lv * 10}});
    }
    common::template_::data::gametemplate::Registry registry;
    registry.add(support::tableFromObjects(common::template_::data::exp::schema(), rows));
    // The adopted registry holds just this table, so a test adds further tables after this call.
    common::template_::data::gametemplate::adopt(std::move(registry));
}

}  // namespace battleHandlerTest
