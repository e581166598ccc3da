// The stand-ins of the screens that are not built yet: scene and sub-screen modules that are real
// headless records with their own root (an empty node named after the unit) and hooks that only
// record that they were called, and the record of the calls that handlers and other screens make
// of a stand-in's own functions. Callers call a stand-in like the screen it stands for, so the
// compiler sees every call and the list of what is pending is the list of stand-ins. Owns nothing:
// each stub unit keeps its log.
#pragma once
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/sceneManager.h"

namespace scene::stubModule {

// The hook calls in order: "create", "enter", "enterTransitionFinish", "exitTransitionStart",
// "exit", "setTouchEnabled true" / "setTouchEnabled false".
struct Log {
    std::vector<std::string> calls;
    // The calls of the stand-in's own functions, each with its arguments as received.
    struct Call {
        std::string name;
        std::vector<Json> args;
    };
    std::vector<Call> received;
};

// A panel's stand-in: its record and whether it is open (from its create to its exit).
struct Panel {
    Log log;
    bool open = false;
};
void openPanel(Panel& panel, std::vector<Json> args = {});
void closePanel(Panel& panel);

// Defines, inside a panel stand-in's namespace, its record `panel()`, `create`, `exit`, `isOpen`
// and `reset` (registered), as its header declares them.
#define TAVO_PANEL_STAND_IN                                                    \
    ::scene::stubModule::Panel& panel() {                                      \
        static ::scene::stubModule::Panel p;                                   \
        return p;                                                              \
    }                                                                          \
    void create() { ::scene::stubModule::openPanel(panel()); }                 \
    void exit() { ::scene::stubModule::closePanel(panel()); }                  \
    bool isOpen() { return panel().open; }                                     \
    void reset() { panel() = {}; }                                             \
    TAVO_RESET(reset)

// Records a call of a stand-in's own function: its name in `calls` and, with its arguments, in
// `received`.
void record(Log& log, std::string name, std::vector<Json> args = {});

// Which optional hooks the screen's contract has (create and exit it always has).
struct Hooks {
    bool enter = false;
    bool enterTransitionFinish = false;
    bool exitTransitionStart = false;
    bool setTouchEnabled = false;
};
inline constexpr Hooks kLifecycle{true, true, true, false};

sceneManager::SceneModule make(std::string path, Log& log, Hooks hooks = {});

// Fills a sub-screen stand-in in place (its hooks refer to the record): create builds an empty root
// named after the unit into the parent; onEnter and onExit record and run their continuation; exit
// records and takes the root off its parent.
void makeSubWidget(sceneManager::SubWidgetModule& module, std::string path, Log& log);

}  // namespace scene::stubModule
