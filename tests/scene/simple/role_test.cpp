// The role card: the template and its clones, what a fill shows for flag records, roles and their
// badges, which picture a card takes (and which late pictures it drops), and the control's touch,
// dimming and removal.
#include "scene/simple/role.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/role.h"
#include "common/template/gamedata.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/fileManager.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/toolFixture.h"
#include "scene/toolRemoteFixture.h"

namespace {

namespace card = scene::simple::role;
namespace gd = common::template_::gamedata;
namespace ui = platform::engine::ui;
using card::CardInfo;
using card::ControlPtr;

// Shared by the five suites named below, which are aliases of this one class. It loads the game
// tables, provides a stage and sets up the player whose ids the picture rules compare with.
class RoleCardFixture : public support::RemoteFixture {
protected:
    // The base sets up first, since the rest builds on it. A failed table load ends SetUp with a
    // fatal failure, and GoogleTest then skips the test body.
    void SetUp() override {
        RemoteFixture::SetUp();
        std::string error;
        ASSERT_TRUE(gd::load(&error)) << error;
        root = stagedRoot();
        // The ids matter to the records below: charId 100 is the player, 55 and 56 are others, and
        // role id 1 is the player's initial role.
        logic::userdata::data().UserInfo.setId(100);
        logic::userdata::data().UserInfo.setInitRoleId(1);
    }
    // A recruited role of another player (id and charId differ), named by the player.
    static Json role(Json extra = Json::object()) {
        Json record = {{"id", 7}, {"tid", 2}, {"charId", 55}, {"owner", 55},
                       {"name", "小红"}, {"exp", 3000}};
        // Given fields replace the defaults and the rest stay, so role({{"id", 8}}) still has tid
        // 2 and the name.
        record.update(extra);
        return record;
    }
    // Returns null when the card has no part at that path; callers that go on to read the widget
    // rely on the path being there.
    static ui::WidgetPtr at(const ControlPtr& control, const std::string& path) {
        const scene::tool::WidgetDesc* desc = control->desc.at(path);
        return desc ? desc->obj : nullptr;
    }
    static bool shown(const ControlPtr& control, const std::string& path) {
        const ui::WidgetPtr widget = at(control, path);
        // A missing part counts as not shown, the same as a hidden one.
        return widget && widget->isVisible();
    }
    // Keeps the order of the paths asked for, not that of the card, so expected lists must follow
    // the constants below.
    static std::vector<std::string> shownOf(const ControlPtr& control,
                                            const std::vector<std::string>& paths) {
        std::vector<std::string> visible;
        for (const std::string& path : paths)
            if (shown(control, path)) visible.push_back(path);
        return visible;
    }
    static std::string picture(const ControlPtr& control) {
        return at(control, "char_icon_layout/member_icon")->texture();
    }
    // The experience stored for a charm level, which lets a test name the level it wants and have
    // the card work it back out.
    static std::int64_t charmExpOf(int level) { return gd::row("charmExp", level)->integer("exp"); }
    // A clone arrives without a parent. Adding it to the root is what lets the tests see later
    // that a removal detached it.
    ControlPtr shownOnStage(const CardInfo& info) {
        ControlPtr control = card::clone(info);
        if (control) root->addChild(control->obj);
        return control;
    }
    platform::engine::NodePtr root;
};

using roleCard_template = RoleCardFixture;
using roleCard_fill = RoleCardFixture;
using roleCard_badge = RoleCardFixture;
using roleCard_picture = RoleCardFixture;
using roleCard_control = RoleCardFixture;

// Turns a colour into plain numbers that GoogleTest can compare and print.
std::vector<int> rgb(platform::engine::Color3 colour) { return {colour.r, colour.g, colour.b}; }

const std::vector<std::string> kMarkers = {"empty", "equip", "drop"};
const std::vector<std::string> kBadgeParts = {"badge_lv_img", "badge_tmp/badge_tmp", "badge_lv",
                                              "badge_tmp/badge_bg", "badge_tmp/nature_icon"};
const std::vector<std::string> kFactionMarks = {"nature_1", "nature_2", "nature_3"};

TEST_F(roleCard_template, aCloneLoadsTheTemplateOnceAndComesUnattached) {
    // Confirms that the test begins without a template, so the first clone has to be what loads
    // it.
    ASSERT_FALSE(card::state().this_);
    const ControlPtr first = card::clone({role()});
    ASSERT_TRUE(first);
    const platform::engine::NodePtr holder = card::state().this_;
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->isVisible());
    EXPECT_FALSE(first->removeFlag);
    EXPECT_FALSE(first->obj->parent());
    for (const char* marker : {"char/drop", "char/select", "char/empty"}) {
        EXPECT_FALSE(card::state().widget.at(marker)->obj->isVisible()) << marker;
    }
    const ControlPtr second = card::clone({role()});
    // The holder is the same node as before, while the two cards are separate nodes.
    EXPECT_EQ(card::state().this_, holder) << "one template for every clone";
    EXPECT_NE(second->obj, first->obj);
}

TEST_F(roleCard_template, cleanDropsTheTemplateAndTheOwnWaitsAndCardsStayValid) {
    // No template yet: only the module's own listener record is released.
    const ControlPtr waiting = card::setCharInfo(
        ui::Widget::create(platform::engine::NodeKind::Layout), {role({{"photoFile", "p_1.jpg"}})});
    ASSERT_FALSE(card::state().this_);
    // The picture file is not there yet, so the fill has left a listener under the file's name.
    // Filling a bare layout did not load the template, which is why clean() has only this record
    // to release.
    ASSERT_EQ(card::state().eventHash->names.count("p_1.jpg"), 1u);
    card::clean();
    EXPECT_TRUE(card::state().eventHash->names.empty());
    // The module's own record and the event system's listener have to go together; a listener left
    // behind would still react to the file's arrival.
    EXPECT_EQ(logic::event::listenerCount("p_1.jpg"), 0u);

    const ControlPtr kept = shownOnStage({role()});
    ASSERT_TRUE(card::state().this_);
    card::clean();
    EXPECT_FALSE(card::state().this_);
    EXPECT_TRUE(kept->obj->parent()) << "a card lives on without its template";
    EXPECT_EQ(at(kept, "name")->text(), "小红");
    card::clone({role()});
    EXPECT_TRUE(card::state().this_) << "a clone after clean loads the template again";
}

TEST_F(roleCard_template, theTemplateStaysHiddenOnTheSceneAndLeavesWithIt) {
    namespace sceneManager = scene::sceneManager;
    sceneManager::change(sceneManager::SceneType::mainScene);
    // The fade is over before the clone is made, so the template is attached to a scene that has
    // settled.
    advance(0.6);
    const ControlPtr kept = card::clone({role()});
    // This handle keeps the node alive after the module drops it, so its parent can still be
    // checked at the end.
    const platform::engine::NodePtr holder = card::state().this_;
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(holder->localZOrder(), 0);
    EXPECT_FALSE(holder->isVisible());
    sceneManager::change(sceneManager::SceneType::black);
    advance(0.6);
    EXPECT_FALSE(card::state().this_) << "the scene's end drops the template";
    EXPECT_FALSE(holder->parent());
    // The card was never attached to the scene, so it survives the scene's end with its text.
    EXPECT_EQ(at(kept, "name")->text(), "小红");
}

TEST_F(roleCard_fill, aFlagRecordShowsOnlyItsMarker) {
    struct Case {
        Json flags;
        std::vector<std::string> markers;
    };
    // When several flags are set, one marker wins: equip goes before drop, and empty goes before
    // drop.
    const Case cases[] = {
        {{{"equip", true}}, {"equip"}},
        {{{"equip", true}, {"drop", true}}, {"equip"}},
        {{{"empty", true}, {"drop", true}}, {"empty"}},
        {{{"drop", true}}, {"drop"}},
    };
    // One card goes through all rows, so each fill must also hide the marker of the row before.
    // The name comes from this first fill and has to outlast the flag records, which carry none.
    const ControlPtr control = shownOnStage({role()});
    for (const Case& c : cases) {
        card::updateInfo(control, {c.flags});
        EXPECT_EQ(shownOf(control, kMarkers), c.markers) << c.flags.dump();
        EXPECT_EQ(at(control, "name")->text(), "小红") << "the rest stays as it was";
    }
}

TEST_F(roleCard_fill, starsShowTheCharmAgainstItsLimitAndTheLevelCountsAMissingExpAsOne) {
    struct Case {
        int charm;
        int parent;
        const char* stars;
    };
    // Ones stand for the charm level and zeros fill up to the limit: 2 of 4 gives 1100. A charm
    // above its limit is not cut, so 3 of 1 gives 111 with no zeros.
    for (const Case c : {Case{2, 4, "1100"}, Case{3, 1, "111"}, Case{1, 1, "1"}}) {
        const ControlPtr control = shownOnStage(
            {role({{"charmExp", charmExpOf(c.charm)}, {"parentCharmExp", charmExpOf(c.parent)}})});
        EXPECT_EQ(at(control, "quality_img")->text(), c.stars) << c.charm << " of " << c.parent;
    }
    Json noExp = role();
    // Takes the field out altogether, which is a different input from an exp of 0.
    noExp.erase("exp");
    const ControlPtr control = shownOnStage({noExp});
    EXPECT_EQ(at(control, "lv")->text(), std::to_string(logic::countLv::getRoleLv(1).lv));
    card::updateInfo(control, {role({{"exp", 3000}})});
    EXPECT_EQ(at(control, "lv")->text(), std::to_string(logic::countLv::getRoleLv(3000).lv));
    // Shows that the two levels differ; if they were equal, the checks above could pass without
    // the refill changing anything.
    EXPECT_NE(at(control, "lv")->text(), at(shownOnStage({noExp}), "lv")->text());
}

TEST_F(roleCard_fill, theShownNameNeverWritesTheRecord) {
    const std::string templateName = gd::row("role", 2)->text("name");
    struct Case {
        Json name;
        std::optional<std::string> display;
        std::string shown;
    };
    // A null name shows nothing, even with a display name given. The display name replaces only a
    // name equal to the template's; a name chosen by the player, as in the last row, is kept.
    const Case cases[] = {
        {nullptr, std::nullopt, ""},
        {nullptr, "阿蓝", ""},
        {templateName, "阿蓝", "阿蓝"},
        {templateName, std::nullopt, templateName},
        {"小红", "阿蓝", "小红"},
    };
    for (const Case& c : cases) {
        const Json record = role({{"name", c.name}});
        const ControlPtr control = shownOnStage({record, nullptr, c.display});
        EXPECT_EQ(at(control, "name")->text(), c.shown) << c.name.dump();
        EXPECT_EQ(record["name"], c.name) << "the caller's record keeps its name";
    }
}

TEST_F(roleCard_fill, aFormationOutranksExploringAndAPlainRefillClearsTheOverlay) {
    // Role 7, the default id of role(), is exploring. The entry with roleId 0 must match no card,
    // which the row with id 0 checks.
    logic::userdata::data().UserInfo.record["explore"] = {
        {"roleList", Json::array({{{"roleId", 0}}, {{"roleId", 7}}})}};
    struct Case {
        Json extra;
        bool overlay;
        std::string text;
    };
    // Row by row: role 7 is exploring, but the formation flag wins; without the flag the exploring
    // text shows; role 8 is not in the list and clears the overlay; the flag brings it back; id 0
    // clears it again.
    const Case cases[] = {
        {{{"inTeamDisabled", true}}, true, "编成中"},
        {Json::object(), true, "探索中"},
        {{{"id", 8}}, false, ""},
        {{{"id", 8}, {"inTeamDisabled", true}}, true, "编成中"},
        {{{"id", 0}}, false, ""},
    };
    // The same card is refilled throughout, so a row without an overlay proves that the earlier
    // one was taken away.
    const ControlPtr control = shownOnStage({role()});
    for (const Case& c : cases) {
        card::updateInfo(control, {role(c.extra)});
        EXPECT_EQ(shown(control, "disable_layout"), c.overlay) << c.extra.dump();
        if (c.overlay) {
            EXPECT_EQ(at(control, "disable_layout/label")->text(), c.text);
        }
    }
    // The outline can only be read from the Label type, so the general widget is cast first. The
    // style is checked after the loop, when the overlay is hidden again.
    const auto label = std::dynamic_pointer_cast<ui::Label>(at(control, "disable_layout/label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(rgb(label->color()), (std::vector<int>{247, 242, 193}));
    EXPECT_TRUE(label->outlineEnabled());
    EXPECT_EQ(rgb(label->outlineColour()), (std::vector<int>{129, 73, 52}));
    EXPECT_DOUBLE_EQ(label->outlineWidth(), 4);
}

TEST_F(roleCard_badge, aBadgeShowsItsLevelFrameAndFactionMark) {
    const Json badge = {{"tid", 1}, {"exp", 720}};  // faction 2
    const ControlPtr control = shownOnStage({role()});
    // Without a badge none of the parts may show, which gives the fill below something to change.
    EXPECT_TRUE(shownOf(control, kBadgeParts).empty());
    card::updateInfo(control, {role(), badge});
    EXPECT_EQ(shownOf(control, kBadgeParts), kBadgeParts);
    // The level is worked out from the tid and the exp together, so the expected value goes
    // through the same function.
    EXPECT_EQ(at(control, "badge_lv")->text(),
              std::to_string(logic::countLv::getBadgeLv(1, 720).lv));
    EXPECT_EQ(at(control, "badge_tmp/nature_icon")->texture(), "Image/huanshenkuang2.png");
    EXPECT_EQ(at(control, "badge_tmp/badge_tmp")->texture(), "Image/icon_circle_001.png");
    // Faction 2 shows in two places: the number in the frame's picture name and the one mark of
    // the three that is visible.
    EXPECT_EQ(shownOf(control, kFactionMarks), (std::vector<std::string>{"nature_2"}));

    // Faction 4 has a frame of its own but none of the three marks, so the fill must also clear
    // the mark left by faction 2.
    card::updateInfo(control, {role(), {{"tid", 12}}});  // faction 4: no marker
    EXPECT_TRUE(shownOf(control, kFactionMarks).empty());
    EXPECT_EQ(at(control, "badge_tmp/nature_icon")->texture(), "Image/huanshenkuang4.png");

    CardInfo invite{role()};
    // With this flag and no badge only the background remains; the level, the icon and the frame
    // of the badge shown before have to go.
    invite.badgeAdd = true;
    card::updateInfo(control, invite);
    EXPECT_EQ(shownOf(control, kBadgeParts), (std::vector<std::string>{"badge_tmp/badge_bg"}));
    EXPECT_TRUE(shownOf(control, kFactionMarks).empty());
}

TEST_F(roleCard_badge, theLeaderMarkFollowsTheFill) {
    CardInfo leader{role()};
    leader.leader = true;
    const ControlPtr control = shownOnStage(leader);
    EXPECT_TRUE(shown(control, "is_leader"));
    // The record says nothing about leadership. A new CardInfo leaves the flag off, so a refill
    // has to hide the mark instead of keeping it.
    card::updateInfo(control, {role()});
    EXPECT_FALSE(shown(control, "is_leader"));
}

TEST_F(roleCard_picture, thePictureComesFromTheFirstSourceThatApplies) {
    cached("p_7.jpg", 120, 160);
    cached("photo_55.jpg", 120, 160);
    // Only player 55 has a known photo; the last case uses 56, for whom there is no entry.
    logic::userdata::data().CharIdToPhotoFile[55] = {"photo_55.jpg", 2};
    // From here on this name hides the fixture's cached() helper, so the two calls above have to
    // stay ahead of it.
    const std::string cached = *logic::fileManager::filePath("p_7.jpg");
    const std::string remote = *logic::fileManager::filePath("photo_55.jpg");
    const std::string ownCard =
        common::template_::data::role::cardPicture(*gd::row("role", 2), 1);
    // An empty path would make the first case compare against nothing useful.
    ASSERT_FALSE(ownCard.empty());
    struct Case {
        const char* what;
        Json record;
        std::string picture;
    };
    // The sources are tried in order. Owner 0 with the player's charId and a role other than the
    // initial one gives the role's own card. Otherwise a photoFile decides, and a refused name
    // ends at the default picture without falling back to the owner's photo, although 55 has one.
    // Without a photoFile the owner's known photo is used, then the default.
    const Case cases[] = {
        {"an extra role of the player's own", role({{"owner", 0}, {"charId", 100}}), ownCard},
        {"the player's initial role is no extra role",
         role({{"owner", 0}, {"charId", 100}, {"id", 1}, {"photoFile", "p_7.jpg"}}), cached},
        {"a cached photo file", role({{"photoFile", "p_7.jpg"}}), cached},
        {"a refused photo file", role({{"photoFile", "../p_7.jpg"}}), card::kDefaultPicture},
        {"the owner's known photo", role(), remote},
        {"a player not known yet", role({{"owner", 0}, {"charId", 56}}), card::kDefaultPicture},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture(shownOnStage({c.record})), c.picture) << c.what;
    }
}

TEST_F(roleCard_picture, aLatePictureGoesOnlyToTheCardStillShowingItsRecord) {
    // The three cards wait for the same file, so a single event reaches the rule for each of them.
    const Json waiting = role({{"photoFile", "p_9.jpg"}});
    const ControlPtr arrives = shownOnStage({waiting});
    const ControlPtr removed = shownOnStage({waiting});
    const ControlPtr refilled = shownOnStage({waiting});
    EXPECT_EQ(picture(arrives), card::kDefaultPicture);
    card::remove(*removed);
    // Refilled as one of the player's own extra roles, this card gets its picture at once and no
    // longer belongs to the awaited file.
    card::updateInfo(refilled, {role({{"owner", 0}, {"charId", 100}})});
    const std::string refilledPicture = picture(refilled);

    // The file has to be in place before the event, because the event only announces the name and
    // the card then takes the picture from the cache.
    cached("p_9.jpg", 120, 160);
    logic::event::pushEvent("p_9.jpg");
    EXPECT_EQ(picture(arrives), *logic::fileManager::filePath("p_9.jpg"));
    EXPECT_EQ(picture(removed), card::kDefaultPicture);
    EXPECT_EQ(picture(refilled), refilledPicture);
}

TEST_F(roleCard_control, touchesFollowTheCardsHandler) {
    const ControlPtr control = shownOnStage({role(), {{"tid", 1}}});
    const ui::WidgetPtr badge = at(control, "badge_tmp/badge_tmp");
    EXPECT_FALSE(control->obj->isTouchEnabled());
    EXPECT_FALSE(badge->isTouchEnabled());

    std::vector<std::string> taps;
    card::updateClickHandler(*control, scene::kit::onRelease([&taps] { taps.push_back("card"); }));
    EXPECT_TRUE(control->obj->isTouchEnabled());
    // The badge takes touches along with the card, although no badge handler was given.
    EXPECT_TRUE(badge->isTouchEnabled());
    platform::engine::ui::testing::fire(*control->obj, ui::TouchEvent::releaseUp);
    card::updateClickHandler(*control, nullptr,
                             scene::kit::onRelease([&taps] { taps.push_back("badge"); }));
    // The card's touch flag follows the latest call, but its handler from the first call remains.
    EXPECT_FALSE(control->obj->isTouchEnabled()) << "no card handler, no touches";
    platform::engine::ui::testing::fire(*badge, ui::TouchEvent::releaseUp);
    // fire() runs the handler even though the card's touches are off, which is how the kept
    // handler becomes visible as the third entry.
    platform::engine::ui::testing::fire(*control->obj, ui::TouchEvent::releaseUp);
    EXPECT_EQ(taps, (std::vector<std::string>{"card", "badge", "card"}))
        << "a null handler leaves the earlier one";
}

TEST_F(roleCard_control, dimmingTouchesOnlyTheDropMarker) {
    const ControlPtr control = shownOnStage({{{"drop", true}}});
    const platform::engine::Color3 full{255, 255, 255};
    const platform::engine::Color3 dim{60, 60, 60};
    // Only the drop marker changes colour; the equip marker is read as a sample of the rest of the
    // card.
    card::setBright(*control, false);
    EXPECT_EQ(rgb(at(control, "drop")->color()), rgb(dim));
    EXPECT_EQ(rgb(at(control, "equip")->color()), rgb(full));
    card::setBright(*control, true);
    EXPECT_EQ(rgb(at(control, "drop")->color()), rgb(full));
}

TEST_F(roleCard_control, aRemovedCardIsInertAndASecondRemoveDoesNothing) {
    const ControlPtr control = shownOnStage({role()});
    card::remove(*control);
    EXPECT_TRUE(control->removeFlag);
    EXPECT_FALSE(control->obj->parent());
    // After the removal the three calls must change nothing: the selection stays off, the drop
    // marker stays at full colour, and neither the new name nor the badge arrives.
    card::setSelect(*control, true);
    card::setBright(*control, false);
    card::updateInfo(control, {role({{"name", "别人"}}), {{"tid", 1}}});
    EXPECT_FALSE(shown(control, "select"));
    EXPECT_EQ(rgb(at(control, "drop")->color()), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(at(control, "name")->text(), "小红");
    EXPECT_TRUE(shownOf(control, kBadgeParts).empty());

    root->addChild(control->obj);  // an owner that put it back itself
    // The flag from the first removal makes this one return without detaching, so a card that its
    // owner has put back stays where it is.
    card::remove(*control);
    EXPECT_TRUE(control->obj->parent());
    card::updateClickHandler(*control, scene::kit::onRelease([] {}));
    EXPECT_TRUE(control->obj->isTouchEnabled()) << "the handlers still change";
}

TEST_F(roleCard_control, picturesOfARowOfCards) {
    CardInfo withBadge{role(), {{"tid", 1}, {"exp", 720}}};
    withBadge.leader = true;
    // One card has a record and a badge; the other two are pure flag records, so the row holds
    // three different looks.
    const ControlPtr cards[] = {card::clone(withBadge), card::clone({{{"equip", true}}}),
                                card::clone({{{"drop", true}}})};
    // The cards are 140 apart and stand at 100, 240 and 380.
    double x = 100;
    for (const ControlPtr& control : cards) {
        control->obj->setPosition(x, 400);
        root->addChild(control->obj);
        x += 140;
    }
    card::setSelect(*cards[0], true);
    // Selecting a card must not shift it from the place its owner gave it.
    EXPECT_EQ(cards[0]->obj->position().x, 100);
}

}  // namespace
