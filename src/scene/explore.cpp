/*
 * Runs the panel where a role, a badge and a duration are chosen for one of four teams, the team
 * is sent out and its finds are collected. slots() parses the user's record anew at each read, and
 * refreshInfoPanel shows the selected slot's own values while a role is out, else the choices kept
 * in selectRoleId, selectBadgeId and selectTimeType. refreshExploreTime redraws the countdown on
 * an event and keeps the remaining time that onQuickEnd charges for. Requests go through one
 * record, which the answer events release before they redraw. The popup for times and results
 * hangs on the running scene's root, so exit and reset take it down separately.
 */
#include "scene/explore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/consume.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "logic/countLv_player.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/bagCheck.h"
#include "scene/badgeList2.h"
#include "scene/buy.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/roleList.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::explore {

namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace countLv = logic::countLv;
namespace gamedata = common::template_::gamedata;
namespace iface = logic::interface;
namespace userdata = logic::userdata;
using common::template_::wholeNumber;
using tool::WidgetDesc;

// The open screen's timers and listeners, its lookups and its delayed steps (its back action is
// made anew by each opening).
kit::Screen& screen() {
    // Built once, at first use, and kept over later openings, which attach their own root to its
    // life.
    static kit::Screen parts(state().this_, state().widget);
    return parts;
}

// Prints a bad server value once per screen (the slot list is read every second).
void printOnce(std::set<std::string>* printed, const std::string& line) {
    // insert reports whether the line is new, so a repeated one stops here. Without a set each
    // line is printed; exit empties the set, so the next opening reports again.
    if (printed && !printed->insert(line).second) return;
    core::print("explore:", line);
}

// A missing, non-numeric or fractional field reads as 0, which the slot code takes as "none".
std::int64_t numberIn(const Json& record, const char* key) {
    return record.is_object() ? wholeNumber(record.value(key, Json())).value_or(0) : 0;
}

WidgetDesc treeOf() {
    // Wraps a plain function as a release handler; the pointer is copied, since the handler
    // outlives this call.
    const auto release = [](void (*fn)()) {
        return kit::onRelease([fn] { fn(); });
    };
    WidgetDesc middle = WidgetDesc::of("Layout");
    // Each handler carries its own copy of the slot number, counted from 1 like the names in the
    // layout.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        middle.add("team_btn_" + std::to_string(slot),
                   WidgetDesc::of("Button")
                       .func(kit::onRelease([slot] { onSelectTeam(slot); }))
                       .data(slot)
                       .add("label", WidgetDesc::of("Label").stroke()));
    }
    // The charm row and the badge row have the same eight stars; refreshQuality fills either of
    // them.
    const auto qualityRow = [] {
        WidgetDesc row = WidgetDesc::of("Layout");
        for (int i = 1; i <= 8; ++i) {
            row.add("star_bg_" + std::to_string(i),
                    WidgetDesc::of("ImageView").add("star", WidgetDesc::of("ImageView")));
        }
        return row;
    };
    middle.add("bg", WidgetDesc::of("ImageView")
                         .add("role", WidgetDesc::of("ImageView"))
                         .add("badge", WidgetDesc::of("ImageView"))
                         .add("text_bg_1", WidgetDesc::of("ImageView")
                                               .add("label", WidgetDesc::of("Label")))
                         .add("text_bg_2", WidgetDesc::of("ImageView")
                                               .add("label", WidgetDesc::of("Label"))
                                               .add("quality_layout", qualityRow()))
                         .add("text_bg_3", WidgetDesc::of("ImageView")
                                               .add("label", WidgetDesc::of("Label"))
                                               .add("quality_layout", qualityRow()))
                         .add("text_bg_4", WidgetDesc::of("ImageView")
                                               .add("label", WidgetDesc::of("Label"))
                                               .add("desc", WidgetDesc::of("Label"))));
    // Picture 0 stands for no duration chosen, 1 to 4 for the durations.
    WidgetDesc timeButton = WidgetDesc::of("Button").func(release(onTimeType));
    for (int type = 0; type <= 4; ++type)
        timeButton.add("time_img_" + std::to_string(type), WidgetDesc::of("ImageView"));
    return WidgetDesc::root()
        .add("back_btn", WidgetDesc::of("Button").effect("system_02").func(release(onBack)))
        .add("bg", WidgetDesc::of("ImageView"))
        .add("title_bg", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")))
        .add("top_bg", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")))
        .add("middle_layout", std::move(middle))
        .add("bottom_layout",
             WidgetDesc::of("Layout")
                 .add("btn2", std::move(timeButton))
                 .add("btn3", WidgetDesc::of("Button")
                                  .func(release(onExplore))
                                  .add("img_1", WidgetDesc::of("ImageView"))
                                  .add("img_3", WidgetDesc::of("ImageView"))
                                  .add("img_4", WidgetDesc::of("ImageView"))
                                  .add("label2", WidgetDesc::of("Label").stroke())
                                  .add("quick", WidgetDesc::of("Button")
                                                    .func(release(onQuickEnd)))));
}

// These names are the paths that fillItem asks for on each copy of the template.
WidgetDesc itemTreeOf() {
    return WidgetDesc::of("Layout")
        .add("img", WidgetDesc::of("ImageView"))
        .add("label", WidgetDesc::of("Label").stroke())
        .add("nature_icon", WidgetDesc::of("ImageView"))
        .add("quality", WidgetDesc::of("ImageView"))
        .add("quality_num", WidgetDesc::of("Label"));
}

// One layout serves two popups, the choice of a duration and the result; whoever opens it hides
// the other half.
WidgetDesc alertTreeOf() {
    WidgetDesc select = WidgetDesc::of("ImageView");
    for (std::int64_t type = 1; type <= 4; ++type) {
        select.add("btn" + std::to_string(type),
                   WidgetDesc::of("Button")
                       .func(kit::onRelease([type] { onSelectTime(type); }))
                       .data(type));
    }
    return WidgetDesc::root()
        .add("select_layout", std::move(select))
        .add("result_layout",
             WidgetDesc::of("ImageView")
                 .add("ok_btn", WidgetDesc::of("Button").func(kit::onRelease([] {
                     onResultOk();
                 })))
                 .add("title", WidgetDesc::of("Label"))
                 .add("item_layout", WidgetDesc::of("Layout"))
                 .add("item_tmp", itemTreeOf()));
}

// A path that finds no node is passed over, so callers need no test of their own.
void setShown(const std::string& path, bool shown) {
    if (const ui::WidgetPtr node = screen().at(path)) node->setVisible(shown);
}

// Bright and taking touches, or dimmed and taking none.
void setOn(const std::string& path, bool on) {
    if (const ui::WidgetPtr node = screen().at(path)) {
        node->setTouchEnabled(on);
        node->setBright(on);
    }
}

// Leaves the brightness alone, unlike setOn, for parts that should not look dimmed when they are
// locked.
void setTouch(const std::string& path, bool on) {
    if (const ui::WidgetPtr node = screen().at(path)) node->setTouchEnabled(on);
}

void setText(const std::string& path, const std::string& text) {
    if (const ui::WidgetPtr label = screen().at(path)) label->setText(text);
}

// Only one of the explore button's marks shows.
void showMark(const char* mark) {
    // A name that is not in this list would hide all three marks.
    for (const char* name : {"img_1", "img_3", "img_4"})
        setShown(std::string("bottom_layout/btn3/") + name, std::string(name) == mark);
}

void showTimeImage(std::int64_t type) {
    for (std::int64_t t = 0; t <= 4; ++t)
        setShown("bottom_layout/btn2/time_img_" + std::to_string(t), t == type);
}

std::int64_t playerLevel() {
    return countLv::getActiveLv(userdata::data().UserInfo.activeExp()).lv;
}

// The slot must lie between 1 and kSlotCount; the levels in lvArr count from 0.
bool slotOpen(int slot) { return lvArr[static_cast<std::size_t>(slot - 1)] <= playerLevel(); }

// Returns a copy parsed at this moment, so a caller works on one consistent slot even if the
// record changes later.
Slot selectedSlot() { return slots()[static_cast<std::size_t>(state().selectIndex - 1)]; }

// ---- The head picture ----

void showHeadFile(const std::string& path) {
    State& s = state();
    const ui::WidgetPtr holder = screen().at("middle_layout/bg/role");
    if (!holder) return;
    const platform::engine::Size size = holder->contentSize();
    // The new head is added before the old one goes, which is what lets a failed load leave the
    // old one in place.
    const NodePtr head = tool::addMaskHead(holder, {size.width / 2, size.height / 2}, false,
                                           {100, 100}, path, "Image/head_mask.png");
    // A file that gives no picture keeps the previous head.
    if (!head) return;
    // The comparison keeps a head that is handed back a second time from being removed from its
    // holder.
    if (s.head && s.head != head) s.head->removeFromParent();
    s.head = head;
}

// The default head by the cached sex, laid before the player's own file is taken.
void showDefaultHead(std::int64_t charId) {
    const auto& cache = userdata::data().CharIdToImageFile;
    const auto found = cache.find(charId);
    // A character that is not in the cache, or whose sex is other than 1, gets the girl's head.
    showHeadFile(found != cache.end() && found->second.sex == 1 ? tool::kManHead
                                                                : tool::kGirlHead);
}

// The head of character charId: from the head-image cache at once, else after the answer to
// getImageFileList; a file not in the media cache comes by download first. The file name
// passes the media cache's safe-name rule before any path is built (tool::lookUpRemote).
void showHead(std::int64_t charId) {
    State& s = state();
    // Remembered before the lookup, since the decision to ask the server at the end must rest on
    // the same answer as the one for the default head.
    const bool cached = userdata::data().CharIdToImageFile.contains(charId);
    if (cached) {
        showDefaultHead(charId);
    } else {
        const std::string name = std::string(tool::kRemoteImage.prefix) + std::to_string(charId);
        // The sex is unknown until the answer, so the default head waits for it too. The listener
        // goes into headListeners, where cleanEvent drops it when another role is shown.
        s.headListeners->names[name].push_back(logic::event::listen(
            name, [charId](const std::vector<Json>&) { showDefaultHead(charId); }));
    }
    tool::lookUpRemote(tool::kRemoteImage, s.headListeners, charId,
                       [](const std::string& path) { showHeadFile(path); }, false);
    // Sent after the listeners are in place, so that the answer cannot come unheard.
    if (!cached) core::call(iface::getImageFileList, Json::array({charId}));
}

// ---- The panel and the answers ----

// Sends through the screen's request record (the button's wait shows no spinner, as it never
// has).
void sendRequest(const std::string& name, const std::function<void()>& transmit) {
    // Both uses of the explore button, sending a team out and collecting its finds, go through
    // this one record, so one waits for the other.
    State& s = state();
    s.request.spinner = false;
    kit::send(s.request, name, transmit);
}

void releaseRequest() { kit::answered(state().request); }

}  // namespace

std::array<Slot, kSlotCount> readSlots(const Json& list, std::set<std::string>* printed) {
    // The result has four slots whatever the input holds; what cannot be read stays an empty slot.
    std::array<Slot, kSlotCount> out{};
    if (!list.is_array()) {
        // Null is the plain case of a list that is not there and is not reported.
        if (!list.is_null()) printOnce(printed, "the slot list is not a list");
        return out;
    }
    if (list.size() > kSlotCount) printOnce(printed, "slots past four ignored");
    // Bounded on both sides: a short list leaves the later slots empty, a long one is cut.
    for (std::size_t i = 0; i < kSlotCount && i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string which = "slot " + std::to_string(i + 1);
        if (!entry.is_object()) {
            // Skipping keeps the place: a null second entry leaves slot 2 empty and does not move
            // slot 3 up.
            if (!entry.is_null()) printOnce(printed, which + " is not a record");
            continue;
        }
        Slot& slot = out[i];
        slot.roleId = numberIn(entry, "roleId");
        slot.badgeId = numberIn(entry, "badgeId");
        slot.timeType = numberIn(entry, "timeType");
        if (slot.timeType < 0 || slot.timeType > 4) {
            printOnce(printed, which + " time type " + std::to_string(slot.timeType));
            // 0 is the value for no duration, so a bad type shows the empty time picture instead
            // of asking for one that is not in the layout.
            slot.timeType = 0;
        }
        const Json finish = entry.value("finishTime", Json());
        // Without a number finishTime is not set here. That is reported just for a slot with a
        // role, as an empty slot has no finish.
        if (finish.is_number()) {
            slot.finishTime = finish.get<double>();
        } else if (slot.roleId > 0) {
            printOnce(printed, which + " finish time is not a number");
        }
        // Reported but kept: the id still marks the slot as busy, and the panel just leaves the
        // role's details blank.
        if (slot.roleId > 0 && !userdata::roleById(slot.roleId))
            printOnce(printed, which + " role " + std::to_string(slot.roleId) + " not held");
        if (slot.badgeId > 0 && !userdata::data().BadgeList.contains(slot.badgeId))
            printOnce(printed, which + " badge " + std::to_string(slot.badgeId) + " not held");
    }
    return out;
}

std::array<Slot, kSlotCount> slots() {
    const Json& explore = userdata::data().UserInfo.field("explore");
    // An explore field that is no record reads as null, hence as four empty slots.
    return readSlots(explore.is_object() ? explore.value("roleList", Json()) : Json(),
                     &state().printed);
}

std::string getTimeString(double seconds) {
    // Written as a negation so that NaN is caught as well as zero and negative times.
    if (!(seconds > 0)) return "00:00:00";
    const auto t = static_cast<std::int64_t>(std::floor(seconds));
    char text[32];
    // 3725 seconds give 01:02:05. Hours are not carried into days: 360000 seconds give 100:00:00,
    // for which the buffer has room.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(t / 3600),
                  static_cast<long long>(t / 60 % 60), static_cast<long long>(t % 60));
    return text;
}

std::string getTimeString2(double seconds) {
    if (seconds <= 10) return "即将完成";
    if (seconds <= 60) return "一分钟内";
    // Rounded up, so the wait is not understated: 61 seconds read as 2 minutes, 3600 as 60 minutes
    // and 3601 as 2 hours.
    if (seconds <= 3600) return std::to_string(static_cast<std::int64_t>(std::ceil(seconds / 60))) +
                                "分钟后";
    return std::to_string(static_cast<std::int64_t>(std::ceil(seconds / 3600))) + "小时";
}

std::string describe(std::int64_t timeType, std::int64_t charmLv) {
    // Guards the index into descArr1; with no duration chosen yet the text stays empty.
    if (timeType < 1 || timeType > 4) return "";
    // Two charm levels share one grade: 1 and 2 give 1, 3 and 4 give 2, 7 and 8 give 4. The clamp
    // lifts level 0 to grade 1 and holds level 9 and above at 4.
    const std::int64_t quality = std::clamp<std::int64_t>((charmLv + 1) / 2, 1, 4);
    return std::string(descArr1[static_cast<std::size_t>(timeType - 1)]) +
           descArr2[static_cast<std::size_t>(quality - 1)] + "探索";
}

// Reads entries of the form type,value parted by bars: "1,500|2,-1|5,12" gives {1, 500} and {5,
// 12}.
std::vector<ResultEntry> parseResult(const std::string& text) {
    std::vector<ResultEntry> entries;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t bar = text.find('|', start);
        const std::string entry =
            text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // After the last entry start goes one past the end, which is what stops the loop, as a
        // start equal to the size still runs once more.
        start = bar == std::string::npos ? text.size() + 1 : bar + 1;
        // An empty text, a trailing bar or a double bar gives an empty piece, which is no error.
        if (entry.empty()) continue;
        const std::size_t comma = entry.find(',');
        const auto type = comma == std::string::npos
                              ? std::nullopt
                              : wholeNumber(Json(entry.substr(0, comma)));
        const auto value = comma == std::string::npos
                               ? std::nullopt
                               : wholeNumber(Json(entry.substr(comma + 1)));
        // One bad entry costs just itself; the ones after it are still read.
        if (!type || !value) {
            core::print("explore: result entry skipped:", entry);
            continue;
        }
        // A value of -1 is dropped without a printed line, unlike a malformed entry.
        if (*value == -1) continue;
        entries.push_back({*type, *value});
    }
    return entries;
}

State& state() { return kit::stateOf<State>(); }

NodePtr create(const NodePtr& parent, std::optional<Host> host) {
    // The state is shared by all openings, so a panel still open is taken down before its fields
    // are filled again.
    exit();
    State& s = state();
    s.parent = parent;
    s.hasHost = host.has_value();
    s.host = host.value_or(Host{});
    // The tree must be in the state before the load, because screen() finds widgets through it
    // afterwards.
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    // Nothing is listening yet at this point, so a failed load can simply return.
    if (!s.this_) return nullptr;
    screen().life.attach(s.this_);
    s.this_->setTouchEnabled(true);

    // init
    if (WidgetDesc* role = s.widget.at("middle_layout/bg/role"))
        tool::addTouchHandler(*role, kit::onRelease([] { onRoleList(); }));
    if (WidgetDesc* badge = s.widget.at("middle_layout/bg/badge"))
        tool::addTouchHandler(*badge, kit::onRelease([] { onBadgeList(); }));
    s.selectIndex = 1;
    // Choices do not survive a reopening; the panel starts on slot 1 with nothing picked.
    s.selectRoleId = s.selectBadgeId = s.selectTimeType = 0;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const std::string button = "middle_layout/team_btn_" + std::to_string(slot);
        if (const ui::WidgetPtr node = screen().at(button)) node->setFocused(slot == 1);
        // A slot the player's level has not reached is dimmed and shows the level it opens at.
        if (slotOpen(slot)) continue;
        setOn(button, false);
        setText(button + "/label",
                "Lv." + std::to_string(lvArr[static_cast<std::size_t>(slot - 1)]) + "开启");
    }
    refreshExingCnt();
    refreshInfoPanel();

    // Ids from events pass wholeNumber first, so a missing or odd argument changes nothing.
    screen().life.listen("ROLE_SELECTED", [](const std::vector<Json>& args) {
        if (const auto id = args.empty() ? std::nullopt : wholeNumber(args[0]))
            onRoleSelected(*id);
    });
    screen().life.listen("BADGE_SELECTED", [](const std::vector<Json>& args) {
        if (const auto id = args.empty() ? std::nullopt : wholeNumber(args[0]))
            onBadgeSelected(*id);
    });
    screen().life.listen("REFRESH_EXPLORE_INFO",
                         [](const std::vector<Json>&) { refreshExploreTime(); });
    screen().life.listen("EXPLORE_SUCCEED", [](const std::vector<Json>&) { onExploreSucceed(); });
    screen().life.listen("EXPLORE_RESULT_SUCCEED", [](const std::vector<Json>& args) {
        // Missing arguments become null or an empty text, which readSlots and parseResult take as
        // nothing at all.
        const Json none;
        const Json& text = args.size() > 2 ? args[2] : none;
        onExploreResultSucceed(args.size() > 0 ? args[0] : none, args.size() > 1 ? args[1] : none,
                               text.is_string() ? text.get<std::string>() : std::string());
    });
    // Fills in the countdown at once; refreshInfoPanel shows its label but does not write the
    // time.
    refreshExploreTime();
    // Resting places are noted here, before an animation has moved anything; onEnter and onExit
    // count from them. A negative offset lies to the left, a positive one to the right.
    s.slides.clear();
    for (const auto& [path, dx] : std::initializer_list<std::pair<const char*, double>>{
             {"back_btn", -200}, {"title_bg", -600}, {"middle_layout", -640},
             {"bottom_layout", 640}, {"bg", 640}}) {
        if (const ui::WidgetPtr node = screen().at(path))
            s.slides.push_back({path, dx, node->position()});
    }
    // The handler is kept because it has to be taken off the back list later by the same value.
    s.back = kit::onRelease([] { onBack(); });
    backList::setBackScene(s.back);

    s.sub.parent = parent;
    // The badge list gives the screen back through this when a badge is picked or it is left.
    s.sub.hostModule = std::function<void()>([] { createSubWidget(nullptr); });
    // These hooks read the root when they are called instead of holding it, so after exit they
    // find null and not a dead screen.
    s.sub.hostRoot = [] { return state().this_; };
    s.sub.setTouchEnabled = [](bool flag) {
        if (state().this_) state().this_->setTouchEnabled(flag);
    };
    s.sub.onEnter = [](std::function<void()> done) { onEnter(std::move(done)); };
    s.sub.onExit = [](std::function<void()> done) { onExit(std::move(done)); };
    return s.this_;
}

void refreshExingCnt() {
    const auto all = slots();
    int open = 0;
    int busy = 0;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        // A slot above the player's level counts on neither side, even if the record has a role in
        // it.
        if (!slotOpen(slot)) continue;
        ++open;
        // The comparison adds 1 or 0: two open slots with one role out read as 1/2.
        busy += all[static_cast<std::size_t>(slot - 1)].roleId > 0;
    }
    setText("title_bg/label",
            "探索中的队伍  " + std::to_string(busy) + "/" + std::to_string(open));
}

// With n of 3, stars 1 to 3 show and 4 to 8 hide. Zero clears the row, and an n above 8 simply
// fills it.
void refreshQuality(const ui::WidgetPtr& qualityLayout, std::int64_t n) {
    if (!qualityLayout) return;
    for (std::int64_t i = 1; i <= 8; ++i) {
        const NodePtr frame = qualityLayout->childByName("star_bg_" + std::to_string(i));
        const NodePtr star = frame ? frame->childByName("star") : nullptr;
        if (star) star->setVisible(i <= n);
    }
}

// Puts the panel into the look of an empty slot with nothing chosen: role, badge and time can be
// touched, the explore button cannot. refreshInfoPanel then changes just what the slot calls for.
void clearInfoPanel() {
    State& s = state();
    if (s.head) s.head->removeFromParent();
    s.head = nullptr;
    if (s.badgePicture) s.badgePicture->removeFromParent();
    s.badgePicture = nullptr;
    setText("middle_layout/bg/text_bg_1/label", "");
    setText("middle_layout/bg/text_bg_4/desc", "");
    refreshQuality(screen().at("middle_layout/bg/text_bg_2/quality_layout"), 0);
    refreshQuality(screen().at("middle_layout/bg/text_bg_3/quality_layout"), 0);
    showTimeImage(0);
    setOn("bottom_layout/btn2", true);
    setOn("bottom_layout/btn3", false);
    showMark("img_3");
    setShown("bottom_layout/btn3/label2", false);
    setShown("bottom_layout/btn3/quick", false);
    setTouch("bottom_layout/btn3/quick", false);
    setTouch("middle_layout/bg/role", true);
    setTouch("middle_layout/bg/badge", true);
}

void refreshInfoPanel() {
    State& s = state();
    if (!s.this_) return;
    // Has to come first, since the steps below add pictures and would otherwise lay them over
    // those of the slot shown before.
    clearInfoPanel();
    // Drops what still waits for the previous role's head; a late answer would lay that head over
    // the new role.
    cleanEvent();
    const Slot slot = selectedSlot();
    // The slot's role decides for all three values, so a busy slot is never mixed with the
    // player's pending choices.
    const std::int64_t roleId = slot.roleId > 0 ? slot.roleId : s.selectRoleId;
    const std::int64_t timeType = slot.roleId > 0 ? slot.timeType : s.selectTimeType;
    const std::int64_t badgeId = slot.roleId > 0 ? slot.badgeId : s.selectBadgeId;

    // An id without a held role leaves name, charm and head blank, as clearInfoPanel set them.
    if (const Json* role = roleId > 0 ? userdata::roleById(roleId) : nullptr) {
        setText("middle_layout/bg/text_bg_1/label", role->value("name", std::string()));
        const std::int64_t charm = countLv::getCharmLv(numberIn(*role, "charmExp")).lv;
        refreshQuality(screen().at("middle_layout/bg/text_bg_2/quality_layout"), charm);
        setText("middle_layout/bg/text_bg_4/desc", describe(timeType, charm));
        const std::int64_t owner = numberIn(*role, "owner");
        // A role with an owner shows the owner's head, otherwise the head of its own charId.
        showHead(owner != 0 ? owner : numberIn(*role, "charId"));
    }

    const auto held = userdata::data().BadgeList.find(badgeId);
    if (badgeId > 0 && held != userdata::data().BadgeList.end()) {
        // The held badge supplies the tid, and the template row supplies quality and picture;
        // without a row the place stays empty.
        if (const auto* row = gamedata::row("badge", numberIn(held->second, "tid"))) {
            refreshQuality(screen().at("middle_layout/bg/text_bg_3/quality_layout"),
                           row->integer("quality"));
            if (const ui::WidgetPtr holder = screen().at("middle_layout/bg/badge")) {
                const auto picture =
                    ui::ImageView::create(common::template_::data::badge::circleIcon(*row));
                const platform::engine::Size size = holder->contentSize();
                picture->setPosition(size.width / 2, size.height / 2);
                holder->addChild(picture);
                // Kept so that the next clearInfoPanel can take it off again.
                s.badgePicture = picture;
            }
        }
    }

    // A time type of 0 keeps the empty picture already laid.
    if (timeType >= 1 && timeType <= 4) showTimeImage(timeType);

    if (slot.roleId > 0) {
        // A team that is out cannot be changed, so its choices are locked in both cases below.
        setOn("bottom_layout/btn2", false);
        setOn("bottom_layout/btn3", false);
        setTouch("middle_layout/bg/role", false);
        setTouch("middle_layout/bg/badge", false);
        // Asked before exploring, so that a team that is back offers its finds and not a
        // countdown.
        if (slot.finished(core::getSyncedTime())) {
            setOn("bottom_layout/btn3", true);
            showMark("img_4");
            setShown("bottom_layout/btn3/quick", false);
        } else if (slot.exploring()) {
            setShown("bottom_layout/btn3/img_1", true);
            setShown("bottom_layout/btn3/label2", true);
            setShown("bottom_layout/btn3/quick", true);
            setTouch("bottom_layout/btn3/quick", true);
        }
    } else if (s.selectRoleId > 0 && s.selectBadgeId > 0 && s.selectTimeType > 0) {
        // Role, badge and duration must all be chosen before a team can be sent.
        setOn("bottom_layout/btn3", true);
        showMark("img_3");
    }
}

// Touches just the button and the countdown, not the pictures, so it can run often without loading
// the head again.
void refreshExploreTime() {
    State& s = state();
    if (!s.this_) return;
    const Slot slot = selectedSlot();
    // exploring is tested before finishTime is read through; an idle slot keeps what
    // refreshInfoPanel drew.
    if (slot.roleId <= 0 || !slot.exploring() || *slot.finishTime <= 0) return;
    setOn("bottom_layout/btn2", false);
    setOn("bottom_layout/btn3", false);
    setTouch("middle_layout/bg/role", false);
    setTouch("middle_layout/bg/badge", false);
    const double now = core::getSyncedTime();
    if (slot.finished(now)) {
        setOn("bottom_layout/btn3", true);
        showMark("img_4");
        setShown("bottom_layout/btn3/quick", false);
        setTouch("bottom_layout/btn3/quick", false);
        return;
    }
    showMark("img_1");
    setShown("bottom_layout/btn3/label2", true);
    setShown("bottom_layout/btn3/quick", true);
    setTouch("bottom_layout/btn3/quick", true);
    // finishTime is in milliseconds and the synced time in seconds: a finish of 1000000 at time
    // 400 leaves 600 seconds, shown as 00:10:00.
    const double seconds = std::abs(*slot.finishTime / 1000 - now);
    setText("bottom_layout/btn3/label2", getTimeString(seconds) + "后结束");
    // The rough wording and the exact seconds are kept together for onQuickEnd, which shows the
    // one and prices by the other.
    s.endTimeStr = getTimeString2(seconds);
    s.endTimeSeconds = seconds;
}

void onSelectTeam(int slot) {
    State& s = state();
    // A tap on the slot already shown is ignored, which also keeps its pending choices from being
    // cleared below.
    if (!s.this_ || slot < 1 || slot > kSlotCount || slot == s.selectIndex) return;
    if (!slotOpen(slot)) return;
    const std::string old = "middle_layout/team_btn_" + std::to_string(s.selectIndex);
    if (const ui::WidgetPtr node = screen().at(old)) node->setFocused(false);
    s.selectIndex = slot;
    // The selected button is drawn on top, the others below it in slot order.
    int z = 3;
    for (int other = 1; other <= kSlotCount; ++other) {
        const ui::WidgetPtr node = screen().at("middle_layout/team_btn_" + std::to_string(other));
        if (!node) continue;
        node->setFocused(other == slot);
        node->setLocalZOrder(other == slot ? 4 : z--);
    }
    // Pending choices belong to the slot they were made for and are not carried to the next.
    s.selectRoleId = s.selectBadgeId = s.selectTimeType = 0;
    refreshInfoPanel();
    // Must follow refreshInfoPanel, which clears the marks and labels that this sets for a team on
    // its way.
    refreshExploreTime();
}

void onRoleList() {
    if (!state().this_) return;
    // Set before the list opens, so the list can find it while it is being built.
    roleList::linkToExplore() = true;
    createSubWidget(&roleList::subWidget());
}

void onBadgeList() {
    if (!state().this_) return;
    badgeList2::state().linkToExplore = true;
    createSubWidget(&badgeList2::subWidget());
}

void onRoleSelected(std::int64_t roleId) {
    State& s = state();
    if (!s.this_) return;
    // Just a pending choice: nothing is sent, and for a slot that is out the panel goes on showing
    // the slot's own role.
    s.selectRoleId = roleId;
    refreshInfoPanel();
}

void onBadgeSelected(std::int64_t badgeId) {
    State& s = state();
    if (!s.this_) return;
    s.selectBadgeId = badgeId;
    refreshInfoPanel();
}

// A module opens over this screen; null closes the open one and gives the screen back.
void createSubWidget(sceneManager::SubWidgetModule* m) {
    State& s = state();
    if (m) {
        kit::openSub(s.sub, *m);
    } else {
        kit::closeSub(s.sub);
    }
}

bool panelOpen() { return state().panel != nullptr; }

void onResultOk() { exitAlertPanel(); }

// Empties the shared hash without replacing it, so lookups started later go on using the same one.
void cleanEvent() { tool::cleanEventHash(*state().headListeners); }

// May be called with no panel open; openAlertPanel and exit rely on that.
void exitAlertPanel() {
    State& s = state();
    // Stopped first, because a running popItem chain calls itself by index into the list that is
    // emptied next.
    for (const NodePtr& item : s.resultItems) item->stopAllActions();
    s.resultItems.clear();
    if (!s.panel) return;
    tool::cleanWidgetRef(s.panelWidget);
    s.panel->removeFromParent();
    s.panel = nullptr;
}

namespace {

// Loads the panel onto the running scene's root; false when no scene runs.
bool openAlertPanel() {
    State& s = state();
    // At most one popup exists: a second opening replaces the first.
    exitAlertPanel();
    // Looked up before the tree is built, so a failure leaves no half-made panel behind.
    const NodePtr root = sceneManager::runningRoot();
    if (!root) return false;
    s.panelWidget = alertTreeOf();
    // A touch group of its own, so that the panel takes its touches above the screens.
    s.panel = tool::loadWidget(kAlertLayout, s.panelWidget);
    if (!s.panel) return false;
    root->addChild(s.panel, kPanelZ);
    return true;
}

// The panel's part grows in: its vertical scale from 0 to 1.1 in 0.1 s, then to 1 in 0.05 s.
void popIn(const ui::WidgetPtr& part, std::function<void()> done = {}) {
    if (!part) return;
    // Just the height starts at 0; the width keeps its scale, so the part unfolds from its middle
    // line.
    part->setScale(part->scaleX(), 0);
    std::vector<platform::engine::ActionPtr> steps{
        action::easeOut(action::scaleTo(0.1, 1, 1.1), 2), action::scaleTo(0.05, 1, 1)};
    // The callback becomes a step of its own at the end, so it runs once the part has settled.
    if (done) {
        steps.push_back(action::callFunc(
            [done](const NodePtr&, platform::engine::Action&) { done(); }));
    }
    part->runAction(action::sequence(std::move(steps)));
}

// Distances from the edges of the result panel, used by createResultPanel so that area, title and
// button keep their margins at any number of rows.
constexpr double kAreaBottom = 100;
constexpr double kTitleBelowTop = 40;
constexpr double kOkAboveBottom = 50;

// Fills one copy of the item template by the entry's type; a type or template the client does
// not know keeps the bare frame (printed once).
void fillItem(const WidgetDesc& item, const ResultEntry& entry) {
    State& s = state();
    using Fill = std::function<void(const ui::WidgetPtr&)>;
    // The small helpers below go through this one, which passes over a part the copy does not
    // have. It calls fn at once, so they can hold their arguments by reference.
    const auto set = [&item](const char* path, const Fill& fn) {
        if (const ui::WidgetPtr node = kit::need(item, path)) fn(node);
    };
    const auto hide = [&set](const char* path) {
        set(path, [](const ui::WidgetPtr& node) { node->setVisible(false); });
    };
    const auto picture = [&set](const std::string& path) {
        set("img", [&path](const ui::WidgetPtr& node) {
            if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(node))
                image->loadTexture(path);
        });
    };
    const auto label = [&set](const std::string& text) {
        set("label", [&text](const ui::WidgetPtr& node) { node->setText(text); });
    };
    const auto qualityNumber = [&set](std::int64_t quality) {
        set("quality_num", [quality](const ui::WidgetPtr& node) {
            node->setText(std::to_string(quality));
        });
    };
    const std::string which = std::to_string(entry.type) + "," + std::to_string(entry.value);
    // A case that fills the item returns; one whose template row is missing breaks out to the
    // shared fallback at the end.
    switch (entry.type) {
    // Here the value is an amount; in the cases below it is the id of a template row.
    case 1:
        picture("tvUI/gold.png");
        label(std::to_string(entry.value));
        hide("nature_icon");
        hide("quality");
        hide("quality_num");
        return;
    // The three types share the badge table and differ just in the label, which is set for type 3
    // alone.
    case 2:
    case 3:
    case 4: {
        const auto* row = gamedata::row("badge", entry.value);
        if (!row) break;
        set("nature_icon", [row](const ui::WidgetPtr& node) {
            if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(node))
                image->loadTexture("Image/huanshenkuang" +
                                   std::to_string(row->integer("factions")) + ".png");
        });
        qualityNumber(row->integer("quality"));
        picture(common::template_::data::badge::circleIcon(*row));
        label(entry.type == 3 ? "结晶" : "");
        return;
    }
    case 5: {
        const auto* row = gamedata::row("item", entry.value);
        if (!row) break;
        hide("nature_icon");
        qualityNumber(row->integer("quality"));
        picture("item/icon_item_" + row->text("icon") + ".png");
        label("");
        return;
    }
    default:
        break;
    }
    // The item still takes its place in the grid, so the popup's count of entries stays true.
    printOnce(&s.printed, "result entry " + which + " has no template; the bare frame shows");
    label("");
}

// The copies appear one after another: each grows to 1.1 in 0.1 s; when it gets there the next
// starts and this one settles to 1 in 0.05 s. After the last the OK button takes touches.
void popItem(std::size_t k) {
    State& s = state();
    // Reached after the last item, and at once when there are none, so an empty result can be
    // closed too.
    if (k >= s.resultItems.size()) {
        if (const ui::WidgetPtr ok = kit::need(s.panelWidget, "result_layout/ok_btn"))
            ok->setTouchEnabled(true);
        return;
    }
    const NodePtr item = s.resultItems[k];
    item->setVisible(true);
    // The call for the next item sits between the two scalings, so the items overlap a little
    // instead of waiting for each other to settle.
    item->runAction(action::sequence({
        action::easeOut(action::scaleTo(0.1, 1.1), 2),
        action::callFunc([k](const NodePtr&, platform::engine::Action&) { popItem(k + 1); }),
        action::scaleTo(0.05, 1),
    }));
}

// Clones the template once per entry, left to right and then down, and starts the chain that shows
// the copies.
void placeItems(const std::vector<ResultEntry>& entries, double itemWidth, double itemHeight,
                double areaHeight) {
    State& s = state();
    const WidgetDesc* templateItem = s.panelWidget.at("result_layout/item_tmp");
    const ui::WidgetPtr area = kit::need(s.panelWidget, "result_layout/item_layout");
    if (!templateItem || !templateItem->obj || !area) return;
    // What the columns leave free is split into equal gaps, one more than there are columns: three
    // columns of 100 in a width of 360 would leave gaps of 15.
    const double gap = (kAreaWidth - kColumns * itemWidth) / (kColumns + 1);
    // A copy, so that the flag set on it does not reach the panel's own tree, which is still used
    // for lookups.
    WidgetDesc itemDesc = *templateItem;
    itemDesc._ignore = true;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const auto column = static_cast<double>(k % kColumns);
        const auto row = static_cast<double>(k / kColumns);
        const ui::WidgetPtr copy = templateItem->obj->clone();
        copy->setName("item_" + std::to_string(k + 1));
        copy->setAnchorPoint(0.5, 0.5);
        // The anchor is the middle of the copy, hence the added half width and the half height
        // taken off; rows count down from the top of the area.
        copy->setPosition(gap * (column + 1) + itemWidth * column + itemWidth / 2,
                          areaHeight - itemHeight / 2 - row * (itemHeight + kRowGap));
        // Hidden and at scale 0 until popItem reaches it.
        copy->setVisible(false);
        copy->setScale(0);
        area->addChild(copy);
        fillItem(tool::loadWidgetForClone(itemDesc, copy), entries[k]);
        // The order of this list is the order in which the items appear.
        s.resultItems.push_back(copy);
    }
    popItem(0);
}

}  // namespace

// Sizes the panel for the number of entries first and fills it when it has unfolded, so the items
// pop up inside a panel that is already at full height.
void createResultPanel(const std::string& text) {
    State& s = state();
    if (!openAlertPanel()) return;
    const std::vector<ResultEntry> entries = parseResult(text);
    const ui::WidgetPtr result = kit::need(s.panelWidget, "result_layout");
    const ui::WidgetPtr area = kit::need(s.panelWidget, "result_layout/item_layout");
    const WidgetDesc* templateItem = s.panelWidget.at("result_layout/item_tmp");
    if (const ui::WidgetPtr select = kit::need(s.panelWidget, "select_layout"))
        select->setVisible(false);
    if (!result || !area || !templateItem || !templateItem->obj) return;
    // The template serves just as a model for the copies and is not shown itself.
    templateItem->obj->setVisible(false);
    const platform::engine::Size item = templateItem->obj->contentSize();
    // Rounds up to whole rows: with three columns, 7 entries would need (7 + 2) / 3 = 3.
    const auto rows = static_cast<double>((entries.size() + kColumns - 1) / kColumns);
    // Gaps lie between rows, so there is one fewer than rows; the test for 0 rows keeps an empty
    // result from getting a negative height.
    const double areaHeight = rows > 0 ? item.height * rows + kRowGap * (rows - 1) : 0;
    area->setContentSize(kAreaWidth, areaHeight);
    result->setContentSize(kPanelWidth, kPanelBaseHeight + areaHeight);
    // The panel grows by the area: the title keeps its place below the top edge, OK above the
    // bottom edge and the area between them (children count from the panel's centre).
    const double half = (kPanelBaseHeight + areaHeight) / 2;
    // The centre of the panel is the origin, so the left edge of the area lies at minus half its
    // width.
    area->setPosition(-kAreaWidth / 2, -half + kAreaBottom);
    if (const ui::WidgetPtr title = kit::need(s.panelWidget, "result_layout/title"))
        title->setPosition(0, half - kTitleBelowTop);
    if (const ui::WidgetPtr ok = kit::need(s.panelWidget, "result_layout/ok_btn"))
        ok->setPosition(0, -half + kOkAboveBottom);
    result->setVisible(true);
    // Locked until popItem has shown the last copy.
    if (const ui::WidgetPtr ok = kit::need(s.panelWidget, "result_layout/ok_btn"))
        ok->setTouchEnabled(false);
    // Runs after this function has returned, so it takes copies of the entries and sizes.
    popIn(result, [entries, item, areaHeight] {
        placeItems(entries, item.width, item.height, areaHeight);
    });
}

void onTimeType() {
    State& s = state();
    // The screen is tested first, so that no popup opens over a closed one.
    if (!s.this_ || !openAlertPanel()) return;
    const ui::WidgetPtr select = kit::need(s.panelWidget, "select_layout");
    if (const ui::WidgetPtr result = kit::need(s.panelWidget, "result_layout"))
        result->setVisible(false);
    if (!select) return;
    select->setVisible(true);
    // The four buttons are made touchable at each opening, before the popup has unfolded.
    for (int type = 1; type <= 4; ++type) {
        if (const ui::WidgetPtr button =
                kit::need(s.panelWidget, "select_layout/btn" + std::to_string(type)))
            button->setTouchEnabled(true);
    }
    popIn(select);
}

// Keeps the choice, closes the popup and redraws, which also enables the explore button if this
// was the last choice missing.
void onSelectTime(std::int64_t timeType) {
    State& s = state();
    if (!s.this_) return;
    s.selectTimeType = timeType;
    exitAlertPanel();
    refreshInfoPanel();
}

// One button with two uses: it collects from a team that is back, else it sends the chosen team
// out.
void onExplore() {
    State& s = state();
    // A second tap while an answer is awaited does nothing.
    if (!s.this_ || kit::waiting(s.request)) return;
    const Slot slot = selectedSlot();
    if (slot.finished(core::getSyncedTime())) {
        // Copied, so that the request names the slot shown at the tap even if another is selected
        // afterwards.
        const int index = s.selectIndex;
        sendRequest("getExploreResult", [index] { core::call(iface::getExploreResult, index); });
        return;
    }
    // Repeats the conditions of the button's look, because the slot may have changed since it was
    // drawn.
    if (slot.roleId > 0 || s.selectRoleId <= 0 || s.selectTimeType <= 0 || s.selectBadgeId <= 0)
        return;
    // Just a count above the limit stops the start; with exactly the limit held the team still
    // goes.
    if (countLv::getBadgeNum() > userdata::data().UserInfo.badgeMaxCnt()) {
        alert::Options options;
        options.okStr = "整理";
        options.cancelStr = "扩容";
        options.okFunc = [] {
            if (main::SubWidgetModule* team = main::widgetModule("Team"))
                main::createSubWidget(team, true);
        };
        options.cancelFunc = bagCheck::buyBadgePlaces;
        alert::create(kFullBadges, std::move(options));
        return;
    }
    // s refers to the one lasting state, so the reference stays good however late the call is
    // made.
    sendRequest("explore", [&s] {
        core::call(iface::explore, s.selectRoleId, s.selectBadgeId, s.selectIndex,
                   s.selectTimeType);
    });
}

void onQuickEnd() {
    State& s = state();
    if (!s.this_) return;
    // Fixed at the tap, since another slot may be selected before the purchase is confirmed.
    const int slot = s.selectIndex;
    // Started hours count in full: 5400 seconds are 1.5 hours and go in as 2.
    const auto hours = static_cast<std::int64_t>(std::ceil(s.endTimeSeconds / 3600));
    buy::create("快速完成探索", "剩余等待时间", s.endTimeStr, "此次操作将快速完成此次探索",
                common::template_::data::consume::quickExploration, [slot] {
                    core::performWithDelay([slot] { core::call(iface::quickExplore, slot); },
                                           kQuickDelay);
                }, {}, hours);
}

void onExploreSucceed() {
    if (!state().this_) return;
    // Released before the redraw, so the button is free for the next use.
    releaseRequest();
    refreshExploreTime();
    refreshExingCnt();
}

// Compares the slot lists from before and after the collection to find whose finds these are.
void onExploreResultSucceed(const Json& oldList, const Json& newList, const std::string& text) {
    State& s = state();
    if (!s.this_) return;
    releaseRequest();
    const auto before = readSlots(oldList, &s.printed);
    const auto after = readSlots(newList, &s.printed);
    const auto at = static_cast<std::size_t>(s.selectIndex - 1);
    // An unchanged role in the selected slot means that this slot was not the one emptied, so
    // neither the choices nor the popup fit it.
    if (before[at].roleId == after[at].roleId) return;
    // The returned team becomes the pending choice, so the same role, badge and duration can be
    // sent again with one tap.
    s.selectRoleId = before[at].roleId;
    s.selectBadgeId = before[at].badgeId;
    s.selectTimeType = before[at].timeType;
    refreshExingCnt();
    refreshInfoPanel();
    // Comes after the redraw, so the panel behind the popup already shows the slot's new state.
    createResultPanel(text);
}

void onRequestRefused() {
    if (!state().this_) return;
    kit::refused(state().request);
}

void onBack() {
    State& s = state();
    if (!s.this_) return;
    // Held here because leaving may run exit, which clears s.back.
    const backList::backHandler back = s.back;
    // A host takes the screen back itself; without one the way leads to the home page.
    if (s.hasHost && s.host.createSubWidgetNone) {
        s.host.createSubWidgetNone();
    } else if (main::SubWidgetModule* home = main::widgetModule("homepage")) {
        main::createSubWidget(home);
    }
    if (back) backList::removeList(back);
    // A screen opened anew while leaving has its own handler, which this test leaves alone.
    if (state().back == back) state().back = nullptr;
}

// Each part starts beside its resting place by its offset and slides in.
void onEnter(std::function<void()> func) {
    State& s = state();
    main::hideTopPanel();
    if (!screen().showIfOpen(func)) return;
    tool::setBackButtonAndEnter(screen().at("top_bg"), screen().at("top_bg/label"));
    for (const State::Slide& part : s.slides) {
        const ui::WidgetPtr node = screen().at(part.path);
        if (!node) continue;
        // A slide still running from a quick change of screens would fight with the new one.
        node->stopAllActions();
        node->setPosition(part.rest.x + part.dx, part.rest.y);
        std::vector<platform::engine::ActionPtr> steps{
            action::easeOut(action::moveTo(kSlideSeconds, part.rest), 2)};
        // The callback hangs on one part alone, so it runs once and not once for each part.
        if (part.path == "back_btn" && func) steps.push_back(action::callFunc(func));
        node->runAction(action::sequence(std::move(steps)));
    }
}

void onExit(std::function<void()> func) {
    State& s = state();
    if (screen().passIfClosed(func)) return;
    for (const State::Slide& part : s.slides) {
        const ui::WidgetPtr node = screen().at(part.path);
        if (!node) continue;
        node->stopAllActions();
        // Starts from the resting place even if the slide in was cut short.
        node->setPosition(part.rest);
        const platform::engine::Vec2 rest = part.rest;
        std::vector<platform::engine::ActionPtr> steps{
            action::easeIn(action::moveTo(kSlideSeconds, {rest.x + part.dx, rest.y}), 2),
            action::callFunc([rest](const NodePtr& moved, platform::engine::Action&) {
                // Set back once the part has slid out, so the layout is whole again when the
                // screen is next shown.
                moved->setPosition(rest);
            })};
        // The parts take the same time, so one of them can hide the screen and report the end for
        // all.
        if (part.path == "back_btn") {
            steps.push_back(action::callFunc([func] {
                if (state().this_) state().this_->setVisible(false);
                if (func) func();
            }));
        }
        node->runAction(action::sequence(std::move(steps)));
    }
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    // Takes the head and badge pictures off while the widgets that hold them still exist.
    clearInfoPanel();
    cleanEvent();
    // Listeners end before the parts go, so that no event redraws a screen being taken down.
    screen().life.exit();
    kit::exit(s.request);
    exitAlertPanel();
    // A list open over this screen is closed with it, or it would be left without its host.
    if (s.sub.subWidget && s.sub.subWidget->exit) s.sub.subWidget->exit();
    s.sub.subWidget = nullptr;
    s.sub.timers.cancelAll();
    if (s.back) backList::removeList(s.back);
    s.back = nullptr;
    // The root goes after what hangs on it or refers to it has been let go.
    screen().dropRoot();
    s.parent = nullptr;
    s.host = {};
    s.hasHost = false;
    s.printed.clear();
    s.slides.clear();
}

namespace {
// A host hands the exploration its Host record, or nothing.
NodePtr createHosted(const NodePtr& parent, const std::any& parentModule) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a foreign
    // or empty value means no host.
    const Host* host = std::any_cast<Host>(&parentModule);
    return create(parent, host ? std::optional<Host>(*host) : std::nullopt);
}
}  // namespace

sceneManager::SubWidgetModule& subWidget() {
    return kit::rootedModuleOf<createHosted, onEnter, onExit, exit>();
}

// Clears everything directly instead of going through exit, which would return early with no
// screen open and would also call into the sub-screen.
void reset() {
    State& s = state();
    screen().life.exit();
    if (s.this_) s.this_->removeFromParent();
    // The popup is not a child of the screen's root, so removing the root does not take it along.
    if (s.panel) s.panel->removeFromParent();
    s.this_ = s.parent = s.head = s.badgePicture = s.panel = nullptr;
    s.widget = {};
    s.panelWidget = {};
    s.host = {};
    s.hasHost = false;
    s.selectIndex = 1;
    s.selectRoleId = s.selectBadgeId = s.selectTimeType = 0;
    s.endTimeStr.clear();
    s.endTimeSeconds = 0;
    kit::exit(s.request);
    // A fresh hash instead of an emptied one: a lookup still holding the old one can no longer
    // reach the new state's listeners.
    s.headListeners = std::make_shared<tool::EventHash>();
    s.resultItems.clear();
    s.sub.timers.cancelAll();
    s.sub.subWidget = nullptr;
    s.sub.parent = nullptr;
    s.back = nullptr;
    s.printed.clear();
    s.slides.clear();
}

TAVO_RESET(reset);

}  // namespace scene::explore
