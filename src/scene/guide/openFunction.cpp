/*
 * Decides for each guide step whether a control is shown, greyed, hidden or pointed at, and marks
 * the step finished once the player has done it. Checks enter through `checkAndShowFunction`,
 * which tests the step's condition against player data and then works on the given control or,
 * without one, runs a dialogue, a spotlight chain, a gift request or a plain completion. Most
 * steps wait on a click event of their own; completing one pushes a refresh event, whose cascade
 * reports the step and marks its followers. The finish list in `guide::core` is the shared record
 * of progress, while the chain on screen and the cascade listener live in one local state. `load`
 * must have run before a refresh event is pushed, since it registers the cascade.
 */
#include "scene/guide/openFunction.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "client/deploy.h"
#include "common/system/core.h"
#include "common/template/data/clipGuide.h"
#include "common/template/data/openFunction_new.h"
#include "common/template/gamedata.h"
#include "scene/guide/core.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/guideUpload.h"
#include "logic/interface.h"
#include "logic/shader.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/widget.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/chat.h"
#include "scene/guideDialogue.h"
#include "scene/tool_guide.h"

namespace guide::openFunction {

namespace {

namespace sys = common::system::core;
namespace steps = common::template_::data::openFunction_new;
namespace clipGuide = common::template_::data::clipGuide;
namespace gamedata = common::template_::gamedata;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace event = logic::event;
using common::template_::Table;
using common::template_::templateRow;
using logic::userdata::data;

// Carries the id of a completed step as its first argument; `cascade` listens to it. `kChange` has
// no argument and follows once the followers are marked, so its listeners see the finish list
// after the update.
constexpr const char* kRefresh = "REFRESH_OPEN_FUNCTION";
constexpr const char* kChange = "OPEN_FUNCTION_CHANGE";
// The user-data key under which a control carries its `guideRecord`, so the record is found
// through the control and needs no separate registry.
constexpr const char* kGuideKey = "guideRecord";
// A whispered line of a spotlight chain closes by itself after this long.
constexpr double kWhisperSeconds = 3;

// The spotlight chain on screen: one at a time, like the dialogue box.
struct Chain {
    // Copied out of the table when the chain starts; an empty list is allowed and ends the chain
    // at once.
    std::vector<scene::tool::ClipGuideRow> rows;
    int64_t stepId = 0;
    // Index of the row to show next, so the row on screen is `next - 1`. `rowDone` relies on this
    // to tell a current callback from a late one.
    std::size_t next = 0;
    engine::NodeWeak overlay;
    // 0 means no whisper timer is pending. The timer's own callback sets it back to 0 before going
    // on, so `closeChain` does not unschedule a handle that has already fired.
    engine::TimerHandle timer = 0;
};

struct State {
    // Empty until `load` registers the cascade; kept so that `reset` takes off this one listener
    // and leaves other listeners of the refresh event alone.
    event::ListenerRef cascade;
    // The control whose guide overlay waits for it to come into view (the toolkit keeps one).
    engine::NodeWeak retryFor;
    // The reference that keeps the chain alive between rows. Tap and timer callbacks hold weak
    // pointers and are compared with this one, so replacing or clearing it makes the callbacks of
    // the old chain do nothing.
    std::shared_ptr<Chain> chain;
};

State& state() {
    static State s;
    return s;
}

// One event name per step, for example `CLICK_OPEN_FUNCTION_205` for step 205. What the event does
// depends on the listener armed last: it completes the step, or shows the prompt of a step that is
// still locked.
std::string clickEvent(int64_t id) { return "CLICK_OPEN_FUNCTION_" + std::to_string(id); }

const Table* stepTable() { return gamedata::table("openFunction_new"); }

// Null both for a missing table and for an unknown id. Listeners look the row up again by id when
// they run instead of holding a row pointer.
const templateRow* stepRow(int64_t id) {
    const Table* table = stepTable();
    return table ? table->find(id) : nullptr;
}

// Takes the bare step id; the offset used in the finish list is added inside `isGuideFinished`.
// Gift ids are stored without that offset and must be asked of `core::isFinished` directly.
bool finished(int64_t id) { return isGuideFinished(id); }

// Marks and reports to the game server but pushes no refresh event, so followers stay as they are.
// Use `complete` where the cascade must run too.
void finishStep(int64_t id) { core::finishedGuide(GUIDE_CONST_VAL + id); }

// The step may count as finished: it waits for no step, or for one already finished.
bool mayCount(const templateRow& step) {
    // A step whose `finishId` names an unfinished step is not finished by its own click. It gets
    // its mark from `cascade` when the named step completes; a `finishId` of 0 waits for nothing.
    const int64_t waitsFor = step.integer("finishId");
    return waitsFor == 0 || finished(waitsFor);
}

bool conditionOf(const templateRow& step) {
    return isShow(step.integer("limitType"), step.integer("limitNum"));
}

// Arming a step's listener replaces whatever listened to its event before.
void arm(int64_t id, event::Listener listener) {
    const std::string name = clickEvent(id);
    // Taking the old listener off first keeps repeated checks of the same step from stacking up
    // listeners, which would complete the step several times on one click.
    event::unListen(name);
    event::listen(name, std::move(listener));
}

void disarm(int64_t id) { event::unListen(clickEvent(id)); }

// A control a listener may still touch: alive and in the running tree.
NodePtr liveControl(const engine::NodeWeak& weak) {
    NodePtr control = weak.lock();
    return control && control->isRunning() ? control : nullptr;
}

guideRecord& recordFor(const NodePtr& control) {
    // An existing record is reused, since it remembers the hand, the overlay and whether this
    // module hid the control. A new record starts without a `removeHandFunc`, which is why callers
    // test it before calling.
    if (guideRecord* record = guideOf(*control)) return *record;
    auto record = std::make_shared<guideRecord>();
    record->control = control;
    control->setUserData(kGuideKey, record);
    return *guideOf(*control);
}

void removeHand(guideRecord& record) {
    for (engine::NodeWeak* piece :
         {&record.open_hand1, &record.open_hand2, &record.open_sprite, &record.open_sprite2}) {
        if (const NodePtr node = piece->lock()) node->removeFromParent();
        piece->reset();
    }
}

// The removeHandFunc of a control: the record is found again through the control, so a control
// that is gone leaves nothing to do.
std::function<void()> handRemover(const NodePtr& control) {
    // The function is stored in the record that hangs on the control, so a strong pointer here
    // would tie the control to itself and keep it alive.
    const engine::NodeWeak weak = control;
    return [weak] {
        const NodePtr node = weak.lock();
        if (!node) return;
        guideRecord* record = guideOf(*node);
        if (!record) return;
        if (const NodePtr overlay = record->touch.lock()) overlay->removeFromParent();
        record->touch.reset();
        // `retryFor` is set when the overlay could not be raised at once, in which case
        // `record.touch` may not know it. Comparing with this control keeps the removal from
        // cancelling an overlay that waits for another control.
        if (state().retryFor.lock() == node) {
            // Its overlay was still waiting, or came up later: either way it is this control's.
            if (scene::tool::guideRetryPending()) {
                scene::tool::cancelGuideRetry();
            } else if (const NodePtr late = scene::tool::guideTouch()) {
                late->removeFromParent();
            }
            state().retryFor.reset();
        }
        removeHand(*record);
        // Lets the next check draw the guide again; while the flag is set, `checkControl` returns
        // early for an unfinished step whose condition holds.
        record->hasHandEffect = false;
    };
}

void drawHand(const NodePtr& control, guideRecord& record, const checkOptions& options) {
    // Clears the pieces of an earlier draw first, because the record has room for one hand only
    // and would lose track of the old nodes.
    removeHand(record);
    // A copy taken before the hand is added. Comparing the children with it afterwards singles out
    // the new nodes, so a child of the screen that happens to use the same picture is not mistaken
    // for part of the hand.
    const std::vector<NodePtr> before = control->children();
    scene::tool::addGuideHand(
        control, scene::tool::guideHandParam{options.fx, options.fy, options.rotate,
                                             options.handScale});
    for (const NodePtr& child : control->children()) {
        if (std::find(before.begin(), before.end(), child) != before.end()) continue;
        // The texture path tells the pieces apart. A piece with another picture would be drawn but
        // not recorded, and `removeHand` would then leave it on the control.
        const std::string& picture = child->texture();
        if (picture == "Image/shouzhi01.png") record.open_hand1 = child;
        if (picture == "Image/shouzhi02.png") record.open_hand2 = child;
        if (picture == "Image/quan01.png") record.open_sprite = child;
        if (picture == "Image/quan02.png") record.open_sprite2 = child;
    }
}

void setLook(const NodePtr& control, const std::vector<NodePtr>& images, bool grey) {
    const char* key = grey ? logic::shader::ShaderPositionTextureGray
                           : logic::shader::ShaderPositionTextureColor;
    // A button is dimmed through its bright state, other nodes through the shader key. The extra
    // images get the shader key in both cases.
    if (control->kind() == engine::NodeKind::Button) {
        std::static_pointer_cast<ui::Widget>(control)->setBright(!grey);
    } else {
        control->setShaderKey(key);
    }
    for (const NodePtr& image : images) {
        if (image) image->setShaderKey(key);
    }
}

// Shown again, its own look back, taking touches.
void release(const NodePtr& control, guideRecord& record, const std::vector<NodePtr>& images) {
    // Only a control that this module hid is shown again; one that its screen has hidden for its
    // own reasons stays hidden.
    if (record.openFunctionVis) {
        control->setVisible(true);
        record.openFunctionVis = false;
    }
    setLook(control, images, false);
    record.clickEnabled = true;
    control->setTouchEnabled(true);
}

// ---- Facts ------------------------------------------------------------------------------------

const templateRow* rowOrNothing(std::string_view table, int64_t id) {
    return gamedata::row(table, id);
}

// 0 stands for no usable template: the badge is not an object, has no `tid`, or its `tid` is not a
// whole number.
int64_t badgeTemplate(const Json& badge) {
    if (!badge.is_object()) return 0;
    const auto tid = badge.find("tid");
    if (tid == badge.end()) return 0;
    return common::template_::wholeNumber(*tid).value_or(0);
}

int64_t badgeExp(const Json& badge) {
    const auto exp = badge.is_object() ? badge.find("exp") : badge.end();
    if (!badge.is_object() || exp == badge.end()) return 0;
    return static_cast<int64_t>(logic::countLv::checkNil(*exp, 0));
}

const Json& badgeField(const Json& badge, const char* field) {
    // A static null, so that the returned reference stays valid when the badge or the field is
    // missing.
    static const Json none;
    if (!badge.is_object()) return none;
    const auto value = badge.find(field);
    return value == badge.end() ? none : *value;
}

// Tells a taken team place from an empty one: null, the number 0 and an empty text are empty,
// anything else is taken. A list of 12, 0, null and 34 therefore counts two entries.
bool filledPlace(const Json& place) {
    if (place.is_null()) return false;
    if (place.is_number()) return place.get<double>() != 0;
    if (place.is_string()) return !place.get_ref<const std::string&>().empty();
    return true;
}

// Fills the one fact that limitType reads; false when it does not read.
bool readFact(int64_t limitType, steps::playerFacts& facts) {
    const logic::userdata::UserData& user = data();
    const logic::userdata::UserInfoRecord& info = user.UserInfo;
    // Conditions that read the user record fail while it is missing or empty, so before the player
    // data has arrived such steps stay locked instead of being judged on zeros.
    const bool hasUser = info.record.is_object() && !info.record.empty();
    switch (limitType) {
        case 1: {
            // The record holds experience, while the condition compares levels, so the value is
            // converted first. A missing number makes the fact unreadable and the condition false;
            // case 3 does the same with charm.
            const std::optional<int64_t> exp = hasUser ? info.numberIf("activeExp") : std::nullopt;
            if (!exp) return false;
            facts.level = logic::countLv::getActiveLv(*exp).lv;
            return true;
        }
        case 2:
            for (const auto& [id, badge] : user.BadgeList) {
                const templateRow* row = rowOrNothing("badge", badgeTemplate(badge));
                // A badge without a row in the badge table is not counted.
                if (row && row->integer("badgeType") == 1) ++facts.teamBadges;
            }
            return true;
        case 3: {
            const std::optional<int64_t> exp = hasUser ? info.numberIf("charmExp") : std::nullopt;
            if (!exp) return false;
            facts.charmLv = logic::countLv::getCharmLv(*exp).lv;
            return true;
        }
        case 4:
            facts.teamEntries = std::count_if(user.Team.list.begin(), user.Team.list.end(),
                                              filledPlace);
            return true;
        case 5: {
            const std::optional<int64_t> point =
                hasUser ? info.numberIf("pvePointClear") : std::nullopt;
            if (!point) return false;
            facts.pvePointClear = *point;
            return true;
        }
        case 6:
            return true;  // the finish list is always there
        case 7:
            if (!hasUser) return false;
            // Both fields must hold texts; one alone leaves the fact false, though it still counts
            // as read.
            facts.hasImages = info.field("imageFile").is_string() &&
                              info.field("photoFile").is_string();
            return true;
        case 8:
            for (const auto& [id, badge] : user.BadgeList) {
                const int64_t tid = badgeTemplate(badge);
                if (!CONF().BADGE_EVOLUTION_MAIN.count(tid)) continue;
                const int64_t lv = logic::countLv::getBadgeLv(tid, badgeExp(badge),
                                                              badgeField(badge, "breakTime"),
                                                              badgeField(badge, "limitBreak"))
                                       .lv;
                // The highest level among the listed badges decides, so one badge that is far
                // enough is sufficient. With no such badge the fact keeps its starting value and
                // is still judged.
                facts.evolutionBadgeLv = std::max(facts.evolutionBadgeLv, lv);
            }
            return true;
        default:
            return false;
    }
}

// ---- The spotlight chain ----------------------------------------------------------------------

void closeChain(Chain& chain) {
    // Stops the timer as well as the overlay, because a whisper row has both and either may have
    // ended it. Closing a chain neither finishes its step nor clears `state().chain`; that is left
    // to the caller.
    if (chain.timer) engine::Director::instance().scheduler().unschedule(chain.timer);
    chain.timer = 0;
    if (const NodePtr overlay = chain.overlay.lock()) overlay->removeFromParent();
    chain.overlay.reset();
}

void showRow(const std::shared_ptr<Chain>& chain);

// The row on screen is done (tapped, or its whisper timed out): the next one follows, once.
void rowDone(const std::weak_ptr<Chain>& weak, std::size_t row) {
    const std::shared_ptr<Chain> chain = weak.lock();
    // Showing row 0 sets `next` to 1, so its tap is accepted as 0 + 1. Once row 1 is up, `next` is
    // 2 and a second call for row 0 is dropped. Without this test a tap and a timeout together
    // could skip a row.
    if (!chain || state().chain != chain || chain->next != row + 1) return;
    closeChain(*chain);
    showRow(chain);
}

// Builds a private message from the character of the current room to the player. Without a current
// room the sender becomes id 0 with an empty name.
Json whisper(const std::string& text) {
    const logic::userdata::UserData& user = data();
    const auto& room = user.currentRoom;
    return Json{{"charId", room ? room->id : 0},
                {"charName", room ? room->name : std::string()},
                {"targetCharId", user.UserInfo.id()},
                {"targetCharName", user.UserInfo.name()},
                {"context", text}};
}

void showRow(const std::shared_ptr<Chain>& chain) {
    if (chain->next >= chain->rows.size()) {
        // Cleared before the event goes out, because the step's listener runs the cascade and may
        // lead to another chain, which a later reset would wipe. A chain without rows comes here
        // straight away and so completes its step.
        state().chain.reset();
        event::pushEvent(clickEvent(chain->stepId));
        return;
    }
    // Advanced before anything is shown, so that callbacks of this row already meet the value
    // `rowDone` expects.
    const std::size_t index = chain->next++;
    const scene::tool::ClipGuideRow& row = chain->rows[index];
    const std::weak_ptr<Chain> weak = chain;
    if (row.chat == 1) {
        if (!scene::chat::isOpen()) {
            // The step stays armed and unfinished; its next check starts the chain again.
            sys::print("showClipGuide: the room is not open; the chain stops at row", index + 1);
            state().chain.reset();
            return;
        }
        // Only a whisper in the very first row empties the list; the lines of later rows are added
        // below the earlier ones.
        if (index == 0) scene::chat::clearPrivateList();
        scene::chat::selectPrivateTab();
        scene::chat::addPrivateMessage(whisper(row.prompt));
        // The room's own answer to the tab may have started another chain.
        if (state().chain != chain) return;
        chain->timer = engine::Director::instance().scheduler().scheduleOnce(
            [weak, index] {
                if (const auto c = weak.lock()) c->timer = 0;
                rowDone(weak, index);
            },
            kWhisperSeconds);
    }
    // Whisper rows get the overlay too, so a tap can move on before the timer does. Other rows
    // have no timer and wait for the tap.
    chain->overlay = scene::tool::addClipingNode(row, [weak, index] { rowDone(weak, index); });
}

scene::tool::ClipGuideRow clipRow(const templateRow& row) {
    scene::tool::ClipGuideRow out;
    out.posx = row.number("posx");
    out.posy = row.number("posy");
    out.width = row.number("width");
    out.height = row.number("height");
    out.adaptPos = static_cast<int>(row.integer("adaptPos"));
    out.adaptSize = static_cast<int>(row.integer("adaptSize"));
    out.chat = static_cast<int>(row.integer("chat"));
    out.prompt = row.text("prompt");
    return out;
}

// ---- Completion -------------------------------------------------------------------------------

// One step done through its listener or its check: finished, then the cascade runs.
void complete(int64_t id) {
    // Marked before the event, so the cascade and whoever reacts to its change event already see
    // this step as finished.
    finishStep(id);
    event::pushEvent(kRefresh, {id});
}

void cascade(const std::vector<Json>& args) {
    const std::optional<int64_t> id =
        args.empty() ? std::nullopt : common::template_::wholeNumber(args[0]);
    if (!id) {
        sys::print("REFRESH_OPEN_FUNCTION: no step id, ignored");
        return;
    }
    // Uses the same offset form as the finish list: step 101 is reported as 10101. Afterwards each
    // unfinished row with `finishId` 101 is marked, one with id 150, say, as 10150.
    logic::guideUpload::uploadGuide(GUIDE_CONST_VAL + *id);
    if (const Table* table = stepTable()) {
        // One level deep: the followers get no event and no report of their own.
        for (const auto& [other, row] : table->data) {
            if (row.integer("finishId") == *id && !finished(other)) finishStep(other);
        }
    }
    event::pushEvent(kChange);
}

// A completion listener of a dialogue or spotlight step.
void armCompletion(int64_t id) {
    // The listener runs once and then takes itself off. If the step still waits for another one,
    // the click leaves it unfinished, and a later check has to arm it again.
    arm(id, [id](const std::vector<Json>&) {
        disarm(id);
        const templateRow* step = stepRow(id);
        if (step && mayCount(*step)) complete(id);
    });
}

// ---- Checks of a control ----------------------------------------------------------------------

std::optional<bool> checkControl(int64_t id, const templateRow& step, const NodePtr& control,
                                 const checkOptions& options) {
    // The result has three values: true when the step is finished or its condition holds, false
    // when it is still locked, and nothing when its guide is already up and the call changed
    // nothing.
    guideRecord& record = recordFor(control);
    record.removeHandFunc = handRemover(control);
    const int64_t functionId = step.integer("FunctionId");
    const bool arrow = step.integer("arrow") == 1;

    // Tested before the condition, so a finished step keeps its control open even if the player
    // data no longer meets the limit.
    if (finished(id)) {
        removeHand(record);
        record.hasHandEffect = false;
        disarm(id);
        release(control, record, options.needShaderList);
        return true;
    }
    if (conditionOf(step)) {
        // Screens may check the same control repeatedly. Returning here leaves the overlay and the
        // armed listener as they are instead of raising a second overlay.
        if (record.hasHandEffect) return std::nullopt;
        release(control, record, options.needShaderList);
        if (arrow) {
            // With a callback the hand parameters go to the overlay raised below, so no separate
            // hand is drawn here. The flag is set in both cases because either one counts as the
            // guide being up.
            if (!options.callback) drawHand(control, record, options);
            record.hasHandEffect = true;
        }
        // Such a step is finished by being seen. It is marked without a refresh event, so it gets
        // no upload and marks no followers.
        if (steps::recordedOnSight(step)) {
            disarm(id);
            finishStep(id);
            return true;
        }
        if (options.callback) {
            const auto widget = std::dynamic_pointer_cast<ui::Widget>(control);
            if (widget) {
                const engine::NodeWeak weak = control;
                const controlHandler handler = options.callback;
                record.touch = scene::tool::addGuideButton(
                    widget,
                    [weak, handler] {
                        if (const NodePtr node = weak.lock()) {
                            // Forgotten before the handler runs, so a handler that calls
                            // `removeHandFunc` does not try to remove the tapped overlay through
                            // the record.
                            if (guideRecord* r = guideOf(*node)) r->touch.reset();
                        }
                        handler("releaseUp");
                    },
                    scene::tool::guideHandParam{options.fx, options.fy, options.rotate,
                                                options.handScale});
                // The toolkit keeps a single waiting overlay, so this call has replaced any
                // earlier one. The owner is cleared first and set only if this overlay is the one
                // now waiting.
                state().retryFor.reset();
                if (scene::tool::guideRetryPending()) state().retryFor = control;
            } else {
                sys::print("checkAndShowFunction: step", id, "has no widget to raise a guide on");
            }
        }
        const engine::NodeWeak weak = control;
        arm(id, [id, weak, arrow](const std::vector<Json>&) {
            if (arrow) {
                // The screen may be gone: the step still completes, the control is not touched.
                if (const NodePtr node = liveControl(weak)) {
                    if (guideRecord* r = guideOf(*node)) removeHand(*r);
                }
            }
            disarm(id);
            const templateRow* row = stepRow(id);
            if (row && mayCount(*row)) complete(id);
        });
        return true;
    }
    if (functionId == 1) {
        // The control keeps its touch setting here, unlike the hidden case below, so a tap can
        // still lead to the prompt; `clickEnabled` tells the screen that the function itself is
        // locked.
        record.clickEnabled = false;
        setLook(control, options.needShaderList, true);
        const std::string prompt = step.text("prompt");
        if (!prompt.empty()) {
            const engine::NodeWeak weak = control;
            // Held weakly because the listener may outlive the screen; images that are gone by the
            // time of the click are left out.
            const std::vector<engine::NodeWeak> images(options.needShaderList.begin(),
                                                       options.needShaderList.end());
            // This listener does not take itself off, so the prompt comes up on every click. It is
            // replaced through `arm` once the condition holds, as both use the same event name.
            arm(id, [weak, images, prompt](const std::vector<Json>&) {
                scene::alert::create(prompt);
                const NodePtr node = liveControl(weak);
                if (!node) return;
                std::vector<NodePtr> live;
                for (const engine::NodeWeak& image : images) {
                    if (NodePtr held = image.lock()) live.push_back(std::move(held));
                }
                setLook(node, live, true);
            });
        }
    } else if (functionId == 3) {
        // Remembers that the hiding was done here, which is what allows `release` to show the
        // control again later.
        record.openFunctionVis = true;
        control->setVisible(false);
        control->setTouchEnabled(false);
    }
    return false;
}

void giftArrived(int64_t id) {
    const templateRow* step = stepRow(id);
    if (!step) return;
    if (id == 302) {
        // The team is filled before the refresh event, so the request to the server goes out ahead
        // of anything that the step's completion sets off.
        autoSetTeam();
        if (mayCount(*step)) {
            event::pushEvent(kRefresh, {id});
            finishStep(id);
        }
        return;
    }
    const std::string prompt = step->text("prompt");
    if (!prompt.empty()) {
        scene::alert::Options options;
        // With a prompt, the cascade waits until the player closes the message, while the step
        // itself is marked right below without waiting. `mayCount` is asked again on closing,
        // since the finish list may have changed by then.
        options.cancelFunc = [id] {
            const templateRow* row = stepRow(id);
            if (row && mayCount(*row)) event::pushEvent(kRefresh, {id});
        };
        scene::alert::create(prompt, std::move(options));
    } else if (mayCount(*step)) {
        event::pushEvent(kRefresh, {id});
    }
    if (mayCount(*step)) finishStep(id);
}

}  // namespace

// ---- Tables -------------------------------------------------------------------------------------

const std::map<std::string, int64_t, std::less<>>& EVENT() {
    // The numbers are the row ids of the step table and go into the finish list with the offset
    // added. Sub-steps are numbered as the main step times 100 plus a position, so 205 belongs to
    // step 2 and 1203 to step 12. There are gaps, such as 210 and 811, so ids must not be counted
    // through. `std::less<>` lets `stepId` search by `string_view` without building a string.
    static const std::map<std::string, int64_t, std::less<>> names{
        {"GUIDE_BATTLE_FINISH", 1},
        {"GUIDE_BATTLE_DIALOG", 101},
        {"BADGE_STRENG_FINISH", 2},
        {"BADGE_STRENG_TEAM_BTN", 201},
        {"BADGE_STRENG_BADGELIST_BTN", 202},
        {"BADGE_STRENG_STRENGTAB_BTN", 203},
        {"BADGE_STRENG_BEFORE_DIALOG", 204},
        {"BADGE_STRENG_MAIN_CHOOSE", 205},
        {"BADGE_STRENG_MATERIAL_CHOOSE", 206},
        {"BADGE_STRENG_STRENGSTART_BTN", 207},
        {"BADGE_STRENG_AFTER_DIALOG", 208},
        {"BADGE_STRENG_BACK_BTN", 209},
        {"BADGE_STRENG_FIGHT_AFTER_DIALOG", 211},
        {"PVE_FINISH", 3},
        {"PVE_BATTLE_BTN", 301},
        {"PVE_THREEBADGE_GIFT", 302},
        {"PVE_NEW_FINISH", 4},
        {"PVE_CHAPTER_NEW", 401},
        {"PVE_QUEST_NEW", 402},
        {"LOTTERY_FINISH", 5},
        {"LOTTERY_BEFORE_DIALOG", 501},
        {"LOTTERY_CITY_BTN", 502},
        {"LOTTERY_RANDOM_BTN", 503},
        {"LOTTERY_RANDOMSTART_BTN", 504},
        {"LOTTERY_AFTER_DIALOG", 505},
        {"LOTTERY_BACK_BTN", 506},
        {"SECOND_PVE_FINISH", 6},
        {"SECOND_PVE_PVEOPEN_BTN", 601},
        {"SECOND_PVE_ROLECHANGE_BTN", 602},
        {"SECOND_PVE_ROLEHEAD_BTN", 603},
        {"SECOND_PVE_ROLE_CHOOSE", 604},
        {"SECOND_PVE_ROLEINFO_BACK", 605},
        {"SECOND_PVE_BATTLETAB_BTN", 606},
        {"SECOND_PVE_BEFOREBATTLETAB_DIALOG", 607},
        {"SECOND_PVE_BEFORETEAMCONFIRM_DIALOG", 608},
        {"SECOND_PVE_AFTERROLECHOOSE_DIALOG", 609},
        {"SECOND_PVE_DUETBATTLE_BTN", 610},
        {"SECOND_PVE_INVITE_BTN", 611},
        {"SECOND_PVE_AFTERINVITE_DIALOG", 612},
        {"SECOND_PVE_ROLESKILLINFO_BTN", 613},
        {"SECOND_PVE_ROLESKILLINFO_BACK", 614},
        {"BADGE_EVOLUTION_FINISH", 7},
        {"BADGE_EVOLUTION_EVOLUTIONTAB_BTN", 701},
        {"BADGE_EVOLUTION_BEFORE_GIFT", 702},
        {"BADGE_EVOLUTION_MAIN_CHOOSE", 703},
        {"BADGE_EVOLUTION_BEFORE_DIALOG", 704},
        {"BADGE_EVOLUTION_EVOLUTIONSTART_BTN", 705},
        {"BADGE_EVOLUTION_AFTER_DIALOG", 706},
        {"BADGE_EVOLUTION_AFTER_GIFT", 707},
        {"CLUB_PRESENT_FINISH", 8},
        {"CLUB_CITY_BTN", 801},
        {"CLUB_CITY_DIALOG", 802},
        {"CLUB_CLUB_BTN", 803},
        {"CLUB_PRESENT_BEFORE_DIALOG", 804},
        {"CLUB_PRESENTOPEN_BTN", 805},
        {"CLUB_PRESENTBAG_BTN", 806},
        {"CLUB_PRESENTGIFT_CHOOSE", 807},
        {"CLUB_PRESENTSEND_BTN", 808},
        {"CLUB_PRESENT_AFTER_DIALOG", 809},
        {"CLUB_PRESENT_BEFORE_GIFT", 810},
        {"CLUB_PRESENT_AFTERPVE_DIALOG", 812},
        {"CLUB_PRESENT_AFTERCLUB_DIALOG", 813},
        {"CLUB_PRESENT_PRIVATECHAT_BTN", 814},
        {"CLUB_RECRUIT_FINISH", 9},
        {"CLUB_RECRUITOPEN_BTN", 901},
        {"CLUB_RECRUITCONFIRM_BTN", 902},
        {"CLUB_RECRUIT_BEFORE_DIALOG", 903},
        {"THIRD_PVE_FINISH", 10},
        {"THIRD_PVE_HOME_BTN", 1001},
        {"THIRD_PVE_BATTLE_BTN", 1003},
        {"OPEN_MULTIBATTLE", 11},
        {"EQUIP_SYNTHESIS_FINISH", 12},
        {"EQUIP_SYNTHESIS_BEFORE_DIALOG", 1201},
        {"EQUIP_SYNTHESIS_CITY_BTN", 1202},
        {"EQUIP_SYNTHESIS_HCJ_BTN", 1203},
        {"EQUIP_SYNTHESIS_EQUIP_CHOOSE", 1205},
        {"EQUIP_SYNTHESIS_START_BTN", 1206},
        {"EQUIP_SYNTHESIS_BACK_BTN1", 1207},
        {"EQUIP_SYNTHESIS_BACK_BTN2", 1208},
        {"EQUIP_SYNTHESIS_AFTER_DIALOG", 1209},
        {"EQUIP_SYNTHESIS_CLUBLIST_BACK", 1210},
        {"EQUIP_SYNTHESIS_CLUB_BACK", 1211},
        {"EQUIP_SYNTHESIS_CLUBBATTLEQUEST_BACK", 1212},
        {"BADGE_EQUIP_FINISH", 13},
        {"BADGE_EQUIP_TEAM_BTN", 1301},
        {"BADGE_EQUIP_BADGEEQUIP_BTN", 1302},
        {"BADGE_EQUIP_BADGE_CHOOSE", 1303},
        {"BADGE_EQUIP_EQUIP_BTN", 1304},
        {"BADGE_EQUIP_AFTER_DIALOG", 1305},
        {"BADGE_EQUIP_BACK_1", 1306},
        {"BADGE_EQUIP_BACK_2", 1307},
        {"BADGE_EQUIP_CITY_BTN", 1308},
        {"BADGE_EQUIP_CLUB_BTN", 1309},
        {"BADGE_EQUIP_CLUB_DIALOG", 1310},
        {"BADGE_CREATE_FINISH", 14},
        {"BADGE_CREATE_SCHOOL_BTN", 1401},
        {"BADGE_CREATE_CREATE_BTN", 1402},
        {"BADGE_CREATE_AFTER_DIALOG", 1403},
        {"BADGE_USE_FINISH", 15},
        {"BADGE_USE_POS_CHOOSE", 1502},
        {"BADGE_USE_MAIN_CHOOSE", 1503},
        {"BADGE_USE_AFTER_DIALOG", 1504},
        {"FOURTH_PVE_FINISH", 16},
        {"FOURTH_PVE_HOME_BTN", 1601},
        {"FOURTH_PVE_BATTLE_BTN", 1602},
        {"OPEN_INVITECODE", 17},
        {"AFTER_PRESENT_CLIP", 18},
        {"AFTER_RECRUIT_CLIP", 19},
        {"ROLEINFO_CLIP", 20},
        {"BADGELOTTERY_CLIP", 21},
        {"BADGECREATE_CLIP", 22},
        {"ROLESKILL_CLIP", 23},
        {"ARENA_FINISH", 24},
        {"ARENA_CITY_BTN", 2401},
        {"ARENA_ARENA_BTN", 2402},
        {"ARENA_JOIN_BTN", 2403},
        {"ARENA_BEFORE_DIALOG", 2404},
        {"FINISH_ALL", 9999},
    };
    return names;
}

std::optional<int64_t> stepId(std::string_view name) {
    const auto found = EVENT().find(name);
    // An unknown name gives no id, which `checkAndShowFunction` accepts and answers with nothing.
    if (found == EVENT().end()) return std::nullopt;
    return found->second;
}

const Conf& CONF() {
    static const Conf conf;
    return conf;
}

// ---- The finish list --------------------------------------------------------------------------

bool isGuideFinished(long long id) { return core::isFinished(GUIDE_CONST_VAL + id); }

void skipGuide() {
    load();
    // One mark stands for the whole guide: `checkAndShowFunction` tests it first and then finishes
    // the single entries through `finishAll`. The change event is pushed directly, so no upload
    // and no cascade take place.
    core::finishedGuide(GUIDE_CONST_VAL + FINISH_ALL);
    event::pushEvent(kChange);
}

void finishAll() {
    load();
    const Table* table = stepTable();
    if (!table) {
        sys::print("finishAll: no step table");
        return;
    }
    // A copy of the list, since marking entries in the loop below changes the original. The
    // entries that come back are already in finish-list form and are marked without adding the
    // offset.
    steps::finishList done(core::finishList().begin(), core::finishList().end());
    for (const int64_t entry : steps::finishAll(*table, done)) core::finishedGuide(entry);
}

// ---- Checks -----------------------------------------------------------------------------------

guideRecord* guideOf(const engine::Node& control) {
    const auto* held = control.userDataAs<std::shared_ptr<guideRecord>>(kGuideKey);
    return held ? held->get() : nullptr;
}

std::optional<bool> checkAndShowFunction(std::optional<int64_t> id, const NodePtr& obj,
                                         const checkOptions& options) {
    load();
    if (!options.isCheckOff) checkOffNetwork();
    // Comes before the tests for a missing id or row, so a control without a known step also loses
    // its guide once the guide has been skipped.
    if (finished(FINISH_ALL) || deploy::state().skipAllGuide) {
        if (obj) {
            guideRecord& record = recordFor(obj);
            if (record.removeHandFunc) record.removeHandFunc();
            if (id) disarm(*id);
            record.clickEnabled = true;
        }
        finishAll();
        return std::nullopt;
    }
    if (!id) return std::nullopt;
    const templateRow* step = stepRow(*id);
    if (!step) {
        sys::print("checkAndShowFunction: no step", *id);
        return std::nullopt;
    }
    if (!obj) {
        // Without a control the kind of the row picks the path. Among the remaining kinds a
        // negative `giftId` marks a gift to be asked for, in the same form in which the finish
        // list stores it.
        switch (steps::kindOf(*step)) {
            case steps::stepKind::dialogue:
                return checkDialogue(*id);
            case steps::stepKind::clip:
                return checkClip(*id);
            default:
                if (step->integer("giftId") < 0) return checkGift(*id);
                return checkOther(*id);
        }
    }
    return checkControl(*id, *step, obj, options);
}

bool checkDialogue(int64_t id) {
    load();
    if (finished(id)) return true;
    const templateRow* step = stepRow(id);
    if (!step) return false;
    if (!conditionOf(*step)) return false;
    scene::guideDialogue::create(static_cast<int>(step->integer("plotId")), static_cast<int>(id));
    // The step is not finished by opening the dialogue but by its click event. True therefore
    // means that the dialogue was opened or had been finished earlier.
    armCompletion(id);
    return true;
}

bool checkClip(int64_t id) {
    load();
    if (finished(id)) return true;
    const templateRow* step = stepRow(id);
    if (!step) return false;
    if (!conditionOf(*step)) return false;
    // Armed before the chain starts, because a chain without rows pushes the click event from
    // within `showClipGuide`, and the completion would otherwise be missed.
    armCompletion(id);
    showClipGuide(step->integer("clipId"), id);
    return true;
}

std::optional<bool> checkGift(int64_t id) {
    load();
    if (finished(id)) return true;
    const templateRow* step = stepRow(id);
    if (!step) return false;
    const int64_t gift = step->integer("giftId");
    // Asked before the condition: a gift that was already requested completes the step even if the
    // limit no longer holds, and it is not requested a second time.
    if (core::isFinished(gift)) {
        complete(id);
        return std::nullopt;
    }
    if (!conditionOf(*step)) return false;
    // The mark is the request as well, since `finishedGuide` reports the negative id to the
    // server. The step itself stays unfinished until the gift message arrives or a later check
    // finds this mark.
    core::finishedGuide(gift);
    const std::string name = "RECEIVE_OPEN_FUNCTION_GIFT_" + std::to_string(gift);
    event::unListen(name);
    event::listen(name, [id, name](const std::vector<Json>&) {
        // One gift, one run: a repeated message finds nobody listening.
        event::unListen(name);
        giftArrived(id);
    });
    return true;
}

bool checkOther(int64_t id) {
    load();
    if (finished(id)) return true;
    const templateRow* step = stepRow(id);
    if (!step) return false;
    if (!conditionOf(*step)) return false;
    // There is nothing to tap for such a step, so it completes as soon as its condition holds.
    complete(id);
    return true;
}

void showClipGuide(int64_t clipId, int64_t id) {
    // A new chain replaces the one on screen. The replaced step is not finished by this, and its
    // listener stays armed.
    if (state().chain) closeChain(*state().chain);
    auto chain = std::make_shared<Chain>();
    chain->stepId = id;
    if (const Table* clips = gamedata::table("clipGuide")) {
        for (const templateRow* row : clipGuide::groupRows(*clips, clipId))
            chain->rows.push_back(clipRow(*row));
    } else {
        sys::print("showClipGuide: no spotlight table");
    }
    // Stored before the first row is shown, because `showRow` and `rowDone` give up when the chain
    // is not the current one.
    state().chain = chain;
    showRow(chain);
}

bool isShow(int64_t limitType, int64_t limitNum) {
    steps::playerFacts facts;
    // An unreadable fact or an unknown limit type counts as not met.
    if (!readFact(limitType, facts)) return false;
    // A row of the two fields, for the table's own rule.
    static const common::template_::FieldMap fields = [] {
        common::template_::FieldMap map;
        map.add("id");
        map.add("limitType");
        map.add("limitNum");
        return map;
    }();
    // The values must stand in the order in which the fields were added: id, limitType, limitNum.
    // The field map is static because the row only points to it.
    const templateRow condition{{Json(0), Json(limitType), Json(limitNum)}, &fields};
    steps::finishList done(core::finishList().begin(), core::finishList().end());
    return steps::conditionHolds(condition, facts, done);
}

// ---- The catalogue ----------------------------------------------------------------------------

void checkOffNetwork() {
    const logic::userdata::UserData& user = data();
    const Conf& conf = CONF();
    checkOptions once;
    once.isCheckOff = false;
    auto check = [&once](int64_t step) { checkAndShowFunction(step, nullptr, once); };

    if (!finished(8) && finished(810)) {
        // A missing entry and a count of 0 or less both mean that none of the item is left. Step
        // 810 must be finished first; otherwise a player who never had the item would look like
        // one who gave it away.
        const auto present = user.itemList.find(conf.PRESENT_GIFT);
        if (present == user.itemList.end() || present->second <= 0) check(8);
    }
    if (!finished(9) && !user.RoleList.empty()) check(9);
    if (!finished(2)) {
        for (const auto& [badgeId, badge] : user.BadgeList) {
            // Owning the badge is not enough; some experience on it shows that it has been
            // strengthened.
            if (conf.BADGE_STRENG_MAIN.count(badgeTemplate(badge)) && badgeExp(badge) > 0)
                check(2);
        }
    }
    if (!finished(5)) {
        const auto crystals = user.FragmentList.find(conf.BADGE_USE_UP);
        if (crystals != user.FragmentList.end() && crystals->second > 0) check(5);
    }
    if (!finished(14)) {
        for (const auto& [badgeId, badge] : user.BadgeList) {
            if (badgeTemplate(badge) == conf.BADGE_USE_UP) check(14);
        }
    }
    if (!finished(12) &&
        user.UserInfo.idCount("equipList", conf.EQUIP_SYNTHESIS_EQUIP_TEMPLATEID) > 0)
        check(12);
}

void autoSetTeam() {
    const logic::userdata::UserData& user = data();
    const auto team = user.newTeamList.find(user.mainTeamId);
    if (team == user.newTeamList.end() || !team->second.is_object()) {
        sys::print("autoSetTeam: no main team", user.mainTeamId);
        return;
    }
    const Json slots = team->second.value("badgeList", Json());
    // Anything but four slots is refused, so that a damaged or unexpected team record is not sent
    // back to the server.
    if (!slots.is_array() || slots.size() != 4) {
        sys::print("autoSetTeam: the main team's badge list is not four slots", slots);
        return;
    }
    const std::set<int64_t>& gifts = CONF().PVE_THREEBADGE;
    auto templateOf = [&user](int64_t badgeId) {
        const auto owned = user.BadgeList.find(badgeId);
        return owned == user.BadgeList.end() ? 0 : badgeTemplate(owned->second);
    };
    int held = 0;
    Json badges = Json::array();
    for (const Json& slot : slots) {
        const int64_t badgeId = common::template_::wholeNumber(slot).value_or(0);
        if (badgeId == 0) continue;
        ++held;
        // Gift badges already in the team are left out here and added again with the others below,
        // which keeps them from appearing twice. With slots 11, 0, 25, 0 and owned gift badges 25,
        // 30 and 31, `held` is 2 and the result is 11, 25, 30, 31.
        if (!gifts.count(templateOf(badgeId))) badges.push_back(badgeId);
    }
    // The owned-badge list has no order of its own; the gift badges follow by badge id.
    for (const auto& [badgeId, badge] : user.BadgeList) {
        if (gifts.count(badgeTemplate(badge))) badges.push_back(badgeId);
    }
    while (badges.size() < 4) badges.push_back(0);
    // A full team is the player's own choice and stays untouched; `held` counts gift badges
    // already placed as well.
    if (held >= 4) return;
    // Only sends the request; the local team data is not changed here. The role list goes along as
    // it was, or as an empty list when the team has none.
    sys::call(logic::interface::literal::updateTeam, user.mainTeamId, badges,
              team->second.value("roleList", Json::array()));
}

void load() {
    // May be called any number of times. A second registration would report each completed step
    // twice.
    if (!state().cascade) state().cascade = event::listen(kRefresh, cascade);
}

void reset() {
    // The overlay and timer must be removed while the chain is still known, and the cascade taken
    // off while its reference exists, as the last line drops both. The next call of `load`
    // registers the cascade again.
    if (state().chain) closeChain(*state().chain);
    if (state().cascade) event::unListen(kRefresh, state().cascade);
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace guide::openFunction
