#include "support/battle_check_peer.h"

#include <random>

#include "platform/engine/fileutils.h"
#include "support/child_process.h"

namespace support {

std::string freshRegisterText() {
    static constexpr char kSigns[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::string text;
    // sizeof counts the closing null of kSigns, so 37 - 1 leaves the indexes 0 to 35; without the
    // - 1 a null could land in the text.
    for (int i = 0; i < 20; ++i) text += kSigns[source() % (sizeof(kSigns) - 1)];
    return text;
}

BattleCheckPeer::BattleCheckPeer(std::string registerText)
    : registerText_(registerText.empty() ? freshRegisterText() : std::move(registerText)) {
    game_.answerWith("registerBattleServer", [text = registerText_](const Json& envelope) {
        const Json& parameters = envelope.value("parameters", Json::array());
        // Type and size are tested before parameters[0] is read, so a malformed registration gets
        // registerServerFailed instead of an invalid access.
        const bool known = parameters.is_array() && !parameters.empty() &&
                           parameters[0].is_string() && parameters[0].get<std::string>() == text;
        return std::vector<Json>{
            {{"functionName", known ? "registerServerSucceed" : "registerServerFailed"},
             {"parameters", Json::array()}}};
    });
}

Json BattleCheckPeer::settings() const {
    return {{"LISTENPORT", 0},       {"SERVER_IP", "127.0.0.1"},
            {"SERVER_PORT", port()}, {"REGISTER_TEXT", registerText_},
            {"RETRY_PERIOD", 200},   {"TICK_PERIOD", 20}};
}

pid_t BattleCheckPeer::startProgram(const std::string& program, const std::string& folder,
                                    const std::string& resources, const std::string& shellPrefix) {
    // The folder is joined as it stands, so it has to end in "/".
    const std::string file = folder + "battleServer.json";
    platform::engine::writeFile(file, settings().dump(2));
    const std::string environment = resources.empty() ? "" : "TAVO_RES='" + resources + "' ";
    return spawnShell(shellPrefix + environment + "exec '" + program + "' --config '" + file + "'",
                      folder + "battle-server.out");
}

bool BattleCheckPeer::registered() const {
    for (const GameServerStandIn::Received& message : game_.received()) {
        const Json& envelope = message.envelope;
        // Stricter than the constructor's answer, which looks at the first parameter alone: here
        // the list has to be exactly the text and 1.
        if (envelope.is_object() && envelope.value("functionName", "") == "registerBattleServer" &&
            envelope.value("parameters", Json::array()) == Json::array({registerText_, 1}))
            return true;
    }
    return false;
}

void BattleCheckPeer::send(const std::string& functionName, Json parameters) {
    game_.send({{"functionName", functionName}, {"parameters", std::move(parameters)}});
}

std::vector<Json> BattleCheckPeer::replies(const std::string& functionName) const {
    std::vector<Json> found;
    for (const GameServerStandIn::Received& message : game_.received())
        if (message.envelope.is_object() &&
            message.envelope.value("functionName", "") == functionName)
            found.push_back(message.envelope.value("parameters", Json::array()));
    return found;
}

std::vector<std::string> BattleCheckPeer::names() const {
    std::vector<std::string> found;
    // Unnamed messages keep their place as "?", so positions match the order of arrival.
    for (const GameServerStandIn::Received& message : game_.received())
        found.push_back(message.envelope.is_object()
                            ? message.envelope.value("functionName", std::string("?"))
                            : std::string("?"));
    return found;
}

}  // namespace support
