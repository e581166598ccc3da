/*
 * Carries one follow offer from its opening checks to its continuation, over a single shared
 * State. create turns away an id that offerShows rejects, ends an earlier offer, opens the popup,
 * registers an exit with the scene manager, asks for the profile summary and starts listening for
 * the follow's answers. showProfile fills the popup and keeps the record that onOk needs to send
 * the follow. Cancel, OK without a profile, the closing of the answer's alert and the leaving of
 * the scene all meet in exit, where the `open` flag lets just the first of them through.
 */
#include "scene/friendadd.h"

#include <utility>

#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/kit_screen.h"
#include "scene/sceneManager.h"
#include "scene/tool_effect.h"
#include "scene/tool_remote.h"

namespace scene::friendadd {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using common::template_::wholeField;
using tool::WidgetDesc;

struct State {
    std::int64_t friendId = 0;
    bool isFriend = false;
    // exit leaves this in place; it is emptied by reset and by a create that gets past its checks,
    // so one player's profile is not taken for the next one's.
    std::optional<Json> friendData;
    std::function<void()> func;
    bool open = false;  // from a shown offer until its exit
    kit::Popup popup;
    kit::ScreenLife follow;  // the follow answer's listeners: they outlive the popup
    // The offer's end when the running scene is left, also after the popup has gone.
    sceneManager::SubSceneModule pending;
};

State& state() { return kit::stateOf<State>(); }

// The offer shows for a player the player neither has as a friend nor follows.
bool offerShows(std::int64_t id) {
    // The id 0 that State starts with, and that reset restores, fails the first test, so create
    // without a player set goes straight to its continuation.
    const logic::userdata::UserData& data = logic::userdata::data();
    return id > 0 && !data.friendList.contains(id) && !data.attentionList.contains(id);
}

// Reads a field as display text whatever its JSON type: a string comes without quotes, the number
// 12 becomes "12", and a missing or null field becomes "".
std::string textOf(const Json& record, const char* key) {
    const Json value = record.value(key, Json());
    if (value.is_string()) return value.get<std::string>();
    return value.is_null() ? "" : value.dump();
}

void setText(const char* path, const std::string& text) {
    if (const ui::WidgetPtr w = kit::need(state().popup.widget, path)) w->setText(text);
}

void hide(const char* path) {
    if (const ui::WidgetPtr w = kit::need(state().popup.widget, path)) w->setVisible(false);
}

// Stores the record before the popup check, because onOk takes the id to follow from it. Number
// fields that do not read count as 0, so the labels then show 0 fans and the level belonging to 0
// experience.
void showProfile(const Json& summary) {
    State& s = state();
    s.friendData = summary;
    if (!kit::isOpen(s.popup)) return;
    setText("add_bg/name", textOf(summary, "charName"));
    setText("add_bg/fans", std::to_string(wholeField(summary, "fansCount").value_or(0)));
    setText("add_bg/lv", std::to_string(logic::countLv::getActiveLv(
                             wholeField(summary, "activeExp").value_or(0)).lv));
    const Json sign = summary.value("sign", Json());
    // An empty or missing signature leaves the label with the text it already has.
    if (sign.is_string() && !sign.get<std::string>().empty())
        setText("add_bg/message", sign.get<std::string>());
    for (const char* charmPart : {"add_bg/charm", "add_bg/charm_img", "add_bg/atlas_num",
                                  "add_bg/img_star"})
        hide(charmPart);
    if (auto head = std::dynamic_pointer_cast<ui::ImageView>(
            kit::need(s.popup.widget, "add_bg/panel/head"))) {
        tool::loadRemoteImage(s.popup.life.listeners, head, s.friendId);
    }
}

// Once OK has closed the popup, closing this alert is what leads to exit and so to the
// continuation; without cancelFunc the offer would stay open until the scene is left.
void answerAlert(const std::string& text) {
    alert::Options options;
    options.cancelFunc = [] { exit(); };
    alert::create(text, std::move(options));
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("layout", WidgetDesc::of("ImageView"));
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel.add("panel", WidgetDesc::of("Layout").add("head", WidgetDesc::of("ImageView")));
    for (const char* label : {"name", "fans", "message", "charm"})
        panel.add(label, WidgetDesc::of("Label"));
    panel.add("lv", WidgetDesc::of("LabelAtlas"));
    panel.add("atlas_num", WidgetDesc::of("LabelAtlas"));
    panel.add("charm_img", WidgetDesc::of("ImageView"));
    panel.add("img_star", WidgetDesc::of("ImageView"));
    panel.add("cancel_btn", WidgetDesc::of("Button").func(kit::onRelease(onBack)));
    panel.add("ok_btn", WidgetDesc::of("Button").func(kit::onRelease(onOk)));
    root.add("add_bg", std::move(panel));
    return root;
}

// Reads the panel's resting place before moving it, since both the start and the target derive
// from it: a panel resting at y 480 starts at 430, fully transparent, and the move and the fade
// bring it back to 480 over the same 0.3 s.
void slideIn(const platform::engine::NodePtr& panel) {
    const platform::engine::Vec2 place = panel->position();
    panel->setPosition(place.x, place.y - kEnterRise);
    panel->setOpacity(0);
    tool::createEffect(tool::Effect::move, kit::effect().time(kEnterSeconds).to(place.x, place.y),
                       panel);
    tool::createEffect(tool::Effect::fadeTo, kit::effect().time(kEnterSeconds).opacity(255), panel);
}

}  // namespace

std::int64_t& friendId() { return state().friendId; }
bool& isFriend() { return state().isFriend; }
const std::optional<Json>& friendData() { return state().friendData; }

platform::engine::NodePtr create(std::function<void()> done) {
    State& s = state();
    if (!offerShows(s.friendId)) {
        if (done) done();
        return nullptr;
    }
    // Must come before the new continuation is stored: exit runs whatever `func` holds, so the
    // earlier offer would otherwise use up the new caller's continuation.
    exit();
    if (!sceneManager::runningSceneHasRoot()) {
        if (done) done();
        return nullptr;
    }
    s.func = std::move(done);
    s.friendData.reset();
    s.popup.layout = kLayout;
    s.popup.name = "friend_add";
    s.popup.z = kZOrder;
    s.popup.panel = "add_bg";
    s.popup.panelEntrance = slideIn;
    const platform::engine::NodePtr root = kit::open(s.popup, tree());
    if (!root) {
        exit();
        return nullptr;
    }
    s.open = true;
    s.pending.exit = [] { exit(); };
    sceneManager::addSubScene(s.pending, kZOrder);
    // Only the summary of this offer's player fills it.
    const std::int64_t id = s.friendId;
    // Without a summary nothing is stored, `friendData` stays empty and the OK button then acts as
    // a cancel.
    s.popup.life.requestSummary(id, [](const std::optional<Json>& summary) {
        if (summary) showProfile(*summary);
    });
    s.follow.listen("ON_FOLLOW", [](const std::vector<Json>&) { onFollow(); });
    s.follow.listen("ON_FOLLOW_FAILED", [](const std::vector<Json>& args) {
        const Json text = args.empty() ? Json() : args.front();
        onFollowFailed(text.is_string() ? text.get<std::string>() : text.dump());
    });
    return root;
}

void exit() {
    State& s = state();
    if (!s.open) return;
    // Cleared before the teardown, so a call that comes back here from the scene manager, the
    // alert or the continuation returns at the check above.
    s.open = false;
    s.follow.exit();
    kit::close(s.popup);
    sceneManager::removeSubScene(s.pending);
    // The continuation is taken out of the state before it runs, so it runs once and may itself
    // call create, whose new continuation is then not overwritten.
    if (const std::function<void()> func = std::exchange(s.func, {})) func();
}

platform::engine::NodePtr this_() { return state().popup.root; }
WidgetDesc& widget() { return state().popup.widget; }

void onBack() { exit(); }

void onOk() {
    State& s = state();
    if (!s.open) return;
    if (!s.friendData) {
        // No profile yet: nothing to follow, so the offer ends as a cancel does.
        exit();
        return;
    }
    // Only the popup goes here. `open` stays true, because onFollow and onFollowFailed ignore
    // answers once it is false, and the continuation waits for exit after the answer's alert.
    kit::close(s.popup);
    if (const std::optional<std::int64_t> id = wholeField(*s.friendData, "charId"))
        core::call(logic::interface::follow, *id);
}

void onFollow() {
    if (state().open) answerAlert(kFollowedText);
}

void onFollowFailed(const std::string& text) {
    if (state().open) answerAlert(text);
}

void reset() {
    // A reset runs no continuation: its opener is reset too.
    state().func = {};
    exit();
    State& s = state();
    s.friendId = 0;
    s.isFriend = false;
    s.friendData.reset();
    s.pending = {};
}

TAVO_RESET(reset);

}  // namespace scene::friendadd
