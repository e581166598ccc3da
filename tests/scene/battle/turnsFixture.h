// The battle screen at a quiet point of its battle, ready for the turn flow: the fighters stand,
// the play list is empty, it is the local side's round and side 1 acts, every board cell is a
// plain water tile, and the rules' checks run as they do in a battle while their effect is
// replaced by a recorder that keeps each accepted move and appends the command "mark_applied".
#pragma once
#include <string>
#include <vector>

#include "scene/battle/fightersFixture.h"
#include "battle/view.h"

namespace support {

class TurnsFixture : public FightersFixture {
protected:
    void SetUp() override;

    struct Applied {
        int64_t teamId = 0;
        battle::core::battleAction action;
    };
    void push(battle::view::Payload payload);
    // A command whose playing is seen: the effect "mark_<name>".
    void mark(const std::string& name);
    std::vector<std::string> marks() const;
    // A touch on the scene's board over the cell's centre (moved by dx, dy panel units).
    void touch(const std::string& event, int row, int col, double dx = 0, double dy = 0);
    // Whether an effect of that name (without its extension) has played.
    bool played(const std::string& name) const;
    platform::engine::ui::WidgetPtr widget(const std::string& path) const;

    std::vector<Applied> applied;
};

}  // namespace support
