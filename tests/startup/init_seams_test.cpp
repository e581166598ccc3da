// The records of callbacks that the units below the screens are given once at start: after the
// start-up every field of each is filled. An empty field is a call that does nothing without a
// word (a hub opened with no sub-screen, a mark never set), so each is named here; a field added
// to one of the records is added to its list below.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/core.h"
#include "battle/data.h"
#include "battle/pk.h"
#include "battle/pve.h"
#include "client/AudioEngine.h"
#include "client/popup.h"
#include "logic/event.h"
#include "logic/init.h"
#include "scene/popupScreens.h"
#include "startup/init.h"
#include "support/fresh_platform.h"

namespace {

using Field = std::pair<const char*, bool>;  // the field's name, whether it is filled

template <class F>
Field field(const char* name, const F& function) {
    return {name, static_cast<bool>(function)};
}

std::vector<Field> popupFields() {
    const popup::Screens& s = popup::installedScreens();
    return {field("popup::Screens::messageBox", s.messageBox),
            field("popup::Screens::choiceBox", s.choiceBox),
            field("popup::Screens::notice", s.notice),
            field("popup::Screens::toast", s.toast),
            field("popup::Screens::openSpinner", s.openSpinner),
            field("popup::Screens::closeSpinner", s.closeSpinner),
            field("popup::Screens::changeScene", s.changeScene),
            field("popup::Screens::runningScene", s.runningScene)};
}

std::vector<Field> campaignFields() {
    const battle::pve::pveHooks& h = battle::pve::installedHooks();
    return {field("battle::pve::pveHooks::wallet.coupons", h.wallet.coupons),
            field("battle::pve::pveHooks::wallet.diamonds", h.wallet.diamonds),
            field("battle::pve::pveHooks::wallet.spend", h.wallet.spend),
            field("battle::pve::pveHooks::getProgress", h.getProgress),
            field("battle::pve::pveHooks::setProgress", h.setProgress),
            field("battle::pve::pveHooks::umengFinishLevel", h.umengFinishLevel),
            field("battle::pve::pveHooks::umengFailLevel", h.umengFailLevel)};
}

std::vector<Field> battleFields() {
    const battle::data::resumeOwner& owner = battle::data::installedResumeOwner();
    return {field("battle::core battle view", battle::core::installedBattleView()),
            field("battle::pk local character id", battle::pk::installedLocalCharId()),
            field("battle::data::resumeOwner::charId", owner.charId),
            field("battle::data::resumeOwner::scriptsVersion", owner.scriptsVersion)};
}

std::vector<Field> clientFields() {
    const handler::init::Hooks& h = handler::init::hooks();
    return {field("handler::init::Hooks::onBack", h.onBack),
            field("handler::init::Hooks::refreshLoginButtons", h.refreshLoginButtons),
            field("handler::init::Hooks::chosenServer", h.chosenServer),
            field("logic::event spinner opener", logic::event::installedSpinnerOpener()),
            field("AudioEngine saved music volume reader", AudioEngine::state().savedMusicVolume)};
}

using init_seams = support::FreshPlatform;

TEST_F(init_seams, theStartUpFillsEveryFieldOfEveryInstalledSeam) {
    // What the program installs before its loop, then the game start with its own loaders.
    scene::popupScreens::install();
    ASSERT_TRUE(init::load());
    std::vector<Field> fields;
    for (const auto& seam : {popupFields(), campaignFields(), battleFields(), clientFields()})
        fields.insert(fields.end(), seam.begin(), seam.end());
    for (const auto& [name, filled] : fields)
        EXPECT_TRUE(filled) << name << " is empty after the start-up";
}

}  // namespace
