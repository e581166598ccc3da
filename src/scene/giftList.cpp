/*
 * Shows the player's unclaimed gift packs as rows of a scroll list and asks the server to open one
 * pack or all of them. create loads the layout into the shared State, fits it to the screen and
 * builds rows from logic::userdata; onEnter and onExit animate what create made, and exit takes it
 * down. A press on a take button removes nothing by itself: it sends a request, and the rows go
 * once onOpenGiftPackSucceed or onOpenAllGiftPackSucceed is called. The list widget and btnList
 * hold the same rows and have to change together. Rows are clones of a hidden template, filled by
 * pack type.
 */
#include "scene/giftList.h"
#include "platform/resets.h"

#include <ctime>
#include <set>

#include "client/AudioEngine.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/reward.h"
#include "common/template/gamedata.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "scene/badgeCell.h"
#include "scene/badge_info.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/roleinfo2.h"
#include "scene/tool_utils.h"

namespace scene::giftList {
namespace {

namespace core = common::system::core;
namespace gamedata = common::template_::gamedata;
namespace reward = common::template_::data::reward;
namespace records = logic::giftRecords;
using common::template_::templateRow;
using tool::WidgetDesc;

// Built on the first call and kept for the run, so the back handler bound in treeOf, put on the
// back list by create and taken off by exit is one and the same object.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::onRelease(onBack));
    return parts;
}

// The names are the node names of the layout, and paths such as "scroll/btn_tmp" given to
// screen().at follow this nesting. Renaming a node here without the layout, or the reverse, leaves
// its lookups empty.
WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root().mainFullSize().mainSub();
    root.add("top_bar", WidgetDesc::of("ImageView")
                            .add("back_btn", WidgetDesc::of("Button")
                                                 .func(screen().back)
                                                 .effect("system_02")
                                                 .add("label", WidgetDesc::of("Label")))
                            .add("label", WidgetDesc::of("Label")));
    WidgetDesc badge = WidgetDesc::of("Layout")
                           .add("badge_tmp", WidgetDesc::of("ImageView"))
                           .add("nature_icon", WidgetDesc::of("ImageView"))
                           .add("quality_num", WidgetDesc::of("LabelAtlas"));
    root.add("scroll", WidgetDesc::of("ScrollView")
                           .add("btn_tmp", WidgetDesc::of("ImageView")
                                               .add("icon", WidgetDesc::of("ImageView"))
                                               .add("badge", std::move(badge))
                                               .add("btn_name", WidgetDesc::of("Label"))
                                               .add("name", WidgetDesc::of("Label"))
                                               .add("time", WidgetDesc::of("Label"))
                                               .add("get", WidgetDesc::of("Button").add(
                                                               "label", WidgetDesc::of("Label")))));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    root.add("get_all", WidgetDesc::of("Button")
                            .func(kit::onRelease([] {
                                AudioEngine::playEffect("system_58");
                                core::call(logic::interface::openAllGiftPack);
                            }))
                            .add("label", WidgetDesc::of("Label")));
    return root;
}

ui::WidgetPtr part(const ui::WidgetPtr& row, const char* name) {
    return kit::findDescendant(row, name);
}

// A null node or one that is not an ImageView fails the cast and is left as it is, so callers may
// pass the result of part() unchecked.
void setPicture(const ui::WidgetPtr& node, const std::string& file) {
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(node)) image->loadTexture(file);
}

// Each fault of the data that a row passes over is printed once for the run.
void printOnce(const std::string& line) {
    // insert reports true only for a line not yet in the set. The set is a static outside State,
    // so reset() does not make old lines print again.
    static std::set<std::string> told;
    if (told.insert(line).second) core::print("giftList:", line);
}

// A badge card of the badge row on the card node: its stars, its element frame, its picture.
void paintCard(const ui::WidgetPtr& card, const templateRow& badge) {
    badgeCell::paintFace(card, badge, 0);
    card->setVisible(true);
}

// One icon of a reward entry, made from the row's icon place (a picture) or its badge card.
ui::WidgetPtr entryIcon(const ui::WidgetPtr& row, const reward::entry& entry,
                        const templateRow& bundle) {
    // Badges and badge crystals are drawn as a card from the badge table; other kinds are a plain
    // picture. Null comes back when the badge row, the node to clone or the picture's name is not
    // there, and placeIcons then skips the entry.
    if (entry.code == reward::codeBadge || entry.code == reward::codeBadgeCrystals) {
        const templateRow* badge = gamedata::row("badge", entry.id);
        const ui::WidgetPtr card = part(row, "badge");
        if (!badge || !card) return nullptr;
        // The clone is painted rather than the row's own card, which stays hidden and unpainted
        // for the next badge entry of the same bundle.
        const ui::WidgetPtr copy = card->clone();
        paintCard(copy, *badge);
        return copy;
    }
    const ui::WidgetPtr place = part(row, "icon");
    const std::string file = reward::entryImage(reward::reader::mailbox, entry, bundle);
    if (!place || file.empty()) return nullptr;
    const ui::WidgetPtr copy = place->clone();
    setPicture(copy, file);
    // The place was hidden by makeRow before it was cloned, so the copy is shown explicitly.
    copy->setVisible(true);
    return copy;
}

// The entries a reward row draws: the table's mailbox choice, less the entries of a kind no row
// draws.
std::vector<reward::entry> drawnEntries(const templateRow& bundle) {
    std::vector<reward::entry> drawn;
    for (const reward::entry& e : reward::shownEntries(reward::reader::mailbox, bundle)) {
        // Both ends of the range are drawn. Dropping the others here, before placeIcons counts the
        // entries, keeps them from taking a corner or changing the size choice.
        if (e.code < reward::codePack || e.code > reward::codeStone) {
            printOnce("reward " + std::to_string(bundle.id()) + " holds an entry of type " +
                      std::to_string(e.code) + ", which no icon shows");
            continue;
        }
        drawn.push_back(e);
    }
    return drawn;
}

// Sets the icons of a bundle around the row's icon place, which itself stays hidden and serves as
// the centre and as the thing to clone. Without full size, icons are halved, and two or more
// spread to the corners in the order upper left, upper right, lower left, lower right. With the
// place at (100, 60) and three entries they stand at (75, 85), (125, 85) and (75, 35).
void placeIcons(const ui::WidgetPtr& row, const templateRow& bundle) {
    const ui::WidgetPtr place = part(row, "icon");
    if (!place) return;
    const std::vector<reward::entry> drawn = drawnEntries(bundle);
    const bool fullSize = reward::mailboxFullSize(drawn);
    const platform::engine::Vec2 at = place->position();
    static constexpr double kSpread[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const ui::WidgetPtr icon = entryIcon(row, drawn[i], bundle);
        // A skipped entry still uses up its index: its corner stays empty and its "entry_" number
        // is not given to the next one.
        if (!icon) continue;
        icon->setName("entry_" + std::to_string(i + 1));
        double x = at.x, y = at.y;
        if (!fullSize) {
            icon->setScale(kHalfSize);
            // A single icon stays in the centre. The bound of 4 is the length of kSpread, so later
            // icons keep the centre position instead of reading past the table.
            if (drawn.size() > 1 && i < 4) {
                x += kSpread[i][0] * kIconSpread;
                y += kSpread[i][1] * kIconSpread;
            }
        }
        icon->setPosition(x, y);
        row->addChild(icon, place->localZOrder());
    }
}

void drawRewardRow(const ui::WidgetPtr& row, const records::giftPack& pack) {
    const templateRow* bundle = gamedata::row("reward", pack.tid);
    if (!bundle) return;
    if (pack.type != records::kRewardPack) return;  // a row of its take button alone
    // The bundle's "info" text is the row's title, and its "name" goes to the smaller label beside
    // it.
    badgeCell::fitLabel(part(row, "btn_name"), bundle->text("info"), kTitleWidth);
    badgeCell::fitLabel(part(row, "name"), bundle->text("name"), kNameWidth);
    placeIcons(row, *bundle);
}

void drawGoldRow(const ui::WidgetPtr& row, const records::giftPack& pack) {
    const ui::WidgetPtr icon = part(row, "icon");
    // at() throws for a key that is not in the map, so the codeGold entry of Image() has to stay.
    setPicture(icon, Image().at(reward::codeGold));
    if (icon) icon->setVisible(true);
    badgeCell::fitLabel(part(row, "btn_name"), "金币 x" + std::to_string(pack.num), kTitleWidth);
    badgeCell::fitLabel(part(row, "name"), "登陆奖励", kNameWidth);
}

// A crystal pack's tid names a badge row. Without that row the pack still gets its line and its
// take button: the card stays hidden and the title loses the badge's name, so 3 crystals read
// "结晶x3".
void drawCrystalRow(const ui::WidgetPtr& row, const records::giftPack& pack) {
    const templateRow* badge = gamedata::row("badge", pack.tid);
    std::string badgeName;
    if (badge) {
        if (const ui::WidgetPtr card = part(row, "badge")) paintCard(card, *badge);
        badgeName = badge->text("name");
    } else {
        printOnce("no badge row " + std::to_string(pack.tid) + " for crystal pack " +
                  std::to_string(pack.id));
    }
    badgeCell::fitLabel(part(row, "btn_name"), badgeName + "结晶x" + std::to_string(pack.num),
                        kTitleWidth);
    badgeCell::fitLabel(part(row, "name"), "红粉赠佳人", kNameWidth);
}

// Clones the template and brings it to a blank state before one of the three drawers fills it. The
// blanking comes first because a drawer may return early, and the row would otherwise show the
// template's sample texts and pictures.
ui::WidgetPtr makeRow(const records::giftPack& pack) {
    const ui::WidgetPtr rowTemplate = screen().at("scroll/btn_tmp");
    if (!rowTemplate) return nullptr;
    const ui::WidgetPtr row = rowTemplate->clone();
    row->setVisible(true);
    row->setTouchEnabled(false);
    for (const char* hidden : {"icon", "badge"}) {
        if (const ui::WidgetPtr node = part(row, hidden)) node->setVisible(false);
    }
    for (const char* empty : {"btn_name", "name", "time"}) {
        if (const ui::WidgetPtr label = part(row, empty)) label->setText("");
    }
    if (pack.type == records::kLoginGold) {
        drawGoldRow(row, pack);
    } else if (pack.type == records::kBadgeCrystals) {
        drawCrystalRow(row, pack);
    } else {
        drawRewardRow(row, pack);
    }
    // A pack of another kind keeps the blank time label set above.
    if (pack.type == records::kRewardPack || pack.type == records::kLoginGold ||
        pack.type == records::kBadgeCrystals) {
        if (const ui::WidgetPtr time = part(row, "time")) time->setText(dateText(pack.createTime));
    }
    if (const ui::WidgetPtr get = part(row, "get")) {
        get->setTouchEnabled(true);
        // The listener lives as long as the button, while pack is only a reference for this call,
        // so the id is copied out.
        const std::int64_t id = pack.id;
        get->addTouchEventListener([id](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp) return;
            AudioEngine::playEffect("system_58");
            // Only the request goes out here. The row stays until onOpenGiftPackSucceed finds it
            // by this id.
            core::call(logic::interface::openGiftPack, id);
        });
    }
    return row;
}

// The only place that adds a row, used both for the stored packs and for one that arrives while
// the screen is open. A pack refused by getsRow, or one whose template is not found, enters
// neither btnList nor the list.
void addRow(const records::giftPack& pack) {
    State& s = state();
    if (!getsRow(pack)) {
        printOnce("no row for pack " + std::to_string(pack.id) + " of type " +
                  std::to_string(pack.type) + ": its reward row " + std::to_string(pack.tid) +
                  " is not there");
        return;
    }
    const ui::WidgetPtr row = makeRow(pack);
    if (!row) return;
    s.btnList.push_back({pack, row});
    if (s.list) s.list->pushItem(row);
}

void buildRows() {
    for (const records::giftPack& pack : logic::userdata::data().giftList) addRow(pack);
}

// Both holders are emptied together; a row left in btnList alone would still be animated and
// matched by id.
void clearRows() {
    State& s = state();
    if (s.list) s.list->clear();
    s.btnList.clear();
}

double rowCentreX() {
    const ui::WidgetPtr scroll = screen().at("scroll");
    return scroll ? scroll->contentSize().width / 2 : 0;
}

// The layout is drawn for the smallest band between the hub's bars: on a taller screen the top bar
// goes up by the extra height and the list and its background grow up to meet it.
void fitToBand() {
    // With 100 extra, the top bar rises by 100 and the list and its background become 100 taller.
    // The background also moves up by 50, half the growth, because it grows about its middle and
    // its lower edge should stay in place.
    const double extra = state().widget.addSizeHeight;
    if (extra <= 0) return;
    if (const ui::WidgetPtr bar = screen().at("top_bar")) {
        bar->setPosition(bar->position().x, bar->position().y + extra);
    }
    if (const ui::WidgetPtr view = screen().at("scroll")) {
        const platform::engine::Size size = view->contentSize();
        view->setContentSize(size.width, size.height + extra);
    }
    if (const ui::WidgetPtr bg = screen().at("scroll_bg")) {
        const platform::engine::Size size = bg->contentSize();
        bg->setContentSize(size.width, size.height + extra);
        bg->setPosition(bg->position().x, bg->position().y + extra / 2);
    }
}

}  // namespace

const std::map<std::int64_t, std::string>& Image() {
    static const std::map<std::int64_t, std::string> images = {
        {reward::codeGold, "tvUI/gold_gift.png"},     {reward::codeCrystals, "tvUI/jew_gift2.png"},
        {reward::codeStamina, "tvUI/active_gift.png"}, {reward::codeCharm, "tvUI/charm_gift.png"},
        {reward::codeExp, "tvUI/exp_gift.png"},       {reward::codeDiamonds, "tvUI/jew_gift.png"},
    };
    return images;
}

State& state() {
    static State s;
    return s;
}

// The root pointer doubles as the open flag, which is why the server callbacks test it before
// touching rows.
bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() { return kit::moduleOf<create, onEnter, onExit, exit>(); }

bool getsRow(const records::giftPack& pack) {
    // These two kinds are let through before the lookup because their rows are not drawn from the
    // reward table: gold uses only its amount, and a crystal pack's tid belongs to the badge
    // table.
    if (pack.type == records::kLoginGold || pack.type == records::kBadgeCrystals) return true;
    return gamedata::row("reward", pack.tid) != nullptr;
}

// Whole seconds are kept and the rest is cut, so 1999 ms counts as second 1. A time that falls on
// 5 March locally gives "03月05日收取". A time that cannot be converted gives an empty text, and so
// would a format too long for the buffer, since strftime then returns 0.
std::string dateText(std::int64_t createTime) {
    const std::time_t seconds = static_cast<std::time_t>(createTime / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "";
    char text[64];
    const std::size_t written = std::strftime(text, sizeof text, kDateFormat, &local);
    return std::string(text, written);
}

NodePtr create(const NodePtr& parent, const std::any&) {
    State& s = state();
    // A second call while open returns the existing root and builds nothing, so the rows are not
    // doubled.
    if (s.this_) return s.this_;
    s.thisParent = parent;
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    screen().life.attach(s.this_);
    // The sizes are settled before the scroll list is made over the same view and background.
    fitToBand();
    // The template stays in the tree as the source of the clones; makeRow shows each clone again.
    if (const ui::WidgetPtr rowTemplate = screen().at("scroll/btn_tmp")) {
        rowTemplate->setVisible(false);
        rowTemplate->setTouchEnabled(false);
    }
    s.list = widget::scrollList::create(kit::needAs<ui::ScrollView>(s.widget, "scroll"),
                                        screen().at("scroll_bg/scroll_bar"),
                                        screen().at("scroll_bg"), kRowHeight, rowCentreX());
    // Counts the stored packs, not the rows, so a pack that addRow passes over still offers the
    // take-all button.
    s.takeAllShown = !logic::userdata::data().giftList.empty();
    screen().setOffered("get_all", s.takeAllShown);
    // Needs s.list in place already: addRow pushes a widget only into an existing list. The jump
    // to the top follows once the rows are in.
    buildRows();
    if (s.list && s.list->obj) s.list->obj->jumpToTop();
    backList::setBackScene(screen().back);
    return s.this_;
}

// Starts the entrance from the positions create left. func is handed to the top bar's animation
// or, without a bar, called directly, so it is never passed on twice.
void onEnter(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    State& s = state();
    s.this_->setVisible(true);
    if (const ui::WidgetPtr bar = screen().at("top_bar")) {
        tool::setBackButtonAndEnter(bar, screen().at("top_bar/label"), std::move(func));
    } else if (func) {
        func();
    }
    std::vector<tool::BtnListEntry> entries;
    for (const Row& row : s.btnList) {
        entries.push_back({row.widget, tool::getPosition(row.widget), part(row.widget, "btn_name"),
                           nullptr});
    }
    if (!entries.empty()) tool::setBtnListAnimation(entries);
    // The list and its background get the same offset and time, so they travel as one piece.
    for (const char* slid : {"scroll", "scroll_bg"}) {
        if (const ui::WidgetPtr node = screen().at(slid))
            tool::createEnterEffect(node, {-kListSlide, 0, false, true}, kMoveSeconds);
    }
    if (const ui::WidgetPtr all = screen().at("get_all"))
        tool::createEnterEffect(all, {-kTakeAllSlide, 0, false, true}, kMoveSeconds);
}

// The hiding of the root and func are bound together by hideThen and run at the end of the top
// bar's move. Without a bar the trailing call runs them at once. The bar's entrance is stopped
// first so that two moves do not pull at it.
void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    State& s = state();
    if (const ui::WidgetPtr bar = screen().at("top_bar")) {
        bar->stopAllActions();
        tool::createExitEffect(bar, {0, -kTitleBarDrop, true, false}, kMoveSeconds, true,
                               screen().hideThen(std::move(func)));
    } else {
        screen().hideThen(std::move(func))();
    }
    for (const char* slid : {"scroll", "scroll_bg"}) {
        if (const ui::WidgetPtr node = screen().at(slid))
            tool::createExitEffect(node, {-kListSlide, 0, true, false}, kMoveSeconds, true);
    }
    if (const ui::WidgetPtr all = screen().at("get_all"))
        tool::createExitEffect(all, {-kTakeAllSlide, 0, true, false}, kMoveSeconds, true);
    for (std::size_t i = 0; i < s.btnList.size(); ++i) {
        const ui::WidgetPtr& row = s.btnList[i].widget;
        if (!row) continue;
        row->stopAllActions();
        // Rows count from 1, and upper rows are sent further in the same time: the first leaves by
        // 640 + 6 * 50 = 940, the seventh by 640, the ninth by 540.
        const double place = static_cast<double>(i + 1);
        tool::createExitEffect(row, {-(kListSlide + (7 - place) * kRowStagger), 0, true, false},
                               kMoveSeconds, true);
    }
}

// Also called by reset(), possibly with nothing open, hence the checks on the list and the
// overlays. The list is taken down before dropRoot removes the nodes it works on, and a role or
// badge page still open goes too.
void exit() {
    State& s = state();
    screen().life.exit();
    backList::removeList(screen().back);
    if (s.list) s.list->removeScorll();
    s.list.reset();
    s.btnList.clear();
    screen().dropRoot();
    s.widget = WidgetDesc{};
    s.thisParent = nullptr;
    s.takeAllShown = false;
    if (roleinfo2::isOpen()) roleinfo2::exit();
    if (badge_info::isOpen()) badge_info::exit();
}

void onNewGiftSend(const records::giftPack& pack) {
    // Nothing is kept for later while closed, because create builds its rows from the stored
    // giftList.
    if (!isOpen()) return;
    addRow(pack);
}

void onOpenGiftPackSucceed(std::int64_t id) {
    if (!isOpen()) return;
    popup::messageBox(kTakenText);
    State& s = state();
    for (auto row = s.btnList.begin(); row != s.btnList.end(); ++row) {
        if (row->data.id != id) continue;
        // The list has to let go of the widget before erase destroys the Row that names it. The
        // return follows at once, as erase makes the loop's iterator invalid.
        if (s.list) s.list->removeItem(row->widget);
        s.btnList.erase(row);
        return;
    }
}

// Rows are rebuilt from the stored list instead of just cleared, so a pack that is still in it
// after the answer keeps its row.
void onOpenAllGiftPackSucceed() {
    if (!isOpen()) return;
    popup::messageBox(kAllTakenText);
    clearRows();
    buildRows();
}

void onBack() {
    main::createSubWidget(main::widgetModule("homepage"));
    backList::removeList(screen().back);
}

const backList::backHandler& backHandler() { return screen().back; }

// exit first releases the nodes and handlers that State refers to. The assignment then replaces
// the contents but not the object, so references obtained from state() stay valid.
void reset() {
    exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::giftList
