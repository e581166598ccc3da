/*
 * Runs a two-page recruiting hall: page 1 lists players to recruit, page 2 holds the player's own
 * slogan and registration. Entries arrive through addBtnList, which stores them in State and draws
 * them if the hall is open; create draws those stored earlier. A row press leads from onRow
 * through a summary request to openOffer, which prices the offer and opens a card with the
 * choices. create has to run before onEnter, which shows the hidden root; onExit animates the
 * leaving and exit clears the state. Answers that come after closing are dropped by testing
 * isOpen.
 */
#include "scene/godBuilding.h"

#include <algorithm>
#include <utility>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "common/template/data/charmExp.h"
#include "common/template/gamedata.h"
#include "scene/guide/conf.h"
#include "scene/guide/core.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/bigCity.h"
#include "scene/effectPanel.h"
#include "scene/loadingMin.h"
#include "scene/main.h"
#include "scene/playerInfo.h"
#include "scene/roleSimpleInfo.h"
#include "scene/roleinfo.h"
#include "scene/roleinfo2.h"
#include "scene/tool_remote.h"

namespace scene::godBuilding {

namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace gd = common::template_::gamedata;
namespace charmExp = common::template_::data::charmExp;
namespace scrollList = widget::scrollList;
namespace userdata = logic::userdata;
using platform::engine::Vec2;
using tool::WidgetDesc;

constexpr double kRowHeight = 120;
constexpr double kMoveTime = 0.3;
// One leg of the swap: a bar moves aside and back, so the whole takes 0.4 seconds.
constexpr double kBarSwapTime = 0.2;

// Gives a value only for a JSON integer. A field that is absent, the text "12" and the fraction
// 3.5 all give nullopt, which lets each caller choose its own default.
std::optional<int64_t> wholeOf(const Json& item, const char* field) {
    const auto found = item.find(field);
    if (found == item.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<int64_t>();
}

// A slogan or a name may come as a number; any value but null reads as its text.
std::string textOf(const Json& item, const char* field) {
    const auto found = item.find(field);
    if (found == item.end() || found->is_null()) return "";
    // dump() would put quotes around a string, so strings are read directly; a number 7 becomes
    // "7".
    return found->is_string() ? found->get<std::string>() : found->dump();
}

kit::ScreenLife& life() { return state().life; }
ui::WidgetPtr at(std::string_view path) { return kit::need(state().widget, path); }

// The layout is drawn for a 960-high root; the hub gives the hall its band between the bars
// (widget.addSizeHeight more, less on every phone). The top row and the guide button keep their
// distance from the band's top, and the pages shrink or grow by as much, so that the hall's top
// row stands inside the band, under the top bar and the ticker, not across them.
void fitToBand() {
    // The amount may be negative. With -60 the top row moves down by 60, the pages become 60
    // shorter, and the things in the middle of a page move down by 30.
    const double add = state().widget.addSizeHeight;
    if (add == 0) return;
    for (const char* path : {"guide", "top_bar_1", "top_bar_2", "tab_btn"}) {
        if (const ui::WidgetPtr widget = at(path))
            widget->setPosition(widget->position().x, widget->position().y + add);
    }
    const auto grow = [add](const ui::WidgetPtr& widget) {
        if (widget) widget->setContentSize(widget->contentSize().width,
                                           widget->contentSize().height + add);
    };
    const auto lift = [](const ui::WidgetPtr& widget, double by) {
        if (widget) widget->setPosition(widget->position().x, widget->position().y + by);
    };
    // The scroll background is in this list and in the one below: it grows by the full amount and
    // moves by half, while the scroll view only grows.
    for (const char* path : {"pageview", "pageview/layout_1", "pageview/layout_2",
                             "pageview/layout_1/scroll", "pageview/layout_1/scroll_bg"})
        grow(at(path));
    // What stands at the middle of a page stays at its middle.
    for (const char* path : {"pageview/layout_1/direction_ico", "pageview/layout_1/scroll_bg",
                             "pageview/layout_2/direction_ico", "pageview/layout_2/god_info"})
        lift(at(path), add / 2);
}
void setText(std::string_view path, const std::string& text) {
    if (const ui::WidgetPtr widget = at(path)) widget->setText(text);
}

// Passes on every phase of a touch, not just the release, so each handler bound this way has to
// compare the event with "releaseUp" itself.
backList::backHandler handlerOf(void (*fn)(const std::string& event)) {
    return backList::makeHandler([fn](const backList::TouchArgs& args) { fn(args.event); });
}
WidgetDesc label() { return WidgetDesc::of("Label"); }
WidgetDesc image() { return WidgetDesc::of("ImageView"); }
WidgetDesc layout() { return WidgetDesc::of("Layout"); }
// Without a function the button is bound to the tree but gets no handler, as with tab_btn, which
// is only moved and animated.
WidgetDesc button(void (*fn)(const std::string& event) = nullptr) {
    WidgetDesc desc = WidgetDesc::of("Button");
    if (fn) desc.func(handlerOf(fn));
    return desc;
}

// Describes the nodes that the paths in at() refer to. Both top bars carry the same back handler,
// because swapTopBars puts one or the other in front. btn_tmp is the template of a player's row
// and btn_tmp_1 that of the spacer.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainFullSize().mainSub();
    root.add("guide", button(onGuide).add("img", image()));
    root.add("top_bar_1", button(onBack).effect("system_02").add("label", label()));
    root.add("top_bar_2", button(onBack).effect("system_02").add("label", label()));
    root.add("tab_btn", button());
    WidgetDesc row = layout();
    row.add("btn_name", label());
    for (int n = 1; n <= 5; ++n) row.add("label_" + std::to_string(n), label());
    row.add("char_icon", image()).add("icon_1", image()).add("icon_2", image());
    row.add("charm_img", image());
    WidgetDesc info = image();
    info.add("btn_1", button(onSave)).add("btn_2", button(onToggleStatus));
    info.add("text_btn", button(onText));
    info.add("label_1", label());
    for (int n = 3; n <= 9; ++n) info.add("label_" + std::to_string(n), label());
    root.add("pageview",
             WidgetDesc::of("PageView")
                 .add("layout_1", layout()
                                      .add("direction_ico", image())
                                      .add("scroll_bg", image().add("scroll_bar", image()))
                                      .add("scroll", WidgetDesc::of("ScrollView")
                                                         .add("btn_tmp", std::move(row))
                                                         .add("btn_tmp_1", layout())))
                 .add("layout_2",
                      layout().add("direction_ico", image()).add("god_info", std::move(info))));
    root.add("page_index", image().add("select", image()));
    root.add("bottom_bar", layout());
    return root;
}

int64_t me() { return userdata::data().UserInfo.id(); }

// Returns the live record in userdata, not a copy, so writes through it last beyond this screen.
// Anything but an object is replaced by an empty one first, as value() and access by key would
// throw on, say, a number or an array.
Json& selfInfo() {
    Json& info = userdata::data().selfRecruitInfo;
    if (!info.is_object()) info = Json::object();
    return info;
}
// The stored flag may be a boolean or a number: true and 1 count as registered; false, 0, null and
// the text "1" do not.
bool registered() {
    const Json& open = selfInfo().value("isOpen", Json(false));
    return open == Json(true) || (open.is_number() && open != Json(0));
}
std::string sloganText() {
    const Json& slogan = selfInfo().value("slogan", Json(""));
    return slogan.is_string() ? slogan.get<std::string>() : slogan.dump();
}
// The title names what a press will do, not the present state: a registered player reads the offer
// to cancel.
void titleToggle() {
    if (const ui::WidgetPtr toggle = at("pageview/layout_2/god_info/btn_2"))
        toggle->setText(registered() ? "取消登记" : "确认登记");
}

NodePtr spacer() {
    const ui::WidgetPtr templ = at("pageview/layout_1/scroll/btn_tmp_1");
    if (!templ) return nullptr;
    const ui::WidgetPtr clone = templ->clone();
    clone->setVisible(true);
    clone->setOpacity(0);  // an invisible row that keeps the list's end clear of the frame
    return clone;
}

// The spacer row always stands last: the old one goes, a new clone is pushed.
void moveSpacer() {
    // drawEntry calls this after each row it adds, which keeps new rows above the spacer. Pushing
    // alone would leave the earlier spacer as a gap in the middle of the list.
    State& s = state();
    if (!s.scroll) return;
    if (s.bottomBtn) s.scroll->removeItem(s.bottomBtn);
    s.bottomBtn = spacer();
    if (s.bottomBtn) s.scroll->pushItem(s.bottomBtn);
}

// Draws one entry as a clone of the hidden row template and adds it to both the scroll list and
// s.rows, the latter being what the enter and exit animations walk through. Does nothing without a
// template or a scroll list.
void drawEntry(const recruitListEntry& entry) {
    State& s = state();
    const ui::WidgetPtr templ = at("pageview/layout_1/scroll/btn_tmp");
    if (!templ || !s.scroll) return;
    const ui::WidgetPtr row = templ->clone();
    row->setVisible(true);
    // The level is worked out from the experience once and used twice: level 3 shows the grade "D"
    // and loads "Image/charm_3.png".
    const int64_t charmLv = logic::countLv::getCharmLv(entry.charmExp).lv;
    tool::setWidgetVal(row, "btn_name", entry.charName);
    tool::setWidgetVal(row, "label_3", entry.slogan);
    tool::setWidgetVal(row, "label_1", gradeOf(charmLv));
    tool::setWidgetVal(row, "label_2", std::to_string(entry.fansCount));
    tool::setWidgetVal(row, "label_5", std::to_string(entry.recruitCnt));
    if (const auto charm = std::dynamic_pointer_cast<ui::ImageView>(
            tool::findChild(row, "charm_img", "ImageView")))
        charm->loadTexture("Image/charm_" + std::to_string(charmLv) + ".png");
    if (const auto head = std::dynamic_pointer_cast<ui::ImageView>(
            tool::findChild(row, "char_icon", "ImageView")))
        tool::loadRemoteImage(life().listeners, head, entry.charId);
    // The page number set by addBtnList travels with the row for the scroll list's paging.
    row->setUserData(scrollList::kPage, entry.page);
    row->setTouchEnabled(true);
    // The entry is copied into the listener. The reference may point into btnList, whose elements
    // move when it grows, or to a local of addBtnList.
    row->addTouchEventListener([entry](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) onRow(entry);
    });
    s.scroll->pushItem(row);
    s.rows.push_back(row);
    moveSpacer();
}

// The arrow of a page blinks until it is stopped.
void startArrow(int page) {
    const ui::WidgetPtr arrow = at("pageview/layout_" + std::to_string(page) + "/direction_ico");
    if (!arrow) return;
    // Clearing the old actions and the opacity lets a second call begin afresh instead of laying
    // one blink over another. Pages count from 1 here, matching the layout_ names.
    arrow->stopAllActions();
    arrow->setOpacity(0);
    arrow->runAction(action::sequence(
        {action::delay(0.1),
         action::repeatForever(action::sequence(
             {action::fadeIn(0.2), action::delay(0.4), action::fadeOut(0.2)}))}));
}
void stopArrow(int page) {
    if (const ui::WidgetPtr arrow =
            at("pageview/layout_" + std::to_string(page) + "/direction_ico"))
        arrow->stopAllActions();
}

// Takes a page counted from 1 and clamps it to the dots there are: with two dots, page 0 marks the
// first and page 5 the second. The empty case has to leave early, since size() - 1 is unsigned and
// would wrap; raising the page to 1 before the cast does the same for negative pages.
void selectDot(int page) {
    State& s = state();
    if (s.pageIndexList.empty()) return;
    const std::size_t chosen =
        std::min(static_cast<std::size_t>(std::max(page, 1)), s.pageIndexList.size()) - 1;
    for (std::size_t i = 0; i < s.pageIndexList.size(); ++i) {
        PageDot& dot = s.pageIndexList[i];
        dot.selected = i == chosen;
        if (const ui::WidgetPtr mark = tool::findChild(dot.widget, "select"))
            mark->setVisible(dot.selected);
    }
}

// The bar of the page shown comes in front; each moves aside and back.
void swapTopBars(int page) {
    // Both bars move 30 in opposite directions, change their order at the turning point and
    // return, so their resting places stay the same. For page 2 the first bar goes up and takes
    // order 1 while the second goes down and takes order 2.
    const ui::WidgetPtr first = at("top_bar_1");
    const ui::WidgetPtr second = at("top_bar_2");
    if (!first || !second) return;
    const auto swap = [](const ui::WidgetPtr& bar, double dy, int z) {
        // The bar owns the running action, so a strong pointer held inside it would make the two
        // keep each other alive. If the bar is gone by then, the step does nothing.
        const std::weak_ptr<ui::Widget> weak = bar;
        bar->runAction(
            action::sequence({action::moveBy(kBarSwapTime, {0, dy}), action::callFunc([weak, z] {
                                  if (const auto held = weak.lock()) held->setLocalZOrder(z);
                              }),
                              action::moveBy(kBarSwapTime, {0, -dy})}));
    };
    if (page == 2) {
        swap(first, 30, 1);
        swap(second, -30, 2);
    } else {
        swap(first, -30, 2);
        swap(second, 30, 1);
    }
}

void showSlogan(bool shown) {
    if (state().textInput) state().textInput->setVisible(shown);
}

// Lays the input box over the slogan button. It starts hidden, and onPageEvent shows it when page
// 2 comes to rest. If the button is not found, textInput stays null, which its users check for.
void buildSloganField() {
    State& s = state();
    const ui::WidgetPtr holder = at("pageview/layout_2/god_info/text_btn");
    if (!holder) return;
    const auto box = ui::EditBox::create(holder->contentSize(), "Image/empty.png", "textInput");
    box->setPlaceHolder("输入口号");
    box->setMaxLength(kSloganLength);
    box->setFont("", 20);
    box->setFontColor({0, 255, 0});
    box->setReturnType(ui::KeyboardReturnType::done);
    box->setVisible(false);
    // onText opens the keyboard on the button's release.
    box->setTouchEnabled(false);  // the field opens through its button
    holder->addChild(box);
    s.textInput = box;
}

// Refreshes the player's own recruit record from UserInfo and writes it to the labels of page 2.
// The record lives in userdata, so the changed fields remain after the hall closes.
void fillSelfInfo() {
    Json& info = selfInfo();
    auto& user = userdata::data().UserInfo;
    info["charmLv"] = logic::countLv::getCharmLv(user.charmExp()).lv;
    info["fansCount"] = user.record.value("fansCount", Json(0));
    info["charName"] = user.name();
    // Brings the slogan to a string whatever came in: absent or null becomes empty, 12 becomes
    // "12". The get<std::string> below relies on it and would throw on another type.
    if (!info.contains("slogan") || info["slogan"].is_null()) info["slogan"] = "";
    else if (!info["slogan"].is_string()) info["slogan"] = info["slogan"].dump();
    setText("pageview/layout_2/god_info/label_5", user.name());
    setText("pageview/layout_2/god_info/label_7", gradeOf(info["charmLv"].get<int64_t>()));
    const Json& fans = info["fansCount"];
    setText("pageview/layout_2/god_info/label_9", fans.is_string() ? fans.get<std::string>()
                                                                   : fans.dump());
    const std::string slogan = info["slogan"].get<std::string>();
    // An empty slogan is not written, which leaves the placeholder showing.
    if (!slogan.empty() && state().textInput) state().textInput->setText(slogan);
}

// The visible rows of the list, top first.
std::vector<NodePtr> visibleRows() {
    std::vector<NodePtr> shown;
    for (const NodePtr& row : state().rows) {
        // Rows that are hidden or have no parent are left out, so the stagger of the animations
        // counts only rows in view.
        if (row && row->isVisible() && row->parent()) shown.push_back(row);
    }
    return shown;
}

// The place where the widget stands at the call is taken as its rest. Going in, with rest x 100
// and an offset of -400, it jumps to -300 and eases to 100; going out it eases from 100 to -300
// and stays there.
void slide(const ui::WidgetPtr& widget, Vec2 from, bool in) {
    if (!widget) return;
    const Vec2 rest = widget->position();
    if (in) {
        widget->setPosition(rest.x + from.x, rest.y + from.y);
        widget->runAction(action::easeOut(action::moveTo(kMoveTime, rest), 2));
    } else {
        widget->runAction(action::easeIn(action::moveBy(kMoveTime, from), 2));
    }
}

void pulseGuide() {
    const ui::WidgetPtr picture = at("guide/img");
    if (!picture) return;
    picture->stopAllActions();
    // A pulse that was cut off may have left the picture enlarged. Eight pulses of 0.42 seconds
    // then make about 3.4 seconds.
    picture->setScale(1);
    picture->runAction(
        action::repeat(action::sequence({action::scaleTo(0.3, 1.2), action::scaleTo(0.12, 1)}), 8));
}

// The hall as the opener of the role, badge and profile pages.
roleinfo::Opener roleOpener() {
    roleinfo::Opener opener;
    opener.onCloseRoleInfo = onCloseRoleInfo;
    opener.onCloseBadgeInfo = onCloseBadgeInfo;
    opener.onClosePlayerInfo = onClosePlayerInfo;
    return opener;
}

// Prices the record with the recruit count that onRow saved and opens the card. Both button
// functions carry their own copy of the offer, because they run after this function has returned.
void openOffer(Json record) {
    State& s = state();
    if (!isOpen()) return;
    Json offer = recruitOffer(std::move(record), s.recruitCnt);
    roleSimpleInfo::Buttons buttons;
    buttons.name1 = "确认招募";
    buttons.name2 = "查看详细";
    buttons.name3 = "";
    buttons.func1 = [offer] {
        effectPanel::PlayerInfo player;
        // value() with a typed default throws when the field holds another type, so the type is
        // tested first. A charId sent as the text "12" is taken as 0, and a name that is no string
        // as empty.
        player.charId = offer.value("charId", Json(0)).is_number_integer()
                            ? offer.value("charId", int64_t{0})
                            : 0;
        player.charName = offer.value("charName", Json("")).is_string()
                              ? offer.value("charName", std::string())
                              : "";
        player.charmExp = offer.value("charmExp", Json(0)).is_number_integer()
                              ? offer.value("charmExp", int64_t{0})
                              : 0;
        if (offer.value("sign", Json()).is_string())
            player.sign = offer.value("sign", std::string());
        effectPanel::input().playerInfo = player;
        State& st = state();
        // At most one listener waits at a time; pressing twice would otherwise open the effect
        // twice on a single success. It is registered before the request goes out, so that an
        // early answer still finds it.
        if (st.recruitListener) logic::event::unListen("RECRUIT_SUCCEED", st.recruitListener);
        st.recruitListener = life().listen("RECRUIT_SUCCEED", [](const std::vector<Json>&) {
            State& hall = state();
            // The listener serves one success: it takes itself off and clears the handle before
            // the effect opens, so a later RECRUIT_SUCCEED does not open the panel again.
            if (hall.recruitListener)
                logic::event::unListen("RECRUIT_SUCCEED", hall.recruitListener);
            hall.recruitListener.reset();
            effectPanel::create(3);
        });
        core::call(logic::interface::recruit, player.charId, offer.value("needGold", Json(0)));
    };
    buttons.func2 = [offer] {
        State& st = state();
        if (!isOpen()) return;
        // The hall is hidden, not closed, behind the detail page. roleInfoOpen is set so that
        // exit() knows to close that page too, and onCloseRoleInfo undoes all three steps.
        st.this_->setVisible(false);
        main::hideTopPanel();
        st.roleInfoOpen = true;
        roleinfo::create(st.parent, offer, roleOpener());
    };
    roleinfo2::Opener profileOpener;
    profileOpener.onCloseRoleInfo = onCloseRoleInfo;
    roleSimpleInfo::create(offer, 3, std::move(buttons), std::any(profileOpener));
}

}  // namespace

// Only the player id is required: an item that is no object, or whose charId is absent, not an
// integer or below 1, is reported and dropped. Other fields fall back to 0 or an empty text. The
// page is left for addBtnList to set.
std::optional<recruitListEntry> entryOf(const Json& item) {
    const std::optional<int64_t> charId = item.is_object() ? wholeOf(item, "charId") : std::nullopt;
    if (!charId || *charId <= 0) {
        common::system::core::print("godBuilding: a recruit list entry without a player id is "
                                    "skipped: " + item.dump());
        return std::nullopt;
    }
    recruitListEntry entry;
    entry.charId = *charId;
    entry.charName = textOf(item, "charName");
    entry.charmExp = wholeOf(item, "charmExp").value_or(0);
    entry.slogan = textOf(item, "slogan");
    entry.fansCount = wholeOf(item, "fansCount").value_or(0);
    entry.recruitCnt = wholeOf(item, "recruitCnt").value_or(0);
    return entry;
}

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    // The functions are filled in on the first call only. They reach the module again through
    // subWidget(), and they keep its this_ in step with the hall: the new root after create, null
    // after exit.
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& parentModule,
                           const std::vector<std::any>&) {
            const NodePtr root = create(parent, parentModule);
            subWidget().this_ = root;
            return root;
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] {
            exit();
            subWidget().this_ = nullptr;
        };
    }
    return module;
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    if (isOpen()) {
        // A second hall replaces the first; the entries received stay for the new one.
        std::vector<recruitListEntry> kept = s.btnList;
        // exit() empties btnList and sets recruit_page to 0, so both are copied before it and put
        // back after.
        const int pages = s.recruit_page;
        exit();
        s.btnList = std::move(kept);
        s.recruit_page = pages;
    }
    // While this is false, addBtnList only stores what it gets. The loop below draws everything
    // stored, so an entry that came in meanwhile is not drawn twice; from the point where it turns
    // true, addBtnList draws its own.
    s.canAddRender = false;
    s.parent = parent;
    s.parentModule = parentModule;
    // The tree has to be in s.widget before loading, because loadWidget binds the loaded nodes
    // into it and at() looks them up there.
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    if (!s.this_) {
        core::print("godBuilding: the hall's layout did not load; no hall opens");
        return nullptr;
    }
    s.this_->setName("godBuilding");
    life().attach(s.this_);
    fitToBand();
    if (const ui::WidgetPtr templ = at("pageview/layout_1/scroll/btn_tmp"))
        templ->setVisible(false);
    if (const ui::WidgetPtr templ = at("pageview/layout_1/scroll/btn_tmp_1"))
        templ->setVisible(false);
    if (const ui::WidgetPtr dot = at("page_index")) dot->setVisible(false);

    // Without the scroll view s.scroll stays null, and drawEntry and moveSpacer then do nothing,
    // while page 2 is still set up.
    const auto view = kit::needAs<ui::ScrollView>(s.widget, "pageview/layout_1/scroll");
    if (view) {
        scrollList::Host host;
        host.nextPage = [](int page) { nextPage(page); };
        host.releasePageAndScroll = [] { releasePageAndScroll(); };
        host.onScrollTouched = [](const std::string& event, ui::ScrollView&) {
            onScrollTouched(event);
        };
        s.scroll = scrollList::create(view, at("pageview/layout_1/scroll_bg/scroll_bar"),
                                      at("pageview/layout_1/scroll_bg"), kRowHeight, 0, {}, "", 1,
                                      host);
        s.scroll->setPageEnabled(true);
        s.scroll->setIsOutDisplayEnabled(true);
    }
    // The player's own entry is left out of the page that opens the hall only.
    if (!s.btnList.empty()) moveSpacer();
    for (const recruitListEntry& entry : s.btnList) {
        if (entry.charId != me()) drawEntry(entry);
    }
    s.canAddRender = true;

    // The field is made first because fillSelfInfo puts the stored slogan into it.
    buildSloganField();
    fillSelfInfo();
    titleToggle();
    for (const char* path :
         {"pageview/layout_2/god_info/text_btn", "pageview/layout_2/god_info/btn_1",
          "pageview/layout_2/god_info/btn_2"}) {
        if (const ui::WidgetPtr control = at(path)) control->setTouchEnabled(true);
    }

    const ui::WidgetPtr dotTemplate = at("page_index");
    const ui::WidgetPtr bar = at("bottom_bar");
    if (dotTemplate && bar) {
        // One dot for each page, 40 apart: with the template at x 300 they stand at 300 and 340.
        // They are added unselected, and selectDot(1) below marks the first.
        for (int n = 0; n < 2; ++n) {
            const ui::WidgetPtr dot = dotTemplate->clone();
            dot->setVisible(true);
            dot->setPosition(dotTemplate->position().x + n * 40, dotTemplate->position().y);
            bar->addChild(dot);
            s.pageIndexList.push_back({dot, false});
        }
    }
    // currentPage counts from 1 and the PageView from 0. The listener is added after the jump to
    // the first page, so an event raised during that call does not reach onPageEvent.
    s.currentPage = 1;
    if (const auto pages = kit::needAs<ui::PageView>(s.widget, "pageview")) {
        pages->scrollToPage(0);
        pages->addEventListener(
            [](const std::string& event, ui::PageView&) { onPageEvent(event); });
    }
    selectDot(1);
    startArrow(1);
    life().listen("END_FIRST_GUIDE", [](const std::vector<Json>&) { pulseGuide(); });
    // The root stays hidden until onEnter, so the built screen does not flash up before its
    // entrance.
    s.this_->setVisible(false);
    return s.this_;
}

// func runs once on each path: at once if the hall is closed or has no first bar, otherwise when
// the first bar has arrived after 0.3 seconds.
void onEnter(std::function<void()> func) {
    State& s = state();
    if (!isOpen()) {
        if (func) func();
        return;
    }
    s.this_->setVisible(true);
    const ui::WidgetPtr first = at("top_bar_1");
    slide(at("top_bar_2"), {-400, 0}, true);
    slide(at("tab_btn"), {-200, 0}, true);
    int n = 0;
    for (const NodePtr& row : visibleRows()) {
        const auto widget = std::dynamic_pointer_cast<ui::Widget>(row);
        // Rows start at -640, -740, -840 and so on but share one duration, so lower rows come in
        // from further away and faster.
        slide(widget, {-(640 + 100.0 * n), 0}, true);
        ++n;
    }
    if (!first) {
        if (func) func();
        return;
    }
    // The same movement as slide() makes, written out because func has to follow it in the
    // sequence.
    const Vec2 rest = first->position();
    first->setPosition(rest.x - 400, rest.y);
    first->runAction(action::sequence({action::easeOut(action::moveTo(kMoveTime, rest), 2),
                                       action::callFunc([func] {
                                           if (func) func();
                                       })}));
}

// Slides out the bars and only the page being shown: the rows on page 1, the info panel on page 2.
// As in onEnter, func runs once, either at once or at the end of the first bar's move.
void onExit(std::function<void()> func) {
    State& s = state();
    if (!isOpen()) {
        if (func) func();
        return;
    }
    showSlogan(false);
    slide(at("top_bar_2"), {-400, 0}, false);
    slide(at("tab_btn"), {-200, 0}, false);
    if (s.currentPage == 1) {
        int n = 1;
        for (const NodePtr& row : visibleRows()) {
            // With n from 1, the top row leaves by 640 + 600 = 1240, the seventh by 640 and the
            // eighth by 540.
            slide(std::dynamic_pointer_cast<ui::Widget>(row), {-(640 + 100.0 * (7 - n)), 0}, false);
            ++n;
        }
    } else {
        slide(at("pageview/layout_2/god_info"), {-640, 0}, false);
    }
    const ui::WidgetPtr first = at("top_bar_1");
    if (!first) {
        if (func) func();
        return;
    }
    first->runAction(action::sequence({action::easeIn(action::moveBy(kMoveTime, {-400, 0}), 2),
                                       action::callFunc([func] {
                                           if (func) func();
                                       })}));
}

// Takes the hall down from the outside in: the detail page, the listeners, the input field and the
// scroll list go before the root is removed, and only then are the bound tree and the row lists
// emptied. The pointers are tested, so a call with the hall closed does no harm. recruitCnt is
// kept here; reset() clears it.
void exit() {
    State& s = state();
    if (s.roleInfoOpen) {
        s.roleInfoOpen = false;
        roleinfo::exit();
    }
    if (s.recruitListener) logic::event::unListen("RECRUIT_SUCCEED", s.recruitListener);
    s.recruitListener.reset();
    life().exit();
    // The next opening gets an empty listener table of its own; whatever still holds the old
    // shared one does not see the new listeners.
    life().listeners = std::make_shared<tool::EventHash>();
    if (s.textInput) s.textInput->removeFromParent();
    s.textInput = nullptr;
    if (s.scroll) s.scroll->clear();
    s.scroll.reset();
    if (s.this_) s.this_->removeFromParent();
    s.this_ = nullptr;
    tool::cleanWidgetRef(s.widget);
    s.rows.clear();
    s.pageIndexList.clear();
    s.bottomBtn = nullptr;
    s.btnList.clear();
    s.recruit_page = 0;
    s.canAddRender = false;
    s.currentPage = 1;
    s.statusChangeOut = false;
    s.parent = nullptr;
    s.parentModule.reset();
}

// Stores a batch of entries and, once create has finished, draws them as well. Entries may come
// before the hall opens and then wait in btnList.
void addBtnList(const Json& list) {
    State& s = state();
    if (!list.is_array()) {
        common::system::core::print("godBuilding: the recruit list is no list: " + list.dump());
        return;
    }
    bool any = false;
    for (const Json& item : list) {
        std::optional<recruitListEntry> entry = entryOf(item);
        if (!entry) continue;
        // The batch is numbered one above the count so far, and the count rises only if an entry
        // was accepted. With recruit_page 1 and three items, one without an id, two entries get
        // page 2 and recruit_page becomes 2; a batch with no usable item leaves it at 1.
        entry->page = s.recruit_page + 1;
        s.btnList.push_back(*entry);
        if (s.canAddRender && isOpen()) drawEntry(*entry);
        any = true;
    }
    if (any) ++s.recruit_page;
}

// Called by the scroll list through its host. It only asks for the page; no row is added here.
void nextPage(int page) {
    loadingMin::create();
    core::call(logic::interface::getRecruitList, page);
}

// One half of a mutual lock: while the list has the drag, the page view takes no touches, and
// "forbid_scrollview" in onPageEvent does the reverse. The end of a touch has to reach
// releasePageAndScroll, or one of the two would stay blocked.
void onScrollTouched(const std::string& event) {
    const auto pages = kit::needAs<ui::PageView>(state().widget, "pageview");
    if (event == "forbid_pageview" && pages) pages->setTouchEnabled(false);
    if (event == "releaseUp" || event == "cancelUp") releasePageAndScroll();
}

void releasePageAndScroll() {
    State& s = state();
    if (!isOpen()) return;
    if (const auto pages = kit::needAs<ui::PageView>(s.widget, "pageview"))
        pages->setTouchEnabled(true);
    if (s.scroll) s.scroll->setTouchEnabled(true);
}

// Handles the touches of the page view and its coming to rest. The slogan field is hidden as soon
// as the pages move and returns only with an "onPage" event that ends on page 2.
void onPageEvent(const std::string& event) {
    State& s = state();
    if (!isOpen()) return;
    if (event == "move") {
        showSlogan(false);
        return;
    }
    if (event == "forbid_scrollview") {
        if (s.scroll) s.scroll->setTouchEnabled(false);
        return;
    }
    if (event == "releaseUp" || event == "cancelUp") {
        releasePageAndScroll();
        return;
    }
    if (event != "onPage") return;
    AudioEngine::playEffect("system_15");
    // Has to come before currentPage changes, as it is the arrow of the page being left that must
    // stop.
    stopArrow(s.currentPage);
    const auto pages = kit::needAs<ui::PageView>(s.widget, "pageview");
    const int shown = pages ? pages->currentPageIndex() + 1 : s.currentPage;
    // A drag that falls back to the same page also ends here; the bars then stay as they are
    // instead of playing their swap.
    if (shown != s.currentPage) {
        s.currentPage = shown;
        swapTopBars(shown);
    }
    startArrow(s.currentPage);
    showSlogan(s.currentPage == 2);
    selectDot(s.currentPage);
    releasePageAndScroll();
}

void onRow(const recruitListEntry& entry) {
    State& s = state();
    if (!isOpen()) return;
    // Kept in State because the summary arrives later and openOffer needs the count for the price.
    s.recruitCnt = entry.recruitCnt;
    const int64_t charId = entry.charId;
    life().requestSummary(charId, [](const std::optional<Json>& summary) {
        // Refused or unanswered: the summary handler said so; no card opens.
        if (!summary || !isOpen()) return;
        Json copy = *summary;
        openOffer(playerInfo::initSimpleUserInfo(copy));
    });
}

// Adds the price in gold and the needed intimacy to a player's record and returns it. A record
// that is no object is replaced by an empty one so that the fields can be written. Without the
// charmExp table the price is 0, and without a row for the level the intimacy is 0.
Json recruitOffer(Json record, int64_t recruitCnt) {
    if (!record.is_object()) record = Json::object();
    // Another player's summary record carries charm experience 0, so this is level 1 in
    // practice; a record that does carry its experience is priced at its own level.
    const int64_t level = logic::countLv::getCharmLv(wholeOf(record, "charmExp")).lv;
    const common::template_::Table* levels = gd::table("charmExp");
    const common::template_::templateRow* row = gd::row("charmExp", level);
    record["needGold"] = levels ? charmExp::recruitPrice(*levels, level, recruitCnt) : 0;
    record["needIntimate"] = row ? row->integer("dear") : 0;
    return record;
}

// Sends the typed slogan with the registration state unchanged. An empty field is ignored, so a
// slogan cannot be cleared this way. The text is stored at once, without waiting for the answer,
// so a following onToggleStatus sends the new one.
void onSave(const std::string& event) {
    if (event != "releaseUp" || !isOpen() || !state().textInput) return;
    const std::string text = state().textInput->text();
    if (text.empty()) return;
    selfInfo()["slogan"] = text;
    core::call(logic::interface::changeRecruitStatus, text, registered());
}

void onToggleStatus(const std::string& event) {
    State& s = state();
    // One change at a time: the flag and the title follow the server's answer, not the press.
    if (event != "releaseUp" || !isOpen() || s.statusChangeOut) return;
    // Raised before the call, so that an answer arriving during it can lower the flag again. The
    // request carries the stored slogan, not what is typed but unsaved.
    s.statusChangeOut = true;
    core::call(logic::interface::changeRecruitStatus, sloganText(), !registered());
}

// The flag is lowered even with the hall closed, so the next press is accepted. titleToggle reads
// the registration from userdata, which is not changed here, so the new state must be stored
// before this is called.
void onChangeRecruitStatusSucceed() {
    State& s = state();
    s.statusChangeOut = false;
    if (isOpen()) titleToggle();
}

void onText(const std::string& event) {
    if (event == "releaseUp" && isOpen() && state().textInput) state().textInput->openKeyboard();
}

void onBack(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    bigCity::createSubWidget(nullptr);
}

void onGuide(const std::string& event) {
    if (event != "releaseUp") return;
    guide::core::checkAndOpenGuide(guide::conf::EVENT::openGodBuilding, {}, true);
}

// Undoes what the detail button did. The top panel returns even if the hall was closed meanwhile;
// only the root needs the hall to be open.
void onCloseRoleInfo() {
    State& s = state();
    s.roleInfoOpen = false;
    main::showTopPanel();
    if (isOpen()) s.this_->setVisible(true);
}

void onCloseBadgeInfo() { onCloseRoleInfo(); }

void onClosePlayerInfo() {
    onCloseRoleInfo();
    // Closing a profile page brings back the bottom panel as well.
    main::showBottomPanel();
}

// Levels 1 to 8 map to "F" up to "SS", so 1 gives grades[0] and 8 gives grades[7]. Any other level
// gives an empty text and never reaches the array.
std::string gradeOf(int64_t charmLv) {
    static const char* const grades[] = {"F", "E", "D", "C", "B", "A", "S", "SS"};
    if (charmLv < 1 || charmLv > 8) return "";
    return grades[charmLv - 1];
}

// Clears the fields directly instead of going through exit(), and also sets recruitCnt to 0. The
// module's own this_ has to be cleared by hand, because only the module's exit function does so
// otherwise.
void reset() {
    State& s = state();
    if (s.this_) s.this_->removeFromParent();
    s.life.exit();
    s.life.listeners = std::make_shared<tool::EventHash>();
    s.btnList.clear();
    s.recruit_page = 0;
    s.canAddRender = false;
    s.currentPage = 1;
    s.recruitCnt = 0;
    s.this_ = nullptr;
    s.widget = {};
    s.parent = nullptr;
    s.parentModule.reset();
    s.scroll.reset();
    s.textInput = nullptr;
    s.bottomBtn = nullptr;
    s.pageIndexList.clear();
    s.rows.clear();
    s.roleInfoOpen = false;
    s.statusChangeOut = false;
    s.recruitListener.reset();
    subWidget().this_ = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::godBuilding
