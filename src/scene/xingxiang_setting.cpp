/*
 * Shows the player's own head pictures and figure photos in two lists, where a tap chooses, a long
 * press offers deletion and saving sends both choices as the new defaults. create builds the panel
 * and requests both lists; each answer goes through fill, which rebuilds one list and attaches the
 * touch handling. A Kind record tells the shared helpers which list and which half of the single
 * static state they work on. Closing normally goes through the host's callback, while exit slides
 * the panel out and then releases everything. Uploads start in the uploadAlert popup and return as
 * an event.
 */
#include "scene/xingxiang_setting.h"

#include <utility>
#include <vector>

#include "client/deploy.h"
#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "logic/event.h"
#include "logic/fileManager.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/uploadAlert.h"

namespace scene::xingxiang_setting {

namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace iface = logic::interface;
using platform::engine::NodePtr;
using tool::WidgetDesc;
namespace ui = platform::engine::ui;

// Entry and exit share this distance and time, so the panel leaves the way it came.
constexpr double kSlide = 600;
constexpr double kSlideTime = 0.3;

// What differs between the two lists.
struct Kind {
    // Selects the state fields: true means the selectedImage ones and imageNum, false the
    // selectedPhoto ones and photoNum.
    bool head;
    const char* list;      // the list view
    const char* templ;     // its item template
    const char* keepText;  // the marked item cannot go
    const char* askText;
    std::string_view del;
};
// Both records must live as long as the program, because the touch listeners of the list items
// keep a reference to them, not a copy.
const Kind kHeads{true, "Image_bg/ListView_top", "head_tmp", "不能删除默认头像!",
                  "确认删除该头像吗?", iface::delImage};
const Kind kPhotos{false, "Image_bg/ListView_bottom", "photo_tmp", "不能删除默认形象!",
                   "确认删除该形象吗?", iface::delPhoto};

ui::WidgetPtr at(std::string_view path) { return kit::need(state().widget, path); }

backList::backHandler handlerOf(void (*fn)(const std::string& event)) {
    return backList::makeHandler([fn](const backList::TouchArgs& args) { fn(args.event); });
}

WidgetDesc tree() {
    // The two item templates sit beside the panel, not in the lists. fill clones them, so the
    // clones are not part of this tree and must be reached through the list view.
    const auto item = [] {
        return WidgetDesc::of("Layout")
            .add("img", WidgetDesc::of("ImageView"))
            .add("selected_ico", WidgetDesc::of("ImageView"));
    };
    return WidgetDesc::root()
        .add("Image_bg",
             WidgetDesc::of("ImageView")
                 .add("Image_word_title", WidgetDesc::of("ImageView"))
                 .add("Image_word_head", WidgetDesc::of("ImageView"))
                 .add("Image_word_image", WidgetDesc::of("ImageView"))
                 .add("Label_middle", WidgetDesc::of("Label"))
                 .add("Label_all_num", WidgetDesc::of("Label"))
                 .add("Button_left", WidgetDesc::of("Button").func(handlerOf(onUploadHead)))
                 .add("Button_right", WidgetDesc::of("Button").func(handlerOf(onUploadImage)))
                 .add("Button_middle", WidgetDesc::of("Button").func(handlerOf(onSave)))
                 .add("ListView_top", WidgetDesc::of("ListView"))
                 .add("ListView_bottom", WidgetDesc::of("ListView")))
        .add("head_tmp", item())
        .add("photo_tmp", item());
}

// A file id's pieces joined by `by`, and back; fewer than two pieces: none.
std::optional<std::string> rejoin(const std::string& text, const std::string& from,
                                  const std::string& by) {
    // An empty separator would be found at every start without moving on, and the loop below would
    // never end.
    if (from.empty()) return std::nullopt;
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(from, start);
        // At the last piece end is npos, and substr cuts the oversized length at the end of the
        // text. "a/b/c" split at "/" gives a, b, c, and joined by "_" it becomes "a_b_c".
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + from.size();
    }
    // A text without the separator is a single piece and counts as no file id, so callers get
    // nothing instead of the unchanged text.
    if (parts.size() < 2) return std::nullopt;
    std::string joined = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) joined += by + parts[i];
    return joined;
}
// The server's id uses "/", the local file name uses the configured separator instead. Ids that
// are not strings, have no "/" or give a name the file manager refuses yield nothing, and their
// item then shows no picture of its own.
std::optional<std::string> localNameOf(const Json& id) {
    if (!id.is_string()) return std::nullopt;
    std::optional<std::string> local =
        rejoin(id.get<std::string>(), "/", deploy::state().splitURLChar);
    if (local && !logic::fileManager::safeName(*local, "own pictures")) return std::nullopt;
    return local;
}

// The counter: both lists together, beside the limit the server keeps.
void resetImageNum() {
    const State& s = state();
    // Just after opening, the count of a list that has not arrived is still 0, so the total is
    // complete only once both answers are in.
    if (const ui::WidgetPtr counter = at("Image_bg/Label_all_num"))
        counter->setText("图片总数  " + std::to_string(s.imageNum + s.photoNum) + "/" +
                         std::to_string(kShownLimit));
}

void closeThroughHost() {
    // The callback is copied before the call: closing can reach removeNow, which clears
    // parentModule and would otherwise destroy the function while it runs.
    if (const std::function<void()> close = state().parentModule.createSubWidgetNone) close();
}

std::vector<NodePtr> itemsOf(const Kind& kind) {
    const auto list = std::dynamic_pointer_cast<ui::ListView>(at(kind.list));
    return list ? list->items() : std::vector<NodePtr>{};
}
ui::WidgetPtr markOf(const NodePtr& item) {
    return item ? tool::findChild(item, "selected_ico") : nullptr;
}

// Returns a reference into the state, so assigning to the result changes the choice. The value 0
// means that nothing is chosen.
Json& chosenId(const Kind& kind) {
    return kind.head ? state().selectedImageUUID : state().selectedPhotoUUID;
}
int& chosenIndex(const Kind& kind) {
    return kind.head ? state().selectedImageIndex : state().selectedPhotoIndex;
}

void choose(const Kind& kind, int index, const Json& id) {
    const std::vector<NodePtr> items = itemsOf(kind);
    const int before = chosenIndex(kind);
    // The id has to tell whether there is a choice, since index 0 is also the first item.
    const bool hadChoice = chosenId(kind) != Json(0);
    // The list may have been refilled with fewer items since the choice was made: an old index of
    // 4 in a list of 3 is skipped.
    if (hadChoice && before >= 0 && before < static_cast<int>(items.size()))
        if (const ui::WidgetPtr mark = markOf(items[static_cast<std::size_t>(before)]))
            mark->setVisible(false);
    // Showing comes after hiding, so tapping the item already chosen (before and index both 2)
    // leaves it marked.
    if (index < static_cast<int>(items.size()))
        if (const ui::WidgetPtr mark = markOf(items[static_cast<std::size_t>(index)]))
            mark->setVisible(true);
    chosenId(kind) = id;
    chosenIndex(kind) = index;
}

void askDelete(const Kind& kind, const NodePtr& item, const Json& id) {
    const ui::WidgetPtr mark = markOf(item);
    // The visible mark decides, not the saved default, so an item that was just tapped but not yet
    // saved is refused as well.
    if (mark && mark->isVisible()) {
        popup::messageBox(kind.keepText);
        return;
    }
    popup::MessageBox box;
    // The id is captured by value, so the question can still be answered after the list has been
    // rebuilt and the item is gone.
    box.okFunc = [del = kind.del, id] { core::call(del, id); };
    box.cancelFunc = [] {};
    popup::messageBox(kind.askText, std::move(box));
}

void fill(const Kind& kind, const Json& list) {
    State& s = state();
    if (!s.this_) return;  // an answer for a closed screen
    // An answer that is no array counts as an empty list: it is logged, the count becomes 0 and
    // the old items are removed.
    const std::vector<Json> ids =
        list.is_array() ? list.get<std::vector<Json>>() : std::vector<Json>{};
    if (!list.is_array()) core::print("xingxiang_setting: a picture list that is no list", list);
    (kind.head ? s.imageNum : s.photoNum) = static_cast<int>(ids.size());
    // Updated before the widgets are checked, so the total is right even if the list or its
    // template cannot be found.
    resetImageNum();
    const auto view = std::dynamic_pointer_cast<ui::ListView>(at(kind.list));
    const ui::WidgetPtr templ = at(kind.templ);
    if (!view || !templ) return;
    // Each answer replaces the whole list; without this a second request would append the same
    // pictures again.
    view->removeAllItems();
    auto& user = logic::userdata::data().UserInfo;
    const std::string defaultId = kind.head ? user.imageFile() : user.photoFile();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Json id = ids[i];
        const int index = static_cast<int>(i);
        const ui::WidgetPtr item = templ->clone();
        // The template was hidden in create, so its clone has to be shown explicitly.
        item->setVisible(true);
        const bool isDefault = id.is_string() && id.get<std::string>() == defaultId;
        if (const ui::WidgetPtr mark = markOf(item)) mark->setVisible(isDefault);
        // The current default becomes the choice at once, so saving without a tap sends the same
        // picture again. A refill also returns the choice to the default when it is in the list.
        if (isDefault) {
            chosenId(kind) = id;
            chosenIndex(kind) = index;
        }
        // One record per item, shared by all calls of its listener, so a press can be followed
        // from touch down to release.
        const auto press = std::make_shared<tool::LongPressInfo>();
        // The item owns the listener, so a strong pointer inside it would keep the item alive for
        // good.
        const platform::engine::NodeWeak weak = item;
        item->setTouchEnabled(true);
        item->addTouchEventListener([&kind, index, id, press, weak](ui::TouchEvent event,
                                                                     const ui::Touch& touch) {
            const std::string name = ui::touchEventName(event);
            const std::optional<bool> held = tool::longPress(
                name, touch, press, [&kind, id, weak](tool::LongPressInfo&, const std::string&,
                                                      const ui::Touch&) {
                    const NodePtr it = weak.lock();
                    // The press may be reported after the list was rebuilt, hence the checks that
                    // the item and the screen still exist.
                    if (it && state().this_) askDelete(kind, it, id);
                });
            // Only a held value of true blocks the choice; both false and no value let it through.
            // So the release that ends a long press does not also choose the item it asked to
            // delete.
            if (name == "releaseUp" && held != true && state().this_ && !state().closing)
                choose(kind, index, id);
        });
        if (const std::optional<std::string> local = localNameOf(id)) {
            const auto picture =
                std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(item, "img"));
            const std::weak_ptr<ui::ImageView> weakPicture = picture;
            const std::string path = *logic::fileManager::filePath(*local);
            // A file already known to the file manager is loaded directly, without an event or a
            // download.
            if (logic::fileManager::state().hash.contains(*local)) {
                if (picture) picture->loadTexture(path);
            } else {
                // Listening starts before the download, so its event cannot be missed. The event
                // carries the local file name, and the weak pointer covers an item removed by a
                // refill in the meantime.
                s.life.listen(*local, [weakPicture, path](const std::vector<Json>&) {
                    if (const auto held = weakPicture.lock()) held->loadTexture(path);
                });
                logic::fileManager::download(globals::state().downloadURL, *local, 0, 0);
            }
        }
        view->pushBackCustomItem(item);
    }
    view->refreshView();
}

// A finished upload of ours becomes the default at once.
void onUploaded(const Json& info) {
    // Anything but an object becomes null here and ends at the next check, so reading "type"
    // further down works on an object.
    const Json& fileName = info.is_object() ? info.value("fileName", Json()) : Json();
    if (!fileName.is_string()) return;
    // The reverse of localNameOf: the separator of the local name turns back into "/", as the
    // server expects it. A name without the separator is ignored.
    const std::optional<std::string> id =
        rejoin(fileName.get<std::string>(), deploy::state().splitURLChar, "/");
    if (!id) return;
    const Json type = info.value("type", Json());
    // The new default is sent before the list is requested again. Types other than 2 (head) and 1
    // (figure) pass without a request or a message.
    if (type == Json(2)) {
        core::call(iface::setDefaultImage, *id);
        core::call(iface::getSelfImageList);
        popup::messageBox("头像上传成功");
    } else if (type == Json(1)) {
        core::call(iface::setDefaultPhoto, *id);
        core::call(iface::getSelfPhotoList);
        popup::messageBox("形象上传成功");
    }
}

// Everything released at once: the state back to its start and the root gone.
void removeNow() {
    State& s = state();
    // Listening ends before the widgets go, and a new, empty listener table is then put in place
    // for the next opening.
    s.life.exit();
    s.life.listeners = std::make_shared<tool::EventHash>();
    if (s.this_) s.this_->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.this_ = nullptr;
    s.parentModule = {};
    s.imageNum = s.photoNum = 0;
    s.selectedImageUUID = s.selectedPhotoUUID = 0;
    s.selectedImageIndex = s.selectedPhotoIndex = 0;
    s.imageWidth = s.imageHeight = 0;
    // Left at true, this would make the next opening ignore its buttons and exit() return at once.
    s.closing = false;
}

}  // namespace

State& state() {
    static State s;
    return s;
}

NodePtr create(const NodePtr& parent, Opener parentModule) {
    // An instance still open, or halfway through sliding out, is removed without animation. This
    // must come before the new host is stored, since removeNow clears parentModule.
    if (state().this_) removeNow();
    State& s = state();
    s.parentModule = std::move(parentModule);
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZOrder);
    if (!s.this_) return nullptr;
    s.this_->setName("xingxiang_setting");
    s.life.attach(s.this_);
    // Registered with the screen's life, so it stops with the screen: an upload that finishes
    // after closing does not change the default from here.
    s.life.listen("UPLOAD_PERSONAL_PHOTO", [](const std::vector<Json>& args) {
        onUploaded(args.empty() ? Json() : args[0]);
    });
    for (const char* templ : {"head_tmp", "photo_tmp"}) {
        if (const ui::WidgetPtr item = at(templ)) item->setVisible(false);
    }
    // Requested only after the tree is bound and this_ is set, because fill discards answers that
    // find no open screen.
    core::call(iface::getSelfImageList);
    core::call(iface::getSelfPhotoList);
    // A release on the screen outside the panel closes it without saving.
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) {
        root->setTouchEnabled(true);
        root->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp && !state().closing) closeThroughHost();
        });
    }
    onEnter();
    return s.this_;
}

void onEnter() {
    if (const ui::WidgetPtr panel = at("Image_bg")) {
        // The resting place is read from the panel itself, so this must not run during a slide: a
        // position halfway would become the new resting place. With rest.y at 480 the panel starts
        // at -120 and rises to 480.
        const platform::engine::Vec2 rest = panel->position();
        panel->setPosition(rest.x, rest.y - kSlide);
        panel->runAction(action::easeOut(action::moveTo(kSlideTime, rest), 2));
    }
}

void exit() {
    State& s = state();
    if (!s.this_ || s.closing) return;
    // Set before the slide starts: a second exit() returns above, and for the 0.3 s of the slide
    // the buttons, items and outside taps do nothing.
    s.closing = true;
    const ui::WidgetPtr panel = at("Image_bg");
    // Without a panel there is nothing to animate, and no action could do the removal later, so it
    // happens at once.
    if (!panel) {
        removeNow();
        return;
    }
    // The callback compares roots, so the end of an old slide cannot tear down a screen opened in
    // the meantime. Holding the pointer also keeps the old address from being reused by the new
    // root.
    const NodePtr closing = s.this_;
    panel->runAction(action::sequence(
        {action::easeOut(action::moveBy(kSlideTime, {0, -kSlide}), 2), action::callFunc([closing] {
             if (state().this_ == closing) removeNow();
         })}));
}

void onGetSelfImageList(const Json& list) { fill(kHeads, list); }
void onGetSelfPhotoList(const Json& list) { fill(kPhotos, list); }

void onUploadHead(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !s.this_ || s.closing) return;
    s.imageWidth = 100;
    s.imageHeight = 100;
    // Kind 2 stands for a head picture, here 100 x 100. The chooser ignores the parent it is given
    // and opens on the running scene's root, so it is not a child of this screen.
    uploadAlert::create(s.this_, 2, s.imageWidth, s.imageHeight);
}

void onUploadImage(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !s.this_ || s.closing) return;
    s.imageWidth = 320;
    s.imageHeight = 493;
    // Kind 1 stands for the figure photo, in the tall format of 320 x 493.
    uploadAlert::create(s.this_, 1, s.imageWidth, s.imageHeight);
}

void onSave(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !s.this_ || s.closing) return;
    // Both choices are sent, even if only one was changed, and they go out before closing because
    // removeNow sets them back to 0.
    core::call(iface::setDefaultImage, s.selectedImageUUID);
    core::call(iface::setDefaultPhoto, s.selectedPhotoUUID);
    closeThroughHost();
}

void reset() {
    removeNow();
    // removeNow only clears the widget links of the tree; here the tree itself goes too.
    state().widget = {};
}

TAVO_RESET(reset);

}  // namespace scene::xingxiang_setting
