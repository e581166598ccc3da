/*
 * Registers a new account from a popup whose four edit boxes are described by one table. create()
 * walks the table to make the boxes and gives each a check that runs when its editing ends.
 * onConfirm() judges all the values again before it calls the account service, and a success hands
 * name and password to the opener's action. exit() undoes create(), either directly or after the
 * slide that onBack() starts. The static State carries the boxes and the action between these
 * calls.
 */
#include "scene/login/register.h"
#include "platform/resets.h"

#include <algorithm>

#include "client/popup.h"
#include "common/system/core.h"
#include "scene/login/textInput.h"
#include "logic/quillmarch.h"
#include "logic/userdata.h"
#include "scene/kit.h"

namespace login::register_ {
namespace {

namespace core = common::system::core;
namespace kit = ::scene::kit;
namespace ui = platform::engine::ui;
using ::scene::tool::WidgetDesc;

// The limits are compared with std::string::size(), so they count bytes, not characters: two
// Chinese characters in UTF-8 are 6 bytes and reach kPwdMin.
constexpr std::size_t kNameMin = 5;
constexpr std::size_t kNameMax = 15;
constexpr std::size_t kPwdMin = 6;
constexpr std::size_t kPwdMax = 15;
constexpr std::size_t kEmailMinBytes = 6;

struct InputRow {
    Input which;
    const char* frame;
    textInput::Spec spec;
    std::size_t minimum;  // bytes; 0 for none
};

// The tree, the boxes, the checks and the cleanup all loop over this table. A new row also needs
// its own Input value and a case in slot(), or it would share the mail box's field. The rows must
// stay in static storage, because the edit box handlers keep pointers to them.
const InputRow kInputs[] = {
    {Input::name, "name_input",
     {"用户名:5~15为 英文或者数字", 15, ui::EditBoxInputMode::singleLine,
      ui::EditBoxInputFlag::sensitive},
     kNameMin},
    {Input::pwd, "pwd_input",
     {"密码（最长15位）", 15, ui::EditBoxInputMode::any, ui::EditBoxInputFlag::password},
     kPwdMin},
    {Input::confirm, "confirm_input",
     {"密码确认", 15, ui::EditBoxInputMode::any, ui::EditBoxInputFlag::password}, 0},
    {Input::mail, "mail_input",
     {"邮箱(可选)", 40, ui::EditBoxInputMode::emailAddress, ui::EditBoxInputFlag::sensitive},
     0},
};

// Returns the field itself, not a copy, so create() can fill it and exit() can empty it. Mail
// leaves the switch and takes the last return, which gives every path a result.
std::shared_ptr<ui::EditBox>& slot(Input which) {
    State& s = state();
    switch (which) {
        case Input::name: return s.nameInput;
        case Input::pwd: return s.pwdInput;
        case Input::confirm: return s.confirmInput;
        case Input::mail: break;
    }
    return s.mailInput;
}

std::string typed(Input which) {
    const std::shared_ptr<ui::EditBox>& box = slot(which);
    return box ? box->text() : std::string();
}

// A refusal of what was typed: "确认" puts the keyboard back on the input, "返回" only closes.
void refuse(const std::string& text, std::optional<Input> retype) {
    popup::MessageBox box;
    // Holds the input's name instead of the box: if the popup has closed by the time of the tap,
    // slot() gives null and no keyboard opens.
    box.okFunc = [retype] {
        if (!retype) return;
        if (const std::shared_ptr<ui::EditBox> held = slot(*retype)) held->openKeyboard();
    };
    box.cancelFunc = [] {};
    popup::messageBox(text, std::move(box));
}

// The check of one input when its editing ends: only a non-empty input is judged.
void checkInput(const InputRow& row) {
    const std::string text = typed(row.which);
    if (text.empty()) return;
    // At most one refusal is shown, and length comes first: "abcd" as a name is 4 bytes, below 5,
    // and gives "最小长度是5". The confirm row has minimum 0, so it goes straight to the comparison
    // with the password.
    if (row.minimum > 0 && text.size() < row.minimum) {
        refuse("最小长度是" + std::to_string(row.minimum), row.which);
    } else if (row.which == Input::confirm && text != typed(Input::pwd)) {
        refuse("密码不一致", row.which);
    } else if (row.which == Input::mail && !isRightEmail(text)) {
        refuse("邮箱格式不正确", row.which);
    }
}

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    for (const InputRow& row : kInputs) {
        root.add(row.frame, WidgetDesc::of("Widget").add("nameTxt", WidgetDesc::of("Label")));
    }
    root.add("confirm_btn", WidgetDesc::of("Button").func(kit::onRelease(onConfirm)));
    root.add("back_btn", WidgetDesc::of("Button").func(backHandler()).effect("system_02"));
    return root;
}

// Plain ASCII ranges keep the result independent of the locale, and bytes of a multi-byte
// character fail.
bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_';
}

}  // namespace

State& state() {
    static State s;
    return s;
}

::scene::sceneManager::SceneModule sceneModule() {
    ::scene::sceneManager::SceneModule module;
    module.path = "login/register";
    module.create = [] {
        core::print("login/register opens over the running scene, not as a scene of its own");
        return platform::engine::Node::create(platform::engine::NodeKind::Node, "login/register");
    };
    return module;
}

bool isRightEmail(std::string_view address) {
    if (address.size() < kEmailMinBytes) return false;
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view user = address.substr(0, at);
    if (!std::all_of(user.begin(), user.end(), isWordByte)) return false;
    const std::string_view domain = address.substr(at + 1);
    if (domain.empty() || domain.front() == '.' || domain.back() == '.') return false;
    if (domain.find('@') != std::string_view::npos) return false;
    if (domain.find("..") != std::string_view::npos) return false;
    // With empty labels ruled out above, one to three dots mean two to four labels: "a.b.c.d"
    // passes, "a.b.c.d.e" does not.
    const auto dots = std::count(domain.begin(), domain.end(), '.');
    return dots >= 1 && dots <= 3;
}

void create(SucceedCallBack succeedCallBack) {
    // Closes an open popup before its tree and boxes are overwritten below; exit() leaves the
    // success action alone.
    exit();
    State& s = state();
    s.succeedCallBack = std::move(succeedCallBack);
    if (!::scene::sceneManager::runningRoot()) {
        core::print("login/register: no scene runs; the popup does not open");
        return;
    }
    s.widget = treeOf();
    const platform::engine::NodePtr root = ::scene::tool::loadWidget(kLayout, s.widget);
    root->setName("login/register");
    logic::userdata::data().loginData = logic::userdata::LoginData{};
    for (const InputRow& row : kInputs) {
        std::shared_ptr<ui::EditBox> box = textInput::overFrame(kit::need(s.widget, row.frame),
                                                                row.spec);
        if (box) {
            // A pointer into the static table, so it stays valid for as long as the box can call
            // the handler.
            const InputRow* checked = &row;
            box->registerScriptEditBoxHandler([checked](const std::string& event, ui::EditBox&) {
                // The keyboard's return always ends the editing too: one check per editing.
                if (event == "ended") checkInput(*checked);
            });
        }
        // Moved last, since box is empty afterwards. A box that could not be made leaves a null
        // slot, which typed() reads as empty text.
        slot(row.which) = std::move(box);
    }
    s.module.this_ = root;
    s.module.exit = exit;
    ::scene::sceneManager::addSubScene(s.module, kDepth);
    ::scene::tool::createEnterEffect(root, {0, -kEnterRise, false, true}, kSlideSeconds);
    ::scene::backList::setBackScene(backHandler());
}

void exit() {
    State& s = state();
    ::scene::backList::removeList(backHandler());
    // Closed already: only the back action had to go.
    if (!s.module.this_) return;
    ::scene::sceneManager::removeSubScene(s.module);
    const platform::engine::NodePtr root = std::move(s.module.this_);
    s.module.this_ = nullptr;
    ::scene::tool::cleanWidgetRef(s.widget);
    s.widget = WidgetDesc{};
    for (const InputRow& row : kInputs) slot(row.which).reset();
    root->removeFromParent();
}

bool isOpen() { return state().module.this_ != nullptr; }

const SucceedCallBack& succeedCallBack() { return state().succeedCallBack; }

std::shared_ptr<ui::EditBox> input(Input which) { return slot(which); }

void onConfirm() {
    const std::string name = typed(Input::name);
    const std::string password = typed(Input::pwd);
    const std::string mail = typed(Input::mail);
    // The checks at the end of editing let an empty input pass and do not stop a confirm, so the
    // limits are enforced again here. An empty name has size 0 and is refused at this point.
    if (name.size() < kNameMin || name.size() > kNameMax) {
        popup::messageBox("用户名长度要求5~15位");
        return;
    }
    if (password.size() < kPwdMin || password.size() > kPwdMax) {
        popup::messageBox("密码长度要求6~15位");
        return;
    }
    if (password != typed(Input::confirm)) {
        popup::messageBox("两次密码输入不一致");
        return;
    }
    // The address is optional, so only a non-empty one is judged; this refusal can lead back to
    // its input.
    if (!mail.empty() && !isRightEmail(mail)) {
        refuse("邮箱格式不正确", Input::mail);
        return;
    }
    // The address is only checked: the account service takes no e-mail.
    logic::quillmarch::register_(name, password, [name, password] {
        // Name and password are captured by value, because the boxes may be gone when the answer
        // comes. The action is copied out of the state, so it survives being replaced while it
        // runs.
        if (const SucceedCallBack callBack = state().succeedCallBack) callBack(name, password);
    });
}

void onBack() {
    const platform::engine::NodePtr root = state().module.this_;
    // No root means the popup is closed and there is nothing to slide.
    if (!root) return;
    ::scene::tool::createEffect(
        ::scene::tool::Effect::move,
        kit::effect().by(0, -kLeaveDrop).time(kSlideSeconds).easeIn(), root,
        [](const platform::engine::NodePtr&, platform::engine::Action*) { exit(); });
}

const ::scene::backList::backHandler& backHandler() {
    // One shared handler, so removeList() gets the same one that setBackScene() was given.
    static const ::scene::backList::backHandler handler = kit::onRelease(onBack);
    return handler;
}

void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace login::register_
