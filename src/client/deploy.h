// The deployment switches: the build kind (from the `release` record), the update server's base
// address and the image encoding derived from it, and every other value that differs between
// deployments, read at start from the deployment file (res/deploy.json unless the environment's
// TAVO_DEPLOY names another). Keys and shared secrets (`syskey`, `initUSerPsw`, cipher keys, ...)
// are settings of the same file; nothing here prints a value. Owns these values for the run; the
// start-up script loads it, and the few values the table allows are replaced later by their
// owners (`updateDownLoadURL`, `version`, `musicVolume`, `effectVolume`).
#pragma once
#include <optional>
#include <string>

#include "platform/json.h"
#include "client/release.h"

namespace deploy {

struct State {
    release::Record releaseModule;
    bool release = true;
    bool isappstore = false;
    bool isSelfServer = false;

    std::string updateDownLoadURL;
    int isImageEncoded = 1;
    int defalutConnect = 1;
    std::string splitURLChar = "/";
    std::string version = "1.0.0";
    bool audioMusic = true;
    bool audioEffect = true;
    double musicVolume = 1;
    double effectVolume = 1;
    bool debugBattle = false;
    bool skipAllGuide = false;
    std::string appstore = "Sandbox";
    std::string initUSerPsw;

    // Set and never read, kept because other builds look for them.
    bool ClientGameGlag = true;
    bool Debug = true;
    bool notWriteFile = false;
    bool fastGame = true;
    int canal = 1;
    std::optional<std::string> initUserName = std::string();

    Json settings = Json::object();  // the whole deployment document as read
};

State& state();

// The deployment file in use: TAVO_DEPLOY when set, else the packaged res/deploy.json.
std::string deploymentPath();

// Reads the deployment document and sets every value. A missing or malformed file is reported
// (without its content) and leaves the built-in defaults; false then.
bool load();
// Sets every value from a document already read (tests and load).
void apply(const Json& deployment);

// A deployment setting by name as text (addresses, keys): nothing when absent or not a text.
std::optional<std::string> setting(const std::string& name);

// The address of the update host and of the self-hosted file server, each ending in "/".
std::string updateHostAddress();
std::string selfServerAddress();

void reset();

}  // namespace deploy
