/*
 * Builds a scrolling list of rank rewards and handles its opening and closing. rewardRows() turns
 * the rank table into plain RewardRow values, and create() clones a hidden template row for each
 * through buildRow() and pushes it into the list. The functions share one state(), filled by
 * create() and emptied by exit(). create() also registers a back handler, which has to be removed
 * again when the screen goes. onEnter() and onExit() slide the scroll view from and to the
 * positions create() recorded.
 */
#include "scene/arenaRewardList.h"

#include <string>
#include <utility>

#include "common/system/core.h"
#include "common/template/data/pvpExp.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/arena.h"
#include "scene/main.h"
#include "scene/tool_utils.h"

namespace scene::arenaRewardList {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace gd = common::template_::gamedata;
namespace pvpExp = common::template_::data::pvpExp;
using common::template_::templateRow;
using tool::WidgetDesc;

// The names serve three places that must agree: the children tree() describes, the pictures
// buildRow() hides, and the value rowOf() puts into RewardRow::image.
constexpr const char* kImages[] = {"gold", "diamond", "item", "badge"};

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

// Shared by the button and the back handler. The handler is taken off the back list before the hub
// is asked to switch, so it is no longer registered while the screens change.
void onBack() {
    backList::removeList(state().back);
    arena::createSubWidget(nullptr);
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("top_bar", WidgetDesc::of("ImageView")
                            .add("back_btn", WidgetDesc::of("Button")
                                                 .func(kit::onRelease(onBack))
                                                 .effect("system_02"))
                            .add("label", WidgetDesc::of("Label")));
    root.add("scroll", WidgetDesc::of("ScrollView"));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    // This single row is the pattern for the whole list: create() hides it and buildRow() clones
    // it.
    WidgetDesc row = WidgetDesc::of("ImageView");
    for (const char* name : kImages) row.add(name, WidgetDesc::of("ImageView"));
    row.at("badge")->add("badge_prop", WidgetDesc::of("ImageView"))
        .add("star", WidgetDesc::of("LabelAtlas"));
    row.add("name", WidgetDesc::of("Label").add("name", WidgetDesc::of("Label")));
    row.add("ch", WidgetDesc::of("Label"));
    root.add("rank_tmp", std::move(row));
    return root;
}

// Translates a gift into display strings without touching a widget. The meaning of gift.a depends
// on the type: an amount for gold and crystals, a template id for items, badges and fragments.
// gift.b is the count, used for items and fragments.
RewardRow rowOf(const templateRow& rank, const pvpExp::gift& gift) {
    RewardRow row;
    row.title = rank.text("name");
    const std::string count = std::to_string(gift.b);
    switch (gift.type) {
        case pvpExp::giftGold:
            // No texture is set, so buildRow() leaves the picture that the layout gives the gold
            // image.
            row.image = "gold";
            row.text = "金币x" + std::to_string(gift.a);
            break;
        case pvpExp::giftCrystals:
            row.image = "diamond";
            row.texture = "tvUI/jew_gift2.png";
            row.text = "晶石x" + std::to_string(gift.a);
            break;
        case pvpExp::giftItems: {
            const templateRow* item = gd::row("item", gift.a);
            row.image = "item";
            row.texture = "item/icon_item_" + (item ? item->text("icon") : "") + ".png";
            // With a count of 3, an item named Key reads "Keyx3". Without a table row the name is
            // empty and "x3" remains.
            row.text = (item ? item->text("name") : "") + "x" + count;
            break;
        }
        case pvpExp::giftBadge:
        case pvpExp::giftFragments: {
            const templateRow* badge = gd::row("badge", gift.a);
            row.image = "badge";
            row.texture = "Image/icon_circle_" + (badge ? badge->text("img") : "") + ".png";
            row.frame = "Image/huanshenkuang" + (badge ? badge->text("factions") : "") + ".png";
            row.quality = badge ? badge->text("quality") : "";
            // A whole badge reads "x1" whatever gift.b holds, while fragments show the count: 5
            // gives the badge's name followed by "碎片x5".
            row.text = (badge ? badge->text("name") : "") +
                       (gift.type == pvpExp::giftBadge ? "x1" : "碎片x" + count);
            break;
        }
        default:
            // An unlisted type keeps the title and leaves the rest empty, which buildRow() shows
            // as a row without a picture.
            break;
    }
    return row;
}

void setText(const ui::WidgetPtr& label, const std::string& text) {
    if (label) label->setText(text);
}

// Clones the template and fills the copy. Children are looked up by name inside the clone, because
// at() resolves paths in the screen's own tree and would change the template instead.
ui::WidgetPtr buildRow(const ui::WidgetPtr& rowTemplate, const RewardRow& reward) {
    const ui::WidgetPtr row = rowTemplate->clone();
    // create() has hidden the template, so the copy is made visible explicitly.
    row->setVisible(true);
    const auto child = [&row](const char* name) { return tool::findChild(row, name); };
    // The pictures are all hidden first and the one the reward names is shown after, so an empty
    // image name leaves none visible.
    for (const char* name : kImages)
        if (const ui::WidgetPtr image = child(name)) image->setVisible(false);
    if (const ui::WidgetPtr image = reward.image.empty() ? nullptr : child(reward.image.c_str())) {
        image->setVisible(true);
        const auto view = std::dynamic_pointer_cast<ui::ImageView>(image);
        if (view && !reward.texture.empty()) view->loadTexture(reward.texture);
        if (reward.image == "badge") {
            if (const auto frame =
                    std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(image, "badge_prop")))
                frame->loadTexture(reward.frame);
            setText(tool::findChild(image, "star"), reward.quality);
        }
    }
    // The text and its shadow.
    if (const ui::WidgetPtr name = child("name")) {
        name->setText(reward.text);
        setText(tool::findChild(name, "name"), reward.text);
    }
    setText(child("ch"), reward.title);
    return row;
}

}  // namespace

std::vector<RewardRow> rewardRows() {
    std::vector<RewardRow> rows;
    const common::template_::Table* ranks = gd::table("pvpExp");
    if (!ranks) return rows;
    for (const auto& [id, rank] : ranks->data) {
        // Ranks without a gift are dropped before giftOf() is asked, which keeps its printed
        // messages for gifts that are present but cannot be read.
        if (rank.text("gift").empty()) continue;
        if (const std::optional<pvpExp::gift> gift = pvpExp::giftOf(rank)) {
            rows.push_back(rowOf(rank, *gift));
        } else {
            // giftOf printed why: the rank's title without a reward.
            rows.push_back(RewardRow{rank.text("name"), "", "", "", "", ""});
        }
    }
    return rows;
}

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() {
    static SubWidgetModule module;
    // Built again after a reset empties it.
    if (!module.create) module = kit::subScreenModule(create, onEnter, onExit, exit);
    return module;
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    // Opening again while open closes the old screen first, which also takes its back handler and
    // list away before the new ones replace them in the state.
    if (s.this_) exit();
    s.parent = parent;
    s.parentModule = parentModule;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    s.this_->setVisible(false);
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    if (const ui::WidgetPtr bar = at("top_bar")) s.topRest = bar->position();
    // Without the scroll view there is no list, and the block below then adds no rows; the screen
    // still opens with its bar and back handler.
    const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll");
    if (view) {
        s.listRest = view->position();
        s.list = widget::scrollList::create(view, at("scroll_bg/scroll_bar"), at("scroll_bg"),
                                            kRowHeight, 0, true, "", 1, {}, 110, 300, 150);
    }
    const ui::WidgetPtr rowTemplate = at("rank_tmp");
    if (rowTemplate) rowTemplate->setVisible(false);
    if (s.list && rowTemplate) {
        for (const RewardRow& reward : rewardRows()) {
            const ui::WidgetPtr row = buildRow(rowTemplate, reward);
            s.list->pushItem(row);
            s.rows.push_back(row);
        }
        // Done after the last row is pushed, so that the list starts at its first rank once its
        // content is complete.
        if (s.list->obj) s.list->obj->jumpToTop();
    }
    // The handler is kept in the state because removal needs this same object; a newly made one
    // with the same function would be a different handler.
    s.back = kit::onRelease(onBack);
    backList::setBackScene(s.back);
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    main::hideTopPanel();
    if (!s.this_) {
        if (func) func();
        return;
    }
    s.this_->setVisible(true);
    if (const ui::WidgetPtr bar = at("top_bar")) {
        // Undoes the relative move of onExit(), which would otherwise add up with every leaving
        // and entering.
        bar->setPosition(s.topRest.x, s.topRest.y);
        tool::setBackButtonAndEnter(bar, at("top_bar/label"), {});
    }
    const ui::WidgetPtr view = at("scroll");
    if (!view) {
        // As above, the callback runs at once when there is no view to slide, so the caller's next
        // step is not lost.
        if (func) func();
        return;
    }
    arena::slideIn(view, s.listRest, [] { return state().this_; }, std::move(func));
}

void onExit(std::function<void()> func) {
    State& s = state();
    const ui::WidgetPtr view = at("scroll");
    if (!view) {
        if (func) func();
        return;
    }
    if (const ui::WidgetPtr bar = at("top_bar")) bar->runAction(action::moveBy(0.3, {0, -300}));
    // The root is passed as a function, not as a pointer, so that a later look sees null once
    // exit() has cleared the state.
    arena::slideOut(view, s.listRest, [] { return state().this_; }, std::move(func));
}

void exit() {
    State& s = state();
    // Makes a second call harmless to the state: once closed, nothing below runs again.
    if (!s.this_) return;
    life().exit();
    // The list is taken down while its scroll view still hangs in the tree; the root is removed
    // further below.
    if (s.list) s.list->removeScorll();
    s.list.reset();
    s.rows.clear();
    // onBack() has already done this when it closed the screen; here it covers closing by other
    // ways, such as reset() or a new create().
    backList::removeList(s.back);
    s.back.reset();
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    subWidget().this_.reset();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.parent.reset();
    s.parentModule.reset();
}

void reset() {
    exit();
    life().exit();
    state() = State{};
    // Emptying the module clears its create function, which is what makes the next subWidget()
    // call build it anew.
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::arenaRewardList
