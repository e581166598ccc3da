// What a dice table's screen asks of its table in a test: the networked table's record wrapped so
// that each move and room service is noted (name and arguments) before it runs.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "scene/bigScreen/tableScreen.h"
#include "scene/stubModule.h"

namespace diceTest {

inline scene::stubModule::Log& tableAsks() {
    static scene::stubModule::Log log;
    return log;
}

inline void note(const char* name, std::vector<Json> args = {}) {
    scene::stubModule::record(tableAsks(), name, std::move(args));
}

// The table given, each of its functions noting its call first.
inline scene::bigScreen::tableScreen::Table noted(scene::bigScreen::tableScreen::Table t) {
    tableAsks() = {};
    auto wrap0 = [](const char* name, std::function<void()> fn) {
        return [name, fn] {
            note(name);
            if (fn) fn();
        };
    };
    auto wrapFlag = [](const char* name, std::function<void(bool)> fn) {
        return [name, fn](bool flag) {
            note(name, {flag});
            if (fn) fn(flag);
        };
    };
    t.call = [fn = t.call](std::int64_t count, std::int64_t face) {
        note("call", {count, face});
        if (fn) fn(count, face);
    };
    t.open = wrap0("open", t.open);
    t.ready = wrap0("ready", t.ready);
    t.back = wrap0("back", t.back);
    t.expired = wrap0("expired", t.expired);
    t.floatChat = wrap0("onFloatChat", t.floatChat);
    t.loadHead = [fn = t.loadHead](const scene::bigScreen::tableScreen::ui::WidgetPtr& image,
                                   std::int64_t charId, bool tappable) {
        note("checkDownload", {charId, tappable});
        if (fn) fn(image, charId, tappable);
    };
    t.gameStatus = wrapFlag("gameStatus", t.gameStatus);
    t.allTouchEnable = wrapFlag("AllTouchEnable", t.allTouchEnable);
    t.backAtTable = wrapFlag("backAtTable", t.backAtTable);
    return t;
}

}  // namespace diceTest
