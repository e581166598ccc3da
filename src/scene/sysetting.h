// The system settings: a sub-screen of the settings menu with the music and sound-effect
// volumes, four notification switches that the game server keeps for the player, the screen-lock
// option and, while the guides are not finished, a button that skips them all. Volumes take
// effect and are saved when a slider is released; the switches are sent and the screen option
// saved when the screen closes. Owns, while open, its root, its bound tree, its list and rows,
// the menu that opened it and the music mark `MusicOnce`; the settings menu opens and closes it.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/pushSetting.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::sysetting {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/system_setting";
inline constexpr double kRowHeight = 80;
inline constexpr double kSlide = 200;
inline constexpr double kMoveSeconds = 0.2;
inline constexpr const char* kMusic = "bgm_01.mp3";
inline constexpr const char* kSliderSound = "button_01";
inline constexpr const char* kScreenLabel = "屏幕锁定";
inline constexpr const char* kSkipAskText = "该操作后新手引导将关闭，是否确认跳过所有引导?";
inline constexpr const char* kSkippedText = "已跳过所有引导";

// The notification switches as the switch screen shows them, with the same rule and text.
using SwitchRow = pushSetting::SwitchRow;

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    std::any parentModule;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::shared_ptr<ui::Slider> musicSlider, effectSlider;  // the list's copy of the volume row
    std::vector<SwitchRow> switches;
    std::shared_ptr<ui::CheckBox> screen;  // none once the screen has closed
    ui::WidgetPtr skipButton;
    bool MusicOnce = false;
};
State& state();

// The record the settings menu builds.
sceneManager::SubWidgetModule& subWidget();

NodePtr create(const NodePtr& parent, const std::any& parentModule);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
// Sends the switches, saves the screen option and closes.
void exit();
// The back button and the back key: back to the menu.
void onBack();
const scene::backList::backHandler& backHandler();

// The release of a music or an effect volume slider.
void onBackgroundMusic(ui::Slider& slider);
void onMusic(ui::Slider& slider);
void onSkipGuide();

void reset();

}  // namespace scene::sysetting
