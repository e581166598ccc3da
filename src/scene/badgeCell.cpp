// The badge grids' shared painting; see badgeCell.h.
#include "scene/badgeCell.h"

#include <memory>

#include "common/template/data/badge.h"
#include "scene/tool_utils.h"

namespace scene::badgeCell {
namespace {

// Null for a null parent, a missing child or a node that is not a widget. The casts in paintFace
// turn that null into another null, which is how a lacking part is skipped.
ui::WidgetPtr child(const ui::WidgetPtr& parent, std::string_view name) {
    return parent ? std::dynamic_pointer_cast<ui::Widget>(parent->childByName(name)) : nullptr;
}

}  // namespace

void paintFace(const ui::WidgetPtr& cell, const common::template_::templateRow& row,
               std::int64_t lv) {
    namespace badgeData = common::template_::data::badge;
    if (const auto atlas = std::dynamic_pointer_cast<ui::LabelAtlas>(child(cell, "lv")))
        tool::setAtlasLvPos(child(cell, "lv_Image"), atlas, lv);
    if (const auto frame = std::dynamic_pointer_cast<ui::ImageView>(child(cell, "nature_icon")))
        frame->loadTexture(badgeData::elementFrame(row.integer("factions")));
    if (const auto stars = std::dynamic_pointer_cast<ui::LabelAtlas>(child(cell, "quality_num")))
        stars->setString(std::to_string(row.integer("quality")));
    if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(child(cell, "badge_tmp")))
        picture->loadTexture(badgeData::circleIcon(row));
}

void fitLabel(const ui::WidgetPtr& label, const std::string& text, double maxWidth) {
    if (!label) return;
    label->setText(text);
    // The scale is set back first, so a label shrunk for an earlier, longer text returns to full
    // size. With room for 150, a text 200 wide gets scale 0.75, and one 120 wide stays at 1.
    label->setScale(1);
    const double width = label->contentSize().width;
    if (width > maxWidth) label->setScale(maxWidth / width);
}

}  // namespace scene::badgeCell
