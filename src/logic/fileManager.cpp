#include "logic/fileManager.h"

#include <sstream>
#include <vector>

#include "common/system/core.h"
#include "common/template/listtext.h"
#include "platform/engine/fileutils.h"

namespace logic::fileManager {

namespace {

namespace core = common::system::core;
namespace files = platform::engine;

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

}  // namespace

State& state() {
    static State current;
    return current;
}

void clearFile() { clearFile(core::localTime()); }

void clearFile(double now) {
    State& cache = state();
    cache.path = files::writablePath();
    cache.journalPath = cache.path + kJournalName;
    const std::string journal = files::readFile(cache.journalPath).value_or("");
    std::string kept;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> values = words(line);
        if (values.size() < 2) continue;
        const std::string& name = values[0];
        const auto stored = common::template_::listtext::toNumber(values[1]);
        const auto size = values.size() > 2 ? common::template_::listtext::toNumber(values[2])
                                            : std::optional<double>();
        std::string why;
        // The names come from the media servers: one that would leave the folder is dropped
        // from the journal and never touched on disk.
        if (!files::isSafeRelativePath(name, &why) || name == kJournalName) {
            core::print("fileManager refused cached file", name, why);
            continue;
        }
        if (!stored) {
            core::print("fileManager dropped journal line without a time for", name);
            continue;
        }
        const double age = now - *stored;
        const bool old = age > kKeepSeconds;
        const bool oldAndLarge = age > kKeepLargeSeconds && size && *size > kLargeBytes;
        if (old || oldAndLarge) {
            files::removeFile(cache.path + name);
            continue;
        }
        cache.hash[name] = true;
        kept += line + "\n";
    }
    if (kept.empty()) {
        files::removeFile(cache.journalPath);
    } else if (!files::writeFile(cache.journalPath, kept)) {
        core::print("fileManager could not rewrite", kJournalName);
    }
}

void reset() { state() = State{}; }

}  // namespace logic::fileManager
