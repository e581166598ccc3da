// A running scene with the data tables the feature steps read, a player state to build on and
// the small screen of guided controls that the step tests tap: the level, badge and charm tables
// are short curves of our own; the step table is either a few rows a test writes or the shipped
// one (for what the shipped rows promise: the cascade, the catalogue, the skip).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/template/loader.h"
#include "scene/guide/openFunction.h"
#include "logic/event.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/toolFixture.h"

namespace guidesupport {

class OpenFunctionTest : public support::ToolFixture {
protected:
    void SetUp() override;

    // Puts the curves in place with these step rows (objects of the fields that matter) and the
    // given spotlight rows; the shipped step and spotlight tables when steps is null.
    void install(const Json& steps, const Json& clips = Json::array());
    // The player at this level (100 experience a level), with charm experience 0.
    void player(int64_t level);
    // The messages sent to the game server, by name and parameters.
    std::vector<std::string> sent() const;
    std::vector<Json> sentParameters(const std::string& name) const;
    void clearSent();
    // A button of 120 x 60 on the running root at (x, y), anchored at its centre, whose release
    // pushes the step's click event and then counts.
    std::shared_ptr<platform::engine::ui::Button> button(int64_t step, double x, double y);
    // An image on the running root (a control that is not a button).
    std::shared_ptr<platform::engine::ui::ImageView> image(double x, double y);
    int presses = 0;
    // How often each event was pushed since the fixture started.
    int count(const std::string& event) const;
    void countEvent(const std::string& event);

private:
    std::vector<std::pair<std::string, int>> counts_;
    std::vector<logic::event::ListenerRef> counters_;
};

}  // namespace guidesupport
