// The HTTP GET requests of the Linux host (C_http, C_getHttpRepose). Each request runs on the
// shared curl multi handle within the HTTP time-out; its end is kept as the reply of its id,
// announced with onHttpRepose, and handed out once. A new request under a running id replaces it.
// Owns the running requests (the header and body as they arrive) and the ended replies until read.
// Driven by the Linux backend, which starts requests and reads replies for the client; the shared
// curl poll reports their ends.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/host/curl_multi.h"
#include "platform/host/host.h"

namespace platform::host {

class HttpTransport {
public:
    explicit HttpTransport(CurlMulti& curl);
    // Running requests stop without an event.
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    void get(std::int64_t id, const std::string& url);
    // The ended reply (taken out), not finished yet while running, -1 when nothing will come.
    HttpReply reply(std::int64_t id);

    struct Request;

private:
    void ended(std::int64_t id, CURL* easy, CURLcode result);

    CurlMulti& curl_;
    std::map<std::int64_t, std::unique_ptr<Request>> running_;
    std::map<std::int64_t, HttpReply> finished_;  // ended requests by id, until read
};

}  // namespace platform::host
