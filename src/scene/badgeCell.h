// What the badge grids paint the same way on their cells and frame: a badge's face on a cell (its
// level, element frame, stars and round picture) and a label that shrinks to its room. The grid,
// the older grid and the picker call them; it keeps no state. Beside them, the record of a badge
// placed in a cell, which the workshop and the evolution screen keep per slot.
#pragma once
#include <cstdint>
#include <string>

#include "common/template/templateRow.h"
#include "platform/engine/widget.h"

namespace scene::badgeCell {

namespace ui = platform::engine::ui;

// A badge placed in a workshop's cell: the owned badge (0 while none is claimed for it), its
// template, and the cell that shows it.
struct Placed {
    std::int64_t id = 0;
    std::int64_t tid = 0;
    ui::WidgetPtr obj;
};

// Paints the badge of row at level lv onto cell: the level on the atlas "lv" placed beside
// "lv_Image", the element frame "nature_icon", the stars on the atlas "quality_num" and the round
// picture "badge_tmp". A part the cell lacks is passed over.
void paintFace(const ui::WidgetPtr& cell, const common::template_::templateRow& row,
               std::int64_t lv);
// Sets the label's text at full size and shrinks it to maxWidth when it is wider.
void fitLabel(const ui::WidgetPtr& label, const std::string& text, double maxWidth);

}  // namespace scene::badgeCell
