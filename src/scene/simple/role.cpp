/*
 * Makes, fills and retires the role cards, starting from one hidden template card whose holder and
 * bound tree live in state(). clone loads that template when none is held, copies it and passes
 * the copy to setCharInfo, which binds the children, sets the touch handlers and ends in
 * updateInfo. updateInfo either shows a single marker for a flag record or runs fillRole, which
 * hands the record on to the overlay, badge and picture steps. Pictures may arrive later through a
 * callback, so each fill raises a counter on the control and a late picture is matched against it.
 * The template can be dropped and loaded again without touching cards already handed out.
 */
#include "scene/simple/role.h"

#include <utility>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/role.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/kit.h"

namespace scene::simple::role {

namespace {

namespace core = common::system::core;
namespace countLv = logic::countLv;
namespace gamedata = common::template_::gamedata;
namespace badgeData = common::template_::data::badge;
namespace roleData = common::template_::data::role;
using common::template_::wholeNumber;
using platform::engine::Color3;
using tool::WidgetDesc;

constexpr Color3 kOverlayText{247, 242, 193};
constexpr Color3 kOverlayOutline{129, 73, 52};
constexpr Color3 kFullColour{255, 255, 255};
constexpr Color3 kDimmed{60, 60, 60};

WidgetDesc image() { return WidgetDesc::of("ImageView"); }
WidgetDesc atlas() { return WidgetDesc::of("LabelAtlas"); }

// The names here are the paths the rest of the code looks up, so a part has to be listed before
// part() can reach it. Inside the card they are relative to the card itself: "lv", not "char/lv".
// The layout badge_tmp holds an image of the same name, hence the path "badge_tmp/badge_tmp".
WidgetDesc treeOf() {
    WidgetDesc card = WidgetDesc::of("Layout");
    card.add("char_icon_layout", WidgetDesc::of("Layout").add("member_icon", image()))
        .add("name", WidgetDesc::of("Label").withShadow())
        .add("lv", atlas())
        .add("quality_img", atlas())
        .add("quality", WidgetDesc::of("Label"))
        .add("badge_tmp", WidgetDesc::of("Layout")
                              .add("badge_tmp", image())
                              .add("nature_icon", image())
                              .add("badge_bg", image())
                              .add("badge_circle", image()))
        .add("badge_lv", atlas())
        .add("badge_lv_img", image())
        .add("nature_1", image())
        .add("nature_2", image())
        .add("nature_3", image())
        .add("is_leader", image())
        .add("select", image())
        .add("empty", image())
        .add("equip", image())
        .add("drop", image())
        .add("disable_layout",
             WidgetDesc::of("Layout").add(
                 "label", WidgetDesc::of("Label")
                              .color(kOverlayText.r, kOverlayText.g, kOverlayText.b)
                              .stroke(kOverlayOutline, 4)))
        .add("badge_img", image());
    // setCharInfo takes children[0] of this tree as the card when no template is bound, so "char"
    // has to stay the first child of the root.
    return WidgetDesc::root().add("char", std::move(card));
}

// Looks inside this control's own clone and may answer null, which is why the callers test the
// result before using it.
ui::WidgetPtr part(const roleCardControl& control, std::string_view path) {
    return kit::need(control.desc, path);
}

void show(const roleCardControl& control, std::string_view path, bool visible) {
    if (const ui::WidgetPtr widget = part(control, path)) widget->setVisible(visible);
}

// Sets the text of whatever widget the path names, not just number atlases: fillOverlay writes its
// caption label through it.
void setAtlas(const roleCardControl& control, std::string_view path, const std::string& text) {
    if (const ui::WidgetPtr widget = part(control, path)) widget->setText(text);
}

// The fallback covers three cases alike: a record that is no object, a missing key and a value
// that is no whole number.
std::int64_t number(const Json& record, const char* key, std::int64_t fallback) {
    if (!record.is_object()) return fallback;
    return wholeNumber(record.value(key, Json())).value_or(fallback);
}
std::optional<std::int64_t> numberIf(const Json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    return wholeNumber(record.value(key, Json()));
}
// Just a JSON true counts; a 1 or the text "true" leaves the flag unset.
bool flagSet(const Json& record, const char* key) {
    return record.is_object() && record.value(key, Json()) == Json(true);
}

// Tells whether a role sits in one of the player's exploration slots. The slot list may be an
// array or an object keyed by slot, and the loop reads the values of either. Slots with roleId 0
// or less are passed over, so an id of 0 matches nothing.
bool exploring(std::int64_t id) {
    const Json& explore = logic::userdata::data().UserInfo.field("explore");
    if (!explore.is_object()) return false;
    const Json& slots = explore.value("roleList", Json());
    if (!slots.is_array() && !slots.is_object()) return false;
    for (const Json& slot : slots) {
        const std::optional<std::int64_t> roleId = numberIf(slot, "roleId");
        if (roleId && *roleId > 0 && *roleId == id) return true;
    }
    return false;
}

void fillOverlay(const roleCardControl& control, const Json& roleInfo) {
    const ui::WidgetPtr overlay = part(control, "disable_layout");
    if (!overlay) return;
    // Hidden first because a card is refilled in place: a role that came back from exploring would
    // otherwise keep its old caption.
    overlay->setVisible(false);
    std::optional<std::string> text;
    if (const auto id = numberIf(roleInfo, "id"); id && exploring(*id)) text = "探索中";
    if (flagSet(roleInfo, "inTeamDisabled")) text = "编成中";  // a formation outranks exploring
    if (!text) return;
    overlay->setVisible(true);
    setAtlas(control, "disable_layout/label", *text);
}

// Starts by clearing the three faction marks, since the previous record may have lit a different
// one. A missing badge and a badge whose template is unknown are then treated alike: the badge
// parts are hidden, and the unknown one is also logged.
void fillBadge(const roleCardControl& control, const Json& badgeInfo, bool badgeAdd) {
    for (const char* mark : {"nature_1", "nature_2", "nature_3"}) show(control, mark, false);
    const std::optional<std::int64_t> tid = numberIf(badgeInfo, "tid");
    const common::template_::templateRow* row = tid ? gamedata::row("badge", *tid) : nullptr;
    if (tid && !row) core::print("role card: no badge template", *tid);
    const bool withBadge = row != nullptr;
    for (const char* path : {"badge_lv_img", "badge_tmp/badge_tmp", "badge_lv",
                             "badge_tmp/badge_bg", "badge_tmp/nature_icon"}) {
        show(control, path, withBadge);
    }
    if (withBadge) {
        // A row exists only if a tid was read, and a tid is read only from an object, so the
        // direct value() calls on badgeInfo rely on the withBadge test above.
        const countLv::levelResult lv =
            countLv::getBadgeLv(*tid, number(badgeInfo, "exp", 0),
                                badgeInfo.value("breakTime", Json()),
                                badgeInfo.value("limitBreak", Json()));
        setAtlas(control, "badge_lv", std::to_string(lv.lv));
        const std::int64_t factions = row->integer("factions");
        if (const auto frame = kit::needAs<ui::ImageView>(control.desc, "badge_tmp/nature_icon")) {
            frame->loadTexture(badgeData::elementFrame(factions));
        }
        if (const auto icon = kit::needAs<ui::ImageView>(control.desc, "badge_tmp/badge_tmp")) {
            icon->loadTexture(badgeData::circleIcon(*row));
        }
        // Faction 4 has no marker on the card.
        if (factions >= 1 && factions <= 3) {
            // Example: factions 2 lights nature_2 and leaves nature_1 and nature_3 dark from the
            // clearing loop.
            show(control, "nature_" + std::to_string(factions), true);
        }
    }
    // Has to follow the loop above, which hides badge_bg when there is no badge; this brings the
    // bare frame back for a slot that invites one.
    if (badgeAdd) show(control, "badge_tmp/badge_bg", true);
}

// The picture loads answer through this: dropped when the card was removed or shows another
// record since.
std::function<void(const std::string&)> pictureSetter(const ControlPtr& control) {
    // A weak pointer, so that a slow download does not keep a dropped card alive. Example: a load
    // begun when fill is 3 remembers 3; after a refill the control holds 4 and the late picture is
    // ignored.
    const std::weak_ptr<roleCardControl> weak = control;
    const std::uint64_t fill = control->fill;
    return [weak, fill](const std::string& path) {
        const ControlPtr held = weak.lock();
        if (!held || held->removeFlag || held->fill != fill) return;
        const auto icon = kit::needAs<ui::ImageView>(held->desc, "char_icon_layout/member_icon");
        if (icon) icon->loadTexture(path);
    };
}

// Picks the picture source in order: template art, the record's own photoFile, then a remote photo
// looked up by player id. An absent owner does not equal 0, so such a record skips the first
// branch. The setter is made once, after updateInfo has raised the fill count, and serves each
// branch.
void fillPicture(const ControlPtr& control, const Json& roleInfo, std::int64_t charmLv) {
    const auto setPicture = pictureSetter(control);
    const logic::userdata::UserInfoRecord& player = logic::userdata::data().UserInfo;
    const std::optional<std::int64_t> owner = numberIf(roleInfo, "owner");
    const std::optional<std::int64_t> charId = numberIf(roleInfo, "charId");
    const std::optional<std::int64_t> id = numberIf(roleInfo, "id");
    // An extra role of the player's own shows its template's card picture of its charm level.
    if (owner == 0 && charId == player.id() && id != player.initRoleId()) {
        const auto tid = numberIf(roleInfo, "tid");
        const common::template_::templateRow* row = tid ? gamedata::row("role", *tid) : nullptr;
        const std::string picture = row ? roleData::cardPicture(*row, charmLv) : "";
        setPicture(picture.empty() ? kDefaultPicture : picture);
        return;
    }
    const Json photoFile = roleInfo.value("photoFile", Json());
    if (photoFile.is_string() && !photoFile.get_ref<const std::string&>().empty()) {
        setPicture(kDefaultPicture);  // until the file is on the device
        tool::showMediaFile(photoFile.get<std::string>(), control->eventHash, kDefaultPicture,
                            setPicture, globals::state().downloadURL);
        return;
    }
    // A non-zero owner wins over charId: owner 12 with charId 7 looks up 12, while owner 0 or no
    // owner looks up 7. With neither, the default picture is final.
    const std::optional<std::int64_t> player_ = owner && *owner != 0 ? owner : charId;
    if (!player_) {
        setPicture(kDefaultPicture);
        return;
    }
    const auto& photos = logic::userdata::data().CharIdToPhotoFile;
    // The default goes up only when no photo is known for this player; otherwise the lookup alone
    // sets the picture. It must come before the lookup, or it could overwrite an answer given at
    // once.
    if (!photos.contains(*player_)) setPicture(kDefaultPicture);
    tool::lookUpRemote(tool::kRemotePhoto, control->eventHash, *player_, setPicture);
}

void fillRole(const ControlPtr& control, const CardInfo& info) {
    const roleCardControl& c = *control;
    const Json& roleInfo = info.roleInfo;
    // A record without a usable exp is levelled as if it had 1. The two charm values are passed on
    // as optionals instead, so their absence is left to getCharmLv.
    const countLv::levelResult roleLv = countLv::getRoleLv(number(roleInfo, "exp", 1));
    setAtlas(c, "lv", std::to_string(roleLv.lv));
    // Worked out once and used twice: for the stars, together with the parent limit, and for
    // choosing the template art in fillPicture.
    const std::int64_t charm = countLv::getCharmLv(numberIf(roleInfo, "charmExp")).lv;
    const std::int64_t limit = countLv::getCharmLv(numberIf(roleInfo, "parentCharmExp")).lv;
    setAtlas(c, "quality_img",
             tool::getStarStr(static_cast<int>(charm), static_cast<int>(limit)));
    fillOverlay(c, roleInfo);
    const std::string name = shownName(roleInfo, info.name);
    if (WidgetDesc* label = control->desc.at("name"); label && label->obj) {
        tool::setLabelVal(*label, name);
    }
    fillBadge(c, info.badgeInfo, info.badgeAdd);
    show(c, "is_leader", info.leader);
    fillPicture(control, roleInfo, charm);
}

// The handler is dereferenced on each touch, so callers must check it for null first, as
// updateClickHandler does. The widget is held weakly because the listener is stored on that same
// widget; a strong pointer would be a cycle that never frees it.
void attachHandler(const ui::WidgetPtr& widget, const backList::backHandler& handler) {
    const std::weak_ptr<ui::Widget> weak = widget;
    widget->addTouchEventListener([handler, weak](ui::TouchEvent event, const ui::Touch& touch) {
        (*handler)(backList::TouchArgs{ui::touchEventName(event), touch, weak.lock(), {}});
    });
}

}  // namespace

State& state() {
    static State s;
    return s;
}

// The display name replaces a template name, compared exactly against the role table's rows, while
// a role the player has renamed keeps its own name. The table is scanned only when a display name
// was given, so passing none also saves the walk.
std::string shownName(const Json& roleInfo, const std::optional<std::string>& name) {
    const Json own = roleInfo.is_object() ? roleInfo.value("name", Json()) : Json();
    if (!own.is_string()) return "";
    const std::string& text = own.get_ref<const std::string&>();
    if (name) {
        if (const common::template_::Table* roles = gamedata::table("role")) {
            for (const auto& [tid, row] : roles->data) {
                if (row.text("name") == text) return *name;
            }
        }
    }
    return text;
}

// Does nothing while a template is held; clean has to run before another can be loaded.
void init() {
    State& s = state();
    if (s.this_) return;
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget);
    // updateInfo hides empty, drop and equip at each fill but leaves select alone, so select is
    // hidden here at its source.
    for (const char* marker : {"char/drop", "char/select", "char/empty"}) {
        if (const ui::WidgetPtr widget = kit::need(s.widget, marker)) widget->setVisible(false);
    }
    s.module.this_ = s.this_;
    // Gives the scene's popup list a way to close this module, which ends in clean and lets the
    // next clone call load a fresh template.
    s.module.exit = [] { exit(); };
    if (sceneManager::runningSceneHasRoot()) sceneManager::addSubScene(s.module, 0);
    s.this_->setVisible(false);
}

ControlPtr clone(const CardInfo& info, backList::backHandler clickHandler,
                 backList::backHandler badgeClickHandler, tool::EventHashPtr eventHash) {
    if (!state().this_) init();
    const WidgetDesc* templateCard = state().widget.at("char");
    if (!templateCard || !templateCard->obj) {
        core::print("role card: no template card in", kLayout);
        return nullptr;
    }
    return setCharInfo(templateCard->obj->clone(), info, std::move(clickHandler),
                       std::move(badgeClickHandler), std::move(eventHash));
}

// Also works on a card when no template is held, because the child tree can be rebuilt from
// treeOf. The event record is stored before updateInfo runs, since the picture loads started there
// register in it.
ControlPtr setCharInfo(const ui::WidgetPtr& card, const CardInfo& info,
                       backList::backHandler clickHandler,
                       backList::backHandler badgeClickHandler, tool::EventHashPtr eventHash) {
    if (!card) return nullptr;
    auto control = std::make_shared<roleCardControl>();
    control->obj = card;
    // Cards given no record of their own share the module's, so cleanEvent ends the picture waits
    // of all of them together.
    control->eventHash = eventHash ? std::move(eventHash) : state().eventHash;
    const WidgetDesc* templateCard = state().widget.at("char");
    // The card itself is the clone; its children are bound inside it.
    WidgetDesc cardDesc = templateCard ? *templateCard : treeOf().children[0].desc;
    cardDesc._ignore = true;
    control->desc = tool::loadWidgetForClone(cardDesc, card);
    updateClickHandler(*control, std::move(clickHandler), std::move(badgeClickHandler));
    updateInfo(control, info);
    return control;
}

// Empties the record in place instead of replacing it, because cards still hold the same shared
// pointer and go on using it.
void cleanEvent() { tool::cleanEventHash(*state().eventHash); }

void clean() {
    State& s = state();
    // Comes before the early return, so waiting loads are ended even when no template is held.
    cleanEvent();
    if (!s.this_) return;
    sceneManager::removeSubScene(s.module);
    tool::cleanWidgetRef(s.widget);
    s.this_->removeFromParent();
    s.this_ = nullptr;
    s.module.this_ = nullptr;
}

void exit() { clean(); }

// Whether the card and badge react depends on handler alone. A badge handler given without it is
// attached but stays silent until a later call passes a handler.
void updateClickHandler(roleCardControl& control, backList::backHandler handler,
                        backList::backHandler badgeHandler) {
    const bool touches = handler != nullptr;
    const ui::WidgetPtr badge = part(control, "badge_tmp/badge_tmp");
    if (control.obj) control.obj->setTouchEnabled(touches);
    if (badge) badge->setTouchEnabled(touches);
    if (badgeHandler && badge) attachHandler(badge, badgeHandler);
    if (handler && control.obj) attachHandler(control.obj, handler);
}

void setSelect(roleCardControl& control, bool flag) {
    if (control.removeFlag) return;
    show(control, "select", flag);
}

void setBright(roleCardControl& control, bool flag) {
    // Compared with updateInfo, this touches colour only: which marker is visible is left to the
    // last fill.
    if (control.removeFlag) return;
    if (const ui::WidgetPtr drop = part(control, "drop")) {
        drop->setColor(flag ? kFullColour : kDimmed);
    }
    if (const ui::WidgetPtr equip = part(control, "equip")) equip->setColor(kFullColour);
}

void updateInfo(const ControlPtr& control, const CardInfo& info) {
    if (!control || control->removeFlag) return;
    // Raised for flag records too, so that a portrait requested earlier cannot land on a card that
    // has since become an empty slot.
    ++control->fill;
    for (const char* marker : {"empty", "drop", "equip"}) show(*control, marker, false);
    const Json& record = info.roleInfo;
    // A flag record shows its marker; the rest of the card keeps what it showed.
    if (flagSet(record, "equip")) return show(*control, "equip", true);
    if (flagSet(record, "empty")) return show(*control, "empty", true);
    if (flagSet(record, "drop")) return show(*control, "drop", true);
    fillRole(control, info);
}

// A second call finds the flag set and leaves the widget alone. That also lets an owner who has
// detached the card itself set removeFlag first, so it is not detached twice.
void remove(roleCardControl& control) {
    if (!control.removeFlag && control.obj) {
        control.obj->stopAllActions();
        control.obj->removeFromParent();
    }
    control.removeFlag = true;
}

void reset() {
    State& s = state();
    if (s.this_) s.this_->removeFromParent();
    // Unlike clean, this also replaces the event record; cards made earlier keep the old one
    // through their shared pointer.
    s = {};
}

TAVO_RESET(reset);

}  // namespace scene::simple::role
