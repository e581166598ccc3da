// The file transfers of the Linux host: downloads (C_download) of a file into the writable folder.
// A download is written to "<name>.part" and renamed into place once complete, so an error keeps
// the old copy; it reports onProgress as the percentage grows, then onDownload with its size or
// onDownloadError. It fails when it stalls for the HTTP time-out, not when it is long.
// Uploads join here as a kind of their own: a read callback over the local file, progress with a
// negative index, and their own end events.
// Owns the running downloads and their open part files. Driven by the Linux backend, which starts
// them for the client; the shared curl poll reports their progress and ends.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/host/curl_multi.h"

namespace platform::host {

class FileTransfers {
public:
    explicit FileTransfers(CurlMulti& curl);
    // Running downloads stop without an event; their part files are removed.
    ~FileTransfers();
    FileTransfers(const FileTransfers&) = delete;
    FileTransfers& operator=(const FileTransfers&) = delete;

    // Fetches base + path into the local name (the path when empty), confined to the writable
    // folder; a name that leaves it is refused with onDownloadError on a later frame.
    void download(const std::string& base, const std::string& path, int type, int index,
                  const std::string& localName);

    struct Download;

private:
    void ended(CURL* easy, CURLcode result);

    CurlMulti& curl_;
    std::map<CURL*, std::unique_ptr<Download>> downloads_;
};

}  // namespace platform::host
