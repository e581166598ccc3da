/*
 * Keeps one build number in memory and decides where it comes from: load tries the installed
 * update's file, then the settings already held by deploy, then the built-in number. The
 * deployment has to be loaded first, because load reads deploy's settings from memory and does not
 * open that file itself. A reset goes back to the built-in number without reading anything.
 */
#include "client/config.h"
#include "platform/resets.h"

#include "common/system/core.h"
#include "client/deploy.h"
#include "platform/engine/fileutils.h"

namespace config {
namespace {

constexpr std::int64_t shippedVersion = 3001;

std::int64_t& version() {
    static std::int64_t number = shippedVersion;
    return number;
}

// Only a JSON integer counts: 3002 is taken, while 3002.0 and "3002" are treated like an absent
// field.
std::optional<std::int64_t> versionOf(const Json& document) {
    if (!document.is_object()) return std::nullopt;
    const auto found = document.find("scriptsVersion");
    if (found == document.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

}  // namespace

std::int64_t scriptsVersion() { return version(); }

std::int64_t load() {
    // Only an installed update holds one; the packaged build number is in the deployment file.
    const std::string installed = platform::engine::writablePath() + "update/config.json";
    if (platform::engine::isFileExist(installed)) {
        const std::optional<std::string> text = platform::engine::readFile(installed);
        const Json document = platform::readJsonOrDiscarded(text.value_or(""));
        if (const std::optional<std::int64_t> number = versionOf(document)) {
            version() = *number;
            return version();
        }
        common::system::core::print("the installed " + installed +
                                    " holds no whole scriptsVersion; ignoring it");
    }
    version() = versionOf(deploy::state().settings).value_or(shippedVersion);
    return version();
}

void reset() { version() = shippedVersion; }

TAVO_RESET(reset);

}  // namespace config
