// A fresh start-up script over the fake host: a deployment of its own, its requests going out
// through the HTTP unit to the fake host and answered by the test, the tutorial-step uploads seen
// as the requests they send to the login server, the tips of the real progress overlay recorded in
// order, and the hand-over stopped before the game start (counted instead).
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "json_print.h"
#include "platform/json.h"
#include "support/fresh_platform.h"
#include "startup/updateManager.h"

namespace updateTest {

// The download types of a build's file list and of one of its files.
inline constexpr int kList = 7;
inline constexpr int kFile = 8;

struct Request {
    std::int64_t id = 0;
    std::string url;
};

class StartFixture : public support::FreshPlatform {
protected:
    void SetUp() override;

    // Loads the script on the given platform ("Windows" unless given).
    void start(const std::string& platformName = "Windows");
    // The deployment the fixture uses; tests may change it before start().
    Json deployment;

    // The requests asked of the HTTP unit and not yet answered or cancelled, oldest first; the
    // tutorial-step uploads are left out (guideSteps() has them).
    std::vector<Request> requests() const;
    // The steps the tutorial-step uploads reported, in order.
    std::vector<int> guideSteps() const;
    // Answers the oldest unanswered request whose url ends with the given text.
    void answer(const std::string& urlEnd, const std::string& body, bool ok = true);
    void answerJson(const std::string& urlEnd, const Json& body);
    bool asked(const std::string& urlEnd) const;
    // Stores a downloaded file as the host would and tells the script it arrived.
    void arrive(int type, const std::string& name, const std::string& content = "x");
    // The paths of the downloads of one type, in order.
    std::vector<std::string> downloadsOf(int type) const;
    std::string readWritable(const std::string& relative) const;
    void writeWritable(const std::string& relative, const std::string& content) const;
    // A journal of 12 files of which the first 5 arrived.
    void interruptedJournal() const;

public:
    // The server list and update list of the common cases.
    static Json serverListDoc(std::int64_t maxBuild);
    static Json updateListDoc(const std::vector<std::int64_t>& builds, int engineBuild = 1);

protected:
    std::vector<std::string> tips;  // every tips text of the progress overlay, in order
    int gameStarts = 0;
    std::vector<std::string> alerts;
    std::vector<std::function<void()>> retries;
};

// Installed 3001, newest 3004.
class UpdateFixture : public StartFixture {
protected:
    // Starts and answers the server list and an update list naming the given builds.
    void toFileLists(const std::vector<std::int64_t>& builds);
    static std::string list(const Json& entries) { return entries.dump(); }
};

}  // namespace updateTest
