// The resume file: enciphered by the host, owned by one character and bundle build, and emptied
// rather than trusted when it does not read back.
#include <gtest/gtest.h>

#include "battle/dataFixture.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"

namespace data = battle::data;
namespace engine = platform::engine;

namespace {

// The inherited charId and bundle are the owner that the file is written for and checked against,
// so a test can turn its own file into a stranger's by changing one of them.
class data_resumeFile : public support::JournalFixture {
protected:
    const Json info = Json{{"pveId", 3}, {"battleRandomQue", {5, 9, 2}}};
    void writeIt() { ASSERT_TRUE(data::writeBattleJson(info, true, false, 1200)); }
    // The fallback text keeps a missing file apart from an empty one, which reads as "".
    std::string fileText() const { return engine::readFile(data::jsonFileName()).value_or("<none>"); }
};

TEST_F(data_resumeFile, writtenEncipheredAndReadBack) {
    writeIt();
    EXPECT_EQ(data::jsonFileName(), writable + "pveTmp.obj");
    // Looks for a key of the written record, which would be found if the JSON had been stored as
    // it is.
    EXPECT_EQ(fileText().find("pveId"), std::string::npos) << "the file is not plain text";
    const std::optional<Json> back = data::readBattleJson();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at("info"), info);
    EXPECT_EQ(back->at("charId"), charId);
    EXPECT_EQ(back->at("scriptsVersion"), bundle);
    EXPECT_EQ(back->at("startAnim"), true);
    EXPECT_EQ(back->at("endAnim"), false);
    EXPECT_EQ(back->at("gold"), 1200);
    data::clearBattleJson();
    EXPECT_EQ(fileText(), "") << "cleared: the file stays, empty";
    EXPECT_FALSE(data::readBattleJson());
}

TEST_F(data_resumeFile, unusableFilesReadAsNothingAndAreLeftEmpty) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"no file: made, empty", [this] {}, nullptr},
        {"an empty file", [this] { engine::writeFile(data::jsonFileName(), ""); },
         nullptr},
        {"another character",
         [this] {
             writeIt();
             charId = 7002;
         },
         "another character"},
        {"another bundle build",
         [this] {
             writeIt();
             bundle = 3006;
         },
         "another bundle build"},
        {"tampered",
         [this] {
             writeIt();
             std::string text = fileText();
             // Changes one character in the middle and makes sure that it differs: an 'A' becomes
             // 'B' and anything else becomes 'A'.
             text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
             engine::writeFile(data::jsonFileName(), text);
         },
         "does not decipher"},
        {"enciphered, not JSON",
         [this] {
             // The text is enciphered with the right key but cut off after a comma, so it gets
             // past the deciphering and fails at the JSON step.
             engine::writeFile(data::jsonFileName(),
                               *platform::host::C_encryptString("{\"charId\": 7001,"));
         },
         "does not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file and with the first owner, since the cases before it
        // changed both.
        engine::removeFile(data::jsonFileName());
        charId = 7001;
        bundle = 3005;
        c.spoil();
        // The capture starts after the spoiling, so it holds only what the read logs.
        engine::CapturedLines lines;
        EXPECT_FALSE(data::readBattleJson());
        EXPECT_EQ(fileText(), "");
        // A null entry means that the log is not checked, not that it has to be empty.
        if (c.logged) {
            EXPECT_TRUE(lines.contains(c.logged)) << lines.joined();
        }
    }
}

// A missing key says nothing about the file itself, so here it is kept, while files that fail to
// read back are emptied. The same text has to be readable again once the key returns.
TEST_F(data_resumeFile, withoutACipherKeyTheFileIsKeptAndReadsAsNothing) {
    writeIt();
    const std::string before = fileText();
    platform::host::setCipherKey("");  // no key set
    engine::CapturedLines lines;
    EXPECT_FALSE(data::readBattleJson());
    EXPECT_EQ(fileText(), before);
    EXPECT_TRUE(lines.contains("no cipher key"));
    EXPECT_FALSE(data::writeBattleJson(info, true, true, 0));
    EXPECT_EQ(fileText(), before) << "nothing half-written";
    ASSERT_TRUE(platform::host::setCipherKey(support::testCipherKey));
    EXPECT_TRUE(data::readBattleJson()) << "readable once the key is set again";
}

}  // namespace
