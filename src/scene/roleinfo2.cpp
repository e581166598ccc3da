/*
 * Shows a card about one person over the parent scene: pages of figure pictures and a panel whose
 * parts depend on whether the person is a held role, the player or somebody else. create fills the
 * shared State, loads the widget tree, builds the pages and shows the record, at once or after a
 * summary answer; refreshAllInfo then lays out the panel and runs the update functions. One card
 * is open at a time, since State and the screen helper are shared, and handlers test for an open
 * card because touches, timers and answers can arrive late. onBack plays the leaving animation and
 * then calls exit, which undoes everything and tells the opener last. The functions towards the
 * end work on records and numbers and need no open card.
 */
#include "scene/roleinfo2.h"

#include <algorithm>
#include <utility>

#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/fileManager.h"
#include "logic/interface.h"
#include "logic/roomAction.h"
#include "logic/userSummary.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/sprite.h"
#include "platform/resets.h"
#include "client/bridge.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/random.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/buyDiamond.h"
#include "scene/equip_mohunji2.h"
#include "scene/goldExchange.h"
#include "scene/main.h"
#include "scene/infoAlert.h"
#include "scene/kit_screen.h"
#include "scene/present.h"
#include "scene/privateChat.h"
#include "scene/xingxiang_setting.h"
#include "scene/tool_remote.h"

namespace scene::roleinfo2 {

namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace gamedata = common::template_::gamedata;
namespace userdata = logic::userdata;
using common::template_::flagField;
using common::template_::wholeField;
using platform::engine::Vec2;
using tool::WidgetDesc;

// The screen height minus this becomes sizeAdd in create; a screen 1136 high gives 176 extra for
// the view to be fitted to.
constexpr double kDesignHeight = 960;
constexpr double kEnterTime = 0.3;
constexpr double kFadeTime = 0.5;
constexpr double kToggleTime = 0.2;
// The two x positions between which onPicture moves the back button: 71 while the panel is up,
// -100 while it is slid away.
constexpr double kBackRestX = 71;
constexpr double kBackAwayX = -100;
constexpr double kOutOfView = -2000;
// Seconds between two roll steps; rollStep moves 2 units a step, so long text runs at up to 200
// units a second.
constexpr double kRollInterval = 0.01;
constexpr double kHeadSize = 100;
constexpr const char* kHeadStencil = "tvUI/mask.png";

// The own-record fields copied from UserInfo when it has them.
void copyOwnFields(Json& record) {
    const auto& user = userdata::data().UserInfo;
    for (const char* field : {"activeExp", "fansCount", "believer", "roomId", "sign", "sex",
                              "createTime", "recruitOpen", "voiceFile"}) {
        const auto found = user.record.find(field);
        // A field the user record lacks is left out instead of written as null, so readers that
        // test for the key or give a default still work.
        if (found != user.record.end()) record[field] = *found;
    }
}

// A key without a whole number gives the fallback, so a record that lacks dear, sex or roomId
// reads the same as one that holds 0.
std::int64_t number(const Json& record, const char* key, std::int64_t fallback = 0) {
    return wholeField(record, key).value_or(fallback);
}
// The person a record is about: `masterId`, else `charId`.
std::optional<std::int64_t> personId(const Json& record) {
    if (std::optional<std::int64_t> id = wholeField(record, "masterId")) return id;
    return wholeField(record, "charId");
}

// The open card's timers and listeners, its lookups, its delayed steps and its back action.
kit::Screen& screen() {
    // Built on the first call and kept for later cards as well. That is why exit has to end its
    // life and drop its root itself: no destructor runs between two cards.
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

template <typename T>
std::shared_ptr<T> atAs(std::string_view path) {
    return kit::needAs<T>(state().widget, path);
}
// Parks a group through its x alone; its y and its visible flag stay as they were.
void moveOutOfView(std::string_view path) {
    if (const ui::WidgetPtr widget = screen().at(path))
        widget->setPosition(kOutOfView, widget->position().y);
}

WidgetDesc label() { return WidgetDesc::of("Label"); }
WidgetDesc image() { return WidgetDesc::of("ImageView"); }
WidgetDesc layout() { return WidgetDesc::of("Layout"); }
// Without a handler the button gets its touch listener later or not at all: btn_record gets one in
// updateAttribute and the wish button in refreshAllInfo.
WidgetDesc button(void (*fn)(const std::string& event) = nullptr) { return kit::eventButton(fn); }
WidgetDesc bar(const char* name) {
    return image().add(name, WidgetDesc::of("LoadingBar"));
}

// Describes the widgets by name, with their handlers. The paths given to screen().at elsewhere are
// these names joined by slashes, so a name changed here must be changed in those strings too, or
// the lookup no longer finds its widget.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("pageview", WidgetDesc::of("PageView"));
    root.add("role_tmp", layout().add("pic", image()));
    root.add("back_btn", button(onBack).effect("system_02"));
    WidgetDesc wishes = layout();
    // The four slots wish_1 to wish_4 are the ones updateSkill fills by the same numbering, so
    // both loops must keep the same bounds.
    for (int n = 1; n <= 4; ++n)
        wishes.add("wish_" + std::to_string(n), image().add("label", label()));
    wishes.add("btn", button());
    wishes.add("layout", layout().add("label", label()));
    root.add(
        "des_layout",
        layout()
            .add("bg1", image())
            .add("bg2", image())
            .add("bg3", image())
            .add("player_layout", layout()
                                      .add("lb_name", label())
                                      .add("lb_lv", label())
                                      .add("progressBg", bar("progressBar"))
                                      .add("lb_mj", label())
                                      .add("lb_vip", label())
                                      .add("lb_gold", label())
                                      .add("lb_diamond", label())
                                      .add("panel", layout())
                                      .add("btn_setting", button(onPictures))
                                      .add("btn_more", button(onInfo))
                                      .add("btn_gold", button(onGold))
                                      .add("btn_diamond", button(onDiamond)))
            .add("dear_layout", layout()
                                    .add("lb_name", label())
                                    .add("dearProgressBg", bar("progressBar"))
                                    .add("img_lv", image()
                                                       .add("atlas_1", label())
                                                       .add("atlas_2", label()))
                                    .add("btn_apply", button(onInfo))
                                    .add("btn_friend", button()))
            .add("lv_layout", layout()
                                  .add("lb_name", label())
                                  .add("lb_lv", label())
                                  .add("btn_apply", button(onInfo))
                                  .add("btn_friend", button()))
            .add("mohun_layout", std::move(wishes))
            .add("btn_layout", layout()
                                   .add("btn_info", button(onInfo))
                                   .add("btn_chat", button(onChat))
                                   .add("btn_gift", button(onGift))
                                   .add("btn_room", button(onRoom))
                                   .add("btn_guanzhu", button(onFollow)))
            .add("img_bg", image()
                               .add("bg1", image())
                               .add("bg2", image())
                               .add("lb_theme", label())
                               .add("btn_edit", button(onEdit))
                               .add("btn_record", button())
                               .add("img_bofang", image())
                               .add("img_online", image())
                               .add("img_offline", image()))
            .add("skill_layout",
                 layout().add("progressBg", image().add("btn_dianchi", button(onEnergy)))));
    root.add("recorder_bg", image().add("loadingBar", WidgetDesc::of("LoadingBar")));
    return root;
}

// ---- Pages ------------------------------------------------------------------------------------

// A page's picture: the person's figure photo, for a record that names its master.
void photo(const std::shared_ptr<ui::ImageView>& pic, const Json& info) {
    // A record without masterId starts no load, and the picture keeps what it has. The load is
    // tied to this card's listeners, which exit replaces.
    if (const std::optional<std::int64_t> master = wholeField(info, "masterId"))
        tool::loadRemotePhoto(screen().life.listeners, pic, *master);
}

rolePages::Book book() {
    // Put together afresh for each build or turn, so that it takes the present page list from
    // State. photo and onPicture go along as the page's callbacks.
    return rolePages::bookOf(state(), state().pages, screen(), photo, onPicture);
}

void buildPages() {
    State& s = state();
    s.currentPage = rolePages::build(book(), s.data, s.isPage);
    // With no pages the current role stays the empty one that create set, and the readers of its
    // id then find none.
    if (!s.pages.empty()) s.currentRole = s.pages[static_cast<std::size_t>(s.currentPage)];
}

// A page turn: the new page's record is the current one; at either end the opener is asked for
// the next person that way. The panel keeps what it showed.
void onPageTurned() {
    State& s = state();
    // A turn can still be reported while the leaving animation runs; it must not ask the opener
    // for another person then.
    if (!isOpen() || s.closing) return;
    // No value means that no other page is shown, and the current role stays. Otherwise the value
    // indexes pages, which must still be in the order in which build filled it.
    if (const std::optional<int> shown = rolePages::turn(book()))
        s.currentRole = s.pages[static_cast<std::size_t>(*shown)];
}

// ---- Entrance, guide, events --------------------------------------------------------------------

void slideIn(std::string_view path, Vec2 from) {
    const ui::WidgetPtr widget = screen().at(path);
    if (!widget) return;
    const Vec2 rest = widget->position();
    widget->setPosition(rest.x + from.x, rest.y + from.y);
    widget->runAction(action::easeOut(action::moveTo(kEnterTime, rest), 2));
}

void onEnter() {
    State& s = state();
    main::hideTopPanel();
    main::hideBadgePanel(true);
    // A card opened from the chat leaves the bottom panel as it is.
    if (!s.isChat) main::hideBottomPanel();
    if (const ui::WidgetPtr view = screen().at("pageview")) {
        // The opacity is set to 0 first so that the fade starts from nothing while the same widget
        // also slides in.
        view->setOpacity(0);
        view->runAction(action::fadeIn(kFadeTime));
    }
    slideIn("back_btn", {-640, 0});
    slideIn("pageview", {-640, 0});
    slideIn("des_layout", {0, -600});
    // Taken out of State before it is scheduled, so a later entrance cannot run it again. create
    // leaves this hook alone, so it can be set before opening; but opening over an open card goes
    // through exit, which empties it.
    if (std::function<void()> once = std::exchange(s.afterEnter, {})) {
        screen().life.once(
            [once = std::move(once)] {
                // The card may be gone when the timer fires, and the hook is then dropped. xpcall
                // keeps an error in the hook away from the timer.
                if (isOpen()) core::xpcall(once);
            },
            0);
    }
}

// Runs once on opening and again at each OPEN_FUNCTION_CHANGE. The back and wish steps are given
// the same handlers as the buttons, so a tap through the guide takes the same path as a plain tap.
void checkGuides() {
    namespace openFunction = guide::openFunction;
    openFunction::checkAndShowFunction(kClipStep);
    openFunction::checkOptions back;
    back.callback = onBack;
    openFunction::checkAndShowFunction(kBackStep, screen().at("back_btn"), back);
    openFunction::checkOptions wish;
    wish.callback = onWishSkill;
    openFunction::checkAndShowFunction(kWishSkillStep, screen().at("des_layout/mohun_layout/btn"),
                                       wish);
}

const Json& firstArg(const std::vector<Json>& args) {
    // Static, because a reference is returned and a temporary would be gone by then. When there is
    // an argument, the reference is good only as long as args lives.
    static const Json none;
    return args.empty() ? none : args.front();
}

// "CHANGE_DEAR": only a gift that goes to the person on the current page counts, and only for
// that person: their RoleList entry and, when the panel shows them, the panel's record.
void onChangeDear(const Json& gift) {
    State& s = state();
    // The person comes from the current page, not from the panel, since a page turn changes the
    // first and leaves the second.
    const std::optional<std::int64_t> shown = personId(s.currentRole.info);
    if (!shown || !giftGoesTo(gift, *shown, s.giftPanelFor)) return;
    const std::int64_t amount = giftDear(gift);
    if (amount == 0) return;
    // The panel's record is a copy, so it needs its own addition besides the RoleList entry. It
    // changes only if it is about the same person and already has a dear value: 90 and a gift
    // worth 10 give 100. Without the key nothing is added, as the sum would start from a made-up
    // 0.
    if (s.currentPlayerInfo && personId(*s.currentPlayerInfo) == shown &&
        s.currentPlayerInfo->contains("dear")) {
        (*s.currentPlayerInfo)["dear"] = number(*s.currentPlayerInfo, "dear") + amount;
    }
    // 0 stands for no character, so an entry stored under it is not raised.
    if (*shown != 0) {
        Json* role = userdata::roleByCharId(*shown);
        if (role && role->is_object() && role->contains("dear"))
            (*role)["dear"] = number(*role, "dear") + amount;
    }
    // Runs even when neither record was changed; updateDear reads the values again, so this costs
    // a redraw and nothing else.
    updateDear();
}

// A new head image or figure photo of the player, as the own pictures screen sets it.
void onOwnPicture(const Json& fileId, bool head) {
    State& s = state();
    const std::optional<std::string> local = localFileName(fileId);
    if (!local) return;
    auto& user = userdata::data().UserInfo;
    auto& table = head ? userdata::data().CharIdToImageFile : userdata::data().CharIdToPhotoFile;
    // The table is written before the path is looked up, so the new picture is on record even when
    // the file has no path yet. Only the change of the widgets needs the path.
    table[user.id()] = userdata::MediaFile{*local, user.sex()};
    const std::optional<std::string> path = logic::fileManager::filePath(*local);
    if (!path) return;
    if (head) {
        // PlayerHead exists once updatePlayerInfo has built it, so before that, or on somebody
        // else's card, there is no head to change.
        if (!s.PlayerHead) return;
        if (const auto picture =
                std::dynamic_pointer_cast<ui::ImageView>(kit::findDescendant(s.PlayerHead, "head")))
            picture->loadTexture(*path);
    } else if (s.currentRole.pic) {
        s.currentRole.pic->loadTexture(*path);
    }
}

// The listeners belong to the screen's life and end with it in exit, so none needs its own
// removal. create calls this after the record was asked for, hence the handlers must cope with a
// panel that shows nothing yet.
void listenToEvents() {
    kit::ScreenLife& l = screen().life;
    l.listen("CHANGE_DEAR", [](const std::vector<Json>& args) { onChangeDear(firstArg(args)); });
    l.listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { checkGuides(); });
    rolePages::listenForTitles(l, state().thisParent);
    // All three can change who counts as a friend, so they share one refresh of the follow and
    // info buttons.
    for (const char* name : {"ON_FOLLOW", "ON_CANCEL_FOLLOW", "ON_GET_FRIEND_LIST"}) {
        l.listen(name, [](const std::vector<Json>&) {
            const State& s = state();
            if (!s.currentPlayerInfo) return;  // nothing shown yet
            updateFriendBtn("dear_layout", *s.currentPlayerInfo);
            updateFriendBtn("lv_layout", *s.currentPlayerInfo);
        });
    }
    l.listen("HEAD_ICON_CHANGE",
             [](const std::vector<Json>& args) { onOwnPicture(firstArg(args), true); });
    l.listen("DEFAULT_PHOTO_CHANGE",
             [](const std::vector<Json>& args) { onOwnPicture(firstArg(args), false); });
    l.listen("GOLD_CHANGE", [](const std::vector<Json>&) {
        screen().setText("des_layout/player_layout/lb_gold",
                         std::to_string(userdata::data().UserInfo.gold()));
    });
    l.listen("ON_EXCHANGE_RMB", [](const std::vector<Json>&) {
        screen().setText("des_layout/player_layout/lb_diamond",
                         std::to_string(userdata::data().UserInfo.diamonds()));
    });
    l.listen("UPDATE_STONE_LIST", [](const std::vector<Json>& args) {
        const std::optional<std::int64_t> charId = wholeField(firstArg(args), "charId");
        // The RoleList entry is passed on, not the panel's record: the changed equipment is in the
        // entry. An event without a charId, or for a role that is not held, changes nothing.
        const Json* role = charId ? userdata::roleByCharId(*charId) : nullptr;
        if (role) updateSkill(*role);
    });
    // Gives back the music that play paused for the voice file.
    l.listen("PLAY_NEXT_RECORD", [](const std::vector<Json>&) { AudioEngine::resumeMusic(); });
}

// The summary of the person, or the opening record itself.
void getInfoAndShow() {
    State& s = state();
    const Json& role = s.currentRole.info;
    // Without the flag the record is taken as complete and shown before create goes on; with it
    // the panel stays unfilled until the answer comes.
    if (!flagField(role, "needGetSimpleUserInfo")) {
        refreshAllInfo(role);
        return;
    }
    const std::optional<std::int64_t> master = wholeField(role, "masterId");
    if (!master) {
        core::print("roleinfo2: a record that asks for a summary names no masterId", role);
        return;
    }
    // The root node identifies the card. An answer that comes when another card is open finds
    // another root and is dropped, even if both cards are about the same person.
    const NodePtr opened = s.this_;
    s.summaryWait = summaryRequest()(*master, [opened](const Json& answer) {
        State& st = state();
        if (!st.this_ || st.this_ != opened) return;  // the wait ended with its card
        // The wait is over, so its end function is dropped before anything is shown; exit would
        // otherwise end a request that was already answered.
        st.summaryWait = {};
        Json summary = answer;
        // A held role's level is its own experience, not the summary's.
        if (const std::optional<std::int64_t> charId = wholeField(summary, "charId")) {
            const Json* held = *charId != 0 ? userdata::roleByCharId(*charId) : nullptr;
            if (held && held->is_object() && held->contains("activeExp"))
                summary["activeExp"] = (*held)["activeExp"];
        }
        refreshAllInfo(summary);
    });
}

// The card asks through the shared summary request: only the answer about charId reaches it, and
// a refusal or the time-out ends the wait with nothing shown; ending the wait (closing the card)
// drops the request's scope, so a late answer is never heard.
SummaryRequest sharedRequest() {
    return [](std::int64_t charId, SummaryDone done) -> EndSummaryWait {
        // Shared, because the function returned below must reach the same scope after this call
        // has returned. The scope lives as long as summaryWait holds that function.
        auto held = std::make_shared<logic::userSummary::Scope>(logic::userSummary::newScope());
        logic::userSummary::requestSummary(
            charId, *held, [done = std::move(done)](const std::optional<Json>& summary) {
                if (summary) done(*summary);
            });
        return [held] { held->reset(); };
    };
}

// The own card's signature goes to the server when the card closes, when it was changed and not
// emptied (the card never clears a signature).
void saveSign() {
    State& s = state();
    // Only the own card builds a box, and exit sets it to null, so this does nothing on other
    // cards or on a second exit.
    if (!s.textInput) return;
    const std::string text = s.textInput->text();
    const Json shown = s.currentPlayerInfo ? s.currentPlayerInfo->value("sign", Json()) : Json();
    // The text is compared with the record the panel was filled from: a box that still reads the
    // same causes no server call.
    if (text.empty() || (shown.is_string() && shown.get<std::string>() == text)) return;
    core::call(logic::interface::setSign, text);
}

// The own card's signature box, in the signature background, over the label it keeps in step.
void buildSignBox(const Json& record) {
    State& s = state();
    // The box is a child of the own card's background, so it moves and hides with it.
    const ui::WidgetPtr background = screen().at("des_layout/img_bg/bg1");
    if (!background) return;
    const auto box = ui::EditBox::create({300, 40}, "Image/empty.png", "textInput");
    box->setFont(globals::state().DEFAULT_FONT, 15);
    box->setFontColor({255, 255, 255});
    box->setReturnType(ui::KeyboardReturnType::done);
    box->setPlaceHolder("");
    box->setPosition(5, -20);
    const Json& sign = record.value("sign", Json());
    if (sign.is_string()) box->setText(sign.get<std::string>());
    // The label shows the signature at first; onEdit swaps it for the box, so the two texts are
    // not drawn over each other.
    box->setVisible(false);
    // Acts on each event of the box whatever its name. With text in it the box is shown and the
    // label hidden; emptied, the label comes back. The label takes the text in both cases, so it
    // is right when it is next shown.
    box->registerScriptEditBoxHandler([](const std::string&, ui::EditBox& edited) {
        const ui::WidgetPtr theme = screen().at("des_layout/img_bg/lb_theme");
        if (!theme) return;
        if (edited.text().empty()) {
            edited.setPlaceHolder("");
            theme->setVisible(true);
        } else {
            theme->setVisible(false);
        }
        theme->setText(edited.text());
    });
    background->addChild(box, 3);
    s.textInput = box;
    screen().setShown("des_layout/img_bg/lb_theme", true);
}

// The play mark's blink: in over 1 s, out over 2 s.
void blinkPlayMark() {
    // After the 3 seconds the mark is faded out but still set visible; the next blink starts with
    // a fade-in and so brings it back.
    if (const ui::WidgetPtr mark = screen().at("des_layout/img_bg/img_bofang")) {
        mark->setVisible(true);
        mark->runAction(action::sequence({action::fadeIn(1), action::fadeOut(2)}));
    }
}

void stopRecordBar() {
    State& s = state();
    // The handle is set to 0 before the timer is cancelled, and 0 means no timer. A second call
    // therefore cancels nothing, which matters because both the end of a recording and the closing
    // card come here.
    if (s.recordBar) screen().life.timers.cancel(std::exchange(s.recordBar, 0));
    screen().setShown("recorder_bg", false);
}

// Plays the voice file of the person in the panel, for the own card and others alike. The checks
// come before the music is paused, so a try that ends in a message leaves the music running.
void play() {
    State& s = state();
    const Json voice =
        s.currentPlayerInfo ? s.currentPlayerInfo->value("voiceFile", Json()) : Json();
    // A null left by a failed upload name and a missing key both end here, since only a string
    // names a file.
    if (!voice.is_string()) {
        alert::create("没有录音可以播放");
        blinkPlayMark();
        return;
    }
    const std::optional<std::string> local = localFileName(voice);
    if (!local) return;  // printed
    // A file still on its way is not handed to the platform as a path that is not there.
    if (!logic::fileManager::state().hash.contains(*local)) {
        logic::fileManager::download(globals::state().downloadURL, *local, 0, 0);
        alert::create("录音下载中");
        return;
    }
    AudioEngine::pauseMusic();
    bridge::voiceRecorder(bridge::Voice::play, *logic::fileManager::filePath(*local));
}

void onStopAudioRecorder(const Json& result) {
    const Json success = result.is_object() ? result.value("isSuccess", Json()) : Json();
    // Both forms of success are compared because a JSON true does not equal a JSON 1. Anything
    // else, a missing field included, counts as a recording that failed.
    if (success != Json(true) && success != Json(1)) {
        alert::create("太短了！！");
        return;
    }
    const Json path = result.value("fullPath", Json());
    const std::string fullPath = path.is_string() ? path.get<std::string>() : std::string();
    const double seconds = logic::countLv::checkNil(result.value("seconds", Json()), 0);
    alert::Options options;
    options.okStr = "确认";
    options.cancelStr = "返回";
    // Path and length are copied into the callbacks, since the dialog is answered after this
    // function has returned. Confirming puts the file on the upload list before the server call is
    // made.
    options.okFunc = [fullPath, seconds] {
        logic::fileManager::insertUpload({7, fullPath, seconds});
        core::call(logic::interface::uploadSelfVoice);
    };
    options.cancelFunc = [fullPath] {
        // Only a recording of ours, inside the writable folder, is deleted.
        if (platform::engine::belowWritable(fullPath)) platform::engine::removeFile(fullPath);
    };
    alert::create("是否确认上传录音？", std::move(options));
}

void startRecording() {
    State& s = state();
    // Reached from a long press, whose callback can come after the card has closed.
    if (!isOpen()) return;
    AudioEngine::pauseMusic();
    // From here on onRecord takes the next release as the end of the recording and not as a tap to
    // play.
    s.inRecord = true;
    bridge::voiceRecorder(bridge::Voice::start);
    screen().setShown("recorder_bg", true);
    // The bar gets a random value from 1 to 100 ten times a second. It shows that recording goes
    // on, not how loud the voice is. The handle is kept so that stopRecordBar can end it.
    s.recordBar = screen().life.every(
        [](double) {
            if (const auto bar = atAs<ui::LoadingBar>("recorder_bg/loadingBar"))
                bar->setPercent(platform::engine::random::intIn(1, 100));
        },
        0.1);
    blinkPlayMark();
}

// Ends a recording: with keep the host is asked for the result, without it the recording is
// cancelled and no result is listened for. Music, flag and bar go back in both cases.
void stopRecording(bool keep) {
    State& s = state();
    AudioEngine::resumeMusic();
    s.inRecord = false;
    // The listener is set up before the stop is sent, so that an answer given during the call is
    // heard too.
    if (keep) {
        // Once: the host answers each stop with one result.
        s.stopListener =
            screen().life.listen("STOP_AUDIO_RECORDER", [](const std::vector<Json>& args) {
                // The listener removes itself through the handle in State, which it cannot capture
                // because it exists only after listen returns. It does so before the dialog opens,
                // so a further event with this name opens no second one.
                logic::event::unListen("STOP_AUDIO_RECORDER", state().stopListener);
                state().stopListener.reset();
                onStopAudioRecorder(firstArg(args));
            });
        bridge::voiceRecorder(bridge::Voice::stop);
    } else {
        bridge::voiceRecorder(bridge::Voice::cancel);
    }
    stopRecordBar();
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

// The root node doubles as the mark for an open card, so there is no separate flag that could
// disagree with it.
bool isOpen() { return state().this_ != nullptr; }

// Returns a reference so that the way a summary is asked for can be replaced; reset puts the
// shared request back.
SummaryRequest& summaryRequest() {
    static SummaryRequest request = sharedRequest();
    return request;
}

// Opens the card and returns its root, or null when the root cannot be loaded. State must be
// filled before loadRoot and the pages built before the record is asked for, because
// getInfoAndShow starts from the current page's role.
NodePtr create(const NodePtr& parent, const Json& info, Opener parentModule, bool isPage,
               bool onlyWidget, bool isChat) {
    // The open card's opener is told before the new card exists.
    if (isOpen()) exit();
    State& s = state();
    s.thisParent = parent;
    s.parentModule = std::move(parentModule);
    s.data = info;
    s.isPage = isPage;
    s.onlyWidget = onlyWidget;
    s.isChat = isChat;
    s.currentPlayerInfo.reset();
    s.currentRole = {};
    s.giftPanelFor.reset();
    s.closing = false;
    // On failure the card does not count as open and no listener or back entry was made, so
    // nothing has to be undone.
    if (!rolePages::loadRoot(s, screen(), tree(), kLayout, "roleinfo2", "card", kZOrder,
                             onlyWidget))
        return nullptr;

    s.sizeAdd = globals::state().Screen.height - kDesignHeight;
    s.isShow = true;
    // Must come before onEnter, since slideIn takes the positions it finds as the final ones.
    rolePages::fitView(screen(), s.sizeAdd, onPageTurned);
    buildPages();
    getInfoAndShow();

    // Follows getInfoAndShow so that a complete record is already laid out when the panel slides
    // in; a requested one fills the panel later.
    onEnter();
    backList::setBackScene(screen().back);
    listenToEvents();
    checkGuides();
    return s.this_;
}

// Closes the card at once, without animation. flag true keeps the opener from being told, as when
// a room entry replaces the card. A call with no open card does nothing after the signature check.
void exit(bool flag) {
    // First, because the box and the record it is compared with are forgotten below.
    saveSign();
    State& s = state();
    if (!isOpen()) return;
    // Read now, since data is emptied further down. Without a charId the event goes out with no
    // argument instead of a null one.
    const Json charId = s.data.is_object() ? s.data.value("charId", Json()) : Json();
    logic::event::pushEvent("UPDATE_ROLE_WISH_LIST",
                            charId.is_null() ? std::vector<Json>{} : std::vector<Json>{charId});
    s.afterEnter = {};
    // A recording does not go on without its card.
    if (s.inRecord) stopRecording(false);
    // The listeners, the roll and the picture waits; a summary still awaited ends here.
    screen().life.exit();
    // The next card gets a fresh table, so entries left by this card's picture loads do not mix
    // with its own.
    screen().life.listeners = std::make_shared<tool::EventHash>();
    // The timer itself ended with the life above; only its handle is left to forget, or
    // updateSkill would later cancel a number that may belong to another timer.
    s.textHandler = 0;
    // Taken out of State before it is called, so the wait is ended once even if something calls
    // back in between.
    if (EndSummaryWait end = std::exchange(s.summaryWait, {})) end();
    // The pointer is cleared before the sub-screen's exit runs, so a call from there back into the
    // card sees no open sub-screen.
    if (sceneManager::SubWidgetModule* sub = std::exchange(s.subWidget, nullptr)) {
        if (sub->exit) sub->exit();
    }
    backList::removeList(screen().back);
    screen().dropRoot();
    // Moved to a local so that State can be emptied first. The hook is called at the very end, and
    // a card it opens must not be wiped by the lines below.
    const Opener opener = std::exchange(s.parentModule, {});
    s.thisParent = nullptr;
    s.data = Json();
    s.pages.clear();
    s.totalPage = s.currentPage = 0;
    s.currentRole = {};
    s.currentPlayerInfo.reset();
    s.PlayerHead = nullptr;
    s.textInput = nullptr;
    s.inRecord = false;
    s.recordPress = std::make_shared<tool::LongPressInfo>();
    s.recordBar = 0;
    s.stopListener.reset();
    s.giftPanelFor.reset();
    s.closing = false;
    // Last, with the card forgotten: the opener may open another card from its hook.
    if (!flag && opener.onCloseRoleInfo) opener.onCloseRoleInfo();
}

void onBack(const std::string& event) {
    State& s = state();
    // The closing flag makes a second tap during the animation do nothing.
    if (event != "releaseUp" || !isOpen() || s.closing) return;
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kBackStep));
    // Set before the animation starts: from here on the controls and page turns are ignored
    // although the card is still open.
    s.closing = true;
    // Removed now and not only in exit, so the back action cannot be asked for again while the
    // card slides away.
    backList::removeList(screen().back);
    const auto slide = [](std::string_view path, Vec2 by) {
        if (const ui::WidgetPtr widget = screen().at(path))
            widget->runAction(action::easeIn(action::moveBy(kEnterTime, by), 2));
    };
    if (const ui::WidgetPtr view = screen().at("pageview"))
        view->runAction(action::fadeOut(kFadeTime));
    slide("pageview", {-700, 0});
    slide("des_layout", {0, -600});
    const ui::WidgetPtr back = screen().at("back_btn");
    // The exit hangs on the back button's animation; without that button the card has to close
    // right away.
    if (!back) {
        exit();
        return;
    }
    // The root is remembered so that the end of the animation closes this card only. If another
    // was opened within the 0.3 s, the comparison fails and the new card stays.
    const NodePtr closing = s.this_;
    back->runAction(action::sequence(
        {action::easeIn(action::moveBy(kEnterTime, {-640, 0}), 2), action::callFunc([closing] {
             if (state().this_ == closing) exit();
         })}));
}

// A tap on the picture slides the panel away or brings it back. The targets are fixed points and
// not offsets, so taps during the 0.2 s move do not add up.
void onPicture() {
    State& s = state();
    if (!isOpen() || s.closing) return;
    const ui::WidgetPtr panel = screen().at("des_layout");
    const ui::WidgetPtr back = screen().at("back_btn");
    const ui::WidgetPtr record = screen().at("des_layout/img_bg/btn_record");
    if (s.isShow) {
        // The distance depends on the kind of person: for a held role showHeight is 260 and the
        // panel goes to y -260, for the own card to -110.
        if (panel) panel->runAction(action::moveTo(kToggleTime, {0, -double(s.showHeight)}));
        if (back) back->runAction(action::moveTo(kToggleTime, {kBackAwayX, back->position().y}));
        screen().setShown("des_layout/img_bg", false);
        // The voice button is switched off together with the hidden background it sits in, and on
        // again when that comes back.
        if (record) record->setTouchEnabled(false);
    } else {
        if (panel) panel->runAction(action::moveTo(kToggleTime, {0, 0}));
        if (back) back->runAction(action::moveTo(kToggleTime, {kBackRestX, back->position().y}));
        screen().setShown("des_layout/img_bg", true);
        if (record) record->setTouchEnabled(true);
    }
    s.isShow = !s.isShow;
}

// ---- Showing a record ---------------------------------------------------------------------------

void refreshAllInfo(const Json& record) {
    State& s = state();
    if (!isOpen()) return;
    s.currentPlayerInfo = record;
    const PersonKind kind = personKind(record);
    // Kept for onPicture, which needs to know how far this kind of panel slides.
    s.showHeight = showHeight(kind);
    const char* background = kind == PersonKind::recruitedRole ? "bg1"
                             : kind == PersonKind::own         ? "bg3"
                                                               : "bg2";
    for (const char* bg : {"bg1", "bg2", "bg3"})
        screen().setShown(std::string("des_layout/") + bg, std::string_view(bg) == background);
    const bool own = kind == PersonKind::own;
    screen().setShown("des_layout/img_bg/bg1", own);
    screen().setShown("des_layout/img_bg/bg2", !own);
    screen().setShown("des_layout/img_bg/img_bofang", own);
    screen().setOffered("des_layout/img_bg/btn_edit", own);
    // Moves the signature background down from where it is now, so it counts on the position given
    // by the layout and has to run once for a card.
    const auto lower = [](double by) {
        if (const ui::WidgetPtr sign = screen().at("des_layout/img_bg"))
            sign->setPosition(sign->position().x, sign->position().y - by);
    };
    switch (kind) {
    case PersonKind::recruitedRole:
        for (const char* group : {"mohun_layout", "dear_layout", "btn_layout"})
            screen().setShown(std::string("des_layout/") + group, true);
        moveOutOfView("des_layout/player_layout");
        moveOutOfView("des_layout/lv_layout");
        // The tree gives this button no handler; it is made touchable for held roles only, as the
        // wish-skill screen needs a role from RoleList.
        if (const ui::WidgetPtr wish = screen().at("des_layout/mohun_layout/btn")) {
            wish->setTouchEnabled(true);
            wish->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
                onWishSkill(ui::touchEventName(event));
            });
        }
        break;
    case PersonKind::own:
        screen().setShown("des_layout/player_layout", true);
        for (const char* group : {"dear_layout", "mohun_layout", "btn_layout", "lv_layout"})
            moveOutOfView(std::string("des_layout/") + group);
        lower(160);
        // Only the player can edit the signature, so the other kinds get no box, and saveSign then
        // has nothing to send.
        buildSignBox(record);
        break;
    case PersonKind::other:
        screen().setShown("des_layout/btn_layout", true);
        screen().setShown("des_layout/lv_layout", true);
        for (const char* group : {"player_layout", "mohun_layout", "dear_layout"})
            moveOutOfView(std::string("des_layout/") + group);
        screen().setShown("des_layout/mohun_layout", false);
        screen().setShown("des_layout/dear_layout", false);
        lower(150);
        screen().setOffered("des_layout/dear_layout/btn_apply", true);
        screen().setOffered("des_layout/dear_layout/btn_friend", false);
        break;
    }
    // Decided by the id and not by the kind: coupons, gold and diamonds come from the player's own
    // data and must not appear for anybody else.
    if (wholeField(record, "masterId") == userdata::data().UserInfo.id()) updatePlayerInfo(record);
    updateDear();
    updateFriendBtn("dear_layout", record);
    updateFriendBtn("lv_layout", record);
    updateSkill(record);
    updateAttribute();
    updateBtn();
}

void updatePlayerInfo(const Json& record) {
    State& s = state();
    if (!isOpen()) return;
    const auto& user = userdata::data().UserInfo;
    const Json& name = record.is_object() ? record.value("name", Json()) : Json();
    // A name is shown as it is. Without one the roleName is used together with the id: roleName
    // abc and masterId 12 give "abc  [id:12]".
    if (name.is_string()) {
        screen().setText("des_layout/player_layout/lb_name", name.get<std::string>());
    } else {
        const Json& roleName = record.value("roleName", Json());
        const std::optional<std::int64_t> master = wholeField(record, "masterId");
        screen().setText("des_layout/player_layout/lb_name",
                         (roleName.is_string() ? roleName.get<std::string>() : std::string()) +
                             "  [id:" + (master ? std::to_string(*master) : std::string()) + "]");
    }
    const logic::countLv::levelResult level =
        logic::countLv::getActiveLv(number(record, "activeExp"));
    screen().setText("des_layout/player_layout/lb_lv", std::to_string(level.lv));
    if (const auto bar = atAs<ui::LoadingBar>("des_layout/player_layout/progressBg/progressBar")) {
        // The share of the present level that is done: 30 of 120 gives 25 percent, and more than
        // the span is cut to 100. A span of 0 shows a full bar, which also avoids a division by
        // zero.
        bar->setPercent(level.span > 0 ? std::min(100.0, 100.0 * double(level.into) /
                                                            double(level.span))
                                       : 100.0);
    }
    screen().setText("des_layout/player_layout/lb_mj", std::to_string(user.coupons()));
    screen().setText("des_layout/player_layout/lb_gold", std::to_string(user.gold()));
    screen().setText("des_layout/player_layout/lb_diamond", std::to_string(user.diamonds()));
    screen().setText("des_layout/player_layout/lb_vip",
                     std::to_string(logic::countLv::getVipLv(user.number("vipExp", 0)).lv));

    const ui::WidgetPtr panel = screen().at("des_layout/player_layout/panel");
    if (!panel) return;
    // A repeated call replaces the head; otherwise a new one would be laid over the old each time.
    if (s.PlayerHead) s.PlayerHead->removeFromParent();
    const auto stencil = platform::engine::Sprite::create(kHeadStencil);
    const auto clip = platform::engine::ClippingNode::create(stencil);
    clip->setName("PlayerHead");
    clip->setAlphaThreshold(0);
    clip->setInverted(false);
    clip->setContentSize(kHeadSize, kHeadSize);
    clip->setPosition(kHeadSize / 2, kHeadSize / 2);
    const std::int64_t sex = number(record, "sex");
    // The value 2 takes the girl's head; anything else, a missing sex included, takes the man's.
    // It stands in until the person's own image is loaded. The name "head" is what onOwnPicture
    // searches for.
    const auto head = ui::ImageView::create(sex == 2 ? tool::kGirlHead : tool::kManHead, "head");
    head->setScale9Enabled(true);
    head->setContentSize(kHeadSize, kHeadSize);
    clip->addChild(head);
    panel->addChild(clip);
    s.PlayerHead = clip;
    if (const std::optional<std::int64_t> master = wholeField(record, "masterId"))
        tool::loadRemoteImage(screen().life.listeners, head, *master);
}

// Shows the closeness level of the person on the current page. A held role's RoleList entry goes
// before the panel's record, so a gift added there is seen at once.
void updateDear() {
    State& s = state();
    if (!isOpen()) return;
    const std::optional<std::int64_t> master = wholeField(s.currentRole.info, "masterId");
    const Json* held = master && *master != 0 ? userdata::roleByCharId(*master) : nullptr;
    // The last choice is a temporary, which makes the whole expression a copy that the reference
    // keeps alive. It is for reading; a change to it would not reach RoleList or the panel.
    const Json& role = held ? *held : s.currentPlayerInfo ? *s.currentPlayerInfo : Json();
    const DearPanel panel = dearPanel(number(role, "dear"));
    if (const auto bar = atAs<ui::LoadingBar>("des_layout/dear_layout/dearProgressBg/progressBar"))
        bar->setPercent(panel.percent);
    const ui::WidgetPtr lv = screen().at("des_layout/dear_layout/img_lv/atlas_1");
    const ui::WidgetPtr limit = screen().at("des_layout/dear_layout/img_lv/atlas_2");
    if (lv) lv->setText(std::to_string(panel.lv));
    if (limit) limit->setText(panel.limit);
    // Placed after both texts are set, because the widths depend on them. At scale 1 a level at x
    // 50, 20 wide and anchored at 0.5 ends at 60; a limit 30 wide with the same anchor then goes
    // to 75.
    if (lv && limit) {
        // The limit starts where the level ends, whatever the anchors.
        const double lvRight =
            lv->position().x + lv->contentSize().width * (1 - lv->anchorPoint().x) * lv->scaleX();
        limit->setPosition(lvRight + limit->contentSize().width * limit->anchorPoint().x *
                                         limit->scaleX(),
                           limit->position().y);
    }
}

// Fills in name, level, online mark, signature and voice button from the panel's record. It needs
// a current page as well as a shown record and leaves all as it was when either is missing.
void updateAttribute() {
    State& s = state();
    if (!isOpen() || !s.currentRole.info.is_object() || !s.currentPlayerInfo) return;
    const Json& record = *s.currentPlayerInfo;
    const std::string name = shownName(record);
    screen().setText("des_layout/dear_layout/lb_name", name);
    screen().setText("des_layout/lv_layout/lb_name", nameWithId(name, record));
    screen().setText("des_layout/lv_layout/lb_lv",
                     std::to_string(logic::countLv::getActiveLv(number(record, "activeExp")).lv));
    const bool online = flagField(record, "isLogin");
    screen().setShown("des_layout/img_bg/img_online", online);
    screen().setShown("des_layout/img_bg/img_offline", !online);
    const Json& sign = record.value("sign", Json());
    // Without a signature string the label keeps its present text.
    if (sign.is_string()) screen().setText("des_layout/img_bg/lb_theme", sign.get<std::string>());

    const ui::WidgetPtr voice = screen().at("des_layout/img_bg/btn_record");
    if (!voice) return;
    // Dim is the starting point, and only a voice file makes the button bright. It stays touchable
    // either way, so that a tap on a dim one can bring up the message in play or, on the own card,
    // a long press can record.
    voice->setBright(false);
    const Json& voiceFile = record.value("voiceFile", Json());
    if (voiceFile.is_string()) {
        voice->setBright(true);
        // Fetched now, so that it is there when the player taps play.
        const std::optional<std::string> local = localFileName(voiceFile);
        if (local && !logic::fileManager::state().hash.contains(*local))
            logic::fileManager::download(globals::state().downloadURL, *local, 0, 0);
    }
    voice->setTouchEnabled(true);
    voice->addTouchEventListener([](ui::TouchEvent event, const ui::Touch& touch) {
        onRecord(ui::touchEventName(event), touch);
    });
}

// Shows the blessing line and the wish slots. It takes the record as an argument because
// UPDATE_STONE_LIST passes a RoleList entry where refreshAllInfo passes the panel's record.
void updateSkill(const Json& record) {
    State& s = state();
    if (!isOpen() || !record.is_object()) return;
    const auto text = atAs<ui::Label>("des_layout/mohun_layout/layout/label");
    const ui::WidgetPtr frame = screen().at("des_layout/mohun_layout/layout");
    if (text) {
        // No value leaves the old line standing, while an empty string clears it.
        if (const std::optional<std::string> line = blessingText(record)) text->setText(*line);
    }
    // The function runs again on each stone event, and a second timer beside the first would roll
    // the text at double speed.
    if (s.textHandler) screen().life.timers.cancel(std::exchange(s.textHandler, 0));
    // Text that fits its frame stays still; the width is measured after the new text is set.
    if (text && frame && text->contentSize().width > frame->contentSize().width) {
        // The timer holds the widgets weakly, so it does not keep them alive, and a step that
        // finds one gone does nothing.
        const std::weak_ptr<ui::Label> weakText = text;
        const std::weak_ptr<ui::Widget> weakFrame = frame;
        s.textHandler = screen().life.every(
            [weakText, weakFrame](double) {
                const auto label = weakText.lock();
                const auto box = weakFrame.lock();
                if (!label || !box) return;
                label->setPosition(rollStep(label->position().x, label->contentSize().width,
                                            box->contentSize().width),
                                   label->position().y);
            },
            kRollInterval);
    }

    const std::optional<std::int64_t> charId = wholeField(record, "charId");
    const Json* role = charId && *charId != 0 ? userdata::roleByCharId(*charId) : nullptr;
    // Only a held role with an equipList has slots to show; for others the slots stay as they are.
    if (!role || !role->is_object() || !role->contains("equipList")) return;
    const std::vector<const Json*> slots = logic::countLv::slotsInOrder((*role)["equipList"]);
    for (int i = 1; i <= 4; ++i) {
        const std::string path = "des_layout/mohun_layout/wish_" + std::to_string(i);
        const auto slot = atAs<ui::ImageView>(path);
        if (!slot) continue;
        // Each slot is hidden and its label emptied before its entry is looked at, so an entry
        // that is missing or has no wish row leaves no old icon behind.
        slot->setVisible(false);
        screen().setText(path + "/label", "");
        // Slot numbers start at 1 and the list at 0. With two entries, slots 1 and 2 read indexes
        // 0 and 1, while 3 and 4 get null and stay hidden.
        const Json* entry =
            static_cast<std::size_t>(i) <= slots.size() ? slots[static_cast<std::size_t>(i - 1)]
                                                        : nullptr;
        if (!entry || !entry->is_object()) continue;
        const std::optional<std::int64_t> tid = wholeField(*entry, "tid");
        const common::template_::templateRow* wish = tid ? gamedata::row("wish", *tid) : nullptr;
        if (!wish) continue;
        slot->setVisible(true);
        slot->loadTexture("item/icon_type_" + wish->text("res") + ".png");
        if (const ui::WidgetPtr name = screen().at(path + "/label")) {
            name->setText(wish->text("name") + " lv" + std::to_string(number(*entry, "lv")));
            // Puts the label at the icon's right edge; the width is read after the texture is set.
            name->setPosition(slot->contentSize().width, name->position().y);
        }
    }
}

// Offers either the info button to a friend or the follow button to anyone else. Both are
// withdrawn first, so one at most is left. They lie outside the group, so calls for two groups
// with one record agree on them.
void updateFriendBtn(const std::string& group, const Json& record) {
    if (!isOpen()) return;
    screen().setOffered("des_layout/" + group + "/btn_friend", false);
    screen().setOffered("des_layout/btn_layout/btn_info", false);
    screen().setOffered("des_layout/btn_layout/btn_guanzhu", false);
    const std::optional<std::int64_t> person = personId(record);
    bool friendOf = false;
    // Two empty ids compare equal, so without this test a record that names nobody would match a
    // friend entry without a charId.
    if (person) {
        for (const auto& [key, entry] : userdata::data().friendList) {
            // Being in the list is not enough: the entry must also carry the isFriend flag.
            if (wholeField(entry, "charId") == person && flagField(entry, "isFriend"))
                friendOf = true;
        }
    }
    screen().setOffered(
        friendOf ? "des_layout/btn_layout/btn_info" : "des_layout/btn_layout/btn_guanzhu", true);
}

void updateBtn() {
    const State& s = state();
    if (!isOpen() || !s.currentPlayerInfo) return;
    const ui::WidgetPtr room = screen().at("des_layout/btn_layout/btn_room");
    if (!room) return;
    // Dimmed without a room, and still touchable: the tap says there is none.
    room->setBright(number(*s.currentPlayerInfo, "roomId") != 0);
}

// Opens a sub-screen in place of the present one; null closes it, which is how the sub-screens ask
// to be closed.
void createSubWidget(sceneManager::SubWidgetModule* m, std::vector<std::any> info) {
    State& s = state();
    // m is used right after this, so a null m relies on switchSub returning false.
    if (!rolePages::switchSub(s.subWidget, m, isOpen(), [] { createSubWidget(nullptr); }))
        return;
    // The parent is the card's own parent, so the sub-screen lies beside the card and does not go
    // with its root; exit has to close it separately.
    if (m->create) m->create(s.thisParent, Host{[] { createSubWidget(nullptr); }}, info);
}

// ---- The controls -------------------------------------------------------------------------------

namespace {

// The gift panel over the card for the receiver; a gift without a target counts for them.
void openGiftPanel(std::optional<std::int64_t> receiver) {
    State& s = state();
    // Remembered for giftGoesTo: a gift event without a target is counted for this person. With no
    // receiver it matches nobody.
    s.giftPanelFor = receiver;
    // Set before the panel is created, so the receiver is already there when the panel's create
    // runs.
    present::state().charId = receiver;
    createSubWidget(&present::module());
}

}  // namespace

void onPresent(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    // The receiver is the charId, which a record about a person who is not a held role need not
    // have; onGift takes the masterId instead.
    openGiftPanel(wholeField(state().currentRole.info, "charId"));
}

void onGift(const std::string& event) {
    if (event != "releaseUp" || !isOpen() || state().closing) return;
    openGiftPanel(wholeField(state().currentRole.info, "masterId"));
}

namespace {

// The common test of the buttons: only the release counts, and only while the card is open and not
// on its way out.
bool released(const std::string& event) {
    return event == "releaseUp" && isOpen() && !state().closing;
}
const Json& shownRecord() {
    // Static for the same reason as in firstArg: callers get a reference that has to outlive this
    // call. It reads as a record without fields.
    static const Json none;
    return state().currentPlayerInfo ? *state().currentPlayerInfo : none;
}

// The wish-skill screen as the card's sub-screen, for the role under the opening record's charId.
sceneManager::SubWidgetModule& wishSkillModule() {
    // Static, because State keeps a plain pointer to the module for as long as the sub-screen is
    // open.
    static sceneManager::SubWidgetModule m;
    m.create = [](const NodePtr& parent, const std::any&, const std::vector<std::any>& args) {
        const std::optional<Json> role = kit::argAt<Json>(args, 0);
        equip_mohunji2::Opener opener;
        opener.createSubWidgetNone = [] { createSubWidget(nullptr); };
        // Without a role in the arguments the screen is opened with an empty record.
        return equip_mohunji2::create(parent, std::move(opener), role.value_or(Json()));
    };
    m.exit = [] { equip_mohunji2::exit(); };
    return m;
}

}  // namespace

void onEdit(const std::string& event) {
    State& s = state();
    if (!released(event) || !s.textInput) return;
    // The label gives way to the box, which then shows the same text; the box's handler brings the
    // label back if the text ends up empty.
    screen().setShown("des_layout/img_bg/lb_theme", false);
    s.textInput->setVisible(true);
    s.textInput->setPosition(5, -20);
    s.textInput->openKeyboard();
}

// On another person's card a tap plays the voice. On the own card a short tap plays and a long
// press records: the press sets inRecord, so its release lands in the branch that stops and keeps
// the recording, while cancelUp throws it away.
void onRecord(const std::string& event, const ui::Touch& touch) {
    State& s = state();
    if (!isOpen() || s.closing) return;
    if (personKind(shownRecord()) != PersonKind::own) {
        if (event == "releaseUp") play();
        return;
    }
    if (s.inRecord) {
        if (event == "pushDown") AudioEngine::pauseMusic();
        if (event == "releaseUp") stopRecording(true);
        if (event == "cancelUp") stopRecording(false);
        return;
    }
    const std::optional<bool> held = tool::longPress(
        event, touch, s.recordPress,
        [](tool::LongPressInfo& info, const std::string&, const ui::Touch&) {
            // A press of a card that closed meanwhile records nothing.
            if (&info == state().recordPress.get()) startRecording();
        });
    // A long press that has begun a recording returned earlier on its release, so what arrives
    // here is a tap, unless longPress reports it as held.
    if (event == "releaseUp" && held != true) play();
}

// Turns the uploaded file's local name back into a file id, the reverse of localFileName. With #
// as separator, a#b#c becomes a/b/c.
void onUploadVoiceSucceed(const Json& record) {
    const Json fileName = record.is_object() ? record.value("fileName", Json()) : Json();
    const std::string local = fileName.is_string() ? fileName.get<std::string>() : std::string();
    const std::string& separator = deploy::state().splitURLChar;
    std::vector<std::string> parts;
    // An empty separator would be found at the same place forever, so the loop is not entered
    // then; no parts means no id.
    for (std::size_t start = 0; !separator.empty();) {
        const std::size_t end = local.find(separator, start);
        // For the last part end is npos, and substr cuts the oversized count to the rest of the
        // string.
        parts.push_back(local.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + separator.size();
    }
    Json id;  // none: the fields are cleared
    // A name that the separator does not split is not taken as an id, and the voice file is
    // cleared.
    if (parts.size() >= 2) {
        std::string joined = parts.front();
        for (std::size_t i = 1; i < parts.size(); ++i) joined += "/" + parts[i];
        id = joined;
    }
    auto& user = userdata::data().UserInfo;
    if (id.is_null()) {
        // The user's record loses the key, whereas the panel's record below gets a null; play
        // takes both for no recording.
        user.record.erase("voiceFile");
    } else {
        user.record["voiceFile"] = id;
    }
    State& s = state();
    // The user data above is updated even when the card was closed during the upload; only the
    // panel needs an open card.
    if (!isOpen() || !s.currentPlayerInfo) return;
    (*s.currentPlayerInfo)["voiceFile"] = id;
    if (const ui::WidgetPtr voice = screen().at("des_layout/img_bg/btn_record")) {
        voice->setBright(!id.is_null());
        voice->setTouchEnabled(true);
    }
}

void onFollow(const std::string& event) {
    if (!released(event)) return;
    if (const std::optional<std::int64_t> person = personId(shownRecord()))
        core::call(logic::interface::follow, *person);
}

void onInfo(const std::string& event) {
    if (!released(event)) return;
    infoAlert::create(shownRecord());
}

void onChat(const std::string& event) {
    if (!released(event)) return;
    // A missing dear counts as 0 and is refused as well; 99 is still refused, 100 is let through.
    if (number(shownRecord(), "dear") < 100) {
        alert::create("亲密度达到" + std::to_string(100) + "之后才能私聊哦~");
        return;
    }
    // The chat lies over the card and leaves it as it was when it closes.
    privateChat::create(state().thisParent, [] {}, shownRecord());
}

void onRoom(const std::string& event) {
    if (!released(event)) return;
    const std::int64_t room = number(shownRecord(), "roomId");
    // No roomId and a roomId of 0 mean the same here. The button is dimmed but touchable in that
    // case, so this message can be reached.
    if (room == 0) {
        alert::create("尚未开通房间");
        return;
    }
    // The card keeps its gifts and downloads until the room entry succeeds and closes it with
    // exit(true); a refused entry leaves it as it was.
    logic::roomAction::join(room);
}

void onWishSkill(const std::string& event) {
    if (!released(event)) return;
    // Sent before the role is looked up, so the guide hears of the tap even when no screen opens.
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kWishSkillStep));
    // Taken from the record the card was opened with, which a page turn or a summary does not
    // change.
    const std::optional<std::int64_t> charId = wholeField(state().data, "charId");
    const Json* role = charId ? userdata::roleByCharId(*charId) : nullptr;
    if (!role) {
        core::print("roleinfo2: no held role for the wish skills of", state().data);
        return;
    }
    // The entry is copied into the arguments, where wishSkillModule reads it as argument 0. The
    // screen's own entrance runs after this, since it has to exist first.
    createSubWidget(&wishSkillModule(), {*role});
    equip_mohunji2::onEnter();
}

void onEnergy(const std::string& event) {
    if (!released(event)) return;
    alert::Options options;
    options.okStr = "确认";
    options.cancelStr = "返回";
    // Passes the event name that onPresent accepts. onPresent also checks again for an open card,
    // as the dialog may outlast it.
    options.okFunc = [] { onPresent("releaseUp"); };
    options.cancelFunc = [] {};
    alert::create("是否使用恢复类道具恢复能量？", std::move(options));
}

void onPictures(const std::string& event) {
    if (!released(event)) return;
    // Static so that the pointer kept in State stays good after this handler returns.
    static sceneManager::SubWidgetModule pictures;
    pictures.create = [](const NodePtr& parent, const std::any&, const std::vector<std::any>&) {
        return xingxiang_setting::create(parent, {[] { createSubWidget(nullptr); }});
    };
    pictures.exit = [] { xingxiang_setting::exit(); };
    createSubWidget(&pictures);
}

void onGold(const std::string& event) {
    if (released(event)) goldExchange::create();
}

void onDiamond(const std::string& event) {
    if (released(event)) buyDiamond::create();
}


// The argument is not used: the result is always the player's own record with index 1. It asks for
// no summary, so the card shows it at once.
Json getRoleInfoByIndex(int) {
    const auto& user = logic::userdata::data().UserInfo;
    Json record{{"roleName", user.name()}, {"roleTid", user.tid()},   {"tid", user.tid()},
                {"masterId", user.id()},   {"index", 1},              {"isLogin", 1},
                {"needGetSimpleUserInfo", false}};
    copyOwnFields(record);
    // Stays 0 when no badge is worn or the worn one is not in BadgeList; exp and breakTime are
    // added only if the badge has them.
    record["badgeTid"] = 0;
    if (const std::int64_t badgeId = user.badgeId(); badgeId > 0) {
        const auto& badges = logic::userdata::data().BadgeList;
        const auto found = badges.find(badgeId);
        if (found != badges.end() && found->second.is_object()) {
            const Json& badge = found->second;
            record["badgeTid"] = badge.value("tid", Json(0));
            if (badge.contains("exp")) record["badgeExp"] = badge["exp"];
            if (badge.contains("breakTime")) record["badgeBreakTime"] = badge["breakTime"];
            record["badgeInfo"] = badge;
        }
    }
    return record;
}

// Builds the opening record for an id. The player's own is complete. A person who is not held gets
// just a masterId and the request for a summary. A held role gets its charId as well, which the
// wish-skill screen and the gift handlers look for.
Json getRoleInfoByIndex2(std::int64_t charId) {
    const auto& user = logic::userdata::data().UserInfo;
    // 0 is no character: a stray RoleList entry under it is no recruited role.
    const Json* role = charId != 0 ? logic::userdata::roleByCharId(charId) : nullptr;
    if (charId != 0 && charId == user.id()) {
        Json record{{"index", charId},  {"roleTid", user.tid()},    {"isLogin", 1},
                    {"masterId", charId}, {"roleName", user.name()}, {"badgeTid", 0}};
        copyOwnFields(record);
        return record;
    }
    if (!role) return Json{{"masterId", charId}, {"needGetSimpleUserInfo", true}};
    Json record{{"index", charId}, {"masterId", charId}, {"charId", charId},
                {"needGetSimpleUserInfo", true}, {"badgeTid", 0}};
    if (role->is_object()) {
        record["roleTid"] = role->value("tid", Json());
        record["roleId"] = role->value("id", Json());
    }
    return record;
}

// Tells whose card it is, by masterId or else charId. Held roles are tested before the player, so
// an id that is both counts as a held role. The entry's own charId is compared, not its key in the
// list. A record without an id is about somebody else.
PersonKind personKind(const Json& record) {
    std::optional<std::int64_t> id = wholeField(record, "masterId");
    if (!id) id = wholeField(record, "charId");
    if (id && *id != 0) {
        for (const auto& [charId, role] : logic::userdata::data().RoleList) {
            if (role.is_object() && wholeField(role, "charId") == *id) {
                return PersonKind::recruitedRole;
            }
        }
    }
    if (id && *id == logic::userdata::data().UserInfo.id()) return PersonKind::own;
    return PersonKind::other;
}

// How far down onPicture slides the panel; a taller panel has to go further to be out of the way.
int showHeight(PersonKind kind) {
    switch (kind) {
        case PersonKind::recruitedRole: return 260;
        case PersonKind::own: return 110;
        case PersonKind::other: return 100;
    }
    // Reached only by a value outside the three kinds, which then takes the same height as other.
    return 100;
}

// What a gift adds to the closeness: the item's dear times the number given, with a missing number
// counting as 0. An unknown item also gives 0, at which onChangeDear stops.
std::int64_t giftDear(const Json& gift) {
    const std::optional<std::int64_t> giftId = wholeField(gift, "giftId");
    const common::template_::templateRow* item =
        giftId ? common::template_::gamedata::row("item", *giftId) : nullptr;
    if (!item) {
        common::system::core::print("roleinfo2: no item row for the gift",
                                    gift.is_object() ? gift.value("giftId", Json()) : Json());
        return 0;
    }
    const std::int64_t base = item->integer("dear") * wholeField(gift, "num").value_or(0);
    const auto& room = logic::userdata::data().currentRoom;
    const std::optional<std::int64_t> giver = wholeField(gift, "charId");
    const std::optional<std::int64_t> target = wholeField(gift, "targetCharId");
    // The higher rate needs a giver on the guard list of the current room and a gift meant for
    // that room: either it names no target or the target is the room's id.
    const bool guarded = room && giver && room->guardList.count(*giver) > 0 &&
                         (!target || *target == room->id);
    // 1.2 in whole numbers, so that 3 x 7 gives 25 and not a rounding below it.
    return guarded ? base * 12 / 10 : base;
}

// A named target decides alone. Only without one does the open gift panel's receiver count, and an
// empty receiver never equals an id.
bool giftGoesTo(const Json& gift, std::int64_t shownId, std::optional<std::int64_t> panelTarget) {
    if (const std::optional<std::int64_t> target = wholeField(gift, "targetCharId")) {
        return *target == shownId;
    }
    return panelTarget == shownId;
}

// Works out level, bar and limit text for a closeness value. The limit is the number of rows in
// the dear table, so 30 rows give "/30". Where the level has no span the bar is full.
DearPanel dearPanel(std::int64_t dear) {
    const logic::countLv::levelResult level = logic::countLv::getDearLv(dear);
    const common::template_::Table* table = common::template_::gamedata::table("dear");
    DearPanel panel;
    panel.lv = level.lv;
    panel.percent = level.span > 0 ? std::min(100.0, 100.0 * static_cast<double>(level.into) /
                                                         static_cast<double>(level.span))
                                   : 100.0;
    panel.limit = "/" + std::to_string(table ? table->size() : 0);
    return panel;
}

// The first key that holds a string wins, even if that string is empty; later keys are tried only
// when it is missing or of another type.
std::string shownName(const Json& record) {
    if (!record.is_object()) return "";
    for (const char* key : {"name", "charName", "roleName"}) {
        const Json& value = record.value(key, Json());
        if (value.is_string()) return value.get<std::string>();
    }
    return "";
}

std::string nameWithId(const std::string& name, const Json& record) {
    // charId goes before masterId here, the other way round than in personId. With neither, the
    // brackets stay and hold no number.
    std::optional<std::int64_t> id = wholeField(record, "charId");
    if (!id) id = wholeField(record, "masterId");
    return name + "  [id:" + (id ? std::to_string(*id) : std::string()) + "]";
}

// Has three results for updateSkill: a text to show, an empty string that clears the line, and no
// value, which leaves the line alone. The last comes when the role has no singleBuff or no
// template is found.
std::optional<std::string> blessingText(const Json& record) {
    const std::optional<std::int64_t> tid = wholeField(record, "tid");
    if (!tid) return "";
    const common::template_::templateRow* role = common::template_::gamedata::row("role", *tid);
    if (!role) {
        common::system::core::print("roleinfo2: no role template", *tid, "; template 1 is read");
        role = common::template_::gamedata::row("role", 1);
    }
    if (!role || role->integer("singleBuff") == 0) return std::nullopt;
    const common::template_::templateRow* buff =
        common::template_::gamedata::row("buff", role->integer("singleBuff"));
    if (!buff) return "";
    return buff->text("name") + "：" + buff->text("description");
}

// One step of the rolling text. A label 300 wide in a frame of 200 goes from 200 down by 2 each
// time; at -300 it still moves, to -302, and the next step puts it back at 200. A start outside
// this range also jumps to the frame's right edge.
double rollStep(double x, double labelWidth, double frameWidth) {
    if (x >= -labelWidth && x <= frameWidth) return x - 2;
    return frameWidth;
}

// Turns a file id with slashes into the name used on disk: with # as separator, a/b/c becomes
// a#b#c. An id without a slash names no file. Callers take an empty result as a reason to stop
// quietly.
std::optional<std::string> localFileName(const Json& fileId) {
    if (!fileId.is_string()) return std::nullopt;
    const std::string id = fileId.get<std::string>();
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = id.find('/', start);
        parts.push_back(id.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (parts.size() < 2) return std::nullopt;
    std::string local = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) local += deploy::state().splitURLChar + parts[i];
    // A name the file manager refuses is dropped here, before it can be used for a table entry, a
    // path or a download.
    if (!logic::fileManager::safeName(local, "roleinfo2: a file id")) return std::nullopt;
    return local;
}

// Puts State back to its starting values without what exit does for the outside: no signature is
// sent, no event pushed and no opener told. A field added to State needs a line here as well as in
// exit.
void reset() {
    State& s = state();
    rolePages::forgetOpening(s, screen());
    s.isPage = s.isChat = s.onlyWidget = false;
    s.sizeAdd = 0;
    s.pages.clear();
    s.totalPage = s.currentPage = 0;
    s.currentRole = {};
    s.currentPlayerInfo.reset();
    s.isShow = true;
    s.showHeight = kFirstShowHeight;
    s.PlayerHead = nullptr;
    s.textHandler = 0;
    s.textInput = nullptr;
    s.inRecord = false;
    s.recordPress = std::make_shared<tool::LongPressInfo>();
    s.recordBar = 0;
    s.stopListener.reset();
    s.subWidget = nullptr;
    s.afterEnter = {};
    s.giftPanelFor.reset();
    s.closing = false;
    s.widget = {};
    s.summaryWait = {};
    // Undoes a request that was put in place through summaryRequest.
    summaryRequest() = sharedRequest();
}

TAVO_RESET(reset);

}  // namespace scene::roleinfo2
