// The liar's dice table screen that both dice tables show on a room's big-screen page: the other
// players around the table in their seat views, the player's own five dice, the turn clock with its
// countdown ring and face icons, the call bubbles, the drink at stake, the player's own stamina,
// gold and diamonds, the two bottom bars, the call picker with its two wheels, and the displays of
// a round's start, a call and its end with the result panels.
//
// Owns nothing of its own: the screen's state is one record (Screen), and each table keeps one
// instance in its module state (the networked table in scene/bigScreen/game, the practice table in
// its own unit). What differs between the tables is a small record the table fills (Table): its
// moves, the clock's expiry action, the head loading of a player, the clock it reads, whether the
// drinks panel follows the results, and the room's services. The table drives the screen: it creates it, hands it the round events and exits
// it. Every delayed step is an action of the root or of the clock label, so exit stops them all.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/template/templateRow.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::bigScreen::tableScreen {

namespace ui = platform::engine::ui;
using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/gameScene";
inline constexpr double kTurnSeconds = 30;

// ---- Records ---------------------------------------------------------------------------------------

// One seated player (`dicePlayer`).
struct Player {
    std::int64_t charId = 0;
    std::string name;
    int seat = 0;  // 1 to the table's userLimit
    int sex = 0;   // 1 man, 2 woman
};

// The table as the screen reads it (`diceTable`).
struct DiceTable {
    std::int64_t ownerId = 0;
    std::int64_t tableId = 0;
    std::int64_t itemId = 0;  // the drink, a row of data table `item`
    int userLimit = 0;        // 2 to 5 seats
    std::vector<Player> playerInfo;  // the seated players, by character id
};

// A server's table record read for the screen; none (printed) without a record, with userLimit
// outside 2 to 5 or a playerInfo that is not a map. A player whose character id is not a whole
// number or whose seat lies outside the table is left out (printed).
std::optional<DiceTable> tableOf(const Json& record);
// A server's player record; none (printed) when its charId is not a whole number.
std::optional<Player> playerOf(const Json& record);

// What a table supplies to its screen.
struct Table {
    std::function<void(std::int64_t count, std::int64_t face)> call;  // the call move
    std::function<void()> open;   // the open move
    std::function<void()> ready;  // the ready, cancel or start move
    std::function<void()> back;   // leaves the table
    std::function<void()> expired;  // the clock reached 0
    // Loads a player's head picture; tappable: a tap opens the player's card.
    std::function<void(const ui::WidgetPtr& image, std::int64_t charId, bool tappable)> loadHead;
    std::function<double()> clock;  // the table's clock, in seconds
    // The room scene's services: the warning about the drinks while a round runs, and the
    // floating chat input.
    std::function<void(bool running)> gameStatus;
    std::function<void()> floatChat;
    std::function<void(bool on)> allTouchEnable;  // the room's touches, off under the call picker
    // The results: whether the drinks panel follows the first panel, and the table back between
    // rounds with the flag that the player cannot afford the next round.
    bool drinksPanel = false;
    std::function<void(bool nomoney)> backAtTable;
    // The table's own set-up of seats, captions and labels, at create (flag true: no re-layout)
    // and between rounds; none: refresh.
    std::function<void(bool flag)> setUp;
    // Whether the call the wheels show may be made; none: any. While they show one it refuses,
    // the call button and the picker's call control are dimmed and do nothing.
    std::function<bool(std::int64_t count, std::int64_t face)> mayCall;
    // The practice table's forms of the shared functions: the face icon of the other player back
    // to calm when the turn passes; the picker higher (330 over the screen beyond 960), the own
    // bubble hidden under it and its wheels clipped; a tap on a wheel settles it even after a
    // drag; the slower reveal of the results; the own open voiced as a woman only for sex 2.
    bool practice = false;
};

// One player's dice at the end of a round (`diceResultRow`).
struct DiceResultRow {
    std::int64_t charId = 0;
    std::int64_t count = 0;  // the player's dice that counted for the opened face
    std::vector<Json> list;  // the five faces
};
// What a round's end shows.
struct EndPlane {
    std::vector<DiceResultRow> allPlayer;  // in the order shown
    std::int64_t win = 0, lose = 0;
    std::string callName;    // who opened, or who quit
    std::string beCallName;  // whose call was opened
    std::int64_t callCnt = 0, callPoint = 0;
    std::int64_t cnt = 0;  // the dice at the whole table that counted
    bool leave = false;    // the round ended by a quit
    bool nomoney = false;
};
// A result row as built: the row, its label and its five dice.
struct ResultRow {
    ui::WidgetPtr row, label;
    std::vector<ui::WidgetPtr> dice;
};

// A wheel of the call picker: a blank, six values and a blank, three shown, the middle one taken.
struct Wheel {
    std::vector<std::optional<std::int64_t>> list;
    std::int64_t selecetNum = 0;  // the value in the middle
    int selectIndex = 0;          // the entry last touched
    // Tell a drag from a tap.
    bool onScrollFlag = false;
    bool onSelectedFlag = false;
    bool onSelected2Flag = false;
    std::shared_ptr<ui::ListView> view;
};

// One other player's place at the table (an entry of `Role`).
struct SeatView {
    int slot = 0;  // 1 to 4
    Player data;
    ui::WidgetPtr tab;   // the slot's container
    ui::WidgetPtr copy;  // the seat template's copy in it
    ui::WidgetPtr image, ready, name;
    std::shared_ptr<ui::LoadingBar> loading;
    std::shared_ptr<ui::ImageView> head;  // the face icon
    ui::WidgetPtr talk;                   // the slot's call bubble
    ui::WidgetPtr cup;
};
// The bubble shows str and face number (its atlas digit is number - 1).
void talk(SeatView& view, const std::string& str, std::int64_t number);
// Hides the slot and its bubble and deletes the copy.
void remove(SeatView& view);
void ready(SeatView& view, bool flag);

// The screen's state.
struct Screen {
    Table table;
    std::optional<DiceTable> data;
    std::optional<Player> selfInfo;

    NodePtr parent;
    NodePtr root;
    tool::WidgetDesc widget;
    std::map<int, SeatView> Role;  // by slot
    const common::template_::templateRow* item = nullptr;
    bool OwnFlag = false;
    bool Readyflag = false;
    int curUserCnt = 0;
    std::int64_t calledCnt = 0;
    std::int64_t PointCnt = 5;
    std::int64_t Point = 6;
    bool canOpen = false;
    bool isShowCallUp = false;
    double lastTime = 0;
    std::weak_ptr<ui::LoadingBar> loading;  // the turn bar the clock drives
    std::weak_ptr<ui::ImageView> playHead;  // the face icon of the other player on turn
    std::shared_ptr<platform::engine::ProgressTimer> ring;  // the player's own countdown
    Wheel scale1;  // the call picker's count wheel
    Wheel scale2;  // and its face wheel (digit d is face d + 1)
    NodePtr callLayer;  // the picker's layer over the whole screen while it is open
    std::vector<ResultRow> endPlaneObj;  // the last round's rows
    ui::WidgetPtr resultObj;             // the outcome banner for the player
    bool resultWon = true;               // its sound: won (or neither) or lost
    ui::WidgetPtr mirrored;              // the second panel's other drink
    // The own call bubble's hide, on the global one-shot timer.
    std::optional<platform::engine::TimerHandle> duihuaHide;
    bool callRefused = false;  // the wheels show a call the table's mayCall refuses
    kit::ScreenLife life;  // the four listeners
};

// The own panel `char_info` of a dice screen's tree (the table, its list and its picker): stamina
// with its cap, its bar, gold and diamonds of the user.
tool::WidgetDesc ownPanelTree();
void drawOwnPanel(tool::WidgetDesc& widget);

// ---- Lifecycle -------------------------------------------------------------------------------------

// Builds the screen for s.data and s.selfInfo into parent and answers its root; none (printed)
// without either, or when a screen is already open.
NodePtr create(Screen& s, const NodePtr& parent);
// Rebuilds the seats, the owner's or ready caption, the drink and the top labels; flag true
// leaves the re-layout out.
void refresh(Screen& s, bool flag = false);
// Stops everything of the screen and takes its root off the parent; safe twice.
void exit(Screen& s);
bool isOpen(const Screen& s);
// Exits and puts every field back to its start (the table's own reset).
void reset(Screen& s);

// ---- Seats and bars --------------------------------------------------------------------------------

// The seat maps by table size: the slots the other players take.
const std::vector<int>& seatMap(int userLimit);
// The slot (1 to 4) a table seat shows in, or -1 (the player's own seat, or a seat not met).
int getCurrectSeat(const Screen& s, int seat);
SeatView& createRole(Screen& s, int i, const Player& data);
void setAllDefualtStatus(Screen& s);
// 1: the game bar in place and the normal bar out of sight; 2 the other way round.
void setBottom(Screen& s, int type);
void setProgressVisible(Screen& s, bool flag);
void setGameBtnEnabled(Screen& s, bool flag);
void setLoading(Screen& s, int seat);

// ---- Round display ---------------------------------------------------------------------------------

void startAnim(Screen& s, const std::vector<Json>& list, std::function<void()> callBack);
void setNumPlane(Screen& s, const std::vector<Json>& list, bool flag = false);
void startTimeHanler(Screen& s, double endTime, std::function<void()> callBack = {});
void showDuihua(Screen& s, const std::string& txt);
void hideDuihua(Screen& s);
// The call picker: its layer over the screen (the room's touches off) with the two wheels and the
// open and call controls; closed by a move from it, a touch outside, the turn passing or exit.
void setCallUp(Screen& s);
void hideCallUp(Screen& s);
// The call being prepared is what the wheels show in the middle.
void setSelectRsult(Screen& s);
// A wheel's list event ("pushDown", "onScroll", "onSelected" with the entry's index,
// "onStopScroll"): a drag settles on the entry nearest the middle, a tap on the entry tapped.
void onWheelEvent(Screen& s, Wheel& wheel, const std::string& event, int index = 0);
// The result sequence: the first panel with every player's dice, the drinks panel where the
// table has one, and back between rounds. At most five rows (a table seats five).
void showEndPlane(Screen& s, const EndPlane& end);
// Its steps: the "open" banner and the first panel's drop; the timed reveal of the rows, the totals
// and the outcome banner.
void startEndAnim(Screen& s, std::function<void()> callBack, bool leave);
void startEndPlaneAim(Screen& s, std::function<void()> callBack, bool leave);
// An item grows in: shown at twice its size, it shrinks to its size while fading in.
void showEffect(const NodePtr& obj, double time);
void onChangeActive(Screen& s);
void onChangeGold(Screen& s);
void onChangeDiamonds(Screen& s);
void onFloatChatShow(Screen& s, bool flag);
// Nothing calls it: the buttons on and the clock to startTime + 30, which turns them off again.
void startSelfRound(Screen& s, double startTime);

// The round events: a round starts (`last` in milliseconds on the table's clock, the player's five
// faces, the seat that calls first, the players in the round), a call is made (`time` in
// milliseconds, the caller, the call's count and face, the seat whose turn follows) and a round
// ends (what the result sequence shows).
void roundStart(Screen& s, double last, const std::vector<Json>& list, int seat, int userCnt);
void userCall(Screen& s, double time, std::int64_t charId, std::int64_t cnt, std::int64_t p, int n);
void roundEnd(Screen& s, const EndPlane& end);

// ---- Controls (on "releaseUp") ---------------------------------------------------------------------

void onOpen(Screen& s);
void onCall(Screen& s);
void showCallUp(Screen& s);
void onReady(Screen& s);
void onBack(Screen& s);
void callOwner(Screen& s);
void onFloatChat(Screen& s);

}  // namespace scene::bigScreen::tableScreen
