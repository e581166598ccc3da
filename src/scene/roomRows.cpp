/*
 * Reads plain values out of server rows, fits panels to the screen and makes generated members.
 * The row readers give 0 or an empty text for a missing or unsuitable field, so callers can draw a
 * row without checking it first. loadPanel and prepareList both go through grow with extraHeight,
 * so a panel and its list change by the same amount. No state is kept here; the current room, the
 * screen and the deployment settings are read on each call.
 */
#include "scene/roomRows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/template/templateRow.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "logic/randomName.h"
#include "logic/userdata.h"
#include "platform/engine/random.h"

namespace scene::roomRows {

std::int64_t idOf(const Json& row) {
    return common::template_::wholeField(row, "charId").value_or(0);
}

std::int64_t ownerId() {
    const auto& room = logic::userdata::data().currentRoom;
    return room ? room->id : 0;
}

platform::engine::ui::WidgetPtr part(const platform::engine::NodePtr& node, const char* name) {
    return node ? std::dynamic_pointer_cast<platform::engine::ui::Widget>(node->childByName(name))
                : nullptr;
}

void grow(const platform::engine::ui::WidgetPtr& widget, double by) {
    if (!widget) return;
    const auto size = widget->contentSize();
    // by may be negative, so the height is held at 0: a widget 40 high changed by -60 ends at 0,
    // not -20.
    widget->setContentSize(size.width, std::max(0.0, size.height + by));
}

// Negative on a screen lower than 960: a height of 900 gives -60, and the panels shrink.
double extraHeight() { return globals::state().Screen.height - 960; }

platform::engine::ui::WidgetPtr loadPanel(const char* layout, tool::WidgetDesc& tree,
                                          std::function<void()> onStageExit) {
    const auto root = std::dynamic_pointer_cast<platform::engine::ui::Widget>(
        tool::loadWidget(layout, tree, nullptr, std::nullopt, true));
    if (!root) return nullptr;
    root->setEventHandler([onStageExit = std::move(onStageExit)](const std::string& event) {
        if (event == "exit" && onStageExit) onStageExit();
    });
    root->setAnchorPoint(0, 0);
    root->setPosition(0, 0);
    grow(root, extraHeight());
    return root;
}

void prepareList(const std::shared_ptr<platform::engine::ui::ListView>& list,
                 std::function<void()> onBottom) {
    if (!list) return;
    grow(list, extraHeight());
    // The list is laid out at its new height before it jumps. The listener comes last, so an event
    // sent during these steps does not reach onBottom.
    list->refreshView();
    list->jumpToTop();
    list->addEventListener([onBottom = std::move(onBottom)](const std::string& event,
                                                            platform::engine::ui::ScrollView&) {
        if (event == "SCROLL_BOTTOM" && onBottom) onBottom();
    });
}

std::string nameOf(const Json& row) {
    if (!row.is_object()) return "";
    const auto found = row.find("charName");
    return found != row.end() && found->is_string() ? found->get<std::string>() : "";
}

double scoreOf(const Json& row) {
    if (!row.is_object()) return 0;
    const auto found = row.find("sorce");
    if (found == row.end() || !found->is_number()) return 0;
    const double value = found->get<double>();
    // An infinite value would spoil the totals summed from the scores, so it counts as 0.
    return std::isfinite(value) ? value : 0;
}

std::string scoreText(double score) {
    // 12.0 becomes "12", while 12.5 goes on to %g. The bound keeps the cast within the range of
    // int64; 2e15 is written as "2e+15".
    if (std::floor(score) == score && std::fabs(score) < 1e15)
        return std::to_string(static_cast<std::int64_t>(score));
    char text[32];
    std::snprintf(text, sizeof text, "%g", score);
    return text;
}

bool crowded() {
    const Json& settings = deploy::state().settings;
    const auto found = settings.find("roomCrowd");
    return found != settings.end() && found->is_boolean() && found->get<bool>();
}

logic::userdata::RoomMember generatedMember() {
    namespace draw = platform::engine::random;
    logic::userdata::RoomMember member;
    member.charmExp = 1;
    member.activeExp = draw::intIn(1, 10000);
    member.charId = draw::intIn(-1000, -1);
    member.sex = draw::intIn(1, 2);
    // The sex has to be drawn first, since the name is picked for it.
    member.charName = logic::randomName::random(static_cast<int>(member.sex));
    return member;
}

void showGuestMark(const platform::engine::ui::WidgetPtr& mark,
                   const platform::engine::ui::WidgetPtr& label, const std::string& layoutText,
                   std::int64_t charId) {
    if (!mark) return;
    const auto& room = logic::userdata::data().currentRoom;
    const bool owner = room && charId == room->id;
    const bool guest = room && room->guestList && room->guestList->count(charId) > 0;
    mark->setVisible(owner || guest);
    // The owner's mark wins when the owner is on the guest list too.
    if (label) label->setText(owner ? kOwnerMark : layoutText);
}

}  // namespace scene::roomRows
