// The lobby's chapter list over a small downloaded table whose next map stands in a far chapter:
// the list holds the chapters the chapter table has, at once, with one printed line for the
// missing one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/multiBattle.h"
#include "common/template/data/multiBattleChapter.h"
#include "platform/engine/console.h"
#include "support/table_rows.h"

namespace {

using namespace common::template_;
namespace mb = data::multiBattle;

std::vector<int64_t> idsOf(const std::vector<const templateRow*>& rows) {
    std::vector<int64_t> out;
    for (const templateRow* row : rows) out.push_back(row->id());
    return out;
}

TEST(multiBattle_chapters, aFarChapterCostsNothingAndPrintsOnce) {
    const auto maps = support::tableFromObjects(
        support::withoutCheck(mb::schema()),
        Json::array({{{"id", 1}, {"chapter_id", 1}, {"next_id", 2}},
                     {{"id", 2}, {"chapter_id", 2}, {"next_id", 3}},
                     {{"id", 3}, {"chapter_id", 3'000'000}, {"next_id", 0}}}));
    const auto chapters = support::tableFromObjects(
        support::withoutCheck(data::multiBattleChapter::schema()),
        Json::array({{{"id", 1}}, {{"id", 2}}, {{"id", 5}}, {{"id", 4'000'000}}}));

    platform::engine::CapturedLines printed;
    const auto list = mb::chapterList(*maps, *chapters, 2);
    // Chapters above the bound stay out; those it holds come newest first.
    EXPECT_EQ(idsOf(list), (std::vector<int64_t>{5, 2, 1}));
    EXPECT_EQ(printed.lines(), (std::vector<std::string>{"multiBattleChapter has no chapter 3000000"}));

    // A bound the chapter table holds prints nothing.
    printed.clear();
    EXPECT_EQ(idsOf(mb::chapterList(*maps, *chapters, 1)), (std::vector<int64_t>{2, 1}));
    EXPECT_TRUE(printed.lines().empty());
}

}  // namespace
