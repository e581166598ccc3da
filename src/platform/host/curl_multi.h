// The libcurl side shared by the HTTP requests and the file transfers of the Linux host: one multi
// handle, the options every transfer takes, and the poll that hands each ended transfer back to
// whoever started it.
// Owns the multi handle and every easy handle added to it, with the call that takes its end. The
// buffers, files and events of a transfer belong to its kind (http_transport, file_transfers);
// the Linux backend polls once a frame.
#pragma once
#include <curl/curl.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform::host {

class CurlMulti {
public:
    // Called once the transfer has ended, while its easy handle can still be asked about it.
    using Ended = std::function<void(CURL* easy, CURLcode result)>;

    CurlMulti();
    // Every owner has stopped its transfers by now; a transfer still running is stopped unreported.
    ~CurlMulti();
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    // A new easy handle for the address with the options of every transfer: only web addresses,
    // also after a redirect; this machine's own servers without a proxy; the connect time-out.
    // The kind adds its own callbacks and time-outs, then starts it.
    static CURL* newEasy(const std::string& url);
    // Runs the transfer from the next poll on; this takes the handle over.
    void start(CURL* easy, Ended ended);
    // Takes a running transfer out and frees it, without calling its end.
    void stop(CURL* easy);
    // Moves every transfer on; each one that ended is taken out, its end called (in the order curl
    // reports them) and its handle freed.
    void poll();

private:
    CURLM* multi_ = nullptr;
    std::map<CURL*, Ended> running_;
};

// Why an ended transfer failed: curl's reason, or the status of an answer outside 2xx. Nothing
// when it succeeded.
std::optional<std::string> transferFailure(CURL* easy, CURLcode result);

}  // namespace platform::host
