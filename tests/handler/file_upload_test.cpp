// The host's recorder and upload events: the recording result and the end of playback reach the
// screens as events, and a finished upload takes the file id's local name in the cache before its
// kind's screen hears of it. The server's file ids hand queued uploads to the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/globals.h"
#include "handler/file.h"
#include "handlerFixture.h"
#include "logic/fileManager.h"
#include "logic/userdata.h"
#include "platform/engine/fileutils.h"
#include "platform/host/fake_backend.h"

namespace {

namespace files = platform::engine;

// Events and alerts land in one log, so comparing the log also fixes their order. Host events go
// in through fire and server answers through deliver; both end in the same module and share the
// upload queue of the file manager.
class fileUpload_events : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        registerModule(handler::file::exports());
        record({"STOP_AUDIO_RECORDER", "PLAY_NEXT_RECORD", "UPLOAD_PERSONAL_PHOTO",
                "BACKGROUND_CHANGE", "HEAD_ICON_CHANGE", "DEFAULT_PHOTO_CHANGE",
                "OPEN_FUNCTION_CHANGE"});
        // With this setting the pieces of an id are joined to a flat name: f/up.dat is kept in the
        // cache as f_up.dat, with no folder to create.
        deploy::state().splitURLChar = "_";
    }
    // A host event, as the host's entry hands it to the module.
    void fire(const std::string& name, const Json& args) {
        // The arguments must be a JSON array, because it is unpacked into the handler's parameter
        // list; get throws on other types.
        for (const auto& entry : handler::file::exports()) {
            if (entry.name == name) return entry.function(args.get<std::vector<Json>>());
        }
        FAIL() << name << " is not exported";
    }
    // A recorded or picked file in the writable folder.
    std::string made(const std::string& name) {
        // The folder matters: the upload handlers move or delete a file only when it lies under
        // the writable path, so a test that expects either has to create its file here.
        const std::string path = files::writablePath() + name;
        EXPECT_TRUE(files::writeFile(path, "data"));
        return path;
    }
};

TEST_F(fileUpload_events, theRecorderAndThePlayerReachTheScreensAsEvents) {
    fire("onStopAudioRecorder", Json::array({true, "/w/rec.amr", 4}));
    fire("onPlayNextRecord", Json::array());
    ASSERT_EQ(log.size(), 2u);
    // The three arguments are gathered into one object before the push. A push without arguments
    // is logged as the bare event name, as the next line expects.
    EXPECT_EQ(log[0],
              R"(STOP_AUDIO_RECORDER [{"isSuccess":true,"fullPath":"/w/rec.amr","seconds":4}])");
    EXPECT_EQ(log[1], "PLAY_NEXT_RECORD");
}

TEST_F(fileUpload_events, aFinishedUploadIsCachedUnderItsIdThenAnnouncedByKind) {
    struct Case {
        int kind;
        std::vector<std::string> said;
    };
    // Kinds 1 and 6 share one event and are told apart by its type, 2 for kind 1 and 1 for kind 6.
    // Kind 7 shows an alert and pushes none of the recorded events, and kind 8 pushes its event
    // before the alert.
    const std::vector<Case> cases = {
        {7, {"alert 上传录音成功"}},
        {1, {R"(UPLOAD_PERSONAL_PHOTO [{"type":2,"fileName":"f_up.dat"}])"}},
        {6, {R"(UPLOAD_PERSONAL_PHOTO [{"type":1,"fileName":"f_up.dat"}])"}},
        {8, {"BACKGROUND_CHANGE", "alert 上传背景成功"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        log.clear();
        // All four cases use the same id, so the entry left by the case before must go, or the
        // last check of the loop would find that one. The source is made again below because each
        // upload moves it away.
        logic::fileManager::state().hash.clear();
        const std::string source = made("picked.dat");
        fire("onUpload", Json::array({c.kind, source, {{"url", "f/up.dat"}}, 0, 4}));
        EXPECT_EQ(log, c.said);
        EXPECT_FALSE(files::isFileExist(source));
        EXPECT_TRUE(files::isFileExist(files::writablePath() + "f_up.dat"));
        EXPECT_TRUE(logic::fileManager::state().hash.contains("f_up.dat"));
    }
    // The player's record keeps the id as the server sent it, with its slash; the joined name
    // f_up.dat is used only for the cached file. This field was set by the case of kind 7, the
    // background by kind 8.
    EXPECT_EQ(logic::userdata::data().UserInfo.voiceFile(), "f/up.dat")
        << "the player's voice introduction";
    EXPECT_EQ(logic::userdata::data().UserInfo.background(), "f/up.dat");
}

TEST_F(fileUpload_events, anUploadOutsideTheFolderOrWithoutAnIdMovesNothing) {
    deploy::state().splitURLChar = "/";  // so that ".." stays a piece of the path
    const std::string source = made("picked.dat");
    // Each set of arguments breaks one condition: a source outside the writable folder, an id of a
    // single piece, an id with a parent step, and no id at all. Kind 7 is used throughout, so a
    // wrongly accepted upload would show in the voice field checked at the end.
    for (const Json& args :
         {Json::array({7, "/etc/passwd", {{"url", "f/up.dat"}}, 0, 4}),
          Json::array({7, source, {{"url", "plain"}}, 0, 4}),
          Json::array({7, source, {{"url", "../x/up.dat"}}, 0, 4}),
          Json::array({7, source, Json::object(), 0, 4})}) {
        SCOPED_TRACE(args.dump());
        log.clear();
        fire("onUpload", args);
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(files::isFileExist(source));
    }
    EXPECT_TRUE(logic::userdata::data().UserInfo.voiceFile().empty());
}

TEST_F(fileUpload_events, aRefusedIdDropsOnlyTheHeadJobOfItsKindWithItsFile) {
    namespace fm = logic::fileManager;
    const std::string photo = made("photo.png");
    const std::string head = made("head.png");
    // The queue holds photo, head and second in this order. The failure is for kind 6, so it must
    // take the photo, pass over the head of kind 1 and leave the second job of kind 6.
    fm::insertUpload({6, photo, 0});
    fm::insertUpload({1, head, 0});
    fm::insertUpload({6, "/elsewhere/second.png", 0});
    fire("onUploadPhotoFailed", Json::array({"太大了"}));
    EXPECT_EQ(log, (std::vector<std::string>{"alert 太大了"}));
    EXPECT_FALSE(files::isFileExist(photo));
    EXPECT_TRUE(files::isFileExist(head)) << "another kind's job stays";
    // takeUpload removes the job it returns. Getting the second path here shows that the failure
    // took exactly one job of the kind, and it also empties the kind for the step below.
    const auto next = fm::takeUpload(6);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->path, "/elsewhere/second.png");
    ASSERT_TRUE(fm::takeUpload(1));
    // With the queue of kind 6 empty, this job is the head the failure takes. Its path must name a
    // file that exists on the machine, or the check below could not tell a kept file from a
    // missing one.
    fm::insertUpload({6, "/etc/passwd", 0});
    fire("onUploadPhotoFailed", Json::array({"太大了"}));
    EXPECT_TRUE(files::isFileExist("/etc/passwd")) << "a file outside the folder is kept";
}

// The server's file ids for queued uploads, and the host's upload under them.
class uploadQueue_answers : public fileUpload_events {};

TEST_F(uploadQueue_answers, anIdAnswerHandsTheHeadJobOfItsKindToTheHostUnderTheId) {
    namespace fm = logic::fileManager;
    globals::setUploadURL("http://media.test/up");
    struct Case {
        const char* answer;
        int kind;
    };
    const std::vector<Case> cases = {{"onUploadVoiceSucceed", 7},
                                     {"onUploadPhotoSucceed", 6},
                                     {"onUploadImageSucceed", 1},
                                     {"onPreUploadBackground", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The queue and the host's list outlive a case, so both are emptied; otherwise jobs of an
        // earlier kind would shift the counts below.
        fm::state().uploads.clear();
        host().uploads.clear();
        // The waiting job needs a kind that differs from the one answered: 6 when that is 7, and 7
        // for the kinds 6, 1 and 8.
        const int other = c.kind == 7 ? 6 : 7;
        fm::insertUpload({other, "/w/other.dat", 0});
        // Only this job has a length of 3.5 seconds, so the length that reaches the host shows
        // which job was taken, along with the path.
        fm::insertUpload({c.kind, "/w/first.dat", 3.5});
        fm::insertUpload({c.kind, "/w/second.dat", 0});
        deliver(c.answer, Json::array({"f/up.dat"}));
        ASSERT_EQ(host().uploads.size(), 1u);
        const platform::host::FakeBackend::Upload& up = host().uploads[0];
        EXPECT_EQ(up.url, "http://media.test/up");
        EXPECT_EQ(up.path, "/w/first.dat");
        EXPECT_EQ(up.type, c.kind);
        EXPECT_EQ(up.seconds, 3.5);
        // The host is given the id unchanged. The local name is made only when the host reports
        // the finished upload.
        EXPECT_EQ(up.fileId, "f/up.dat");
        // The next id of the kind is the next job's; another kind's job waits for its own.
        deliver(c.answer, Json::array({"f/two.dat"}));
        ASSERT_EQ(host().uploads.size(), 2u);
        EXPECT_EQ(host().uploads[1].path, "/w/second.dat");
        deliver(c.answer, Json::array({"f/three.dat"}));
        EXPECT_EQ(host().uploads.size(), 2u) << "an empty queue uploads nothing";
        ASSERT_TRUE(fm::takeUpload(other));
    }
}

TEST_F(uploadQueue_answers, anAnswerWithoutAnIdDropsTheHeadJobAndUploadsNothing) {
    namespace fm = logic::fileManager;
    // These two jobs of kind 6 sit in the queue while the loop answers kind 1. They must come
    // through the loop untouched, as the last steps count on both.
    fm::insertUpload({6, "/w/first.dat", 0});
    fm::insertUpload({6, "/w/second.dat", 0});
    // A missing id, an empty one and a number are treated alike. The job is dropped in each case,
    // since leaving it at the head would pair it with the id meant for the next job.
    for (const Json& args : {Json::array(), Json::array({""}), Json::array({12})}) {
        SCOPED_TRACE(args.dump());
        fm::insertUpload({1, "/w/head.dat", 0});
        deliver("onUploadImageSucceed", args);
        EXPECT_TRUE(host().uploads.empty());
        EXPECT_FALSE(fm::takeUpload(1)) << "the answered job is gone";
    }
    // The empty id uses up the first job, so the id that follows belongs to the second: answers
    // and jobs are matched by order alone.
    deliver("onUploadPhotoSucceed", Json::array({""}));
    deliver("onUploadPhotoSucceed", Json::array({"f/up.dat"}));
    ASSERT_EQ(host().uploads.size(), 1u);
    EXPECT_EQ(host().uploads[0].path, "/w/second.dat");
}

TEST_F(uploadQueue_answers, anAcceptedRecordingBecomesThePlayersVoiceOnceTheHostReportsIt) {
    const std::string recording = made("rec.amr");
    logic::fileManager::insertUpload({7, recording, 4});
    deliver("onUploadVoiceSucceed", Json::array({"v/me.amr"}));
    ASSERT_EQ(host().uploads.size(), 1u);
    // This is a copy, so the values handed back in the report below do not depend on the host's
    // list staying as it is.
    const platform::host::FakeBackend::Upload up = host().uploads[0];
    // What the host reports when the transfer has ended.
    fire("onUpload", Json::array({up.type, up.path, {{"url", up.fileId}}, up.seconds, 4}));
    EXPECT_EQ(logic::userdata::data().UserInfo.voiceFile(), "v/me.amr");
    EXPECT_TRUE(files::isFileExist(files::writablePath() + "v_me.amr"));
    EXPECT_EQ(log, (std::vector<std::string>{"alert 上传录音成功"}));
}

TEST_F(fileUpload_events, aNewDefaultPictureIsStoredAndAnnounced) {
    auto& data = logic::userdata::data();
    // The handler files the new picture under the player's own id and sex, so both are set first:
    // the entry looked up below is number 5 with sex 2.
    data.UserInfo.setId(5);
    data.UserInfo.setSex(2);
    fire("onSetDefaultImageSucceed", Json::array({"h/a.png"}));
    fire("onSetDefaultPhotoSucceed", Json::array({"p/b.png"}));
    // The player's record takes the id as sent, h/a.png, while the map by character takes the
    // local name h_a.png. Each answer pushes the event of its picture and then
    // OPEN_FUNCTION_CHANGE.
    EXPECT_EQ(data.UserInfo.imageFile(), "h/a.png");
    EXPECT_EQ(data.CharIdToImageFile[5].file, "h_a.png");
    EXPECT_EQ(data.CharIdToImageFile[5].sex, 2);
    EXPECT_EQ(data.UserInfo.photoFile(), "p/b.png");
    EXPECT_EQ(log, (std::vector<std::string>{R"(HEAD_ICON_CHANGE ["h/a.png"])",
                                             "OPEN_FUNCTION_CHANGE",
                                             R"(DEFAULT_PHOTO_CHANGE ["p/b.png"])",
                                             "OPEN_FUNCTION_CHANGE"}));
    // Earlier requests are cleared so that the one counted below stems from the deletion: a
    // deleted picture makes the client ask for its own picture list again, while the refused
    // deletion sends nothing and shows the server's text.
    host().sent.clear();
    fire("onDelImageSucceed", Json::array());
    fire("onDelPhotoFailed", Json::array({"不行"}));
    ASSERT_EQ(host().sent.size(), 1u);
    EXPECT_EQ(host().sent[0].text, R"({"functionName":"getSelfImageList"})");
    EXPECT_EQ(log.back(), "alert 不行");
}

}  // namespace
