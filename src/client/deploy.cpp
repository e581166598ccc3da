/*
 * Turns one JSON document into the process-wide State and passes the size limits and the cipher
 * key on to the host. load reads and parses the file and hands it to apply, which starts from a
 * fresh State, keeps the whole document in settings, fills the typed fields through take and
 * derives the download address and image encoding from the build kind. setting and the two address
 * functions look into settings on each call, so they find nothing until apply has run. A failed
 * load still runs apply with an empty object, so the host gets its values in that case too.
 */
#include "client/deploy.h"
#include "platform/resets.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"

namespace deploy {
namespace {

State& mutableState() {
    static State instance;
    return instance;
}

// Adds the slash only where it is missing, so "host/a" and "host/a/" both give "host/a/"; an empty
// address stays empty.
std::string withSlash(std::string address) {
    if (!address.empty() && address.back() != '/') address += '/';
    return address;
}

// Copies a setting into the field only when its JSON type fits T. An absent name leaves the field
// alone without a word; a wrong type leaves it alone and prints the setting's name. The bool
// branch has to stand before the integral one, because bool is an integral type too and would
// otherwise be read as a number.
template <typename T>
void take(const Json& document, const char* name, T& field) {
    const auto found = document.find(name);
    if (found == document.end()) return;
    bool fits = false;
    if constexpr (std::is_same_v<T, bool>) {
        fits = found->is_boolean();
        if (fits) field = found->get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        fits = found->is_string();
        if (fits) field = found->get<T>();
    } else if constexpr (std::is_integral_v<T>) {
        // A whole number in the field's range: a cast of 1e30 or 2.5 would be undefined or wrong.
        const std::optional<std::int64_t> whole =
            found->is_number() ? common::template_::wholeNumber(*found) : std::nullopt;
        // With a 32-bit int, 3000000000 is whole but above the maximum of 2147483647, so an int
        // field keeps its default; a 64-bit field takes it.
        fits = whole && *whole >= std::numeric_limits<T>::min() &&
               *whole <= std::numeric_limits<T>::max();
        if (fits) field = static_cast<T>(*whole);
    } else {
        // An integer fits a floating-point field as well: a volume written as 1 is read as 1.0.
        fits = found->is_number();
        if (fits) field = found->get<T>();
    }
    if (!fits) {
        // Named, never shown: the value may be a key.
        common::system::core::print(std::string("deployment setting ") + name +
                                    " has the wrong type; keeping its default");
    }
}

}  // namespace

State& state() { return mutableState(); }

std::string deploymentPath() {
    // A variable that is set but empty counts as unset.
    if (const char* path = std::getenv("TAVO_DEPLOY"); path && *path) return path;
    return platform::engine::resourceRoot() + "deploy.json";
}

// A value of another type is treated like an absent one: the number 5 answers nothing, not "5".
std::optional<std::string> setting(const std::string& name) {
    const Json& settings = mutableState().settings;
    const auto found = settings.find(name);
    if (found == settings.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::string updateHostAddress() { return withSlash(setting("updateHost").value_or("")); }
std::string selfServerAddress() { return withSlash(setting("selfServer").value_or("")); }

// Rebuilds the State from nothing, so a value this document lacks goes back to its default, even
// one that another unit has replaced during the run.
void apply(const Json& deployment) {
    State& current = mutableState();
    current = State{};
    current.settings = deployment.is_object() ? deployment : Json::object();
    // This is the stored copy, not the argument, so a deployment that is not an object is read as
    // an empty one from here on.
    const Json& document = current.settings;

    // The build kind: a deployment without its release record is a plain release build.
    current.releaseModule = release::load(document).value_or(release::Record{});
    current.release = current.releaseModule.release;
    current.isappstore = current.releaseModule.appstore;
    current.isSelfServer = current.releaseModule.isSelfServer;

    take(document, "defalutConnect", current.defalutConnect);
    take(document, "splitURLChar", current.splitURLChar);
    take(document, "version", current.version);
    take(document, "audioMusic", current.audioMusic);
    take(document, "audioEffect", current.audioEffect);
    take(document, "musicVolume", current.musicVolume);
    take(document, "effectVolume", current.effectVolume);
    take(document, "debugBattle", current.debugBattle);
    take(document, "skipAllGuide", current.skipAllGuide);
    take(document, "appstore", current.appstore);
    take(document, "initUSerPsw", current.initUSerPsw);

    // How much an HTTP reply and a download may hold.
    std::int64_t maxDocumentBytes = platform::host::kDefaultMaxDocumentBytes;
    // Both locals start at the host's defaults, so an absent or wrongly typed setting sends the
    // default on and replaces a limit set by an earlier apply.
    std::int64_t maxDownloadBytes = platform::host::kDefaultMaxDownloadBytes;
    take(document, "maxDocumentBytes", maxDocumentBytes);
    take(document, "maxDownloadBytes", maxDownloadBytes);
    for (auto [name, bytes] : {std::pair{"maxDocumentBytes", &maxDocumentBytes},
                               std::pair{"maxDownloadBytes", &maxDownloadBytes}}) {
        if (*bytes > 0) continue;
        common::system::core::print(std::string("deployment setting ") + name +
                                    " is not above 0; keeping its default");
    }
    platform::host::setMaxDocumentBytes(maxDocumentBytes);
    platform::host::setMaxDownloadBytes(maxDownloadBytes);

    // The host enciphers with the deployment's key; it never comes from the source, and a
    // deployment without one has none (enciphered frames and strings are then refused).
    if (const auto key = document.find("cipherKey"); key != document.end() && !key->is_string()) {
        common::system::core::print(
            "deployment setting cipherKey is not a text; no key is set (enciphered frames and "
            "strings are refused)");
    }
    platform::host::setCipherKey(setting("cipherKey").value_or(""));

    if (current.release) {
        // With an updateHost of "host/a" a release build gets "host/a/new2/". A self-server
        // release uses the selfServer address with no folder added, and a build that is not a
        // release uses that address plus "self/".
        current.updateDownLoadURL =
            current.isSelfServer ? selfServerAddress() : updateHostAddress() + "new2/";
        current.isImageEncoded = 1;
        // Has to come after the fields are taken, since it overrides a debugBattle of true in the
        // document.
        current.debugBattle = false;
    } else {
        current.updateDownLoadURL = selfServerAddress() + "self/";
        current.isImageEncoded = 0;
    }
}

bool load() {
    const std::string path = deploymentPath();
    const std::optional<std::string> text = platform::engine::readFile(path);
    if (!text) {
        common::system::core::print("cannot read the deployment file " + path);
        apply(Json::object());
        return false;
    }
    Json document = platform::readJsonOrDiscarded(*text);
    if (document.is_discarded() || !document.is_object()) {
        // The parser's message quotes the text it stopped at, which may be a key: say only where.
        common::system::core::print("the deployment file " + path + " is not a JSON object");
        apply(Json::object());
        return false;
    }
    apply(document);
    return true;
}

// Touches the State alone: the limits and the key that apply passed to the host are not set back
// here.
void reset() { mutableState() = State{}; }

TAVO_RESET(reset);

}  // namespace deploy
