// The reset of every unit with state, by layer. Built into each test program rather than into
// test_support, with TAVO_LINKS_<library> defined for each library the program links (see
// tests/CMakeLists.txt), so that a program names only the units it has.
#include "support/reset_all.h"

#include "platform/engine/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/errorhook.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "platform/engine/random.h"
#include "platform/engine/touch.h"
#include "platform/host/serverHost.h"

#ifdef TAVO_LINKS_battleserver
#include "battleserver/battleConfig.h"
#include "battleserver/battleInit.h"
#include "battleserver/battleSystem.h"
#endif
#ifdef TAVO_LINKS_battle
#include "battle/boss.h"
#include "battle/core.h"
#include "battle/data.h"
#include "battle/newGuide.h"
#include "battle/pk.h"
#include "battle/pve.h"
#include "battle/pvp.h"
#endif
#ifdef TAVO_LINKS_startup
#include "startup/init.h"
#include "startup/updateManager.h"
#endif
#ifdef TAVO_LINKS_widget
#include "loader/imageLoader.h"
#endif
#ifdef TAVO_LINKS_scene
#include "battle/scene.h"
#include "guide/core.h"
#include "login/createrole.h"
#include "login/qmlogin.h"
#include "login/register.h"
#include "login/scene.h"
#include "login/serverlist.h"
#include "scene/alert.h"
#include "scene/alertV2.h"
#include "scene/announce.h"
#include "scene/announceList.h"
#include "scene/arena.h"
#include "scene/arenaRankList.h"
#include "scene/arenaResult.h"
#include "scene/backList.h"
#include "scene/badgeStreng.h"
#include "scene/battleChapter.h"
#include "scene/battleLoadingScene.h"
#include "scene/battlequest.h"
#include "scene/bigScreen/game.h"
#include "scene/buy.h"
#include "scene/chat.h"
#include "scene/coupePveConfirm.h"
#include "scene/dailyGift.h"
#include "scene/effectPanel.h"
#include "scene/homepage.h"
#include "scene/invite.h"
#include "scene/inviteAlert.h"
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
#include "scene/tool_anim.h"
#include "scene/tool_guide.h"
#include "scene/tool_remote.h"
#endif
#ifdef TAVO_LINKS_handler
#include "handler/all.h"
#include "handler/nc.h"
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
#include "handler/init.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "logic/nc.h"
#include "logic/setting.h"
#include "logic/teamData.h"
#include "logic/userdata.h"
#endif
#ifdef TAVO_LINKS_clientlib
#include "client/AudioEngine.h"
#include "client/config.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "client/popup.h"
#include "client/umeng.h"
#include "client/video.h"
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
    battle::pvp::reset();
    battle::pk::reset();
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
    scene::effectPanel::reset();
    // The stand-ins of the screens not built yet.
    scene::arena::reset();
    scene::arenaRankList::reset();
    scene::arenaResult::reset();
    scene::badgeStreng::reset();
    scene::battleChapter::reset();
    scene::buy::reset();
    scene::coupePveConfirm::reset();
    scene::homepage::reset();
    scene::invite::reset();
    scene::inviteAlert::reset();
    guide::core::reset();
    login::serverlist::reset();
    battle::scene::reset();
    scene::backList::reset();
    scene::tool::reset();
    scene::tool::resetRemoteImages();
    scene::tool::resetAnimLoading();
    scene::tool::resetGuides();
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
    handler::nc::reset();
#endif
#ifdef TAVO_LINKS_message
    message::privateChat::reset();
    message::announceMsg::reset();
    message::giftMsg::reset();
#endif
#ifdef TAVO_LINKS_logic
    handler::init::reset();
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
#ifdef TAVO_LINKS_clientlib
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
    // The director's reset also resets the touches and the cosmetic random source.
    platform::engine::Director::instance().reset();
    platform::engine::ui::resetTouches();
    platform::engine::random::reset();
}

}  // namespace support
