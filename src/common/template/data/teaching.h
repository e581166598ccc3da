// The tutorial pages, read through the data root as "teaching", grouped by subject: a group's pages
// by `pageId` and each page's illustration. The page view counts a group's pages and walks them by
// number, so the load check wants every group's numbers to run 1, 2, ... without a gap.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::teaching {

// The table's fields in position order, with the check of the page numbers.
const Schema& schema();

// The pages of a group in `pageId` order; none for a group without pages.
std::vector<const templateRow*> pagesOf(const Table& pages, int64_t group);
// The skeletal animation of a page: "new_" + `courseRes`.
std::string animationOf(const templateRow& page);

}  // namespace common::template_::data::teaching
