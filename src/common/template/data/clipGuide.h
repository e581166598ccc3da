// The clip-guide rows, read through the data root as "clipGuide": rectangles of the 640 × 960
// design screen that the clip overlay highlights one after another. Here: a group's rows in id
// order (never by `nextId`) and where a row's rectangle lands on a taller screen, which the guide
// overlay asks for before it draws.
#pragma once
#include <cstdint>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::clipGuide {

// The table's fields in position order, with the check that each group's `nextId` chain follows
// its ids.
const Schema& schema();

inline constexpr double designHeight = 960;

// The rows of a group in ascending id order.
std::vector<const templateRow*> groupRows(const Table& rows, int64_t group);

// A rectangle in design pixels: left edge, bottom edge from the bottom of the screen, size.
struct rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
// Where one rectangle lands on a screen screenHeight design pixels high. The height above 960 is
// added to the bottom edge for `adaptPos` 1 (areas tied to the top), half of it for 2 (the
// middle), none for 0, and to the height for `adaptSize` 1. A screen no taller than 960 adds
// nothing (the rectangles never shrink). The clip overlay calls this before it draws.
rect placedRect(rect area, int64_t adaptPos, int64_t adaptSize, double screenHeight);
// The rectangles of the rows, each placed by placedRect.
std::vector<rect> placedRects(const std::vector<const templateRow*>& rows, double screenHeight);

}  // namespace common::template_::data::clipGuide
