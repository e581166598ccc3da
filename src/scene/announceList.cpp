/*
 * Runs the board from one optional record: create fills it, exit empties it, and in between the
 * builders and button handlers look it up afresh instead of holding it. Server lines come in as
 * JSON through createTop and createBottom, which clone hidden template rows and let fillRow read
 * the fields tolerantly. Typed text lives in an invisible edit box, is copied to a mirror label,
 * and on sending passes a length check and the word filter before it reaches the chat interface.
 * Leaving takes two steps: onBack slides the root out, then exit releases the record a frame
 * later.
 */
#include "scene/announceList.h"
#include "platform/resets.h"

#include <algorithm>
#include <ctime>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/charmExp.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/quillmarch.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/tool_remote.h"

namespace scene::announceList {
namespace {

namespace core = common::system::core;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using engine::NodePtr;
using tool::WidgetDesc;

constexpr engine::Color3 kSystemColour{250, 50, 0};
constexpr const char* kDotOn = "tvUI/dot_on.png";
constexpr const char* kDotOff = "tvUI/dot_off.png";
constexpr double kDotSpacing = 20;
// Two values of a line's `type` that give a list row the system look, with a red heading in place
// of level, name and head picture; pinned pages ignore them.
constexpr int kSystemNotice = 3;
constexpr int kSystemHint = 4;

std::optional<Board>& mutableBoard() {
    static std::optional<Board> b;
    return b;
}

// The pointer dies when exit resets the record, so code that runs later, such as a listener or a
// filter answer, calls this again and tests for null rather than capturing a Board.
Board* openBoard() { return mutableBoard() ? &*mutableBoard() : nullptr; }

// The board's entry among the running scene's popups; outside the board, because the scene's end
// calls its exit, which closes the board.
sceneManager::SubSceneModule& popupEntry() {
    static sceneManager::SubSceneModule module;
    if (!module.exit) module.exit = [] { exit(); };
    return module;
}

ui::WidgetPtr bound(std::string_view path) {
    Board* b = openBoard();
    return b ? kit::need(b->widget, path) : nullptr;
}

// One shared handler: the back button, setBackScene in create and the removeList calls in onBack
// and exit all receive this same object.
backList::backHandler& backAction() {
    static backList::backHandler back = kit::onRelease([] { onBack(); });
    return back;
}

// A field of a server line as a whole number, or nothing when it does not read as one.
std::optional<std::int64_t> wholeOf(const Json& line, const char* field) {
    // Both checks come before the index because `line` is const, so indexing cannot add a missing
    // key the way it would on a writable object.
    if (!line.is_object() || !line.contains(field)) return std::nullopt;
    return common::template_::wholeNumber(line[field]);
}

std::string textField(const Json& line, const char* field) {
    if (!line.is_object()) return "";
    const auto found = line.find(field);
    return found != line.end() && found->is_string() ? found->get<std::string>() : "";
}

std::string numberText(const Json& line, const char* field) {
    if (!line.is_object()) return "";
    const auto found = line.find(field);
    if (found == line.end()) return "";
    if (found->is_string()) return found->get<std::string>();
    if (const std::optional<std::int64_t> whole = common::template_::wholeNumber(*found))
        return std::to_string(*whole);
    return "";
}

void setLabel(const NodePtr& row, const char* name, const std::string& text) {
    if (const ui::WidgetPtr label = tool::findChild(row, name)) label->setText(text);
}

// Fills a cloned row (a pinned page or a list line) from the line.
void fillRow(const NodePtr& row, const Json& line, bool listLine,
             const tool::EventHashPtr& heads) {
    const std::optional<std::int64_t> type = wholeOf(line, "type");
    // An absent type is an empty optional, which equals neither constant, so such a line is drawn
    // as a player's.
    const bool system = listLine && (type == kSystemNotice || type == kSystemHint);
    const ui::WidgetPtr lv = tool::findChild(row, "lv", "Label");
    const auto head = std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(row, "head_img"));
    if (system) {
        setLabel(row, "name", "");
        if (lv) {
            lv->setText(type == kSystemNotice ? "系统公告" : "系统提示");
            if (auto label = std::dynamic_pointer_cast<ui::Label>(lv))
                label->setFillColor(kSystemColour);
        }
        if (head) head->setVisible(false);
    } else {
        setLabel(row, "name", textField(line, "name"));
        const std::optional<std::int64_t> exp = wholeOf(line, "exp");
        const std::int64_t level = exp ? logic::countLv::getRoleLv(*exp).lv : 1;
        if (lv) lv->setText("Lv." + std::to_string(level));
        // The cache checks the id before it names a file after it.
        const std::optional<std::int64_t> charId = wholeOf(line, "charId");
        // The listener table comes from the caller, one for pages and one for list rows, so
        // updateTopList can drop the pages' listeners and leave the list's alone.
        if (head && charId) tool::loadRemoteImage(heads, head, *charId);
    }
    const std::optional<std::int64_t> charmExp = wholeOf(line, "charmExp");
    const std::int64_t charmLv = charmExp ? logic::countLv::getCharmLv(*charmExp).lv : 1;
    setLabel(row, "qulity", charmGrade(charmLv));
    // The number beside the grade is the charm level less one and not below 0: level 1 shows F
    // with 0, level 8 shows SS with 7.
    setLabel(row, "qulity_lv", std::to_string(std::max<std::int64_t>(charmLv - 1, 0)));
    setLabel(row, "cost", numberText(line, "cost"));
    setLabel(row, "context", textField(line, "context"));
    setLabel(row, "time", timeText(line.is_object() ? line.value("time", Json()) : Json()));
}

NodePtr cloneOf(std::string_view templatePath) {
    const ui::WidgetPtr templ = bound(templatePath);
    if (!templ) return nullptr;
    ui::WidgetPtr copy = templ->clone();
    copy->setVisible(true);
    return copy;
}

void markDots() {
    Board* b = openBoard();
    const auto pages = std::dynamic_pointer_cast<ui::PageView>(bound("top_panel/top_page"));
    const ui::WidgetPtr dots = bound("top_panel/dots");
    if (!b || !pages || !dots) return;
    const int current = pages->currentPageIndex();
    int index = 0;
    for (const NodePtr& dot : dots->children()) {
        // dot_tmp sits in the same parent; counting it would shift the index, and with page 0
        // current the template would light up instead of the first dot.
        if (dot->name() != "dot") continue;
        dot->setTexture(index == current ? kDotOn : kDotOff);
        ++index;
    }
}

void addPage(const Json& line) {
    Board* b = openBoard();
    const auto pages = std::dynamic_pointer_cast<ui::PageView>(bound("top_panel/top_page"));
    const NodePtr row = cloneOf("top_tmp");
    // Leaves before the line is stored when the page cannot be built, which keeps topPages in step
    // with the pages on view.
    if (!b || !pages || !row) return;
    fillRow(row, line, false, b->topHeads);
    auto page = ui::Layout::create("page");
    page->setContentSize(pages->contentSize().width, pages->contentSize().height);
    row->setPosition(0, 0);
    page->addChild(row);
    pages->addPage(page);
    b->topPages.push_back(line);
    if (const ui::WidgetPtr dots = bound("top_panel/dots")) {
        if (const NodePtr dot = cloneOf("top_panel/dots/dot_tmp")) {
            // markDots and updateTopList recognise real dots by this name.
            dot->setName("dot");
            // The line is already stored, so size less one is this page's index from 0: the third
            // page gives 2 and its dot stands at x 40.
            const std::size_t count = b->topPages.size() - 1;
            dot->setPosition(static_cast<double>(count) * kDotSpacing, dot->position().y);
            dots->addChild(dot);
        }
    }
    markDots();
}

void addLine(const Json& line) {
    Board* b = openBoard();
    if (!b) return;
    // A line without a readable cost compares unequal and goes on. A ticker-only line leaves here,
    // so it neither joins `bottom` nor clears the chat count.
    if (wholeOf(line, "cost") == kTickerOnlyCost) return;
    const auto list = std::dynamic_pointer_cast<ui::ListView>(bound("bottom_list"));
    const NodePtr row = cloneOf("bottom_tmp");
    b->bottom.push_back(line);
    if (list && row) {
        fillRow(row, line, true, b->bottomHeads);
        list->pushBackCustomItem(std::static_pointer_cast<ui::Widget>(row));
        list->scrollToPercentVertical(100, kScrollSeconds);
    }
    // The player has now seen what the chat count was counting.
    logic::userdata::data().announceListAche.clear();
}

std::size_t lengthOf(const std::string& text) { return ui::splitCodePoints(text).size(); }

std::string firstOf(const std::string& text, std::size_t count) {
    const std::vector<std::string> pieces = ui::splitCodePoints(text);
    std::string kept;
    for (std::size_t i = 0; i < count && i < pieces.size(); ++i) kept += pieces[i];
    return kept;
}

// The mirror label shows the end of the text that fits the input's width.
void mirrorInput() {
    Board* b = openBoard();
    const ui::WidgetPtr mirror = bound("input_panel/input_lbl");
    const ui::WidgetPtr area = bound("input_panel/input_bg");
    if (!b || !b->input || !mirror || !area) return;
    const auto label = std::dynamic_pointer_cast<ui::Label>(mirror);
    const double fontSize = label ? label->fontSize() : 24;
    const double room = area->contentSize().width - 20;
    const std::vector<std::string> pieces = ui::splitCodePoints(b->input->text());
    double used = 0;
    std::size_t from = pieces.size();
    while (from > 0) {
        // Estimates the width instead of measuring it: a single-byte character counts half the
        // font size, others all of it. At size 24 and an area 260 wide, room is 240, which holds
        // ten Chinese characters or twenty Latin letters.
        const double width = (pieces[from - 1].size() == 1 ? 0.5 : 1.0) * fontSize;
        // Walking backwards from the last character, this stops at the first one that no longer
        // fits; an exact fit still counts.
        if (used + width > room) break;
        used += width;
        --from;
    }
    std::string shown;
    for (std::size_t i = from; i < pieces.size(); ++i) shown += pieces[i];
    mirror->setText(shown);
}

// Longer than the input takes: the box says so and the text is cut to its first 30 characters.
bool cutTooLong() {
    Board* b = openBoard();
    if (!b || !b->input) return false;
    // Exactly 30 characters pass; at 31 the text is cut and the true result tells onSend to stop.
    if (lengthOf(b->input->text()) <= static_cast<std::size_t>(kMaxInput)) return false;
    popup::messageBox(kTooLongText);
    b->input->setText(firstOf(b->input->text(), kMaxInput));
    mirrorInput();
    return true;
}

// Display only: what onSend passes on is the kind of line, not these figures. Just one of the two
// toggle buttons is visible at a time, and both run onTopToggle.
void showPrice() {
    Board* b = openBoard();
    if (!b) return;
    if (const ui::WidgetPtr type = bound("input_panel/price_type"))
        type->setText(b->isTop ? "钻石" : "活力");
    if (const ui::WidgetPtr num = bound("input_panel/price_num"))
        num->setText(b->isTop ? "5" : "1");
    if (const ui::WidgetPtr normal = bound("input_panel/top_normal")) normal->setVisible(!b->isTop);
    if (const ui::WidgetPtr press = bound("input_panel/top_press")) press->setVisible(b->isTop);
}

void prepareInput(Board& b) {
    const ui::WidgetPtr area = bound("input_panel/input_bg");
    if (!area) return;
    const engine::Size size = area->contentSize();
    b.input = ui::EditBox::create(size, "", "input");
    b.input->setPlaceHolder(kEmptyText);
    b.input->setVisible(false);  // the mirror label shows what is typed
    b.input->registerScriptEditBoxHandler([](const std::string& event, ui::EditBox&) {
        if (event == "changed") mirrorInput();
        if (event == "return") cutTooLong();
    });
    area->addChild(b.input);
    area->setTouchEnabled(true);
    area->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
        Board* open = openBoard();
        if (event == ui::TouchEvent::releaseUp && open && open->input) open->input->openKeyboard();
    });
}

// Without the expression button the input takes its room, 40 more on each side.
void widenInput() {
    const ui::WidgetPtr button = bound("input_panel/expression_btn");
    const ui::WidgetPtr area = bound("input_panel/input_bg");
    if (button) button->setVisible(false);
    if (!area) return;
    const engine::Size size = area->contentSize();
    area->setContentSize(size.width + 2 * kWidenEachSide, size.height);
    // The position refers to the anchor, so the shift depends on it: anchor 0 moves the area 40
    // left, 0.5 leaves it, 1 moves it 40 right. In these cases both edges end up 40 further out.
    const double shift = kWidenEachSide * (1 - 2 * area->anchorPoint().x);
    area->setPosition(area->position().x - shift, area->position().y);
    Board* b = openBoard();
    // The box took its size from the narrower background in prepareInput, so it is given the new
    // width too; create therefore calls prepareInput first.
    if (b && b->input) b->input->setContentSize(size.width + 2 * kWidenEachSide, size.height);
}

WidgetDesc rowOf() {
    WidgetDesc row = WidgetDesc::of("Layout");
    for (const char* name : {"name", "lv", "qulity", "cost", "context", "time"})
        row.add(name, WidgetDesc::of("Label"));
    row.add("head_img", WidgetDesc::of("ImageView")).add("qulity_lv", WidgetDesc::of("LabelAtlas"));
    return row;
}

WidgetDesc treeOf() {
    WidgetDesc title = WidgetDesc::of("ImageView");
    title.add("back_btn", WidgetDesc::of("Button").func(backAction()).effect("system_02"));
    WidgetDesc dots = WidgetDesc::of("Layout");
    dots.add("dot_tmp", WidgetDesc::of("ImageView"));
    WidgetDesc top = WidgetDesc::of("Layout");
    top.add("top_page", WidgetDesc::of("PageView")).add("dots", dots);
    WidgetDesc input = WidgetDesc::of("Layout");
    input.add("input_bg", WidgetDesc::of("ImageView"))
        .add("input_lbl", WidgetDesc::of("Label"))
        .add("expression_btn", WidgetDesc::of("Button"))
        .add("send_btn", WidgetDesc::of("Button").func(kit::onRelease([] { onSend(); })))
        .add("top_normal", WidgetDesc::of("Button").func(kit::onRelease([] { onTopToggle(); })))
        .add("top_press", WidgetDesc::of("Button").func(kit::onRelease([] { onTopToggle(); })))
        .add("price_type", WidgetDesc::of("Label"))
        .add("price_num", WidgetDesc::of("Label"));
    return WidgetDesc::root()
        .add("title_bar", title)
        .add("top_panel", top)
        .add("top_tmp", rowOf())
        .add("bottom_list", WidgetDesc::of("ListView"))
        .add("bottom_tmp", rowOf())
        .add("input_panel", input);
}

double screenHeight() {
    const double height = globals::state().Screen.height;
    return height > 0 ? height : 960;
}

}  // namespace

const std::optional<Board>& board() { return mutableBoard(); }

NodePtr create() {
    if (!sceneManager::runningSceneHasRoot()) return nullptr;
    // emplace would destroy an open record without taking its widgets and back action down, so the
    // old board is closed first.
    exit();
    Board& b = mutableBoard().emplace();
    b.widget = treeOf();
    b.root = alert::putUp("tavo/announce_list", "announce_list", b.widget, popupEntry(), kZOrder);
    b.life.attach(b.root);
    b.root->setPosition(0, -screenHeight());
    b.root->runAction(action::moveTo(kSlideSeconds, {0, 0}));
    for (const char* templ : {"top_tmp", "bottom_tmp", "top_panel/dots/dot_tmp"}) {
        if (const ui::WidgetPtr row = bound(templ)) row->setVisible(false);
    }
    if (const auto pages = std::dynamic_pointer_cast<ui::PageView>(bound("top_panel/top_page"))) {
        pages->addEventListener([](const std::string&, ui::PageView&) { markDots(); });
    }
    prepareInput(b);
    showPrice();
    if (const auto list = std::dynamic_pointer_cast<ui::ListView>(bound("bottom_list")))
        list->jumpToBottom();
    logic::userdata::data().announceListAche.clear();
    widenInput();
    backList::setBackScene(backAction());
    return b.root;
}

void exit() {
    Board* b = openBoard();
    if (!b) return;
    // Delayed steps and listeners stop before the widgets they touch are taken down. The record
    // goes last, since the steps before it still use its root, tree and tables.
    b->life.exit();
    tool::cleanEventHash(*b->topHeads);
    tool::cleanEventHash(*b->bottomHeads);
    // takeDown expects an entrance timer and this board has none, so it gets an empty one.
    std::optional<engine::TimerHandle> noEntrance;
    alert::takeDown(b->root, b->widget, noEntrance, popupEntry());
    backList::removeList(backAction());
    mutableBoard().reset();
}

void addToList(const Json& line) {
    std::vector<Json>& list = logic::userdata::data().announceList;
    // One entry goes for one that comes: at 30 the oldest, at the front, is dropped and the size
    // stays 30.
    if (list.size() >= kListCap) list.erase(list.begin());
    list.push_back(line);
}

void updateTopList() {
    Board* b = openBoard();
    if (!b) return;
    // Listeners go before the pages, so a late picture finds no listener for a removed row.
    tool::cleanEventHash(*b->topHeads);
    if (const ui::WidgetPtr pages = bound("top_panel/top_page")) pages->removeAllChildren();
    if (const ui::WidgetPtr dots = bound("top_panel/dots")) {
        // Walks a copy because removeFromParent changes the list being walked. dot_tmp stays, as
        // addPage clones it for the next pages.
        for (const NodePtr& dot : std::vector<NodePtr>(dots->children())) {
            if (dot->name() == "dot") dot->removeFromParent();
        }
    }
    b->topPages.clear();
}

void createTop(const Json& data, bool isAll) {
    if (!openBoard()) return;
    if (!isAll) {
        addPage(data);
        return;
    }
    if (!data.is_array()) return;
    for (const Json& line : data) addPage(line);
}

void createBottom(const Json& data, bool isAll) {
    if (!openBoard()) return;
    if (!isAll) {
        addLine(data);
        return;
    }
    if (!data.is_array()) return;
    for (const Json& line : data) addLine(line);
}

void onTopToggle() {
    Board* b = openBoard();
    if (!b) return;
    b->isTop = !b->isTop;
    showPrice();
}

void onSend() {
    Board* b = openBoard();
    if (!b || !b->input) return;
    const std::string text = b->input->text();
    if (text.empty()) {
        popup::messageBox(kEmptyText);
        return;
    }
    // The keyboard's return key cuts a long text; one sent without it is cut the same way.
    if (cutTooLong()) return;
    // Taken now, so flipping the pin while the filter is working does not change how this line
    // goes out.
    const int kind = b->isTop ? 2 : 1;
    const std::weak_ptr<ui::EditBox> input = b->input;
    logic::quillmarch::msgFilter(text, [kind, input](const Json&, const Json& paras) {
        const std::optional<std::string> filtered = logic::quillmarch::filteredText(paras);
        if (!filtered) {
            core::print("announceList: the word filter gave back no text; the line is not sent");
            return;
        }
        // The line is sent even when the board has closed in the meantime; just the clearing below
        // needs it open.
        core::call(logic::interface::sendChatContext, kind, *filtered);
        const std::shared_ptr<ui::EditBox> box = input.lock();
        Board* open = openBoard();
        // Comparing the boxes also covers a board closed and opened again: the new one has its own
        // input, whose text must stay.
        if (!box || !open || open->input != box) return;  // the board closed meanwhile
        box->setText("");
        mirrorInput();
    });
}

void onBack() {
    Board* b = openBoard();
    // The flag makes a second tap during the slide do nothing, so the event and the exit call go
    // out once.
    if (!b || b->leaving) return;
    b->leaving = true;
    logic::event::pushEvent("REFRESH_SETTING_NUM");
    core::call(logic::interface::exitChatRoom);
    // Removed already here, so the back action is off during the slide; exit removes it again for
    // the ways out that skip onBack.
    backList::removeList(backAction());
    // Ends a slide in that is still running, which would otherwise pull the root the other way.
    b->root->stopAllActions();
    b->root->runAction(action::sequence({action::moveTo(kSlideSeconds, {0, -screenHeight()}),
                                         action::callFunc([] {
                                             // Closed on the next frame, not inside the root's
                                             // own action.
                                             if (Board* open = openBoard())
                                                 open->life.once([] { exit(); }, 0);
                                         })}));
}

std::string charmGrade(std::int64_t charmLv) {
    // A level beyond the table's grades shows the nearest one.
    return common::template_::data::charmExp::grade(std::clamp<std::int64_t>(charmLv, 1, 8));
}

std::string timeText(const Json& millis) {
    const std::optional<std::int64_t> ms = common::template_::wholeNumber(millis);
    if (!ms) return "";
    const std::time_t seconds = static_cast<std::time_t>(*ms / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "";
    char text[64];
    // The format needs 21 bytes, since its four Chinese characters take three each, so the buffer
    // of 64 has ample room. strftime returns 0 when the result does not fit, which gives an empty
    // text.
    const std::size_t written = std::strftime(text, sizeof text, kTimeFormat, &local);
    return std::string(text, written);
}

void reset() {
    exit();
    mutableBoard().reset();
}

TAVO_RESET(reset);

}  // namespace scene::announceList
