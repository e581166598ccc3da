// The battle screen's buff icons and wave progress; see sceneBuffs.h.
#include "scene/battle/sceneBuffs.h"
#include "platform/resets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "battle/conf.h"
#include "scene/battle/effect.h"
#include "scene/battle/scenePanels.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/texture.h"
#include "platform/engine/widget.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace tool = ::scene::tool;
namespace sys = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::Vec2;
using view::Answer;

// Draws the buff icons under the fighters, the wave bar with its transition, the gold result
// counter and the choice event. Command handlers look up views in the scene state and keep their
// own nodes, timers and running steps in the single BuffState. Longer sequences are chains of
// callbacks that compare the scene's generation before going on, so that an old chain does not
// touch a new battle screen. Most handlers let the walk go on; startEvent stops it, and
// onEventOption resumes it after the answer.
constexpr Answer goOn = Answer::goOn;

constexpr const char* kDefaultIcon = "buff_icon/buff_def.png";
constexpr int kIconZ = 999;
constexpr int kSealZ = 10;
constexpr double kIconGap = 35;
constexpr double kIconY = -45;
constexpr const char* kSealPicture = "res/dispel/fengyinIcon.png";

constexpr const char* kRoundDigits = "tavo/number35.png";
constexpr double kRoundGlyphW = 25, kRoundGlyphH = 30;
constexpr int kRoundZ = 2;
constexpr double kRoundScale = 0.8;
constexpr double kRemoveDrop = 20;
constexpr double kRemoveTime = 0.2;

constexpr double kRunOff = 0.7;
constexpr double kCurtainShift = 966;
constexpr double kCurtainTime = 0.7;
constexpr double kQuestShift = 640;
constexpr double kQuestTime = 0.5;
constexpr double kWaveHold = 3;
constexpr double kBarTime = 1;
constexpr int kSeparatorZ = 10;
constexpr double kStep = 1.0 / 60;
constexpr const char* kProgressPrefix = "关卡进度 ";

// The sealing buffs: their holder shows a seal mark. `pve` false: monsters show none.
struct Overlay {
    // The picture laid over the holder's sprite.
    const char* path;
    // Whether holders that are not players show the mark too.
    bool pve;
    // addBuff draws the mark only for type 1.
    int type;
};
// Returns a pointer to a static entry, so it stays valid and must not be freed; null means the
// buff has no mark.
const Overlay* overlayOf(const std::string& propName) {
    static const Overlay seal{kSealPicture, false, 1};
    for (const char* name : {"seal", "frozen", "petrifaction", "restriction"})
        if (propName == name) return &seal;
    return nullptr;
}

// Returns null after printing the path when the node or its object is missing, so callers test the
// result and skip that part of the drawing.
ui::WidgetPtr widgetAt(std::string_view path) {
    WidgetDesc* node = state().widget.at(path);
    if (!node || !node->obj) {
        sys::print("battle scene: no widget at " + std::string(path));
        return nullptr;
    }
    return node->obj;
}

// Goes from fighter id to field position and from position to view. It gives null for an absent
// id, an id without a position, or a position without a view.
std::shared_ptr<fighterView> viewOf(const view::Id& id) {
    State& s = state();
    if (!id) return nullptr;
    const auto slot = s.playerToPostion.find(*id);
    if (slot == s.playerToPostion.end()) return nullptr;
    const auto found = s.Role.find(slot->second);
    return found == s.Role.end() ? nullptr : found->second;
}

// Takes the pointer by reference so that the owner's field is cleared too, and a second call on it
// does nothing.
void removeNode(NodePtr& node) {
    if (node) node->removeFromParent();
    node = nullptr;
}

// The label's loop: in from 20 px above, hold, fade, rest; 6.8 s a cycle.
platform::engine::ActionPtr countdownLoop() {
    return act::repeatForever(act::sequence({
        act::callFunc([](const NodePtr& node, platform::engine::Action&) {
            // Each cycle ends with the label at 0, 0 and fully faded, so place and opacity are
            // reset here before the next one.
            node->setPosition(0, 20);
            node->setOpacity(255);
        }),
        act::delay(0.2),
        act::easeIn(act::moveTo(0.3, Vec2{0, 0}), 1),
        act::delay(1),
        act::easeOut(act::fadeOut(0.3), 1),
        act::delay(5),
    }));
}

// Wave numbers count from 0: with 5 waves, 0 to 4 pass and 5 is refused. A total of at least 1
// also keeps the later divisions by it valid. The order of f and t is not checked.
bool wavesValid(int64_t f, int64_t t, int64_t total, const char* what) {
    if (total >= 1 && f >= 0 && f < total && t >= 0 && t < total) return true;
    sys::print(std::string("battle scene: ") + what + " for waves " + std::to_string(f) + " to " +
               std::to_string(t) + " of " + std::to_string(total) + ", which do not exist; " +
               "nothing drawn");
    return false;
}

// Expects the wave counted from 1, so callers add 1 to their index.
std::string waveText(int64_t wave, int64_t total) {
    return kProgressPrefix + std::to_string(wave) + "/" + std::to_string(total);
}

// One step of the bar at share percent: the bar, and the marker's place and picture.
void showShare(const std::shared_ptr<ui::LoadingBar>& bar, double share) {
    bar->setPercent(share);
    const NodePtr marker = bar->childByName("special");
    if (!marker) return;
    // The marker's place is measured from the bar's middle and runs from right to left: on a bar
    // 400 wide, 0 % is at 200, 25 % at 100 and 100 % at -200.
    marker->setPosition(bar->contentSize().width * (0.5 - share / 100), marker->position().y);
    // The picture changes every 3 % and cycles through 1 to 4. A share of 20 gives ceil(6.67) = 7,
    // 7 % 4 = 3, so picture 4.
    const int n = static_cast<int>(std::ceil(share / 3)) % 4 + 1;
    if (auto image = std::dynamic_pointer_cast<ui::ImageView>(marker))
        image->loadTexture("tvUI/jindu_00" + std::to_string(n) + ".png");
}

void setText(std::string_view path, const std::string& text) {
    if (const ui::WidgetPtr label = widgetAt(path)) label->setText(text);
}

// The separators between the waves, once per battle.
void makeSeparators(int64_t total) {
    BuffState& b = buffState();
    // The flag stops a second set of separators. It is set only at the end, so a call that lacked
    // a widget can be repeated later.
    if (b.questPoint) return;
    const ui::WidgetPtr quest = widgetAt("quest");
    const ui::WidgetPtr bar = widgetAt("quest/loadingbar");
    const ui::WidgetPtr point = widgetAt("quest/loadingbar/point");
    if (!quest || !bar || !point) return;
    point->setLocalZOrder(kSeparatorZ);
    // The point in the layout serves only as a template. It is hidden, which is why each copy has
    // to be made visible.
    point->setVisible(false);
    const double width = bar->contentSize().width;
    // Only the borders between waves get a mark, so there is one fewer than there are waves; a
    // single wave gets none.
    for (int64_t i = 1; i < total; ++i) {
        ui::WidgetPtr copy = point->clone();
        copy->setVisible(true);
        // The copies hang on the quest panel and not on the bar, so the bar's own position is
        // added. With a width of 400 and 4 waves the offsets from it are -100, 0 and 100.
        copy->setPosition(width / static_cast<double>(total) * static_cast<double>(i) - width / 2 +
                              bar->position().x,
                          bar->position().y + point->position().y);
        quest->addChild(copy, kSeparatorZ);
    }
    b.questPoint = true;
}

// The curtain's move by dx over its time (scaled by the battle speed where it runs).
tool::effectParam curtainMove(double dx) {
    tool::effectParam param;
    param.time = kCurtainTime;
    param.x = dx;
    param.y = 0;
    param.abs = true;  // offsets, whether the layout places it or not
    param.sabs = true;
    return param;
}

}  // namespace

// Created on first use and shared by the functions here; resetBuffs puts it back to its defaults.
BuffState& buffState() {
    static BuffState s;
    return s;
}

// Accepts the icon as a string or a whole number, so "12" and 12 lead to the same picture. Another
// type, an empty name or a picture that does not load ends in the default icon, so the caller gets
// a path in each case.
std::string buffIconPicture(const Json& row) {
    const Json icon = row.is_object() ? row.value("icon", Json()) : Json();
    std::string name;
    if (icon.is_string()) name = icon.get<std::string>();
    else if (icon.is_number_integer()) name = std::to_string(icon.get<int64_t>());
    if (name.empty()) {
        sys::print("battle scene: a buff row without an icon; the default icon is shown");
        return kDefaultIcon;
    }
    const std::string path = "buff_icon/iocn_buff_" + name + ".png";
    // Loading the picture into the cache here is the test that it exists, before its path is
    // handed out.
    if (!platform::engine::textureCache().addImage(path)) {
        sys::print("battle scene: the buff icon " + name + " does not load; the default icon is "
                   "shown");
        return kDefaultIcon;
    }
    return path;
}

void layoutBuffs(const fighterView& view) {
    const double n = static_cast<double>(view.buffList.size());
    double i = 1;
    for (const auto& icon : view.buffList) {
        // Centres the row on the fighter: three icons stand at -35, 0 and 35, two at -17.5 and
        // 17.5. An entry without a picture still takes its place in the count.
        if (icon && icon->image) icon->image->setPosition((i - (0.5 + 0.5 * n)) * kIconGap, kIconY);
        ++i;
    }
}

// Clones the `_s2` template onto the fighter's sprite and records the icon twice: in the fighter's
// list for the layout, and in the shared map for lookup by buff id. Both records share one
// BuffIcon.
Answer addBuff(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::addBuff>(command);
    if (!c || c->flag.value_or("") != "role" || !c->buffId) return goOn;
    const std::shared_ptr<fighterView> fighter = viewOf(c->roleid);
    if (!fighter || !fighter->sprite) return goOn;
    BuffState& b = buffState();
    // Buff ids are unique across the whole field here. A repeated id is ignored, so the first icon
    // stays and no second node is created.
    if (b.buffList.contains(*c->buffId)) return goOn;
    const ui::WidgetPtr tpl = widgetAt("_s2");
    if (!tpl) return goOn;
    const Json row = c->buff.value_or(Json());
    auto icon = std::make_shared<BuffIcon>();
    icon->id = *c->buffId;
    icon->tpl = row;
    ui::WidgetPtr image = tpl->clone();
    image->setVisible(true);
    if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(image))
        picture->loadTexture(buffIconPicture(row));
    fighter->sprite->addChild(image, kIconZ);
    icon->image = image;
    const std::string propName =
        row.is_object() && row.value("propName", Json()).is_string()
            ? row["propName"].get<std::string>()
            : "";
    const Overlay* overlay = overlayOf(propName);
    // A fighter without role information counts as not a player, and so gets no seal mark while
    // the seal's pve is false.
    const bool player = fighter->roleinfo && fighter->roleinfo->type == conf::ROLE_TYPE::player;
    if (overlay && (overlay->pve || player) && overlay->type == 1) {
        icon->obj = ui::ImageView::create(overlay->path);
        fighter->sprite->addChild(icon->obj, kSealZ);
    }
    // The list and the map must change together: removeBuff searches the list, while
    // buffRoundChange and the duplicate test use the map.
    fighter->buffList.push_back(icon);
    b.buffList[icon->id] = icon;
    layoutBuffs(*fighter);
    return goOn;
}

Answer removeBuff(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::removeBuff>(command);
    if (!c || c->flag.value_or("") != "role" || !c->buffId) return goOn;
    const std::shared_ptr<fighterView> fighter = viewOf(c->roleid);
    if (!fighter) return goOn;
    auto& list = fighter->buffList;
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& icon) {
        return icon && icon->id == *c->buffId;
    });
    if (found != list.end()) {
        // This copy keeps the icon's data alive after the entry is erased from the list below.
        const std::shared_ptr<BuffIcon> icon = *found;
        removeNode(icon->round);
        removeNode(icon->obj);
        if (icon->image) {
            // Only the picture leaves slowly, sinking 20 px while it fades; the round label and
            // the seal mark are already gone. The node removes itself at the end, as no list
            // refers to it any more.
            icon->image->runAction(act::spawn({
                act::easeIn(act::moveBy(kRemoveTime, Vec2{0, -kRemoveDrop}), 1),
                act::sequence({act::easeIn(act::fadeOut(kRemoveTime), 1),
                               act::callFunc([](const NodePtr& node, platform::engine::Action&) {
                                   node->removeFromParent();
                               })}),
            }));
        }
        // The entry goes at once, while its picture still fades, so the layout below closes the
        // gap among the remaining icons without moving the fading one.
        list.erase(found);
    }
    // Done outside the search result, so the id becomes free again even if the fighter's list did
    // not hold it.
    buffState().buffList.erase(*c->buffId);
    layoutBuffs(*fighter);
    return goOn;
}

Answer buffRoundChange(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::buffRoundChange>(command);
    if (!c || !c->buffId) return goOn;
    // The shared map finds the icon without its fighter, so the command's buff id is enough.
    const auto found = buffState().buffList.find(*c->buffId);
    if (found == buffState().buffList.end() || !found->second->image) return goOn;
    BuffIcon& icon = *found->second;
    // The label is replaced, not rewritten, so its countdown loop starts afresh with each change.
    removeNode(icon.round);
    auto label = ui::LabelAtlas::create();
    label->setProperty(std::to_string(c->round.value_or(0)), kRoundDigits, kRoundGlyphW,
                       kRoundGlyphH, "0");
    label->setScale(kRoundScale);
    label->setPosition(0, 20);
    // As a child of the icon's picture the label moves with it and leaves the field with it.
    icon.image->addChild(label, kRoundZ);
    label->runAction(countdownLoop());
    icon.round = label;
    return goOn;
}

Answer buffEffect(view::PlayState&, view::ViewCommand&) { return goOn; }

// Takes the nodes off the field and empties both records, the fighters' lists and the shared map.
// forgetBuffs, in contrast, only drops references.
void removeAllBuff() {
    for (auto& [slot, fighter] : state().Role) {
        if (!fighter) continue;
        for (const auto& icon : fighter->buffList) {
            if (!icon) continue;
            removeNode(icon->round);
            removeNode(icon->image);
            removeNode(icon->obj);
        }
        fighter->buffList.clear();
    }
    buffState().buffList.clear();
}

// Removes no node and cancels no timer. The fighters' own lists and the wave bar's state are left
// as they are.
void forgetBuffs() {
    BuffState& b = buffState();
    b.buffList.clear();
    b.goldObj = nullptr;
    b.goldCount = 0;
    b.eventParticles = nullptr;
}

// ---- Waves --------------------------------------------------------------------------------------

void setPvePercent(int64_t f, int64_t t, int64_t total, double time) {
    if (!wavesValid(f, t, total, "the wave bar")) return;
    const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(widgetAt("quest/loadingbar"));
    if (!bar) return;
    // Ends a run still under way, so that two chains of steps never drive the bar at once.
    stopPvePercent();
    const double totalWaves = static_cast<double>(total);
    // The share counts the wave being played as full: from wave index 0 to 1 of 4, the bar goes
    // from 25 to 50.
    const double start = static_cast<double>(f + 1) / totalWaves * 100;
    const double end = static_cast<double>(t + 1) / totalWaves * 100;
    auto finish = [t, total, end](const std::shared_ptr<ui::LoadingBar>& shown) {
        setText("quest/percent", waveText(t + 1, total));
        // The bar ends on a whole percent while the marker is then set from the exact share: wave
        // index 0 of 3 shows 33 on the bar and places the marker at 33.33.
        showShare(shown, std::floor(end));
        if (const NodePtr marker = shown->childByName("special"))
            marker->setPosition(shown->contentSize().width * (0.5 - end / 100),
                                marker->position().y);
        setText("info2/process/text", std::to_string(t + 1) + ":" + std::to_string(total));
    };
    setText("quest/percent", waveText(f + 1, total));
    // Jumps straight to the end state, which also keeps the division by time below away from zero.
    if (time <= 0) {
        finish(bar);
        return;
    }
    // The first step is drawn at once, the later ones every 1/60 s; the share follows the clock
    // of frames run, which the battle speed does not scale. Each step schedules the next.
    const double started = platform::engine::Director::instance().clock();
    auto step = std::make_shared<std::function<void()>>();
    std::weak_ptr<ui::LoadingBar> weak = bar;
    // The step refers to itself only weakly. A strong reference inside its own closure would form
    // a cycle and never be released.
    std::weak_ptr<std::function<void()>> self = step;
    *step = [weak, self, started, start, end, time, finish] {
        const auto shown = weak.lock();
        // If the bar is gone, the chain ends here because no further step is scheduled.
        if (!shown) return;
        const double p = (platform::engine::Director::instance().clock() - started) / time;
        if (p >= 1) {
            // The step stays held (stopPvePercent lets it go): it is running now.
            buffState().percentAction = nullptr;
            finish(shown);
            return;
        }
        showShare(shown, start + (end - start) * p);
        // The pending action is kept so that stopPvePercent can take it off the bar.
        buffState().percentAction = shown->runAction(act::sequence(
            {act::delay(kStep), act::callFunc([self] {
                 // The lock holds the function for the length of the call. Once percentStep has
                 // been cleared it yields null and the chain ends.
                 if (const auto next = self.lock()) (*next)();
             })}));
    };
    // This is the owner that outlives the call. Without it the weak reference would expire on
    // return and the bar would stop after its first step.
    buffState().percentStep = step;
    (*step)();
    // The first step drew the exact start share; the bar alone is put back to a whole percent
    // until the next step.
    bar->setPercent(std::floor(start));
}

void stopPvePercent() {
    BuffState& b = buffState();
    // Dropping the step breaks the chain even if its action cannot be stopped below, since the
    // callback then finds nothing to run.
    b.percentStep = nullptr;
    if (!b.percentAction) return;
    // Without a battle screen no widget is looked up, and only the references are cleared.
    if (const ui::WidgetPtr bar = state().this_ ? widgetAt("quest/loadingbar") : nullptr)
        bar->stopAction(b.percentAction);
    b.percentAction = nullptr;
}

// Lets the next makeSeparators draw again; it does not remove separators already on the panel.
void clearQuestPoint() { buffState().questPoint = false; }

namespace {

// One wave transition under way; each step goes on only while its battle screen is the same.
struct Transition {
    // The scene's generation at the start of the transition, compared by current().
    std::uint64_t generation = 0;
    int64_t from = 0, to = 0, total = 0;
    // Called when the transition has run through. It is dropped if the battle screen changes on
    // the way.
    std::function<void()> done;
    ui::WidgetPtr curtain, quest;
    bool current() const { return generation == state().generation; }
};
using TransitionPtr = std::shared_ptr<const Transition>;

// The curtain and the panel back, the next wave's opponents set up, everyone in, then done.
void waveBack(const TransitionPtr& t) {
    double out = kQuestTime;
    // Each stage starts in the completion callback of the one before. The captured shared pointer
    // keeps the transition's data alive until the last of them.
    battle::scene::createExitEffect(t->quest, tool::EffectDiff{.x = kQuestShift}, out, true, [t] {
        if (!t->current()) return;
        t->quest->setVisible(false);
        // The same distance as the curtain's way in, with the sign reversed, so it returns to
        // where it started.
        tool::effectParam left = curtainMove(-kCurtainShift);
        battle::scene::createEffect(tool::Effect::move, left, t->curtain,
                                    [t](const NodePtr&, platform::engine::Action*) {
            if (!t->current()) return;
            // The old opponents are cleared before the new ones are built, and only then does
            // runToScene bring the fighters in.
            clearOppoPlayer();
            initOppoPlayer();
            runToScene(3, kRunOff, [t] {
                if (t->current() && t->done) t->done();
            });
        });
    });
}

// The curtain is over: the quest panel comes in and its bar moves on; the hold starts with it.
void waveShow(const TransitionPtr& t) {
    t->quest->setVisible(true);
    double in = kQuestTime;
    battle::scene::createEnterEffect(t->quest, tool::EffectDiff{.x = -kQuestShift}, in, [t] {
        // The bar starts only after the panel has arrived. Nominally that is 0.5 s in plus 1 s of
        // movement, which fits inside the 3 s hold.
        if (t->current()) setPvePercent(t->from, t->to, t->total, kBarTime);
    });
    performWithDelayBattle(
        [t] {
            if (t->current()) waveBack(t);
        },
        kWaveHold);
}

}  // namespace

void updatePvePrecent(int64_t from, int64_t to, int64_t total, std::function<void()> done) {
    // When the transition cannot be shown, done is still called, at once, so whoever waits for it
    // is not left hanging. The missing widgets below are treated the same way.
    if (!wavesValid(from, to, total, "the wave transition") || !state().this_) {
        if (done) done();
        return;
    }
    const ui::WidgetPtr curtain = widgetAt("zhuanchang");
    const ui::WidgetPtr quest = widgetAt("quest");
    if (!curtain || !quest) {
        if (done) done();
        return;
    }
    // The marks have to be on the quest panel before it slides in.
    makeSeparators(total);
    auto t = std::make_shared<Transition>(
        Transition{state().generation, from, to, total, std::move(done), curtain, quest});
    // First stage: the fighters leave, then the curtain is shown and moved in, and its end starts
    // waveShow, which in turn leads to waveBack.
    leaveScene(3, kRunOff, [t = TransitionPtr(t)] {
        if (!t->current()) return;
        t->curtain->setVisible(true);
        tool::effectParam right = curtainMove(kCurtainShift);
        battle::scene::createEffect(tool::Effect::move, right, t->curtain,
                                    [t](const NodePtr&, platform::engine::Action*) {
            if (t->current()) waveShow(t);
        });
    });
}

// ---- Gold result show ---------------------------------------------------------------------------

namespace {

constexpr double kGoldShowDelay = 2;
constexpr double kGoldFontSize = 60;
constexpr int kGoldZ = 9999;
constexpr double kGoldGrow = 0.5;
constexpr double kGoldSmall = 0.2;

// The info bar's gold icon on the screen.
std::optional<Vec2> goldIconPoint() {
    const ui::WidgetPtr info = widgetAt("info2");
    const ui::WidgetPtr icon = widgetAt("info2/gold");
    if (!info || !icon) return std::nullopt;
    // The icon's position is relative to the info panel, so the two are added to get a place for a
    // node that hangs on the scene itself.
    return Vec2{info->position().x + icon->position().x, info->position().y + icon->position().y};
}

void dropGoldObj() {
    BuffState& b = buffState();
    // A goldCount of 0 means no timer is running. The timer is cancelled before the counter it
    // writes to is removed.
    if (b.goldCount) state().timers->cancel(b.goldCount);
    b.goldCount = 0;
    if (b.goldObj) {
        b.goldObj->stopAllActions();
        b.goldObj->removeFromParent();
    }
    b.goldObj = nullptr;
}

void showGoldResult(int64_t gold) {
    // The gold is taken off the small counter first and comes back when the big one lands: 500
    // with a result of 120 shows 380 meanwhile. This happens before the widgets are checked, and
    // resultGoldOver adds its amount even when no big counter was shown.
    setGoldCnt(effectState().goldCnt - gold);
    const auto label = std::dynamic_pointer_cast<ui::Label>(widgetAt("info2/gold_num"));
    const ui::WidgetPtr icon = widgetAt("info2/gold");
    const auto from = goldIconPoint();
    if (!label || !icon || !from || !state().this_) return;
    // A big counter from an earlier result is removed first, so only one is on the screen.
    dropGoldObj();
    const ui::WidgetPtr big = label->clone();
    if (auto* text = dynamic_cast<ui::Label*>(big.get())) text->setFontSize(kGoldFontSize);
    big->setText(std::to_string(gold));
    const ui::WidgetPtr coin = icon->clone();
    coin->setPosition(-70, 0);
    coin->setScale(2);
    big->addChild(coin);
    big->setVisible(true);
    // Starts small on the gold icon and grows while it moves to x 320 at three quarters of the
    // screen height, 852 on a height of 1136.
    big->setPosition(*from);
    big->setScale(kGoldSmall);
    state().this_->addChild(big, kGoldZ);
    const Vec2 shown{320, globals::state().Screen.height * 6 / 8};
    big->runAction(act::spawn(
        {act::scaleTo(scaled(kGoldGrow), 1), act::moveTo(scaled(kGoldGrow), shown)}));
    buffState().goldObj = big;
}

// The count has reached `to`: blink, fly home, and the counter gets the gold back.
void endGoldResult(int64_t to) {
    BuffState& b = buffState();
    const NodePtr big = b.goldObj;
    const auto home = goldIconPoint();
    if (!big || !home) return;
    // The action belongs to the node, so its callback holds the node weakly; a strong reference
    // would keep both alive through each other.
    const std::weak_ptr<platform::engine::Node> weak = big;
    big->runAction(act::sequence(
        {act::blink(scaled(0.5), 3),
         act::spawn({act::scaleTo(scaled(0.5), kGoldSmall), act::moveTo(scaled(0.5), *home)}),
         act::callFunc([weak, to] {
             const auto flown = weak.lock();
             if (!flown) return;
             // Cleared only if it is still this node, so a newer big counter keeps its reference.
             if (buffState().goldObj == flown) buffState().goldObj = nullptr;
             flown->removeFromParent();
             // The final amount is added here and not the one shown at first, so the small counter
             // ends up with the result's last value.
             setGoldCnt(effectState().goldCnt + to);
         })}));
}

std::optional<int64_t> wholeGold(const view::Num& amount) {
    // An absent, infinite or undefined amount is refused before rounding, which has no meaningful
    // whole result for it. Halves round away from zero: 12.5 gives 13.
    if (!amount || !std::isfinite(*amount)) return std::nullopt;
    return static_cast<int64_t>(std::llround(*amount));
}

}  // namespace

Answer resultGoldShow(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::resultGoldShow>(command);
    const auto gold = c ? wholeGold(c->gold) : std::nullopt;
    if (!gold) {
        sys::print("battle scene: a gold result without a gold amount; nothing shown");
        return goOn;
    }
    // The walk goes on while the delay runs, so the closure keeps its own copy of the number and
    // not the command.
    performWithDelayBattle([gold = *gold] { showGoldResult(gold); }, kGoldShowDelay);
    return goOn;
}

Answer resultGoldOver(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::resultGoldOver>(command);
    const auto from = c ? wholeGold(c->from) : std::nullopt;
    const auto to = c ? wholeGold(c->to) : std::nullopt;
    if (!from || !to) {
        sys::print("battle scene: a gold result's end without its numbers; nothing shown");
        return goOn;
    }
    BuffState& b = buffState();
    if (!b.goldObj) {
        // The gold taken off for the show is never lost from the counter.
        sys::print("battle scene: the gold result's big counter is not shown; the gold goes "
                   "back at once");
        setGoldCnt(effectState().goldCnt + *to);
        return goOn;
    }
    // A count still running from an earlier command would write to the same label, so it is
    // cancelled first.
    if (b.goldCount) state().timers->cancel(b.goldCount);
    // The count lives on the heap because it has to last from tick to tick after this handler has
    // returned.
    auto shown = std::make_shared<int64_t>(*from);
    // Stops the growth if it is still running; the counter then stays at the size and place it has
    // reached.
    b.goldObj->stopAllActions();
    if (auto* big = dynamic_cast<ui::Widget*>(b.goldObj.get())) big->setText(std::to_string(*from));
    const int64_t target = *to;
    b.goldCount = state().timers->schedule(
        [shown, target](double) {
            BuffState& st = buffState();
            // One gold per tick, up or down: from 100 to 103 takes three ticks, and the third one
            // also ends the show. With equal numbers the first tick ends it.
            if (*shown != target) {
                *shown += *shown < target ? 1 : -1;
                if (auto* big = dynamic_cast<ui::Widget*>(st.goldObj.get()))
                    big->setText(std::to_string(*shown));
            }
            if (*shown != target) return;
            // Cancelled while the id is still known, then zeroed, so that a later dropGoldObj does
            // not cancel a timer that has ended.
            state().timers->cancel(st.goldCount);
            st.goldCount = 0;
            endGoldResult(target);
        },
        0);
    return goOn;
}

// ---- Choice event -------------------------------------------------------------------------------

namespace {

constexpr double kEventDelay = 0.5;
constexpr double kEventFade = 1;
constexpr double kEventPanelIn = 1;
constexpr double kParticlesGone = 2;
constexpr int kEventParticlesZ = 3;
constexpr const char* kOptionA = "event_a";
constexpr const char* kOptionB = "event_b";

std::string eventText(const Json& event, const char* field) {
    // A missing field and a null one both give an empty text, so an incomplete event still shows
    // its other parts.
    const auto found = event.find(field);
    if (found == event.end() || found->is_null()) return "";
    return sys::detail::printText(*found);
}

// The answer buttons take touches only while the event waits for its answer.
void enableOptions(bool enabled) {
    for (const char* path : {kOptionA, kOptionB}) {
        if (const ui::WidgetPtr option = widgetAt(path)) {
            option->setTouchEnabled(enabled);
            option->setBright(enabled);
        }
    }
}

// The colour tints the background picture: black darkens it for the event and white restores its
// own colours.
void fieldColour(platform::engine::Color3 colour) {
    if (const ui::WidgetPtr bg = widgetAt("battle_scene/bg")) bg->setColor(colour);
}

// The caption and the darkened field once the opposing side is set up again.
void showEvent(const Json& event) {
    clearOppoPlayer();
    initOppoPlayer();
    runToScene(2, kRunOff, {});
    BuffState& b = buffState();
    if (const ui::WidgetPtr field = widgetAt("battle_scene")) {
        if (auto particles = platform::engine::ParticleSystem::create("effect/time.plist")) {
            const auto size = field->contentSize();
            particles->setPosition(size.width / 2, size.height / 2);
            field->addChild(particles, kEventParticlesZ);
            // Kept so that endEvent can stop the particles and remove them.
            b.eventParticles = particles;
        }
    }
    fieldColour({0, 0, 0});
    // This value opens the gate in onEventOption; without it a touch on an answer is ignored.
    if (state().pve) state().pve->glassStatus = "select";
    if (const ui::WidgetPtr name = widgetAt("text_bg/event_name"))
        name->setText(eventText(event, "name"));
    if (const ui::WidgetPtr des = widgetAt("text_bg/event_des"))
        des->setText(eventText(event, "description"));
    for (const auto& [path, title] :
         {std::pair{kOptionA, "A. " + eventText(event, "optionsA")},
          std::pair{kOptionB, "B. " + eventText(event, "optionsB")}}) {
        const ui::WidgetPtr option = widgetAt(path);
        if (!option) continue;
        option->setText(title);
        // No answer can be given while the buttons slide in. enableOptions turns them on when the
        // caption has faded in.
        option->setTouchEnabled(false);
        option->setVisible(true);
        double in = kQuestTime;
        battle::scene::createEnterEffect(option, tool::EffectDiff{.x = -kQuestShift}, in, {});
    }
    const ui::WidgetPtr caption = widgetAt("text_bg");
    if (!caption) {
        // Without a caption there is no fade whose end could enable the buttons, and the stopped
        // walk could then never be resumed by an answer.
        enableOptions(true);
        return;
    }
    // A fade-out left from an earlier event would hide the caption at its end, so it is stopped
    // before the new fade starts.
    caption->stopAllActions();
    caption->setVisible(true);
    caption->setOpacity(0);
    caption->runAction(act::sequence({act::fadeIn(scaled(kEventFade)), act::callFunc([] {
                                          enableOptions(true);
                                      })}));
}

}  // namespace

Answer startEvent(view::PlayState&, view::ViewCommand& command) {
    // Both refusals answer goOn, because with no event on the screen nothing would restart the
    // walk.
    if (!state().pve) {
        sys::print("battle scene: a choice event without the tutorial play record; going on");
        return goOn;
    }
    const auto* c = view::payloadOf<view::cmd::startEvent>(command);
    if (!c || !c->event || !c->event->is_object()) {
        sys::print("battle scene: a choice event without its event; going on");
        return goOn;
    }
    TutorialPlay& record = *state().pve;
    record.round = 1;
    record.playedAction = 3;
    if (const ui::WidgetPtr quest = widgetAt("quest")) {
        double out = kQuestTime;
        battle::scene::createExitEffect(quest, tool::EffectDiff{.x = -kQuestShift}, out, true,
                                        [weak = std::weak_ptr(quest)] {
            if (const auto gone = weak.lock()) gone->setVisible(false);
        });
    }
    const std::uint64_t generation = state().generation;
    performWithDelayBattle(
        [event = *c->event, generation] {
            if (generation == state().generation) showEvent(event);
        },
        kEventDelay);
    // The walk waits for the player. onEventOption starts it again once endEvent has finished.
    return Answer::stopAction;
}

void endEvent(bool hasBattle, const Json&, std::function<void()> callBack) {
    // With no play record or no screen there is nothing to close, and the callback runs at once so
    // that the caller goes on.
    if (!state().pve || !state().this_) {
        if (callBack) callBack();
        return;
    }
    // Both buttons are switched off first, so no further answer comes in while the event closes.
    enableOptions(false);
    fieldColour({255, 255, 255});
    if (const ui::WidgetPtr caption = widgetAt("text_bg")) {
        caption->stopAllActions();
        caption->runAction(act::sequence(
            {act::fadeOut(scaled(kEventFade)), act::callFunc([weak = std::weak_ptr(caption)] {
                 if (const auto shown = weak.lock()) shown->setVisible(false);
             })}));
    }
    BuffState& b = buffState();
    if (auto* particles = dynamic_cast<platform::engine::ParticleSystem*>(b.eventParticles.get())) {
        // No new particles appear, and those in flight get 2 s to run out before the node is
        // removed.
        particles->stopSystem();
        performWithDelayBattle(
            [weak = std::weak_ptr(b.eventParticles)] {
                if (const auto gone = weak.lock()) gone->removeFromParent();
            },
            kParticlesGone);
    }
    // The parent still holds the node, so the weak reference above stays valid until the delayed
    // removal.
    b.eventParticles = nullptr;
    for (const NodePtr& icon : state().RoleIcon)
        if (icon) icon->setVisible(true);
    const std::uint64_t generation = state().generation;
    // The callback is skipped if another battle screen has started during the panel's entrance.
    auto done = [generation, callBack = std::move(callBack)] {
        if (generation == state().generation && callBack) callBack();
    };
    // A following battle brings in the opponents' panel. Otherwise the quest panel returns and the
    // side brought in for the event leaves.
    const ui::WidgetPtr panel = widgetAt(hasBattle ? "oppo" : "quest");
    if (!hasBattle) leaveScene(2, kRunOff, {});
    // Without a panel there is no entrance whose end could call done, so it is called directly.
    if (!panel) {
        done();
        return;
    }
    panel->setVisible(true);
    double in = kEventPanelIn;
    battle::scene::createEnterEffect(panel, tool::EffectDiff{.x = -kQuestShift}, in,
                                     std::move(done));
}

void onEventOption(char option) {
    State& s = state();
    if (!s.pve || s.pve->glassStatus != "select") return;
    // Cleared before anything else happens, so a second touch fails the test above and the event
    // closes only once.
    s.pve->glassStatus.clear();
    s.pve->choice = option;
    // The rules have no move for an event's answer: it stays in the play record and the walk
    // goes on once the event has closed.
    endEvent(false, Json(), [] { startPlay(); });
}

void onEventOptionA(const TouchArgs& args) {
    if (args.event == "releaseUp") onEventOption('A');
}

void onEventOptionB(const TouchArgs& args) {
    if (args.event == "releaseUp") onEventOption('B');
}

// Replaces the whole state with its defaults, including the separator flag and the running step.
// It takes no node off the screen.
void resetBuffs() { buffState() = BuffState{}; }

TAVO_RESET(resetBuffs);

}  // namespace battle::scene
