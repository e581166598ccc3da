#include "scene/badgeStreng.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/growUp.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/timeRecover.h"
#include "common/template/data/vip.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/conf.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "logic/badgeRequests.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/nc.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/badgeList.h"
#include "scene/badgeMaterialSource.h"
#include "scene/battlequest.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badgeStrengPreview.h"
#include "scene/badge_info.h"
#include "scene/effectPanel.h"
#include "scene/goldExchange.h"
#include "scene/loadingMin.h"
#include "scene/main.h"
#include "scene/sort.h"
#include "scene/switch.h"
#include "scene/team2.h"
#include "scene/tool_utils.h"

#include "common/template/templateRow.h"
#include "scene/switch.h"

namespace scene::badgeStreng {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace badgeData = common::template_::data::badge;
namespace action = platform::engine::action;
namespace of = guide::openFunction;
namespace grid = scene::badgeList;
namespace preview = scene::badgeStrengPreview;
using common::template_::templateRow;
using logic::userdata::data;
using badgeRecord::levelOf;
using badgeRecord::recordOf;
using badgeRecord::templateOf;
using badgeRecord::whole;
using tool::WidgetDesc;

constexpr int kZ = 100;
constexpr double kDesignHeight = 960;
constexpr double kGridOffset = -180;
constexpr double kPanelAway = -640;
constexpr platform::engine::Vec2 kCellInHolder{50, 50};
constexpr double kRowY = 50;
constexpr double kSkillNameWidth = 140;
constexpr platform::engine::Color3 kGrey{128, 128, 128};
constexpr platform::engine::Color3 kWhite{255, 255, 255};

// Guide steps.
constexpr std::int64_t kStrengFinish = 2;
constexpr std::int64_t kStrengBeforeDialog = 204;
constexpr std::int64_t kStrengStartBtn = 207;
constexpr std::int64_t kStrengAfterDialog = 208;
constexpr std::int64_t kStrengBackBtn = 209;
constexpr std::int64_t kEvolutionFinish = 7;
constexpr std::int64_t kEvolutionBeforeDialog = 704;
constexpr std::int64_t kEvolutionStartBtn = 705;
constexpr std::int64_t kEvolutionAfterGift = 707;
constexpr std::int64_t kEvolutionAfterDialog = 706;

const char* const kPanels[] = {"info_streng", "info_update", "info_break"};

struct ViewText {
    const char* title;
    const char* mainHint;
    const char* materialHint;
    const char* word;  // the start checks' word
};
const ViewText& textOf(int view) {
    static const ViewText texts[] = {
        {"幻神强化", "请点击需要强化的幻神头像", "请点击放入强化素材", "强化"},
        {"幻神觉醒", "请点击需要觉醒的幻神头像", "", "觉醒"},
        {"幻神突破", "请点击需要突破的幻神头像", "请点击放入突破素材", "突破"},
    };
    return texts[std::clamp(view, 1, 3) - 1];
}
const char* panelOf(int view) { return kPanels[std::clamp(view, 1, 3) - 1]; }

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}
// The wait for an answer: its timer and the drop listener, apart from the screen's own so that
// an answer can end them alone.
kit::ScreenLife& waitLife() {
    static kit::ScreenLife l;
    return l;
}

// A sub-screen opened over the workshop.
kit::SubHost& subHost() {
    static kit::SubHost host;
    return host;
}

bool& forcedOpen() {
    static bool open = false;
    return open;
}

const backList::backHandler& backHandler() {
    static const backList::backHandler handler =
        backList::makeHandler([](const backList::TouchArgs& args) { onBack(args.event); });
    return handler;
}

ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}
ui::WidgetPtr panelField(int view, const std::string& field) {
    return at(std::string(panelOf(view)) + "/" + field);
}

std::int64_t baseCapOf(const templateRow& row) {
    const std::optional<badgeData::growId> grow = badgeData::growIdOf(row);
    return grow ? grow->cap : 0;
}
bool hasMain() { return !state().list.empty(); }
std::optional<std::int64_t> mainId() {
    if (!hasMain()) return std::nullopt;
    return state().list.front().id;
}
std::vector<std::int64_t> materialIds() {
    std::vector<std::int64_t> ids;
    for (std::size_t k = 1; k < state().list.size(); ++k) ids.push_back(state().list[k].id);
    return ids;
}

// ---- Automatic-choice buttons, labels, gold --------------------------------------------------

void setAutoButton(int view, bool enabled) {
    const ui::WidgetPtr button = panelField(view, "btn_select");
    if (!button) return;
    button->setTouchEnabled(enabled);
    button->setBright(enabled);
    button->setColor(enabled ? kWhite : kGrey);
}

void setText(const ui::WidgetPtr& widget, const std::string& text) {
    if (widget) widget->setText(text);
}

void showGold() {
    const std::string gold = std::to_string(data().UserInfo.gold());
    for (int view = 1; view <= 3; ++view) setText(panelField(view, "gold_now"), gold);
}

void placePanels(int view) {
    for (int v = 1; v <= 3; ++v) {
        if (const ui::WidgetPtr panel = at(panelOf(v))) {
            panel->stopAllActions();
            panel->setPosition(v == view ? 0 : kPanelAway, panel->position().y);
        }
    }
}

// ---- Marks ------------------------------------------------------------------------------------

bool maxLevelIsOne(const Json& record) {
    const templateRow* row = templateOf(record);
    return row && baseCapOf(*row) == 1;
}

// The older team layout's pairs: the role of each filled slot 1-3 whose role and badge are owned.
void writeRoleIds() {
    for (auto& [id, record] : data().BadgeList) {
        if (record.is_object()) record["roleId"] = 0;
    }
    for (const auto& [team, slots] : data().teamInfo) {
        (void)team;
        for (const auto& [place, slot] : slots) {
            if (place < 1 || place > 3 || !slot.badge || slot.role == 0) continue;
            if (!data().RoleList.count(slot.role)) continue;
            const auto badge = data().BadgeList.find(*slot.badge);
            if (badge == data().BadgeList.end() || !badge->second.is_object()) continue;
            badge->second["roleId"] = slot.role;
        }
    }
}

void marksAtCreate() {
    badgeMarks::prune();
    for (const auto& [id, record] : data().BadgeList) {
        badgeMarks::Marks& m = badgeMarks::of(id);
        m.isDisabled = false;
        m.isExplore = false;
        m.isLocked = false;
        (void)record;
    }
    writeRoleIds();
    for (const std::int64_t id : grid::exploringIds()) {
        if (data().BadgeList.count(id)) badgeMarks::of(id).isExplore = true;
    }
    for (const auto& [id, record] : data().BadgeList) {
        if (maxLevelIsOne(record)) badgeMarks::of(id).isDisabled = true;
    }
}

// A main badge placed in view 1 or 3: teams, other groups (view 3), locks, the main badge.
void marksForMain(std::int64_t main) {
    const templateRow* mainRow = templateOf(main);
    const std::int64_t group = mainRow ? mainRow->integer("groupId") : 0;
    for (const auto& [id, record] : data().BadgeList) {
        badgeMarks::Marks& m = badgeMarks::of(id);
        m.isDisabled = sort::inTeam(id);
        if (state().view == 3) {
            const templateRow* row = templateOf(record);
            if (!row || row->integer("groupId") != group) m.isDisabled = true;
        }
        m.isLocked = data().badgeLockHash.count(id) > 0;
    }
    badgeMarks::of(main).isDisabled = true;
}

void refreshGrid(bool withTarget) {
    if (!grid::isOpen()) return;
    grid::state().host.view = state().view;
    grid::refreshBadgeList(withTarget ? mainId() : std::nullopt);
}

// ---- Cells ------------------------------------------------------------------------------------

void drawCell(const ui::WidgetPtr& cell, std::int64_t id) {
    const Json* record = recordOf(id);
    const templateRow* row = templateOf(id);
    if (!cell || !record || !row) return;
    const auto lv = levelOf(*record);
    if (const auto atlas =
            std::dynamic_pointer_cast<ui::LabelAtlas>(tool::findChild(cell, "lv", "LabelAtlas")))
        tool::setAtlasLvPos(tool::findChild(cell, "lv_Image"), atlas, lv.lv);
    if (const auto frame =
            std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(cell, "nature_icon")))
        frame->loadTexture(badgeData::elementFrame(row->integer("factions")));
    if (const auto stars = std::dynamic_pointer_cast<ui::LabelAtlas>(
            tool::findChild(cell, "quality_num", "LabelAtlas")))
        stars->setString(std::to_string(row->integer("quality")));
    if (const auto picture =
            std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(cell, "badge_tmp")))
        picture->loadTexture(badgeData::circleIcon(*row));
}

void removeSlotAt(std::size_t index);
void removeBadge(std::int64_t id);

// Long press (held 0.3 s within 30 points) opens the badge's page; a plain release takes it out.
void armCell(const ui::WidgetPtr& cell, std::int64_t id) {
    cell->setTouchEnabled(true);
    struct Press {
        platform::engine::Vec2 at;
        bool pressed = false;
        bool longDone = false;
    };
    const auto press = std::make_shared<Press>();
    const std::weak_ptr<ui::Widget> weak = cell;
    cell->addTouchEventListener([press, weak, id](ui::TouchEvent event, const ui::Touch& touch) {
        const ui::WidgetPtr held = weak.lock();
        if (!held || !state().touchFlag) return;
        switch (event) {
            case ui::TouchEvent::pushDown:
                press->at = touch.location;
                press->pressed = true;
                press->longDone = false;
                held->stopAllActions();
                held->runAction(action::sequence(
                    {action::delay(kLongPressSeconds), action::callFunc([press, id] {
                         press->longDone = true;
                         grid::showInfo(id);
                     })}));
                break;
            case ui::TouchEvent::move:
                if (press->pressed && (std::abs(touch.location.x - press->at.x) > kLongPressSlop ||
                                       std::abs(touch.location.y - press->at.y) > kLongPressSlop))
                    held->stopAllActions();
                break;
            case ui::TouchEvent::releaseUp:
                if (!press->pressed) break;
                press->pressed = false;
                held->stopAllActions();
                if (press->longDone) break;
                AudioEngine::playEffect("system_16");
                if (state().view != 2 && !state().list.empty() && state().list.front().id == id)
                    setAutoButton(state().view, false);
                removeBadge(id);
                break;
            case ui::TouchEvent::cancelUp:
                press->pressed = false;
                held->stopAllActions();
                break;
        }
    });
}

ui::WidgetPtr makeCell(std::int64_t id) {
    const ui::WidgetPtr templ = at("badge_tmp");
    if (!templ) return nullptr;
    const ui::WidgetPtr cell = templ->clone();
    cell->setName("slot_" + std::to_string(id));
    cell->setVisible(true);
    drawCell(cell, id);
    armCell(cell, id);
    return cell;
}

void layoutRow() {
    const ui::WidgetPtr row = at("info/m");
    if (!row) return;
    const std::vector<double> xs = materialRowX(materialIds().size(), row->contentSize().width);
    for (std::size_t k = 1; k < state().list.size(); ++k) {
        if (const ui::WidgetPtr& obj = state().list[k].obj) obj->setPosition(xs[k - 1], kRowY);
    }
}

void removeCells() {
    for (Slot& slot : state().list) {
        if (slot.obj) {
            slot.obj->stopAllActions();
            slot.obj->removeFromParent();
        }
    }
    state().list.clear();
}

// ---- Slots -------------------------------------------------------------------------------------

bool canBeMain(std::int64_t id) {
    const Json* record = recordOf(id);
    if (!record) return false;
    if (state().view == 1) {
        const auto lv = levelOf(*record);
        const common::template_::Table* levels = gd::table("badgeExp");
        if (!levels || !levels->find(lv.lv)) {
            alert::create("亲！使者都已经满级啦~照顾下其他同学好嘛~");
            return false;
        }
    } else if (state().view == 3 && whole(*record, "limitBreak") >= 5) {
        alert::create("亲！幻神突破满啦~照顾下其他同学好嘛~");
        return false;
    }
    return true;
}

void place(std::int64_t id, bool automatic) {
    State& s = state();
    if (!recordOf(id)) return;
    if (s.list.size() >= kMaxStrengNum + 1) {
        if (!automatic) grid::shakeBadge(id);
        return;
    }
    const bool asMain = s.list.empty();
    NodePtr holder;
    if (asMain) {
        if (!canBeMain(id)) return;
        showAlert(true, textOf(s.view).materialHint);
        setAutoButton(s.view, true);
        marksForMain(id);
        holder = at("info/main");
    } else {
        badgeMarks::of(id).isDisabled = true;
        showAlert(false);
        holder = at("info/m");
    }
    const ui::WidgetPtr cell = makeCell(id);
    if (cell && holder) {
        holder->addChild(cell);
        if (asMain) cell->setPosition(kCellInHolder);
    }
    const templateRow* row = templateOf(id);
    s.list.push_back(Slot{id, row ? row->id() : 0, cell});
    refreshGrid(true);
    updateInfo();
    layoutRow();
}

void removeSlotAt(std::size_t index) {
    State& s = state();
    if (index >= s.list.size()) return;
    if (index == 0) {
        setAutoButton(s.view, false);
        removeAll();
        showAlert(true, textOf(s.view).mainHint);
        return;
    }
    Slot slot = s.list[index];
    if (slot.obj) slot.obj->removeFromParent();
    badgeMarks::of(slot.id).isDisabled = false;
    s.list.erase(s.list.begin() + static_cast<std::ptrdiff_t>(index));
    refreshGrid(true);
    updateInfo();
    layoutRow();
}

void removeBadge(std::int64_t id) {
    State& s = state();
    if (s.view == 2) {
        if (s.list.empty() || s.list.front().id != id) return;
        removeAll();
        s.claims.clear();
        logic::event::pushEvent("STRENG_GUIDE_CHANGE");
        showAlert(true, textOf(2).mainHint);
        return;
    }
    const auto found = std::find_if(s.list.begin(), s.list.end(),
                                    [id](const Slot& slot) { return slot.id == id; });
    if (found == s.list.end()) return;
    const std::size_t index = static_cast<std::size_t>(found - s.list.begin());
    if (s.list.size() == 1) {
        showAlert(true, textOf(s.view).mainHint);
    } else if (s.list.size() == 2) {
        showAlert(true, textOf(s.view).materialHint);
    }
    removeSlotAt(index);
}

// Slots whose badge has left `BadgeList` since it was placed go (printed); a missing main badge
// empties them all.
void dropVanished() {
    State& s = state();
    if (!s.list.empty() && !recordOf(s.list.front().id)) {
        core::print("badgeStreng: the main badge is no longer owned; the slots are emptied",
                    s.list.front().id);
        removeAll();
        showAlert(true, textOf(s.view).mainHint);
        return;
    }
    // The awakening view's material cells stand for listed templates, claimed or not.
    if (s.view == 2) return;
    bool changed = false;
    for (std::size_t k = s.list.size(); k-- > 1;) {
        if (recordOf(s.list[k].id)) continue;
        core::print("badgeStreng: a material is no longer owned; taken out", s.list[k].id);
        if (s.list[k].obj) s.list[k].obj->removeFromParent();
        s.list.erase(s.list.begin() + static_cast<std::ptrdiff_t>(k));
        changed = true;
    }
    if (!changed) return;
    refreshGrid(true);
    updateInfo();
    layoutRow();
}

// ---- Guide --------------------------------------------------------------------------------------

void removeStartHands() {
    for (int view : {1, 2}) {
        const ui::WidgetPtr button = panelField(view, "btn");
        if (!button) continue;
        if (of::guideRecord* g = of::guideOf(*button); g && g->removeHandFunc) g->removeHandFunc();
    }
}

bool guidedSetup() {
    const State& s = state();
    if (s.list.size() < 2) return false;
    const of::Conf& conf = of::CONF();
    const templateRow* main = templateOf(s.list[0].id);
    const templateRow* material = templateOf(s.list[1].id);
    return main && material && conf.BADGE_STRENG_MAIN.contains(main->id()) &&
           material->id() == conf.BADGE_STRENG_MATERIAL;
}

void onGuideChange() {
    if (!state().this_) return;
    removeStartHands();
    const State& s = state();
    if (!of::isGuideFinished(kStrengFinish) && s.view == 1 && guidedSetup()) {
        of::checkOptions options;
        options.callback = [](const std::string& event) {
            if (event == "releaseUp") onStart();
        };
        of::checkAndShowFunction(kStrengStartBtn, panelField(1, "btn"), options);
    } else if (!of::isGuideFinished(kEvolutionFinish) && s.view == 2 && hasMain()) {
        const templateRow* main = templateOf(s.list[0].id);
        if (main && of::CONF().BADGE_EVOLUTION_MAIN.contains(main->id())) {
            of::checkAndShowFunction(kEvolutionBeforeDialog);
            of::checkOptions options;
            options.rotate = 180;
            of::checkAndShowFunction(kEvolutionStartBtn, panelField(2, "btn"), options);
        }
    }
}

void onOpenFunctionChange() {
    if (!state().this_) return;
    of::checkOptions options;
    options.callback = [](const std::string& event) { onBack(event); };
    of::checkAndShowFunction(kStrengBackBtn, at("top/back_btn"), options);
    of::checkAndShowFunction(kEvolutionAfterGift);
    of::checkAndShowFunction(kStrengBeforeDialog);
}

// ---- The wait for an answer ---------------------------------------------------------------------

void endWait() {
    state().waiting = false;
    waitLife().exit();
}

// The gate reopens when no answer comes within the spinner's time or the connection drops; the
// noted request is dropped, so a late answer changes the records without consuming the slots here.
void giveUpWaiting(const char* why) {
    if (!state().waiting) return;
    core::print(std::string("badgeStreng: ") + why + "; the workshop takes input again");
    const bool awakening = state().awakening;
    endWait();
    if (awakening) {
        logic::badgeRequests::takeBreakThrough();
    } else {
        logic::badgeRequests::takeStrength();
    }
    state().touchFlag = true;
}

void startWait(bool awakening) {
    State& s = state();
    s.waiting = true;
    s.awakening = awakening;
    waitLife().exit();
    waitLife().attach(s.this_);
    waitLife().once([] { giveUpWaiting("no answer to the request"); }, kAnswerWait);
    // A lost connection closes the spinner through this event while the link is marked lost.
    waitLife().listen("LOADINGMIN_CHANGE", [](const std::vector<Json>&) {
        if (logic::nc::state().reConnectFlag) giveUpWaiting("the connection dropped");
    });
}

// ---- Start --------------------------------------------------------------------------------------

void cancelStart() {
    state().touchFlag = true;
    logic::event::pushEvent("LOADINGMIN_CHANGE", {true});
}

void send() {
    State& s = state();
    if (!s.this_ || !hasMain()) {
        cancelStart();
        return;
    }
    const std::vector<std::int64_t> ids = materialIds();
    Json list = Json::array();
    for (const std::int64_t id : ids) list.push_back(id);
    logic::badgeRequests::noteStrength(s.list.front().id, ids);
    startWait(false);
    core::call(logic::interface::strengthBadge, s.list.front().id, list);
}

void askAwakeningMaterial() {
    life().once(
        [] {
            alert::Options options;
            options.okFunc = [] { send(); };
            options.cancelFunc = [] { cancelStart(); };
            options.okStr = "确认";
            options.cancelStr = "返回";
            alert::create("强化素材中包含觉醒素材确认继续强化吗？", std::move(options));
        },
        kSecondAskDelay);
}

void afterStartDelay() {
    State& s = state();
    if (!s.this_) return;
    bool highTeam = false;
    bool awakening = false;
    for (const std::int64_t id : materialIds()) {
        const templateRow* row = templateOf(id);
        if (!row) continue;
        const std::int64_t type = row->integer("badgeType");
        if (type == badgeData::typeTeam && row->integer("quality") >= 3) highTeam = true;
        if (type == badgeData::typeAwaken) awakening = true;
    }
    const auto next = [awakening] {
        if (awakening) {
            askAwakeningMaterial();
        } else {
            send();
        }
    };
    if (s.view == 1 && highTeam) {
        alert::Options options;
        options.okFunc = next;
        options.cancelFunc = [] { cancelStart(); };
        options.okStr = "确认";
        options.cancelStr = "返回";
        alert::create("强化素材中包含高级幻神确认继续强化吗？", std::move(options));
        return;
    }
    next();
}

std::int64_t goldExchangesLeft() {
    const auto vipLv = logic::countLv::getVipLv(data().UserInfo.vipExp());
    const templateRow* row = gd::row("vip", vipLv.lv + 1);
    if (!row) return 0;
    return common::template_::data::vip::goldExchangesLeft(
        *row, data().UserInfo.goldExchangeCnt(),
        static_cast<double>(data().UserInfo.goldExchangeTime()), core::getSyncedTime());
}

// The checks in order; false with the refusal shown.
bool startChecks() {
    State& s = state();
    const std::string word = textOf(s.view).word;
    if (!hasMain()) {
        alert::create("亲！请选择一个需要" + word + "的幻神哦！");
        return false;
    }
    if (s.list.size() < 2) {
        alert::create("亲！请至少放入一个" + word + "材料哦！");
        return false;
    }
    if (const auto shortage = preview::goldShort(s.needGold, data().UserInfo.gold(),
                                                 goldExchangesLeft())) {
        alert::Options options;
        options.okStr = shortage->button;
        options.cancelStr = "关闭";
        if (shortage->button == "兑换") {
            options.okFunc = [] { goldExchange::create(); };
        } else {
            options.okFunc = [] { main::onBattle("releaseUp"); };
        }
        alert::create(shortage->text, std::move(options));
        return false;
    }
    if (s.view == 1) {
        const Json& main = *recordOf(s.list.front().id);
        const templateRow* row = templateOf(s.list.front().id);
        std::vector<const templateRow*> rows;
        for (const std::int64_t id : materialIds()) rows.push_back(templateOf(id));
        if (row) {
            const std::int64_t breaks = std::clamp<std::int64_t>(whole(main, "limitBreak"), 0, 5);
            const preview::Bonuses current{whole(main, "atkAdd"), whole(main, "defAdd"),
                                           whole(main, "hpAdd")};
            const preview::Bonuses caps{
                badgeData::strengtheningCap(row->integer("atkAddLimit"), breaks),
                badgeData::strengtheningCap(row->integer("defAddLimit"), breaks),
                badgeData::strengtheningCap(row->integer("hpAddLimit"), breaks)};
            const std::string full = preview::fullBonusAlert(current, caps, rows);
            if (!full.empty()) {
                alert::create(full);
                return false;
            }
        }
    }
    if (!of::isGuideFinished(kStrengFinish) && !(s.list.size() == 2 && guidedSetup())) {
        alert::create("请先完成强化引导");
        return false;
    }
    return true;
}

}  // namespace

// ---- Module -------------------------------------------------------------------------------------

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

bool isOpen() { return state().this_ != nullptr || forcedOpen(); }
void setOpen(bool open) { forcedOpen() = open; }

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& parentModule,
                           const std::vector<std::any>&) { return create(parent, parentModule); };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
        module.setTouchEnabled = [](bool flag) { setTouchEnabled(flag); };
    }
    return module;
}

std::vector<double> materialRowX(std::size_t count, double width) {
    std::vector<double> xs;
    if (count == 0) return xs;
    const double n = static_cast<double>(count);
    const double spacing = n * 120 > width ? width / n : 120;
    for (std::size_t k = 0; k < count; ++k) {
        xs.push_back(width / 2 - spacing * (n - 1) / 2 + static_cast<double>(k) * spacing);
    }
    return xs;
}

namespace {

WidgetDesc panelTree(bool breaks, bool stars = false) {
    const auto label = [] { return WidgetDesc::of("Label"); };
    WidgetDesc panel = WidgetDesc::of("Layout");
    panel.add("lv_old", label())
        .add("lv_new", label())
        .add("expbar_bg", WidgetDesc::of("ImageView").add("expbar", WidgetDesc::of("LoadingBar")))
        .add("atk_new", label())
        .add("phy_new", label())
        .add("def_new", label())
        .add("skill_name", label())
        .add("skill_lv", label())
        .add("percent", label())
        .add("gold", label())
        .add("gold_now", label())
        .add("btn", WidgetDesc::of("Button").func(kit::onRelease([] { onStart(); })))
        .add("btn_select", WidgetDesc::of("Button").func(kit::onRelease([] {
            if (state().view == 1) onStrengSelect();
            if (state().view == 2) onUpdateSelect();
            if (state().view == 3) onBreakSelect();
        })));
    if (stars) {
        panel.add("quality_old", WidgetDesc::of("LabelAtlas"));
        panel.add("quality_now", WidgetDesc::of("LabelAtlas"));
    }
    if (breaks) {
        for (int n = 1; n <= 5; ++n)
            panel.add("break" + std::to_string(n), WidgetDesc::of("ImageView"));
    }
    return panel;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("back", WidgetDesc::of("ImageView"));
    root.add("badge_tmp", WidgetDesc::of("Layout")
                              .add("badge_tmp", WidgetDesc::of("ImageView"))
                              .add("nature_icon", WidgetDesc::of("ImageView"))
                              .add("lv_Image", WidgetDesc::of("ImageView"))
                              .add("lv", WidgetDesc::of("LabelAtlas"))
                              .add("quality_num", WidgetDesc::of("LabelAtlas"))
                              .add("disable_layout", WidgetDesc::of("Layout")));
    root.add("info", WidgetDesc::of("Layout")
                         .add("main", WidgetDesc::of("Layout"))
                         .add("m", WidgetDesc::of("Layout")));
    root.add("alert", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
    root.add("info_streng", panelTree(false));
    root.add("info_update", panelTree(false, true));
    root.add("info_break", panelTree(true));
    root.add("top", WidgetDesc::of("ImageView")
                        .add("back_btn", WidgetDesc::of("Button")
                                             .func(backList::makeHandler(
                                                 [](const backList::TouchArgs& args) {
                                                     onBack(args.event);
                                                 }))
                                             .effect("system_02"))
                        .add("guide", WidgetDesc::of("ImageView"))
                        .add("label", WidgetDesc::of("Label")));
    return root;
}

void clearPanelTexts(int view) {
    for (const char* field : {"skill_name", "skill_lv", "percent"})
        setText(panelField(view, field), "");
}

// What every view switch does after its own settings.
void switchTo(int view) {
    State& s = state();
    s.view = view;
    // The slots empty with every switch, so neither view keeps an automatic choice to offer.
    setAutoButton(1, false);
    setAutoButton(3, false);
    placePanels(view);
    setText(at("top/label"), textOf(view).title);
    showAlert(true, textOf(view).mainHint);
    grid::settings().isBadgeType2 = view != 3;
    grid::settings().isBadgeType3 = view == 1;
    if (grid::isOpen()) grid::state().host.view = view;
    removeAll();
    logic::event::pushEvent("STRENG_GUIDE_CHANGE");
    refreshGrid(false);
}

}  // namespace

NodePtr create(const NodePtr& parent, const std::any& parentModule, bool onlyWidget) {
    State& s = state();
    if (s.this_) exit();
    s.touchFlag = false;
    s.parent = parent;
    s.parentModule = parentModule;
    s.onlyWidget = onlyWidget;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZ, onlyWidget);
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    s.this_->setVisible(false);
    s.view = 1;
    const double extra = globals::state().Screen.height - kDesignHeight;
    if (const ui::WidgetPtr back = at("back")) {
        const auto size = back->contentSize();
        back->setContentSize(size.width, size.height + extra);
    }
    // The title bar, the slots and the hint strip keep their distance from the top of the grown
    // root: left where the layout puts them, the grid, which takes the extra height, would lie
    // over them on a taller screen.
    for (const char* path : {"top", "info", "alert"}) {
        if (const ui::WidgetPtr node = at(path))
            node->setPosition(node->position().x, node->position().y + extra);
    }
    if (const ui::WidgetPtr guideButton = at("top/guide")) {
        guideButton->setTouchEnabled(true);
        guideButton->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp)
                guide::core::checkAndOpenGuide(guide::conf::EVENT::openBadgeStreng);
        });
    }

    marksAtCreate();

    grid::settings() = grid::Settings{true, true, true};
    grid::Host host;
    host.this_ = s.this_;
    host.badgetClick = [](std::int64_t id) { badgetClick(id); };
    host.badgeDisabledClick = [](std::int64_t id) { badgeDisabledClick(id); };
    host.onCloseBadgeInfo = [] { onCloseBadgeInfo(); };
    host.view = s.view;
    grid::create(parent, std::move(host), kGridOffset, onlyWidget);
    grid::setBadgeListBtn("强化", [](const backList::TouchArgs& args) {
        if (args.event == "releaseUp") onStart();
    });

    backList::setBackScene(backHandler());
    showGold();
    life().listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { onOpenFunctionChange(); });
    life().listen("STRENG_GUIDE_CHANGE", [](const std::vector<Json>&) { onGuideChange(); });
    life().listen("GOLD_CHANGE", [](const std::vector<Json>&) { showGold(); });
    onOpenFunctionChange();
    onGuideChange();

    placePanels(1);
    for (int view = 1; view <= 3; ++view) clearPanelTexts(view);
    setAutoButton(1, false);
    setAutoButton(3, false);
    setText(at("top/label"), textOf(1).title);
    removeAll();
    logic::event::pushEvent("STRENG_GUIDE_CHANGE");
    refreshGrid(false);
    showAlert(true, textOf(1).mainHint);
    main::refreshBadgeStateNum();
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    if (!s.this_) return;
    s.this_->setVisible(true);
    main::showBadgePanel(1, [] { onStrengView(); }, [] { onUpdateView(); }, [] { onBreakView(); });
    main::changeBadgeButton("streng");
    main::hideTopPanel();
    auto open = [func = std::move(func)] {
        state().touchFlag = true;
        if (func) func();
    };
    if (const ui::WidgetPtr bar = at("top")) {
        tool::setBackButtonAndEnter(bar, at("top/label"), std::move(open));
    } else {
        open();
    }
    if (const ui::WidgetPtr panel = at("info_streng")) {
        panel->setPosition(640, panel->position().y);
        panel->runAction(action::easeOut(action::moveTo(0.1, {0, panel->position().y}), 2));
    }
    for (const char* path : {"back", "alert"}) {
        if (const ui::WidgetPtr node = at(path)) {
            node->setOpacity(0);
            node->runAction(action::fadeTo(0.5, 255));
        }
    }
    if (const ui::WidgetPtr back = at("back")) {
        const auto place = back->position();
        back->setPosition(place.x, place.y + 1000);
        back->runAction(action::moveTo(0.2, place));
    }
    grid::onEnter(0.2);
}

void onExit(std::function<void()> func) {
    State& s = state();
    if (!s.this_) {
        if (func) func();
        return;
    }
    if (const ui::WidgetPtr bar = at("top")) {
        const auto place = bar->position();
        bar->runAction(action::sequence(
            {action::easeIn(action::moveTo(0.3, {place.x, place.y - 200}), 2),
             action::callFunc([func = std::move(func)] {
                 if (func) func();
             })}));
    } else if (func) {
        func();
    }
    for (const char* path : {"info", "alert"}) {
        if (const ui::WidgetPtr node = at(path)) node->setVisible(false);
    }
    for (const char* path : kPanels) {
        if (const ui::WidgetPtr panel = at(path)) {
            panel->runAction(action::moveBy(0.3, {kPanelAway, 0}));
        }
    }
    if (const ui::WidgetPtr back = at("back")) {
        back->runAction(action::fadeTo(0.5, 0));
        back->runAction(action::moveBy(0.2, {0, 1000}));
    }
    grid::onExit(0.2);
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    life().exit();
    endWait();
    if (subHost().subWidget) {
        if (subHost().subWidget->exit) subHost().subWidget->exit();
        subHost().subWidget = nullptr;
    }
    subHost().timers.cancelAll();
    clean();
    grid::exit();
    backList::removeList(backHandler());
    main::showTopPanel();
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    subWidget().this_.reset();
    root->stopAllActions();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.parentModule.reset();
    s.parent.reset();
    s.touchFlag = false;
}

void createSubWidget(::scene::sceneManager::SubWidgetModule* m, const std::vector<std::any>& info) {
    State& s = state();
    if (!s.this_) return;
    subHost().parent = s.parent;
    subHost().hostModule = std::any(&subWidget());
    subHost().hostRoot = [] { return state().this_; };
    subHost().setTouchEnabled = [](bool flag) { setTouchEnabled(flag); };
    if (m) {
        if (grid::isOpen() && grid::state().this_) grid::state().this_->setVisible(false);
        kit::openSub(subHost(), *m, info);
    } else {
        kit::closeSub(subHost());
        if (grid::isOpen() && grid::state().this_) grid::state().this_->setVisible(true);
    }
}

// ---- Views --------------------------------------------------------------------------------------

void onStrengView() {
    if (!state().this_ || !state().touchFlag) return;
    switchTo(1);
}

void onUpdateView() {
    if (!state().this_ || !state().touchFlag) return;
    switchTo(2);
}

void onBreakView() {
    if (!state().this_ || !state().touchFlag) return;
    switchTo(3);
}

// ---- Slots --------------------------------------------------------------------------------------

void badgetClick(std::int64_t id) {
    State& s = state();
    if (!s.this_ || !s.touchFlag) return;
    if (s.view == 2) {
        badgetClickUpdate(id);
        return;
    }
    place(id, false);
}

void badgeDisabledClick(std::int64_t id) {
    State& s = state();
    if (!s.this_ || !s.touchFlag) return;
    removeBadge(id);
    logic::event::pushEvent("STRENG_GUIDE_CHANGE");
}

void onCloseBadgeInfo() {
    if (!state().this_) return;
    main::showBadgePanel(1, [] { onStrengView(); }, [] { onUpdateView(); }, [] { onBreakView(); });
}

void removeAll(bool flag) {
    State& s = state();
    removeCells();
    if (!flag) {
        for (const auto& [id, record] : data().BadgeList) {
            badgeMarks::Marks& m = badgeMarks::of(id);
            m.isDisabled = s.view == 1 && maxLevelIsOne(record);
            m.isLocked = false;
        }
        refreshGrid(false);
    }
    updateInfo();
}

void clean() {
    removeCells();
    state().claims.clear();
}

std::vector<std::int64_t> slotIds() {
    std::vector<std::int64_t> ids;
    for (const Slot& slot : state().list) ids.push_back(slot.id);
    return ids;
}

void showAlert(bool flag, const std::string& text) {
    if (!state().this_) return;
    if (const ui::WidgetPtr strip = at("alert")) strip->setVisible(flag);
    setText(at("alert/label"), text);
}

void updateInfo() {
    State& s = state();
    if (!s.this_) return;
    const int view = s.view;
    if (view == 2) {
        const std::optional<std::int64_t> main = mainId();
        const preview::Panel panel = preview::awakeningPanelOf(main ? recordOf(*main) : nullptr);
        setText(panelField(2, "gold"), std::to_string(panel.gold));
        setText(panelField(2, "skill_name"), panel.skillName);
        setText(panelField(2, "skill_lv"), panel.skillLv);
        if (const auto old =
                std::dynamic_pointer_cast<ui::LabelAtlas>(panelField(2, "quality_old")))
            old->setString(panel.qualityOld);
        if (const auto now =
                std::dynamic_pointer_cast<ui::LabelAtlas>(panelField(2, "quality_now")))
            now->setString(panel.qualityNow);
        return;
    }
    std::vector<const Json*> materials;
    for (const std::int64_t id : materialIds()) materials.push_back(recordOf(id));
    const std::optional<std::int64_t> main = mainId();
    const preview::Panel panel =
        preview::panelOf(view, main ? recordOf(*main) : nullptr, materials);
    s.needGold = panel.gold;
    setText(panelField(view, "lv_old"), panel.lvOld);
    setText(panelField(view, "lv_new"), panel.lvNew);
    setText(panelField(view, "gold"), std::to_string(panel.gold));
    if (const auto bar =
            std::dynamic_pointer_cast<ui::LoadingBar>(panelField(view, "expbar_bg/expbar")))
        bar->setPercent(panel.expPercent);
    setText(panelField(view, "atk_new"), panel.atk);
    setText(panelField(view, "phy_new"), panel.phy);
    setText(panelField(view, "def_new"), panel.def);
    setText(panelField(view, "percent"), panel.percent);
    const ui::WidgetPtr name = panelField(view, "skill_name");
    const ui::WidgetPtr level = panelField(view, "skill_lv");
    if (name) {
        name->setText(panel.skillName);
        name->setScale(1);
        const double width = name->contentSize().width;
        if (width > kSkillNameWidth) name->setScale(kSkillNameWidth / width);
        if (level) {
            level->setPosition(name->position().x + std::min(width, kSkillNameWidth),
                               level->position().y);
        }
    }
    setText(level, panel.skillLv);
    if (view == 3) {
        for (int n = 1; n <= 5; ++n) {
            if (const ui::WidgetPtr mark = panelField(3, "break" + std::to_string(n)))
                mark->setVisible(main && n <= panel.breaks);
        }
    }
}

// ---- Strengthening ------------------------------------------------------------------------------

void onStart() {
    State& s = state();
    if (!s.this_ || !s.touchFlag) return;
    if (s.view == 2) {
        onEvolution();
        return;
    }
    dropVanished();
    if (!startChecks()) return;
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kStrengStartBtn));
    loadingMin::create();
    s.touchFlag = false;
    life().once([] { afterStartDelay(); }, kStartDelay);
}

void setTouchEnabled(bool enabled) {
    ::scene::stubModule::record(log(), enabled ? "setTouchEnabled true" : "setTouchEnabled false");
    if (enabled && state().waiting) {
        // A refusal: the spinner of the request goes with the wait.
        endWait();
        loadingMin::exit(true);
    }
    state().touchFlag = enabled;
}

void onUpgradeBadgeLV(const Json& before, const Json& values, const Json& per,
                      const Json& isSkillChange) {
    ::scene::stubModule::record(log(), "onUpgradeBadgeLV", {before, values, per, isSkillChange});
    State& s = state();
    if (!s.this_) return;
    const bool expected = s.waiting;
    endWait();
    const std::optional<std::int64_t> id = mainId();
    const std::optional<std::int64_t> answered =
        values.is_object() ? common::template_::wholeNumber(values.value("id", Json()))
                           : std::nullopt;
    // An answer after the wait was given up, or for another badge: the handler has written the
    // records; the slots lose what is gone and the grid and preview show the records as they are.
    if (!expected || !id || (answered && *answered != *id) || !before.is_object()) {
        dropVanished();
        refreshGrid(hasMain());
        updateInfo();
        return;
    }
    showAlert(true, s.view == 3 ? "请点击放入突破材料" : "请点击放入强化材料");
    s.successType = preview::successType(logic::countLv::checkNil(per, 1));
    s.oldBadgeInfo = before;
    s.oldBadgeExp = whole(before, "exp");
    s.oldBadgeSkillLv = whole(before, "skillLv");
    s.isSkillChange = isSkillChange.is_boolean() ? isSkillChange.get<bool>()
                                                 : logic::countLv::checkNil(isSkillChange, 0) != 0;
    s.consumed = materialIds();

    onSlotCompleted();
}

void onSlotCompleted() {
    State& s = state();
    if (!s.this_ || s.list.empty()) return;
    of::checkAndShowFunction(kStrengFinish);
    effectPanel::input().badgeTmpId = whole(s.oldBadgeInfo, "tid");
    effectPanel::input().materialList.clear();
    // The handler has taken the consumed badges out already: their templates are the slots'.
    for (std::size_t k = 1; k < s.list.size(); ++k)
        effectPanel::input().materialList.push_back(s.list[k].tid);
    effectPanel::create(5, [] {
        State& st = state();
        if (!st.this_) return;
        const std::optional<std::int64_t> main = mainId();
        const Json* record = main ? recordOf(*main) : nullptr;
        if (!record) {
            // The badge left the list while the celebration played: nothing to show on a page.
            dropVanished();
            st.touchFlag = true;
            return;
        }
        st.this_->setVisible(false);
        if (grid::isOpen() && grid::state().this_) grid::state().this_->setVisible(false);
        Json page{{"badgeTid", whole(*record, "tid")},
                  {"badgeExp", whole(*record, "exp")},
                  {"badgeSkillLv", whole(*record, "skillLv")},
                  {"badgeBreakTime", 0},
                  {"badgeId", *main},
                  {"needPlayStrengEffect", true},
                  {"oldBadgeExp", st.oldBadgeExp},
                  {"oldBadgeSkillLv", st.oldBadgeSkillLv},
                  {"isSkillChange", st.isSkillChange},
                  {"successType", st.successType},
                  {"oldBadgeInfo", st.oldBadgeInfo},
                  {"badgeInfo", *record}};
        badge_info::Opener opener;
        opener.getBadgeInfoByIndex = [](std::int64_t) { return std::nullopt; };
        opener.onCloseBadgeInfo = [] {
            grid::onCloseBadgeInfo();
            if (!state().this_) return;
            state().this_->setVisible(true);
            // Closing steps: the cells of the used materials go; the records left with the answer.
            State& now = state();
            for (std::size_t k = now.list.size(); k-- > 1;) {
                if (now.list[k].obj) now.list[k].obj->removeFromParent();
                badgeMarks::of(now.list[k].id).isDisabled = false;
                now.list.erase(now.list.begin() + static_cast<std::ptrdiff_t>(k));
            }
            badgeMarks::prune();
            if (!now.list.empty()) drawCell(now.list.front().obj, now.list.front().id);
            of::checkAndShowFunction(kStrengAfterDialog);
            refreshGrid(true);
            updateInfo();
            layoutRow();
            now.touchFlag = true;
            main::refreshBadgeStateNum();
        };
        badge_info::create(st.parent, page, std::move(opener), false, true, {}, st.onlyWidget);
    });
}

void stopSlot() {}
void onCloseSlotMachine() {}

void onBreakThroughBadgeSucceed(const Json& before, const Json& badgeId, const Json& breakTime) {
    ::scene::stubModule::record(log(), "onBreakThroughBadgeSucceed", {before, badgeId, breakTime});
    State& s = state();
    if (!s.this_) return;
    const bool expected = s.waiting && s.awakening;
    endWait();
    const std::optional<std::int64_t> answered = common::template_::wholeNumber(badgeId);
    if (!expected || !hasMain() || answered != mainId() || !before.is_object()) {
        // Not the request this workshop is waiting for: the records are as the handler left them.
        dropVanished();
        refreshGrid(hasMain());
        updateInfo();
        return;
    }
    showAlert(true, textOf(2).mainHint);
    s.beforeEvoBadgeTid = whole(before, "tid");
    s.claims.clear();
    main::refreshBadgeStateNum();
    refreshGrid(false);
    const Json* record = recordOf(*mainId());
    if (record && of::CONF().BADGE_EVOLUTION_RESULT.contains(whole(*record, "tid")))
        of::checkAndShowFunction(kEvolutionFinish);
    effectPanel::input().badgeTmpId = s.beforeEvoBadgeTid;
    effectPanel::input().materialList.clear();
    for (std::size_t k = 1; k < s.list.size(); ++k)
        effectPanel::input().materialList.push_back(s.list[k].tid);
    effectPanel::create(2, [] {
        State& st = state();
        if (!st.this_ || !hasMain()) return;
        const Json* now = recordOf(*mainId());
        if (!now) {
            removeAll();
            st.touchFlag = true;
            return;
        }
        st.this_->setVisible(false);
        if (grid::isOpen() && grid::state().this_) grid::state().this_->setVisible(false);
        Json page{{"badgeTid", whole(*now, "tid")},
                  {"badgeExp", whole(*now, "exp")},
                  {"badgeSkillLv", whole(*now, "skillLv")},
                  {"badgeBreakTime", 0},
                  {"badgeId", *mainId()},
                  {"needPlayEvolutionEffect", true},
                  {"badgeInfo", *now}};
        badge_info::Opener opener;
        opener.getBadgeInfoByIndex = [](std::int64_t) { return std::nullopt; };
        opener.onCloseBadgeInfo = [] {
            grid::onCloseBadgeInfo();
            if (!state().this_) return;
            state().this_->setVisible(true);
            removeAll();
            state().claims.clear();
            of::checkAndShowFunction(kEvolutionAfterDialog);
            state().touchFlag = true;
        };
        badge_info::create(st.parent, page, std::move(opener), false, true, {}, st.onlyWidget);
    });
    AudioEngine::playEffect("system_11");
}

void onBuyPvpCntSucceed(const Json& chapterId) {
    ::scene::stubModule::record(log(), "onBuyPvpCntSucceed", {chapterId});
    const std::optional<std::int64_t> id = common::template_::wholeNumber(chapterId);
    if (!id) return;
    // To the chapter: the battle tab (in a room its battle view) replaces the workshop and the
    // chapter's point list opens from the chapter list.
    switch_::gotoBattleChapterScene(*id);
}

// ---- Awakening ----------------------------------------------------------------------------------

std::vector<std::int64_t> listedMaterials(const templateRow& row) {
    const std::optional<badgeData::growId> grow = badgeData::growIdOf(row);
    const templateRow* line = grow ? gd::row("growUp", grow->line) : nullptr;
    return line ? common::template_::data::growUp::evolutionOf(*line) : std::vector<std::int64_t>{};
}

// A lock or a team keeps a badge out of every material use, awakening included.
std::vector<std::optional<std::int64_t>> claimsFor(std::int64_t main,
                                                   const std::vector<std::int64_t>& listed) {
    const std::vector<std::int64_t> exploring = grid::exploringIds();
    std::vector<std::int64_t> taken;
    std::vector<std::optional<std::int64_t>> claims;
    for (const std::int64_t tid : listed) {
        std::optional<std::int64_t> claim;
        for (const auto& [owned, record] : data().BadgeList) {
            if (owned == main || whole(record, "tid") != tid) continue;
            if (std::find(taken.begin(), taken.end(), owned) != taken.end()) continue;
            if (std::find(exploring.begin(), exploring.end(), owned) != exploring.end()) continue;
            if (data().badgeLockHash.count(owned) || sort::inTeam(owned)) continue;
            claim = owned;
            break;
        }
        if (claim) taken.push_back(*claim);
        claims.push_back(claim);
    }
    return claims;
}

namespace {

// The ticket chapter asked for: its ticket's stock decides between the wait and the purchase.
void openTicketChapter(const templateRow& chapter) {
    const std::int64_t ticket = chapter.integer("useItem");
    const templateRow* item = gd::row("item", ticket);
    const std::string name = item ? item->text("name") : "";
    for (const std::int64_t rowId : {1, 2}) {
        const templateRow* recover = gd::row("timeRecover", rowId);
        if (!recover || recover->integer("tid") != ticket) continue;
        const auto stock = common::template_::data::timeRecover::project(
            *recover, data().itemList, data().itemRecover, core::getSyncedTime());
        if (stock.count <= 0) {
            alert::create(common::template_::data::timeRecover::notYetText(
                name, stock.secondsToNext.value_or(0)));
            return;
        }
    }
    const std::int64_t id = chapter.id();
    alert::Options options;
    options.okStr = "确认";
    options.cancelStr = "返回";
    options.okFunc = [id] { core::call(logic::interface::buyPveChapter, id); };
    alert::create(common::template_::data::timeRecover::confirmText(name), std::move(options));
}

void goToChapter(std::int64_t id) {
    namespace chapters = common::template_::data::battleChapter;
    const templateRow* chapter = gd::row("battleChapter", id);
    if (!chapter) return;
    if (chapter->integer("type") != chapters::typeKey) {
        onBuyPvpCntSucceed(id);
        return;
    }
    const auto opened = data().pveChapterInfo.find(id);
    const std::optional<double> openedMs =
        opened == data().pveChapterInfo.end() ? std::nullopt
                                              : std::optional<double>(opened->second);
    if (chapters::keyOpen(*chapter, openedMs, core::getSyncedTime())) {
        onBuyPvpCntSucceed(id);
        return;
    }
    openTicketChapter(*chapter);
}

// Where a material can be won: the recommended chapter, asked for, or why there is none.
void recommendFor(std::int64_t tid) {
    const templateRow* material = gd::row("badge", tid);
    if (!material) return;
    const badgeMaterialSource::Recommendation found = badgeMaterialSource::recommend(
        *material, data().UserInfo.pvePointClear(),
        common::template_::data::battleChapter::calendarOf(core::getSyncedTime()));
    if (!found.chapter) {
        alert::create(found.message);
        return;
    }
    const std::int64_t id = found.chapter->id();
    alert::Options options;
    options.okStr = "前往";
    options.cancelStr = "取消";
    options.okFunc = [id] { life().once([id] { goToChapter(id); }, 0); };
    alert::create(badgeMaterialSource::askText(*found.chapter), std::move(options));
}

// The template page of a listed material: a record of that template with nothing gained.
void showTemplate(std::int64_t tid) {
    State& s = state();
    if (!s.this_) return;
    s.this_->setVisible(false);
    if (grid::isOpen() && grid::state().this_) grid::state().this_->setVisible(false);
    const Json record{{"tid", tid},    {"exp", 0},    {"breakTime", 0}, {"limitBreak", 0},
                      {"skillLv", 0},  {"atkAdd", 0}, {"defAdd", 0},    {"hpAdd", 0},
                      {"equipList", Json::array()}};
    const Json page{{"badgeTid", tid},    {"badgeExp", 0},        {"badgeBreakTime", 0},
                    {"badgeSkillLv", 0},  {"badgeInfo", record}};
    badge_info::Opener opener;
    opener.getBadgeInfoByIndex = [](std::int64_t) { return std::nullopt; };
    opener.onCloseBadgeInfo = [] {
        grid::onCloseBadgeInfo();
        if (state().this_) state().this_->setVisible(true);
    };
    badge_info::create(s.parent, page, std::move(opener), false, true, {}, s.onlyWidget);
}

// A material cell of the awakening view: a long press shows the template, a release where it is
// won.
void armMaterialCell(const ui::WidgetPtr& cell, std::int64_t tid) {
    cell->setTouchEnabled(true);
    const auto longDone = std::make_shared<bool>(false);
    const auto start = std::make_shared<platform::engine::Vec2>();
    const std::weak_ptr<ui::Widget> weak = cell;
    cell->addTouchEventListener([longDone, start, weak, tid](ui::TouchEvent event,
                                                           const ui::Touch& touch) {
        const ui::WidgetPtr held = weak.lock();
        if (!held || !state().touchFlag) return;
        if (event == ui::TouchEvent::pushDown) {
            *longDone = false;
            *start = touch.location;
            held->stopAllActions();
            held->runAction(action::sequence(
                {action::delay(kLongPressSeconds), action::callFunc([longDone, tid] {
                     *longDone = true;
                     showTemplate(tid);
                 })}));
        } else if (event == ui::TouchEvent::move) {
            if (std::abs(touch.location.x - start->x) > kLongPressSlop ||
                std::abs(touch.location.y - start->y) > kLongPressSlop)
                held->stopAllActions();
        } else if (event == ui::TouchEvent::releaseUp) {
            held->stopAllActions();
            if (!*longDone) recommendFor(tid);
        } else {
            held->stopAllActions();
        }
    });
}

}  // namespace

void badgetClickUpdate(std::int64_t id) {
    State& s = state();
    const Json* record = recordOf(id);
    const templateRow* row = templateOf(id);
    if (!s.this_ || !record || !row) return;
    if (row->integer("nextBadge") == 0) {
        alert::create("该幻神不能觉醒或已觉醒至顶级");
        return;
    }
    showAlert(false);
    if (hasMain()) removeAll();
    s.claims.clear();
    const ui::WidgetPtr cell = makeCell(id);
    if (const ui::WidgetPtr holder = at("info/main"); cell && holder) {
        holder->addChild(cell);
        cell->setPosition(kCellInHolder);
    }
    badgeMarks::of(id).isDisabled = true;
    s.list.push_back(Slot{id, row->id(), cell});

    const std::int64_t mainExp = whole(*record, "exp");
    const std::vector<std::int64_t> listed = listedMaterials(*row);
    const std::vector<std::optional<std::int64_t>> claimed = claimsFor(id, listed);
    for (std::size_t k = 0; k < listed.size(); ++k) {
        const std::int64_t tid = listed[k];
        const std::optional<std::int64_t> claim = claimed[k];
        if (claim) s.claims.push_back(*claim);
        const templateRow* material = gd::row("badge", tid);
        ui::WidgetPtr materialCell;
        if (const ui::WidgetPtr templ = at("badge_tmp"); templ && material) {
            materialCell = templ->clone();
            materialCell->setName("material_" + std::to_string(tid));
            materialCell->setVisible(true);
            const auto lv = logic::countLv::getBadgeLv(tid, mainExp);
            if (const auto atlas = std::dynamic_pointer_cast<ui::LabelAtlas>(
                    tool::findChild(materialCell, "lv", "LabelAtlas")))
                tool::setAtlasLvPos(tool::findChild(materialCell, "lv_Image"), atlas, lv.lv);
            if (const auto frame = std::dynamic_pointer_cast<ui::ImageView>(
                    tool::findChild(materialCell, "nature_icon")))
                frame->loadTexture(badgeData::elementFrame(material->integer("factions")));
            if (const auto stars = std::dynamic_pointer_cast<ui::LabelAtlas>(
                    tool::findChild(materialCell, "quality_num", "LabelAtlas")))
                stars->setString(std::to_string(material->integer("quality")));
            if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(
                    tool::findChild(materialCell, "badge_tmp")))
                picture->loadTexture(badgeData::circleIcon(*material));
            if (const ui::WidgetPtr grey = tool::findChild(materialCell, "disable_layout"))
                grey->setVisible(!claim);
            armMaterialCell(materialCell, tid);
            if (const ui::WidgetPtr row = at("info/m")) row->addChild(materialCell);
        } else if (!material) {
            core::print("badgeStreng: an awakening material without a template row", tid);
        }
        s.list.push_back(Slot{claim.value_or(0), tid, materialCell});
    }
    refreshGrid(false);
    updateInfo();
    layoutRow();
    logic::event::pushEvent("STRENG_GUIDE_CHANGE");
}

void onEvolution() {
    State& s = state();
    if (!s.this_ || !s.touchFlag || s.view != 2) return;
    if (!hasMain()) {
        alert::create("亲！请至少选择一个需要觉醒的幻神哦！");
        return;
    }
    // Claimed badges that left the list meanwhile are not sent.
    std::erase_if(s.claims, [](std::int64_t id) { return !recordOf(id); });
    if (s.claims.empty()) {
        alert::Options options;
        options.okStr = "打怪去";
        options.cancelStr = "关闭";
        options.okFunc = [] { main::onBattle("releaseUp"); };
        alert::create("亲！该幻神觉醒所需的材料不足哦~是否要去收集材料！", std::move(options));
        return;
    }
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kEvolutionStartBtn));
    Json ids = Json::array();
    for (const std::int64_t id : s.claims) ids.push_back(id);
    logic::badgeRequests::noteBreakThrough(s.list.front().id, s.claims);
    loadingMin::create();
    s.touchFlag = false;
    startWait(true);
    core::call(logic::interface::breakThroughBadge, s.list.front().id, ids);
}

// ---- Automatic choice ---------------------------------------------------------------------------

namespace {

// The materials go; the main badge stays.
void takeMaterialsOut() {
    State& s = state();
    for (std::size_t k = s.list.size(); k-- > 1;) {
        if (s.list[k].obj) s.list[k].obj->removeFromParent();
        badgeMarks::of(s.list[k].id).isDisabled = false;
        s.list.erase(s.list.begin() + static_cast<std::ptrdiff_t>(k));
    }
    refreshGrid(true);
}

// Places the candidates in order as materials, six at most, without the shake.
void placeAll(const std::vector<std::int64_t>& ids) {
    for (const std::int64_t id : ids) {
        if (state().list.size() >= kMaxStrengNum + 1) break;
        place(id, true);
    }
}

// A badge the automatic choice may take: owned, not the main badge, not exploring, not locked.
bool choosable(std::int64_t id) {
    return mainId() != id && !badgeMarks::isExplore(id) && !data().badgeLockHash.count(id);
}

}  // namespace

void onUpdateSelect() {
    State& s = state();
    if (!s.this_ || !s.touchFlag || s.view != 2) return;
    const std::vector<std::int64_t> exploring = grid::exploringIds();
    for (const auto& [id, record] : data().BadgeList) {
        const templateRow* row = templateOf(record);
        if (!row || row->integer("nextBadge") == 0) continue;
        if (std::find(exploring.begin(), exploring.end(), id) != exploring.end()) continue;
        const auto lv = levelOf(record);
        if (lv.lv < baseCapOf(*row)) continue;
        const std::vector<std::int64_t> listed = listedMaterials(*row);
        if (listed.empty()) continue;
        const auto claims = claimsFor(id, listed);
        if (std::all_of(claims.begin(), claims.end(),
                        [](const auto& c) { return c.has_value(); })) {
            badgetClickUpdate(id);
            return;
        }
    }
    alert::create("没有找到符合条件的幻神");
}

void onStrengSelect() {
    State& s = state();
    if (!s.this_ || !s.touchFlag || s.view != 1 || !hasMain()) return;
    const templateRow* main = templateOf(s.list.front().id);
    if (!main) return;
    takeMaterialsOut();
    std::vector<std::int64_t> own, other;
    for (const auto& [id, record] : data().BadgeList) {
        const templateRow* row = templateOf(record);
        if (!row || !choosable(id) || row->integer("badgeType") != badgeData::typeStrengthen)
            continue;
        (row->integer("factions") == main->integer("factions") ? own : other).push_back(id);
    }
    own.insert(own.end(), other.begin(), other.end());
    placeAll(own);
}

void onBreakSelect() {
    State& s = state();
    if (!s.this_ || !s.touchFlag || s.view != 3 || !hasMain()) return;
    const templateRow* main = templateOf(s.list.front().id);
    if (!main) return;
    takeMaterialsOut();
    std::vector<std::int64_t> found;
    for (const auto& [id, record] : data().BadgeList) {
        const templateRow* row = templateOf(record);
        if (!row || !choosable(id) || sort::inTeam(id)) continue;
        if (row->integer("groupId") != main->integer("groupId")) continue;
        found.push_back(id);
    }
    placeAll(found);
}

void onBack(const std::string& event) {
    if (event != "releaseUp") return;
    State& s = state();
    if (!s.this_ || !s.touchFlag) return;
    if (!of::isGuideFinished(kStrengFinish)) {
        alert::create("请先完成「强化幻神引导」");
        return;
    }
    main::hideBadgePanel();
    main::showTopPanel();
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kStrengBackBtn));
    backList::removeList(backHandler());
    if (kit::SubHost** host = std::any_cast<kit::SubHost*>(&s.parentModule); host && *host) {
        kit::closeSub(**host);
        return;
    }
    // The team hub takes its hosted screen back and shows its menu again.
    if (const auto* hub = std::any_cast<::scene::sceneManager::SubWidgetModule*>(&s.parentModule);
        hub && *hub == &team2::subWidget()) {
        team2::createSubWidget(nullptr);
        return;
    }
    // The hub: its middle empties, which plays nothing; the workshop plays its exit first.
    onExit([] { main::createSubWidget(nullptr); });
}

void reset() {
    exit();
    life().exit();
    waitLife().exit();
    subHost().timers.cancelAll();
    subHost().subWidget = nullptr;
    state() = State{};
    log() = {};
    forcedOpen() = false;
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::badgeStreng
