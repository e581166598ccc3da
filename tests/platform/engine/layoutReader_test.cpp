/*
 * Checks that layout JSON becomes the right widget tree, that a written tree reads back the same,
 * and that bad input is refused with one line saying where. Tests enter through readLayout, which
 * finds a file by its path, or through readLayoutText, which takes the text and a name for it.
 * Tests that need a file of their own write it to the update folder first, because readLayout
 * prefers the copy there. A null root stands for both an absent and a malformed file; only the
 * printed line tells them apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/layoutReader.h"
#include "platform/engine/treeDump.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform::engine;
using namespace platform::engine::ui;

class layoutReader_file : public support::FreshPlatform {};

// Both sides of the round trip are dumped with the same options, so two trees can be compared as
// text.
std::string dumpOf(const Widget& widget) {
    DumpOptions options;
    options.defaults = true;
    return dumpTree(widget, options);
}

TEST_F(layoutReader_file, sampleBuildsEveryKindAndLaysItOut) {
    const WidgetPtr root = readLayout("tavo/sample.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->kind(), NodeKind::Layout);
    // The casts check the kind of widget built: a node of another class gives null here and stops
    // the test before it is used.
    auto* panel = dynamic_cast<ImageView*>(root->childByName("panel").get());
    ASSERT_NE(panel, nullptr);
    EXPECT_DOUBLE_EQ(panel->position().x, 320);  // centred by the relative layout
    EXPECT_DOUBLE_EQ(panel->contentSize().width, 500);
    auto* list = dynamic_cast<ListView*>(root->childByName("list").get());
    ASSERT_NE(list, nullptr);
    // The list's lower edge is at 70: the panel's lower edge at 280, less the margin of 10, less
    // the list's own height of 200.
    EXPECT_DOUBLE_EQ(list->position().y, 280 - 10 - 200);  // below the panel, margin 10
    // Looked up under the list and not the root, since childByName is asked of the direct parent
    // throughout.
    auto* count = dynamic_cast<LabelAtlas*>(list->childByName("count").get());
    ASSERT_NE(count, nullptr);
    EXPECT_DOUBLE_EQ(count->contentSize().width, 96);
    auto* ok = dynamic_cast<Button*>(panel->childByName("ok_btn").get());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->titleText(), "确定");
    EXPECT_TRUE(ok->isTouchEnabled());
    auto* pages = dynamic_cast<PageView*>(root->childByName("pages").get());
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->pages().size(), 2u);
}

TEST_F(layoutReader_file, writtenTreeReadsBackTheSame) {
    const WidgetPtr root = readLayout("tavo/sample.json");
    ASSERT_NE(root, nullptr);
    const std::string written = writeLayout(*root);
    const WidgetPtr again = readLayoutText(written, "written");
    ASSERT_NE(again, nullptr);
    // Compares the trees themselves, so a property the writer drops shows up if the dump prints
    // it.
    EXPECT_EQ(dumpOf(*again), dumpOf(*root));
    // Writing the second tree must give the same text, so repeated saving does not make a file
    // drift.
    EXPECT_EQ(writeLayout(*again), written);
}

// Absence is an ordinary answer that a caller can test for; a malformed file, in contrast, prints
// a line.
TEST_F(layoutReader_file, absentFileIsNullWithoutAWord) {
    CapturedLines printed;
    EXPECT_EQ(readLayout("tavo/nothing_here.json"), nullptr);
    EXPECT_TRUE(printed.lines().empty());
}

TEST_F(layoutReader_file, malformedFileIsOneLineNamingFileAndNode) {
    struct Case {
        const char* text;
        const char* where;
    };
    // The expected place is the path of names from the root. A node without a name appears as its
    // index counted from 0, so the second child is "#1", and a nameless root is "#root".
    const Case cases[] = {
        {"{\"_type\": \"Layout\", ", "layout tavo/bad.json: not JSON"},
        {"[1, 2]", "node #root: is not an object"},
        {R"({"name": "root", "_type": "Frame"})", "node root: unknown \"_type\" \"Frame\""},
        {R"({"name": "root", "children": [{"name": "panel", "children": [{"name": "ok", "size": [1]}]}]})",
         "node root/panel/ok: \"size\" is not a list of 2 numbers"},
        {R"({"name": "root", "children": [{}, {"_type": "Label", "fontSize": "big"}]})",
         "node root/#1: \"fontSize\" is not a number"},
        {R"({"layoutParameter": {"align": "sideways"}})", "unknown \"align\" \"sideways\""},
        {R"({"colour": [0, 0, 300]})", "\"colour\" is out of 0..255"},
        {R"({"_type": "PageView", "children": [{"_type": "Button"}]})", "a page is not"},
        // Past an int's range a cast would be undefined: the file is refused with the field named.
        {R"({"name": "root", "children": [{"name": "far", "z": 3e9}]})",
         "node root/far: \"z\" is out of range"},
        {R"({"name": "root", "z": -3e9})", "node root: \"z\" is out of range"},
        {R"({"_type": "PageView", "currentPage": 1e10})", "\"currentPage\" is out of range"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so the reader must take the present text and not an
        // earlier result.
        ASSERT_TRUE(writeFile(writable + "update/tavo/bad.json", c.text));
        // Created anew in each round, so the count of one line below belongs to this case alone.
        CapturedLines printed;
        EXPECT_EQ(readLayout("tavo/bad.json"), nullptr) << c.text;
        ASSERT_EQ(printed.lines().size(), 1u) << c.text;
        EXPECT_TRUE(printed.contains("tavo/bad.json")) << printed.joined();
        EXPECT_TRUE(printed.contains(c.where)) << printed.joined();
    }
}

// The update copy replaces the file as a whole: even the root's kind changes, from Layout to
// Button.
TEST_F(layoutReader_file, updateFolderCopyWins) {
    ASSERT_TRUE(writeFile(writable + "update/tavo/sample.json",
                          R"({"_type": "Button", "name": "updated"})"));
    const WidgetPtr root = readLayout("tavo/sample.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "updated");
    EXPECT_EQ(root->kind(), NodeKind::Button);
}

}  // namespace
