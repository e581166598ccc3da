// The downloads of the Linux host over the shared curl multi handle, written to a part file and
// renamed into place. Owns the running downloads and their files; started by the backend, moved on
// and ended by the curl poll.
#include "platform/host/file_transfers.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"

namespace platform::host {

struct FileTransfers::Download {
    CURL* easy = nullptr;
    std::string url;
    int type = 0;
    int index = 0;
    std::string name;      // the local name as the client gave it (relative to the writable folder)
    std::string fullPath;  // confined to the writable folder
    std::string partPath;  // written first, renamed into place once complete
    std::FILE* file = nullptr;
    std::int64_t bytes = 0;
    int lastPercent = -1;
    bool tooLarge = false;  // stopped at the download size limit
};

namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* download = static_cast<FileTransfers::Download*>(user);
    if (download->bytes + static_cast<std::int64_t>(size * count) > maxDownloadBytes()) {
        download->tooLarge = true;
        return 0;  // curl stops with a write error
    }
    const size_t written = std::fwrite(data, 1, size * count, download->file);
    download->bytes += static_cast<std::int64_t>(written);
    return written;  // short: curl stops with a write error
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* download = static_cast<FileTransfers::Download*>(user);
    if (total <= 0) return 0;
    const int percent =
        static_cast<int>(std::floor(static_cast<double>(now) * 100.0 / static_cast<double>(total)));
    if (percent > download->lastPercent) {
        download->lastPercent = percent;
        postEvent("onProgress", Json::array({download->type, download->index, percent}));
    }
    return 0;
}

}  // namespace

FileTransfers::FileTransfers(CurlMulti& curl) : curl_(curl) {}

FileTransfers::~FileTransfers() {
    for (const auto& [easy, download] : downloads_) {
        curl_.stop(easy);
        std::fclose(download->file);
        engine::removeFile(download->partPath);
    }
}

void FileTransfers::download(const std::string& base, const std::string& path, int type,
                             int index, const std::string& localName) {
    const std::string name = localName.empty() ? path : localName;
    const std::optional<std::string> full = engine::confinedWritablePath(name);
    if (!full) {  // the refusal is printed by the confinement helper
        postEvent("onDownloadError", Json::array({type, name, index}));
        return;
    }
    const std::filesystem::path target(*full);
    if (target.has_parent_path()) engine::makeDirectories(target.parent_path().string());
    auto download = std::make_unique<Download>();
    download->url = base + path;
    download->type = type;
    download->index = index;
    download->name = name;
    download->fullPath = *full;
    download->partPath = *full + ".part";
    // A new file: never through a symbolic link planted in place of the part file, never into a
    // file someone else holds open.
    const int fd = engine::openNewFile(download->partPath);
    download->file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !download->file) ::close(fd);
    if (!download->file) {
        engine::writeLine("download of " + name + " failed: cannot write " + download->partPath);
        postEvent("onDownloadError", Json::array({type, name, index}));
        return;
    }
    CURL* easy = CurlMulti::newEasy(download->url);
    download->easy = easy;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, download.get());
    // A download may be large: it fails when it stalls for the time-out, not when long.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(httpTimeout())));
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, download.get());
    downloads_.emplace(easy, std::move(download));
    curl_.start(easy, [this](CURL* done, CURLcode result) { ended(done, result); });
}

void FileTransfers::ended(CURL* easy, CURLcode result) {
    auto found = downloads_.find(easy);
    if (found == downloads_.end()) return;
    const std::unique_ptr<Download> download = std::move(found->second);
    downloads_.erase(found);
    const std::optional<std::string> failure = transferFailure(easy, result);
    const bool closed = std::fclose(download->file) == 0;
    download->file = nullptr;
    std::error_code renameError;
    if (!failure && closed)
        std::filesystem::rename(download->partPath, download->fullPath, renameError);
    if (failure || !closed || renameError) {
        engine::removeFile(download->partPath);
        const std::string why =
            download->tooLarge ? "the file is over " + std::to_string(maxDownloadBytes()) + " bytes"
            : failure          ? *failure
                               : "cannot store " + download->name;
        engine::writeLine("download " + printableAddress(download->url) + " failed: " + why);
        postEvent("onDownloadError",
                  Json::array({download->type, download->name, download->index}));
        return;
    }
    postEvent("onDownload",
              Json::array({download->type, download->name, download->index, download->bytes}));
}

}  // namespace platform::host
