/*
 * Builds the settings rows by cloning hidden template widgets into a scroll list, fills them from
 * deploy::state() and the saved settings, and writes changes back. A slider writes at once on
 * release, while the check boxes themselves hold the switches and the screen option until exit
 * reads them. The functions share the single State behind state(): create closes an earlier
 * opening before filling it, and exit empties it. Slider releases update deploy::state() as well
 * as the saved setting, because create takes the volumes from there at the next opening.
 */
#include "scene/sysetting.h"
#include "platform/resets.h"

#include <cmath>

#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "scene/guide/openFunction.h"
#include "logic/init.h"
#include "logic/setting.h"
#include "scene/kit.h"
#include "scene/kit_screen.h"
#include "scene/setting.h"

namespace scene::sysetting {
namespace {

namespace core = common::system::core;
using tool::WidgetDesc;

void releasedWith(void (*fn)(ui::Slider&), const backList::TouchArgs& args) {
    if (args.event != "releaseUp") return;
    // A widget that is missing or is no slider is ignored.
    if (auto* slider = dynamic_cast<ui::Slider*>(args.widget.get())) fn(*slider);
}

WidgetDesc treeOf() {
    // The template sliders carry the release handling of the list's copies.
    const backList::TouchFn music = [](const backList::TouchArgs& args) {
        releasedWith(onBackgroundMusic, args);
    };
    const backList::TouchFn effect = [](const backList::TouchArgs& args) {
        releasedWith(onMusic, args);
    };
    WidgetDesc checkRow = WidgetDesc::of("Layout").add(
        "cbox_tmp", WidgetDesc::of("CheckBox").add("label", WidgetDesc::of("Label")));
    // The child names form the paths used later, such as "scroll/volume" in copyOf, so renaming
    // one here means changing its lookups too.
    WidgetDesc root = WidgetDesc::root();
    root.add("scroll",
             WidgetDesc::of("ScrollView")
                 .add("volume", WidgetDesc::of("Layout")
                                    .add("sd_back", WidgetDesc::of("Slider").func(music))
                                    .add("sd_music", WidgetDesc::of("Slider").func(effect)))
                 .add("panel", std::move(checkRow))
                 .add("skip_guide",
                      WidgetDesc::of("Button").add("label", WidgetDesc::of("Label"))));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    root.add("back_btn", WidgetDesc::of("Button").func(backHandler()).effect("system_02"));
    root.add("bg", WidgetDesc::of("ImageView")
                       .add("title", WidgetDesc::of("Label"))
                       .add("img", WidgetDesc::of("ImageView")));
    return root;
}

// A volume as the sliders show it: one outside 0 to 1 reads 1.
double volume(double value, const char* name) {
    // A NaN fails both comparisons and so reads 1 as well.
    if (value >= 0 && value <= 1) return value;
    core::print(std::string("sysetting: ") + name + " is not between 0 and 1; it reads 1");
    return 1;
}

// Rounds down to whole percents: 37.8 gives 0.37, and 0.9 gives 0, which onBackgroundMusic treats
// as music off.
double sliderShare(const ui::Slider& slider) { return std::floor(slider.percent()) / 100; }

// Hides the template and returns a visible clone, or null when the path has no widget. Callers
// turn touch on for the controls they use. The same template can be copied repeatedly, as the
// check rows do.
ui::WidgetPtr copyOf(const char* path) {
    const ui::WidgetPtr source = kit::need(state().widget, path);
    if (!source) return nullptr;
    source->setVisible(false);
    source->setTouchEnabled(false);
    const ui::WidgetPtr copy = source->clone();
    copy->setVisible(true);
    return copy;
}

template <typename T>
std::shared_ptr<T> childOf(const ui::WidgetPtr& row, const std::string& name, const char* kind) {
    return std::dynamic_pointer_cast<T>(tool::findChild(row, name, kind));
}

void addRow(const ui::WidgetPtr& row) {
    if (row && state().list) state().list->pushItem(row);
}

void buildVolumeRow() {
    State& s = state();
    const ui::WidgetPtr row = copyOf("scroll/volume");
    if (!row) return;
    // The names cross over: sd_back is the music slider and sd_music the effect slider, just as
    // onMusic handles the effect volume.
    s.musicSlider = childOf<ui::Slider>(row, "sd_back", "Slider");
    s.effectSlider = childOf<ui::Slider>(row, "sd_music", "Slider");
    const auto bindSlider = [](const std::shared_ptr<ui::Slider>& slider, double share,
                               void (*fn)(ui::Slider&)) {
        if (!slider) return;
        slider->setPercent(share * 100);
        slider->setTouchEnabled(true);
        // The slider stores this listener, so capturing a shared pointer would make the slider
        // keep itself alive.
        const std::weak_ptr<ui::Slider> weak = slider;
        slider->addTouchEventListener([weak, fn](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp) return;
            if (const auto held = weak.lock()) fn(*held);
        });
    };
    bindSlider(s.musicSlider, volume(deploy::state().musicVolume, "musicVolume"),
               onBackgroundMusic);
    bindSlider(s.effectSlider, volume(deploy::state().effectVolume, "effectVolume"), onMusic);
    addRow(row);
}

// Returns the row's check box, or null when the template or the box is missing. A row without its
// box is still added to the list.
std::shared_ptr<ui::CheckBox> buildCheckRow(const std::string& label, bool ticked) {
    const ui::WidgetPtr row = copyOf("scroll/panel");
    if (!row) return nullptr;
    const auto box = childOf<ui::CheckBox>(row, "cbox_tmp", "CheckBox");
    if (box) {
        tool::setWidgetVal(box, "label", label);
        box->setSelected(ticked);
        box->setTouchEnabled(true);
    }
    addRow(row);
    return box;
}

void buildSkipButton() {
    State& s = state();
    const ui::WidgetPtr source = kit::need(s.widget, "scroll/skip_guide");
    // Hides the template here too, because the early returns below leave before copyOf would do
    // it.
    if (source) {
        source->setVisible(false);
        source->setTouchEnabled(false);
    }
    if (guide::openFunction::isGuideFinished(guide::openFunction::FINISH_ALL)) return;
    if (deploy::state().skipAllGuide) return;
    s.skipButton = copyOf("scroll/skip_guide");
    if (!s.skipButton) return;
    s.skipButton->setTouchEnabled(true);
    s.skipButton->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp) onSkipGuide();
    });
    addRow(s.skipButton);
}

// The rows stand in the list by their centre, across the middle of the list.
double rowCentreX() {
    // Half the content width, so a width of 600 puts the row centres at x = 300; 0 without a bound
    // scroll view.
    const ui::WidgetPtr scroll = state().widget.at("scroll")->obj;
    return scroll ? scroll->contentSize().width / 2 : 0;
}

}  // namespace

State& state() {
    static State s;
    return s;
}

sceneManager::SubWidgetModule& subWidget() {
    return kit::rootedModuleOf<create, onEnter, onExit, exit>();
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    // Closing first saves the choices of a screen that is still open, before its state is
    // overwritten.
    exit();
    State& s = state();
    s.parentModule = parentModule;
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    s.list = widget::scrollList::create(
        s.widget.at("scroll")->objAs<ui::ScrollView>(), kit::need(s.widget, "scroll_bg/scroll_bar"),
        kit::need(s.widget, "scroll_bg"), kRowHeight, rowCentreX());
    // Marks the music as stopped when the screen opens at volume 0, so the first release above 0
    // starts the track instead of only changing its volume.
    s.MusicOnce = deploy::state().musicVolume == 0;
    // The builders need s.list to exist, because addRow silently drops a row without one. Their
    // call order is the order in which rows are pushed.
    buildVolumeRow();
    s.switches = pushSetting::switchRows(buildCheckRow);
    s.screen = buildCheckRow(kScreenLabel, logic::setting::value("screenOn") == "1");
    buildSkipButton();
    // The list shows its first rows, whatever height the rows gave it.
    if (s.list && s.list->obj) s.list->obj->jumpToTop();
    onEnter();
    backList::setBackScene(backHandler());
    return s.this_;
}

void onEnter(std::function<void()> func) {
    pushSetting::slideIn(state().widget, state().this_,
                         {{"scroll", kSlide}, {"back_btn", kSlide}, {"bg", kSlide}}, std::move(func));
}

void onExit(std::function<void()> func) {
    pushSetting::slideOut(state().widget, state().this_,
                          {{"back_btn", kSlide, false}, {"scroll", kSlide}, {"bg", kSlide}},
                          std::move(func));
}

void exit() {
    State& s = state();
    // Stands before the open check, so the back handler is removed even when no root exists.
    backList::removeList(backHandler());
    if (!s.this_) return;
    // Must run before the state is cleared below, which drops the switch rows.
    pushSetting::sendSwitches(s.switches);
    if (s.screen) {
        // The tick means locking, while setScreenState takes the opposite: a ticked box saves "1"
        // and passes false, an empty one saves "0" and passes true. create ticks the box again for
        // "1".
        const bool locked = s.screen->isSelected();
        logic::setting::saveSetting("screenOn", locked ? "1" : "0");
        handler::init::setScreenState(!locked);
        s.screen.reset();
    }
    if (s.list) s.list->removeScorll();
    tool::cleanWidgetRef(s.widget);
    // Holds the root locally because clearing the state drops this_. The state is already empty
    // when the root leaves its parent.
    const NodePtr root = s.this_;
    s = State{};
    root->removeFromParent();
}

void onBack() { pushSetting::backToMenu(backHandler()); }

const backList::backHandler& backHandler() {
    // One static object serves the button, the registration in create and the removal in exit, so
    // they all name the same handler.
    static const backList::backHandler handler = kit::onRelease(onBack);
    return handler;
}

void onBackgroundMusic(ui::Slider& slider) {
    const double share = sliderShare(slider);
    AudioEngine::setMusicVolume(share);
    AudioEngine::playEffect(kSliderSound);
    logic::setting::saveSetting("musicVolume", share);
    deploy::state().musicVolume = share;
    State& s = state();
    // A release at 0 stops the track and sets the mark; a following one at 40 percent plays kMusic
    // and clears it; another at 70 changes only the volume, so the track does not start over.
    if (share == 0) {
        AudioEngine::stopMusic();
        s.MusicOnce = true;
    } else if (s.MusicOnce) {
        AudioEngine::playMusic(kMusic, true);
        s.MusicOnce = false;
    }
}

void onMusic(ui::Slider& slider) {
    const double share = sliderShare(slider);
    AudioEngine::setEffectsVolume(share);
    // Played after the new volume is set, so the player hears the sound at the chosen level.
    AudioEngine::playEffect(kSliderSound);
    logic::setting::saveSetting("effectVolume", share);
    deploy::state().effectVolume = share;
}

void onSkipGuide() {
    // Repeats the test of buildSkipButton, since the guides may have finished after the button was
    // built.
    const bool open = !guide::openFunction::isGuideFinished(guide::openFunction::FINISH_ALL) &&
                      !deploy::state().skipAllGuide;
    if (!open) {
        popup::messageBox(kSkippedText);
        return;
    }
    popup::MessageBox box;
    box.okFunc = [] {
        // Looks the button up when the player confirms, not when the box opens. If the screen has
        // closed meanwhile there is no button to hide, and the guides are still skipped.
        if (const ui::WidgetPtr button = state().skipButton) {
            button->setVisible(false);
            button->setTouchEnabled(false);
        }
        guide::openFunction::skipGuide();
    };
    box.cancelFunc = [] {};
    popup::messageBox(kSkipAskText, std::move(box));
}

// Drops the state without going through exit, so no switch is sent and no screen option saved. The
// module record keeps its own root reference, which is cleared separately.
void reset() {
    state() = State{};
    subWidget().this_ = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::sysetting
