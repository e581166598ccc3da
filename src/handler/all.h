// The handler registration at start: the 19 handler modules in their fixed order, the table of
// server messages and their handler names (`handlerMap`), the host-event lists, the set of
// registrable names built from them (`callBackList`) and the dice-table messages (`chatMapList`).
// Owns callBackList; driven once by the game start, after the handler modules and the dice table.
#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/system/core.h"

namespace handler::all {

namespace core = common::system::core;

struct HandlerModule {
    std::string_view key;
    std::string_view unit;
    const core::HandlerTable& (*exports)();
};
// The handler modules, in the order in which they are loaded and registered.
const std::vector<HandlerModule>& handlerModules();

struct HandlerMapRow {
    std::string_view constant;  // read by nothing; kept as the server's vocabulary
    std::string_view handlerName;
};
const std::vector<HandlerMapRow>& handlerMap();

// Host events handled by handler modules, and the connection and life-cycle events.
const std::vector<std::string>& fileCallBack();
const std::vector<std::string>& C_Callback();
// The dice-table messages, routed to the functions of the same name of the dice-table unit.
const std::vector<std::string>& chatMapList();

// Builds the set of registrable names from the three lists: handler names of handlerMap (held once
// when repeated), then the two host-event lists, whose names must be new. Nothing, with
// "funcName has exist" printed, when one of those is already in the set.
std::optional<std::set<std::string>> buildCallBackList(const std::vector<HandlerMapRow>& rows,
                                                       const std::vector<std::string>& files,
                                                       const std::vector<std::string>& callbacks);

// Registers every exported function of the tables whose name is registrable, then each name of
// chatMapList with the dice table's function of that name (last, so that it wins). False when the
// set cannot be built; nothing is registered then.
bool registerAll(const std::vector<const core::HandlerTable*>& modules,
                 const core::HandlerTable& diceTable);

// The start-up registration over the 19 modules. The dice-table unit sits above the handlers, so
// the game start passes its functions in.
bool load(const core::HandlerTable& diceTable);

// The set built by the last load (empty before).
const std::set<std::string>& callBackList();
void reset();

}  // namespace handler::all
