// The dice table creation picker on a room's big screen. Its game step offers the networked
// liar's dice table and the practice table; the practice table opens at once (the room puts it in
// the picker's place, nothing sent), the networked game goes on to the drink step, which lists the
// drinks a table is played for, gold-priced first, and sends the creation with the chosen drink.
// The room's answer opens the new table in the picker's place. Back asks the room for its table
// list, which replaces the picker when it comes. The own panel of stamina, gold and diamonds at
// the top; the floating chat below. A seat selector sits in the layout, hidden: the table is
// always made for five.
//
// Owns its root and tree, the tiles, the grid and its four listeners while created, and the
// choices. A sub-screen of the room scene's big-screen page: the room builds it for the list's
// create button and exits it when something replaces it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/node.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::bigScreen::createRoom {

inline constexpr const char* kLayout = "tavo/createRoom";
inline constexpr double kRowHeight = 250;
inline constexpr double kInset = 5;
inline constexpr int kColumns = 3;
inline constexpr int kSeatLimit = 5;  // every table is made for five

// The games offered, in this order.
struct GameEntry {
    const char* name;
    int type;  // 1 the networked table, 2 the practice table
};
inline constexpr GameEntry kGameTb[] = {{"大话筛", 1}, {"大话筛练习", 2}};

struct Created {
    platform::engine::NodePtr root;
    std::shared_ptr<widget::scrollList::ScrollList> list;
};

// Loads the layout (unattached), the game step without a kind and the drink step with one.
Created create(std::optional<int> kind = std::nullopt);
// The game step and the drink step.
void createGameBtn();
void initBear();
// The drink step's create: the creation with the chosen drink, or the alert that none is.
void onCreate();
// The seat selector, which nothing shows: a seat count chosen, and the selector opened.
void onSelect(int count);
void selectUp();
void exit();

bool isOpen();
int gameItemID();              // -1 while none is chosen
std::int64_t selectItemID();   // -1 while none is chosen
int roomMember();
const tool::WidgetDesc& widget();
const std::shared_ptr<widget::scrollList::ScrollList>& list();

void reset();

}  // namespace scene::bigScreen::createRoom
