/*
 * Shows the card of one player in three kinds: another player, the user, or a role of the user.
 * create stores the record in the shared state, loads the layout, fits the scrolled content, fills
 * the labels and starts listening. Later events change that stored record or the user lists and
 * redraw only the parts concerned. Button handlers act on a release while the card is open, and
 * exit ends the waits, closes the sub-panel and drops the root. The recruit answer alone is waited
 * for beyond the card's life.
 */
#include "scene/playerInfo.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>
#include <vector>

#include "client/AudioEngine.h"
#include "client/bridge.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/fileManager.h"
#include "logic/interface.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/bigCity.h"
#include "scene/chat.h"
#include "scene/effectPanel.h"
#include "scene/goldExchange.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/present.h"
#include "scene/privateChat.h"
#include "scene/roleSimpleInfo.h"
#include "scene/roleinfo.h"
#include "scene/roleinfo2.h"
#include "scene/rolePages.h"
#include "scene/tool_remote.h"

namespace scene::playerInfo {

namespace {

namespace core = common::system::core;
namespace gamedata = common::template_::gamedata;
namespace userdata = logic::userdata;
namespace ui = platform::engine::ui;
using common::template_::flagField;
using common::template_::wholeField;
using tool::WidgetDesc;

// The screen's height beyond this goes to the scroll area and the panels: a screen 1136 high adds
// 176.
constexpr double kDesignHeight = 960;
constexpr const char* kClip = "scroll_layout";
constexpr const char* kContent = "scroll_layout/content_layout";
constexpr const char* kOwnGift[] = {"tavo/qietu/shenshixiangxi/songliBT01a.png",
                                    "tavo/qietu/shenshixiangxi/songliBT02a.png"};
constexpr const char* kOtherGift[] = {"tavo/qietu/shenshixiangxi/songliBT01.png",
                                      "tavo/qietu/shenshixiangxi/songliBT02.png"};
constexpr const char* kRecruitEvent = "RECRUIT_SUCCEED";

// One static object serves every opening of the card, so whatever an opening leaves in it is met
// by the next one.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

std::string at(const char* path) { return std::string(kContent) + "/" + path; }

// A field that is missing or holds no whole number gives the fallback, so callers need no check of
// their own.
std::int64_t number(const Json& record, const char* key, std::int64_t fallback = 0) {
    return wholeField(record, key).value_or(fallback);
}
std::int64_t charId() { return number(state().data, "charId"); }

// The recruit answer's wait: it outlives the card, so it is no listener of the card's life.
logic::event::ListenerRef& recruitWait() {
    static logic::event::ListenerRef ref;
    return ref;
}

WidgetDesc label() { return WidgetDesc::of("Label"); }
WidgetDesc image() { return WidgetDesc::of("ImageView"); }
WidgetDesc button(void (*fn)(const std::string& event) = nullptr) { return kit::eventButton(fn); }
WidgetDesc captioned(void (*fn)(const std::string& event)) {
    return button(fn).add("label", label());
}

// Names added to the content are relative to it, which is why the rest of the code reaches them
// through at(). The content must be complete before it is moved into the clip layout, since a name
// added later would not reach the tree.
WidgetDesc tree() {
    WidgetDesc content = WidgetDesc::of("Layout");
    content.add("player_img", image())
        .add("play_btn", button(onPlayAudio))
        .add("present_btn", button(onPresent))
        // The own card's upload and record tools belong to its editing.
        .add("btn2", captioned(nullptr))
        .add("btn3", captioned(nullptr))
        .add("btn4", captioned(nullptr).ingnoreEffect())
        .add("btn1", captioned(onFollow))
        .add("cz_btn", captioned(onOperate))
        .add("btn_1", captioned(onBtn1))
        .add("btn_2", captioned(onBtn2))
        .add("bg2", image())
        .add("vip_bg", image().add("vip_bar", WidgetDesc::of("LoadingBar")))
        .add("charm_img", WidgetDesc::of("LabelAtlas"))
        .add("exchange_btn", captioned(onExchange))
        .add("gold_exchange", captioned(onGoldExchange))
        .add("charm_detail_btn", captioned(onCharmDetail));
    for (const char* name : {"label_1", "label_2", "label_3", "label_4", "label_5", "label_6",
                             "vipLv", "rmb_cnt", "gold_cnt", "label_10", "label_11", "label_12",
                             "label_13", "label_14", "label_15", "label_16", "cap_13", "cap_14",
                             "cap_15", "cap_16"})
        content.add(name, label());
    WidgetDesc root = WidgetDesc::root();
    root.add(kClip, WidgetDesc::of("Layout").add("content_layout", std::move(content)));
    root.add("top_layout", WidgetDesc::of("Layout")
                               .add("back_btn", button(onBack).effect("system_02"))
                               .add("title_lbl", label())
                               // Opens the own card's settings, with its editing.
                               .add("more_btn", captioned(nullptr)));
    for (const char* name : {"setting_layout", "upload_layout", "notice_layout"})
        root.add(name, WidgetDesc::of("Layout"));
    return root;
}

// The static null lets a reference be returned even for an event without arguments; onChangeDear
// then drops it as no object.
const Json& firstArg(const std::vector<Json>& args) {
    static const Json none;
    return args.empty() ? none : args.front();
}

// Callers pass a null Json for a missing field, which ends as an empty label.
std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return core::numberText(value.get<double>());
    return "";
}

// ---- Filling the card ---------------------------------------------------------------------------

void showRelation() {
    // Friends and followed players both get the unfollow button (cz_btn); the label of btn1 tells
    // the two apart.
    State& s = state();
    if (!isOpen() || s.kind != Kind::other) return;
    const Relation relation = relationOf(charId());
    screen().setOffered(at("cz_btn"), relation != Relation::none);
    screen().setText(at("btn1/label"), relation == Relation::friend_    ? "私聊"
                                       : relation == Relation::followed ? "打招呼"
                                                                        : "关注");
}

void showCharm() {
    // The level is drawn as a row of that many '1' characters, so level 3 gives "111". A negative
    // level is raised to 0, because cast to size_t it would ask for an enormous string.
    const std::int64_t lv = logic::countLv::getCharmLv(wholeField(state().data, "charmExp")).lv;
    screen().setText(at("charm_img"), std::string(static_cast<std::size_t>(std::max<std::int64_t>(
                                                      lv, 0)),
                                                  '1'));
}

void showFigure(std::int64_t charmLv) {
    State& s = state();
    const auto picture = screen().as<ui::ImageView>(at("player_img"));
    if (!picture) return;
    // A role has no uploaded photo here: its picture follows from its template id and charm level.
    // When none is found the image stays as it was, and the return keeps the owner's photo from
    // being loaded instead.
    if (s.kind == Kind::ownRole) {
        if (const auto card = roleinfo::cardPictureOf(number(s.data, "roleTid"), charmLv))
            picture->loadTexture(*card);
        return;
    }
    tool::loadRemotePhoto(s.pictures, picture, charId());
}

void showVip() {
    const auto vip = logic::countLv::getVipLv(number(state().data, "vipExp"));
    screen().setText(at("vipLv"), "Lv." + std::to_string(vip.lv));
    // With 30 points into a level that spans 120 the bar stands at 25 percent. A span of 0 shows a
    // full bar and avoids the division.
    if (const auto bar = screen().as<ui::LoadingBar>(at("vip_bg/vip_bar")))
        bar->setPercent(vip.span > 0 ? static_cast<double>(vip.into) * 100.0 /
                                           static_cast<double>(vip.span)
                                     : 100.0);
}

void showGiftTextures(const char* const (&textures)[2]) {
    if (const auto gift = screen().as<ui::Button>(at("present_btn")))
        gift->loadTextures(textures[0], textures[1]);
}

// The currencies come from the user's live data and not from the record, the same source the
// change events read, so both show the same amounts.
void showOwnBranch() {
    const State& s = state();
    const auto& user = userdata::data().UserInfo;
    screen().setText(at("rmb_cnt"), core::numberText(user.rmb()));
    screen().setText(at("gold_cnt"), std::to_string(user.gold()));
    for (const char* control : {"btn1", "cz_btn", "btn_1"}) screen().setOffered(at(control), false);
    for (const char* part : {"label_3", "label_4", "bg2"}) screen().setShown(at(part), false);
    showGiftTextures(kOwnGift);
    // A role's record carries the user's own charId, so the title takes the role's name and leaves
    // the id out.
    if (s.kind == Kind::ownRole) {
        screen().setText("top_layout/title_lbl", textOf(s.data.value("roleName", Json())));
        return;
    }
    screen().setText("top_layout/title_lbl", "我(id:" + std::to_string(charId()) + ")");
}

// Needs the kind to be set to other beforehand, as showRelation does nothing for the rest.
void showOtherBranch() {
    const State& s = state();
    screen().setText(at("rmb_cnt"), "不可见");
    for (const char* control : {"btn2", "btn3", "btn4"}) screen().setOffered(at(control), false);
    screen().setOffered("top_layout/more_btn", false);
    showGiftTextures(kOtherGift);
    screen().setText("top_layout/title_lbl", textOf(s.data.value("charName", Json())) + "[ID:" +
                                                 std::to_string(charId()) + "]");
    showRelation();
    screen().setText(at("label_4"), textOf(s.data.value("dear", Json())));
}

bool recruited() { return checkIfInMyTeam(charId()).has_value(); }

// A roomId of 0 or less means not for hire. With a room, another player reads as hired once in the
// user's team, and the recruit button is offered only before that.
void showRecruitState() {
    const State& s = state();
    const bool open = number(s.data, "roomId") > 0;
    std::string text = open ? "可雇佣" : "不可雇佣";
    if (s.kind == Kind::other && open && recruited()) text = "已雇佣";
    screen().setText(at("label_15"), text);
    if (s.kind == Kind::other) screen().setOffered(at("btn_1"), open && !recruited());
}

// Joining is not offered while the user is already in a room scene, even when this player's room
// is open.
void showRoomState() {
    const bool open = number(state().data, "roomId") > 0;
    screen().setText(at("label_16"), open ? "私人会所营业中" : "私人会所未开启");
    const bool inRoom = sceneManager::currentScene() == sceneManager::SceneType::chatScene;
    screen().setOffered(at("btn_2"), open && !inRoom);
}

// What the own-role card leaves out, and its fixed numbers.
void showOwnRole() {
    screen().setText(at("label_10"), "1");
    screen().setText(at("label_11"), "1");
    screen().setText(at("label_12"), "100");
    for (const char* control : {"btn1", "btn2", "btn3", "btn4", "cz_btn", "btn_1", "btn_2",
                                "play_btn"})
        screen().setOffered(at(control), false);
    screen().setOffered("top_layout/more_btn", false);
    for (const char* part : {"label_1", "label_2", "label_3", "label_4", "bg2", "label_5",
                             "label_6", "cap_13", "label_13", "cap_14", "label_14", "cap_15",
                             "label_15", "cap_16", "label_16"})
        screen().setShown(at(part), false);
}

// Draws the whole card from the stored record, and may run again on an open card, as it does after
// a recruit. The order matters at the end: showOwnRole overwrites labels and withdraws buttons
// that the earlier steps have just set.
void fill() {
    State& s = state();
    const Json& d = s.data;
    const std::int64_t charmLv = logic::countLv::getCharmLv(wholeField(d, "charmExp")).lv;
    const std::int64_t level = logic::countLv::getActiveLv(number(d, "activeExp")).lv;
    showFigure(charmLv);
    showVip();
    if (s.kind == Kind::other) {
        showOtherBranch();
    } else {
        showOwnBranch();
    }
    const std::int64_t sex = number(d, "sex");
    screen().setText(at("label_2"), sex == 1 ? "男" : sex == 2 ? "女" : "");
    // The user's own cards count as online whatever the record's isLogin says.
    const bool online = s.kind != Kind::other || flagField(d, "isLogin");
    screen().setText(at("label_6"), online ? "在线" : "离线");
    showCharm();
    screen().setText(at("label_10"), std::to_string(level));
    screen().setText(at("label_11"), textOf(d.value("believer", Json())));
    screen().setText(at("label_12"), textOf(d.value("fansCount", Json())));
    const Json sign = d.value("sign", Json());
    screen().setText(at("label_13"), sign.is_string() ? sign.get<std::string>() : "");
    const Json created = d.value("createTime", Json());
    screen().setText(at("label_14"), created.is_number() ? createdText(created.get<double>()) : "");
    showRecruitState();
    showRoomState();
    if (s.kind == Kind::ownRole) showOwnRole();
}

// ---- Opening ------------------------------------------------------------------------------------

// The content layer inside its clipping area: grown with the screen, the content's top at the
// area's top, and the range the finger may move it up.
void fitContent(double sizeAdd) {
    State& s = state();
    const ui::WidgetPtr clip = screen().at(kClip);
    const ui::WidgetPtr content = screen().at(kContent);
    if (!clip || !content) return;
    const double authored = clip->contentSize().height;
    // Content of 1500 in an area authored at 800 gives a range of 700, less kOtherCardShorter for
    // another player. Content shorter than the area gives 0, so it cannot be dragged.
    s.dragRange = std::max(0.0, content->contentSize().height - authored -
                                    (s.kind == Kind::other ? kOtherCardShorter : 0.0));
    s.dragOffset = 0;
    for (const char* path : {kClip, "setting_layout", "upload_layout", "notice_layout"}) {
        if (const ui::WidgetPtr area = screen().at(path))
            area->setContentSize(area->contentSize().width, area->contentSize().height + sizeAdd);
    }
    if (const auto root = std::dynamic_pointer_cast<ui::Layout>(s.this_)) root->doLayout();
    // Uses the grown height of the area: 1500 of content in 976 is put at y -524, which brings the
    // top edges level.
    content->setPosition(content->position().x,
                         clip->contentSize().height - content->contentSize().height);
    for (const char* path : {"upload_layout", "setting_layout", "notice_layout"})
        screen().setShown(path, false);
}

// A push sets the starting point, each move shifts the content by the finger's step, and any other
// event ends the drag. A move without a push before it is ignored.
void onDrag(const backList::TouchArgs& args) {
    State& s = state();
    if (!isOpen() || !args.touch) return;
    const double y = args.touch->location.y;
    if (args.event == "pushDown") {
        s.dragY = y;
        return;
    }
    if (args.event != "move" || !s.dragY) {
        if (args.event != "move") s.dragY.reset();
        return;
    }
    // The offset stays within 0 and the range. At 680 of 700, a rise of 50 moves the content by
    // only 20.
    const double offset = std::clamp(s.dragOffset + (y - *s.dragY), 0.0, s.dragRange);
    if (const ui::WidgetPtr content = screen().at(kContent))
        content->setPosition(content->position().x, content->position().y + offset - s.dragOffset);
    s.dragOffset = offset;
    // Follows the finger even when the offset was held at its bound, so turning back moves the
    // content at once.
    s.dragY = y;
}

// Adds the gift to the stored record and not only to the labels, so that a later fill or the charm
// detail text starts from the new numbers.
void onChangeDear(const Json& gift) {
    State& s = state();
    if (!isOpen() || !gift.is_object()) return;
    // Only a gift to the player shown counts: its target, or without one (a gift to a role) the
    // one the card's own gift panel was aimed at.
    const std::int64_t shown = s.kind == Kind::ownRole ? number(s.data, "roleId") : charId();
    const std::optional<std::int64_t> target = wholeField(gift, "targetCharId");
    // A gift without a target while no gift panel has been opened on this card compares an empty
    // value with the id, which never matches, so it is dropped.
    if ((target ? target : s.giftPanelFor) != shown) return;
    const common::template_::templateRow* item = gamedata::row("item", number(gift, "giftId"));
    if (!item) {
        core::print("playerInfo: a gift of an item without a row:", gift.dump());
        return;
    }
    const std::int64_t num = number(gift, "num");
    // Affection grows only where the record has that field, while charm experience always grows.
    // An item worth 5 affection given 3 times adds 15.
    if (s.data.contains("dear")) {
        s.data["dear"] = number(s.data, "dear") + item->integer("dear") * num;
        screen().setText(at("label_4"), std::to_string(number(s.data, "dear")));
    }
    s.data["charmExp"] = number(s.data, "charmExp") + item->integer("charm_exp") * num;
    showCharm();
}

void listenToEvents() {
    State& s = state();
    kit::ScreenLife& life = screen().life;
    // The handle is kept apart from the other listeners because onBtn2 ends this one before the
    // card closes.
    s.changeDear = life.listen("CHANGE_DEAR", [](const std::vector<Json>& args) {
        onChangeDear(firstArg(args));
    });
    // Another player's card shows no amounts, so currency changes do not concern it.
    if (s.kind == Kind::other) return;
    life.listen("RMB_CHANGE", [](const std::vector<Json>&) {
        screen().setText(at("rmb_cnt"), core::numberText(userdata::data().UserInfo.rmb()));
    });
    life.listen("GOLD_CHANGE", [](const std::vector<Json>&) {
        screen().setText(at("gold_cnt"), std::to_string(userdata::data().UserInfo.gold()));
    });
}

// Starts from a disabled button and enables it only for a voice file on a player's card. It runs
// after fill, and the early return keeps the button off for a role.
void showVoice() {
    const State& s = state();
    const auto play = screen().as<ui::Widget>(at("play_btn"));
    if (!play) return;
    play->setBright(false);
    play->setTouchEnabled(false);
    const Json voice = s.data.value("voiceFile", Json());
    if (!voice.is_string() || s.kind == Kind::ownRole) return;
    play->setBright(true);
    play->setTouchEnabled(true);
    const std::optional<std::string> local = roleinfo2::localFileName(voice);
    // Fetches the recording ahead of the tap when the file manager's table does not list it; until
    // a local path exists, onPlayAudio can only show its alert.
    if (local && !logic::fileManager::state().hash.contains(*local))
        logic::fileManager::download(globals::state().downloadURL, *local, 0, 0);
}

void enter() {
    State& s = state();
    main::hideTopPanel();
    main::hideBottomPanel();
    // The step is taken out of the state before it is scheduled, so it runs for one opening only.
    // The check inside covers a card that was closed in the meantime.
    if (std::function<void()> once = std::exchange(s.afterEnter, {})) {
        screen().life.once(
            [once = std::move(once)] {
                if (isOpen()) core::xpcall(once);
            },
            0);
    }
}

// One-shot waits of the card: each ends itself when it fires, and the card's exit ends them.
void waitOnce(logic::event::ListenerRef& slot, const char* name, void (*then)()) {
    if (slot) logic::event::unListen(name, slot);
    slot = screen().life.listen(name, [&slot, name, then](const std::vector<Json>&) {
        logic::event::unListen(name, slot);
        slot.reset();
        then();
    });
}

void sendFollow() {
    State& s = state();
    // Called from an alert's button, by which time the card may be gone.
    if (!isOpen()) return;
    // The waits are set before the request goes out, so that no answer can arrive unheard. Either
    // list's answer redraws the relation.
    waitOnce(s.followListWait, "ON_GET_FOLLOW_LIST", showRelation);
    waitOnce(s.friendListWait, "ON_GET_FRIEND_LIST", showRelation);
    core::call(logic::interface::follow, charId());
}

// Copies the few fields the recruit effect needs; a sign that is not a string leaves the default
// untouched.
effectPanel::PlayerInfo celebrated(const Json& record) {
    effectPanel::PlayerInfo player;
    player.charId = number(record, "charId");
    const Json name = record.value("charName", Json());
    player.charName = name.is_string() ? name.get<std::string>() : "";
    player.charmExp = number(record, "charmExp");
    const Json sign = record.value("sign", Json());
    if (sign.is_string()) player.sign = sign.get<std::string>();
    return player;
}

// Works from the record handed in and not from the state, because the answer may come when another
// card is open or none. If player 12 was recruited and the card now shows 15, the effect still
// plays but the card is not refilled.
void confirmRecruit(const Json& record) {
    effectPanel::input().playerInfo = celebrated(record);
    logic::event::ListenerRef& wait = recruitWait();
    // A second recruit replaces the earlier wait, so one answer does not start the effect twice.
    if (wait) logic::event::unListen(kRecruitEvent, wait);
    const std::int64_t recruitedId = number(record, "charId");
    wait = logic::event::listen(kRecruitEvent, [recruitedId](const std::vector<Json>&) {
        logic::event::unListen(kRecruitEvent, recruitWait());
        recruitWait().reset();
        effectPanel::create(3);
        // The card is filled again only while it still shows that player.
        if (isOpen() && charId() == recruitedId) fill();
    });
    core::call(logic::interface::recruit, recruitedId);
}

// The gate of the button handlers: press and move events, and a release arriving after the card
// closed, do nothing.
bool released(const std::string& event) { return event == "releaseUp" && isOpen(); }

}  // namespace

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

// A record without a charId counts as another player. One with the user's id is the user, or with
// isNpc set a role of theirs, so on a role's card charId() names the owner and roleId the role.
Kind kindOf(const Json& record) {
    const std::optional<std::int64_t> id = wholeField(record, "charId");
    if (!id || *id != userdata::data().UserInfo.id()) return Kind::other;
    return flagField(record, "isNpc") ? Kind::ownRole : Kind::own;
}

// The friend list is asked first, so an id in both lists is a friend.
Relation relationOf(std::int64_t id) {
    if (userdata::data().friendList.contains(id)) return Relation::friend_;
    if (userdata::data().attentionList.contains(id)) return Relation::followed;
    return Relation::none;
}

// Answers the root, or null when the layout could not be loaded, in which case nothing is filled,
// listened to or paused. The kind is set before loading because fitting, filling and listening all
// branch on it.
NodePtr create(const NodePtr& parent, Opener parentModule, const Json& record, bool onlyWidget) {
    if (isOpen()) exit();
    State& s = state();
    s.settingsOpen = false;
    s.onlyWidget = onlyWidget;
    s.thisParent = parent;
    s.parentModule = std::move(parentModule);
    // A record that is no object becomes an empty one, so the field lookups that follow find
    // nothing rather than fail.
    s.data = record.is_object() ? record : Json::object();
    // The default is written into the record itself, so panels that are handed the record find a
    // number too.
    if (!s.data.contains("vipExp") || s.data["vipExp"].is_null()) s.data["vipExp"] = 0;
    s.kind = kindOf(s.data);
    s.dragY.reset();
    s.giftPanelFor.reset();
    if (!rolePages::loadRoot(s, screen(), tree(), kLayout, "playerInfo", "card", kZOrder,
                             onlyWidget))
        return nullptr;
    fitContent(globals::state().Screen.height - kDesignHeight);
    if (WidgetDesc* content = s.widget.at(kContent))
        tool::addTouchHandler(*content, backList::makeHandler(onDrag));
    enter();
    fill();
    listenToEvents();
    screen().offerBack();
    // Paired with the resume in exit.
    AudioEngine::pauseMusic();
    showVoice();
    return s.this_;
}

// Closing twice is harmless, as the second call finds no root and returns. The sub-panel is closed
// while the card's root and parent are still in place.
void exit() {
    State& s = state();
    if (!isOpen()) return;
    s.afterEnter = {};
    tool::cleanEventHash(*s.pictures);
    const bool inRoom = sceneManager::currentScene() == sceneManager::SceneType::chatScene;
    // In a room the music resumes only when the chat's bgmState is 1; outside a room it always
    // resumes.
    if (!inRoom || chat::state().bgmState == 1) AudioEngine::resumeMusic();
    // The card's listeners: the gift, the currencies and the one-shot list and unfollow waits.
    screen().life.exit();
    // A new set for the next opening, since the screen object itself lives on and its old set has
    // just been ended.
    screen().life.listeners = std::make_shared<tool::EventHash>();
    s.changeDear.reset();
    s.followListWait.reset();
    s.friendListWait.reset();
    s.cancelFollowWait.reset();
    createSubWidget(nullptr);
    backList::removeList(screen().back);
    screen().dropRoot();
    s.thisParent = nullptr;
    s.parentModule = {};
    s.settingsOpen = false;
    s.dragOffset = s.dragRange = 0;
    s.dragY.reset();
    s.giftPanelFor.reset();
}

// Holds at most one panel at a time: a module opens it, closing a different one first, and null
// closes whatever is open.
void createSubWidget(sceneManager::SubWidgetModule* module) {
    State& s = state();
    if (!module) {
        // The slot is emptied before the panel's exit runs, so a close called from within that
        // exit finds nothing left to do.
        if (sceneManager::SubWidgetModule* open = std::exchange(s.subWidget, nullptr)) {
            if (open->exit) open->exit();
        }
        return;
    }
    if (!isOpen()) return;
    if (s.subWidget && s.subWidget != module) createSubWidget(nullptr);
    s.subWidget = module;
    // The panel is placed in the card's parent, not in the card's root, and its host object lets
    // it ask for its own closing.
    if (module->create)
        module->create(s.thisParent, Host{[] { createSubWidget(nullptr); }}, {s.onlyWidget});
}

// Given to the private chat as its close callback; the card stayed open beneath it, so there is
// nothing to restore.
void onClosePrivateChat() {}

void onBack(const std::string& event) {
    State& s = state();
    if (!released(event)) return;
    // With the settings open, back only saves and hides them; a second press closes the card.
    if (s.settingsOpen) {
        if (s.saveSettings) s.saveSettings();
        s.settingsOpen = false;
        screen().setShown("setting_layout", false);
        return;
    }
    // The opener hears of it once the card is gone, so that it may open another.
    const Opener opener = s.parentModule;
    // The opener was copied above because exit clears parentModule.
    exit();
    if (opener.onClosePlayerInfo) opener.onClosePlayerInfo();
}

// A friend goes straight to the private chat. Otherwise the alert offers two actions: ok leads to
// the gift panel and cancel sends the follow request, so cancel is no mere dismissal here.
void onFollow(const std::string& event) {
    State& s = state();
    if (!released(event) || s.kind != Kind::other) return;
    const Relation relation = relationOf(charId());
    if (relation == Relation::friend_) {
        privateChat::create(s.thisParent, onClosePrivateChat, s.data, /*isInfoBtnDisable=*/true,
                            s.onlyWidget);
        return;
    }
    alert::Options options;
    options.okStr = "送个礼物";
    // Passes the release event by hand, as onPresent ignores anything else.
    options.okFunc = [] { onPresent("releaseUp"); };
    options.cancelStr = relation == Relation::followed ? "打招呼" : "关注";
    options.cancelFunc = sendFollow;
    alert::create(relation == Relation::followed
                      ? "亲！根据经验统计，对方在收到礼物后回复您的速度会加快10倍以上哦~"
                      : "亲！根据心理学统计，对方在收到礼物后接受您关注请求的概率会大幅提升哦~~",
                  std::move(options));
}

void onOperate(const std::string& event) {
    if (!released(event)) return;
    alert::Options options;
    // The state is read when ok is pressed and not when the alert opens, so a card closed in
    // between sends nothing.
    options.okFunc = [] {
        State& s = state();
        if (!isOpen()) return;
        waitOnce(s.cancelFollowWait, "ON_CANCEL_FOLLOW", showRelation);
        core::call(logic::interface::unFollow, charId());
    };
    // Cancel leaves the relation as it is.
    options.cancelFunc = [] {};
    alert::create("是否确认取消关注?", std::move(options));
}

// The button toggles: a press while the gift panel is open closes it.
void onPresent(const std::string& event) {
    State& s = state();
    if (!released(event)) return;
    if (s.subWidget == &present::module()) {
        createSubWidget(nullptr);
        return;
    }
    // Remembered for onChangeDear, which uses it for gift events that name no target. It outlasts
    // the panel and is cleared when the card closes, so an answer that comes late still counts.
    s.giftPanelFor =
        s.kind == Kind::ownRole ? wholeField(s.data, "roleId") : wholeField(s.data, "charId");
    // The target travels through the panel's state, since createSubWidget passes it only the
    // parent, the host and onlyWidget.
    present::state().charId = s.giftPanelFor;
    present::state().isNpc = flagField(s.data, "isNpc");
    createSubWidget(&present::module());
}

void onBtn1(const std::string& event) {
    State& s = state();
    if (!released(event) || recruited()) return;
    // Both costs are put into the record because the confirm panel is given that record to show.
    s.data["needGold"] = 0;
    s.data["needIntimate"] = needIntimate(number(s.data, "recruitCnt"));
    roleSimpleInfo::Buttons buttons;
    buttons.name1 = "确认招募";
    // The confirm button works on a copy, so a gift or another card opened meanwhile does not
    // change who is recruited.
    const Json record = s.data;
    buttons.func1 = [record] { confirmRecruit(record); };
    Json shown = s.data;
    roleSimpleInfo::create(shown, 4, std::move(buttons), std::any(Host{}), true);
}

void onBtn2(const std::string& event) {
    State& s = state();
    if (!released(event)) return;
    bigCity::state().back = "homepage";
    logic::roomAction::join(number(s.data, "roomId"));
    // The card stays until the room scene replaces the hub; meanwhile it follows no gift and
    // waits for no picture.
    if (s.changeDear) logic::event::unListen("CHANGE_DEAR", std::exchange(s.changeDear, {}));
    tool::cleanEventHash(*s.pictures);
}

void onCharmDetail(const std::string& event) {
    // Reads the stored experience at the time of the tap, so gifts received while the card is open
    // are included.
    if (released(event)) alert::create(charmDetailText(number(state().data, "charmExp")));
}

void onExchange(const std::string& event) {
    if (released(event)) createExchangePanel();
}

void onGoldExchange(const std::string& event) {
    if (released(event)) goldExchange::create();
}

void onPlayAudio(const std::string& event) {
    if (!released(event)) return;
    const Json voice = state().data.value("voiceFile", Json());
    const std::optional<std::string> local =
        voice.is_string() ? roleinfo2::localFileName(voice) : std::nullopt;
    const std::optional<std::string> path =
        local ? logic::fileManager::filePath(*local) : std::nullopt;
    // Reached for a record without a voice file, for one that gives no local name, and for a file
    // the manager has no path for.
    if (!path) {
        alert::create("没有录音可以播放");
        return;
    }
    bridge::voiceRecorder(bridge::Voice::play, *path);
}

// Each earlier recruit adds one percent of the base, rounded down: a base of 5 with 50 recruits
// gives 7.5 and so 7. Without the first charm row the base, and the result, is 0.
std::int64_t needIntimate(std::int64_t recruitCnt) {
    const common::template_::templateRow* first = gamedata::row("charmExp", 1);
    const double base = first ? static_cast<double>(first->integer("dear")) : 0;
    return static_cast<std::int64_t>(
        std::floor(base * (1 + static_cast<double>(recruitCnt) / 100)));
}

// Below the top level it shows the points into the level against its span, such as 40/100; at the
// top there is no next level to measure.
std::string charmDetailText(std::int64_t charmExp) {
    const auto charm = logic::countLv::getCharmLv(charmExp);
    if (charm.lv >= kTopCharmLv) return "魅力等级已升至上限";
    return "魅力等级当前进度:" + std::to_string(charm.into) + "/" + std::to_string(charm.span);
}

// Takes milliseconds and answers the date in the device's time zone without padding. Years count
// from 1900 and months from 0, so 124, 2 and 5 become "2024-3-5". A failed conversion gives an
// empty text.
std::string createdText(double ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "";
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_mday);
}

// The opening is forgotten first, while the state still holds what belongs to it. The recruit wait
// needs its own ending, since it is not tied to the card.
void reset() {
    State& s = state();
    rolePages::forgetOpening(s, screen());
    if (recruitWait()) logic::event::unListen(kRecruitEvent, recruitWait());
    recruitWait().reset();
    s = State{};
    closeExchangePanel();
    exchange() = Exchange{};
}

TAVO_RESET(reset);

}  // namespace scene::playerInfo
