// The catalogue of view commands: one small payload struct per command kind, holding the fields
// that the battle scene and the headless walk read, under their exact names (some kinds carry
// the fighter as `roleid`, others as `roleId`), and the JSON form of a command for traces and
// golden tests. Every field is optional: an argument that a pusher's caller leaves out is absent
// from the command. The play list and the pushers are in battle/view.h.
#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/conf.h"
#include "platform/json.h"

namespace battle::view {

using Kind = conf::BATTLE_ACTION_TYPE;

using Id = std::optional<int64_t>;      // a fighter or team id, a count, a round
using Num = std::optional<double>;      // a time, an amount, a fraction
using Flag = std::optional<bool>;
using Text = std::optional<std::string>;
using Value = std::optional<Json>;      // a table row, a record, or a value of open type
using IdList = std::optional<std::vector<int64_t>>;
using CellList = std::optional<std::vector<conf::Cell>>;  // a path: [{"row":r,"col":c}, ...]
using Pos = std::optional<conf::Cell>;

// Writes the present fields of a payload into a JSON object, in the order they are named. A whole
// number held as a double is written as an integer (5, not 5.0), as every driver reads numbers.
class FieldWriter {
public:
    // The writer keeps a reference to the caller's JSON object and copies nothing, so that object
    // must outlive the writer. Payload structs receive the writer by reference and call it once
    // for each field they have.
    explicit FieldWriter(Json& out) : out_(out) {}
    // The overload is picked by the declared type of the field, so an Id binds here exactly. That
    // exact match matters: a std::optional of one arithmetic type converts implicitly to a
    // std::optional of another, so an Id could also be turned into a Num or a Flag. With this
    // overload gone, a call with an Id would no longer have one clear target.
    void operator()(const char* name, const Id& value);
    void operator()(const char* name, const Num& value);
    void operator()(const char* name, const Flag& value);
    void operator()(const char* name, const Text& value);
    // Absent and null are different states here. An empty optional is an absent field, while an
    // optional that holds a JSON null is present. A caller that wants the field left out must
    // leave the optional empty rather than store null in it.
    void operator()(const char* name, const Value& value);
    void operator()(const char* name, const IdList& value);
    void operator()(const char* name, const CellList& value);
    void operator()(const char* name, const Pos& value);

private:
    Json& out_;
};

// A number as the JSON form writes it: whole numbers as integers, NaN and infinities as null.
Json numberJson(double value);

namespace cmd {

// A kind that carries no fields of its own.
template <Kind K>
struct Plain {
    // The kind is part of the type, so each alias made from Plain is a distinct type, and two
    // aliases given the same kind would be one and the same type. Like the hand-written structs it
    // offers a static `kind`, which the Payload constructor and payloadOf both read from the type.
    static constexpr Kind kind = K;
    // It writes nothing, but it has to exist: detail::writePayloadFields calls `fields` on
    // whatever struct it is instantiated for, and Payload instantiates it for each struct it
    // accepts.
    void fields(FieldWriter&) const {}
};

// ---- flow, rounds and waiting ----
using getNextAction = Plain<Kind::getNextAction>;
// The pattern for the kinds with fields: a static `kind`, optional members, and a `fields` that
// hands each member to the writer under its name. A new member has to be added in both places. If
// the call in `fields` is forgotten the code still compiles and the battle scene can read the
// member, but it is lacking from the JSON form.
struct nextActionDelay {
    static constexpr Kind kind = Kind::nextActionDelay;
    // The struct has no constructor, so it stays an aggregate: a pusher can initialize the members
    // it has and the others start as empty optionals. Initializers follow the declaration order,
    // so moving members around changes the meaning of positional ones.
    Num delay{};
    void fields(FieldWriter& f) const { f("delay", delay); }
};
using endRound = Plain<Kind::endRound>;
struct roundChange {
    static constexpr Kind kind = Kind::roundChange;
    Id round{};  // rounds finished
    void fields(FieldWriter& f) const { f("round", round); }
};
using syncEvent = Plain<Kind::syncEvent>;
struct waitAllAction {
    static constexpr Kind kind = Kind::waitAllAction;
    Id teamId{};
    void fields(FieldWriter& f) const { f("teamId", teamId); }
};
// This one sits right at the inline limit. With the usual 16-byte std::optional of an eight-byte
// number, two members make 32 bytes, which equals detail::inlinePayloadBytes, so the struct is
// held inside the command. One more Id or Num would make it 48 bytes and give each pushed command
// an allocation.
struct waitForSwap {
    static constexpr Kind kind = Kind::waitForSwap;
    Id teamId{};
    Num second{};
    void fields(FieldWriter& f) const { f("teamId", teamId); f("second", second); }
};
using waitPlayerSkill = Plain<Kind::waitPlayerSkill>;
using waitForOppoFinish = Plain<Kind::waitForOppoFinish>;
struct roundActionStart {
    static constexpr Kind kind = Kind::roundActionStart;
    Flag self{};
    Id teamId{};
    Num second{};
    // A std::string is not trivially copyable, so a Text member sends the whole struct to the
    // shared block whatever its size. The same holds for the kinds with an IdList or a CellList.
    Text img{};
    void fields(FieldWriter& f) const {
        f("self", self); f("teamId", teamId); f("second", second); f("img", img);
    }
};
using stopRoundTimeCount = Plain<Kind::stopRoundTimeCount>;
using showLoseSelect = Plain<Kind::showLoseSelect>;
using bossComming = Plain<Kind::bossComming>;
// Size alone can rule out inline storage: the three members are plain numbers, but at 16 bytes
// each they come to 48, above the limit of 32, so this payload is allocated once and shared by the
// copies of its command.
struct updatePvePrecent {
    static constexpr Kind kind = Kind::updatePvePrecent;
    Id from{}, to{}, total{};
    void fields(FieldWriter& f) const { f("from", from); f("to", to); f("total", total); }
};
using battleEnd = Plain<Kind::battleEnd>;
struct missionCompleted {
    static constexpr Kind kind = Kind::missionCompleted;
    // A Flag has three states: absent, false and true. Testing the optional itself only asks
    // whether it is present, so `if (p->effect)` also passes for a present false. Code that wants
    // the value has to dereference it or use value_or.
    Flag effect{};
    void fields(FieldWriter& f) const { f("effect", effect); }
};
struct missionFailed {
    static constexpr Kind kind = Kind::missionFailed;
    Text img{};
    void fields(FieldWriter& f) const { f("img", img); }
};
// The member has the same name as the struct, which C++ allows only while the struct declares no
// constructor of its own. Giving this struct one would stop it from compiling; `hit` and `lottery`
// are bound in the same way. Inside `fields`, the plain name means the member, not the type.
struct log {
    static constexpr Kind kind = Kind::log;
    Text log{};
    Num time{};
    Id color{};
    void fields(FieldWriter& f) const { f("log", log); f("time", time); f("color", color); }
};
struct playEffect {
    static constexpr Kind kind = Kind::playEffect;
    Text effect{};
    void fields(FieldWriter& f) const { f("effect", effect); }
};

// ---- fighters, hits and damage ----
struct run {
    static constexpr Kind kind = Kind::run;
    Id roleid{}, targetid{};
    Num start{};
    Flag back{}, skillRun{};
    void fields(FieldWriter& f) const {
        f("roleid", roleid); f("targetid", targetid); f("start", start); f("back", back);
            f("skillRun", skillRun);
    }
};
struct preAttack {
    static constexpr Kind kind = Kind::preAttack;
    Id roleid{};
    Num frame{}, animScale{};
    Flag skill{};
    void fields(FieldWriter& f) const {
        f("roleid", roleid); f("frame", frame); f("animScale", animScale); f("skill", skill);
    }
};
struct endAttack {
    static constexpr Kind kind = Kind::endAttack;
    Id roleid{};
    Num animScale{};
    void fields(FieldWriter& f) const { f("roleid", roleid); f("animScale", animScale); }
};
struct beHurt {
    static constexpr Kind kind = Kind::beHurt;
    Id roleid{};
    Value hurtAnim{};
    Num start{};
    Value noAnim{};  // true for no hurt pose; emitters also pass false or a sound name
    Id hurtCnt{};
    void fields(FieldWriter& f) const {
        f("roleid", roleid); f("hurtAnim", hurtAnim); f("start", start); f("noAnim", noAnim);
            f("hurtCnt", hurtCnt);
    }
};
// With this many optionals the struct is well past the inline limit, so it lives in one shared
// block. Copying such a command raises a reference count and leaves the fields where they are,
// which also means that all copies see the same struct; it is reached only as const.
struct redeceHp {
    static constexpr Kind kind = Kind::redeceHp;
    Id roleid{};
    Num hp{}, roundHurt{};
    Id attackerId{};
    Num from{}, to{};
    Id factions{};
    Flag notCreateHurt{};
    Num start{}, time{}, hit{};
    Value superHit{};
    void fields(FieldWriter& f) const {
        f("roleid", roleid); f("hp", hp); f("roundHurt", roundHurt); f("attackerId", attackerId);
            f("from", from); f("to", to); f("factions", factions);
            f("notCreateHurt", notCreateHurt); f("start", start); f("time", time); f("hit", hit);
            f("superHit", superHit);
    }
};
struct die {
    static constexpr Kind kind = Kind::die;
    Id roleid{};
    Num start{};
    void fields(FieldWriter& f) const { f("roleid", roleid); f("start", start); }
};
struct revive {
    static constexpr Kind kind = Kind::revive;
    Id roleid{};
    Num start{}, total{};
    void fields(FieldWriter& f) const {
        f("roleid", roleid); f("start", start); f("total", total);
    }
};
struct dodge {
    static constexpr Kind kind = Kind::dodge;
    // Spelled `roleId` here but `roleid` in the neighbouring `die`, `revive` and `parry`. JSON
    // keys are case-sensitive, so a reader that looks for the wrong spelling finds no field
    // instead of getting an error. In C++ the wrong spelling fails to compile, which also means
    // that a template over several fighter kinds cannot use one member name for them all.
    Id roleId{};
    Num start{};
    void fields(FieldWriter& f) const { f("roleId", roleId); f("start", start); }
};
struct parry {
    static constexpr Kind kind = Kind::parry;
    Id roleid{};
    Num start{}, hp{};
    void fields(FieldWriter& f) const { f("roleid", roleid); f("start", start); f("hp", hp); }
};
struct damageEffect {
    static constexpr Kind kind = Kind::damageEffect;
    Id hurterId{}, attackerId{}, factions{};
    Num hurt{}, endHurt{};
    void fields(FieldWriter& f) const {
        f("hurterId", hurterId); f("attackerId", attackerId); f("factions", factions);
            f("hurt", hurt); f("endHurt", endHurt);
    }
};
struct hitEffect {
    static constexpr Kind kind = Kind::hitEffect;
    Id roleId{};
    Num hit{};
    void fields(FieldWriter& f) const { f("roleId", roleId); f("hit", hit); }
};
struct hpChangeEffect {
    static constexpr Kind kind = Kind::hpChangeEffect;
    Id roleId{};
    Num oldPercent{}, newPercent{};
    void fields(FieldWriter& f) const {
        f("roleId", roleId); f("oldPercent", oldPercent); f("newPercent", newPercent);
    }
};
struct damDesEffect {
    static constexpr Kind kind = Kind::damDesEffect;
    Id roleId{};
    void fields(FieldWriter& f) const { f("roleId", roleId); }
};
struct bloodEffect {
    static constexpr Kind kind = Kind::bloodEffect;
    Id teamId{};
    void fields(FieldWriter& f) const { f("teamId", teamId); }
};
struct changeSp {
    static constexpr Kind kind = Kind::changeSp;
    Id roleid{};
    Num sp{};
    void fields(FieldWriter& f) const { f("roleid", roleid); f("sp", sp); }
};
struct addMp {
    static constexpr Kind kind = Kind::addMp;
    Id teamId{};
    Value main{};
    Num nowMp{};
    void fields(FieldWriter& f) const { f("teamId", teamId); f("main", main); f("nowMp", nowMp); }
};
struct actionRoundChange {
    static constexpr Kind kind = Kind::actionRoundChange;
    // Inside this struct `roundChange` is the member and hides the payload type cmd::roundChange.
    // Code added here that needs the type has to write it with its namespace.
    Id roleId{}, round{}, roundChange{};
    void fields(FieldWriter& f) const {
        f("roleId", roleId); f("round", round); f("roundChange", roundChange);
    }
};
struct selectTarget {
    static constexpr Kind kind = Kind::selectTarget;
    // The 0 is a value, not an absence: a command with roleId 0 has the field present, while an
    // empty optional leaves it out. Test for presence first and for 0 second, or "no target" and
    // "not given" become one case.
    Id teamId{}, roleId{};  // roleId 0 for none
    void fields(FieldWriter& f) const { f("teamId", teamId); f("roleId", roleId); }
};
using lastKillEffect = Plain<Kind::lastKillEffect>;
using VictoryEffect = Plain<Kind::VictoryEffect>;
using loseEffect = Plain<Kind::loseEffect>;

// ---- skills ----
struct preSkill {
    static constexpr Kind kind = Kind::preSkill;
    Id roleid{};
    Num start{}, speed{};
    Id skillres{};  // pose 1 attack, 2 skill, 3 special skill
    Text sound{};
    void fields(FieldWriter& f) const {
        f("roleid", roleid); f("start", start); f("speed", speed); f("skillres", skillres);
            f("sound", sound);
    }
};
struct endSkill {
    static constexpr Kind kind = Kind::endSkill;
    Id roleid{};
    Num start{}, speed{};
    void fields(FieldWriter& f) const {
        f("roleid", roleid); f("start", start); f("speed", speed);
    }
};
struct skillNameEffect {
    static constexpr Kind kind = Kind::skillNameEffect;
    Id roleId{};
    Text name{};
    void fields(FieldWriter& f) const { f("roleId", roleId); f("name", name); }
};
struct skillStartEffect {
    static constexpr Kind kind = Kind::skillStartEffect;
    Id roleid{};
    Value skillName{};
    void fields(FieldWriter& f) const { f("roleid", roleid); f("skillName", skillName); }
};
struct onSkillActionEffect {
    static constexpr Kind kind = Kind::onSkillActionEffect;
    // The order is skillId, then roleId, while `skillHurtAnim` just below puts roleId first. Both
    // members are Ids, so positional initializers in the wrong order compile and silently exchange
    // the two numbers. Naming the members at the push avoids this.
    Id skillId{}, roleId{};
    void fields(FieldWriter& f) const { f("skillId", skillId); f("roleId", roleId); }
};
struct skillHurtAnim {
    static constexpr Kind kind = Kind::skillHurtAnim;
    Id roleId{}, animId{};
    void fields(FieldWriter& f) const { f("roleId", roleId); f("animId", animId); }
};
struct specialPng {
    static constexpr Kind kind = Kind::specialPng;
    Id roleId{};
    Text png{};
    void fields(FieldWriter& f) const { f("roleId", roleId); f("png", png); }
};
using stopUserSkill = Plain<Kind::stopUserSkill>;
struct selectSwapPos {
    static constexpr Kind kind = Kind::selectSwapPos;
    Id teamId{};
    Text propName{};  // "blow", "selectChange", "changTo" or "burst"
    Value tpl{};
    void fields(FieldWriter& f) const {
        f("teamId", teamId); f("propName", propName); f("tpl", tpl);
    }
};
using endSelectSwapPos = Plain<Kind::endSelectSwapPos>;
struct markOne {
    static constexpr Kind kind = Kind::markOne;
    Id roleId{};
    Pos pos{};
    void fields(FieldWriter& f) const { f("roleId", roleId); f("pos", pos); }
};
struct hostSkill {
    static constexpr Kind kind = Kind::hostSkill;
    Id teamId{};
    void fields(FieldWriter& f) const { f("teamId", teamId); }
};
using startHostSkillShow = Plain<Kind::startHostSkillShow>;
using playerSkillEnd = Plain<Kind::playerSkillEnd>;

// ---- board, links and super action ----
struct panelVisable {
    static constexpr Kind kind = Kind::panelVisable;
    Id teamId{};
    Flag flag{};
    void fields(FieldWriter& f) const { f("teamId", teamId); f("flag", flag); }
};
struct swapTouchStatus {
    static constexpr Kind kind = Kind::swapTouchStatus;
    Id teamId{};
    Flag flag{};
    void fields(FieldWriter& f) const { f("teamId", teamId); f("flag", flag); }
};
struct updateSwapData {
    static constexpr Kind kind = Kind::updateSwapData;
    Flag noDrop{};
    void fields(FieldWriter& f) const { f("noDrop", noDrop); }
};
using swapChangeEffect = Plain<Kind::swapChangeEffect>;
struct startMoveEffect {
    static constexpr Kind kind = Kind::startMoveEffect;
    Id teamId{};
    // An empty list and an absent list differ: an optional that holds a vector with no elements is
    // present, and only an empty optional is left out of the JSON form. A reader must check the
    // optional before it walks the vector.
    IdList roleList{};
    Flag actionSwap{};
    void fields(FieldWriter& f) const {
        f("teamId", teamId); f("roleList", roleList); f("actionSwap", actionSwap);
    }
};
struct startSuperMoveEffect {
    static constexpr Kind kind = Kind::startSuperMoveEffect;
    Id teamId{};
    IdList roleList{};
    void fields(FieldWriter& f) const { f("teamId", teamId); f("roleList", roleList); }
};
using swapComing = Plain<Kind::swapComing>;
using clearSwapEffect = Plain<Kind::clearSwapEffect>;
struct cpuSelectEffect {
    static constexpr Kind kind = Kind::cpuSelectEffect;
    CellList list{};
    Flag super{}, noEnd{};
    Num delay{};
    void fields(FieldWriter& f) const {
        f("list", list); f("super", super); f("noEnd", noEnd); f("delay", delay);
    }
};
struct setSwapCnt {
    static constexpr Kind kind = Kind::setSwapCnt;
    Id teamId{}, cnt{}, add{};
    void fields(FieldWriter& f) const { f("teamId", teamId); f("cnt", cnt); f("add", add); }
};
using swapCntManual = Plain<Kind::swapCntManual>;
struct startSuperAction {
    static constexpr Kind kind = Kind::startSuperAction;
    Id teamId{};
    void fields(FieldWriter& f) const { f("teamId", teamId); }
};
struct superTimeCounter {
    static constexpr Kind kind = Kind::superTimeCounter;
    Id teamId{};
    Num second{};
    void fields(FieldWriter& f) const { f("teamId", teamId); f("second", second); }
};
struct afterSuperSwap {
    static constexpr Kind kind = Kind::afterSuperSwap;
    // Being a present value, -1 does appear in the JSON form, so a reader has to handle it before
    // using the field as a count; an absent field is a third case beside it.
    Id cnt{};  // -1 when none is counted
    void fields(FieldWriter& f) const { f("cnt", cnt); }
};
using endSuperSwap = Plain<Kind::endSuperSwap>;
struct updateSuperChainCount {
    static constexpr Kind kind = Kind::updateSuperChainCount;
    Id teamId{};
    // A Num, although `setSwapCnt` holds its count as an Id. In the JSON form the two look alike,
    // since 3.0 is written as 3, so a trace does not show which type the member has. C++ readers
    // get a double here.
    Num count{};
    void fields(FieldWriter& f) const { f("teamId", teamId); f("count", count); }
};
struct setSpBtnStatus {
    static constexpr Kind kind = Kind::setSpBtnStatus;
    Flag flag{};
    void fields(FieldWriter& f) const { f("flag", flag); }
};

// ---- buffs ----
struct addBuff {
    static constexpr Kind kind = Kind::addBuff;
    Id roleid{};
    // Text in the buff kinds, while `flag` in `panelVisable`, `swapTouchStatus` and
    // `setSpBtnStatus` is a Flag. The shared name does not mean a shared type, so a driver has to
    // know the action before it interprets this key.
    Text flag{};  // "role", "team" or "battle"
    Value buff{};
    Id buffId{};
    void fields(FieldWriter& f) const {
        f("roleid", roleid); f("flag", flag); f("buff", buff); f("buffId", buffId);
    }
};
struct removeBuff {
    static constexpr Kind kind = Kind::removeBuff;
    Id roleid{};
    Text flag{};
    Id buffId{};
    void fields(FieldWriter& f) const { f("roleid", roleid); f("flag", flag); f("buffId", buffId); }
};
// Storage is chosen from the type and not from what a given command holds. The optional `buff`
// takes its room in the struct even when it is empty, so leaving it out shortens the JSON form but
// does not change where the payload lives.
struct buffEffect {
    static constexpr Kind kind = Kind::buffEffect;
    Id roleid{};
    Value buff{};  // every caller leaves it out
    void fields(FieldWriter& f) const { f("roleid", roleid); f("buff", buff); }
};
struct buffRoundChange {
    static constexpr Kind kind = Kind::buffRoundChange;
    Id roleId{};  // the holder's id (a record here would be a copy nothing reads)
    Id buffId{}, round{};
    void fields(FieldWriter& f) const {
        f("roleId", roleId); f("buffId", buffId); f("round", round);
    }
};

// ---- drops and results ----
struct addGoldNoMove {
    static constexpr Kind kind = Kind::addGoldNoMove;
    Id roleid{};
    Num num{};
    void fields(FieldWriter& f) const { f("roleid", roleid); f("num", num); }
};
using collectGold = Plain<Kind::collectGold>;
struct dropItem {
    static constexpr Kind kind = Kind::dropItem;
    Id roleid{}, id{};
    void fields(FieldWriter& f) const { f("roleid", roleid); f("id", id); }
};
using collectItem = Plain<Kind::collectItem>;
struct collectMagicPoint {
    static constexpr Kind kind = Kind::collectMagicPoint;
    Id teamId{};
    void fields(FieldWriter& f) const { f("teamId", teamId); }
};
struct onFinishStarQuest {
    static constexpr Kind kind = Kind::onFinishStarQuest;
    Value type{};
    Num limit{};
    Id now{}, max{};
    void fields(FieldWriter& f) const {
        f("type", type); f("limit", limit); f("now", now); f("max", max);
    }
};

// ---- tutorial and guidance ----
struct guideTips {
    static constexpr Kind kind = Kind::guideTips;
    Value info{};
    void fields(FieldWriter& f) const { f("info", info); }
};
struct pointAnim {
    static constexpr Kind kind = Kind::pointAnim;
    Id animId{};
    void fields(FieldWriter& f) const { f("animId", animId); }
};
struct pointRoleAndClick {
    static constexpr Kind kind = Kind::pointRoleAndClick;
    Id roleId{};
    void fields(FieldWriter& f) const { f("roleId", roleId); }
};
struct swapAndConnect {
    static constexpr Kind kind = Kind::swapAndConnect;
    CellList cellList{};
    Flag noStop{};
    void fields(FieldWriter& f) const { f("cellList", cellList); f("noStop", noStop); }
};
struct spMaxManual {
    static constexpr Kind kind = Kind::spMaxManual;
    Id roleId{};
    Value tips{};
    void fields(FieldWriter& f) const { f("roleId", roleId); f("tips", tips); }
};
struct userTalk {
    static constexpr Kind kind = Kind::userTalk;
    Id roleId{};
    Text name{}, context{};
    void fields(FieldWriter& f) const {
        f("roleId", roleId); f("name", name); f("context", context);
    }
};
struct leaveScene {
    static constexpr Kind kind = Kind::leaveScene;
    Id id{};
    void fields(FieldWriter& f) const { f("id", id); }
};
using runToScene = Plain<Kind::runToScene>;

// ---- kinds that no rule pushes ----
struct addCyl {
    static constexpr Kind kind = Kind::addCyl;
    Num num{};
    void fields(FieldWriter& f) const { f("num", num); }
};
struct addExpNoMove {
    static constexpr Kind kind = Kind::addExpNoMove;
    Id roleid{};
    Num num{};
    void fields(FieldWriter& f) const { f("roleid", roleid); f("num", num); }
};
struct addGold {
    static constexpr Kind kind = Kind::addGold;
    Num gold{};
    void fields(FieldWriter& f) const { f("gold", gold); }
};
struct answerView {
    static constexpr Kind kind = Kind::answerView;
    Text text{};
    void fields(FieldWriter& f) const { f("text", text); }
};
struct battleEndCallBack {
    static constexpr Kind kind = Kind::battleEndCallBack;
    Value callBack{}, param{};
    void fields(FieldWriter& f) const { f("callBack", callBack); f("param", param); }
};
using bomb = Plain<Kind::bomb>;
using can_lottery = Plain<Kind::can_lottery>;
using canDouble = Plain<Kind::canDouble>;
struct changeLottery {
    static constexpr Kind kind = Kind::changeLottery;
    Value type{};
    void fields(FieldWriter& f) const { f("type", type); }
};
struct checkAndStopLottery {
    static constexpr Kind kind = Kind::checkAndStopLottery;
    Value lottery{};
    void fields(FieldWriter& f) const { f("lottery", lottery); }
};
using checkAutoLottery = Plain<Kind::checkAutoLottery>;
using collectExp = Plain<Kind::collectExp>;
// Close to `damageEffect`, but not interchangeable with it: the last member is `time` here and
// `endHurt` there. Both are Nums, so a positional initializer copied from one to the other
// compiles and gives the number a different meaning.
struct comboDamageEffect {
    static constexpr Kind kind = Kind::comboDamageEffect;
    Id hurterId{}, attackerId{}, factions{};
    Num hurt{}, time{};
    void fields(FieldWriter& f) const {
        f("hurterId", hurterId); f("attackerId", attackerId); f("factions", factions);
            f("hurt", hurt); f("time", time);
    }
};
struct comboHitEffect {
    static constexpr Kind kind = Kind::comboHitEffect;
    Num s{}, e{};
    void fields(FieldWriter& f) const { f("s", s); f("e", e); }
};
struct connectSwap {
    static constexpr Kind kind = Kind::connectSwap;
    CellList list{};
    Flag super{};
    void fields(FieldWriter& f) const { f("list", list); f("super", super); }
};
struct dropExp {
    static constexpr Kind kind = Kind::dropExp;
    Num exp{};
    Id roleid{};
    void fields(FieldWriter& f) const { f("exp", exp); f("roleid", roleid); }
};
struct dropMagicPoint {
    static constexpr Kind kind = Kind::dropMagicPoint;
    Id teamId{}, roleId{}, cnt{}, cnt2{};
    void fields(FieldWriter& f) const {
        f("teamId", teamId); f("roleId", roleId); f("cnt", cnt); f("cnt2", cnt2);
    }
};
using drug = Plain<Kind::drug>;
struct endPveEvent {
    static constexpr Kind kind = Kind::endPveEvent;
    Value START{}, END{};
    void fields(FieldWriter& f) const { f("START", START); f("END", END); }
};
struct endSuperAttack {
    static constexpr Kind kind = Kind::endSuperAttack;
    Value hideList{}, effectList{};
    Id lv{};
    void fields(FieldWriter& f) const {
        f("hideList", hideList); f("effectList", effectList); f("lv", lv);
    }
};
struct goldChangeEffect {
    static constexpr Kind kind = Kind::goldChangeEffect;
    Num gold{};
    void fields(FieldWriter& f) const { f("gold", gold); }
};
using hideDoubleBtn = Plain<Kind::hideDoubleBtn>;
using hidePointAndGuideTip = Plain<Kind::hidePointAndGuideTip>;
struct hit {
    static constexpr Kind kind = Kind::hit;
    Id roleid{};
    Num hit{};
    void fields(FieldWriter& f) const { f("roleid", roleid); f("hit", hit); }
};
using initOppo = Plain<Kind::initOppo>;
struct lottery {
    static constexpr Kind kind = Kind::lottery;
    Value lottery{};
    Num start{};
    void fields(FieldWriter& f) const { f("lottery", lottery); f("start", start); }
};
struct LotteryEndEffect {
    static constexpr Kind kind = Kind::LotteryEndEffect;
    // `num` is a Value here, whereas `addGoldNoMove`, `addCyl` and `addExpNoMove` hold it as a
    // Num. With a Value the reader has to check which JSON type it holds before using it, as the
    // struct promises nothing about it.
    Value type{}, super{}, num{}, five{}, effectRoleList{}, shadowEffect{};
    void fields(FieldWriter& f) const {
        f("type", type); f("super", super); f("num", num); f("five", five);
            f("effectRoleList", effectRoleList); f("shadowEffect", shadowEffect);
    }
};
struct monsterSkillAnimCmd {
    static constexpr Kind kind = Kind::monsterSkillAnimCmd;
    Id roleId{};
    Value anim{};
    void fields(FieldWriter& f) const { f("roleId", roleId); f("anim", anim); }
};
using needMoreDiamonds = Plain<Kind::needMoreDiamonds>;
using needMoreGold = Plain<Kind::needMoreGold>;
using next_pve = Plain<Kind::next_pve>;
using no_Lottery = Plain<Kind::no_Lottery>;
using notSync = Plain<Kind::notSync>;
struct onSelectEnd {
    static constexpr Kind kind = Kind::onSelectEnd;
    Flag hasBattle{};
    Value fragmentDrop{};
    void fields(FieldWriter& f) const {
        f("hasBattle", hasBattle); f("fragmentDrop", fragmentDrop);
    }
};
struct onSuperConnectSwap {
    static constexpr Kind kind = Kind::onSuperConnectSwap;
    CellList list{};
    void fields(FieldWriter& f) const { f("list", list); }
};
struct onSuperSwapAction {
    static constexpr Kind kind = Kind::onSuperSwapAction;
    CellList list{};
    void fields(FieldWriter& f) const { f("list", list); }
};
struct openGuide {
    static constexpr Kind kind = Kind::openGuide;
    Value event{};
    void fields(FieldWriter& f) const { f("event", event); }
};
struct playerSkillLimit {
    static constexpr Kind kind = Kind::playerSkillLimit;
    Id teamId{}, round{};
    void fields(FieldWriter& f) const { f("teamId", teamId); f("round", round); }
};
struct playerSkillStart {
    static constexpr Kind kind = Kind::playerSkillStart;
    Id teamId{};
    Value main{};
    void fields(FieldWriter& f) const { f("teamId", teamId); f("main", main); }
};
using playerSkillStartEffect = Plain<Kind::playerSkillStartEffect>;
// It has the same members as `endSuperAttack`, yet the two remain distinct types with distinct
// kinds. Casting one to the other because they look alike would go around the kind check that
// payloadOf relies on.
struct preSuperAttack {
    static constexpr Kind kind = Kind::preSuperAttack;
    Value hideList{}, effectList{};
    Id lv{};
    void fields(FieldWriter& f) const {
        f("hideList", hideList); f("effectList", effectList); f("lv", lv);
    }
};
using pve_result = Plain<Kind::pve_result>;
struct pvpBattleAddEffect {
    static constexpr Kind kind = Kind::pvpBattleAddEffect;
    Id teamId{};
    Value info{};
    void fields(FieldWriter& f) const { f("teamId", teamId); f("info", info); }
};
using removeDouble = Plain<Kind::removeDouble>;
using resetSkillPoint = Plain<Kind::resetSkillPoint>;
struct resultGoldOver {
    static constexpr Kind kind = Kind::resultGoldOver;
    Num from{}, to{};
    void fields(FieldWriter& f) const { f("from", from); f("to", to); }
};
struct resultGoldShow {
    static constexpr Kind kind = Kind::resultGoldShow;
    Num gold{};
    void fields(FieldWriter& f) const { f("gold", gold); }
};
struct selfPlayerSkillEffect {
    static constexpr Kind kind = Kind::selfPlayerSkillEffect;
    Id teamId{};
    void fields(FieldWriter& f) const { f("teamId", teamId); }
};
using startBattle = Plain<Kind::startBattle>;
struct startEvent {
    static constexpr Kind kind = Kind::startEvent;
    Value event{};
    void fields(FieldWriter& f) const { f("event", event); }
};
using startFriend = Plain<Kind::startFriend>;
struct startLotteryForVictory {
    static constexpr Kind kind = Kind::startLotteryForVictory;
    Value lottery{};
    void fields(FieldWriter& f) const { f("lottery", lottery); }
};
struct startNewBattle {
    static constexpr Kind kind = Kind::startNewBattle;
    Value newbf{};
    Flag isBattle{};
    void fields(FieldWriter& f) const { f("newbf", newbf); f("isBattle", isBattle); }
};
struct startPreLottery {
    static constexpr Kind kind = Kind::startPreLottery;
    Flag flag{};
    void fields(FieldWriter& f) const { f("flag", flag); }
};
using startUserBattleLottery = Plain<Kind::startUserBattleLottery>;
using startUserPveLottery = Plain<Kind::startUserPveLottery>;
using stopSwapTimeCount = Plain<Kind::stopSwapTimeCount>;
using superRoundClickEffect = Plain<Kind::superRoundClickEffect>;
struct totalHurtEffect {
    static constexpr Kind kind = Kind::totalHurtEffect;
    Num hurt{};
    void fields(FieldWriter& f) const { f("hurt", hurt); }
};
struct updateSuperRoundCnt {
    static constexpr Kind kind = Kind::updateSuperRoundCnt;
    // `cnt` comes before `teamId`, the reverse of `setSwapCnt`. Both are Ids, so exchanged
    // positional arguments raise no error. The same order decides the JSON form, which lists cnt,
    // teamId and percent.
    Id cnt{}, teamId{};
    Num percent{};
    void fields(FieldWriter& f) const { f("cnt", cnt); f("teamId", teamId); f("percent", percent); }
};
using wait = Plain<Kind::wait>;
using waitForLottery = Plain<Kind::waitForLottery>;
using waitForPressStop = Plain<Kind::waitForPressStop>;
using waitSwap = Plain<Kind::waitSwap>;

}  // namespace cmd

// ---- the catalogue's order ----
// Every payload struct, in the order of BATTLE_ACTION_TYPE, checked at compile time below: each
// kind has exactly one struct and each struct names its own kind. A bare list of types.
template <class... P>
struct KindList {};
using Catalogue = KindList<
    cmd::getNextAction, cmd::nextActionDelay, cmd::endRound, cmd::roundChange, cmd::syncEvent,
    cmd::waitAllAction, cmd::waitForSwap, cmd::waitPlayerSkill, cmd::waitForOppoFinish,
    cmd::roundActionStart, cmd::stopRoundTimeCount, cmd::showLoseSelect, cmd::bossComming,
    cmd::updatePvePrecent, cmd::battleEnd, cmd::missionCompleted, cmd::missionFailed, cmd::log,
    cmd::playEffect, cmd::run, cmd::preAttack, cmd::endAttack, cmd::beHurt, cmd::redeceHp,
    cmd::die, cmd::revive, cmd::dodge, cmd::parry, cmd::damageEffect, cmd::hitEffect,
    cmd::hpChangeEffect, cmd::damDesEffect, cmd::bloodEffect, cmd::changeSp, cmd::addMp,
    cmd::actionRoundChange, cmd::selectTarget, cmd::lastKillEffect, cmd::VictoryEffect,
    cmd::loseEffect, cmd::preSkill, cmd::endSkill, cmd::skillNameEffect, cmd::skillStartEffect,
    cmd::onSkillActionEffect, cmd::skillHurtAnim, cmd::specialPng, cmd::stopUserSkill,
    cmd::selectSwapPos, cmd::endSelectSwapPos, cmd::markOne, cmd::hostSkill,
    cmd::startHostSkillShow, cmd::playerSkillEnd, cmd::panelVisable, cmd::swapTouchStatus,
    cmd::updateSwapData, cmd::swapChangeEffect, cmd::startMoveEffect, cmd::startSuperMoveEffect,
    cmd::swapComing, cmd::clearSwapEffect, cmd::cpuSelectEffect, cmd::setSwapCnt,
    cmd::swapCntManual, cmd::startSuperAction, cmd::superTimeCounter, cmd::afterSuperSwap,
    cmd::endSuperSwap, cmd::updateSuperChainCount, cmd::setSpBtnStatus, cmd::addBuff,
    cmd::removeBuff, cmd::buffEffect, cmd::buffRoundChange, cmd::addGoldNoMove,
    cmd::collectGold, cmd::dropItem, cmd::collectItem, cmd::collectMagicPoint,
    cmd::onFinishStarQuest, cmd::guideTips, cmd::pointAnim, cmd::pointRoleAndClick,
    cmd::swapAndConnect, cmd::spMaxManual, cmd::userTalk, cmd::leaveScene, cmd::runToScene,
    cmd::addCyl, cmd::addExpNoMove, cmd::addGold, cmd::answerView, cmd::battleEndCallBack,
    cmd::bomb, cmd::can_lottery, cmd::canDouble, cmd::changeLottery, cmd::checkAndStopLottery,
    cmd::checkAutoLottery, cmd::collectExp, cmd::comboDamageEffect, cmd::comboHitEffect,
    cmd::connectSwap, cmd::dropExp, cmd::dropMagicPoint, cmd::drug, cmd::endPveEvent,
    cmd::endSuperAttack, cmd::goldChangeEffect, cmd::hideDoubleBtn, cmd::hidePointAndGuideTip,
    cmd::hit, cmd::initOppo, cmd::lottery, cmd::LotteryEndEffect, cmd::monsterSkillAnimCmd,
    cmd::needMoreDiamonds, cmd::needMoreGold, cmd::next_pve, cmd::no_Lottery, cmd::notSync,
    cmd::onSelectEnd, cmd::onSuperConnectSwap, cmd::onSuperSwapAction, cmd::openGuide,
    cmd::playerSkillLimit, cmd::playerSkillStart, cmd::playerSkillStartEffect,
    cmd::preSuperAttack, cmd::pve_result, cmd::pvpBattleAddEffect, cmd::removeDouble,
    cmd::resetSkillPoint, cmd::resultGoldOver, cmd::resultGoldShow, cmd::selfPlayerSkillEffect,
    cmd::startBattle, cmd::startEvent, cmd::startFriend, cmd::startLotteryForVictory,
    cmd::startNewBattle, cmd::startPreLottery, cmd::startUserBattleLottery,
    cmd::startUserPveLottery, cmd::stopSwapTimeCount, cmd::superRoundClickEffect,
    cmd::totalHurtEffect, cmd::updateSuperRoundCnt, cmd::wait, cmd::waitForLottery,
    cmd::waitForPressStop, cmd::waitSwap>;

namespace detail {
// Checks that the struct at position i of the list names the kind whose enum value is i. The
// argument only lets the compiler deduce the pack, and KindList has no members to pass. Example:
// with the first two entries exchanged, the first test compares nextActionDelay with value 0 and
// the result is false. A list cut short at its end still passes, since its remaining entries
// match, and so does an empty one; that is why the size is asserted separately.
template <class... P>
constexpr bool catalogueOrderMatches(KindList<P...>) {
    int index = 0;
    // A fold over && evaluates from left to right and finishes each operand before the next, so
    // index++ gives 0, 1, 2 and so on in list order. It stops at the first mismatch.
    return ((P::kind == static_cast<Kind>(index++)) && ...);
}
// Counts the types of the pack at compile time. It sees only how many there are: a list with one
// kind doubled and another left out has the right size, and it is the order check that rejects it.
template <class... P>
constexpr int catalogueSize(KindList<P...>) {
    return static_cast<int>(sizeof...(P));
}

// Brings back the type that Payload gave up. Each payload type gets its own instance of this
// function, all with one signature, so Payload can keep the address in a plain function pointer.
// The cast is unchecked: `data` must point to a live P, which holds when it comes from get() of
// the Payload that stores this instance.
template <class P>
void writePayloadFields(const void* data, FieldWriter& writer) {
    static_cast<const P*>(data)->fields(writer);
}
// The room a command keeps for a payload of its own. Most kinds of a battle's every step (the
// flow kinds, a wait with its side, a delay) are a few whole numbers: they live in the command
// itself, so pushing, copying and dropping one makes no allocation.
inline constexpr std::size_t inlinePayloadBytes = 32;
// All three conditions are needed. Payload copies `held` as raw bytes and never runs a destructor
// for the struct in it, which is correct only for a trivially copyable type. The size must fit the
// buffer, and the alignment must not exceed the one `held` is declared with. So `waitForSwap` at
// 32 bytes fits, `updatePvePrecent` at 48 does not, and `log` fails on its string already.
template <class P>
inline constexpr bool fitsInline = std::is_trivially_copyable_v<P> &&
                                   sizeof(P) <= inlinePayloadBytes &&
                                   alignof(P) <= alignof(int64_t);
// The struct of a larger command, and its count in one block: one allocation per command.
template <class P>
std::shared_ptr<const void> payloadData(P&& payload) {
    // The block is created as a const P and only then handed out as a pointer to const void. The
    // std::shared_ptr keeps the deleter it got at creation, so the strings and vectors inside P
    // are destroyed properly even though the pointer no longer names the type.
    return std::make_shared<const P>(std::move(payload));
}
}  // namespace detail
// Together with the order check this proves that the list is complete: the entries carry the
// values 0 up to the count minus one, with no gap and no repeat. Adding a command kind therefore
// needs a struct and a list entry at the matching position before the header compiles again.
static_assert(detail::catalogueSize(Catalogue{}) == conf::actionKindCount,
              "one payload per command kind");
static_assert(detail::catalogueOrderMatches(Catalogue{}),
              "payload structs follow the order of the command kinds");

// A command's payload: its kind and that kind's struct, made once at the push and never changed
// after. A small struct lives in the command and is copied with it; copies of a command with a
// larger one share it, so the walk's copy of each command copies no fields. Any `cmd::` struct
// converts to it. Not a std::variant of the structs: one variant of all the kinds took minutes
// and half a gigabyte of object code to compile, and everything that links the battle rules
// waited for it.
struct Payload {
    // The constraint tells payload structs from everything else. Their `kind` is static constexpr,
    // so its declared type is const Kind. Payload's own `kind` is a plain member of type Kind, so
    // this constructor refuses a Payload, and copying one is left to the implicit copy and move
    // constructors. Declaring `kind` without constexpr or const in a new struct would make it stop
    // converting.
    template <class P>
        requires std::same_as<decltype(P::kind), const Kind>
    Payload(P payload)  // implicit: a payload struct is a payload
        : kind(P::kind), writeFields(&detail::writePayloadFields<P>) {
        // The choice is made at compile time, so each payload type gets only its own branch. In
        // the inline branch `data` stays empty, and get() depends on that: an empty `data` is its
        // sign that the struct is in `held`. Filling both would make get() return the shared one.
        if constexpr (detail::fitsInline<P>)
            ::new (static_cast<void*>(held)) P(std::move(payload));
        else
            data = detail::payloadData<P>(std::move(payload));
    }

    // The `cmd::` struct of `kind`.
    const void* get() const { return data ? data.get() : static_cast<const void*>(held); }

    // The only record of which struct is stored. payloadOf trusts it for its cast, and
    // `writeFields` is set from the same P in the constructor, so the three must change together.
    // Assigning a new kind alone would make the casts read one struct as another.
    Kind kind;
    // Moving from a Payload empties this pointer but leaves `kind` as it was. For a larger struct
    // get() would then point at `held`, where no such struct exists, so a moved-from Payload must
    // not be read until it is assigned again.
    std::shared_ptr<const void> data;  // a struct that does not fit in `held`, else empty
    // Call it with the result of get() of the same Payload. It allows a command to be written out
    // without a switch over all the kinds.
    void (*writeFields)(const void* data, FieldWriter& writer);
    // A small struct that can be copied as bytes, in place.
    alignas(int64_t) unsigned char held[detail::inlinePayloadBytes]{};
};

// One entry of the play list. `need` is the time the driver gives the command's animation (0 when
// the pusher sets none); `sysTime` is the battle clock at the push.
struct ViewCommand {
    // Sets each member once: built as an aggregate in place, the whole command was cleared first
    // and then written again, at every push.
    // The payload is made in place from a `cmd::` struct or a Payload.
    template <class P>
        requires std::constructible_from<Payload, P&&>
    ViewCommand(P&& payload, std::optional<double> need, double sysTime)
        : payload(std::forward<P>(payload)), need(need), sysTime(sysTime) {}

    // ViewCommand has no default constructor, since it declares one that needs a payload. A
    // container of commands can therefore be appended to, but it cannot be grown with resize(n)
    // alone.
    Payload payload;
    std::optional<double> need;
    // The constructor sets this member each time, so the 0 written here does not take effect.
    // `noPlay` is the member that the constructor leaves to its default.
    double sysTime = 0;
    // A `getNextAction` or `nextActionDelay` that the battle scene is to pass over. Not part of
    // the JSON form; no rule sets it.
    bool noPlay = false;
};

// Reads the stored kind without touching the payload struct, so it works for each command and
// suits a switch; payloadOf then gives the fields of the kind found.
inline Kind kindOf(const ViewCommand& c) { return c.payload.kind; }
inline std::string_view actionOf(const ViewCommand& c) { return conf::actionName(kindOf(c)); }

// The payload of a command of kind P, or nullptr for a command of another kind.
template <class P>
const P* payloadOf(const ViewCommand& c) {
    // This comparison is what makes the cast below valid. For a command holding `waitForSwap`,
    // payloadOf<cmd::waitAllAction> returns nullptr, although that struct also starts with a
    // teamId. For a kind without fields the result on a match is a non-null pointer to an empty
    // struct, so it can serve as a test of the kind.
    if (c.payload.kind != P::kind) return nullptr;
    // For a small struct the pointer leads into the command itself, so it is good only while that
    // command stays alive and in place. If the command sits in a std::vector, a push that
    // reallocates leaves the pointer dangling. Copy the fields needed, or fetch the pointer again,
    // before pushing more.
    return static_cast<const P*>(c.payload.get());
}

// The command as the drivers' JSON: `action`, `need`, `sysTime`, then the kind's present fields.
Json toJson(const ViewCommand& c);

}  // namespace battle::view
