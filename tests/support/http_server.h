// A stand-in HTTP server for tests (update, login and media servers): it listens on 127.0.0.1 on
// an ephemeral port, serves the files of a folder under "/" and scripted replies by path, and
// records every request. It runs on threads of its own; every method may be called from the test.
//
//     support::HttpStandIn server(folder);                      // "" = no folder
//     server.reply("/login", 200, R"({"errCode":0})");          // scripted: before the folder
//     server.hold("/slow");  ...  server.release("/slow");      // choose the completion order
//     logic::http::request(server.base() + "login?type=102", callback);
//     support::pumpUntil([&] { return server.requestCount("/login") == 1; });
//     server.requests()[0].params.at("type") == "102";
//
// A path without a scripted reply or a file answers 404. Scripted replies run on the server's
// threads. Each connection serves one request, so the stop never waits for an idle client.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace support {

class HttpStandIn {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        std::map<std::string, std::string> headers;
    };
    struct Request {
        std::string path;                           // without the query
        std::string target;                         // as sent, query included
        std::map<std::string, std::string> params;  // the query, decoded
    };

    explicit HttpStandIn(const std::string& folder = "");
    ~HttpStandIn();
    HttpStandIn(const HttpStandIn&) = delete;
    HttpStandIn& operator=(const HttpStandIn&) = delete;

    int port() const;
    std::string base() const;  // "http://127.0.0.1:<port>/"

    // A later reply for a path replaces the earlier.
    void reply(const std::string& path, Reply reply);
    void reply(const std::string& path, int status, std::string body,
               std::string contentType = "application/json");
    void replyWith(const std::string& path, std::function<Reply(const Request&)> reply);
    // Requests of the path wait (unanswered) until release; the server's stop releases them too.
    void hold(const std::string& path);
    void release(const std::string& path);

    std::vector<Request> requests() const;
    std::size_t requestCount(const std::string& path) const;
    std::size_t waitingCount(const std::string& path) const;  // held requests now waiting

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace support
