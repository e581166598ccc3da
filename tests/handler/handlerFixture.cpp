// The members of the handler modules' fixture, compiled once for all its test files.
#include "handler/handlerFixture.h"

namespace handlerTest {

// The base set-up runs first, and load() comes after the client flag and the log folder are set.
void HandlerFixture::SetUp() {
    ScreenPlatform::SetUp();
    common::system::core::setIsClient(true);
    common::system::core::setRunningLogFolder(writable);
    common::system::core::load();
    popup::Screens screens;
    // Message boxes go into the same `log` as recorded events, so one comparison can check their
    // order.
    screens.messageBox = [this](const std::string& text, const popup::MessageBox&) {
        log.push_back("alert " + text);
    };
    popup::install(std::move(screens));
}

void HandlerFixture::registerModule(const common::system::core::HandlerTable& table) {
    for (const auto& named : table) common::system::core::regListner(named.name, named.function);
}

void HandlerFixture::record(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // `name` is captured by value because the listener runs after the loop has ended.
        logic::event::listen(name, [this, name](const std::vector<Json>& args) {
            log.push_back(args.empty() ? name : name + " " + Json(args).dump());
        });
    }
}

void HandlerFixture::deliver(const std::string& name, const Json& parameters) {
    // deliver("onBack", []) passes the text {"functionName":"onBack","parameters":[]}.
    common::system::core::L_onRPC(Json{{"functionName", name}, {"parameters", parameters}}.dump());
}

}  // namespace handlerTest
