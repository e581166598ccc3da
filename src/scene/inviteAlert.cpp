/*
 * Shows one team invitation at a time, either as an invited form to accept or refuse, or as a
 * waiting form with a countdown and a withdraw button. create checks the record, fills the shared
 * State, puts the popup up and lets showInfo choose the form; the button handlers and two listened
 * events then work on that State. Accepting passes a stamina check before the answer goes out. The
 * handlers here close the popup through exit, which clears the invitation, so whatever needs the
 * record must run before it.
 */
#include "scene/inviteAlert.h"

#include <cmath>
#include <optional>
#include <utility>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "client/popup.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/kit.h"

namespace scene::inviteAlert {
namespace {

namespace core = common::system::core;
namespace iface = logic::interface;
namespace action = platform::engine::action;
namespace ui = platform::engine::ui;
using logic::userdata::data;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/invite_alert";
constexpr std::int64_t kHalfCost = 2;  // the bonus kind that halves the stamina cost

State& mutableState() {
    static State s;
    return s;
}

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// The exit hook is set on first use, and create and exit hand this same module to putUp and
// takeDown.
sceneManager::SubSceneModule& module() {
    static sceneManager::SubSceneModule m;
    if (!m.exit) m.exit = [] { exit(); };
    return m;
}

// One static handler, so the one create registers is the one exit removes.
const backList::backHandler& backHandler() {
    static const backList::backHandler handler = kit::onRelease([] { exit(); });
    return handler;
}

WidgetDesc tree() {
    WidgetDesc box = WidgetDesc::of("ImageView");
    box.add("lb_content", WidgetDesc::of("Label"))
        .add("lb_time", WidgetDesc::of("Label"))
        .add("ok_btn", WidgetDesc::of("Button").func(kit::onRelease(onOk)))
        .add("cancel_btn", WidgetDesc::of("Button").func(kit::onRelease(onCancel)))
        .add("unInvite_btn", WidgetDesc::of("Button").func(kit::onRelease(onUnInvite)));
    return WidgetDesc::root().add("img_bg", std::move(box));
}

// Null while the popup is closed, so callers test the widget instead of the popup's state.
ui::WidgetPtr at(const char* path) {
    if (!mutableState().this_) return nullptr;
    return kit::need(mutableState().widget, path);
}

void showAndEnable(const char* path, bool on) {
    if (const ui::WidgetPtr w = at(path)) {
        w->setVisible(on);
        w->setTouchEnabled(on);
    }
}

// A numeric name is turned into text; null or any other kind gives an empty string.
std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return core::numberText(value.get<double>());
    return "";
}

// Null both for an id that is not a whole number and for one without a row.
const common::template_::templateRow* pointRow(const Json& pveId) {
    const std::optional<std::int64_t> id = common::template_::wholeNumber(pveId);
    return id ? common::template_::gamedata::row("battlePoint", *id) : nullptr;
}

// Team 8's four badge ids and its blessing role (its first role), as every answer carries them.
struct CoupeTeam {
    Json badges = Json::array({0, 0, 0, 0});
    Json role = 0;
};

// Starts from zeros and overwrites what the team record holds: a badgeList of [11, 12] gives [11,
// 12, 0, 0], and a fifth entry is dropped. A missing team or list keeps the zeros.
CoupeTeam coupeTeam() {
    CoupeTeam team;
    const auto found = data().newTeamList.find(8);
    if (found == data().newTeamList.end() || !found->second.is_object()) return team;
    const Json badges = found->second.value("badgeList", Json());
    if (badges.is_array()) {
        for (std::size_t i = 0; i < 4 && i < badges.size(); ++i) team.badges[i] = badges[i];
    }
    const Json roles = found->second.value("roleList", Json());
    if (roles.is_array() && !roles.empty()) team.role = roles[0];
    return team;
}

// Code 0 accepts (onOk) and 1 refuses (onCancel). The inviter's charId is read from the stored
// invitation, which is a record only while the popup is open, so callers check isOpen first.
void answer(int code) {
    const CoupeTeam team = coupeTeam();
    core::call(iface::reposeCoupePve, mutableState().coupeInvite.value("charId", Json()), code,
               team.badges, team.role);
}

// One tick of the waiting form: the time left, then the next tick a second later; at 0 the
// invitation is cancelled once and the popup waits for the server's cancellation.
void showTime() {
    State& s = mutableState();
    if (const ui::WidgetPtr label = at("img_bg/lb_time"))
        label->setText("响应时间 " + battlequest::timeFormate(s.time));
    // The text is set before the decrement, so 0 is shown too: from 3 the label reads 3, 2, 1, 0,
    // and the cancellation goes out with the 0, three seconds after the first tick.
    if (s.time > 0) {
        --s.time;
        life().once(showTime, 1);
        return;
    }
    core::call(iface::cancelCoupePve);
}

// Hides the time label first, so only the waiting form shows it. A type other than the two known
// ones changes nothing more, and an invited form whose point has no row keeps the layout's own
// text.
void showInfo() {
    State& s = mutableState();
    if (const ui::WidgetPtr time = at("img_bg/lb_time")) time->setVisible(false);
    const ui::WidgetPtr content = at("img_bg/lb_content");
    const std::string name = textOf(s.coupeInvite.value("charName", Json()));
    if (s.showtype == kInvited) {
        if (const auto* point = pointRow(s.coupeInvite.value("pveId", Json())); point && content) {
            content->setText("玩家 『" + name + "』 向您发起关卡 『" + point->text("name") +
                             "』 的组队邀请，是否接受邀请？");
        }
        return;
    }
    if (s.showtype != kWaiting) return;
    if (const ui::WidgetPtr time = at("img_bg/lb_time")) time->setVisible(true);
    showAndEnable("img_bg/ok_btn", false);
    showAndEnable("img_bg/cancel_btn", false);
    showAndEnable("img_bg/unInvite_btn", true);
    if (content) content->setText("已向玩家 『" + name + "』 发起组队请求，正在等待对方回应");
    // The first tick runs at once, so the label is filled before the first second passes.
    showTime();
}

// The message is delayed through core and not through life(), which exit has just ended.
void onCancelCoupe() {
    exit();
    // The handler shows the same text; the one message box holds one text, so one box shows.
    core::performWithDelay([] { popup::messageBox(kCancelledText); }, 0);
}

}  // namespace

const State& state() { return mutableState(); }

bool isOpen() { return mutableState().this_ != nullptr; }

// The cost of entering the point, halved when a running bonus of the halving kind covers it. An
// unknown point costs 0, so it does not block accepting.
double staminaNeeded(const Json& pveId) {
    const auto* point = pointRow(pveId);
    if (!point) {
        core::print("inviteAlert: point", pveId, "has no row; no stamina is asked");
        return 0;
    }
    const logic::userdata::PveSpecialInfo& special = data().pveSpecialInfo;
    const std::optional<std::int64_t> id = common::template_::wholeNumber(pveId);
    const auto kind = id ? special.point.find(*id) : special.point.end();
    // A bonus counts only while its period lasts: after it the server asks the full cost.
    const bool halved = kind != special.point.end() && kind->second == kHalfCost &&
                        special.expireTime &&
                        core::getSyncedTime() * 1000 <= static_cast<double>(*special.expireTime);
    return logic::countLv::staminaCost(point->integer("loss"), halved);
}

NodePtr create(const Json& coupeInvite, int type) {
    if (!coupeInvite.is_object()) {
        if (!coupeInvite.is_null())
            core::print("inviteAlert: the invitation is not a record, ignored", coupeInvite);
        return nullptr;
    }
    // An open popup is closed before State is refilled, since exit clears the invitation and the
    // type.
    if (isOpen()) exit();
    if (!sceneManager::runningSceneHasRoot()) {
        core::print("inviteAlert: no scene runs; the invitation is not shown");
        return nullptr;
    }
    State& s = mutableState();
    s.coupeInvite = coupeInvite;
    s.showtype = type;
    s.time = kCountdownSeconds;
    s.widget = tree();
    s.this_ = alert::putUp(kLayout, "invite_alert", s.widget, module(), kZOrder);
    life().attach(s.this_);
    // The entrance: the whole popup fades in while its box swells and settles.
    s.this_->setOpacity(0);
    s.this_->runAction(action::fadeIn(0.5));
    if (const ui::WidgetPtr box = at("img_bg")) {
        box->runAction(action::sequence({action::scaleTo(0.1, 1.2), action::scaleTo(0.05, 1)}));
    }
    // Must come before showInfo, which turns this button back on for the waiting form.
    showAndEnable("img_bg/unInvite_btn", false);
    showInfo();
    backList::setBackScene(backHandler());
    life().listen("ON_CANCEL_COUPE", [](const std::vector<Json>&) {
        if (isOpen()) onCancelCoupe();
    });
    life().listen("ON_INVITE_ALERT_EXIT", [](const std::vector<Json>&) { exit(); });
    return s.this_;
}

// Safe to call twice: once this_ is empty, only the life and the countdown are reset.
void exit() {
    State& s = mutableState();
    // Also while closed: the countdown starts again from 30 and nothing of an opening is left.
    life().exit();
    s.time = kCountdownSeconds;
    if (!s.this_) return;
    // The entrance runs as node actions, so there is no timer handle to give takeDown.
    std::optional<platform::engine::TimerHandle> noEntrance;
    alert::takeDown(s.this_, s.widget, noEntrance, module());
    s.this_.reset();
    s.coupeInvite = Json();
    s.showtype = 0;
    backList::removeList(backHandler());
}

void onOk() {
    if (!isOpen()) return;
    // Worked out at each press, so a bonus that ends while the popup is open no longer lowers the
    // cost.
    const double need = staminaNeeded(mutableState().coupeInvite.value("pveId", Json()));
    const logic::userdata::UserInfoRecord& info = data().UserInfo;
    const std::int64_t level = logic::countLv::getActiveLv(info.activeExp()).lv;
    const logic::countLv::staminaDecision decision =
        logic::countLv::staminaCheck(need, info.active(), logic::countLv::staminaCap(level));
    switch (decision.step) {
        case logic::countLv::staminaStep::go:
            // The popup stays: the server's answer closes it.
            answer(0);
            return;
        // Only the text is shown; no answer is sent and the invitation stays open.
        case logic::countLv::staminaStep::levelUp:
            alert::create(decision.text);
            return;
        case logic::countLv::staminaStep::offerPurchase: {
            alert::Options offer;
            // A frame later: the message box has closed by then.
            offer.okFunc = [] {
                // The popup may close during that frame, so isOpen is asked again before buying.
                life().once([] {
                    if (isOpen()) buy();
                }, 0);
            };
            offer.okStr = "购买活力";
            offer.cancelStr = "取消";
            alert::create(decision.text, std::move(offer));
            return;
        }
    }
}

void buy() { battleChapter::buy(); }

void onCancel() {
    if (!isOpen()) return;
    // The answer goes first, because exit clears the record that holds the charId.
    answer(1);
    exit();
}

// Withdraws the sender's own invitation with the same call the countdown makes at 0, but closes at
// once instead of waiting for the server.
void onUnInvite() {
    if (!isOpen()) return;
    core::call(iface::cancelCoupePve);
    exit();
}

void reset() {
    // Must precede the fresh State: with this_ already empty, exit would return before taking the
    // popup down.
    exit();
    mutableState() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::inviteAlert
