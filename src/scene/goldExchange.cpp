/*
 * Builds the popup from a widget description, fills in its texts and runs its buttons. Opening
 * goes from the description to the loaded node on the running scene, then to the captions and last
 * to the opening animation. One shared state holds the root, the parent and the description, and a
 * set root is what counts as open. A rate button sends its number through the core call and then
 * closes the popup, while cancel only closes it.
 */
#include "scene/goldExchange.h"

#include <string>
#include <utility>

#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/data/goldexchange.h"
#include "common/template/data/vip.h"
#include "common/template/gamedata.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/color.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::goldExchange {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace rates = common::template_::data::goldexchange;
namespace vip = common::template_::data::vip;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr int kRates = 3;

// The index is the button's own number, 1 to 3, not a zero-based position.
void choose(int index) {
    core::call(logic::interface::goldExchange, index);
    exit();
}

WidgetDesc tree() {
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel.add("title", color::titleBtnColor()).add("desc", WidgetDesc::of("Label"));
    // Counting from 1 lets the same k name the button and be the rate sent; it is captured by
    // value because the handler runs long after the loop.
    for (int k = 1; k <= kRates; ++k)
        panel.add("btn" + std::to_string(k), dialogButton(kit::onRelease([k] { choose(k); })));
    panel.add("cancel_btn", dialogButton(kit::onRelease([] { exit(); })));
    return WidgetDesc::root().add("layout", std::move(panel));
}

// Paths follow the names given in tree() and dialogButton(), as in "layout/btn2/label"; a path
// that matches nothing is skipped silently, so renames must be made in both places.
void setLabel(const std::string& path, const std::string& text) {
    if (WidgetDesc* label = state().widget.at(path)) tool::setLabelVal(*label, text);
}

}  // namespace

State& state() {
    static State s;
    return s;
}

WidgetDesc dialogButton(backList::backHandler handler) {
    WidgetDesc b = WidgetDesc::of("Button").func(std::move(handler));
    b.add("label", color::alertBtnTextColor());
    return b;
}

void popOpen(const ui::WidgetPtr& panel) {
    if (!panel) return;
    panel->setScale(1, 0);
    tool::createTwoEffet(tool::Effect::scale, kit::effect().time(0.1).scale(1, 1.1).easeOut(),
                         tool::Effect::scale, kit::effect().time(0.05).scale(1, 1), panel);
}

// Experience gives the VIP level, and the level picks the row; a missing table ends in 0 just like
// a missing row.
std::int64_t exchangesLeftToday() {
    const logic::userdata::UserInfoRecord& info = logic::userdata::data().UserInfo;
    const common::template_::Table* levels = gd::table("vip");
    const auto level = logic::countLv::getVipLv(info.vipExp());
    const common::template_::templateRow* row =
        levels ? vip::rowOfLevel(*levels, level.lv) : nullptr;
    if (!row) return 0;
    return vip::goldExchangesLeft(*row, info.goldExchangeCnt(),
                                  static_cast<double>(info.goldExchangeTime()),
                                  core::getSyncedTime());
}

void create() {
    // Closing comes before the scene check, so an open popup goes away even when no new one can be
    // built.
    exit();
    const NodePtr sceneRoot = sceneManager::runningRoot();
    if (!sceneRoot) return;
    State& s = state();
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget);
    s.this_->setName("goldExchange");
    s.parent = sceneRoot;
    sceneRoot->addChild(s.this_, kZOrder);

    setLabel("layout/desc", rates::allowanceText(exchangesLeftToday()));
    if (const common::template_::Table* table = gd::table("goldexchange")) {
        const std::vector<std::string> texts = rates::buttonTexts(*table);
        // Texts count from 0 and buttons from 1: texts[0] goes to btn1. Texts past the third are
        // ignored.
        for (std::size_t k = 0; k < texts.size() && k < kRates; ++k)
            setLabel("layout/btn" + std::to_string(k + 1) + "/label", texts[k]);
    }
    popOpen(kit::need(s.widget, "layout"));
}

void exit() {
    State& s = state();
    // This check makes repeated calls harmless, which create() and reset() rely on.
    if (!s.this_) return;
    tool::cleanWidgetRef(s.widget);
    s.this_->removeFromParent();
    s.this_.reset();
    s.parent.reset();
}

bool isOpen() { return state().this_ != nullptr; }

void reset() {
    // The node must leave the scene before the state is overwritten, since the state holds the
    // root needed to remove it.
    exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::goldExchange
