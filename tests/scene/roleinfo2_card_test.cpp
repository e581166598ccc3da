// The profile card on the running hub: what it shows for a recruited role, the player and any
// other player (and where it asks the server for the summary), the intimacy it follows from
// gifts, the blessing roll, pages and the panel toggle, the events it answers, and how it closes
// (its opener told once, the close event, the back button and key, a late summary).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "common/system/core.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "common/template/data/openFunction_new.h"
#include "scene/guide/openFunction.h"
#include "common/template/gamedata.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/fileManager.h"
#include "logic/userdata.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/touch.h"
#include "platform/engine/fileutils.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/alert.h"
#include "logic/userdata.h"
#include "scene/buyDiamond.h"
#include "scene/storeRequests.h"
#include "scene/equip_mohunji2.h"
#include "scene/goldExchange.h"
#include "scene/infoAlert.h"
#include "scene/present.h"
#include "scene/privateChat.h"
#include "scene/xingxiang_setting.h"
#include "scene/backList.h"
#include "scene/kit.h"
#include "toolRemoteFixture.h"
#include "scene/roleinfo2.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "support/table_rows.h"
#include "toolFixture.h"
#include "support/room_state.h"

namespace {

namespace card = scene::roleinfo2;
namespace ui = platform::engine::ui;
namespace userdata = logic::userdata;
namespace sceneManager = scene::sceneManager;

// Stored as both the account id and the charId below, so the "[id:77]" in the own name and the key
// 77 in the picture maps come from one value.
constexpr std::int64_t kMe = 77;
constexpr std::int64_t kRole = 55;   // a recruited role's character
constexpr std::int64_t kOther = 12;  // a player the player does not hold

// Shared base of the show, gifts, pages, events and life tests. It brings up the main scene with a
// known user and one held role. The static readers look at the card through its bound widgets, and
// sent() and summariesAsked() look at the traffic to the server.
class CardFixture : public support::ToolFixture {
protected:
    // The order matters: the base fixture comes first, then the client flag and the templates, and
    // then the scene change with 0.6 s for it to settle. The user data is written after that, and
    // the parent node is read last, once the main scene is the running one.
    void SetUp() override {
        ToolFixture::SetUp();
        common::system::core::setIsClient(true);
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
        auto& user = userdata::data().UserInfo;
        user.setName("小青");
        user.setId(kMe);
        user.setCharId(kMe);
        user.setTid(3);
        user.setSex(2);
        user.setCoupons(12);
        user.setGold(3400);
        user.setDiamonds(56);
        user.record["vipExp"] = 0;
        user.record["activeExp"] = 150;  // level 2
        user.record["sign"] = "我的签名";
        // The held role differs on purpose from roleSummary(): experience 300 against 0, intimacy
        // 10 against 1, tid 6 against 2. A label therefore shows which of the two records it was
        // read from. The equipList covers a filled slot, a tid without a wish row, an empty slot
        // and a second filled slot.
        userdata::data().RoleList[kRole] = Json{
            {"id", 8},
            {"tid", 6},
            {"charId", kRole},
            {"activeExp", 300},
            {"dear", 10},
            {"equipList", Json::array({{{"tid", 1}, {"lv", 3}}, {{"tid", 99}, {"lv", 1}},
                                       nullptr, {{"tid", 2}, {"lv", 5}}})}};
        parent = sceneManager::runningRoot();
    }
    // The card's bound widget at a path of the layout.
    static ui::WidgetPtr at(const std::string& path) {
        // An unknown path gives a null pointer here rather than a failure. Tests that dereference
        // the result at once depend on the path existing in the layout.
        const scene::tool::WidgetDesc* desc = card::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    // A missing widget gives a marker text, so a wrong path fails the comparison with a readable
    // message instead of crashing.
    static std::string textAt(const std::string& path) {
        const ui::WidgetPtr widget = at(path);
        return widget ? widget->text() : "<missing>";
    }
    // False means hidden or not found. A negative check through this helper also passes when the
    // path is misspelt, so take paths from the layout with care.
    static bool shownAt(const std::string& path) {
        const ui::WidgetPtr widget = at(path);
        return widget && widget->isVisible();
    }
    // Stricter than shownAt: the widget must also take touches, which is what makes a button
    // usable.
    static bool offeredAt(const std::string& path) {
        const ui::WidgetPtr widget = at(path);
        return widget && widget->isVisible() && widget->isTouchEnabled();
    }
    // The fallback 12345 equals neither 0, where a group in use stands, nor -2000, where an unused
    // group is parked, so a missing group fails both kinds of check.
    static double xAt(const std::string& path) {
        const ui::WidgetPtr widget = at(path);
        return widget ? widget->position().x : 12345;
    }
    // Copies the message texts in the order they were sent, so back() on the result is the latest
    // request.
    std::vector<std::string> sent() {
        std::vector<std::string> texts;
        for (const auto& s : host().sent) texts.push_back(s.text);
        return texts;
    }
    // Counts by the bare function name anywhere in the text. Opening a card for someone else
    // should add one, opening the own card none.
    std::size_t summariesAsked() {
        const auto list = sent();
        return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](const auto& t) {
            return t.find("getSimpleUserInfo") != std::string::npos;
        }));
    }
    // The server's summary of the role's player, with its own (lower) level and intimacy.
    static Json roleSummary() {
        // The charId must match the person the card was opened for. roomId 0 stands for no room,
        // and voiceFile is a number on purpose, to show that a voice id that is not text does not
        // light the record button.
        return Json{{"charId", kRole}, {"charName", "小红"}, {"activeExp", 0},
                    {"dear", 1},       {"tid", 2},          {"isLogin", true},
                    {"sign", "来玩"},   {"roomId", 0},        {"voiceFile", 7}};
    }
    // The item of gifts: intimacy 7 a unit.
    static void installGiftItem() {
        // Adds an item table with the single row 50, so a gift of 3 units is worth 3 x 7 = 21
        // before any bonus, and an id such as 51 finds no row.
        common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            common::template_::data::item::schema(), Json::array({{{"id", 50}, {"dear", 7}}})));
    }
    // The node the cards are created on. It belongs to the running scene and outlives a card, so
    // tests can compare its children before and after closing.
    platform::engine::NodePtr parent;
};

using profileCard_show = CardFixture;
using profileCard_gifts = CardFixture;
using profileCard_pages = CardFixture;
using profileCard_events = CardFixture;
using profileCard_life = CardFixture;

// Adds what the button tests need: a platform name under which the recorder calls are logged, and
// readers for the alert box, the recorder calls and named requests.
class ActionsFixture : public CardFixture {
protected:
    void SetUp() override {
        CardFixture::SetUp();
        platform::host::setPlatformName("Android");  // the recorder's bridge answers there
    }
    // Returns a marker when no box is open, so a test that expects a message fails on the
    // comparison instead of reaching into a missing widget.
    static std::string alertText() {
        if (!scene::alert::this_()) return "<no box>";
        return scene::alert::widget().at("alert_bg/label")->obj->text();
    }
    // Keeps the audioRecorder calls from the bridge log and returns their first argument, the
    // command name, in call order. Calls without arguments are skipped, and other bridge traffic
    // does not disturb the comparison.
    static std::vector<std::string> recorderCalls() {
        std::vector<std::string> calls;
        for (const auto& call : platform::host::bridgeCalls()) {
            if (call.methodName == "audioRecorder" && call.args.is_array() && !call.args.empty())
                calls.push_back(call.args[0].get<std::string>());
        }
        return calls;
    }
    // Matches the name together with its JSON quotes, so a function whose name merely contains the
    // wanted one is not counted.
    std::size_t sentNamed(const std::string& name) {
        const auto list = sent();
        return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [&](const auto& t) {
            return t.find("\"functionName\":\"" + name + "\"") != std::string::npos;
        }));
    }
};
using profileActions_sign = ActionsFixture;
using profileActions_voice = ActionsFixture;
using profileActions_controls = ActionsFixture;

// ---- What the card shows -----------------------------------------------------------------------

TEST_F(profileCard_show, aRecruitedRoleShowsItsOwnLevelIntimacyAndWishes) {
    // Opening a role's card sends the request at once, but currentPlayerInfo stays empty until the
    // answer arrives. The panel checks must therefore come after the pushed event.
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kRole)));
    ASSERT_EQ(summariesAsked(), 1u);
    EXPECT_EQ(sent().back(), R"({"functionName":"getSimpleUserInfo","parameters":[55]})");
    EXPECT_FALSE(card::state().currentPlayerInfo) << "the panel waits for the summary";

    // Stands in for the server's answer. The 0.4 s after it lets the entrance finish, so positions
    // are read at rest.
    logic::event::pushEvent("simple_user_info", {roleSummary()});
    advance(0.4);
    const std::int64_t roleLv = logic::countLv::getActiveLv(300).lv;
    // Guards the next check: if experience 300 and experience 0 gave the same level, the label
    // could not tell the held role from the summary.
    ASSERT_NE(roleLv, logic::countLv::getActiveLv(0).lv);
    EXPECT_EQ(textAt("des_layout/lv_layout/lb_lv"), std::to_string(roleLv)) << "the role's own";
    EXPECT_EQ(textAt("des_layout/dear_layout/lb_name"), "小红");
    EXPECT_EQ(textAt("des_layout/dear_layout/img_lv/atlas_1"),
              std::to_string(logic::countLv::getDearLv(10).lv))
        << "the held role's intimacy, not the summary's";
    // The panel height depends on whose card it is: 260 for a recruited role, 110 for the player,
    // 100 for another player. The same figure is the distance the panel slides down when the photo
    // is tapped.
    EXPECT_EQ(card::state().showHeight, 260);
    EXPECT_TRUE(shownAt("des_layout/bg1"));
    EXPECT_FALSE(shownAt("des_layout/bg2"));
    // Groups in use are visible and stand at x 0. The two that are not used are expected at x
    // -2000, outside the view, so a group left over from another layout is caught by its position.
    for (const char* group : {"mohun_layout", "dear_layout", "btn_layout"}) {
        EXPECT_TRUE(shownAt(std::string("des_layout/") + group)) << group;
        EXPECT_EQ(xAt(std::string("des_layout/") + group), 0) << group;
    }
    EXPECT_EQ(xAt("des_layout/player_layout"), -2000);
    EXPECT_EQ(xAt("des_layout/lv_layout"), -2000);
    EXPECT_FALSE(offeredAt("des_layout/img_bg/btn_edit"));
    EXPECT_FALSE(shownAt("des_layout/img_bg/img_bofang"));

    // Slot 1 from its wish row, slot 2's template has no row, slot 3 is empty, slot 4 shows.
    const auto* first = common::template_::gamedata::row("wish", 1);
    ASSERT_TRUE(first);
    // The cast checks that the wish slot is an image, since the icon is set as its texture. The
    // name label hangs beside it, its x equal to the icon's width, so a different icon size moves
    // the label too.
    const auto wish1 =
        std::dynamic_pointer_cast<ui::ImageView>(at("des_layout/mohun_layout/wish_1"));
    ASSERT_TRUE(wish1 && wish1->isVisible());
    EXPECT_EQ(wish1->texture(), "item/icon_type_" + first->text("res") + ".png");
    EXPECT_EQ(textAt("des_layout/mohun_layout/wish_1/label"), first->text("name") + " lv3");
    EXPECT_EQ(at("des_layout/mohun_layout/wish_1/label")->position().x,
              wish1->contentSize().width);
    // Tid 99 has no wish row, so the slot is hidden and its label emptied. Slot 4 behind it still
    // shows, which means a bad or empty slot does not stop the drawing of the later ones.
    EXPECT_FALSE(shownAt("des_layout/mohun_layout/wish_2"));
    EXPECT_EQ(textAt("des_layout/mohun_layout/wish_2/label"), "");
    EXPECT_FALSE(shownAt("des_layout/mohun_layout/wish_3"));
    EXPECT_TRUE(shownAt("des_layout/mohun_layout/wish_4"));

    // The blessing line follows the summary's tid 2, not the held role's tid 6. Level and intimacy
    // go the other way and come from the held role.
    const auto* buff = common::template_::gamedata::row("buff", 3002);
    ASSERT_TRUE(buff);
    EXPECT_EQ(textAt("des_layout/mohun_layout/layout/label"),
              buff->text("name") + "：" + buff->text("description"))
        << "the summary's template";
    EXPECT_TRUE(shownAt("des_layout/img_bg/img_online"));
    EXPECT_FALSE(shownAt("des_layout/img_bg/img_offline"));
    EXPECT_EQ(textAt("des_layout/img_bg/lb_theme"), "来玩");
    EXPECT_FALSE(at("des_layout/img_bg/btn_record")->isBright()) << "a voice id that is no text";
    EXPECT_FALSE(at("des_layout/btn_layout/btn_room")->isBright()) << "no room";
    // The room button is dimmed but still takes touches, so a tap reaches onRoom, which answers
    // with a message box when there is no room.
    EXPECT_TRUE(at("des_layout/btn_layout/btn_room")->isTouchEnabled());
    support::savePicture(*sceneManager::scene(), "role");
}

TEST_F(profileCard_show, theOwnCardShowsThePlayerPanelAndAsksNothing) {
    // Set before the card is created, because the voice file is looked up while the card is being
    // drawn: it lights the record button and starts the download checked below.
    userdata::data().UserInfo.record["voiceFile"] = "voice/self.amr";
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1)));
    advance(0.4);
    // The own card is filled from UserInfo alone, so there is no answer to wait for and the
    // advance covers the entrance animation.
    EXPECT_EQ(summariesAsked(), 0u);
    // Name and id are joined by two spaces, as in the other player's name further down. A
    // recruited role shows its name without an id.
    EXPECT_EQ(textAt("des_layout/player_layout/lb_name"), "小青  [id:77]");
    EXPECT_EQ(textAt("des_layout/player_layout/lb_lv"), "2");
    EXPECT_EQ(textAt("des_layout/player_layout/lb_mj"), "12");
    EXPECT_EQ(textAt("des_layout/player_layout/lb_gold"), "3400");
    EXPECT_EQ(textAt("des_layout/player_layout/lb_diamond"), "56");
    EXPECT_EQ(textAt("des_layout/player_layout/lb_vip"),
              std::to_string(logic::countLv::getVipLv(0).lv));
    EXPECT_EQ(card::state().showHeight, 110);
    EXPECT_TRUE(shownAt("des_layout/bg3"));
    EXPECT_EQ(xAt("des_layout/player_layout"), 0);
    for (const char* group : {"btn_layout", "dear_layout", "mohun_layout", "lv_layout"})
        EXPECT_EQ(xAt(std::string("des_layout/") + group), -2000) << group;
    EXPECT_TRUE(offeredAt("des_layout/img_bg/btn_edit"));
    EXPECT_TRUE(shownAt("des_layout/img_bg/img_bofang"));
    EXPECT_TRUE(shownAt("des_layout/img_bg/bg1"));
    EXPECT_EQ(textAt("des_layout/img_bg/lb_theme"), "我的签名");
    EXPECT_TRUE(at("des_layout/img_bg/btn_record")->isBright());
    EXPECT_TRUE(logic::fileManager::state().downloadingMap.contains("voice/self.amr"))
        << "the voice introduction is fetched before it is played";

    // The round head: a 100 x 100 clip of the mask over the default head of the player's sex.
    const auto clip =
        std::dynamic_pointer_cast<platform::engine::ClippingNode>(card::state().PlayerHead);
    // The cast fails if the head was added as a plain node. The checks on parent, size and stencil
    // then show that the clip sits in the panel and has a mask to cut with.
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->parent(), at("des_layout/player_layout/panel").get());
    EXPECT_EQ(clip->contentSize().width, 100);
    EXPECT_EQ(clip->contentSize().height, 100);
    EXPECT_EQ(clip->alphaThreshold(), 0);
    EXPECT_FALSE(clip->isInverted());
    ASSERT_TRUE(clip->stencil());
    // The picture is found by its node name "head" inside the clip, so renaming that node breaks
    // this lookup. With sex 2 and no own picture stored, the girl's default head is expected.
    const auto head = std::dynamic_pointer_cast<ui::ImageView>(
        scene::kit::findDescendant(clip, "head", "ImageView"));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->texture(), "role/girl_head.png");
    support::savePicture(*sceneManager::scene(), "own");
}

TEST_F(profileCard_show, anotherPlayerShowsNameWithIdAndNoIntimacyPanel) {
    // A stray entry under 0 makes no recruited role of a record without an id of its own.
    userdata::data().RoleList[0] = Json{{"id", 1}, {"charId", 0}};
    // The charId 12 has no entry in RoleList, which makes this card the one for another player:
    // request a summary, then show the level panel without intimacy and wishes.
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kOther)));
    // The summary carries no "dear" or "tid", so the card has to draw from a record that lacks
    // them. Experience 150 gives level 2, the same as for the player's own record.
    logic::event::pushEvent("simple_user_info",
                            {Json{{"charId", kOther}, {"charName", "乙"}, {"activeExp", 150},
                                  {"isLogin", false}, {"sign", "路过"}, {"roomId", 3}}});
    EXPECT_EQ(textAt("des_layout/lv_layout/lb_name"), "乙  [id:12]");
    EXPECT_EQ(textAt("des_layout/lv_layout/lb_lv"), "2");
    EXPECT_FALSE(shownAt("des_layout/img_bg/img_online"));
    EXPECT_TRUE(shownAt("des_layout/img_bg/img_offline"));
    EXPECT_EQ(textAt("des_layout/img_bg/lb_theme"), "路过");
    EXPECT_EQ(card::state().showHeight, 100);
    EXPECT_TRUE(shownAt("des_layout/bg2"));
    EXPECT_TRUE(shownAt("des_layout/btn_layout"));
    EXPECT_TRUE(shownAt("des_layout/lv_layout"));
    EXPECT_FALSE(shownAt("des_layout/dear_layout"));
    EXPECT_FALSE(shownAt("des_layout/mohun_layout"));
    EXPECT_EQ(xAt("des_layout/dear_layout"), -2000);
    // friendList has no entry for 12, so the follow button takes the place of the info button. The
    // two are checked as a pair, since just one of them should be usable.
    EXPECT_TRUE(offeredAt("des_layout/btn_layout/btn_guanzhu")) << "not a friend";
    EXPECT_FALSE(offeredAt("des_layout/btn_layout/btn_info"));
    // A room id other than 0 lights the button, the counterpart of the role summary with roomId 0.
    EXPECT_TRUE(at("des_layout/btn_layout/btn_room")->isBright());
    card::exit();

    // This record has masterId 0, and RoleList does hold an entry under 0. Height 100 instead of
    // 260 shows that the lookup is not made for id 0.
    ASSERT_TRUE(card::create(parent, Json{{"masterId", 0}, {"charName", "无名"}}));
    EXPECT_EQ(card::state().showHeight, 100) << "id 0 is never a recruited role";
}

// Row 150 is the last intimacy level. Setting the role's intimacy to exactly that row's exp
// reaches it, and as no further level exists to measure progress against, the bar must read full.
TEST_F(profileCard_show, intimacyAtTheLastLevelFillsTheBarAndReadsTheTableLength) {
    const auto* last = common::template_::gamedata::row("dear", 150);
    ASSERT_TRUE(last);
    userdata::data().RoleList[kRole]["dear"] = last->integer("exp");
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kRole)));
    // The summary says intimacy 1, yet the checks expect level 150, so the bar and both numbers
    // follow the held role.
    logic::event::pushEvent("simple_user_info", {roleSummary()});
    const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(
        at("des_layout/dear_layout/dearProgressBg/progressBar"));
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->percent(), 100);
    EXPECT_EQ(textAt("des_layout/dear_layout/img_lv/atlas_1"), "150");
    EXPECT_EQ(textAt("des_layout/dear_layout/img_lv/atlas_2"), "/150");
    // The limit stands right after the level, whatever their widths.
    const auto lv = at("des_layout/dear_layout/img_lv/atlas_1");
    const auto limit = at("des_layout/dear_layout/img_lv/atlas_2");
    const auto lvBox = lv->worldBounds();
    // Compares edges in world coordinates: the level's right edge must equal the limit's left
    // edge. Comparing plain positions would depend on the anchors of the two labels.
    EXPECT_DOUBLE_EQ(lvBox.x + lvBox.width, limit->worldBounds().x);
}

TEST_F(profileCard_show, aBlessingWiderThanItsFrameRollsLeftAndReentersAtTheRightEdge) {
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1)));
    // These pointers keep the label and the frame alive past card::exit(), which is what allows
    // the position to be read again at the end.
    const auto label = at("des_layout/mohun_layout/layout/label");
    const auto frame = at("des_layout/mohun_layout/layout");
    ASSERT_TRUE(label && frame);
    const double start = label->position().x;
    frames(3);
    EXPECT_EQ(label->position().x, start) << "a line that fits stands still";

    // Narrowing the frame to 20 and redrawing the blessing makes the text too wide to fit. From
    // then on it moves 2 points left a frame: start - 2, then start - 4.
    frame->setContentSize(20, frame->contentSize().height);
    card::updateSkill(card::getRoleInfoByIndex(1));
    const double width = label->contentSize().width;
    ASSERT_GT(width, 20);
    frames(1);
    EXPECT_DOUBLE_EQ(label->position().x, start - 2);
    frames(1);
    EXPECT_DOUBLE_EQ(label->position().x, start - 4);
    // Placed one point beyond its own width, the text has left the frame entirely. The next frame
    // puts it at x 20, the frame's width, and the one after that at 18, so the roll goes on from
    // there.
    label->setPosition(-width - 1, label->position().y);  // fully out on the left
    frames(1);
    EXPECT_DOUBLE_EQ(label->position().x, 20) << "back in at the frame's right edge";
    frames(1);
    EXPECT_DOUBLE_EQ(label->position().x, 18);

    card::exit();
    // The position is noted right after closing and compared two frames later. A frame callback
    // that survived the card would move the label by 4 points.
    const double stopped = label->position().x;
    frames(2);
    EXPECT_EQ(label->position().x, stopped) << "the roll ends with the card";
}

// ---- Gifts --------------------------------------------------------------------------------------

TEST_F(profileCard_gifts, aGiftCountsOnlyForTheShownPersonWithTheGuardsBonus) {
    // The item row has to be there before the events are pushed, because the worth of a gift is
    // looked up when CHANGE_DEAR arrives.
    installGiftItem();
    // One situation of a gift event. The gift fields are laid over a default gift, and added is
    // the expected gain in intimacy, 0 when the event must be ignored.
    struct Case {
        const char* what;
        bool guarding;
        Json gift;
        bool ownPanel;  // the card's own gift button was used first
        std::int64_t added;
    };
    // Three units at 7 each make 21, and a guard of the room gives 25 for the same gift. Without a
    // target in the event, the gift counts only if the card's own gift button was used before.
    // Item 51 has no row and adds nothing.
    const std::vector<Case> cases = {
        {"to the shown role, guarding the room", true, Json{{"targetCharId", kRole}}, false, 25},
        {"to the shown role, not guarding", false, Json{{"targetCharId", kRole}}, false, 21},
        {"to someone else", true, Json{{"targetCharId", kOther}}, false, 0},
        {"no target, the card's own panel", true, Json::object(), true, 25},
        {"no target, not the card's panel", true, Json::object(), false, 0},
        {"an item without a row", true, Json{{"targetCharId", kRole}, {"giftId", 51}}, false, 0},
    };
    // The stored data outlives a round, so both roles, the room and the guard list are set afresh
    // at the top of the loop. Otherwise the gain of one case would leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        userdata::data().RoleList[kRole]["dear"] = 10;
        userdata::data().RoleList[kOther] = Json{{"id", 9}, {"charId", kOther}, {"dear", 4}};
        userdata::data().currentRoom = support::roomWithId(kRole);
        // Guards are keyed by charId, so the entry under kMe is what makes the sender a guard of
        // this room.
        if (c.guarding) userdata::data().currentRoom->guardList[kMe] = {1, kMe, "小青", 0};
        ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kRole)));
        logic::event::pushEvent("simple_user_info", {roleSummary()});
        // Leaves the mark that the gift panel was opened for this role. A gift event without
        // targetCharId is credited through that mark.
        if (c.ownPanel) card::onGift("releaseUp");
        Json gift = {{"charId", kMe}, {"charName", "小青"}, {"giftId", 50}, {"num", 3}};
        // The fields of the case override the defaults; for the last case giftId 51 replaces 50.
        gift.update(c.gift);
        logic::event::pushEvent("CHANGE_DEAR", {gift});
        // The gain goes to two records that start from different values. With 25 added, the held
        // role goes from 10 to 35 and the shown summary from 1 to 26. The label is then expected
        // to follow the held one.
        EXPECT_EQ(userdata::data().RoleList[kRole]["dear"], 10 + c.added);
        EXPECT_EQ((*card::state().currentPlayerInfo)["dear"], 1 + c.added);
        EXPECT_EQ(userdata::data().RoleList[kOther]["dear"], 4) << "another role is untouched";
        EXPECT_EQ(textAt("des_layout/dear_layout/img_lv/atlas_1"),
                  std::to_string(logic::countLv::getDearLv(10 + c.added).lv));
        // Closing here ends the card's listening, so a gift of the next round is not counted by
        // the old card as well.
        card::exit();
    }
}

// ---- Pages and the panel ------------------------------------------------------------------------

TEST_F(profileCard_pages, pagingAsksTheOpenerAtEitherEndAndTurnsOnlyTheCurrentRecord) {
    std::vector<std::int64_t> asked;
    std::int64_t first = 2;  // the opener's list holds places first..4
    card::Opener opener;
    // Stands in for the opener's list. It logs the index asked for and returns a null Json outside
    // first..4, which is how the card learns that there is no page on that side.
    opener.getRoleInfoByIndex = [&](std::int64_t index) -> Json {
        asked.push_back(index);
        if (index < first || index > 4) return Json();
        return Json{{"index", index}, {"masterId", 100 + index}, {"charName", "p"}};
    };
    // Starting from index 3, the card asks for 2 and then 4. Both exist, so there are three pages,
    // and the page opened first sits at position 1, counted from 0.
    ASSERT_TRUE(card::create(parent, Json{{"index", 3}, {"masterId", 103}}, opener, true));
    EXPECT_EQ(asked, (std::vector<std::int64_t>{2, 4}));
    EXPECT_EQ(card::state().totalPage, 3);
    EXPECT_EQ(card::state().currentPage, 1);
    const auto view = std::dynamic_pointer_cast<ui::PageView>(at("pageview"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->currentPageIndex(), 1);
    EXPECT_EQ(card::state().currentRole.info["index"], 3);

    // To the first page: the one before it is asked for and put in front.
    first = 1;
    asked.clear();
    // Letting go after dragging by half the width turns to the page with index 2, now the first.
    // Since first was lowered to 1, the lookup succeeds and a page is added in front.
    view->releaseDrag(view->contentSize().width / 2);
    EXPECT_EQ(asked, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(card::state().currentRole.info["index"], 2);
    ASSERT_EQ(card::state().pages.size(), 4u);
    EXPECT_EQ(card::state().pages.front().info["index"], 1);
    // The new front page shifts the others by one. The view has to move from position 0 to 1 along
    // with it, or the user would be thrown from the page with index 2 to the one with index 1.
    EXPECT_EQ(view->currentPageIndex(), 1) << "still on the turned-to page";
    EXPECT_EQ((*card::state().currentPlayerInfo)["masterId"], 103) << "the panel keeps its data";
    card::exit();

    // Nothing at either end: one page; turning asks again for the one before.
    asked.clear();
    first = 5;
    // With first at 5, lookups for 2 and 4 both return null, so the card has just the page it was
    // opened with.
    ASSERT_TRUE(card::create(parent, Json{{"index", 3}, {"masterId", 103}}, opener, true));
    EXPECT_EQ(card::state().totalPage, 1);
    EXPECT_EQ(card::state().pages.size(), 1u);
    EXPECT_EQ(asked, (std::vector<std::int64_t>{2, 4}));
}

TEST_F(profileCard_pages, aTapOnThePhotoSlidesThePanelAwayAndBack) {
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kRole)));
    logic::event::pushEvent("simple_user_info", {roleSummary()});
    // The tap comes after the entrance has finished, so the slide starts from the resting position
    // and the end positions are exact.
    advance(0.4);  // the entrance
    ASSERT_FALSE(card::state().pages.empty());
    // The pointer is taken once and tapped twice. The same photo brings the panel back, so it has
    // to keep taking touches while the panel is away.
    const auto pic = card::state().pages.front().pic;
    ASSERT_TRUE(pic);
    EXPECT_TRUE(pic->isTouchEnabled());
    const double backY = at("back_btn")->position().y;
    ASSERT_TRUE(platform::engine::ui::testing::tap(*pic));
    advance(0.25);
    // The panel goes down by its own height, 260 for a recruited role, while the back button
    // leaves sideways from x 71 to -100 with its y unchanged.
    EXPECT_EQ(at("des_layout")->position().y, -260);
    EXPECT_EQ(at("back_btn")->position().x, -100);
    EXPECT_EQ(at("back_btn")->position().y, backY);
    EXPECT_FALSE(shownAt("des_layout/img_bg"));
    // The record button loses its touch as well while the panel is away, and gets it back with the
    // second tap.
    EXPECT_FALSE(at("des_layout/img_bg/btn_record")->isTouchEnabled());
    ASSERT_TRUE(platform::engine::ui::testing::tap(*pic));
    advance(0.25);
    EXPECT_EQ(at("des_layout")->position().y, 0);
    EXPECT_EQ(at("back_btn")->position().x, 71);
    EXPECT_TRUE(shownAt("des_layout/img_bg"));
    EXPECT_TRUE(at("des_layout/img_bg/btn_record")->isTouchEnabled());
}

// ---- Events -------------------------------------------------------------------------------------

TEST_F(profileCard_events, newOwnPicturesNeedAFolderAndASafeName) {
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1)));
    // "plain" has no folder and "../up" tries to climb out of one. Neither may leave an entry in
    // the picture map.
    logic::event::pushEvent("HEAD_ICON_CHANGE", {"plain"});
    logic::event::pushEvent("HEAD_ICON_CHANGE", {"../up"});
    EXPECT_TRUE(userdata::data().CharIdToImageFile.empty());
    // This character replaces the slash between folder and name in local files: "img/a.png" is
    // stored as "img_a.png". The files written below have to use the joined form.
    deploy::state().splitURLChar = "_";
    // The events follow the downloads: the pictures are in the writable folder by then.
    for (const char* name : {"img_a.png", "photo_b.jpg"}) {
        const std::optional<std::string> path = logic::fileManager::filePath(name);
        // The files must exist before the events are pushed, because the checks expect the card to
        // show them by their full path.
        ASSERT_TRUE(path && platform::engine::writeFile(*path, support::pngHeader(100, 100)))
            << name;
    }
    logic::event::pushEvent("HEAD_ICON_CHANGE", {"img/a.png"});
    // Head and photo are kept in separate maps, both keyed by charId. The entry also takes over
    // the player's sex, 2 here.
    ASSERT_TRUE(userdata::data().CharIdToImageFile.contains(kMe));
    EXPECT_EQ(userdata::data().CharIdToImageFile[kMe].file, "img_a.png");
    EXPECT_EQ(userdata::data().CharIdToImageFile[kMe].sex, 2);
    const auto head = std::dynamic_pointer_cast<ui::ImageView>(
        scene::kit::findDescendant(card::state().PlayerHead, "head", "ImageView"));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->texture(), *logic::fileManager::filePath("img_a.png"));

    logic::event::pushEvent("DEFAULT_PHOTO_CHANGE", {"photo/b.jpg"});
    EXPECT_EQ(userdata::data().CharIdToPhotoFile[kMe].file, "photo_b.jpg");
    // The photo event redraws the current page's picture at once, as the head event did with the
    // round head.
    EXPECT_EQ(card::state().currentRole.pic->texture(),
              *logic::fileManager::filePath("photo_b.jpg"));
}

TEST_F(profileCard_events, currenciesFollowsAndWishesAreRedrawn) {
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1)));
    // The new amounts are written before the events are pushed, since the labels are read from
    // UserInfo. The 5 sent with ON_EXCHANGE_RMB is not what is shown: the diamond label reads 2.
    userdata::data().UserInfo.setGold(1);
    userdata::data().UserInfo.setDiamonds(2);
    logic::event::pushEvent("GOLD_CHANGE");
    logic::event::pushEvent("ON_EXCHANGE_RMB", {5});
    EXPECT_EQ(textAt("des_layout/player_layout/lb_gold"), "1");
    EXPECT_EQ(textAt("des_layout/player_layout/lb_diamond"), "2");
    card::exit();

    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kOther)));
    userdata::data().friendList[1] = Json{{"charId", kOther}, {"isFriend", true}};
    // Visibility is noted before the event because no summary has arrived yet. ON_FOLLOW must
    // leave both buttons as the layout has them, although the friend entry is already there.
    const bool infoAsLaidOut = shownAt("des_layout/btn_layout/btn_info");
    const bool followAsLaidOut = shownAt("des_layout/btn_layout/btn_guanzhu");
    logic::event::pushEvent("ON_FOLLOW");
    EXPECT_EQ(shownAt("des_layout/btn_layout/btn_info"), infoAsLaidOut) << "nothing shown yet";
    EXPECT_EQ(shownAt("des_layout/btn_layout/btn_guanzhu"), followAsLaidOut);
    // The summary draws the buttons from the friend list, where 12 is a friend by now. Clearing
    // isFriend and pushing ON_GET_FRIEND_LIST then swaps the two buttons without a new summary.
    logic::event::pushEvent("simple_user_info", {Json{{"charId", kOther}, {"charName", "乙"}}});
    EXPECT_TRUE(offeredAt("des_layout/btn_layout/btn_info"));
    userdata::data().friendList[1]["isFriend"] = false;
    logic::event::pushEvent("ON_GET_FRIEND_LIST");
    EXPECT_FALSE(offeredAt("des_layout/btn_layout/btn_info"));
    EXPECT_TRUE(offeredAt("des_layout/btn_layout/btn_guanzhu"));
    card::exit();

    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kRole)));
    logic::event::pushEvent("simple_user_info", {roleSummary()});
    // The position in the array picks the slot and the tid picks the wish row. Tid 1 now sits
    // second, so wish_1 must disappear and wish_2 show the name from row 1 with lv4.
    userdata::data().RoleList[kRole]["equipList"] = Json::array({nullptr, {{"tid", 1}, {"lv", 4}}});
    logic::event::pushEvent("UPDATE_STONE_LIST", {userdata::data().RoleList[kRole]});
    EXPECT_FALSE(shownAt("des_layout/mohun_layout/wish_1"));
    EXPECT_TRUE(shownAt("des_layout/mohun_layout/wish_2"));
    EXPECT_EQ(textAt("des_layout/mohun_layout/wish_2/label"),
              common::template_::gamedata::row("wish", 1)->text("name") + " lv4");
}

TEST_F(profileCard_events, titlesPlayOnTheOpenersNodeAndOutliveTheCard) {
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1)));
    // Counted with the card already open. After closing, the number can hold up only if the title
    // was put on the parent rather than inside the card.
    const std::size_t before = parent->children().size();
    logic::event::pushEvent("DEAR_EFFECT");
    EXPECT_GT(parent->children().size(), before);
    card::exit();
    EXPECT_GE(parent->children().size(), before) << "the title stays after the card";
}

// ---- Opening and closing ------------------------------------------------------------------------

TEST_F(profileCard_life, aSecondCardTellsTheFirstOpenerFirstAndClosingTellsOnlyItsOwn) {
    std::vector<std::string> told;
    // Builds a named opener that also notes whether a card is open when it is told. A plain
    // "first" therefore proves that the old card was gone, and the new one not yet open, at that
    // moment.
    const auto opener = [&told](const std::string& name) {
        return card::Opener{[&told, name] {
                                told.push_back(name + (card::isOpen() ? " (a card open)" : ""));
                            },
                            {}};
    };
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1), opener("first")));
    // Held on to so that the first card's root can still be asked for its parent after the second
    // card has replaced it. A null parent means it was detached.
    const platform::engine::NodePtr firstRoot = card::state().this_;
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kRole), opener("second")));
    EXPECT_EQ(told, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(firstRoot->parent());
    card::exit();
    EXPECT_EQ(told, (std::vector<std::string>{"first", "second"}));
    // Closing with nothing open must do nothing, so the list keeps its two entries.
    card::exit();
    EXPECT_EQ(told.size(), 2u) << "nothing open, nobody told";
}

TEST_F(profileCard_life, closingPushesTheShownRolesIdAndExitTrueSkipsTheOpener) {
    std::vector<std::vector<Json>> pushed;
    // Records the arguments of each push, so the tests can check both how often the event came and
    // what it carried.
    const auto ref = logic::event::listen("UPDATE_ROLE_WISH_LIST",
                                          [&pushed](const std::vector<Json>& args) {
                                              pushed.push_back(args);
                                          });
    int told = 0;
    // An opener has two callbacks: the first is told about the closing, the second looks up pages
    // and is left empty here.
    const card::Opener opener{[&told] { ++told; }, {}};
    struct Case {
        const char* what;
        Json record;
        std::vector<Json> args;
    };
    // The event is pushed on closing in all three cases. It carries an id for a recruited role,
    // and no arguments for the player or someone the player does not hold.
    const std::vector<Case> cases = {
        {"the player", card::getRoleInfoByIndex(1), {}},
        {"another player", card::getRoleInfoByIndex2(kOther), {}},
        {"a recruited role", card::getRoleInfoByIndex2(kRole), {Json(kRole)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pushed.clear();
        ASSERT_TRUE(card::create(parent, c.record, opener));
        card::exit();
        // Compares the whole record of pushes, so a second push for one closing would fail as
        // well.
        EXPECT_EQ(pushed, (std::vector<std::vector<Json>>{c.args}));
    }
    EXPECT_EQ(told, 3);

    // exit(true): released and announced, the opener not told.
    pushed.clear();
    // Taken before the card opens, so an equal count afterwards shows that the card removed the
    // entry it had added.
    const std::size_t backs = scene::backList::_list().size();
    // The card is closed before a frame has passed, so this callback is still pending then.
    // Closing has to drop it, or it would run for the next card.
    card::state().afterEnter = [] {};
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kRole), opener));
    const platform::engine::NodePtr root = card::state().this_;
    card::exit(true);
    EXPECT_EQ(told, 3);
    EXPECT_EQ(pushed, (std::vector<std::vector<Json>>{{Json(kRole)}}));
    EXPECT_FALSE(root->parent());
    EXPECT_FALSE(card::isOpen());
    EXPECT_FALSE(card::state().afterEnter);
    // Zero shows that the card's own gift listener was removed on closing.
    EXPECT_EQ(logic::event::listenerCount("CHANGE_DEAR"), 0u);
    // The summary wait ended with the card: its request's scope is gone (the shared request's
    // listener stays until the server answers), so the late summary below shows nothing.
    EXPECT_EQ(scene::backList::_list().size(), backs) << "the back entry is off";
    logic::event::pushEvent("simple_user_info", {roleSummary()});
    EXPECT_FALSE(card::state().currentPlayerInfo) << "a late summary shows nothing";
    // The listener holds a reference to the local vector, so it has to be removed before the test
    // returns.
    logic::event::unListen("UPDATE_ROLE_WISH_LIST", ref);
}

TEST_F(profileCard_life, theBackButtonAndKeySlideTheCardOutThenClose) {
    int told = 0;
    int guided = 0;
    // Counts the event pushed when the back button is used, the one the guide step 605 goes by.
    const auto ref = logic::event::listen("CLICK_OPEN_FUNCTION_605",
                                          [&guided](const std::vector<Json>&) { ++guided; });
    const card::Opener opener{[&told] { ++told; }, {}};
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1), opener));
    advance(0.4);
    // Counted with the card open. The tap must take the entry off at once, while the card is still
    // sliding, so a back key pressed in that time does not reach this card.
    const std::size_t backs = scene::backList::_list().size();
    ASSERT_TRUE(platform::engine::ui::testing::tap(*at("back_btn")));
    EXPECT_EQ(guided, 1);
    EXPECT_TRUE(card::isOpen()) << "sliding out";
    EXPECT_EQ(scene::backList::_list().size(), backs - 1);
    // A second press during the slide must be ignored: guided stays at 1, and after the slide the
    // opener has been told once.
    card::onBack("releaseUp");
    EXPECT_EQ(guided, 1) << "one exit step";
    advance(0.35);
    EXPECT_FALSE(card::isOpen());
    EXPECT_EQ(told, 1);

    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1), opener));
    // The back key takes the way through the back list and must end the same: the card slides out,
    // closes and tells the opener, which brings the count to 2.
    scene::backList::goBackScene();
    advance(0.35);
    EXPECT_FALSE(card::isOpen());
    EXPECT_EQ(told, 2);
    logic::event::unListen("CLICK_OPEN_FUNCTION_605", ref);
}

TEST_F(profileCard_life, theBackAndWishButtonsCarryTheirUnlockSteps) {
    // Installs an unlock table with just the given step ids. Every row has the same simple
    // condition, so which buttons carry a guide depends on the ids alone.
    const auto steps = [](std::vector<int> ids) {
        Json rows = Json::array();
        for (const int id : ids)
            rows.push_back({{"id", id}, {"limitType", 1}, {"limitNum", 1}, {"arrow", 1}});
        common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
            support::withoutCheck(common::template_::data::openFunction_new::schema()), rows));
    };
    // Step 605 belongs to the back button and 613 to the wish button. With 605 alone, the wish
    // button must come up without a guide.
    steps({605});
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kRole)));
    logic::event::pushEvent("simple_user_info", {roleSummary()});
    const auto* back = guide::openFunction::guideOf(*at("back_btn"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasHandEffect);
    EXPECT_FALSE(guide::openFunction::guideOf(*at("des_layout/mohun_layout/btn")));
    // Changing the table does nothing visible by itself; the event is what makes the open card
    // look at its buttons again.
    steps({605, 613});
    logic::event::pushEvent("OPEN_FUNCTION_CHANGE");
    EXPECT_TRUE(guide::openFunction::guideOf(*at("des_layout/mohun_layout/btn")))
        << "checked again when the steps change";
}

TEST_F(profileCard_life, afterEnterRunsOnceOnTheNextFrame) {
    int runs = 0;
    // Set before the card is created, since create() does not take it as an argument. It must not
    // run inside create(), hence the check for 0 before the frames.
    card::state().afterEnter = [&runs] { ++runs; };
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1)));
    EXPECT_EQ(runs, 0);
    frames(2);
    EXPECT_EQ(runs, 1);
    card::exit();
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1)));
    frames(2);
    EXPECT_EQ(runs, 1) << "consumed by the first card";
}

TEST_F(profileCard_life, theSummaryGoesThroughTheRequestAndItsWaitEndsWithTheCard) {
    std::vector<std::int64_t> asked;
    card::SummaryDone answer;
    int ended = 0;
    card::summaryRequest() = [&](std::int64_t charId, card::SummaryDone done) {
        asked.push_back(charId);
        answer = std::move(done);
        return card::EndSummaryWait([&ended] { ++ended; });
    };
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kOther)));
    EXPECT_EQ(asked, (std::vector<std::int64_t>{kOther}));
    EXPECT_TRUE(sent().empty() || summariesAsked() == 0) << "the request sends, not the card";
    card::exit();
    // Closing before the answer ends the wait once. The callback kept from that card is then
    // called anyway and must change nothing.
    EXPECT_EQ(ended, 1);
    answer(Json{{"charId", kOther}});
    EXPECT_FALSE(card::state().currentPlayerInfo);

    // The second card stores a fresh callback in answer. This time the answer arrives while the
    // card is open, so it is shown, and closing has no wait left to end.
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kOther)));
    answer(Json{{"charId", kOther}, {"charName", "乙"}});
    ASSERT_TRUE(card::state().currentPlayerInfo);
    EXPECT_EQ(textAt("des_layout/lv_layout/lb_name"), "乙  [id:12]");
    card::exit();
    EXPECT_EQ(ended, 1) << "an answered wait is not ended again";
}

// ---- Actions ------------------------------------------------------------------------------------

TEST_F(profileActions_sign, onlyAChangedSignatureIsSentWhenTheCardCloses) {
    // One way of leaving the signature box. typed tells null, box untouched, from "", box emptied;
    // byRoomEntry is passed to exit(), where true leaves the opener untold.
    struct Case {
        const char* what;
        const char* typed;  // null: the box left alone
        bool byRoomEntry;
        std::size_t sends;
    };
    // Only a text that differs from the stored one and is not empty is sent. Closing through the
    // room entry must not lose it.
    const std::vector<Case> cases = {
        {"unchanged", nullptr, false, 0},
        {"emptied", "", false, 0},
        {"changed", "新签名", false, 1},
        {"changed, closed by the room entry", "新签名", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host().sent.clear();
        ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1)));
        const auto box = card::state().textInput;
        ASSERT_TRUE(box);
        // This holds in every round, also after one that sent a new signature, so closing the card
        // does not itself change the stored text.
        EXPECT_EQ(box->text(), "我的签名");
        EXPECT_FALSE(box->isVisible());
        // Editing swaps the label for the box, so the two are not drawn over each other.
        card::onEdit("releaseUp");
        EXPECT_TRUE(box->isVisible());
        if (!c.typed) support::savePicture(*sceneManager::scene(), "signature");
        EXPECT_FALSE(shownAt("des_layout/img_bg/lb_theme"));
        if (c.typed) {
            // The old text is cleared first so that typeText leaves exactly the wanted text, and
            // endEditing then finishes the input as the keyboard would.
            box->setText("");
            box->typeText(c.typed);
            box->endEditing();
            EXPECT_EQ(textAt("des_layout/img_bg/lb_theme"), c.typed) << "the label mirrors the box";
            // The label comes back only when the text was emptied. With a new text it stays
            // hidden, although its content has been updated.
            EXPECT_EQ(shownAt("des_layout/img_bg/lb_theme"), std::string(c.typed).empty());
        }
        card::exit(c.byRoomEntry);
        EXPECT_EQ(sentNamed("setSign"), c.sends);
        if (c.sends) {
            EXPECT_EQ(sent().back(), R"({"functionName":"setSign","parameters":["新签名"]})");
        }
    }
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kOther)));
    EXPECT_FALSE(card::state().textInput) << "only the own card has the box";
}

TEST_F(profileActions_voice, aTapPlaysAHoldRecordsAndASlideBeforeTheHoldPlays) {
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1)));
    advance(0.4);
    const auto button = at("des_layout/img_bg/btn_record");
    // UserInfo has no voiceFile here, so playing ends in a message and no call goes to the
    // recorder.
    ASSERT_TRUE(ui::testing::tap(*button));
    EXPECT_EQ(alertText(), "没有录音可以播放");
    EXPECT_TRUE(recorderCalls().empty());
    scene::alert::exit();

    // Held 0.3 s: recording, the overlay up; the release stops it.
    ui::testing::hold(*button, 0.35);
    EXPECT_EQ(recorderCalls(), (std::vector<std::string>{"START_AUDIO_RECORDER",
                                                         "STOP_AUDIO_RECORDER"}));
    EXPECT_FALSE(card::state().inRecord);
    EXPECT_FALSE(shownAt("recorder_bg"));

    // A slide of more than 30 points before 0.3 s: no recording, the release plays.
    platform::host::clearBridgeCalls();
    ui::Touch touch;
    // Start and current point must both be set, because the slide is measured from the start: 31
    // points to the right is just over the limit of 30.
    touch.location = touch.startLocation = ui::testing::centreOf(*button);
    button->touchListener()(ui::TouchEvent::pushDown, touch);
    touch.location.x += 31;
    button->touchListener()(ui::TouchEvent::move, touch);
    // Waits past the 0.3 s mark with the finger still down. An empty call list shows that the
    // slide really called off the pending recording.
    advance(0.4);
    EXPECT_TRUE(recorderCalls().empty());
    button->touchListener()(ui::TouchEvent::releaseUp, touch);
    EXPECT_EQ(alertText(), "没有录音可以播放") << "the release plays";
}

TEST_F(profileActions_voice, aStoppedRecordingIsUploadedOnlyWhenAccepted) {
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1)));
    const std::string recorded = platform::engine::writablePath() + "/rec.amr";
    ASSERT_TRUE(platform::engine::writeFile(recorded, "voice"));
    // Plays one whole recording: press, wait past the hold limit, release, then push the result
    // the platform would send. The ASSERT inside leaves only this lambda, not the test.
    const auto stop = [&](Json result) {
        card::onRecord("pushDown");
        advance(0.35);
        ASSERT_TRUE(card::state().inRecord);
        card::onRecord("releaseUp");
        logic::event::pushEvent("STOP_AUDIO_RECORDER", {result});
    };
    stop(Json{{"isSuccess", false}});
    EXPECT_EQ(alertText(), "太短了！！");
    scene::alert::exit();

    // Success arrives here as the number 1 and below as true; both must lead to the question about
    // uploading.
    stop(Json{{"isSuccess", 1}, {"fullPath", recorded}, {"seconds", 4}});
    EXPECT_EQ(alertText(), "是否确认上传录音？");
    // Declining deletes the file, sends nothing and leaves no upload job behind.
    scene::alert::onCancel();
    EXPECT_FALSE(platform::engine::isFileExist(recorded)) << "declined: deleted";
    EXPECT_EQ(sentNamed("uploadSelfVoice"), 0u);
    EXPECT_FALSE(logic::fileManager::takeUpload(7));

    // The file was deleted by the refusal and is not written again. The job is made from the path
    // and the seconds in the result, which is what the checks below read.
    stop(Json{{"isSuccess", true}, {"fullPath", recorded}, {"seconds", 4}});
    scene::alert::onOk();
    EXPECT_EQ(sent().back(), R"({"functionName":"uploadSelfVoice"})");
    // Taking the job removes it, so the second call must come back empty.
    const auto job = logic::fileManager::takeUpload(7);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->path, recorded);
    EXPECT_EQ(job->seconds, 4);
    EXPECT_FALSE(logic::fileManager::takeUpload(7)) << "exactly one job";
    // A result without a stop before it must open no box, since the one recording has been
    // answered already.
    logic::event::pushEvent("STOP_AUDIO_RECORDER", {Json{{"isSuccess", true}}});
    EXPECT_FALSE(scene::alert::this_()) << "one result per stop";

    // Closed while recording: the recording is cancelled with it.
    card::onRecord("pushDown");
    advance(0.35);
    ASSERT_TRUE(card::state().inRecord);
    // Clears the earlier start command, so the comparison below sees what closing the card sends.
    platform::host::clearBridgeCalls();
    card::exit();
    EXPECT_EQ(recorderCalls(), (std::vector<std::string>{"CANCEL_AUDIO_RECORDER"}));
}

TEST_F(profileActions_voice, anUploadedVoiceOutlivesTheCardAndPlaysOnceFetched) {
    deploy::state().splitURLChar = "_";
    // Called with no card open: the result is written to the user data regardless. The first split
    // character becomes the folder slash, so "voice_me.amr" is stored as "voice/me.amr".
    card::onUploadVoiceSucceed(Json{{"fileName", "voice_me.amr"}});
    EXPECT_EQ(userdata::data().UserInfo.record["voiceFile"], "voice/me.amr");
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1)));
    EXPECT_TRUE(at("des_layout/img_bg/btn_record")->isBright());
    // A release without a recording in progress means play. The file has not been fetched, so a
    // message is shown and the recorder is left alone.
    card::onRecord("releaseUp");
    EXPECT_EQ(alertText(), "录音下载中") << "not fetched yet: no path to the platform";
    EXPECT_TRUE(recorderCalls().empty());
    scene::alert::exit();
    // Marks the file as fetched under its local name with the underscore, not under the stored
    // name with the slash.
    logic::fileManager::state().hash["voice_me.amr"] = true;
    card::onRecord("releaseUp");
    ASSERT_EQ(recorderCalls(), (std::vector<std::string>{"PLAY_AUDIO"}));
    // A name without the split character has no folder. The stored voice is removed and the button
    // on the open card dims.
    card::onUploadVoiceSucceed(Json{{"fileName", "plain"}});
    EXPECT_FALSE(userdata::data().UserInfo.record.contains("voiceFile"));
    EXPECT_FALSE(at("des_layout/img_bg/btn_record")->isBright());
}

TEST_F(profileActions_controls, roomChatFollowAndGiftTargets) {
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kRole)));
    Json summary = roleSummary();
    // One short of the 100 needed for private chat, while the held role has 10. Raising the shown
    // record to 100 opens the chat, so the limit is checked against the summary's value.
    summary["dear"] = 99;
    logic::event::pushEvent("simple_user_info", {summary});
    // Drops the summary request, so the check that onRoom sends nothing starts from an empty list.
    host().sent.clear();

    card::onRoom("releaseUp");
    EXPECT_EQ(alertText(), "尚未开通房间");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(logic::event::listenerCount("CHANGE_DEAR"), 1u) << "gifts still followed";
    scene::alert::exit();

    card::onChat("releaseUp");
    EXPECT_EQ(alertText(), "亲密度达到100之后才能私聊哦~");
    EXPECT_FALSE(scene::privateChat::isOpen());
    scene::alert::exit();
    (*card::state().currentPlayerInfo)["dear"] = 100;
    card::onChat("releaseUp");
    EXPECT_EQ(scene::privateChat::partnerId(), kRole);
    scene::privateChat::exit();

    card::onInfo("releaseUp");
    ASSERT_EQ(scene::infoAlert::log().received.size(), 1u);
    EXPECT_EQ(scene::infoAlert::log().received[0].args[0]["charId"], kRole) << "the shown record";
    card::onFollow("releaseUp");
    EXPECT_EQ(sent().back(), R"({"functionName":"follow","parameters":[55]})");
    (*card::state().currentPlayerInfo)["roomId"] = 31;
    // With a room id the request to join is sent, its last parameter being the text "{}" rather
    // than an object. The card does not close itself at this point.
    card::onRoom("releaseUp");
    EXPECT_EQ(sent().back(), R"({"functionName":"roomAction","parameters":[31,"join","{}"]})");
    EXPECT_TRUE(card::isOpen()) << "open until the room entry closes it";

    // Opens the gift screen as the card's sub screen and notes whom it was opened for. A later
    // gift event without a target relies on that note.
    card::onGift("releaseUp");
    EXPECT_EQ(card::state().giftPanelFor, kRole);
    EXPECT_EQ(scene::present::state().charId, kRole);
    EXPECT_EQ(card::state().subWidget, &scene::present::module()) << "over the card";
    EXPECT_TRUE(scene::present::isOpen());
    // Passing null closes the sub screen that is open and puts nothing in its place.
    card::createSubWidget(nullptr);
    EXPECT_FALSE(scene::present::isOpen());
    // Cleared by hand so that the value checked after onEnergy can only come from the confirmed
    // box.
    card::state().giftPanelFor.reset();
    card::onEnergy("releaseUp");
    EXPECT_EQ(alertText(), "是否使用恢复类道具恢复能量？");
    scene::alert::onOk();
    EXPECT_EQ(card::state().giftPanelFor, kRole) << "the page's charId";

    card::onGold("releaseUp");
    EXPECT_TRUE(scene::goldExchange::isOpen());
    scene::goldExchange::exit();
    logic::userdata::data().sdkplatform = "mi";
    card::onDiamond("releaseUp");
    // Gives the store screen time to open before its product query is counted.
    advance(0.25);
    EXPECT_EQ(storeRequests::listQueries(host()), 1u) << "the store asks for its products";
}

TEST_F(profileActions_controls, theOwnPicturesScreenOpensOverTheCardAndClosesWithIt) {
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex(1)));
    card::onPictures("releaseUp");
    ASSERT_TRUE(scene::xingxiang_setting::state().this_);
    EXPECT_EQ(card::state().subWidget != nullptr, true);
    // Saving leaves the pictures screen through the card, which has to clear its subWidget and
    // stay open itself.
    scene::xingxiang_setting::onSave("releaseUp");  // returns through the card
    EXPECT_FALSE(card::state().subWidget);
    ASSERT_TRUE(card::isOpen());
    card::onPictures("releaseUp");
    // Closed with the pictures screen still on top. The card must take it along, and the wait
    // leaves time for its way out.
    card::exit();
    advance(0.35);
    EXPECT_FALSE(scene::xingxiang_setting::state().this_) << "closed with the card";
}

TEST_F(profileActions_controls, theWishSkillScreenOpensOverTheCardAndItsCloseRedraws) {
    ASSERT_TRUE(card::create(parent, card::getRoleInfoByIndex2(kRole)));
    logic::event::pushEvent("simple_user_info", {roleSummary()});
    card::onWishSkill("releaseUp");
    ASSERT_TRUE(scene::equip_mohunji2::state().this_);
    EXPECT_TRUE(card::state().subWidget);
    userdata::data().RoleList[kRole]["equipList"] =
        Json::array({{{"tid", 1}, {"lv", 6}}});
    // The wish screen works on its own role record, so the new list is given to it as well as to
    // the user data before it is closed.
    scene::equip_mohunji2::state().role = userdata::data().RoleList[kRole];
    scene::equip_mohunji2::onBack("releaseUp");
    EXPECT_FALSE(scene::equip_mohunji2::state().this_);
    EXPECT_FALSE(card::state().subWidget);
    // No UPDATE_STONE_LIST is pushed by the test here. Closing the wish screen has to be enough
    // for the card to draw slot 1 again, from lv3 to lv6.
    EXPECT_EQ(textAt("des_layout/mohun_layout/wish_1/label"),
              common::template_::gamedata::row("wish", 1)->text("name") + " lv6");
}

}  // namespace
