// The HTTP GET requests of the Linux host over the shared curl multi handle. Owns the running
// requests and the ended replies until read; started by the backend, ended by the curl poll.
#include "platform/host/http_transport.h"

#include <string_view>

#include "platform/engine/console.h"

namespace platform::host {

struct HttpTransport::Request {
    CURL* easy = nullptr;
    std::string url;
    std::string header;
    std::string body;
    bool tooLarge = false;  // stopped at the document size limit
};

namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<HttpTransport::Request*>(user);
    const size_t length = size * count;
    // Replies are read whole into memory: past the limit the transfer stops.
    if (static_cast<std::int64_t>(request->body.size() + length) > maxDocumentBytes()) {
        request->tooLarge = true;
        return 0;  // curl stops with a write error
    }
    request->body.append(data, length);
    return length;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<HttpTransport::Request*>(user);
    const size_t length = size * count;
    // After a redirect only the last answer's header is kept.
    if (length >= 5 && std::string_view(data, 5) == "HTTP/") request->header.clear();
    request->header.append(data, length);
    return length;
}

}  // namespace

HttpTransport::HttpTransport(CurlMulti& curl) : curl_(curl) {}

HttpTransport::~HttpTransport() {
    for (const auto& [id, request] : running_) curl_.stop(request->easy);
}

void HttpTransport::get(std::int64_t id, const std::string& url) {
    finished_.erase(id);
    if (auto old = running_.find(id); old != running_.end()) {
        curl_.stop(old->second->easy);
        running_.erase(old);
    }
    auto request = std::make_unique<Request>();
    request->url = url;
    CURL* easy = CurlMulti::newEasy(url);
    request->easy = easy;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(millisecondsOf(httpTimeout()).count()));
    running_.emplace(id, std::move(request));
    curl_.start(easy, [this, id](CURL* done, CURLcode result) { ended(id, done, result); });
}

HttpReply HttpTransport::reply(std::int64_t id) {
    if (auto found = finished_.find(id); found != finished_.end()) {
        HttpReply done = std::move(found->second);
        finished_.erase(found);
        return done;
    }
    if (running_.count(id) != 0) return HttpReply{};
    return HttpReply{-1, "", ""};  // unknown, or already read: nothing will come
}

void HttpTransport::ended(std::int64_t id, CURL* easy, CURLcode result) {
    auto found = running_.find(id);
    if (found == running_.end()) return;
    const std::unique_ptr<Request> request = std::move(found->second);
    running_.erase(found);
    if (const std::optional<std::string> failure = transferFailure(easy, result)) {
        const std::string why = request->tooLarge ? "the reply is over " +
                                                        std::to_string(maxDocumentBytes()) +
                                                        " bytes"
                                                  : *failure;
        engine::writeLine("http " + printableAddress(request->url) + " failed: " + why);
        finished_[id] = HttpReply{-1, "", ""};
    } else {
        finished_[id] = HttpReply{0, std::move(request->header), std::move(request->body)};
    }
    postEvent("onHttpRepose", Json::array({id}));
}

}  // namespace platform::host
