// The members of the "others" handlers' fixture, compiled once for all its test files.
#include "handler/othersFixture.h"

namespace othersTest {

void OthersTest::SetUp() {
    FreshPlatform::SetUp();
    globals::state().NETWORK_TYPE = 2;
    popup::Screens popups;
    popups.messageBox = [this](const std::string& text, const popup::MessageBox& box) {
        calls.push_back("alert " + text + (box.okStr ? " ok=" + *box.okStr : ""));
        lastButtons = box;
    };
    popups.roomSceneOpen = [this] { return room; };
    popup::install(std::move(popups));
    others::Screens& s = others::screens();
    s.showHomePage = [this] { calls.push_back("homepage"); };
    s.onTopFive = [this](const std::vector<Json>& list) {
        calls.push_back("onTopFive " + std::to_string(list.size()));
        return std::vector<Json>(list.rbegin(), list.rend());
    };
    s.updateSysByTime = [this] { calls.push_back("updateSysByTime"); };
    s.setShowList = [this](const std::string& text) { calls.push_back("showList " + text); };
    s.chatAddToList = [this](const Json& line) { calls.push_back("chatAdd " + line.dump()); };
    s.updateTopList = [this] { calls.push_back("updateTopList"); };
    s.createTop = [this](const Json& line, bool isAll) {
        calls.push_back(std::string("createTop ") + (isAll ? "all " : "") + line.dump());
    };
    s.createBottom = [this](const Json& line) { calls.push_back("createBottom " + line.dump()); };
    s.systemAddToList = [this](const Json& entry) {
        calls.push_back("systemAdd " + entry.dump());
    };
    s.openSystemList = [this] { calls.push_back("openSystemList"); };
    s.showBanner = [this](const std::string& text) { calls.push_back("banner " + text); };
    s.lotteryOpen = [this] { return lottery; };
}

void OthersTest::record(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        event::listen(name, [this, name](const std::vector<Json>& args) {
            events.push_back(args.empty() ? name : name + " " + args[0].dump());
        });
    }
}

std::vector<std::string> OthersTest::sentNames() const {
    std::vector<std::string> names;
    for (const auto& sent : platform::host::fakeBackend().sent) {
        names.push_back(Json::parse(sent.text).dump());
    }
    return names;
}

}  // namespace othersTest
