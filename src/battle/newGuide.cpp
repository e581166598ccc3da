/*
 * Runs a scripted battle from a fixed list of steps. startGuideBattle reads the list, builds the
 * battle, installs newGuideHandler as its round handler and guideLinkValidator as the check on
 * links, then replaces the dealt board with scripted tiles. Each call of the handler plays one
 * step through bf.play, and the validator looks up that same step to refuse links outside its
 * cells. Both find their place through one shared State that follows a single battle at a time;
 * for another battle the handler does nothing and the validator applies just the ordinary check.
 */
#include "battle/newGuide.h"
#include "platform/resets.h"

#include <algorithm>

#include "battle/battle.h"
#include "battle/operation.h"
#include "battle/swapLogic.h"
#include "battle/validator.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"

namespace battle::newGuide {

namespace system = common::system::core;
namespace gd = common::template_::gamedata;
using conf::UserAction;

namespace {

// The battle is held weakly, so whoever keeps the pointer from startGuideBattle owns it and this
// state never keeps a battle alive. guideRound counts from 1 and names the step being played: its
// entry is steps[guideRound - 1], and the next one to play is steps[guideRound].
struct State {
    std::weak_ptr<core::battleField> battle;
    std::vector<guideStep> steps;  // step n at index n - 1
    int64_t guideRound = 1;
    // An accepted link does not clear this; it holds the last error tip until another refusal or a
    // new State.
    std::string shownError;
};
State& state() {
    static State s;
    return s;
}

// Gives the state only for the battle being followed. Going through lock() means a destroyed
// battle never matches, even if a new one is placed at the same address.
State* running(const core::battleField& bf) {
    const auto shown = state().battle.lock();
    return shown && shown.get() == &bf ? &state() : nullptr;
}

namespace point = conf::guidePointType;

Json offset(int x, int y) { return Json{{"x", x}, {"y", y}}; }
// The first argument goes to bottom and the second to left, so at(495, 39) is 495 from the bottom
// and 39 from the left.
Json at(int x, int y) { return Json{{"bottom", x}, {"left", y}}; }

// A tip pointing at a board cell, at a fighter's part, or at nothing.
Json cellTip(const char* text, int row, int col, bool noClick = true) {
    return Json{{"tips", text},
                {"pos", at(495, 39)},
                {"pointType", point::swap},
                {"parms",
                 Json{{"pointPos", Json{{"roate", 90},
                                        {"cell", Json{{"row", row}, {"col", col}}},
                                        {"offset", offset(30, -30)}}}}},
                {"closePlay", true},
                {"noClick", noClick}};
}
// roleId has to be an id given out in startGuideBattle: 1 for the badge, 11 and 12 for the
// monsters.
Json roleTip(const char* text, int64_t roleId, int part, bool noClick) {
    return Json{{"tips", text},
                {"pos", at(300, 39)},
                {"pointType", point::player},
                {"parms",
                 Json{{"pointPos", Json{{"roate", 180},
                                        {"roleId", roleId},
                                        {"type", part},
                                        {"offset", offset(0, 60)}}}}},
                {"closePlay", true},
                {"noClick", noClick}};
}
Json plainTip(const char* text) {
    return Json{{"tips", text},          {"pos", at(300, 39)},  {"pointType", point::none},
                {"parms", Json::object()}, {"closePlay", true}, {"noClick", true}};
}
// Fighter parts a tip can point at.
constexpr int hpBar = 1, attackCountdown = 3;

Json stepOf(const char* action) { return Json{{"action", action}}; }

// Accepts [3, 2] as well as {"row": 3, "col": 2}. A missing key reads as null and so fails the
// integer test, like a text or a fraction would; one bad half or a place off the board gives no
// cell at all.
std::optional<conf::Cell> cellOf(const Json& entry) {
    const auto whole = [](const Json& v) -> std::optional<int> {
        if (!v.is_number_integer()) return std::nullopt;
        return static_cast<int>(v.get<int64_t>());
    };
    std::optional<int> row, col;
    if (entry.is_array() && entry.size() == 2) {
        row = whole(entry[0]);
        col = whole(entry[1]);
    } else if (entry.is_object()) {
        row = whole(entry.value("row", Json()));
        col = whole(entry.value("col", Json()));
    }
    if (!row || !col || !conf::onBoard(*row, *col)) return std::nullopt;
    return conf::Cell{*row, *col};
}

// Bad entries are dropped one by one and the others keep their order. A step without the key
// passes null here, which gives an empty list with no message.
std::vector<conf::Cell> cellsOf(const Json& list, int step) {
    std::vector<conf::Cell> cells;
    if (!list.is_array()) return cells;
    for (const Json& entry : list) {
        if (const auto cell = cellOf(entry))
            cells.push_back(*cell);
        else
            system::print("tutorial step", step, ": a cell off the board is left out");
    }
    return cells;
}

bool inside(const std::vector<conf::Cell>& cells, const swapLogic::Pos& pos) {
    return std::find(cells.begin(), cells.end(), conf::Cell{pos.row, pos.col}) != cells.end();
}

// The link check of the tutorial: at a step that names bright cells, a link that leaves them is
// refused as well (the board only dims the other cells, and such a link would break the script).
// A refusal at such a step shows the step's error tip, which the tutorial keeps as its own state
// (the battle is not changed).
core::Refusal guideLinkValidator(const core::battleField& bf, int64_t teamId,
                                 const core::battleAction& move) {
    State* guide = running(bf);
    const guideStep* step = nullptr;
    // While step 6 is played guideRound is 6 and its entry is steps[5]. The range test also covers
    // an empty step list, where there is no entry to take.
    if (guide && guide->guideRound >= 1 && guide->guideRound <= static_cast<int64_t>(guide->steps.size()))
        step = &guide->steps[static_cast<size_t>(guide->guideRound - 1)];
    // An empty move is left to the ordinary check alone: a refusal of it shows no error tip and
    // leaves shownError as it was.
    const bool bright = step && step->action == "swapConnect" && !move.list.empty();
    // The ordinary rules come first, so the bright cells can only add a refusal and never let
    // through a link that these rules turn down.
    core::Refusal refused = validator::swapValidator(bf, teamId, move);
    if (!refused && bright)
        for (const swapLogic::Pos& pos : move.list)
            if (!inside(step->brightCell, pos)) {
                refused = "the link leaves the step's bright cells";
                break;
            }
    if (refused && bright) {
        guide->shownError = step->errorTips;
        system::print(step->errorTips);
    }
    return refused;
}

// The scripted fill: one queue per row, handed out from the highest column down.
std::vector<swapLogic::scriptRow> boardScript() {
    // These queues and the cells named in stepTable depend on each other. A changed tile here, or
    // a changed link there, shifts what later links find on the board, so the two have to be
    // edited together.
    std::vector<int> row3 = {3, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3};
    std::vector<int> row4 = {1, 3, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    return {{{1}, 1}, {{2, 2, 2, 2, 2, 2}, 1}, {row3, 1}, {row4, 1},
            {{2, 2, 2, 2, 2, 2, 2}, 1}, {{1}, 1}};
}

}  // namespace

const Json& stepTable() {
    // Built once, on the first call; later calls return the same object.
    static const Json table = [] {
        Json steps = Json::array();
        // Without a tip the tipInfo key is left out entirely, and readSteps then leaves the step's
        // tip empty.
        const auto add = [&](Json step, std::optional<Json> tip = std::nullopt) {
            if (tip) step["tipInfo"] = *tip;
            steps.push_back(std::move(step));
        };
        // In each link step minConnect equals the number of bright cells (3, 7, 5 and 6). With the
        // bright cell check this asks the player to link all of them, which keeps the following
        // refills on script.
        const auto connect = [](Json bright, int minConnect, const char* error) {
            Json s = stepOf("swapConnect");
            s["brightCell"] = std::move(bright);
            s["minConnect"] = minConnect;
            s["errorTips"] = error;
            return s;
        };
        Json anim = stepOf("pointAnim");
        // The handler never plays this first step, because it starts at steps[1]. The same number
        // is given to the battle as startPointAnim, so the two should be changed together.
        anim["id"] = 20;
        add(anim);                                                                  // 1
        add(stepOf("tips"), cellTip("连接三个或更多相同的元素，就能获得力量", 3, 4));  // 2
        Json cpu = stepOf("cpuConnect");
        // The same three cells are the bright cells of step 6, where the player repeats this link.
        cpu["list"] = Json::array({Json{{"row", 3}, {"col", 2}}, Json{{"row", 3}, {"col", 3}},
                                   Json{{"row", 3}, {"col", 4}}});
        add(cpu);                                                                   // 3
        add(stepOf("playerAction"));                                                // 4
        add(stepOf("monsterAction"));                                               // 5
        add(connect(Json::array({{3, 2}, {3, 3}, {3, 4}}), 3, "至少需要连接三个元素"),
            cellTip("现在轮到你了，连接这些元素", 3, 2, false));                     // 6
        add(stepOf("playerAction"));                                                // 7
        add(stepOf("monsterAction"));                                               // 8
        add(stepOf("tips"), plainTip("做得好！接下来学习新的内容"));                  // 9
        add(stepOf("pointRole"),
            roleTip("这是怪物的血量，血量为空时怪物就会被消灭", 11, hpBar, true));       // 10
        // Three cells of row 3 and four of row 4 make the minimum of 7.
        add(connect(Json::array({{3, 2}, {3, 3}, {3, 4}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}), 7,
                    "请连接所有的木元素"),
            cellTip("连接的元素越多，攻击就越强", 4, 2, false));                     // 11
        add(stepOf("playerAction"));                                                // 12
        add(stepOf("monsterAction"));                                               // 13
        add(stepOf("tips"), plainTip("你消灭了第一个怪物！小心，更多的敌人就要来了"));  // 14
        add(stepOf("pointRole"),
            roleTip("这是怪物的攻击倒计时，到0时它就会攻击", 11, attackCountdown, true));  // 15
        add(stepOf("pointRole"),
            roleTip("血条的颜色就是元素，没有连接自己元素的伙伴不会攻击", 1, hpBar, false));  // 16
        add(stepOf("tips"), plainTip("没有三个木元素了，连接其他元素来换来新的元素"));    // 17
        add(connect(Json::array({{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}), 5,
                    "请连接所有的水元素"),
            cellTip("连接这五个水元素", 3, 1, false));                               // 18
        add(stepOf("playerAction"));                                                // 19
        add(stepOf("monsterAction"));                                               // 20
        add(connect(Json::array({{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}}), 6,
                    "请连接所有的木元素"),
            cellTip("新的木元素来了，现在结束战斗吧", 3, 1, false));                  // 21
        add(stepOf("playerAction"));                                                // 22
        add(stepOf("battleEnd"));                                                   // 23
        Json closing = stepOf("pointAnim");
        closing["id"] = 21;
        add(closing);                                                               // 24
        Json leave = stepOf("leaveScene");
        leave["id"] = 1;
        add(leave);                                                                 // 25
        return steps;
    }();
    return table;
}

// Each entry yields exactly one step, readable or not, because the script is followed by position:
// if entry 3 were dropped, step 4 would be played as step 3.
std::vector<guideStep> readSteps(const Json& table) {
    std::vector<guideStep> steps;
    if (!table.is_array()) return steps;
    int number = 0;
    for (const Json& entry : table) {
        ++number;
        guideStep step;
        // The object test has to come first, since value() works only on objects.
        if (!entry.is_object() || !entry.value("action", Json()).is_string()) {
            system::print("tutorial step", number, "does not read: it only moves the script on");
            steps.push_back(step);
            continue;
        }
        step.action = entry["action"].get<std::string>();
        // A field that is missing or of the wrong type keeps its default from guideStep, here 0,
        // and the rest of the step is still read.
        if (entry.value("id", Json()).is_number_integer()) step.id = entry["id"].get<int64_t>();
        step.list = cellsOf(entry.value("list", Json()), number);
        step.brightCell = cellsOf(entry.value("brightCell", Json()), number);
        if (entry.value("minConnect", Json()).is_number_integer())
            step.minConnect = static_cast<int>(entry["minConnect"].get<int64_t>());
        if (entry.value("errorTips", Json()).is_string())
            step.errorTips = entry["errorTips"].get<std::string>();
        if (entry.contains("tipInfo") && entry["tipInfo"].is_object())
            step.tipInfo = entry["tipInfo"];
        steps.push_back(std::move(step));
    }
    return steps;
}

std::shared_ptr<core::battleField> startGuideBattle(bool needView) {
    random::Sequence sequence;
    // Fixed seeds make the random draws the same in each run, which the script relies on.
    core::setRandomSeq(sequence, std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9});
    std::vector<guideStep> steps = readSteps(stepTable());

    const auto* badge = gd::row("badge", 3001);
    const auto* experience = gd::row("badgeExp", 1);
    if (badge == nullptr || experience == nullptr) {
        system::print("tutorial battle refused: no badge 3001 or no first experience row");
        return nullptr;
    }
    // The badge's experience is the first level row scaled by the badge's own factor: a row of 100
    // and a factor of 2 would give 200.
    const int64_t exp = experience->integer("exp") * badge->integer("expchange");
    std::array<role::teamData, 2> sides;
    sides[0].members[2] = Json{{"badge", Json{{"id", 1},
                                              {"tid", 3001},
                                              {"exp", exp},
                                              {"skillLv", 0},
                                              {"limitBreak", 0},
                                              {"breakTime", 0},
                                              {"atkAdd", 0},
                                              {"defAdd", 0},
                                              {"hpAdd", 0},
                                              {"equipList", Json::array()}}}};
    const auto monster = [](int64_t tid, int64_t id) {
        return Json{{"isMonster", true}, {"tid", tid}, {"lv", 1},
                    {"lv2", 1},          {"limitGod", 0}, {"id", id}};
    };
    // Steps 10 and 15 point at id 11. Step 15 comes after the tip that the first monster is gone,
    // so 11 has to be the one that outlives 12.
    sides[1].members[0] = monster(2002, 11);
    sides[1].members[1] = monster(2001, 12);
    // Each pair is a side and a template id, and repeats the badge and the two monsters set above.
    const std::vector<role::animEntry> animList{{1, 3001}, {2, 2002}, {2, 2001}};
    core::battleSetup setup;
    setup.normalBgm = "02";
    setup.sceneMap = "7";
    setup.processTotal = 1;
    auto bf = core::init(std::nullopt, sides, 1, needView, animList, setup, std::move(sequence));
    // Returning here, before the shared state is touched, leaves a tutorial that is already
    // running as it was.
    if (!bf) return nullptr;

    bf->selfTeamId = 1;
    bf->noAuto = true;
    bf->startPointAnim = 20;
    bf->endRoundHandler = newGuideHandler;
    bf->battleEndCallBack = nullptr;
    bf->leaveSceneCallBack = nullptr;
    // The handler reads the id of actionTeam at each step, so this must be set before its first
    // call. It points into the battle itself and lives as long as it does.
    bf->actionTeam = &bf->team1;
    bf->timeCounter = false;
    bf->actionRound = true;
    bf->superChainOpen = false;
    bf->hostSkillOpen = false;
    bf->noExit = true;
    bf->normalBgm = "02";
    bf->sceneMap = "7";
    // Replaces the entry for the swap action, so links in this battle pass through
    // guideLinkValidator and are carried out by guideSwapOp.
    bf->moveList[static_cast<size_t>(conf::code(UserAction::swap))] =
        core::moveKind{UserAction::swap, guideLinkValidator, operation::guideSwapOp};

    // A fresh State puts guideRound back to 1 and clears the old error text. Until the battle is
    // stored on the next line, running() matches nothing.
    state() = State{};
    state().battle = bf;
    state().steps = std::move(steps);

    // The set-up dealt an ordinary board from the sequence; the script replaces it.
    bf->swapData = swapLogic::swapData{};
    // The script must be in place before reSetData, which lays the board from swapData.
    bf->swapData.initSwapdata = boardScript();
    swapLogic::reSetData(bf->board, bf->swapData);
    return bf;
}

// Slots count from 1 and may be empty. Id 11, for instance, is not found in team1 and comes from
// team2.
core::battleRole* findGuideRole(core::battleField& bf, int64_t id) {
    for (core::team* side : {&bf.team1, &bf.team2})
        for (int i = 1; i <= role::slotCount; ++i)
            if (core::battleRole* fighter = role::slot(*side, i))
                if (fighter->id == id) return fighter;
    return nullptr;
}

// Plays the step after guideRound: the first call finds 1 and plays steps[1], which is step 2.
// With 25 steps the last call finds 24 and plays steps[24]; further calls find 25 and return at
// once.
void newGuideHandler(core::battleField& bf, const std::string&) {
    State* guide = running(bf);
    if (guide == nullptr || guide->guideRound >= static_cast<int64_t>(guide->steps.size())) return;
    // The reference survives a nested call of this handler, which moves guideRound but not the
    // vector. Replacing the State while a step is being played would leave it dangling.
    const guideStep& step = guide->steps[static_cast<size_t>(guide->guideRound)];
    ++guide->guideRound;  // counted first: the step's own pushes may bring the next rest
    if (step.tipInfo) {
        // Works on a copy, so the error text is added to what the view receives and the stored
        // step stays unchanged.
        Json tip = *step.tipInfo;
        if (step.action == "swapConnect") tip["errorTips"] = step.errorTips;
        view::guideTips(bf.play, tip);
    }
    const int64_t own = bf.actionTeam->id;
    if (step.action == "pointAnim") {
        view::pointAnim(bf.play, step.id);
        view::getNextAction(bf.play);
    } else if (step.action == "cpuConnect") {
        // The computer's link is shown with touch turned off for the player's side. Like
        // swapConnect, this branch does not push getNextAction itself, unlike the tip and
        // animation steps.
        core::waitSwapFlag(bf, 1);
        view::swapTouchStatus(bf.play, own, false);
        view::panelVisable(bf.play, 1, true);
        view::cpuSelectEffect(bf.play, step.list, false, true, std::nullopt);
    } else if (step.action == "playerAction") {
        operation::onGuideSwapEnd(bf, bf.team1, true);
    } else if (step.action == "monsterAction") {
        battle::monsterAction(bf);
        // Runs after monsterAction, so the countdowns shown are those it leaves behind. A monster
        // with actionRound 3 and waitRound 1 shows 2; empty slots are skipped.
        for (int i = 1; i <= role::slotCount; ++i)
            if (core::battleRole* monster = role::slot(bf.team2, i))
                view::actionRoundChange(bf.play, monster->id,
                                        monster->actionRound - monster->waitRound, -1);
    } else if (step.action == "swapConnect") {
        // Set before touch is turned on, so the step's own minimum already holds when the player
        // can start a link.
        bf.swapData.minConnect = step.minConnect;
        core::waitSwapFlag(bf, 1);
        view::swapTouchStatus(bf.play, own, true);
        view::panelVisable(bf.play, 1, true);
        view::swapAndConnect(bf.play, step.brightCell);
        view::swapAndConnect(bf.play, std::nullopt, true);
    } else if (step.action == "battleEnd") {
        // The order of these calls is the order of the ending: what was gathered is collected
        // first, for both sides in the case of magic points, then comes the victory effect with a
        // delay on either side. The closing getNextAction leads on to step 24.
        view::collectItem(bf.play);
        view::collectMagicPoint(bf.play, 1);
        view::collectMagicPoint(bf.play, 2);
        view::collectGold(bf.play);
        view::nextActionDelay(bf.play, 0.5);
        view::VictoryEffect(bf.play);
        view::nextActionDelay(bf.play, 0.5);
        view::getNextAction(bf.play);
    } else if (step.action == "leaveScene") {
        // Ends the script, so no next action is asked for.
        view::leaveScene(bf.play, step.id);
    } else {  // "tips", "pointRole" and anything else
        // A step that readSteps could not read has an empty action and lands here, which is how it
        // moves the script on without showing anything.
        view::getNextAction(bf.play);
    }
}

// Returns 0 for a battle that is not being followed, which stays distinct from the 1 of a tutorial
// that has just started.
int64_t guideRound(const core::battleField& bf) {
    const State* guide = running(bf);
    return guide ? guide->guideRound : 0;
}

// The static empty text gives the reference something lasting to point at when no tutorial runs.
// Otherwise it refers to the shared state, so its text changes with the next refused bright link
// or reset.
const std::string& shownError(const core::battleField& bf) {
    static const std::string none;
    const State* guide = running(bf);
    return guide ? guide->shownError : none;
}

// Forgets the followed battle without ending it. If that battle lives on, its handler does nothing
// more and its links meet only the ordinary check.
void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace battle::newGuide
