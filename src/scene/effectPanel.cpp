/*
 * Plays one full-screen show at a time over the running scene, picked by a variant number from 0
 * to 6, and closes on a tap or by itself. create loads the layout and starts the variant, which
 * chains its steps through actions, timers and armature events; templates are cloned onto the
 * stage node "anim1". All of it shares one static state: the gate says whether a tap may close,
 * and the generation number makes steps left from an earlier panel do nothing. closeWithCallback
 * runs the caller's callback and then exit, which undoes what create and the steps set up. The
 * input has to be filled before create, since the variants read it as they run.
 */
#include "scene/effectPanel.h"
#include "platform/resets.h"

#include <cmath>
#include <memory>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "client/globals.h"
#include "common/template/countLv.h"
#include "platform/engine/action.h"
#include "platform/engine/armature.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/random.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "scene/tool_remote.h"

namespace scene::effectPanel {

namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace core = common::system::core;
namespace gd = common::template_::gamedata;
using engine::Vec2;
using tool::WidgetDesc;

namespace {

using Next = std::function<void()>;

// The single panel's state, which outlives each show. The layer is held weakly because the scene
// owns it, so it can vanish without exit having run; open alone therefore does not prove that the
// panel is on screen.
struct PanelState {
    effectPanelInput input;
    std::weak_ptr<engine::Node> layer;
    int variant = -1;
    std::function<void()> callback;
    std::any parentModule;
    bool hideTitle = false;
    tool::EventHashPtr listeners = std::make_shared<tool::EventHash>();
    // Whether a tap may close the panel; the variants open it once enough of the show has been
    // seen.
    bool gate = false;
    bool open = false;
    // Raised by create on opening and by exit on closing, and never set back, so it is odd while a
    // panel is open: the first show runs as 1, its closing makes 2, the next show runs as 3.
    std::uint64_t generation = 0;
    WidgetDesc widget;
    std::unique_ptr<engine::TimerGroup> timers;
};

PanelState& state() {
    static PanelState s;
    return s;
}

engine::TimerGroup& timers() {
    // Made on demand, because reset drops the whole group and the next show needs a new one.
    if (!state().timers) state().timers = std::make_unique<engine::TimerGroup>();
    return *state().timers;
}

// The open panel is still on a running scene (its layer goes with a replaced scene).
bool live() {
    if (!state().open) return false;
    const NodePtr layer = state().layer.lock();
    return layer && layer->isRunning();
}

// A step of the panel that is still current: the panel it was started for is open and shown.
Next guarded(Next step) {
    // The number is taken when the step is wrapped, not when it runs, so a step has to be wrapped
    // while its own panel is open. One wrapped under generation 1 stays silent once the panel has
    // closed, even if another is open by then.
    const std::uint64_t generation = state().generation;
    return [generation, step = std::move(step)] {
        if (state().generation == generation && live() && step) step();
    };
}

// With 0 seconds the step is still deferred to the scheduler, which lets callers leave the
// callback they are in before nodes are removed or the panel closes.
void later(double seconds, Next step) { timers().once(guarded(std::move(step)), seconds); }

// Names the layout nodes the show looks up by path. A node used through bound or cloneOf has to be
// listed here, or the lookup gives null and the step that needs it is skipped or ends the show.
WidgetDesc treeOf() {
    WidgetDesc charDesc = WidgetDesc::of("Layout");
    charDesc
        .add("char_layout",
             WidgetDesc::of("Layout")
                 .add("charmLv", WidgetDesc::of("LabelAtlas"))
                 .add("char_icon_layout",
                      WidgetDesc::of("Layout").add("member_icon", WidgetDesc::of("ImageView")))
                 .add("name", WidgetDesc::of("Label")))
        .add("desc_layout", WidgetDesc::of("Layout").add("label", WidgetDesc::of("Label")))
        .add("img", WidgetDesc::of("ImageView"));
    WidgetDesc equip = WidgetDesc::of("Button");
    equip.add("lb_name", WidgetDesc::of("Label"))
        .add("lb_desc", WidgetDesc::of("Label"))
        .add("prop", WidgetDesc::of("Layout").add("icon", WidgetDesc::of("ImageView")));
    WidgetDesc root = WidgetDesc::of("Layout");
    root.add("effect_quan", WidgetDesc::of("Layout").add("img", WidgetDesc::of("ImageView")))
        .add("anim1", WidgetDesc::of("Layout"))
        .add("white", WidgetDesc::of("Layout"))
        .add("white_light", WidgetDesc::of("ImageView"))
        .add("white_light_2", WidgetDesc::of("ImageView"))
        .add("char", charDesc)
        .add("bg", WidgetDesc::of("ImageView"))
        .add("badge_bg", WidgetDesc::of("ImageView"))
        .add("shadow", WidgetDesc::of("ImageView"))
        .add("equip_tmp", equip)
        .add("light_img", WidgetDesc::of("ImageView"));
    return root;
}

ui::WidgetPtr bound(std::string_view path) {
    const WidgetDesc* desc = state().widget.at(path);
    return desc ? desc->obj : nullptr;
}

NodePtr stageNode() { return bound("anim1"); }

// A shown copy of a template of the layout.
ui::WidgetPtr cloneOf(std::string_view path) {
    // The copy is made visible by itself, so the template in the layout can stay hidden and be
    // cloned again.
    const ui::WidgetPtr source = bound(path);
    if (!source) return nullptr;
    ui::WidgetPtr copy = source->clone();
    copy->setVisible(true);
    return copy;
}

NodePtr findIn(const NodePtr& node, std::string_view name) {
    if (!node) return nullptr;
    // A direct child wins over a deeper node of the same name; after that the search goes depth
    // first. A null node gives null, so lookups can be nested without checks between them.
    if (NodePtr direct = node->childByName(name)) return direct;
    for (const NodePtr& child : node->children())
        if (NodePtr found = findIn(child, name)) return found;
    return nullptr;
}

const common::template_::templateRow* badgeRow() {
    const auto* row = gd::row("badge", state().input.badgeTmpId);
    // A missing row is logged and returned as null; the callers then go on with empty text or
    // default values.
    if (!row) core::print("effectPanel: no badge row", state().input.badgeTmpId);
    return row;
}

using engine::ActionPtr;

void removeNode(const NodePtr& node, engine::Action&) { node->removeFromParent(); }

// Clockwise through six 60-degree marks, each over seconds.
ActionPtr turn(double seconds) {
    // The angles are absolute marks and a full turn takes six times the given seconds: turn(0.5)
    // needs 3 seconds, turn(0.01) only 0.06.
    std::vector<ActionPtr> steps;
    for (int k = 1; k <= 6; ++k) steps.push_back(action::rotateTo(seconds, 60.0 * k));
    return action::sequence(std::move(steps));
}

// The coin-like spin-in: the width swings through -0.2, 0.4, ... 1 while the height settles at 1.
ActionPtr flipSteps() {
    // Negative widths show the picture mirrored, which reads as its back. The steps last 0.1625,
    // 0.1, 0.0625, 0.05, 0.0625 and 0.1 seconds, so the spin is fastest in the middle and takes
    // 0.5375 in all.
    const double widths[] = {-0.2, 0.4, -0.6, 0.8, -1, 1};
    std::vector<ActionPtr> steps;
    for (int k = 1; k <= 6; ++k)
        steps.push_back(action::scaleTo((k - 4) * (k - 4) / 80.0 + 0.05, widths[k - 1], 1));
    return action::sequence(std::move(steps));
}

ActionPtr shakeSteps() {
    // Five swings of 0.09 seconds, 0.45 together; each ends at 0 degrees, so the node is left
    // upright.
    std::vector<ActionPtr> steps;
    for (int i = 0; i < 5; ++i) {
        steps.push_back(action::rotateTo(0.03, 5));
        steps.push_back(action::rotateTo(0.03, -5));
        steps.push_back(action::rotateTo(0.03, 0));
    }
    return action::sequence(std::move(steps));
}

// Turns a step into the link of an action sequence, guarded from the moment the sequence is built.
ActionPtr then(Next next) { return action::callFunc(guarded(std::move(next))); }

void openGate() { state().gate = true; }

// Declared ahead because endShow, needed by the steps below, closes through it.
void closeWithCallback();

// A template the show needs is not in the layout (or not of its kind): the show cannot go on, and
// a full-screen panel that never lets go would swallow every touch. It ends on the next frame, as
// a tap would end it (the callback runs once); a tap before that ends it the same way.
void endShow(const std::string& missing) {
    core::print("effectPanel: the layout has no usable", missing, "; the show ends");
    openGate();
    // Whichever comes first, the tap or this timer, closes the panel; exit then cancels the timers
    // and raises the generation, so the other cannot run the callback again.
    later(0, closeWithCallback);
}

// The white flash; at the start of its fade, next is handed 0.25.
void whiteFlash(std::function<void(double)> next) {
    AudioEngine::playEffect("system_47");
    const ui::WidgetPtr flash = cloneOf("white_light");
    const NodePtr stage = stageNode();
    if (!flash || !stage) return endShow(stage ? "white_light" : "anim1");
    flash->setPosition(200, 200);
    flash->setScale(0);
    flash->setOpacity(0);
    stage->addChild(flash, 2);
    // The flash grows for 0.25 seconds to half size and for 0.5 more to four times its size; next
    // runs at 0.75, when it covers the most, and the flash is gone at 1.0. The 0.25 handed to next
    // is the fade still to come, for steps that want to wait it out.
    flash->runAction(action::sequence(
        {action::spawn({action::fadeIn(0.25), action::scaleTo(0.25, 0.5)}),
         action::scaleTo(0.5, 4), then([next] { next(0.25); }), action::fadeOut(0.25),
         action::callFunc(removeNode)}));
}

void show(std::string_view path) {
    if (const ui::WidgetPtr node = bound(path)) node->setVisible(true);
}

std::string badgeImage(const common::template_::templateRow* row) {
    return "Image/icon_npc_" + (row ? row->text("img") : std::string()) + ".png";
}

// The badge spins in; next gets the badge image.
void badgeFlip(bool withShadow, std::function<void(const NodePtr&)> next) {
    AudioEngine::playEffect("system_48");
    const NodePtr stage = stageNode();
    if (!stage) return endShow("anim1");
    // The name matters: titleAndFlip finds the picture by it to place the speech line.
    const auto badge = ui::ImageView::create(badgeImage(badgeRow()), "badge");
    badge->setAnchorPoint(0.5, 0.5);
    badge->setPosition(200, 200);
    badge->setScale(0);
    stage->addChild(badge, 1);
    if (withShadow) {
        const auto shadow = ui::ImageView::create("tavo/qietu/shadow/big.png", "badgeShadow");
        shadow->setAnchorPoint(0.5, 0.5);
        shadow->setScale(2.5);
        shadow->setPosition(200, -60);
        stage->addChild(shadow);
    }
    // Weak, because the badge's own action holds this callback and a strong pointer would tie the
    // badge to itself.
    const std::weak_ptr<ui::ImageView> weak = badge;
    badge->runAction(action::sequence({flipSteps(), then([weak, next] {
                                           if (const auto b = weak.lock()) next(b);
                                       })}));
}

void speechLine(double badgeHeight) {
    const auto* row = badgeRow();
    const NodePtr stage = stageNode();
    if (!stage) return;
    const auto box = ui::Layout::create("speech");
    box->setContentSize(800, 120);
    box->setAnchorPoint(0.5, 0.5);
    box->setBackgroundColour({0, 0, 0}, 180);
    const auto label = ui::Label::create(row ? row->text("dialogue01") : "", 30, "text");
    label->setFontName(globals::state().DEFAULT_FONT);
    label->setTextVerticalAlignment(ui::TextVAlign::center);
    label->setAnchorPoint(0.5, 0.5);
    label->setPosition(400, 60);
    label->setTextAreaSize({620, 120});
    box->addChild(label);
    // The box centre lies 150 below the badge's lower edge. Since the box is 120 tall, 90 stays
    // free between them; a badge 300 tall puts the centre at 200 - 150 - 150 = -100.
    box->setPosition(200, 200 - badgeHeight / 2 - 150);
    box->setOpacity(0);
    stage->addChild(box);
    box->runAction(action::fadeIn(0.5));
}

void rankTitle() {
    const auto* row = badgeRow();
    const NodePtr stage = stageNode();
    if (!stage) return;
    AudioEngine::playEffect("system_12");
    const int quality = static_cast<int>(row ? row->integer("quality") : 1);
    // Both tables below have eight entries, so the quality is held to 1-8 before it is used as an
    // index; a missing row counts as 1.
    const int q = quality < 1 ? 1 : quality > 8 ? 8 : quality;
    if (q != quality) core::print("effectPanel: badge quality out of 1-8, shown as", q, quality);
    // Number of title pieces per quality, and below it the picture set they come from. Quality 7
    // takes five pieces of set 6, "text/6star01.png" to "text/6star05.png".
    const int counts[] = {3, 3, 3, 3, 3, 5, 5, 5};
    const int sets[] = {3, 3, 4, 4, 5, 6, 6, 6};
    const int n = counts[q - 1];
    const int half = (n + 1) / 2;
    for (int i = 1; i <= n; ++i) {
        const auto piece = ui::ImageView::create(
            "text/" + std::to_string(sets[q - 1]) + "star0" + std::to_string(i) + ".png",
            "title" + std::to_string(i));
        piece->setAnchorPoint(0.5, 0.5);
        piece->setPosition(200, 500);
        piece->setOpacity(0);
        // Above everything else the steps put on the stage, the highest of which are the sparkles
        // at 20.
        stage->addChild(piece, 50 + i);
        // Places are 125 apart with the middle piece at 200: five pieces end at -50, 75, 200, 325
        // and 450, three at 75, 200 and 325.
        const Vec2 place{200.0 + (i - half) * 125.0, 500};
        // From quality 5 the pieces drop in one by one, half a second apart, each spinning five
        // times during its 0.3 second landing. The second delay evens out the first, so all spread
        // at the same moment: with five pieces, after 0.5 * 4 + 0.3 = 2.3 seconds.
        if (q >= 5) {
            piece->setScale(3);
            piece->runAction(action::sequence(
                {action::delay(0.5 * (i - 1)),
                 action::spawn({action::fadeIn(0.3), action::scaleTo(0.3, 1.4),
                                action::repeat(turn(0.01), 5)}),
                 action::delay((n - i) * 0.5), action::moveTo(0.5, place)}));
        } else {
            piece->setScale(1.4);
            piece->runAction(action::sequence({action::fadeIn(0.3), action::moveTo(0.5, place)}));
        }
    }
}

// An armature played once on the stage; when it completes it goes and next begins.
void playOnce(const std::string& name, Vec2 at, int z, Next next) {
    const NodePtr stage = stageNode();
    const engine::ArmaturePtr armature = stage ? engine::Armature::create(name) : nullptr;
    // Without its armature the effect is left out but the chain goes on, since next may be what
    // opens the gate or closes the panel.
    if (!armature) {
        later(0, std::move(next));
        return;
    }
    armature->setAnchorPoint(0.5, 0.5);
    armature->setPosition(at);
    armature->setScale(2.5);
    stage->addChild(armature, z);
    armature->getAnimation().setSpeedScale(1);
    const std::weak_ptr<engine::Armature> weak = armature;
    Next finish = guarded(std::move(next));
    armature->getAnimation().setMovementEventCallFunc(
        [weak, finish](engine::Armature&, engine::MovementEventType type, const std::string&) {
            // Other movement events, such as the start, must not end the effect early.
            if (type != engine::MovementEventType::Complete) return;
            // Off the stage after the armatures' update, never inside it.
            later(0, [weak, finish] {
                if (const auto a = weak.lock()) a->removeFromParent();
                finish();
            });
        });
    armature->getAnimation().playWithIndex(0, 0);
}

void burst(Next next) { playOnce("function_12", {200, 200}, 10, std::move(next)); }

void sparkles() {
    for (int loop = 0; loop < 5; ++loop) {
        // Each of the five timers remembers its own last sparkle and adds a new one only when that
        // has left the stage, so at most five show at once. The pointer is shared to survive
        // between ticks, and weak so that removal empties it.
        auto current = std::make_shared<std::weak_ptr<engine::Node>>();
        timers().schedule(
            [current](double) {
                if (!live() || !current->expired()) return;
                const NodePtr stage = stageNode();
                if (!stage) return;
                namespace rnd = engine::random;
                const auto sparkle = ui::ImageView::create("dispel/flash01.png", "sparkle");
                sparkle->setPosition(rnd::intIn(-100, 500), rnd::intIn(-100, 500));
                sparkle->setRotation(rnd::intIn(0, 360));
                sparkle->setScale(rnd::intIn(500, 1000) / 1000.0);
                sparkle->setOpacity(0);
                stage->addChild(sparkle, 20);
                // Fading in takes 0.1 to 0.25 seconds and the pause 0.05 to 0.125, so with the
                // 0.25 fade out a sparkle lives 0.4 to 0.625 seconds. The varied times keep the
                // five out of step. The timers run until exit cancels them.
                const double in = rnd::intIn(200, 500) / 2000.0;
                const double wait = rnd::intIn(200, 500) / 4000.0;
                sparkle->runAction(action::sequence(
                    {action::easeIn(action::fadeIn(in), 1), action::delay(wait),
                     action::easeOut(action::fadeOut(0.25), 1), action::callFunc(removeNode)}));
                *current = sparkle;
            },
            0.05);
    }
}

void frameAnimation() {
    const NodePtr stage = stageNode();
    const engine::ArmaturePtr frame = stage ? engine::Armature::create("function_13") : nullptr;
    // The frame is only decoration: without it the card's show continues and the gate still opens.
    if (!frame) return;
    frame->setAnchorPoint(0, 1);
    frame->setPosition(16, 595);
    frame->setScale(1.08, 1.25);
    frame->getAnimation().setSpeedScale(1);
    frame->getAnimation().playWithIndex(0);
    stage->addChild(frame, 10);
}

engine::Color4 factionColour(std::int64_t faction) {
    // Components run from 0 to 1, hence the division by 255. Any other number, including the 0
    // used for a missing badge row, gives white.
    switch (faction) {
        case 1: return {62 / 255.0, 209 / 255.0, 1, 1};
        case 2: return {215 / 255.0, 50 / 255.0, 32 / 255.0, 1};
        case 3: return {70 / 255.0, 218 / 255.0, 21 / 255.0, 1};
        case 4: return {126 / 255.0, 0, 1, 1};
        default: return {1, 1, 1, 1};
    }
}

// The consumed badges fly in one after the other; next when the last has shrunk away.
void materialFlight(Next next) {
    const NodePtr stage = stageNode();
    const std::vector<std::int64_t> list = state().input.materialList;
    const int n = static_cast<int>(list.size());
    if (!stage) return endShow("anim1");
    // With no materials next is not called; both callers have opened the gate by then, so the
    // badge stays until a tap.
    if (n == 0) return;
    const int half = (n + 1) / 2;
    for (int i = 1; i <= n; ++i) {
        const auto* row = gd::row("badge", list[i - 1]);
        if (!row) core::print("effectPanel: no badge row for the material", list[i - 1]);
        const auto system = engine::ParticleSystem::create("effect/walk.plist");
        if (!system) continue;
        const engine::Color4 colour = factionColour(row ? row->integer("factions") : 0);
        // Equal start and end colours with zero variance keep each trail in one plain colour,
        // whatever the definition file sets.
        system->setStartColor(colour);
        system->setEndColor(colour);
        system->setStartColorVar({0, 0, 0, 0});
        system->setEndColorVar({0, 0, 0, 0});
        system->setAnchorPoint(0.5, 0.5);
        system->setName("material" + std::to_string(i));
        const auto icon = ui::ImageView::create(
            "Image/icon_circle_" + (row ? row->text("img") : std::string()) + ".png");
        icon->setAnchorPoint(0, 0);
        icon->setPosition(-20, -20);
        system->addChild(icon);
        // The first half starts at the lower left, the rest at the lower right, 100 apart. Five
        // materials start at x -320, -220, 500, 600 and 700; with an odd count the middle one
        // belongs to the right.
        const bool left = i <= n / 2.0;
        const double x = left ? -120.0 - (half - i) * 100.0 : 500.0 + (i - half) * 100.0;
        const double controlX = left ? 0 : 400;
        system->setPosition(x, -600);
        stage->addChild(system, 2);
        // Flights start 0.2 seconds apart and take 0.75 each, ending on the badge at (200, 200).
        // The last to start is therefore the last to finish, which is why it alone carries next;
        // five materials need 0.8 + 0.75 = 1.55 seconds.
        std::vector<ActionPtr> steps{
            action::delay((i - 1) * 0.2),
            action::callFunc([] { AudioEngine::playEffect("system_49"); }),
            action::bezierTo(0.5, {x, -600}, {controlX, 1000}, {200, 200}),
            action::scaleTo(0.25, 0)};
        if (i == n) steps.push_back(then(next));
        system->runAction(action::sequence(std::move(steps)));
    }
}

// ---- variants ----

void titleAndFlip(Next afterFlip) {
    if (!state().hideTitle) rankTitle();
    // Has to come before speechLine, which needs the badge already on the stage to read its
    // height; if there is none, the height counts as 0.
    badgeFlip(true, [afterFlip](const NodePtr& badge) { (void)badge; afterFlip(); });
    if (!state().hideTitle) {
        const NodePtr stage = stageNode();
        const NodePtr badge = stage ? stage->childByName("badge") : nullptr;
        speechLine(badge ? badge->contentSize().height : 0);
    }
}

// The common ending of variants 1 and 4. Taps are ignored until the burst has played out; from
// then on the sparkles run and the panel waits for one.
void badgeObtained() {
    show("badge_bg");
    later(0.15, [] {
        titleAndFlip([] {
            burst([] {
                sparkles();
                openGate();
            });
        });
    });
}

void closeWithCallback() {
    // The callback runs while the panel is still open, and it may call create or exit itself. The
    // number taken here tells afterwards whether the open panel is still the one being closed.
    const std::uint64_t generation = state().generation;
    // A copy, because exit clears the stored callback and could otherwise destroy it while it
    // runs.
    const std::function<void()> callback = state().callback;
    if (callback) core::xpcall([&] { callback(); });
    // The callback may have opened another panel; that one stays.
    if (state().open && state().generation == generation) exit();
}

void variant1() {
    whiteFlash([](double) { badgeObtained(); });
}

void variant2() {
    badgeFlip(false, [](const NodePtr& badge) {
        // Opened before the materials fly, so a tap can cut the rest of the show short.
        openGate();
        const std::weak_ptr<engine::Node> weak = badge;
        materialFlight([weak] {
            const NodePtr b = weak.lock();
            if (!b) return;
            b->runAction(action::sequence(
                {shakeSteps(), then([weak] {
                     const NodePtr shaken = weak.lock();
                     if (!shaken) return;
                     AudioEngine::playEffect("system_46");
                     // The badge pulses three times in 1.8 seconds, shrinks away, then bursts
                     // outward while fading, 2.6 seconds in all. The armature started below runs
                     // beside this, and its completion, not the end of the pulses, closes the
                     // panel.
                     shaken->runAction(action::sequence(
                         {action::scaleTo(0.3, 0.8), action::scaleTo(0.3, 1),
                          action::scaleTo(0.3, 0.8), action::scaleTo(0.3, 1),
                          action::scaleTo(0.3, 0.8), action::scaleTo(0.3, 1),
                          action::scaleTo(0.4, 0),
                          action::spawn({action::scaleTo(0.4, 4), action::fadeOut(0.4)})}));
                     playOnce("function_11", {200, 200}, 0, closeWithCallback);
                 })}));
        });
    });
}

void recruitCard() {
    const NodePtr stage = stageNode();
    const ui::WidgetPtr card = cloneOf("char");
    if (!stage || !card) return endShow(stage ? "char" : "anim1");
    // The turning rays are optional and just left out when a template is missing, unlike the card
    // itself, without which the show ends.
    if (const NodePtr bg = bound("bg")) {
        if (const ui::WidgetPtr rays = cloneOf("white_light_2")) {
            rays->setScale(2);
            rays->setPosition(0, 0);
            bg->addChild(rays);
            rays->runAction(action::repeatForever(turn(0.5)));
        }
    }
    const std::optional<PlayerInfo>& player = state().input.playerInfo;
    const std::string name = player ? player->charName : std::string();
    card->setPosition(200, 300);
    stage->addChild(card, 1);
    if (const NodePtr label = findIn(card, "name")) label->setText(name);
    // Without a player the card is still shown, with an empty name and the charm level of 0
    // experience.
    const std::int64_t charm = logic::countLv::getCharmLv(player ? player->charmExp : 0).lv;
    if (const NodePtr atlas = findIn(card, "charmLv"))
        atlas->setText(tool::getStarStr(1, static_cast<int>(charm)));
    const bool signed_ = player && player->sign && !player->sign->empty();
    // An absent or empty signature is replaced by the standard greeting with the player's name.
    if (const NodePtr desc = findIn(findIn(card, "desc_layout"), "label"))
        desc->setText(signed_ ? *player->sign : greeting(name));
    if (player) {
        if (const auto photo = std::dynamic_pointer_cast<ui::ImageView>(findIn(card, "member_icon")))
            tool::loadRemotePhoto(state().listeners, photo, player->charId);
    }
    const NodePtr layout = findIn(card, "char_layout");
    const NodePtr img = card->childByName("img");
    const NodePtr descLayout = findIn(card, "desc_layout");
    // These three carry the rest of the animation, whose last link opens the gate, so the show
    // cannot go on without them.
    if (!layout || !img || !descLayout) return endShow("char/char_layout, img or desc_layout");
    layout->setPosition(258, 340);
    layout->setScale(0);
    img->setScale(0);
    descLayout->setOpacity(0);
    const std::weak_ptr<engine::Node> weakImg = img, weakDesc = descLayout;
    // The order is: the portrait flips in, the picture grows while the text fades in, the burst
    // plays, then sparkles and frame start and the gate opens.
    layout->runAction(action::sequence(
        {flipSteps(), then([weakImg, weakDesc] {
             AudioEngine::playEffect("system_12");
             const NodePtr i = weakImg.lock(), d = weakDesc.lock();
             if (!i || !d) return;
             i->runAction(action::scaleTo(0.3, 1));
             d->runAction(action::sequence({action::fadeIn(0.3), then([] {
                                                burst([] {
                                                    sparkles();
                                                    frameAnimation();
                                                    openGate();
                                                });
                                            })}));
         })}));
}

void variant3() {
    whiteFlash([](double wait) {
        show("bg");
        // Waits out the flash's fade, so the card enters on a clear background.
        later(wait, recruitCard);
    });
}

void variant4() {
    const NodePtr stage = stageNode();
    if (!stage) return endShow("anim1");
    const auto* row = badgeRow();
    const auto medallion = ui::ImageView::create(
        "Image/icon_circle_" + (row ? row->text("img") : std::string()) + ".png", "medallion");
    medallion->setAnchorPoint(0.5, 0.5);
    medallion->setPosition(200, 200);
    const auto frame = ui::ImageView::create(
        "Image/huanshenkuang" + (row ? row->text("factions") : std::string()) + ".png", "frame");
    frame->setAnchorPoint(0.5, 0.5);
    frame->setPosition(0, 0);  // on the medallion's centre, its anchor
    medallion->addChild(frame);
    stage->addChild(medallion);
    const std::weak_ptr<engine::Node> weak = medallion;
    medallion->runAction(action::sequence({shakeSteps(), then([weak] {
                                               // The medallion is taken away at the flash's widest
                                               // point, which hides the swap to the badge.
                                               whiteFlash([weak](double) {
                                                   if (const NodePtr m = weak.lock())
                                                       m->removeFromParent();
                                                   badgeObtained();
                                               });
                                           })}));
}

void variant5() {
    badgeFlip(false, [](const NodePtr& badge) {
        openGate();
        const std::weak_ptr<engine::Node> weak = badge;
        materialFlight([weak] {
            const NodePtr b = weak.lock();
            if (!b) return;
            b->runAction(action::sequence({shakeSteps(), then([weak] {
                                               whiteFlash([weak](double) {
                                                   if (const NodePtr gone = weak.lock())
                                                       gone->removeFromParent();
                                                   // The panel closes 0.15 seconds into the flash's
                                                   // 0.25 second fade, without needing a tap.
                                                   later(0.15, closeWithCallback);
                                               });
                                           })}));
        });
    });
}

void equipmentLight() {
    const NodePtr stage = stageNode();
    const ui::WidgetPtr light = cloneOf("light_img");
    if (!stage || !light) return endShow(stage ? "light_img" : "anim1");
    light->setPosition(200, 200);
    light->setOpacity(0);
    // Depth 0 keeps the light behind the card, which sits at 1.
    stage->addChild(light, 0);
    // The endless turn runs as an action of its own; in one sequence with the fade, the link that
    // opens the gate would never be reached.
    light->runAction(action::repeatForever(turn(0.5)));
    light->runAction(action::sequence({action::fadeIn(0.5), then(openGate)}));
}

void variant6() {
    whiteFlash([](double wait) {
        later(wait, [] {
            const NodePtr stage = stageNode();
            const ui::WidgetPtr card = cloneOf("equip_tmp");
            if (!stage || !card) return endShow(stage ? "equip_tmp" : "anim1");
            // A missing row still shows the card, with empty name and description, so the show
            // reaches its end and the gate opens.
            const auto* row = gd::row("equip", state().input.equipTmpId);
            if (!row) core::print("effectPanel: no equipment row", state().input.equipTmpId);
            if (const NodePtr name = card->childByName("lb_name"))
                name->setText(row ? row->text("name") : "");
            if (const NodePtr desc = card->childByName("lb_desc"))
                desc->setText(row ? row->text("desc") : "");
            if (const NodePtr icon = findIn(card->childByName("prop"), "icon"))
                icon->setTexture("item/icon_item_" + (row ? row->text("icon") : std::string()) +
                                 ".png");
            card->setPosition(200, 200);
            card->setScale(0);
            stage->addChild(card, 1);
            AudioEngine::playEffect("system_09");
            card->runAction(action::sequence({action::easeOut(action::scaleTo(0.2, 1.1), 1),
                                              action::scaleTo(0.1, 1), then(equipmentLight)}));
        });
    });
}

// Has to name each armature a variant plays: create loads this list and exit unloads the same one.
// Variants 0, 5 and 6 play none.
std::vector<std::string> armaturesOf(int variant) {
    switch (variant) {
        case 1: return {"function_12"};
        case 2: return {"function_11"};
        case 3: return {"function_12", "function_13"};
        case 4: return {"function_12"};
        default: return {};
    }
}

void onRootTouch(const std::string& event) {
    // Only a finished tap counts, and before the gate opens it is swallowed without effect.
    if (event != "releaseUp" || !state().open || !state().gate) return;
    closeWithCallback();
}

}  // namespace

effectPanelInput& input() { return state().input; }

std::string greeting(const std::string& charName) {
    return "大家好，我是" + charName + "，请多多关照哦！~";
}

NodePtr create(int id, std::function<void()> callback, std::any parentModule, bool isHideTitle) {
    // The number and the scene are checked before the old panel is closed, so a refused call
    // leaves an open panel as it was.
    if (id < 0 || id > 6) {
        core::print("effectPanel.create: unknown variant", id);
        return nullptr;
    }
    const NodePtr root = sceneManager::runningRoot();
    if (!root) {
        core::print("effectPanel.create: no running scene");
        return nullptr;
    }
    // Comes before the new values are stored, because exit unloads by the old variant number and
    // clears callback and gate.
    exit();
    PanelState& s = state();
    s.variant = id;
    s.callback = std::move(callback);
    s.parentModule = std::move(parentModule);
    s.hideTitle = isHideTitle;
    // Variant 0 has no steps that could open the gate, so it starts open and the first tap closes
    // the panel.
    s.gate = id == 0;
    for (const std::string& name : armaturesOf(id)) tool::loadAnim(name);
    s.widget = treeOf();
    const NodePtr layer = tool::loadWidget("tavo/effect_panel", s.widget, root, 20);
    if (!layer) {
        // The panel is not marked open yet, so exit would return at once; what was loaded above
        // has to be unloaded here.
        for (const std::string& name : armaturesOf(id)) tool::unLoadAnim(name);
        return nullptr;
    }
    if (ui::Widget* rootWidget = ui::asWidget(layer)) {
        rootWidget->setTouchEnabled(true);
        rootWidget->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            onRootTouch(ui::touchEventName(event));
        });
    }
    s.layer = layer;
    // Layer, open flag and new generation all have to be set before a variant starts, since its
    // guarded steps take the number now and check all three later.
    s.open = true;
    ++s.generation;
    switch (id) {
        case 0: layer->setOpacity(0); break;  // nothing shows, every tap is taken
        case 1: variant1(); break;
        case 2: variant2(); break;
        case 3: variant3(); break;
        case 4: variant4(); break;
        case 5: variant5(); break;
        case 6: variant6(); break;
    }
    return layer;
}

void exit() {
    PanelState& s = state();
    // Closing twice is harmless: the second call changes nothing, and the animations are unloaded
    // once per show.
    if (!s.open) return;
    s.open = false;
    ++s.generation;
    tool::cleanEventHash(*s.listeners);
    for (const std::string& name : armaturesOf(s.variant)) tool::unLoadAnim(name);
    if (const NodePtr layer = s.layer.lock()) {
        // A layer whose scene went away is left as it is.
        if (layer->isRunning()) {
            layer->removeFromParent();
            // Walks the whole removed tree and stops the actions on every node, so that endless
            // turns and pending links do not outlast the panel. The list holds strong pointers,
            // which keeps the nodes alive during the walk.
            std::vector<NodePtr> pending{layer};
            while (!pending.empty()) {
                const NodePtr node = pending.back();
                pending.pop_back();
                node->stopAllActions();
                for (const NodePtr& child : node->children()) pending.push_back(child);
            }
        }
    }
    // Ends the sparkle timers, which would otherwise tick on without a panel, and any step still
    // waiting.
    if (s.timers) s.timers->cancelAll();
    s.layer.reset();
    s.callback = nullptr;
    s.input.playerInfo.reset();
    s.parentModule.reset();
    s.gate = false;
    tool::cleanWidgetRef(s.widget);
}

// Null once the panel is closed, even if the layer itself still exists.
NodePtr layer() { return state().open ? state().layer.lock() : nullptr; }

NodePtr stage() { return state().open ? stageNode() : nullptr; }

bool tapGateOpen() { return state().open && state().gate; }

void reset() {
    // First, while variant, layer and timers are still there for it to undo. The generation is
    // deliberately not among the fields set back below, so an old step can never match a later
    // panel.
    exit();
    state().timers.reset();
    state().input = effectPanelInput{};
    state().variant = -1;
}

TAVO_RESET(reset);

}  // namespace scene::effectPanel
