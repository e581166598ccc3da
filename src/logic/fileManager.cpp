/*
 * Keeps a table of cached files in step with a journal on disk, and passes downloads and uploads
 * through one shared State. clearFile reads the journal, deletes what has aged out and writes back
 * the rest; addFile appends new lines to the same journal. download marks a name as in flight, and
 * the host's answer arrives at onDownload, which checks, records and may announce the file, or at
 * onDownloadError, which frees the name. Upload jobs wait apart, in one queue per type.
 */
#include "logic/fileManager.h"
#include "platform/resets.h"

#include <sstream>
#include <vector>

#include "common/system/core.h"
#include "common/template/listtext.h"
#include "logic/event.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/texture.h"
#include "platform/host/host.h"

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
        // Without a size, or with one that does not read as a number, only the longer age limit
        // can delete the file.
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
        // With now 1,000,000 and a stored time of 800,000 the age is 200,000: a file of 300,000
        // bytes is deleted, one of 100,000 stays. The comparisons are strict, so an age of exactly
        // 345,600 does not count as old, and a time later than now gives a negative age and keeps
        // the file.
        const double age = now - *stored;
        const bool old = age > kKeepSeconds;
        const bool oldAndLarge = age > kKeepLargeSeconds && size && *size > kLargeBytes;
        if (old || oldAndLarge) {
            files::removeFile(cache.path + name);
            continue;
        }
        cache.hash[name] = true;
        // The line goes back as it was read, so the stored time is unchanged and the age keeps
        // counting from it at the next trim.
        kept += line + "\n";
    }
    if (kept.empty()) {
        files::removeFile(cache.journalPath);
    } else if (!files::writeFile(cache.journalPath, kept)) {
        core::print("fileManager could not rewrite", kJournalName);
    }
}

bool safeName(std::string_view name, std::string_view what) {
    std::string why;
    if (!files::isSafeRelativePath(name, &why)) {
        core::print("fileManager refused the file name", std::string(name), "for", std::string(what),
                    "(" + why + ")");
        return false;
    }
    // Walks the pieces between slashes. "a//b" gives "a" and then an empty piece, and "a/" ends in
    // an empty one, so both are refused. For the last piece end is npos, and substr cuts the
    // oversized length to what is left.
    for (std::size_t start = 0;;) {
        const std::size_t end = name.find('/', start);
        const std::string_view piece = name.substr(start, end - start);
        if (piece.empty() || piece == ".") {
            core::print("fileManager refused the file name", std::string(name), "for",
                        std::string(what), "(an empty or \".\" piece)");
            return false;
        }
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<std::string> filePath(std::string_view name) {
    if (!safeName(name, "opening")) return std::nullopt;
    return files::writablePath() + std::string(name);
}

void download(const std::string& base, const std::string& name, int type, int index,
              const std::string& writePath) {
    if (!safeName(name, "download")) return;
    State& cache = state();
    // The lookup adds a false entry for a new name, which the next line turns true. It is set
    // before the host is called, so a failure reported from within that call can still free the
    // name.
    if (cache.downloadingMap[name]) return;
    cache.downloadingMap[name] = true;
    platform::host::C_download(base, name, type, index, writePath);
}

void addFile(const std::string& name, std::int64_t bytes) {
    if (bytes <= 0 || !safeName(name, "the record")) return;
    State& cache = state();
    // The path is empty until clearFile has run; a file recorded before that still finds its
    // journal.
    if (cache.journalPath.empty()) cache.journalPath = files::writablePath() + kJournalName;
    cache.hash[name] = true;
    const std::string line = name + " " + core::numberText(core::localTime()) + " " +
                             std::to_string(bytes) + "\n";
    if (!files::appendFile(cache.journalPath, line))
        core::print("fileManager could not write", kJournalName, "for", name);
}

namespace {

// A downloaded picture must load; anything else passes.
bool checkImageFileLegal(const std::string& name) {
    const std::size_t first = name.find(".jpg");
    // Only a single ".jpg" asks for the load test: "a.jpg" is loaded, while "a.png" and
    // "a.jpg.jpg" pass unchecked.
    if (first == std::string::npos || name.find(".jpg", first + 1) != std::string::npos)
        return true;
    const std::optional<std::string> full = filePath(name);
    return full && platform::engine::textureCache().addImage(*full) != nullptr;
}

}  // namespace

void onDownload(int kind, const std::string& name, int index, std::int64_t bytes) {
    (void)index;
    if (!safeName(name, "a finished download")) return;
    if (!checkImageFileLegal(name)) {
        core::print("fileManager: the downloaded picture", name, "does not load; not kept");
        state().downloadingMap.erase(name);
        return;
    }
    // This comes after the picture check, so a picture of these kinds that does not load is still
    // rejected, but before addFile, so none of them enters the journal or the table.
    if (kind >= 5 && kind <= 8) return;  // the start-up update's own files
    addFile(name, bytes);
    // The feed kinds 1 to 4 are the room scene's, which is not built yet.
    if (kind >= 1 && kind <= 4) return;
    // Pushed after the record, so listeners find the name in the table already. With a byte count
    // of 0 or less addFile records nothing, yet the event still goes out.
    logic::event::pushEvent(name);
}

void onDownloadError(int kind, const std::string& name, int index) {
    (void)kind;
    (void)index;
    state().downloadingMap.erase(name);
    logic::event::pushEvent("DOWNLOAD_ERROR" + name);
}

// std::move is only a cast here; the job is emptied inside push_back, after its type has picked
// the queue.
void insertUpload(UploadJob job) { state().uploads[job.type].push_back(std::move(job)); }

std::optional<UploadJob> takeUpload(int type) {
    // Uses find, so asking for an unknown type creates no queue. A queue emptied earlier stays in
    // the map, hence the second test.
    auto found = state().uploads.find(type);
    if (found == state().uploads.end() || found->second.empty()) return std::nullopt;
    UploadJob job = std::move(found->second.front());
    found->second.pop_front();
    return job;
}

void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace logic::fileManager
