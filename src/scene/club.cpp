// The room directory; see club.h.
#include "scene/club.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/fileManager.h"
#include "logic/http.h"
#include "logic/quillmarch.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/bigCity.h"
#include "scene/guide/openFunction.h"
#include "scene/guideArrow.h"
#include "scene/kit_screen.h"
#include "scene/loadingMin.h"
#include "scene/main.h"
#include "scene/sortSetting.h"
#include "scene/tool_remote.h"

namespace scene::club {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace userdata = logic::userdata;
namespace openFunction = guide::openFunction;
using tool::WidgetDesc;

constexpr const char* kList = "pageview/layout_1/list";
constexpr const char* kSortButton = "top_bar_1/sort_btn";
constexpr const char* kHeadMaskFile = "tvUI/zpkuang09.png";
constexpr double kCardGap = 8;
// Delay before changePage() swaps the title, so the text changes while the page is turning and not
// at the press.
constexpr double kTitleSwap = 0.3;
// Serves both as the length of the leaving moves and as the delay before onExit() hides the root.
// Were the two to differ, the screen would vanish mid-move or linger after it.
constexpr double kBarLeave = 0.3;
constexpr platform::engine::Size kBigPicture{558, 303};
constexpr platform::engine::Size kHeadPicture{103, 103};

// Built on first use and kept through every later opening, so whatever belongs to one opening has
// to be renewed by hand: exit() and reset() both end its life and give it a fresh listener table.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

ui::WidgetPtr at(std::string_view path) { return screen().at(path); }

// A text id such as "12" does not count, only a JSON number. Callers treat an empty result as a
// row to skip, because the id is what duplicates, live rooms and joining go by.
std::optional<std::int64_t> idOf(const Json& record) {
    const auto found = record.find("id");
    if (found == record.end() || !found->is_number()) return std::nullopt;
    return found->get<std::int64_t>();
}

// A missing field, a null or a text all read as 0, so a room without "roomExp" or "fansCount"
// still gets a card.
std::int64_t numberOf(const Json& record, const char* field) {
    const auto found = record.find(field);
    return found != record.end() && found->is_number() ? found->get<std::int64_t>() : 0;
}

// Missing and null both give an empty text; any other value that is not a text is written as its
// JSON, so the number 12 becomes "12".
std::string textOf(const Json& record, const char* field) {
    const auto found = record.find(field);
    if (found == record.end() || found->is_null()) return "";
    return found->is_string() ? found->get<std::string>() : found->dump();
}

// Only a real boolean true in the settings switches this on; a missing entry, a 1 or the text
// "true" leaves it off.
bool crowdShown() {
    const Json& settings = deploy::state().settings;
    const auto it = settings.find("roomCrowd");
    return it != settings.end() && it->is_boolean() && it->get<bool>();
}

WidgetDesc tree() {
    const auto button = [](backList::backHandler handler) {
        return WidgetDesc::of("Button").func(std::move(handler));
    };
    const auto label = [] { return WidgetDesc::of("Label"); };
    const auto layout = [] { return WidgetDesc::of("Layout"); };
    WidgetDesc root = WidgetDesc::root().mainFullSize().mainSub();
    root.add("top_bar_1", layout()
                              .add("back_btn", button(kit::withEvent(onBack)).effect("system_02"))
                              .add("label", label())
                              .add("sort_btn", button(kit::onRelease([] {
                                       sortSetting::create(&sortSetting::sortConfig().club);
                                   }))));
    root.add("top_bar_2", layout()
                              .add("back_btn", button(kit::withEvent(onBack)).effect("system_02"))
                              .add("label", label()));
    WidgetDesc big = layout();
    WidgetDesc small = layout();
    // Both card templates carry these three labels, which lets addRender() fill them before it
    // looks at which size it has.
    for (const char* name : {"name_label", "lv_label", "fans_label"}) {
        big.add(name, label());
        small.add(name, label());
    }
    big.add("pic", layout()).add("title_label", label()).add("online_label", label());
    small.add("head", layout())
        .add("online_ico", WidgetDesc::of("ImageView"))
        .add("state_label", label());
    root.add("pageview", WidgetDesc::of("PageView")
                             .add("layout_1", layout()
                                                  .add("list", WidgetDesc::of("ScrollView"))
                                                  .add("big_tmp", std::move(big))
                                                  .add("small_tmp", std::move(small))
                                                  .add("spacer_tmp", layout()))
                             .add("layout_2", layout().add("my_panel", layout())));
    return root;
}

// The layout is drawn for the band of a 960-high screen; a taller band raises the top bars and
// grows the pages and the list by as much, so that the list reaches the lower tab bar.
void fitToBand() {
    // Runs in create() before the first layoutCards(), which takes the list's width from the
    // resized view. The templates are left alone: only the bars move and only the containers grow.
    const double add = state().widget.addSizeHeight;
    if (add == 0) return;
    for (const char* path : {"top_bar_1", "top_bar_2"}) {
        if (const ui::WidgetPtr bar = at(path)) bar->setPosition(bar->position().x, bar->position().y + add);
    }
    for (const char* path : {"pageview", "pageview/layout_1", "pageview/layout_2", kList,
                             "pageview/layout_2/my_panel"}) {
        if (const ui::WidgetPtr widget = at(path))
            widget->setContentSize(widget->contentSize().width, widget->contentSize().height + add);
    }
}

std::shared_ptr<ui::ScrollView> listView() { return kit::needAs<ui::ScrollView>(state().widget, kList); }

// The cards stand from the top of the list in their order, kCardGap apart.
void layoutCards() {
    const auto view = listView();
    if (!view) return;
    State& s = state();
    double total = 0;
    // The gap is counted after every card, the last included. Cards 100 and 50 high give 108 + 58
    // = 166: the first stands at 66, the second at 66 - 8 - 50 = 8, which leaves one gap at the
    // foot.
    for (const NodePtr& card : s.cards) total += card->contentSize().height + kCardGap;
    view->setInnerContainerSize({view->contentSize().width, total});
    // Read back from the view instead of using total, so the cards hang from the container's real
    // top even if the view settles on another height than the one asked for.
    double top = view->innerSize().height;
    for (const NodePtr& card : s.cards) {
        top -= card->contentSize().height;
        card->setPosition((view->contentSize().width - card->contentSize().width) / 2, top);
        top -= kCardGap;
    }
}

// The templates are hidden by create(), so a copy has to be made visible again. The lower left
// anchor is what layoutCards() counts on when it sets positions. Null when the template is not in
// the tree.
ui::WidgetPtr cloneOf(const char* templatePath) {
    const ui::WidgetPtr templ = at(std::string("pageview/layout_1/") + templatePath);
    if (!templ) return nullptr;
    const ui::WidgetPtr clone = templ->clone();
    clone->setVisible(true);
    clone->setAnchorPoint(0, 0);
    return clone;
}

void putSpacer() {
    State& s = state();
    const auto view = listView();
    const ui::WidgetPtr spacer = cloneOf("spacer_tmp");
    if (!view || !spacer) return;
    view->addChild(spacer);
    // The spacer is always the first entry of the cards, and addRender() keeps it there by never
    // inserting below index 1. The caller runs layoutCards() afterwards; nothing is positioned
    // here.
    s.cards.insert(s.cards.begin(), spacer);
}

// Answers from the list onExtraRooms() built, so before that reply, or after clearListView(), no
// room counts as live and every card comes out small.
bool isLive(std::int64_t id) {
    const auto& live = state().extraRoomList;
    return std::any_of(live.begin(), live.end(), [id](const Json& r) { return idOf(r) == id; });
}

// The large card's picture: the anchor's picture from the login server when the anchor list named
// one the media cache can keep, else the room's background.
void loadLivePicture(const Json& record, const NodePtr& holder) {
    const kit::ScreenLife& life = screen().life;
    const platform::engine::Vec2 centre{kBigPicture.width / 2, kBigPicture.height / 2};
    if (record.contains("frameUrl") && record["frameUrl"].is_string()) {
        const std::optional<std::string> address = anchorPictureAddress(
            globals::state().loginServerUrl, record["frameUrl"].get<std::string>());
        // A picture name that anchorPictureAddress() refuses does not leave the card bare: control
        // falls through to the room's background below.
        if (address) {
            tool::loadMaskBackground(*address, life.listeners, holder, centre, false, kBigPicture, {},
                                     true);
            return;
        }
    }
    const std::string background = textOf(record, "background");
    tool::loadMaskBackground(background.empty() ? std::nullopt : std::optional(background),
                             life.listeners, holder, centre, false, kBigPicture);
}

// Makes one card, fills it and puts it in its place among the cards, but gives it no position:
// addBtnList() lays out once after the whole page. A record without a numeric id is dropped
// silently here, as addBtnList() has already printed it.
void addRender(const Json& record) {
    State& s = state();
    const auto view = listView();
    const std::optional<std::int64_t> id = idOf(record);
    if (!view || !id) return;
    const bool large = isLive(*id);
    const ui::WidgetPtr card = cloneOf(large ? "big_tmp" : "small_tmp");
    if (!card) return;
    kit::setChildText(card, "name_label", textOf(record, "name"));
    kit::setChildText(card, "lv_label",
                      "Lv." + std::to_string(logic::countLv::getClubLv(numberOf(record, "roomExp")).lv));
    kit::setChildText(card, "fans_label", std::to_string(numberOf(record, "fansCount")));
    if (large) {
        const auto title = record.find("title");
        const bool titled = title != record.end() && title->is_string();
        // Hidden when the record names no title, otherwise the copy would show whatever text the
        // template holds.
        kit::showChild(card, "title_label", titled);
        if (titled) kit::setChildText(card, "title_label", title->get<std::string>());
        kit::setChildText(card, "online_label",
                          std::to_string(shownOnline(numberOf(record, "online"))) + kOnlineSuffix);
        if (const ui::WidgetPtr holder = kit::childOf(card, "pic")) loadLivePicture(record, holder);
    } else {
        // Only an explicit false marks the room as offline. A missing or null field leaves the
        // icon and the label as the template has them.
        if (record.value("isOnline", Json(true)) == Json(false)) {
            kit::showChild(card, "online_ico", false);
            kit::setChildText(card, "state_label", "离线");
        }
        if (const ui::WidgetPtr holder = kit::childOf(card, "head"))
            tool::loadMaskHead(*id, screen().life.listeners, holder,
                               {kHeadPicture.width / 2, kHeadPicture.height / 2}, false,
                               kHeadPicture, 2, {}, kHeadMaskFile);
    }
    // Captured by value, because the request page moves on as the player scrolls. The touch sets
    // it back to the page this card came from before joining.
    const int page = record.value("page", s.requestPage);
    const std::int64_t roomId = *id;
    card->setTouchEnabled(true);
    card->addTouchEventListener([page, roomId](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp) return;
        AudioEngine::playEffect("system_01");
        state().requestPage = page;
        onClub(roomId);
    });
    view->addChild(card);
    // A page above those shown goes under the spacer in its own order; any other at the end.
    if (s.requestPage < s.clubPageStart) {
        // With the spacer at 0, a page's cards numbered 1, 2, 3 land at 1, 2, 3 and push the older
        // cards down, keeping the page's order. A missing number reads as 0 and is raised to 1;
        // the upper bound keeps the iterator inside the vector.
        const auto index = static_cast<std::size_t>(std::max<std::int64_t>(numberOf(record, "insertIndex"), 1));
        s.cards.insert(s.cards.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.cards.size())), card);
    } else {
        s.cards.push_back(card);
    }
}

// Reached from the status event, or directly with an empty list when no anchor is live. It
// rebuilds the live list, adds the pictures from the anchor list, sorts it and then draws the
// first page through addBtnList().
void onExtraRooms(const Json& rows) {
    State& s = state();
    // Dropped before anything else, so one request takes one answer and a later event of the same
    // name does not draw again.
    if (s.extraListener) logic::event::unListen("GET_EXTRA_ROOM_LIST", s.extraListener);
    s.extraListener.reset();
    if (!isOpen()) return;
    s.extraRoomList.clear();
    for (const Json& row : rows.is_array() ? rows : Json::array()) {
        if (!row.is_object() || !idOf(row)) {
            core::print("club: a live room's status without a numeric id is skipped:", row.dump());
            continue;
        }
        Json record = row;
        const std::int64_t id = *idOf(row);
        for (const liveAnchorEntry& anchor : s.charPlayList) {
            // The status rows carry no picture of their own accord here; the name comes from the
            // anchor entry with the same id, and loadLivePicture() looks for it under "frameUrl".
            if (anchor.charId == id && anchor.picture) record["frameUrl"] = *anchor.picture;
        }
        s.extraRoomList.push_back(std::move(record));
    }
    // Busiest rooms first. Rooms with equal counts keep the order they came in, and a missing
    // count ranks as 0. The real count is used, not the figure shownOnline() puts on the card.
    std::stable_sort(s.extraRoomList.begin(), s.extraRoomList.end(), [](const Json& a, const Json& b) {
        return numberOf(a, "online") > numberOf(b, "online");
    });
    addBtnList(Json(userdata::data().clubList));
}

void onAnchorReply(int opening, const std::string& body, bool ok) {
    State& s = state();
    // A reply meant for an earlier opening must not fill the present one. isOpen() alone could not
    // tell them apart if the directory had been closed and opened again in between.
    if (s.opening != opening || !isOpen()) return;
    s.anchorRequest = 0;
    // Sent before the reply is judged, so it goes out for a failed request too.
    logic::event::pushEvent("LOADINGMIN_CHANGE", {Json(true)});
    // A failed request or a body that does not read: the fallback shows the plain page.
    if (!ok) return;
    const Json reply = Json::parse(body, nullptr, false);
    if (reply.is_discarded()) {
        core::print("club: the anchor list is not JSON; the page shows without live rooms");
        return;
    }
    // A readable reply of another shape, or with an error code other than 0, just leaves the
    // anchor list empty; the code below then draws the plain page at once instead of waiting for
    // the fallback.
    if (reply.is_object() && reply.contains("list") && reply["list"].is_array() &&
        reply.value("errCode", Json()).is_number() && reply["errCode"].get<double>() == 0) {
        for (const Json& element : reply["list"]) {
            if (std::optional<liveAnchorEntry> anchor = anchorOf(element))
                s.charPlayList.push_back(std::move(*anchor));
        }
    }
    // From here the fallback timer draws nothing. The early returns above leave the flag false on
    // purpose of that timer, which then shows the plain page.
    s.inTime = true;
    std::vector<std::int64_t> ids;
    for (const liveAnchorEntry& anchor : s.charPlayList) {
        if (anchor.live == 1) ids.push_back(anchor.charId);
    }
    if (ids.empty()) {
        onExtraRooms(Json::array());
        return;
    }
    // Listening starts before the request is sent, so an answer that comes at once is not missed.
    // An event without arguments is passed on as null, which reads as no live rooms.
    s.extraListener = screen().life.listen("GET_EXTRA_ROOM_LIST", [](const std::vector<Json>& args) {
        onExtraRooms(args.empty() ? Json() : args[0]);
    });
    logic::roomAction::getExtraRoomListStatus(ids);
}

}  // namespace

// Reads an entry by position: [12, "x", 1, "a.png"] gives id 12, live 1 and picture "a.png". The
// second element is not looked at, and a fourth that is not a text only leaves the picture out.
std::optional<liveAnchorEntry> anchorOf(const Json& element) {
    if (!element.is_array() || element.size() < 4 || !element[0].is_number() ||
        !element[2].is_number()) {
        core::print("club: an anchor entry that does not read is skipped:", element.dump());
        return std::nullopt;
    }
    liveAnchorEntry entry;
    entry.charId = element[0].get<std::int64_t>();
    entry.live = element[2].get<std::int64_t>();
    if (element[3].is_string()) entry.picture = element[3].get<std::string>();
    return entry;
}

State& state() { return kit::stateOf<State>(); }

// Timers, events and replies can arrive after closing, so most entry points ask this before they
// touch a widget.
bool isOpen() { return state().this_ != nullptr; }

sceneManager::SubWidgetModule& subWidget() { return kit::moduleOf<create, onEnter, onExit, exit>(); }

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    if (isOpen()) exit();
    s.parent = parent;
    s.parentModule = parentModule;
    // Numbers this opening; getCharPlayList() hands the number to its request and onAnchorReply()
    // compares it.
    ++s.opening;
    if (!screen().load(kLayout, tree(), parent, subWidget())) {
        core::print("club: the directory's layout did not load; no directory opens");
        return nullptr;
    }
    s.this_->setName("club");
    fitToBand();
    for (const char* templ : {"big_tmp", "small_tmp", "spacer_tmp"})
        screen().setShown(std::string("pageview/layout_1/") + templ, false);
    s.cards.clear();
    if (const auto view = listView()) {
        view->addEventListener([](const std::string& event, ui::ScrollView&) { onScrollEvent(event); });
    }
    putSpacer();
    layoutCards();
    s.currentPage = 1;
    if (const auto pages = kit::needAs<ui::PageView>(s.widget, "pageview")) {
        pages->scrollToPage(0);
        // The tabs turn the pages: no swipe is ever far enough to turn one.
        pages->setBoundary(std::numeric_limits<double>::max());
        pages->addEventListener([](const std::string& event, ui::PageView& view) {
            if (event != "onPage" || !isOpen()) return;
            AudioEngine::playEffect("system_01");
            const int shown = view.currentPageIndex() + 1;
            // changePage() stores the new page before it scrolls, so the event then finds no
            // difference and the title change is left to that method's timer. Pages count from 1
            // here and from 0 in the view.
            if (shown != state().currentPage) {
                state().currentPage = shown;
                changeTopBar();
            }
        });
    }
    screen().setText("top_bar_1/label", "选择空间");
    screen().life.listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { checkGuide(); });
    checkGuide();
    screen().offerBack();
    s.this_->setVisible(false);
    return s.this_;
}

void onEnter(std::function<void()> func) {
    if (!screen().showIfOpen(func)) return;
    // The completion goes with the second title alone; giving it to both would run it twice.
    screen().enterTitle("top_bar_2", "top_bar_2/label", {});
    screen().enterTitle("top_bar_1", "top_bar_1/label", std::move(func));
    main::hideBottomPanel();
    main::showBadgePanel(3);
    main::changeBadgeButton("showList");
}

void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    main::showBottomPanel();
    main::hideBadgePanel(true);
    // The panel slides away only when its page is the one showing.
    if (state().currentPage == 2) {
        if (const ui::WidgetPtr panel = at("pageview/layout_2/my_panel"))
            panel->runAction(action::moveBy(kBarLeave, {-640, 0}));
    }
    for (const char* path : {"top_bar_1", "top_bar_2"}) {
        if (const ui::WidgetPtr bar = at(path)) bar->runAction(action::moveBy(kBarLeave, {0, 200}));
    }
    // On a timer, not at the move's end: a leaving asked for at the end of the entrance would have
    // its move stopped by the entrance's own finish.
    screen().life.once(screen().hideThen(std::move(func)), kBarLeave);
}

// Ends one opening: pending request and listener first, then the timers, and the widgets last.
// Calling it again does nothing. The club type, the request page and the range of shown pages are
// not reset here and carry over to the next opening.
void exit() {
    State& s = state();
    if (!s.this_) return;
    if (s.anchorRequest) logic::http::cancelRequest(s.anchorRequest);
    s.anchorRequest = 0;
    if (s.extraListener) logic::event::unListen("GET_EXTRA_ROOM_LIST", s.extraListener);
    s.extraListener.reset();
    guideArrow::exit();
    screen().life.exit();
    screen().life.listeners = std::make_shared<tool::EventHash>();
    backList::removeList(screen().back);
    s.cards.clear();
    screen().dropRoot();
    subWidget().this_ = nullptr;
    // The shown ids must go together with the cards; left behind, they would make addBtnList()
    // skip those rooms at the next opening.
    s.hash.clear();
    s.extraRoomList.clear();
    s.charPlayList.clear();
    s.fallback.reset();
    s.inTime = false;
    s.needGetPlayList = true;
    s.currentPage = 1;
    s.parent = nullptr;
    s.parentModule.reset();
}

void changePage(int page) {
    State& s = state();
    if (!isOpen() || (page != 1 && page != 2) || page == s.currentPage) return;
    s.currentPage = page;
    if (const auto pages = kit::needAs<ui::PageView>(s.widget, "pageview")) pages->scrollToPage(page - 1);
    // The delayed call reads the current page when it fires, so two quick changes end with the
    // title of the last one.
    screen().life.once(screen().whileOpen(changeTopBar), kTitleSwap);
}

void onRighTop(const std::string& event) {
    if (event == "releaseUp") changePage(2);
}

void changeTopBar() {
    if (!isOpen()) return;
    const bool rooms = state().currentPage == 1;
    screen().setText("top_bar_1/label", rooms ? "选择空间" : "我的空间");
    screen().setOffered(kSortButton, rooms);
    main::changeBadgeButton(rooms ? "showList" : "myShow");
}

// Starts the first page's drawing. Either the anchor reply leads on to the live rooms, or after
// kAnchorWait the fallback draws the stored club list without waiting longer.
void getCharPlayList() {
    State& s = state();
    if (!isOpen()) return;
    // A timer from an earlier call would otherwise run out during the new request and draw the
    // plain page too soon.
    if (s.fallback) screen().life.timers.cancel(*s.fallback);
    s.inTime = false;
    s.fallback = screen().life.once(
        [] {
            state().fallback.reset();
            if (!state().inTime && isOpen()) addBtnList(Json(userdata::data().clubList));
        },
        kAnchorWait);
    s.charPlayList.clear();
    loadingMin::create();
    if (s.anchorRequest) logic::http::cancelRequest(s.anchorRequest);
    const int opening = s.opening;
    s.anchorRequest = logic::http::request(
        logic::quillmarch::loginServerQuery(kAnchorQuery, {}),
        [opening](const std::string&, const std::string& body, bool ok) {
            onAnchorReply(opening, body, ok);
        });
}

// Adds one page of rooms to the list. The page number is not an argument: it is taken from the
// request page, which decides both whether the live rooms lead and at which end the cards go.
void addBtnList(const Json& list) {
    State& s = state();
    if (!isOpen()) return;
    if (!list.is_array()) core::print("club: a room page that is no list reads as empty:", list.dump());
    const Json rows = list.is_array() ? list : Json::array();
    std::vector<Json> sequence;
    if (s.clubType == 1 && s.requestPage == 1) sequence = s.extraRoomList;
    for (const Json& row : rows) {
        const std::optional<std::int64_t> id = row.is_object() ? idOf(row) : std::nullopt;
        if (!id) {
            core::print("club: a room without a numeric id is skipped:", row.dump());
            continue;
        }
        // A live anchor's room shows in the live section only.
        if (!isLive(*id)) sequence.push_back(row);
    }
    int counter = 1;
    for (Json& record : sequence) {
        const std::int64_t id = *idOf(record);
        // A room already on the list is passed over, so pages that overlap, or a fallback followed
        // by a late reply, do not show it twice. Skipped rooms take no number, which keeps the
        // insert indexes free of holes.
        if (s.hash.count(id)) continue;
        s.hash.insert(id);
        record["insertIndex"] = counter;
        record["page"] = s.requestPage;
        addRender(record);
        ++counter;
    }
    layoutCards();
    // The range moves only after all cards are in, because addRender() compares against the old
    // start for each of them. With pages 2 to 3 shown, page 1 makes it 1 to 3 and page 4 makes it
    // 2 to 4. The raw rows count, so a page of nothing but known rooms still widens it.
    if (!rows.empty()) {
        if (s.requestPage < s.clubPageStart) {
            s.clubPageStart = s.requestPage;
        } else if (s.requestPage > s.clubPageEnd) {
            s.clubPageEnd = s.requestPage;
        }
    } else {
        // An empty page marks the end of the directory: onScrollEvent() asks for nothing further
        // at the bottom while this is -1.
        s.clubPageEnd = -1;
    }
}

// The request page has to be set before this call and must still stand when the rows arrive, since
// addBtnList() reads it then.
void getPage() {
    loadingMin::create();
    logic::roomAction::getRoomList(state().clubType, state().requestPage);
}

void onScrollEvent(const std::string& event) {
    State& s = state();
    if (!isOpen()) return;
    // Pages start at 1, so there is nothing above once the first is shown. With 2 to 4 shown, the
    // top asks for 1 and the bottom for 5.
    if (event == "SCROLL_TOP" && s.clubPageStart > 1) {
        s.requestPage = s.clubPageStart - 1;
        getPage();
    } else if (event == "SCROLL_BOTTOM" && s.clubPageEnd != -1) {
        s.requestPage = s.clubPageEnd + 1;
        getPage();
    }
}

void onClub(std::int64_t id) {
    loadingMin::create();
    logic::roomAction::join(id);
}

// Forgets the shown rooms even while the directory is closed; only the cards need it open. The
// page range and the request page stay as they are, so a caller that starts over sets those
// itself.
void clearListView() {
    State& s = state();
    s.hash.clear();
    s.extraRoomList.clear();
    s.needGetPlayList = true;
    if (!isOpen()) return;
    for (const NodePtr& card : s.cards) card->removeFromParent();
    s.cards.clear();
    putSpacer();
    layoutCards();
}

// Runs at creation and again on each change of the open functions. A player without a role is
// pointed to the anchors and loses the sort button.
void checkGuide() {
    if (!isOpen()) return;
    if (userdata::data().RoleList.empty()) {
        guideArrow::create("请选择任意一名主播", 0, 0);
        screen().setOffered(kSortButton, false);
    }
    openFunction::checkAndShowFunction(kClubPresentAfterClub);
    openFunction::checkAndShowFunction(kBadgeEquipClub);
    openFunction::checkAndShowFunction(kEquipSynthesisClubBack, at("top_bar_1/back_btn"));
}

void onBack(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    // Until this guide step is finished, going back only shows the hint and the directory stays
    // open.
    if (!openFunction::isGuideFinished(kClubPresentFinish)) {
        alert::create(kGuideBackText);
        return;
    }
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kEquipSynthesisClubBack));
    // exit() leaves the request page alone, so it is put back to the first page here.
    state().requestPage = 1;
    backList::removeList(screen().back);
    bigCity::createSubWidget(nullptr);
}

void onCreateRoomSuccess(const Json&) {}

// Keeps what stands before the first "login" of the server's address and appends the download
// query with the encoded name. An address without that word is kept whole, as substr() then takes
// everything.
std::optional<std::string> anchorPictureAddress(const std::string& loginServer,
                                                const std::string& name) {
    if (!logic::fileManager::safeName(name, "an anchor's picture")) return std::nullopt;
    return loginServer.substr(0, loginServer.find("login")) + "downloadImg?name=" +
           logic::http::urlencode(name);
}

std::int64_t shownOnline(std::int64_t online) {
    if (!crowdShown()) return online;
    // An online count of 7 gives 80 and shows as something from 70 to 90; 0 gives 10 and shows as
    // 0 to 20, so the figure is never negative. It is drawn anew for each card.
    return (online + 1) * 10 + platform::engine::random::intIn(-10, 10);
}

void reset() {
    State& s = state();
    if (s.this_) s.this_->removeFromParent();
    screen().life.exit();
    screen().life.listeners = std::make_shared<tool::EventHash>();
    // Assigned into the same object rather than replaced, so references to the state stay valid.
    // The root is detached above, while the state still holds it.
    s = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::club
