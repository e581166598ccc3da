/*
 * Shows what a battle point rewards: one row for the first clear, then one for each star
 * condition, with a star lit where it has been met. create() puts the tree on the running scene
 * and calls showInfo(), which decodes the point's text fields, sizes the background and clones the
 * template row. refreshBonus() turns one reward into a visible cell, both for condition rows and,
 * as a stamp to copy from, for the first-clear list. Data that cannot be read costs only its own
 * text or cell and is printed once per opening. exit() is the shared way out for taps, the back
 * action and the scene.
 */
#include "scene/judgeAlert.h"

#include <algorithm>
#include <utility>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/kit.h"

namespace scene::judgeAlert {
namespace {

namespace core = common::system::core;
namespace points = common::template_::data::battlePoint;
namespace gamedata = common::template_::gamedata;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using common::template_::templateRow;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr const char* kFirstClearText = "首次过关";
// A reward whose template has no row: an empty frame rather than a wrong picture.
constexpr const char* kNeutralPicture = "tvUI/reward_unknown.png";

// The backdrop, the panel and the back action share this one handler, so a tap on either layer
// closes the popup and exit() can remove exactly what create() registered.
const backList::backHandler& closeHandler() {
    static const backList::backHandler handler = kit::onRelease([] { exit(); });
    return handler;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    // One template serves both kinds of row. It carries a badge cell, a picture cell and a list,
    // and the code that fills a row decides which of them is visible.
    WidgetDesc row = WidgetDesc::of("Layout");
    row.add("text", WidgetDesc::of("Label"))
        .add("star", WidgetDesc::of("ImageView").add("img", WidgetDesc::of("ImageView")))
        .add("badge", WidgetDesc::of("ImageView")
                          .add("icon", WidgetDesc::of("ImageView"))
                          .add("quality", WidgetDesc::of("LabelAtlas"))
                          .add("label", WidgetDesc::of("Label")))
        .add("pic", WidgetDesc::of("ImageView").add("pic_text", WidgetDesc::of("Label")))
        .add("list", WidgetDesc::of("ScrollView"));
    root.add("layout", WidgetDesc::of("Layout").func(closeHandler()).ingnoreEffect());
    root.add("bg",
             WidgetDesc::of("Layout").func(closeHandler()).ingnoreEffect().add("row_tmp",
                                                                             std::move(row)));
    return root;
}

// Says once per opening what the popup cannot show.
void printOnce(const std::string& line) {
    // insert reports whether the line is new, so a problem met by several rows is printed once;
    // create() empties the set for the next opening.
    if (state().printed.insert(line).second) core::print(line);
}

ui::WidgetPtr child(const NodePtr& parent, const char* name) {
    return parent ? tool::findChild(parent, name) : nullptr;
}

void setText(const NodePtr& parent, const char* name, const std::string& text) {
    if (const ui::WidgetPtr label = child(parent, name)) label->setText(text);
}

void setPicture(const ui::WidgetPtr& image, const std::string& file) {
    // A null or a widget that is no image fails the cast and is left as it is.
    if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(image)) picture->loadTexture(file);
}

void setShown(const ui::WidgetPtr& widget, bool shown) {
    if (widget) widget->setVisible(shown);
}

void setStar(const NodePtr& row, bool lit) {
    const ui::WidgetPtr star = child(row, "star");
    // Only the inner image is switched; the star's frame stays visible, so an unmet condition
    // shows an empty star.
    setShown(child(star, "img"), lit);
}

// The entries of a reward text one by one, so that one entry the popup cannot read loses only
// its own cell.
std::vector<points::rewardEntry> entriesOf(const templateRow& point, const char* field,
                                           char separator) {
    std::vector<points::rewardEntry> entries;
    const std::string text = point.text(field);
    if (text.empty()) return entries;
    std::size_t start = 0;
    for (std::size_t index = 1;; ++index) {
        const std::size_t end = text.find(separator, start);
        // Without a further separator, end is npos and the entry runs to the end of the text. For
        // \"a;b\" the first pass takes \"a\" from 0 and the second takes \"b\" from 2.
        const std::string_view entry =
            std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
        std::string why;
        // The separator also selects the decoder: ';' belongs to the stage reward field, while the
        // other caller passes '|' for the star rewards.
        const auto decoded = separator == ';' ? points::decodeStageRewardList(entry, &why)
                                              : points::decodeStarReward(entry, &why);
        // One piece must give exactly one reward; a piece that decodes to none or to several is
        // treated as unreadable.
        if (decoded && decoded->size() == 1) {
            entries.push_back(decoded->front());
        } else {
            printOnce("judgeAlert: battlePoint " + std::to_string(point.id()) + " " + field +
                      " entry " + std::to_string(index) + " is not shown: " + why);
            // showInfo pairs star rewards with conditions by index, so leaving the entry out would
            // shift the later rewards to the wrong conditions.
            entries.push_back({0, 0, 0});  // holds its place; its cell stays hidden
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return entries;
}

std::string conditionText(const points::starCondition& condition) {
    // The text is the counter's description, the limit and the counter's unit put together: \"A\",
    // 3 and \"B\" give \"A3B\".
    const templateRow* counter = gamedata::row("battleCount", condition.counter);
    if (!counter) {
        printOnce("judgeAlert: battleCount has no row " + std::to_string(condition.counter) +
                  "; its condition shows the limit alone");
        return std::to_string(condition.limit);
    }
    return counter->text("desc") + std::to_string(condition.limit) + counter->text("count");
}

// The plain picture with its text; a template without a row shows the neutral picture alone.
void showPicture(const NodePtr& row, const std::string& file, const std::string& text) {
    const ui::WidgetPtr pic = child(row, "pic");
    setPicture(pic, file);
    setText(pic, "pic_text", text);
    setShown(pic, true);
}

void missingTemplate(const char* table, std::int64_t id, const NodePtr& row) {
    printOnce("judgeAlert: " + std::string(table) + " has no row " + std::to_string(id) +
              "; its reward shows an empty cell");
    // The neutral picture still makes the cell visible, so a reward with an unknown template keeps
    // its cell in the first-clear list.
    showPicture(row, kNeutralPicture, "");
}

// The cell shown for the entry, or null when it shows none.
ui::WidgetPtr shownCell(const NodePtr& row) {
    // refreshBonus hides both cells before it shows one, so at most one is visible here. Neither
    // is visible for a placeholder or an unknown kind.
    for (const char* name : {"badge", "pic"}) {
        const ui::WidgetPtr cell = child(row, name);
        if (cell && cell->isVisible()) return cell;
    }
    return nullptr;
}

NodePtr addRow(const ui::WidgetPtr& templ, const ui::WidgetPtr& bg, std::size_t index,
               double height) {
    const ui::WidgetPtr row = templ->clone();
    row->setVisible(true);
    row->setName("row_" + std::to_string(index));
    // Rows are laid out downwards from the top edge. Index 0 starts one margin and one gap below
    // it, and each further row lies a row height and a gap lower; this must stay in step with
    // backgroundHeight().
    const double top =
        height - kMargin - kRowGap - static_cast<double>(index) * (kRowHeight + kRowGap);
    row->setAnchorPoint(0, 0);
    // With the anchor in the lower left corner, y is the row's bottom edge, hence the row height
    // taken off the top; x centres the row in the background.
    row->setPosition((bg->contentSize().width - row->contentSize().width) / 2, top - kRowHeight);
    bg->addChild(row);
    return row;
}

void fillFirstClearList(const NodePtr& row, const std::vector<points::rewardEntry>& entries) {
    const auto list = std::dynamic_pointer_cast<ui::ScrollView>(child(row, "list"));
    if (!list) return;
    std::vector<ui::WidgetPtr> cells;
    for (const points::rewardEntry& entry : entries) {
        // The row's own cells work as a stamp: each reward is drawn into them and the visible one
        // is cloned before the next reward overwrites it.
        refreshBonus(row, entry);
        if (const ui::WidgetPtr cell = shownCell(row)) cells.push_back(cell->clone());
    }
    // The stamp must be hidden after the last copy, or the final reward would also appear beside
    // the list.
    setShown(child(row, "badge"), false);
    setShown(child(row, "pic"), false);
    const std::size_t count = cells.size();
    // n cells have n - 1 gaps between them. Zero is handled apart because the unsigned cellCount -
    // 1 would wrap round to a huge number.
    const auto widthOf = [](std::size_t cellCount) {
        return cellCount == 0 ? 0.0
                              : static_cast<double>(cellCount) * kCellWidth +
                                    static_cast<double>(cellCount - 1) * kCellGap;
    };
    const double viewWidth = widthOf(std::min(count, kCellsInView));
    list->setDirection(ui::ScrollDirection::horizontal);
    list->setContentSize(viewWidth, kRowHeight);
    // The inner width is never less than the view's, so a short list has nothing to scroll.
    list->setInnerContainerSize({std::max(widthOf(count), viewWidth), kRowHeight});
    list->setAnchorPoint(0, 0);
    // The right edge stays at kListRight whatever the number of cells, so a shorter list begins
    // further right.
    list->setPosition(kListRight - viewWidth, 0);
    list->setTouchEnabled(count > kCellsInView);
    list->setVisible(count > 0);
    for (std::size_t i = 0; i < count; ++i) {
        const ui::WidgetPtr& cell = cells[i];
        cell->setName("cell_" + std::to_string(i + 1));
        // x is the middle of the cell's slot: the third cell, i = 2, lies two cells and two gaps
        // plus half a cell from the left.
        cell->setPosition(static_cast<double>(i) * (kCellWidth + kCellGap) + kCellWidth / 2,
                          kRowHeight / 2);
        list->addChild(cell);
    }
}

}  // namespace

// Four rows need four row heights, five gaps and two margins: a gap lies above and below each row,
// and a margin closes both ends. addRow() counts on this sum, which leaves the same space under
// the last row as above the first.
double backgroundHeight(std::size_t rows) {
    const double n = static_cast<double>(rows);
    return kRowHeight * n + kRowGap * (n + 1) + 2 * kMargin;
}

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

NodePtr create(const templateRow& pointTmp, const std::string& str) {
    // Runs before the scene check, so an open popup is closed even when no new one can be shown.
    exit();
    State& s = state();
    if (!sceneManager::runningSceneHasRoot()) return nullptr;
    s.printed.clear();
    s.module.exit = [] { exit(); };
    s.widget = tree();
    s.this_ = alert::putUp(kLayout, "judgeAlert", s.widget, s.module, kZOrder);
    alert::coverScreen(kit::need(s.widget, "layout"));
    // Filling comes after putUp, because showInfo works on loaded widgets, and before the
    // entrance, so the panel appears complete.
    showInfo(pointTmp, str);
    onEnter();
    backList::setBackScene(closeHandler());
    return s.this_;
}

void exit() {
    State& s = state();
    // Done before the open check, so the back action goes away even when no popup is up.
    backList::removeList(closeHandler());
    if (!s.this_) return;
    // takeDown expects a timer, but this entrance runs as actions on the panel, so it is given an
    // empty one.
    std::optional<platform::engine::TimerHandle> noEntrance;
    alert::takeDown(s.this_, s.widget, noEntrance, s.module);
    sceneManager::removeSubScene(s.module);
    // The rows hold references to their nodes, and clearing them lets the removed tree go.
    s.rows.clear();
}

// Expects a freshly loaded tree, as create() provides: rows are appended to the background and to
// the state, and none are replaced.
void showInfo(const templateRow& pointTmp, const std::string& str) {
    State& s = state();
    const ui::WidgetPtr bg = kit::need(s.widget, "bg");
    const ui::WidgetPtr templ = kit::need(s.widget, "bg/row_tmp");
    if (!bg || !templ) return;
    templ->setVisible(false);

    std::string why;
    std::vector<points::starCondition> conditions;
    // If the conditions cannot be decoded the list stays empty, and the popup shows the
    // first-clear row alone.
    if (auto decoded = points::decodeStarJudge(pointTmp.text("starJudge"), &why)) {
        conditions = std::move(*decoded);
    } else {
        printOnce("judgeAlert: battlePoint " + std::to_string(pointTmp.id()) +
                  " starJudge is not shown: " + why);
    }
    const std::vector<points::rewardEntry> bonuses = entriesOf(pointTmp, "starReward", '|');
    const auto held = [&str](std::size_t condition) {
        // Condition i is read from str[i + 1]; the first character is not looked at here. With
        // \"1101\" conditions 0 and 2 are held and 1 is not. A string that is too short counts as
        // not held.
        return condition + 1 < str.size() && str[condition + 1] == '1';
    };
    // Held conditions come first and the others after them, both in their original order; \"1101\"
    // with three conditions gives 0, 2, 1.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < conditions.size(); ++i)
        if (held(i)) order.push_back(i);
    for (std::size_t i = 0; i < conditions.size(); ++i)
        if (!held(i)) order.push_back(i);

    // The extra row is the one for the first clear, which is there even without conditions.
    const std::size_t n = conditions.size() + 1;
    const double height = backgroundHeight(n);
    // The background is resized first, because addRow() places the rows by this height.
    bg->setContentSize(bg->contentSize().width, height);

    const NodePtr first = addRow(templ, bg, 0, height);
    // Clearing is judged by id order: with pvePointClear at 12, point 10 counts as cleared and
    // point 13 does not.
    const bool cleared = logic::userdata::data().UserInfo.pvePointClear() >= pointTmp.id();
    setText(first, "text", kFirstClearText);
    setStar(first, cleared);
    // The empty index marks the first-clear row, which belongs to no condition.
    s.rows.push_back({first, std::nullopt, cleared});
    fillFirstClearList(first, entriesOf(pointTmp, "reward", ';'));

    for (std::size_t k = 0; k < order.size(); ++k) {
        // k is the place on screen and i the condition's original index. Text, star and reward
        // must all use i, or the sorting would mix them up.
        const std::size_t i = order[k];
        const NodePtr row = addRow(templ, bg, k + 1, height);
        setText(row, "text", conditionText(conditions[i]));
        setStar(row, held(i));
        setShown(child(row, "list"), false);
        if (i < bonuses.size()) {
            refreshBonus(row, bonuses[i]);
        } else {
            printOnce("judgeAlert: battlePoint " + std::to_string(pointTmp.id()) +
                      " has no starReward for condition " + std::to_string(i + 1));
            // Kind 0 hides both reward cells, so the row keeps its text and star without showing
            // the template's sample cell.
            refreshBonus(row, {0, 0, 0});
        }
        s.rows.push_back({row, i, held(i)});
    }
}

void refreshBonus(const NodePtr& row, const points::rewardEntry& entry) {
    const ui::WidgetPtr badge = child(row, "badge");
    const ui::WidgetPtr pic = child(row, "pic");
    // Both cells are hidden first, since the first-clear list calls this repeatedly on the same
    // row and an earlier reward must not remain.
    setShown(badge, false);
    setShown(pic, false);
    switch (entry.code) {
        // For gold and crystal the value is the amount shown; for the badge, item and equip kinds
        // below it is a template id.
        case points::rewardGold:
            showPicture(row, "tvUI/3.png", std::to_string(entry.value));
            return;
        case points::rewardCrystal:
            showPicture(row, "tvUI/jew_gift2.png", std::to_string(entry.value));
            return;
        case points::rewardBadge: {
            const templateRow* tmpl = gamedata::row("badge", entry.value);
            if (!tmpl) return missingTemplate("badge", entry.value, row);
            // The frame picture follows the badge's factions field and the round icon its img
            // field, so both files must exist under these names.
            setPicture(badge, "Image/huanshenkuang" + tmpl->text("factions") + ".png");
            setPicture(child(badge, "icon"), "Image/icon_circle_" + tmpl->text("img") + ".png");
            if (const ui::WidgetPtr quality = child(badge, "quality"))
                quality->setText(std::to_string(tmpl->integer("quality")));
            setShown(child(badge, "label"), false);
            setShown(badge, true);
            return;
        }
        case points::rewardItem: {
            const templateRow* tmpl = gamedata::row("item", entry.value);
            if (!tmpl) return missingTemplate("item", entry.value, row);
            showPicture(row, "item/icon_item_" + tmpl->text("icon") + ".png", tmpl->text("name"));
            return;
        }
        case points::rewardEquip: {
            const templateRow* tmpl = gamedata::row("equip", entry.value);
            if (!tmpl) return missingTemplate("equip", entry.value, row);
            // Equipment shows its count, so 3 pieces read \" x3\", whereas an item shows its name.
            showPicture(row, "item/icon_item_" + tmpl->text("icon") + ".png",
                        " x" + std::to_string(entry.count));
            return;
        }
        case 0:
            return;  // an entry that did not decode, already printed
        // An unknown kind leaves both cells hidden, so it adds nothing to the first-clear list and
        // an empty place in a condition row.
        default:
            printOnce("judgeAlert: reward kind " + std::to_string(entry.code) +
                      " is not shown");
            return;
    }
}

void onEnter() {
    const ui::WidgetPtr bg = kit::need(state().widget, "bg");
    if (!bg) return;
    bg->setOpacity(0);
    bg->setScale(1);
    // The two actions run side by side: the panel swells and settles within 0.15 s while the fade
    // goes on until 0.5 s.
    bg->runAction(action::fadeIn(0.5));
    bg->runAction(action::sequence({action::scaleTo(0.1, 1.2), action::scaleTo(0.05, 1)}));
}

void reset() {
    // Closing first takes the tree and the back action down while the state still refers to them.
    exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::judgeAlert
