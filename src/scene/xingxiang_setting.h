// The own-pictures screen: the head images and figure photos the player has uploaded, in two
// lists from the server, where the player chooses the default of each (saved with one button),
// deletes the others with a long press and uploads new ones through the upload source chooser; a
// finished upload becomes the default at once. Owns, while open, its root and tree, the lists'
// counts and choices, the size last asked for an upload, and its listeners (the upload event and
// the pictures still downloading). The player's own profile card hosts it as a sub-screen.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::xingxiang_setting {

inline constexpr const char* kLayout = "tavo/xingxiang_setting";
inline constexpr int kZOrder = 106;
inline constexpr int kShownLimit = 18;  // shown beside the count, never enforced here

// What the host offers: its createSubWidget(nil).
struct Opener {
    std::function<void()> createSubWidgetNone;
};

struct State {
    platform::engine::NodePtr this_;
    tool::WidgetDesc widget;
    Opener parentModule;
    int imageNum = 0, photoNum = 0;
    Json selectedImageUUID = 0, selectedPhotoUUID = 0;  // the chosen ids, 0 for none
    int selectedImageIndex = 0, selectedPhotoIndex = 0;
    int imageWidth = 0, imageHeight = 0;
    kit::ScreenLife life;  // the upload event and the downloads' events
    bool closing = false;
};
State& state();

// Opens the screen in parent at z 106 (closing an open one first), asks for both lists and makes
// its entrance. Answers its root.
platform::engine::NodePtr create(const platform::engine::NodePtr& parent, Opener parentModule);
void onEnter();
// Slides the panel out, then releases everything and removes the screen.
void exit();

// The server's lists of file ids; ignored while the screen is closed.
void onGetSelfImageList(const Json& list);
void onGetSelfPhotoList(const Json& list);

// The buttons, on "releaseUp": upload a head image (100 x 100) or a figure photo (320 x 493),
// and save the two choices.
void onUploadHead(const std::string& event);
void onUploadImage(const std::string& event);
void onSave(const std::string& event);

void reset();

}  // namespace scene::xingxiang_setting
