// The reset of every unit with state, by layer. Built into each test program rather than into
// test_support, with TAVO_LINKS_<library> defined for each library the program links (see
// tests/CMakeLists.txt), so that a program names only the units it has.
#include "support/reset_all.h"

#include "platform/engine/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/errorhook.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "platform/host/serverHost.h"

#ifdef TAVO_LINKS_battleserver
#include "battleConfig.h"
#include "battleInit.h"
#include "battleSystem.h"
#endif
#ifdef TAVO_LINKS_battle
#include "battle/boss.h"
#include "battle/core.h"
#include "battle/data.h"
#include "battle/newGuide.h"
#include "battle/pve.h"
#endif
#ifdef TAVO_LINKS_startup
#include "init.h"
#include "updateManager.h"
#endif
#ifdef TAVO_LINKS_widget
#include "loader/imageLoader.h"
#endif
#ifdef TAVO_LINKS_scene
#include "battle/scene.h"
#include "login/createrole.h"
#include "login/qmlogin.h"
#include "login/register.h"
#include "login/scene.h"
#include "login/serverlist.h"
#include "scene/alert.h"
#include "scene/alertV2.h"
#include "scene/announce.h"
#include "scene/announceList.h"
#include "scene/backList.h"
#include "scene/battleLoadingScene.h"
#include "scene/battlequest.h"
#include "scene/bigScreen/game.h"
#include "scene/chat.h"
#include "scene/dailyGift.h"
#include "scene/loading.h"
#include "scene/main.h"
#include "scene/multiBattle/main.h"
#include "scene/newCreate.h"
#include "scene/newGuide.h"
#include "scene/fastlogin.h"
#include "scene/alert2.h"
#include "scene/buyDiamond.h"
#include "scene/loadingBar.h"
#include "scene/loadingMin.h"
#include "scene/push.h"
#include "scene/pushlist2.h"
#include "scene/random.h"
#include "scene/sceneManager.h"
#include "scene/scroll_alert.h"
#include "scene/tips.h"
#include "scene/tool.h"
#include "scene/tool_remote.h"
#endif
#ifdef TAVO_LINKS_handler
#include "handler/all.h"
#include "handler/battle.h"
#include "handler/coupePve.h"
#include "handler/init.h"
#include "handler/nc.h"
#include "handler/others.h"
#endif
#ifdef TAVO_LINKS_message
#include "message/announceMsg.h"
#include "message/giftMsg.h"
#include "message/privateChat.h"
#endif
#ifdef TAVO_LINKS_logic
#include "logic/cdTimer.h"
#include "logic/event.h"
#include "logic/fileManager.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "logic/nc.h"
#include "logic/setting.h"
#include "logic/teamData.h"
#include "logic/userdata.h"
#endif
#ifdef TAVO_LINKS_toplevel
#include "AudioEngine.h"
#include "config.h"
#include "deploy.h"
#include "globals.h"
#include "popup.h"
#include "umeng.h"
#include "video.h"
#endif
#ifdef TAVO_LINKS_tables
#include "common/template/data/gametemplate.h"
#include "common/template/gamedata.h"
#endif
#ifdef TAVO_LINKS_common
#include "common/system/core.h"
#include "logic/db.h"
#endif

namespace support {

void resetAllUnits() {
#ifdef TAVO_LINKS_battleserver
    battleInit::reset();
    battleSystem::reset();  // puts back the line sink it silenced
    battleConfig::reset();
#endif
#ifdef TAVO_LINKS_startup
    init::reset();
    updateManager::reset();
#endif
    // Of the widgets only the data-bound loader's queue has state; the battle rules only the
    // installed battle view.
#ifdef TAVO_LINKS_widget
    loader::imageLoader::reset();
#endif
#ifdef TAVO_LINKS_battle
    battle::boss::reset();
    battle::newGuide::reset();
    battle::core::reset();
    battle::data::reset();
    battle::pve::reset();
#endif
#ifdef TAVO_LINKS_scene
    // The screens cancel their timers and listeners; the scene manager that runs them goes last.
    scene::alert::reset();
    scene::alert2::reset();
    scene::scroll_alert::reset();
    scene::buyDiamond::reset();
    scene::alertV2::reset();
    scene::tips::reset();
    scene::loadingMin::reset();
    scene::loadingBar::reset();
    scene::fastlogin::reset();
    scene::announce::reset();
    scene::announceList::reset();
    scene::push::reset();
    scene::pushlist2::reset();
    scene::random::reset();
    scene::bigScreen::game::reset();
    login::serverlist::reset();
    battle::scene::reset();
    scene::backList::reset();
    scene::tool::reset();
    scene::tool::resetRemoteImages();
    scene::loading::reset();
    scene::battleLoadingScene::reset();
    scene::main::reset();
    scene::chat::reset();
    scene::multiBattle::main::reset();
    scene::battlequest::reset();
    scene::dailyGift::reset();
    scene::newCreate::reset();
    scene::newGuide::reset();
    login::scene::reset();
    login::createrole::reset();
    login::qmlogin::reset();
    login::register_::reset();
    scene::sceneManager::reset();
#endif
#ifdef TAVO_LINKS_handler
    handler::all::reset();
    handler::battle::resetScreens();
    handler::init::reset();
    handler::nc::reset();
    handler::others::resetScreens();
    handler::coupePve::resetScreens();
#endif
#ifdef TAVO_LINKS_message
    message::privateChat::reset();
    message::announceMsg::reset();
    message::giftMsg::reset();
#endif
#ifdef TAVO_LINKS_logic
    logic::cdTimer::reset();
    logic::guideUpload::reset();
    logic::teamData::reset();
    logic::nc::reset();
    logic::http::reset();
    logic::fileManager::reset();
    logic::setting::reset();
    logic::userdata::reset();
    logic::event::reset();
    logic::event::setSpinnerOpener(nullptr);
#endif
#ifdef TAVO_LINKS_toplevel
    popup::reset();
    video::reset();
    AudioEngine::reset();
    umeng::reset();
    deploy::reset();
    config::reset();
    globals::reset();
#endif
#ifdef TAVO_LINKS_tables
    common::template_::gamedata::reset();
    common::template_::data::gametemplate::reset();
#endif
#ifdef TAVO_LINKS_common
    logic::db::reset();
    common::system::core::reset();
#endif
    platform::host::serverHost::reset();
    platform::host::reset();
    platform::host::resetBridges();
    platform::engine::audio::reset();
    platform::engine::setErrorHook(nullptr);
    platform::engine::Director::instance().reset();
}

}  // namespace support
