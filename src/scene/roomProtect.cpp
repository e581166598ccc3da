/*
 * Draws the guard seats, a looping slideshow and a growing list of rank sections from server
 * answers that arrive separately. create loads the tree, asks for the guard list and the first
 * rank kind, and leaves the drawing to the handlers. Guard records pass through guardOf and
 * drawGuard, which also fill the seats that taps read later. The slideshow is a chain in which
 * showSlide fetches a picture, and placeSlide animates it and calls showSlide for the next.
 * slideRound marks which show a callback belongs to, and exit ends the listeners before it takes
 * the widgets down.
 */
#include "scene/roomProtect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/deploy.h"
#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "logic/fileManager.h"
#include "logic/roomAction.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/chat.h"
#include "scene/loadingMin.h"
#include "scene/photoAlbum.h"
#include "scene/roomProtectConfirm.h"
#include "scene/roomRows.h"
#include "scene/tool_remote.h"

namespace scene::roomProtect {
namespace {

using roomRows::grow;
using roomRows::ownerId;
using roomRows::part;

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace userdata = logic::userdata;
using tool::WidgetDesc;

constexpr const char* kGuards = "scroll/guard_layout";
// A template that stays hidden: every rank answer clones it, and its row, into the list.
constexpr const char* kSection = "rank_section";
constexpr double kTitleHeight = 60;

// Seats count from 1 in the layout and from 0 in State: seat 3 is "scroll/guard_layout/site3" and
// seats[2].
std::string seatPath(int seat) {
    return std::string(kGuards) + "/site" + std::to_string(seat);
}

WidgetDesc tree() {
    WidgetDesc seat = WidgetDesc::of("Layout");
    seat.add("free_lbl", WidgetDesc::of("Label"));
    seat.add("head", WidgetDesc::of("Layout"));
    seat.add("overlay", WidgetDesc::of("ImageView")
                            .add("time_lbl", WidgetDesc::of("Label"))
                            .add("name_lbl", WidgetDesc::of("Label")));
    WidgetDesc guards = WidgetDesc::of("Layout");
    guards.add("name_lbl", WidgetDesc::of("Label"));
    guards.add("owner_layout", WidgetDesc::of("Layout"));
    guards.add("photo_frame",
               WidgetDesc::of("Layout").add(
                   "picture", WidgetDesc::of("ImageView").add("video_ico",
                                                              WidgetDesc::of("ImageView"))));
    // The seats share one description, added under eight names, so a change to it reaches all of
    // them.
    for (int n = 1; n <= kSeats; ++n) guards.add("site" + std::to_string(n), seat);
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("scroll", WidgetDesc::of("ListView").add("guard_layout", std::move(guards)));
    root.add("photo_layout", WidgetDesc::of("Layout"));
    root.add(kSection, WidgetDesc::of("Layout")
                           .add("title_lbl", WidgetDesc::of("Label"))
                           .add("row", WidgetDesc::of("Layout")
                                           .add("rank_lbl", WidgetDesc::of("Label"))
                                           .add("head", WidgetDesc::of("Layout"))
                                           .add("name_lbl", WidgetDesc::of("Label"))
                                           .add("score_lbl", WidgetDesc::of("Label"))));
    return root;
}

ui::WidgetPtr at(std::string_view path) {
    // Lets a late callback ask for a widget after the panel has closed and simply get null.
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

std::int64_t me() { return userdata::data().UserInfo.id(); }

// A head drawn into a slot: the slot's old head goes, a tap opens that player's card.
void headInto(const ui::WidgetPtr& slot, std::int64_t charId, double size, bool circle) {
    if (!slot) return;
    // Without this a redraw would stack the new head on the old one.
    slot->removeAllChildren();
    const auto box = slot->contentSize();
    // The head is centred: a slot of 100 by 100 puts it at (50, 50). Its listener goes into the
    // panel's life, which exit ends.
    tool::loadMaskHead(charId, state().life.listeners, slot, {box.width / 2, box.height / 2}, circle,
                       {size, size}, 0);
}

void opensCard(const ui::WidgetPtr& widget, std::int64_t charId) {
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([charId](ui::TouchEvent event, const ui::Touch&) {
        // Acts on release only, so a press that starts a scroll does not open the card at once.
        if (event == ui::TouchEvent::releaseUp) chat::showPlayerInfo(charId);
    });
}

// A seat's guard from a server record; none when its fields do not read.
std::optional<userdata::RoomGuard> guardOf(const Json& record) {
    namespace tmpl = common::template_;
    const auto guardId = tmpl::wholeField(record, "guardId");
    const auto charId = tmpl::wholeField(record, "charId");
    const auto endTime = tmpl::wholeField(record, "endTime");
    // All three numbers are required. The name is not tested here and is taken as nameOf gives it.
    if (!guardId || !charId || !endTime) return std::nullopt;
    return userdata::RoomGuard{*guardId, *charId, roomRows::nameOf(record), *endTime};
}

bool live(const userdata::RoomGuard& guard) {
    // endTime is divided by 1000 to match the synced clock. An end of 5000 is live while the clock
    // reads below 5, and at exactly 5 it has run out.
    return core::getSyncedTime() < static_cast<double>(guard.endTime) / 1000;
}

// Takes a seat number from 1 to kSeats and decides by the stored guard, not by what the widgets
// show.
void tapSeat(int seat) {
    State& s = state();
    if (!isOpen()) return;
    const auto& guard = s.seats[static_cast<std::size_t>(seat - 1)];
    if (guard) {
        chat::showPlayerInfo(guard->charId);
        return;
    }
    // The owner gets no dialog for a free seat in his own room.
    if (me() == ownerId()) return;
    // The dialog's seat is set before it is created, so create already finds the right number.
    roomProtectConfirm::state().guardId = seat;
    roomProtectConfirm::create(s.parent);
}

void drawGuard(const userdata::RoomGuard& guard) {
    // The number comes from the server and becomes an array index below, so anything outside 1 to
    // 8 must stop here.
    if (guard.guardId < 1 || guard.guardId > kSeats) {
        core::print("roomProtect: a guard in no seat skipped", guard.guardId);
        return;
    }
    const int seat = static_cast<int>(guard.guardId);
    state().seats[static_cast<std::size_t>(seat - 1)] = guard;
    const std::string base = seatPath(seat);
    // The overlay and the free label are a pair with opposite visibility. onGetGuardList sets the
    // reverse when it clears the seats.
    if (const ui::WidgetPtr overlay = at(base + "/overlay")) overlay->setVisible(true);
    if (const ui::WidgetPtr free = at(base + "/free_lbl")) free->setVisible(false);
    if (const ui::WidgetPtr time = at(base + "/overlay/time_lbl")) {
        // The end is cut to whole seconds: 5999 becomes 5.
        time->setText(core::getDiffTime(std::floor(static_cast<double>(guard.endTime) / 1000)));
    }
    if (const ui::WidgetPtr name = at(base + "/overlay/name_lbl")) name->setText(guard.charName);
    headInto(at(base + "/head"), guard.charId, kGuardHead, false);
}

// ---- The slideshow --------------------------------------------------------------------------------

std::vector<Slide> slidesOfAlbum() {
    // Turns the album into slides and leaves out entries that cannot be shown, so the result may
    // be empty and showSlide then starts nothing.
    std::vector<Slide> out;
    for (const auto& [id, item] : userdata::data().albumList) {
        // The lookup runs only on an object. Other values get the end iterator and are skipped on
        // the next line.
        const auto uuid = item.is_object() ? item.find("uuid") : item.end();
        if (!item.is_object() || uuid == item.end() || !uuid->is_string()) continue;
        std::string file = uuid->get<std::string>();
        if (file.empty() || file == "1" || file == "2") continue;
        Slide slide;
        if (const auto mp4 = file.find(".mp4"); mp4 != std::string::npos) {
            // A video is shown by its thumbnail: "a/b.mp4" becomes "a/b_min.jpg". Anything after
            // ".mp4" is cut off as well.
            file = file.substr(0, mp4) + "_min.jpg";
            slide.video = true;
        }
        // Built only for the name check, with each slash replaced by the configured character. The
        // slide itself keeps the name with its slashes.
        std::string local;
        for (const char c : file) {
            if (c == '/')
                local += deploy::state().splitURLChar;
            else
                local += c;
        }
        if (!logic::fileManager::safeName(local, "an album picture")) continue;
        slide.file = std::move(file);
        out.push_back(std::move(slide));
    }
    return out;
}

// Declared ahead because placeSlide and showSlide call each other.
void showSlide(std::size_t i);

void placeSlide(std::size_t i, const std::string& path) {
    State& s = state();
    const ui::WidgetPtr frame = at(std::string(kGuards) + "/photo_frame");
    const auto templ = std::dynamic_pointer_cast<ui::ImageView>(
        at(std::string(kGuards) + "/photo_frame/picture"));
    if (!frame || !templ) return;
    // Each slide is its own clone of the hidden template, since two pictures share the frame while
    // one fades out and the next comes in.
    const auto picture = std::dynamic_pointer_cast<ui::ImageView>(templ->clone());
    if (!picture) return;
    // startSlideshow finds leftover pictures by this name. The template must not bear it, or it
    // would be removed with them.
    picture->setName("slide");
    picture->loadTexture(path);
    const auto box = frame->contentSize();
    const auto size = picture->contentSize();
    // Fits the width only, and the height follows: a picture 600 wide in a frame of 300 is scaled
    // by 0.5. A width of zero would divide by zero, so the scale is left alone.
    if (size.width > 0) picture->setScale(box.width / size.width);
    picture->setAnchorPoint(0.5, 0.5);
    picture->setPosition(box.width / 2, box.height / 2);
    if (const ui::WidgetPtr icon = part(picture, "video_ico")) icon->setVisible(s.slides[i].video);
    picture->setVisible(true);
    // Starts unseen, so the picture does not flash up before the wait and the fade-in.
    picture->setOpacity(0);
    frame->addChild(picture);
    const int round = s.slideRound;
    // Wraps to the start: with three slides, index 2 is followed by 0. A single slide is followed
    // by itself.
    const std::size_t next = (i + 1) % s.slides.size();
    // The next slide is asked for at 0.3 + 0.5 + 1.0 = 1.8 seconds, before this one fades out. If
    // its file is at hand it begins to fade in at 2.1, while this one is gone at 2.3.
    picture->runAction(action::sequence(
        {action::delay(kSlideWait), action::fadeIn(kSlideFade), action::delay(kSlideHold),
         action::callFunc([round, next] {
             if (isOpen() && state().slideRound == round) showSlide(next);
         }),
         action::fadeOut(kSlideFade),
         action::callFunc([](const NodePtr& node, platform::engine::Action&) {
             node->removeFromParent();
         })}));
}

void showSlide(std::size_t i) {
    State& s = state();
    // Also covers an empty list, where even index 0 is out of range.
    if (i >= s.slides.size()) return;
    const int round = s.slideRound;
    tool::showMediaFile(
        s.slides[i].file, s.life.listeners, "",
        [i, round](const std::string& path) {
            // The file may arrive much later. startSlideshow and exit both bump the round when
            // they change the slides, so a picture asked for from an older list is dropped before
            // its index is used.
            if (!isOpen() || state().slideRound != round || path.empty()) return;
            placeSlide(i, path);
        },
        deploy::setting("downloadURL").value_or(""));
}

void startSlideshow() {
    State& s = state();
    ++s.slideRound;  // a list that arrives again starts one show, not a second
    s.slides = slidesOfAlbum();
    if (const ui::WidgetPtr frame = at(std::string(kGuards) + "/photo_frame")) {
        // Walks a copy of the children, because removing a node changes the list it is taken from.
        for (const NodePtr& child : std::vector<NodePtr>(frame->children())) {
            if (child->name() == "slide") child->removeFromParent();
        }
    }
    showSlide(0);
}

// ---- Rank sections ----------------------------------------------------------------------------------

void addRow(const ui::WidgetPtr& section, const ui::WidgetPtr& templ, std::size_t k,
            const std::string& rank, const Json& row, const char* unit) {
    const ui::WidgetPtr item = templ->clone();
    item->setVisible(true);
    const double height = section->contentSize().height;
    // Rows are placed downward from the title, and the last one ends at 0. With two rows the
    // section is 60 + 2 * 96 = 252 high, so row 0 sits at 252 - 60 - 16 - 80 = 96 and row 1 at 0.
    item->setPosition(0, height - kTitleHeight - kRowGap - static_cast<double>(k + 1) * kRowHeight -
                             static_cast<double>(k) * kRowGap);
    const std::int64_t charId = roomRows::idOf(row);
    if (const ui::WidgetPtr label = part(item, "rank_lbl")) label->setText(rank);
    if (const ui::WidgetPtr label = part(item, "name_lbl")) label->setText(roomRows::nameOf(row));
    if (const ui::WidgetPtr label = part(item, "score_lbl")) {
        label->setText(roomRows::scoreText(roomRows::scoreOf(row)) + " " + unit);
    }
    section->addChild(item);
    headInto(part(item, "head"), charId, kRowHead, true);
    opensCard(item, charId);
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

NodePtr create(const NodePtr& parent) {
    State& s = state();
    // State serves one panel, so an open one is closed before its fields are overwritten.
    if (s.this_) exit();
    s.parent = parent;
    s.widget = tree();
    // The tree must be in State before this call, which fills it. The callback gives the loaded
    // panel a way to close itself.
    const ui::WidgetPtr root = roomRows::loadPanel(kLayout, s.widget, [] { exit(); });
    if (!root) return nullptr;
    s.this_ = root;
    s.closing = false;
    s.seats = {};
    s.lastKind.reset();
    // Valid only once the panel has loaded. at() also needs this_, so it must be set before the
    // lookups below.
    s.list = s.widget.at("scroll")->objAs<ui::ListView>();
    roomRows::prepareList(s.list, getNextRankList);
    grow(at("photo_layout"), roomRows::extraHeight());
    if (const ui::WidgetPtr templ = at(kSection)) templ->setVisible(false);
    if (const ui::WidgetPtr templ = at(std::string(kGuards) + "/photo_frame/picture")) {
        templ->setVisible(false);
    }
    for (int n = 1; n <= kSeats; ++n) {
        // Seats show no guard until the guard list has arrived and been drawn.
        if (const ui::WidgetPtr overlay = at(seatPath(n) + "/overlay")) overlay->setVisible(false);
    }
    logic::roomAction::send(ownerId(), "getGuardList");
    // Registered before the first rank request, so no answer can come too early to be heard.
    s.life.listen("GET_ROOM_RANK_LIST", [](const std::vector<Json>& args) {
        // A missing argument becomes a null value, and onGetRoomRankList ignores an answer whose
        // kind is not a string.
        const auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : Json(); };
        onGetRoomRankList(arg(0), arg(1), arg(2));
    });
    getNextRankList();
    return s.this_;
}

void onGetGuardList(const Json& guards) {
    State& s = state();
    if (!isOpen()) return;
    const auto& room = userdata::data().currentRoom;
    if (const ui::WidgetPtr name = at(std::string(kGuards) + "/name_lbl")) {
        name->setText(room ? room->name : "");
    }
    const ui::WidgetPtr owner = at(std::string(kGuards) + "/owner_layout");
    headInto(owner, ownerId(), kOwnerHead, true);
    opensCard(owner, ownerId());
    // Every seat is emptied first, in State and on screen, because drawGuard only ever marks a
    // seat as taken. A guard missing from the new list would otherwise stay.
    s.seats = {};
    for (int n = 1; n <= kSeats; ++n) {
        if (const ui::WidgetPtr overlay = at(seatPath(n) + "/overlay")) overlay->setVisible(false);
        if (const ui::WidgetPtr free = at(seatPath(n) + "/free_lbl")) free->setVisible(true);
        if (const ui::WidgetPtr head = at(seatPath(n) + "/head")) head->removeAllChildren();
    }
    // The list comes as an array of seats or as a record keyed by seat.
    if (guards.is_array() || guards.is_object()) {
        for (const Json& record : guards) {
            const auto guard = guardOf(record);
            // Records that do not read or whose term has ended are passed over, and their seats
            // stay free.
            if (guard && live(*guard)) drawGuard(*guard);
        }
    }
    for (int n = 1; n <= kSeats; ++n) {
        const ui::WidgetPtr seat = at(seatPath(n));
        if (!seat) continue;
        seat->setTouchEnabled(true);
        // Seats take taps only from here on, so nobody can open the purchase dialog before it is
        // known which seats are taken.
        seat->addTouchEventListener([n](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) tapSeat(n);
        });
    }
    if (const ui::WidgetPtr frame = at(std::string(kGuards) + "/photo_frame")) {
        frame->setTouchEnabled(true);
        frame->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) openAlbum();
        });
    }
    startSlideshow();
}

void onBuyGuardSucceed(const Json& guard) {
    if (!isOpen()) return;
    // Replaces whatever the seat showed, without redrawing the other seats or restarting the
    // slideshow.
    if (const auto bought = guardOf(guard)) drawGuard(*bought);
}

void getNextRankList() {
    State& s = state();
    if (!isOpen()) return;
    // An unset lastKind starts at 0. After the fourth kind it is 3, so next is 4 and the function
    // returns before the loading sign is created.
    const std::size_t next = s.lastKind ? *s.lastKind + 1 : 0;
    if (next >= kRankKinds.size()) return;
    // Recorded when asked, not when answered, so scrolling again before the answer moves on to the
    // next kind and does not repeat this one.
    s.lastKind = next;
    loadingMin::create();
    logic::roomAction::send(ownerId(), "getRoomRankList", Json::array({kRankKinds[next].kind, 1}));
}

void onGetRoomRankList(const Json& kind, const Json& rows, const Json& myRank) {
    State& s = state();
    if (!isOpen() || !s.list || !kind.is_string()) return;
    const auto found = std::find_if(kRankKinds.begin(), kRankKinds.end(), [&kind](const RankKind& k) {
        return kind.get<std::string>() == k.kind;
    });
    if (found == kRankKinds.end()) return;
    const ui::WidgetPtr templ = at(kSection);
    const ui::WidgetPtr rowTempl = templ ? part(templ, "row") : nullptr;
    if (!templ || !rowTempl) return;
    std::vector<Json> entries;
    // Anything but an array counts as no entries, and the section may then hold just its title.
    if (rows.is_array()) entries.assign(rows.begin(), rows.end());
    const std::int64_t mine = roomRows::idOf(myRank);
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [mine](const Json& row) { return roomRows::idOf(row) == mine; });
    // A player who is not among the entries gets a row of his own at the end. The room's owner
    // does not, nor does anyone for whom the server sent no record.
    const bool extra = !listed && me() != ownerId() && myRank.is_object();
    const std::size_t count = entries.size() + (extra ? 1 : 0);
    const ui::WidgetPtr section = templ->clone();
    section->setVisible(true);
    const double rowsHeight = static_cast<double>(count) * (kRowHeight + kRowGap);
    // The section must have its final height before rows are added, because addRow measures down
    // from it. Ten rows give 60 + 10 * 96 = 1020.
    section->setContentSize(templ->contentSize().width, kTitleHeight + rowsHeight);
    // Removes the clone's sample row. rowTempl belongs to the original template and remains for
    // cloning.
    if (const ui::WidgetPtr row = part(section, "row")) row->removeFromParent();
    if (const ui::WidgetPtr title = part(section, "title_lbl")) {
        title->setText(found->title);
        // The title is centred in its strip at the top: in a section 252 high it sits at 252 - 30
        // = 222.
        title->setPosition(title->position().x, section->contentSize().height - kTitleHeight / 2);
    }
    for (std::size_t k = 0; k < entries.size(); ++k) {
        addRow(section, rowTempl, k, "No." + std::to_string(k + 1), entries[k], found->unit);
    }
    if (extra) {
        Json own = myRank;
        own["charId"] = me();  // the player's own row opens the player's own card
        // Takes the index after the last entry, and an empty rank text because its place is not in
        // the list.
        addRow(section, rowTempl, entries.size(), "", own, found->unit);
    }
    s.list->pushBackCustomItem(section);
}

void openAlbum() {
    State& s = state();
    if (!isOpen()) return;
    const ui::WidgetPtr area = at("photo_layout");
    if (!area) return;
    const NodePtr page = photoAlbum::create(s.parent, chat::sceneModule());
    if (!page) return;
    page->setPosition(0, 0);
    area->addChild(page);
    // Called only after the page has been put into the album area.
    photoAlbum::onAddChild();
}

void exit() {
    State& s = state();
    // The closing flag stops a second call that arrives while the steps below are still running.
    if (!s.this_ || s.closing) return;
    s.closing = true;
    // Listeners end first, so no answer or picture can draw into widgets that are being removed.
    s.life.exit();
    photoAlbum::exit();
    // Makes slideshow callbacks still under way find a different round and give up.
    ++s.slideRound;
    const NodePtr root = s.this_;
    // The handler is cleared before the removal, so taking the root down cannot call back through
    // it. The local pointer keeps the root alive meanwhile.
    root->setEventHandler({});
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.this_.reset();
    s.parent.reset();
    s.list.reset();
    s.seats = {};
    s.slides.clear();
    s.lastKind.reset();
    s.closing = false;
}

void reset() {
    exit();
    // Comes after exit, which bumps the round when it closes an open panel.
    state().slideRound = 0;
}

TAVO_RESET(reset);

}  // namespace scene::roomProtect
