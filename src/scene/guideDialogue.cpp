/*
 * Steps through a group of table rows in one box, one row for each counted tap. create closes what
 * is up, gathers the rows, builds the tree and shows the first; onTap advances through showLine
 * until the rows run out, then closes the box and pushes the event. Everything works on the single
 * Box from box(), whose index must stay inside lines. close puts it back to the empty state and is
 * shared by exit, reset, the last tap and the scene manager's callback.
 */
#include "scene/guideDialogue.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/anchorInfo.h"
#include "common/template/data/newPlot.h"
#include "common/template/gamedata.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::guideDialogue {
namespace {

namespace core = common::system::core;
namespace plot = common::template_::data::newPlot;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;
using common::template_::templateRow;
using tool::WidgetDesc;

struct Box {
    NodePtr root;
    WidgetDesc widget;
    sceneManager::SubSceneModule module;
    kit::ScreenLife life;
    int groupId = 0;
    int openFunctionId = 0;
    // Points into the rows of the newPlot table and owns none of them, so the table must outlive
    // the open box.
    std::vector<const templateRow*> lines;
    int index = 0;
    plot::speaker previous;  // what the last line left above the text
    bool tapsCount = false;
};

// Held by pointer: its timer group cannot be reassigned, so a reset makes a new one.
std::unique_ptr<Box>& held() {
    static std::unique_ptr<Box> one;
    return one;
}

Box& box() {
    if (!held()) held() = std::make_unique<Box>();
    return *held();
}

void onTap();

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    WidgetDesc nameBg = WidgetDesc::of("ImageView");
    nameBg.add("name", WidgetDesc::of("Label"));
    WidgetDesc frame = WidgetDesc::of("ImageView");
    frame.add("label", WidgetDesc::of("Label")).add("name_bg", std::move(nameBg));
    root.add("image", WidgetDesc::of("ImageView")).add("bg", std::move(frame));
    return root;
}

// Closes the open box: its timer, its widgets, its root. Pushes nothing.
void close() {
    Box& b = box();
    b.life.exit();
    if (b.root) {
        tool::cleanWidgetRef(b.widget);
        b.root->removeFromParent();
        sceneManager::removeSubScene(b.module);
    }
    b.root = nullptr;
    b.module.this_ = nullptr;
    b.lines.clear();
    b.index = 0;
    b.previous = {};
    b.tapsCount = false;
}

plot::guideContext context() {
    const logic::userdata::UserInfoRecord& info = logic::userdata::data().UserInfo;
    plot::guideContext c;
    c.playerName = info.name();
    c.clubIndex = info.clubIndex();
    // A club index of 0 or less gives an empty name without a lookup.
    c.anchorName =
        c.clubIndex > 0 ? common::template_::data::anchorInfo::anchorName(c.clubIndex) : "";
    return c;
}

void showLine() {
    Box& b = box();
    // Needs an open box with index in range: create refuses an empty group, and onTap steps on
    // only when a next line exists.
    const templateRow& line = *b.lines[static_cast<std::size_t>(b.index)];
    const plot::guideContext who = context();

    if (const auto label = kit::needAs<ui::Label>(b.widget, "bg/label")) {
        // The old area is cleared before measuring, so the width is that of the new text and not
        // of the area set for the previous line.
        label->setTextAreaSize({0, 0});
        label->setText(plot::promptOf(line, who.playerName));
        const platform::engine::Size oneLine = label->naturalSize();
        // Two spare rows are added: a text 1200 wide gives ceil(1200 / 584) + 2 = 5 rows, an area
        // 180 high.
        const double rows = std::ceil(oneLine.width / kLabelWidth) + 2;
        label->setTextAreaSize({kLabelWidth, rows * kLineHeight});
        if (const auto frame = kit::need(b.widget, "bg"))
            frame->setContentSize(frame->contentSize().width, kFrameExtra + oneLine.height);
    }

    // Each line's speaker is worked out from the one before, so the lines must be shown in order.
    b.previous = plot::speakerOf(line, b.previous, who);
    if (const auto name = kit::needAs<ui::Label>(b.widget, "bg/name_bg/name"))
        name->setText(b.previous.name);
    if (const auto portrait = kit::needAs<ui::ImageView>(b.widget, "image")) {
        portrait->setVisible(!b.previous.portrait.empty());
        if (!b.previous.portrait.empty()) portrait->loadTexture(b.previous.portrait);
    }
}

void onTap() {
    Box& b = box();
    if (!b.root || !b.tapsCount) return;
    // With three lines, taps at index 0 and 1 move on; the tap at index 2 ends the dialogue.
    if (b.index + 1 < static_cast<int>(b.lines.size())) {
        ++b.index;
        showLine();
        return;
    }
    const int step = b.openFunctionId;
    // Closed before the event goes out, so a handler that opens the next box does not have it
    // closed again here.
    close();
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step));
}

}  // namespace

void create(int groupId, int openFunctionId) {
    close();
    const NodePtr sceneRoot = sceneManager::runningRoot();
    if (!sceneRoot) return;
    const common::template_::Table* table = common::template_::gamedata::table("newPlot");
    std::vector<const templateRow*> lines;
    if (table) lines = plot::groupLines(*table, groupId);
    // The earlier box is gone by now, even when the new group proves empty.
    if (lines.empty()) {
        core::print("guideDialogue: dialogue group without lines", groupId);
        return;
    }

    Box& b = box();
    b.widget = treeOf();
    b.root = tool::loadWidget("tavo/guide_dialogue", b.widget);
    b.root->setName("guideDialogue");
    b.module.this_ = b.root;
    b.module.exit = [] { close(); };
    sceneManager::addSubScene(b.module, kDepth);
    b.life.attach(b.root);
    // The whole box takes the touches at once, so nothing under it is pressed meanwhile.
    tool::addTouchHandler(b.widget, kit::onRelease(onTap));
    b.groupId = groupId;
    b.openFunctionId = openFunctionId;
    b.lines = std::move(lines);

    // The frame keeps its top edge where the layout puts it on a 960 screen and grows downwards.
    if (const auto frame = kit::need(b.widget, "bg")) {
        // On a screen 1136 high, beyond is 176 and the frame moves down by that much.
        const double beyond = globals::state().Screen.height - 960;
        const platform::engine::Vec2 at = frame->position();
        frame->setPosition(at.x, at.y - beyond);
        frame->setAnchorPoint(0, 1);
    }
    showLine();
    b.life.once([] { box().tapsCount = true; }, kTapDelaySeconds);
}

void exit() { close(); }

std::optional<int> shownGroup() {
    if (!box().root) return std::nullopt;
    return box().groupId;
}

std::optional<int> shownLine() {
    if (!box().root) return std::nullopt;
    return box().index;
}

NodePtr this_() { return box().root; }
WidgetDesc& widget() { return box().widget; }

void reset() {
    close();
    held().reset();
}

TAVO_RESET(reset);

}  // namespace scene::guideDialogue
