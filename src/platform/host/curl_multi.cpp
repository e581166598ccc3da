// The shared curl multi handle of the Linux host: the options of every transfer and the poll that
// hands ended transfers back to their kind. Owns the multi and the added easy handles; polled by
// the Linux backend each frame.
#include "platform/host/curl_multi.h"

#include <mutex>

#include "platform/host/host.h"

namespace platform::host {
namespace {

void globalCurlInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlMulti::CurlMulti() {
    globalCurlInit();
    multi_ = curl_multi_init();
}

CurlMulti::~CurlMulti() {
    for (const auto& [easy, ended] : running_) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
    }
    running_.clear();
    curl_multi_cleanup(multi_);
}

CURL* CurlMulti::newEasy(const std::string& url) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only plain web addresses, also after a redirect: a reply must not lead to a local file or
    // another protocol.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // This machine's own servers are never reached through a proxy of the environment.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(millisecondsOf(connectTimeout()).count()));
    return easy;
}

void CurlMulti::start(CURL* easy, Ended ended) {
    curl_multi_add_handle(multi_, easy);
    running_.emplace(easy, std::move(ended));
}

void CurlMulti::stop(CURL* easy) {
    if (running_.erase(easy) == 0) return;
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
}

void CurlMulti::poll() {
    if (running_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        auto found = running_.find(easy);
        if (found == running_.end()) continue;
        const Ended ended = std::move(found->second);
        running_.erase(found);
        curl_multi_remove_handle(multi_, easy);
        ended(easy, result);
        curl_easy_cleanup(easy);
    }
}

std::optional<std::string> transferFailure(CURL* easy, CURLcode result) {
    if (result != CURLE_OK) return std::string(curl_easy_strerror(result));
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200 && status < 300) return std::nullopt;
    return "status " + std::to_string(status);
}

}  // namespace platform::host
