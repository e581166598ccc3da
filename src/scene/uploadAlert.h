// The upload source chooser: a small popup that asks whether a picture of the player comes from
// the photo album or the camera, starts the platform's picker at the wanted size and, when the
// picker hands back a file, queues it for upload under its kind and asks the server for a file id.
// Three kinds go through it: 1 the figure photo, 2 the head image, anything else the room
// background. Owns the open popup (its root on the running scene's root and its tree), the kind
// and size it was opened with, and which pick may still answer. The own-pictures screen and the
// room creation form open it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/node.h"
#include "scene/tool.h"

namespace scene::uploadAlert {

inline constexpr const char* kLayout = "tavo/upload_alert";
// Above the screens that open it (the photo settings stand at 106 on the same root): a chooser
// drawn under its opener could be neither seen nor tapped.
inline constexpr int kZ = 110;

struct State {
    platform::engine::NodePtr this_;  // the popup while open
    tool::WidgetDesc widget;
    int kind = 0;
    int width = 0, height = 0;
    // The pick whose picture is still awaited: each pick, and each new chooser, starts a new one,
    // so that a late picture reaches only the pick it answers.
    std::uint64_t pick = 0;
};
State& state();

// How a kind of picture is uploaded: the upload job's file kind and the request for its file id.
struct KindUpload {
    int type;
    std::string_view request;
};
KindUpload uploadOf(int kind);

// Opens the chooser on the running scene's root at z 20 (whatever parent is given), closing an
// open one first; the notice panel starts hidden. Answers its root (null without a running scene).
platform::engine::NodePtr create(const platform::engine::NodePtr& parent, int kind, int width,
                                 int height);
// Removes the popup when open; a pick already started keeps waiting for its picture.
void exit();

// The buttons, each on "releaseUp": album and camera (the pickers, then the popup closes), cancel,
// and the notice panel's show and hide.
void onUploadFromLocal(const std::string& event);
void onUploadFromCamera(const std::string& event);
void onCancel(const std::string& event);
void onLegal(const std::string& event);
void onLegalCancel(const std::string& event);

void reset();

}  // namespace scene::uploadAlert
