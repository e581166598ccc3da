/*
 * Draws the skill slots of one role and sends what the player taps on them to the server. Drawing
 * starts from the live role record, not from the copy given to create: liveRole finds it by
 * charId, wishOf picks the slot, and showWish shows it as closed, openable, upgradable or at top
 * level. create loads the tree and resetMohunCao fills wishImageList, which showWish, redrawAll
 * and send then work through. A tap ends in send, which locks the slot buttons; the success event
 * must release the gate before the redraw, because showWish enables a button just when no request
 * is out. Delayed steps look at the root again before they touch the screen.
 */
#include "scene/equip_mohunji2.h"

#include <cmath>
#include <string>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/wish.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite.h"
#include "platform/resets.h"
#include "scene/main.h"
#include "scene/sceneManager.h"

namespace scene::equip_mohunji2 {

namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace random = platform::engine::random;
namespace gamedata = common::template_::gamedata;
namespace wishData = common::template_::data::wish;
namespace event = logic::event;
using common::template_::wholeNumber;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr const char* kOpenedImage = "tavo/qietu/duiwu03/zhufuSkillBt01.png";
constexpr const char* kClosedImage = "tavo/qietu/duiwu03/zhufuSkillBt02.png";
constexpr const char* kUpgradeNormal = "tavo/qietu/duiwu03/zfSkillBt02.png";
constexpr const char* kUpgradePressed = "tavo/qietu/duiwu03/zfSkillBt03.png";
constexpr const char* kTopLevel = "tavo/qietu/duiwu03/zfSkillBt01.png";
constexpr const char* kOpenNormal = "tavo/qietu/duiwu03/zfSkillBt04.png";
constexpr const char* kOpenPressed = "tavo/qietu/duiwu03/zfSkillBt05.png";
constexpr const char* kUpgradeText = "tavo/qietu/duiwu03/djtiText.png";
// Shown for an opening as well as for an upgrade that the free SP does not cover.
constexpr const char* kNoSp = "SP点数不足！";
constexpr const char* kNoCrystal = "重修需要冥想水晶一个！";
// Each round of openAction takes this much off the picture's scale: from 1 down to kShrunk, 0.7,
// that makes 15 shakes.
constexpr double kShrinkStep = 0.02;

// The SP panel from the live record, and every slot built again (both run inside the screen only).
void resetSP();
void resetMohunCao();
constexpr double kShrunk = 0.7;

// Slots are numbered from 1 in the layout, so "wish_" with slot 3 gives "wish_3".
std::string slotName(const char* stem, int slot) { return stem + std::to_string(slot); }

// The names here are the path parts that the rest of the screen looks up, such as "bg/img_bar/bar"
// or "bg/btn_2", so a renamed entry has to be renamed in those lookups too.
WidgetDesc treeOf() {
    WidgetDesc bg = WidgetDesc::of("Layout");
    bg.add("back_btn", WidgetDesc::of("Button").effect("system_02").func(
                           backList::makeHandler([](const backList::TouchArgs& args) {
                               onBack(args.event);
                           })))
        .add("LEVEL_NUM", WidgetDesc::of("Label"))
        .add("img_bar", WidgetDesc::of("ImageView")
                            .add("bar", WidgetDesc::of("LoadingBar"))
                            .add("lab", WidgetDesc::of("Label")))
        .add("Label_SP_num", WidgetDesc::of("Label"));
    for (int slot = 1; slot <= State::maxNum; ++slot) {
        bg.add(slotName("wish_", slot), WidgetDesc::of("ImageView")
                                            .add("line", WidgetDesc::of("ImageView"))
                                            .add("name", WidgetDesc::of("Label"))
                                            .add("info", WidgetDesc::of("Label"))
                                            .add("btn", WidgetDesc::of("Button")));
        // The slot buttons get no handler here, because what a tap means depends on the slot's
        // state; showWish binds it at each draw.
        bg.add(slotName("btn_", slot), WidgetDesc::of("Button").ingnoreEffect());
    }
    return WidgetDesc::root().add("bg", std::move(bg));
}

// The live record of the shown role (RoleList by the record's charId), or null.
Json* liveRole() {
    // Between screens state().role is null, so the object test comes before the read of charId.
    const std::optional<std::int64_t> charId =
        state().role.is_object() ? wholeNumber(state().role.value("charId", Json())) : std::nullopt;
    // Callers fetch the record anew at each use and keep no pointer to it from a tap to its
    // answer.
    return charId ? logic::userdata::roleByCharId(*charId) : nullptr;
}

// Reads state().role without an object test, so it is for use while a role record is held; a
// charId that is no whole number gives 0.
std::int64_t charIdOf() {
    return wholeNumber(state().role.value("charId", Json())).value_or(0);
}

// A missing or unusable field counts as 0: a record without usedSp has spent nothing.
std::int64_t numberIn(const Json& record, const char* key) {
    return record.is_object() ? wholeNumber(record.value(key, Json())).value_or(0) : 0;
}

// Intimacy level 12 with 5 SP spent leaves 7. The result is not held at 0, so a usedSp above the
// level gives a negative number, which the comparisons in the tap handlers refuse like any other
// shortage.
std::int64_t freeSp(const Json& role) {
    return logic::countLv::getDearLv(numberIn(role, "dear")).lv - numberIn(role, "usedSp");
}

// Slot i of the record's equipList (a list from slot 1, or an object by "1".."4"); null when the
// slot is not opened (missing or not a record).
const Json* wishOf(const Json& role, int slot) {
    if (!role.is_object()) return nullptr;
    const auto held = role.find("equipList");
    if (held == role.end()) return nullptr;
    const Json& slots = *held;
    const Json* entry = nullptr;
    // The length is tested first: slot 3 needs a list of at least three entries and is read at
    // index 2.
    if (slots.is_array() && slots.size() >= static_cast<std::size_t>(slot)) {
        entry = &slots[slot - 1];
    }
    if (slots.is_object()) {
        const auto found = slots.find(std::to_string(slot));
        if (found != slots.end()) entry = &*found;
    }
    // A null or other filler in the slot's place counts as not opened, just like a missing entry.
    return entry && entry->is_object() ? entry : nullptr;
}

bool anySlot(const Json& role) {
    for (int slot = 1; slot <= State::maxNum; ++slot)
        if (wishOf(role, slot)) return true;
    return false;
}

// Passes a null parent through as a null child, so callers need a single test at the end.
ui::WidgetPtr childOf(const ui::WidgetPtr& parent, const char* name, const char* kind = "Widget") {
    return parent ? tool::findChild(parent, name, kind) : nullptr;
}

// A widget that is not a button is left as it is.
void setTextures(const ui::WidgetPtr& button, const char* normal, const char* pressed) {
    if (auto* b = dynamic_cast<ui::Button*>(button.get())) {
        b->loadTextures(normal, pressed, pressed);
    }
}

// The sound answers the press at once, while the action waits for the release.
void setHandler(const ui::WidgetPtr& widget, std::function<void()> onRelease, bool sound) {
    if (!widget) return;
    widget->addTouchEventListener([onRelease, sound](ui::TouchEvent event, const ui::Touch&) {
        if (sound && event == ui::TouchEvent::pushDown) AudioEngine::playEffect("system_16");
        if (event == ui::TouchEvent::releaseUp) onRelease();
    });
}

// ---- Requests and their gate ----

// The answer came: the buttons are drawn by the slots' states again by the answer's own steps.
void releaseGate() { kit::answered(state().request); }

bool requestOut() { return kit::waiting(state().request); }

// Counts the views really held, not maxNum, so after exit has emptied the list a late call draws
// nothing.
void redrawAll() {
    const int slots = static_cast<int>(state().wishImageList.size());
    for (int slot = 1; slot <= slots; ++slot) showWish(slot);
}

// The slot buttons take no touches while a request is out; an answer that never comes (the
// request record's limit and box) or a refusal gives them back.
template <typename... Args>
void send(std::string_view request, const Args&... args) {
    State& s = state();
    s.request.spinner = false;  // the untouchable buttons show the wait
    // Stored before the send, so that the record can give the buttons back through a redraw by
    // slot state instead of enabling them blindly.
    s.request.reopen = redrawAll;
    // A second request is dropped while one is out, and the buttons stay as the first one left
    // them.
    if (kit::waiting(s.request)) return;
    // The lock covers the whole row and not just the tapped slot: the slots share one stock of
    // free SP, and a second tap would be checked against an amount that the first is about to
    // change.
    for (const SlotView& view : s.wishImageList)
        if (view.button) view.button->setTouchEnabled(false);
    // The call holds the request and its arguments by reference, so it can be made only before
    // send returns.
    kit::send(s.request, std::string(request), [&] { core::call(request, args...); });
}

// Looks everything up again at the tap, because the record may have changed since the button was
// drawn. One missing link in role, slot, tid or template row ends it without a message.
void onUpgradeSlot(int slot) {
    const Json* role = liveRole();
    const Json* wish = role ? wishOf(*role, slot) : nullptr;
    const auto tid = wish ? wholeNumber(wish->value("tid", Json())) : std::nullopt;
    const auto* row = tid ? gamedata::row("wish", *tid) : nullptr;
    if (!row || requestOut()) return;
    // No cost for the slot's present level means there is nothing to buy, so the tap does nothing.
    const std::optional<std::int64_t> need = wishData::upgradeCost(*row, numberIn(*wish, "lv"));
    if (!need) return;
    // Free SP equal to the need is not enough.
    if (freeSp(*role) > *need) {
        // With a need of 5, free SP of 5 gets the message and 6 gets here.
        send(logic::interface::upgradeWishSkill, charIdOf(), slot);
    } else {
        popup::messageBox(kNoSp);
    }
}

void onOpenSlot(int slot) {
    const Json* role = liveRole();
    if (!role || requestOut()) return;
    // The bar rises by 5 a slot: 15 for slot 2, 20 for slot 3, 25 for slot 4. Since the comparison
    // is strict, slot 2 takes at least 16 free SP.
    if (freeSp(*role) > 10 + 5 * (slot - 1)) {
        // The slot is not sent; the one to animate comes back as the first argument of the success
        // event.
        send(logic::interface::openWish, charIdOf());
    } else {
        popup::messageBox(kNoSp);
    }
}

void onWash(int slot) {
    if (requestOut()) return;
    const auto& items = logic::userdata::data().itemList;
    // find leaves the item list untouched when the crystal is missing; no entry and a count of 0
    // both lead to the message.
    const auto held = items.find(kMeditationCrystal);
    if (held != items.end() && held->second > 0) {
        send(logic::interface::washWishSkill, charIdOf(), slot);
    } else {
        popup::messageBox(kNoCrystal);
    }
}

// ---- Answers ----

void sparkleAt(const NodePtr& root, double x, double y) {
    const auto flash = platform::engine::Sprite::create("dispel/flash01.png");
    if (!flash) return;
    // The scale lies between 0.025 and 0.5; dividing by 40.0 instead of 40 keeps the fraction.
    flash->setScale(random::intIn(1, 20) / 40.0);
    flash->setRotation(random::intIn(0, 360));
    flash->setPosition(x + random::intIn(-20, 20), y + random::intIn(-50, 20));
    root->addChild(flash, 100);
    // After rising for a second the sprite takes itself off the root; without that step the
    // sparkles of each upgrade would pile up there.
    flash->runAction(action::sequence({
        action::moveBy(1, {0, static_cast<double>(random::intIn(25, 100))}),
        action::callFunc([](const NodePtr& node, platform::engine::Action&) {
            node->removeFromParent();
        }),
    }));
}

// A delay effect on the screen's root: a missing or negative time counts 0, the time is divided by
// the speed, and a speed of 0 means no delay.
void performWithDelayBattle(std::function<void()> func, std::optional<double> time) {
    // Without a root there is nothing to run the delay on, and func is dropped.
    const NodePtr root = state().this_;
    if (!root) return;
    double wait = std::max(0.0, time.value_or(0));
    // A delay of 0.04 becomes 0.02 at speed 2; testing for 0 first also avoids the division by
    // zero.
    wait = state().speed == 0 ? 0 : wait / state().speed;
    root->runAction(action::sequence({action::delay(wait), action::callFunc(std::move(func))}));
}

void onUpgradeAnswer(int slot) {
    State& s = state();
    // Has to come before redrawAll: showWish asks requestOut and would draw the buttons locked
    // while the request still counts as out.
    releaseGate();
    AudioEngine::playEffect("system_10");
    resetSP();
    redrawAll();
    // An answer without a usable slot arrives here as 0: the SP and the buttons are already up to
    // date, and just the effects are left out.
    if (!s.this_ || slot < 1 || slot > State::maxNum) return;
    // posList holds offsets from the middle of the screen: at a height of 960, slot 1 lies at 480
    // + 127 = 607 and slot 4 at 480 - 269 = 211.
    const double y = globals::state().Screen.height / 2 + s.posList[slot - 1];
    if (const auto text = platform::engine::Sprite::create(kUpgradeText)) {
        text->setPosition(254, y);
        s.this_->addChild(text, 100);
        text->runAction(action::sequence({
            action::spawn({action::easeIn(action::fadeTo(1, 25), 1),
                           action::moveBy(1, {0, static_cast<double>(random::intIn(25, 100))})}),
            action::callFunc([](const NodePtr& node, platform::engine::Action&) {
                node->removeFromParent();
            }),
        }));
    }
    // The delayed steps hold the root weakly, so that they do not keep a closed screen alive.
    const platform::engine::NodeWeak weakRoot = s.this_;
    // Nine columns from x 40 to x 440 start 0.02 apart, the last at 0.18 when the speed is 1, so
    // the sparkles sweep across the slot.
    for (int column = 1; column <= 9; ++column) {
        const double x = 40 + 50 * (column - 1);
        performWithDelayBattle(
            [weakRoot, x, y] {
                const NodePtr root = weakRoot.lock();
                if (!root) return;
                const int count = random::intIn(5, 10);
                for (int k = 0; k < count; ++k) sparkleAt(root, x, y);
            },
            0.02 * column);
    }
}

// Calls itself from the end of each shake until the picture has shrunk to kShrunk, then opens the
// slot and lets it grow back. wishScale carries the progress between the rounds.
void openAction(int slot) {
    State& s = state();
    // The slot number comes from an event, so it is checked against the views before it is used as
    // an index.
    if (slot < 1 || slot > static_cast<int>(s.wishImageList.size())) return;
    const ui::WidgetPtr image = s.wishImageList[slot - 1].image;
    if (!image) return;
    s.wishScale -= kShrinkStep;
    image->setScale(s.wishScale);
    tool::createEffect(tool::Effect::shake, kit::effect().time(0.025).shake(5).noStop(), image,
                       [slot](const NodePtr&, platform::engine::Action*) {
                           State& held = state();
                           // The screen may have closed during the shake, and its views with it.
                           if (!held.this_) return;
                           // Repeated subtraction of 0.02 is not exact in binary; the small margin
                           // keeps a result a hair above 0.7 from causing a sixteenth round.
                           if (held.wishScale > kShrunk + 1e-9) {
                               resetSP();
                               openAction(slot);
                               return;
                           }
                           AudioEngine::playEffect("system_06");
                           // Resets the counter for the next opening; the picture itself is still
                           // small until the scaling below.
                           held.wishScale = 1;
                           // The opened look appears while the picture is at its smallest, so it
                           // grows back already changed.
                           showWish(slot);
                           const ui::WidgetPtr shrunk = held.wishImageList[slot - 1].image;
                           shrunk->runAction(action::sequence({
                               action::scaleTo(0.1, 1),
                               action::callFunc([] {
                                   // The full redraw waits for the end of the growth; it gives the
                                   // other slots their buttons and offers the next closed slot for
                                   // opening.
                                   if (state().this_) redrawAll();
                               }),
                           }));
                       });
}

void onOpenFunctionChange() {
    guide::openFunction::checkAndShowFunction(kRoleSkillClip);
    const ui::WidgetPtr back = kit::need(state().widget, "bg/back_btn");
    guide::openFunction::checkOptions options;
    // A tap that comes by way of the guide leaves the screen through the same onBack as the button
    // itself.
    options.callback = [](const std::string& event) { onBack(event); };
    if (back) guide::openFunction::checkAndShowFunction(kRoleSkillInfoBack, back, options);
}

void resetSP() {
    const Json* role = liveRole();
    if (!role) return;
    const std::int64_t dear = numberIn(*role, "dear");
    const std::int64_t lv = logic::countLv::getDearLv(dear).lv;
    if (const ui::WidgetPtr level = kit::need(state().widget, "bg/LEVEL_NUM"))
        level->setText(std::to_string(lv));
    if (const ui::WidgetPtr sp = kit::need(state().widget, "bg/Label_SP_num"))
        sp->setText(std::to_string(freeSp(*role)));
    // Stays at 100 when there is no row for the next level, so a role at the last level shows a
    // full bar.
    double percent = 100;
    // The bar compares the whole intimacy with the next level's threshold.
    if (const auto* next = gamedata::row("dear", lv + 1)) {
        const std::int64_t threshold = next->integer("exp");
        // An intimacy of 150 against a threshold of 200 gives 75; a threshold of 0 would divide by
        // zero and keeps the full bar.
        if (threshold > 0) percent = static_cast<double>(dear) / threshold * 100;
    }
    if (const auto bar = kit::needAs<ui::LoadingBar>(state().widget, "bg/img_bar/bar"))
        bar->setPercent(percent);
    // Rounded down, so 99.9 reads as 99% and the label does not promise a level that is not
    // reached.
    if (const ui::WidgetPtr lab = kit::need(state().widget, "bg/img_bar/lab"))
        lab->setText(std::to_string(static_cast<std::int64_t>(std::floor(percent))) + "%");
}

// Used for the first drawing and again after a reroll. Each slot is first brought to a blank,
// untouchable state, because showWish sets just what the slot's state calls for and clears
// nothing.
void resetMohunCao() {
    State& s = state();
    // Emptied first, or a second run would add four more views behind the old ones.
    s.wishImageList.clear();
    resetSP();
    for (int slot = 1; slot <= State::maxNum; ++slot) {
        SlotView view{kit::need(s.widget, "bg/" + slotName("wish_", slot)),
                      kit::need(s.widget, "bg/" + slotName("btn_", slot))};
        if (const ui::WidgetPtr line = childOf(view.image, "line")) line->setVisible(false);
        for (const char* label : {"name", "info"}) {
            if (const ui::WidgetPtr widget = childOf(view.image, label, "Label")) {
                widget->setText("");
                widget->setVisible(false);
            }
        }
        if (const ui::WidgetPtr reroll = childOf(view.image, "btn")) {
            reroll->setVisible(false);
            reroll->setTouchEnabled(false);
        }
        // A closed slot behind another closed slot gets nothing from showWish, so this line is
        // what keeps its button dead.
        if (view.button) view.button->setTouchEnabled(false);
        // The view must be in the list before showWish, which finds it by index and returns for a
        // slot past the end.
        s.wishImageList.push_back(view);
        showWish(slot);
    }
}

}  // namespace

State& state() {
    static State s;
    return s;
}

void showWish(int slot) {
    State& s = state();
    if (slot < 1 || slot > static_cast<int>(s.wishImageList.size())) return;
    const SlotView& view = s.wishImageList[slot - 1];
    const Json* role = liveRole();
    if (!role || !view.image) return;
    auto* image = dynamic_cast<ui::ImageView*>(view.image.get());
    const Json* wish = wishOf(*role, slot);
    if (!wish) {
        if (image) image->loadTexture(kClosedImage);
        // Just the slot right after an opened one can be opened: with 1 and 2 opened, 3 gets the
        // button and 4 does not. Slot 1 has no button for this; create asks for it by itself.
        if (slot > 1 && wishOf(*role, slot - 1) && view.button) {
            // A redraw while a request is out must not unlock the button.
            view.button->setTouchEnabled(!requestOut());
            setTextures(view.button, kOpenNormal, kOpenPressed);
            setHandler(view.button, [slot] { onOpenSlot(slot); }, true);
        }
        return;
    }
    if (image) image->loadTexture(kOpenedImage);
    const auto tid = wholeNumber(wish->value("tid", Json()));
    const auto* row = tid ? gamedata::row("wish", *tid) : nullptr;
    // Without a template row there is no level limit or text to draw, so the slot keeps the opened
    // picture and the rest stays as it was.
    if (!row) return;
    const std::int64_t lv = numberIn(*wish, "lv");
    const bool top = lv >= wishData::highestLevel(*row);
    if (view.button) {
        view.button->setTouchEnabled(!top && !requestOut());
        // At top level no handler is bound, as the button takes no touches.
        if (top) {
            setTextures(view.button, kTopLevel, kTopLevel);
        } else {
            setTextures(view.button, kUpgradeNormal, kUpgradePressed);
            setHandler(view.button, [slot] { onUpgradeSlot(slot); }, true);
        }
    }
    const ui::WidgetPtr name = childOf(view.image, "name", "Label");
    const ui::WidgetPtr line = childOf(view.image, "line");
    const ui::WidgetPtr info = childOf(view.image, "info", "Label");
    for (const ui::WidgetPtr& part : {name, line, info})
        if (part) part->setVisible(true);
    if (name) name->setText(row->text("name") + "Lv" + std::to_string(lv));
    if (info) {
        const std::optional<std::int64_t> passive = wishData::passiveAt(*row, lv);
        if (const auto* effect = passive ? gamedata::row("passive", *passive) : nullptr)
            info->setText(effect->text("description"));
    }
    // The reroll control stays hidden; its handler is bound all the same.
    setHandler(childOf(view.image, "btn"), [slot] { onWash(slot); }, false);
}

NodePtr create(const NodePtr&, Opener parentModule, const Json& roleInfo) {
    // There is one State for the screen, so an earlier opening is closed first, and its close hook
    // runs, before the new values go in.
    exit();
    State& s = state();
    const NodePtr sceneRoot = sceneManager::runningRoot();
    if (!sceneRoot) {
        core::print("equip_mohunji2: no running scene to open on");
        return nullptr;
    }
    s.role = roleInfo;
    s.parentModule = std::move(parentModule);
    s.widget = treeOf();
    // A touch group of its own, over the opener's widgets.
    s.this_ = tool::loadWidget(kLayout, s.widget);
    sceneRoot->addChild(s.this_, kZ);
    s.life.attach(s.this_);
    if (const ui::WidgetPtr bg = kit::need(s.widget, "bg")) {
        const auto size = bg->contentSize();
        // On a screen 1136 high the background grows by 1136 - 960 = 176.
        bg->setContentSize(size.width, size.height + globals::state().Screen.height - 960);
    }
    // Kept in the state because leaving must take this same handler off the back list again.
    s.back = backList::makeHandler([](const backList::TouchArgs& args) { onBack(args.event); });
    backList::setBackScene(s.back);
    resetMohunCao();
    s.life.listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { onOpenFunctionChange(); });
    s.life.listen("ON_OPEN_WISH_SUCCESSED", [](const std::vector<Json>& args) {
        releaseGate();
        const auto slot = args.empty() ? std::nullopt : wholeNumber(args[0]);
        if (slot) openAction(static_cast<int>(*slot));
    });
    s.life.listen("ON_UPGRADE_WISH_SUCCEED", [](const std::vector<Json>& args) {
        const auto slot = args.empty() ? std::nullopt : wholeNumber(args[0]);
        // A missing slot is passed on as 0, which still frees the gate and refreshes the numbers.
        onUpgradeAnswer(static_cast<int>(slot.value_or(0)));
    });
    s.life.listen("ON_WASH_WISH_SUCCEED", [](const std::vector<Json>&) {
        releaseGate();
        popup::messageBox("重修成功！");
        // A reroll can change what the slot shows, so the slots are rebuilt from blank and not
        // just redrawn.
        resetMohunCao();
    });
    onOpenFunctionChange();
    // A role with no opened slot gets the request for its first one at once, without a tap and
    // without an SP check here.
    if (!anySlot(roleInfo)) send(logic::interface::openWish, charIdOf());
    return s.this_;
}

void onEnter() {
    State& s = state();
    if (!s.this_) return;
    main::hideTopPanel();
    main::hideBottomPanel();
    s.this_->setVisible(true);
    const double height = globals::state().Screen.height;
    // Starts a full screen height below and slides up to its place in 0.2 s.
    s.this_->setPosition(0, -height);
    s.this_->runAction(action::moveTo(0.2, {0, 0}));
}

// Hides the screen without taking it down; func runs even when no screen is open, so a caller
// waiting for it goes on.
void onExit(std::function<void()> func) {
    if (state().this_) state().this_->setVisible(false);
    if (func) func();
}

void onBack(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !s.this_) return;
    event::pushEvent("UPDATE_STONE_LIST", {s.role});
    event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kRoleSkillInfoBack));
    // Copied because the opener's hook may close this screen, which clears s.back.
    const backList::backHandler back = s.back;
    if (s.parentModule.createSubWidgetNone) s.parentModule.createSubWidgetNone();
    if (back) backList::removeList(back);
    // Cleared just if it is still the same handler: the hook may have opened the screen again with
    // a new one.
    if (state().back == back) state().back = nullptr;
}

void onRequestFailed() {
    if (!state().this_) return;
    kit::refused(state().request);
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    // Listeners go first, so that no event reaches a screen that is half taken down.
    s.life.exit();
    kit::exit(state().request);
    if (s.back) backList::removeList(s.back);
    s.back = nullptr;
    // Taken out of the state so that the hook can run as the very last step, on an emptied state
    // in which it may open this screen again.
    const Opener opener = std::move(s.parentModule);
    s.parentModule = {};
    tool::cleanWidgetRef(s.widget);
    s.this_->removeFromParent();
    s.this_ = nullptr;
    s.wishImageList.clear();
    s.wishScale = 1;
    s.role = nullptr;
    if (opener.onCloseEquipSkill) opener.onCloseEquipSkill();
}

// Unlike exit it calls no hook of the opener and works without an open screen; it also puts the
// speed back to its first value.
void reset() {
    State& s = state();
    kit::exit(state().request);
    s.life.exit();
    if (s.this_) s.this_->removeFromParent();
    s.this_ = nullptr;
    s.widget = {};
    s.role = nullptr;
    s.parentModule = {};
    s.wishImageList.clear();
    s.wishScale = 1;
    s.speed = s.speedInit[0];
    s.back = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::equip_mohunji2
