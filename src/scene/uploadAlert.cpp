/*
 * Runs the popup that asks where a picture comes from and passes the chosen file on to the upload
 * queue. One static state holds the open popup, the kind and size it was opened for, and a pick
 * number. create fills that state and builds the tree, whose buttons lead to pick, and pick starts
 * the platform's picker and closes the popup at once. The picture therefore arrives when the popup
 * is already gone, and the pick number decides whether it still counts.
 */
#include "scene/uploadAlert.h"

#include <utility>

#include "client/bridge.h"
#include "common/system/core.h"
#include "logic/fileManager.h"
#include "logic/interface.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/color.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::uploadAlert {

namespace {

namespace core = common::system::core;
using platform::engine::NodePtr;
using tool::WidgetDesc;
namespace ui = platform::engine::ui;

backList::backHandler handlerOf(void (*fn)(const std::string& event)) {
    return backList::makeHandler([fn](const backList::TouchArgs& args) { fn(args.event); });
}

WidgetDesc button(void (*fn)(const std::string& event)) {
    return WidgetDesc::of("Button").func(handlerOf(fn)).add("label", color::alertBtnTextColor());
}

// Both layouts contain an "alert_bg" with a "cancel_btn", so these names are unique only together
// with their layout: one cancel closes the popup, the other just hides the notice.
WidgetDesc tree() {
    WidgetDesc notice = WidgetDesc::of("ImageView").add("cancel_btn", button(onLegalCancel));
    notice.add("label", WidgetDesc::of("Label"));
    for (int n = 1; n <= 12; ++n) notice.add("label" + std::to_string(n), WidgetDesc::of("Label"));
    return WidgetDesc::root()
        .add("alert_layout",
             WidgetDesc::of("Layout").add("alert_bg", WidgetDesc::of("ImageView")
                                                          .add("title", WidgetDesc::of("Label"))
                                                          .add("btn1", button(onUploadFromLocal))
                                                          .add("btn2", button(onUploadFromCamera))
                                                          .add("cancel_btn", button(onCancel))
                                                          .add("legal", button(onLegal))))
        .add("legal_layout", WidgetDesc::of("Layout").add("alert_bg", std::move(notice)));
}

void showNotice(bool shown) {
    // Touch follows visibility, so the hidden notice does not catch taps meant for the buttons of
    // the chooser.
    if (const ui::WidgetPtr notice = kit::need(state().widget, "legal_layout")) {
        notice->setVisible(shown);
        notice->setTouchEnabled(shown);
    }
}

// Both pickers are asked (the one of the platform not running does nothing); the picture comes
// back through the iOS callback or the Android photo event, to the same receiver.
void pick(bridge::PhotoSource source, const char* tag) {
    State& s = state();
    // Numbering works by equality: if the counter stood at 5, this pick is 6, and its receiver
    // acts only while the counter still reads 6. A new chooser or another pick raises it and
    // silences this one.
    const std::uint64_t pickId = ++s.pick;
    // Resolved now and captured by value, because state().kind may belong to another chooser by
    // the time the picture arrives.
    const KindUpload upload = uploadOf(s.kind);
    const auto receiver = [pickId, upload](const Json& record) {
        if (pickId != state().pick) return;  // an earlier pick's late picture
        const Json path = record.is_object() ? record.value("fullPath", Json()) : Json();
        // An answer without a path leaves the number unchanged, so this pick can still accept a
        // later answer that has one.
        if (!path.is_string() || path.get<std::string>().empty()) {
            core::print("uploadAlert: the picker answered without a file; nothing is queued");
            return;
        }
        state().pick = pickId + 1;  // one picture per pick
        // The job is queued before its file id is requested, so it is already in place when the
        // answer comes.
        logic::fileManager::insertUpload({upload.type, path.get<std::string>(), 0});
        core::call(upload.request);
    };
    core::setTakePhotoFuncCallBack(receiver);
    bridge::choosePhoto(source, s.width, s.height, tag, true, false, receiver);
    // Closing leaves the pick number alone; raising it here would discard the very picture just
    // asked for.
    exit();
}

}  // namespace

State& state() {
    static State s;
    return s;
}

KindUpload uploadOf(int kind) {
    switch (kind) {
    case 1: return {6, logic::interface::uploadPhoto};
    case 2: return {1, logic::interface::uploadImage};
    default: return {8, logic::interface::literal::uploadBackground};
    }
}

NodePtr create(const NodePtr&, int kind, int width, int height) {
    // The old popup is closed and earlier picks are cancelled before the scene is checked, so both
    // happen even when this call then returns null.
    exit();
    State& s = state();
    ++s.pick;  // a new chooser: an earlier pick's picture no longer counts
    const NodePtr root = sceneManager::runningRoot();
    if (!root) {
        core::print("uploadAlert: no scene runs; the chooser does not open");
        return nullptr;
    }
    s.kind = kind;
    s.width = width;
    s.height = height;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, root, kZ);
    if (!s.this_) return nullptr;
    s.this_->setName("uploadAlert");
    showNotice(false);
    return s.this_;
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    // this_ is cleared before the removal, so a nested call of exit() returns at once, while the
    // local pointer keeps the root alive until the function ends.
    const NodePtr root = std::exchange(s.this_, nullptr);
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
}

void onUploadFromLocal(const std::string& event) {
    if (event == "releaseUp" && state().this_)
        pick(bridge::PhotoSource::library, "onUploadFromLocal");
}

void onUploadFromCamera(const std::string& event) {
    if (event == "releaseUp" && state().this_)
        pick(bridge::PhotoSource::camera, "onUploadFromCamera");
}

void onCancel(const std::string& event) {
    if (event == "releaseUp") exit();
}

void onLegal(const std::string& event) {
    if (event == "releaseUp" && state().this_) showNotice(true);
}

void onLegalCancel(const std::string& event) {
    if (event == "releaseUp" && state().this_) showNotice(false);
}

void reset() {
    State& s = state();
    if (s.this_) s.this_->removeFromParent();
    // Replacing the whole state also drops the tree with its widget links, so no separate cleanup
    // is needed.
    s = State{};
}

TAVO_RESET(reset);

}  // namespace scene::uploadAlert
