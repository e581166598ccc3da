// The room scene's fixed controls: the state bar's comment switch and owner settings, the top
// bar's follow, recharge and owner-card buttons, the recruit button and the room title by role
// with the title roll, the two floating bars at the bottom and the function menu the raised scene
// shows beneath it, the main bar's gift, big-screen and dungeon buttons, the chat bar's buttons,
// the page markers and counters, the room's background picture and the game page's background
// cycle, and the back navigation to the city (staying in the room or leaving it).
//
// Owns the title roll's timers, the recruit marker's pulse and the background cycle; all of them
// run on the scene's life, so nothing of them runs after the teardown. Driven by the controls'
// touches (each acting on "releaseUp"), the scene's set-up, the pages and the room's events.
#include "scene/chat.h"
#include "scene/chat_shared.h"

#include <cmath>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/globals.h"
#include "client/popup.h"
#include "logic/event.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/bigCity.h"
#include "scene/buyDiamond.h"
#include "scene/expression.h"
#include "scene/guide/openFunction.h"
#include "scene/main.h"
#include "scene/playerInfo.h"
#include "scene/present.h"

namespace scene::chat {

namespace {

using namespace detail;
using tool::WidgetDesc;
namespace action = platform::engine::action;
namespace openFunction = guide::openFunction;

// Unlock steps and guide groups.
constexpr int kPresentOpenBtn = 805;   // CLUB_PRESENTOPEN_BTN
constexpr int kMultiBattleOpen = 11;   // OPEN_MULTIBATTLE
constexpr int kClubBack = 1211;        // EQUIP_SYNTHESIS_CLUB_BACK
constexpr int kPresentFinish = 8;      // CLUB_PRESENT_FINISH
constexpr int kRecruitFinish = 9;      // CLUB_RECRUIT_FINISH
constexpr int kSecondPveFinish = 6;    // SECOND_PVE_FINISH

constexpr const char* kChatBar = "float_chat_layout";
constexpr const char* kMainBar = "float_main_layout";
constexpr const char* kTitleArea = "top_bar/title_layout";
constexpr const char* kTitleLabel = "top_bar/title_layout/label";
constexpr const char* kDefaultTitle = "各位亲们~快来我的空间看看！";
constexpr const char* kAudioModeToast = "您已进入主播后台音频模式";
constexpr int kToastFontSize = 25;

constexpr double kMenuRaise = 120;
constexpr double kMenuSeconds = 0.3;
constexpr double kMainBarExtra = 200;
constexpr double kRollDelay = 1.5;
constexpr double kRollInterval = 0.01;
constexpr double kRollStep = 2;
constexpr double kBgCycleSeconds = 0.3;
constexpr double kEpsilon = 1e-6;

// The pulse of the room scene: up to 1.2 in 0.15 s, back to 1 in 0.06 s, for ever.
constexpr double kPulseScale = 1.2;
constexpr double kPulseUp = 0.15;
constexpr double kPulseDown = 0.06;

std::int64_t me() { return logic::userdata::data().UserInfo.id(); }
bool ownRoom() { return room() && roomId() == me(); }

ui::WidgetPtr below(std::string_view parent, const char* name) {
    const ui::WidgetPtr area = screen().at(parent);
    return area ? kit::findDescendant(area, name) : nullptr;
}

// The bottom edge of a widget in its parent, whose own bottom is 0.
double bottomEdge(const ui::Widget& widget) {
    return widget.position().y - widget.anchorPoint().y * widget.contentSize().height * widget.scaleY();
}
bool barShown(const ui::Widget& bar) { return bottomEdge(bar) >= -kEpsilon; }

// Moves a floating bar up (k -1, when hidden) or down (k 1, when shown) by distance; either way it
// takes touches afterwards.
void moveBar(const char* path, int k, double extra) {
    const ui::WidgetPtr bar = screen().at(path);
    if (!bar) return;
    const double distance = bar->contentSize().height + extra;
    const bool shown = barShown(*bar);
    if (k == -1 && !shown) bar->setPosition(bar->position().x, bar->position().y + distance);
    if (k == 1 && shown) bar->setPosition(bar->position().x, bar->position().y - distance);
    // A lowered bar is out of sight: its edit box would stand a point over the screen's foot.
    bar->setVisible(barShown(*bar));
    bar->setTouchEnabled(true);
}

void setMediaButtonsTouchable(bool flag) {
    for (int i = 1; i <= 4; ++i) {
        if (const ui::WidgetPtr button = below("float_media_layout", ("btn_" + std::to_string(i)).c_str()))
            button->setTouchEnabled(flag);
    }
}

double rootY() {
    const NodePtr& root = state().this_;
    return root ? root->position().y : 0;
}

// A panel of the slot: opened when none is open, else the open one closes instead.
void togglePanel(const std::string& key) {
    if (state().subWidget) {
        createSubWidget(nullptr);
        return;
    }
    if (SubWidgetModule* module = widgetID(key)) createSubWidget(module);
}

// Whether the unlock system has let the control take presses.
bool clickable(std::string_view path) {
    const ui::WidgetPtr control = screen().at(path);
    const openFunction::guideRecord* record = control ? openFunction::guideOf(*control) : nullptr;
    return record && record->clickEnabled;
}

void pushClick(int step) { logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step)); }

// The first unfinished guide that keeps the player in the room, with its text.
std::optional<std::string> blockingGuide() {
    struct Guide {
        int group;
        const char* text;
    };
    for (const Guide& g : {Guide{kPresentFinish, "请先完成「送礼引导」"},
                           Guide{kRecruitFinish, "请先完成「招募引导」"},
                           Guide{kSecondPveFinish, "请先完成「空间冒险引导」"}}) {
        if (!openFunction::isGuideFinished(g.group)) return g.text;
    }
    return std::nullopt;
}

// Back, with leaving when leaveRoom (the exit button): during a dice game only after the player
// confirms the cost, and then the open dice table closes too.
void back(bool leaveRoom) {
    if (const std::optional<std::string> text = blockingGuide()) {
        popup::messageBox(*text);
        return;
    }
    logic::userdata::data().beforeConnect = "";
    pushClick(kClubBack);
    if (!state().gameStatus) {
        exitCurrent(leaveRoom);
        return;
    }
    popup::messageBox("您正在玩大话筛，如果退出将承担所有酒钱？",
                      popup::MessageBox{[] {
                                            exitCurrent(true);
                                            exitBigScreenList();
                                        },
                                        [] {}, "确定", "取消"});
}

void cancelTitleRoll() {
    State& s = state();
    if (s.textHandler) screen().life.timers.cancel(*s.textHandler);
    s.textHandler.reset();
}

}  // namespace

// ---- The tree ------------------------------------------------------------------------------------

void detail::addControls(WidgetDesc& root) {
    const auto of = [](const char* kind) { return WidgetDesc::of(kind); };
    // The node at the path under parent, declared when the tree lacks it.
    const auto ensure = [](WidgetDesc& parent, const std::string& key, const char* kind) -> WidgetDesc& {
        if (WidgetDesc* found = parent.at(key)) return *found;
        parent.add(key, WidgetDesc::of(kind));
        return parent.children.back().desc;
    };
    WidgetDesc& top = ensure(root, "top_bar", "Layout");
    ensure(top, "attention_btn", "Button").func(kit::withEvent(onAttention));
    ensure(top, "recharge_btn", "Button").func(kit::withEvent(onRecharge));
    ensure(top, "info_btn", "Button").func(kit::withEvent(onInfo));
    ensure(top, "can", "ImageView");
    ensure(top, "barrage", "Layout");
    top.add("title_layout", of("Layout").add("label", of("Label")));
    top.add("turn_img", of("ImageView")
                            .add("btn_on", kit::eventButton(onBarrageOn))
                            .add("btn_off", kit::eventButton(onBarrageOff)));
    WidgetDesc& mainBar = ensure(root, kMainBar, "Layout");
    ensure(mainBar, "chat_btn", "Button").func(kit::onRelease(onFloatChat));
    ensure(mainBar, "present_btn", "Button").func(kit::onRelease(onPresent));
    ensure(mainBar, "btn_new", "Button").func(kit::withEvent(onBigScreen));
    ensure(mainBar, "btn_multi", "Button").func(kit::withEvent(onMultiBattle));
    WidgetDesc& chatBar = ensure(root, kChatBar, "Layout");
    ensure(chatBar, "function_btn", "Button").func(kit::withEvent(onFunction));
    ensure(chatBar, "back_btn", "Button").func(kit::onRelease(onCloseFloatChat));
    ensure(ensure(chatBar, "type_layout", "Layout"), "expression_btn", "Button")
        .func(kit::withEvent(onExpression));
    WidgetDesc media = of("Layout");
    for (int i = 1; i <= 4; ++i) media.add("btn_" + std::to_string(i), of("Button"));
    root.add("float_media_layout", std::move(media));
    ensure(root, "exit_btn", "Button").func(kit::withEvent(onBack2)).effect("system_02");
}

// ---- The state bar and the top bar ---------------------------------------------------------------

void onBarrageState(const std::string& event) {
    if (event != "releaseUp") return;
    State& s = state();
    s.barrageState = s.barrageState == 1 ? 2 : 1;
    screen().setShown("top_bar/barrage", s.barrageState == 1);
    refreshStateLayout();
}

void onSetting(const std::string& event) {
    if (event == "releaseUp") togglePanel("clubSetting");
}

void onAttention(const std::string& event) {
    if (event != "releaseUp") return;
    if (ownRoom()) {
        popup::messageBox("不能关注自己");
        return;
    }
    logic::roomAction::follow(roomId());
}

void onRecharge(const std::string& event) {
    if (event == "releaseUp") buyDiamond::create(roomId());
}

void onInfo(const std::string& event) {
    if (event != "releaseUp") return;
    showOrHideBtnLayout(-1);
    showPlayerInfo(roomId());
}

// ---- The main bar and the chat bar ---------------------------------------------------------------

void onFloatChat() {
    showOrHideFloatChatLayout(-1);
    showOrHideFloatMainLayout(1);
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {true});
}

void onCloseFloatChat() {
    showOrHideFloatChatLayout(1);
    showOrHideFloatMainLayout(-1);
    showOrHideBtnLayout(-1);
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {false});
    if (state().subWidget == &expression::module()) createSubWidget(nullptr);
}

void onPresent() {
    if (state().subWidget) {
        createSubWidget(nullptr);
        return;
    }
    pushClick(kPresentOpenBtn);
    if (!clickable("float_main_layout/present_btn")) return;
    present::state().charId = roomId();
    createSubWidget(widgetID("present"));
}

void onExpression(const std::string& event) {
    if (event == "releaseUp") togglePanel("expression");
}

void onBigScreen(const std::string& event) {
    if (event == "releaseUp") onSelected(5);
}

void onMultiBattle(const std::string& event) {
    if (event != "releaseUp") return;
    pushClick(kMultiBattleOpen);
    if (clickable("float_main_layout/btn_multi")) createMultiBattleRoom();
}

void onFunction(const std::string& event) {
    if (event != "releaseUp") return;
    const logic::userdata::CurrentRoom* current = room();
    const bool guest = current && current->guestList && current->guestList->count(me()) > 0;
    if (!ownRoom() && !guest) {
        popup::messageBox("只有主播或嘉宾才能使用此功能！(嘉宾身份通过主播设置获得)");
        return;
    }
    const double y = rootY();
    if (std::abs(y) < kEpsilon) {
        showOrHideBtnLayout(1);
    } else if (std::abs(y - kMenuRaise) < kEpsilon) {
        showOrHideBtnLayout(-1);
    }
}

void showOrHideFloatChatLayout(int k) { moveBar(kChatBar, k, 0); }

void showOrHideFloatMainLayout(int k) {
    if (k == -1 && state().isHideBottom) return;
    moveBar(kMainBar, k, kMainBarExtra);
}

void showOrHideBtnLayout(int k) {
    const NodePtr root = state().this_;
    if (!root) return;
    const double y = root->position().y;
    if (k == 1 && y > kEpsilon) return;
    if (k == -1 && y < kMenuRaise - kEpsilon) return;
    if (k != 1 && k != -1) return;
    setMediaButtonsTouchable(false);
    root->runAction(action::sequence({action::moveBy(kMenuSeconds, {0, k * kMenuRaise}),
                                      action::callFunc([] { setMediaButtonsTouchable(true); })}));
}

// ---- Back ----------------------------------------------------------------------------------------

void onBack(const std::string& event) {
    if (event == "releaseUp") back(false);
}

void onBack2(const std::string& event) {
    if (event == "releaseUp") back(true);
}

void exitCurrent(bool flag) {
    const std::int64_t id = roomId();
    if (checkPlatform()) hideVideo();
    logic::roomAction::exitGame(id);
    if (keepAnchorAudio()) popup::toast(kAudioModeToast, kToastFontSize);
    if (flag) logic::roomAction::leave(id);
    if (sceneManager::SceneModule* hub = sceneManager::Scene(sceneManager::SceneType::mainScene)) {
        // The player lands in the city's directory of rooms.
        hub->afterLoadingEnd = [] {
            main::createSubWidget(main::widgetModule("bigCity"), true);
            bigCity::onClub("releaseUp");
        };
    }
    sceneManager::change(sceneManager::SceneType::mainScene);
}

// ---- The top bar by role and the title roll -------------------------------------------------------

void showButton() {
    State& s = state();
    if (!isOpen()) return;
    screen().setOffered("top_bar/function_btn", false);
    if (const ui::WidgetPtr can = screen().at("top_bar/can")) {
        if (s.canPulse) can->stopAction(s.canPulse);
        s.canPulse.reset();
        can->setScale(1);
        can->setVisible(false);
    }
    screen().setOffered("top_bar/state_layout/setting_btn", false);
    std::string title = kDefaultTitle;
    if (ownRoom()) {
        screen().setOffered("top_bar/state_layout/setting_btn", true);
        const std::optional<Json>& club = logic::userdata::data().myClubInfo;
        if (club && club->is_object() && club->contains("title") && (*club)["title"].is_string())
            title = (*club)["title"].get<std::string>();
    } else if (const logic::userdata::CurrentRoom* current = room()) {
        if (!playerInfo::checkIfInMyTeam(current->id)) {
            screen().setOffered("top_bar/function_btn", true);
            if (chatPage().canRecruit) {
                if (const ui::WidgetPtr can = screen().at("top_bar/can")) {
                    can->setVisible(true);
                    s.canPulse = showAni(can);
                }
            }
        }
        if (!current->title.empty()) title = current->title;
    }
    screen().setText(kTitleLabel, title);
    showLight();
}

platform::engine::ActionPtr showAni(const NodePtr& widget) {
    if (!widget) return nullptr;
    return widget->runAction(action::repeatForever(action::sequence(
        {action::scaleTo(kPulseUp, kPulseScale), action::scaleTo(kPulseDown, 1)})));
}

void showLight() {
    State& s = state();
    const ui::WidgetPtr label = screen().at(kTitleLabel);
    if (!label) return;
    s._width = label->contentSize().width * label->scaleX();
    cancelTitleRoll();
    s.textHandler = screen().life.once(
        [] {
            state().textHandler =
                screen().life.every([](double) { rollText(); }, kRollInterval);
        },
        kRollDelay);
}

void rollText() {
    const State& s = state();
    if (!isOpen()) return;
    const ui::WidgetPtr label = screen().at(kTitleLabel);
    const ui::WidgetPtr area = screen().at(kTitleArea);
    if (!label || !area) return;
    const double w = s._width;
    const double span = area->contentSize().width;
    const double x = label->position().x;
    if (x >= -w / 2 && x <= w / 2 + span) {
        label->setPosition(x - kRollStep, label->position().y);
    } else {
        label->setPosition(w / 2 + span, label->position().y);
    }
}

void stopTitleRoll() { cancelTitleRoll(); }

// ---- Page markers and counters -------------------------------------------------------------------

void refreshMiddleLayout() {
    if (!isOpen()) return;
    const Tables& t = tables();
    const int page = state().selectedPage;
    // The markers are the page controls themselves, which take touches also while hidden: a hidden
    // marker is drawn clear instead of being taken off the screen.
    for (int i = 1; i <= 4; ++i) {
        if (const ui::WidgetPtr marker = screen().at("middle_layout/selected_" + std::to_string(i)))
            marker->setOpacity(i == page ? 255 : 0);
    }
    if (const ui::WidgetPtr dungeon = below("middle_layout", "num_bg")) {
        dungeon->setVisible(t.multiBattleRoomCount > 0);
        if (t.multiBattleRoomCount > 0) {
            if (const ui::WidgetPtr n = kit::findDescendant(dungeon, "num_atlas"))
                n->setText(std::to_string(t.multiBattleRoomCount));
        }
    }
    const ui::WidgetPtr button = screen().at("float_main_layout/btn_new");
    const ui::WidgetPtr dice = button ? kit::findDescendant(button, "num_bg") : nullptr;
    if (!dice) return;
    State& s = state();
    if (s.dicePulse) dice->stopAction(s.dicePulse);
    s.dicePulse.reset();
    dice->setScale(1);
    dice->setVisible(t.bigScreenRoomCount > 0);
    if (t.bigScreenRoomCount <= 0) return;
    if (const ui::WidgetPtr n = kit::findDescendant(dice, "num_atlas"))
        n->setText(std::to_string(t.bigScreenRoomCount));
    s.dicePulse = showAni(dice);
}

// ---- Backgrounds ---------------------------------------------------------------------------------

void changeChatBg(const std::string& fileName) {
    if (fileName.empty() || !isOpen()) return;
    const std::weak_ptr<ui::ImageView> view = screen().as<ui::ImageView>("top_bar/bg");
    tool::showMediaFile(
        fileName, state().eventHash, "",
        [view](const std::string& path) {
            // A refused name gives no path: the picture stays as it was.
            if (path.empty()) return;
            if (const auto held = view.lock()) held->loadTexture(path);
        },
        deploy::setting("downloadURL").value_or(""));
}

void chatBgEffect() {
    if (!isOpen()) return;
    std::vector<ui::WidgetPtr> images;
    for (const char* name : {"bg1", "bg2", "bg3"}) {
        if (const ui::WidgetPtr image = below(kGameArea, name)) images.push_back(image);
    }
    if (images.empty()) return;
    for (std::size_t i = 0; i < images.size(); ++i) images[i]->setVisible(i == 0);
    auto shown = std::make_shared<std::size_t>(0);
    screen().life.every(
        [images, shown](double) {
            images[*shown]->setVisible(false);
            *shown = (*shown + 1) % images.size();
            images[*shown]->setVisible(true);
        },
        kBgCycleSeconds);
}

}  // namespace scene::chat
