#include "scene/clubSetting.h"
#include "platform/resets.h"

namespace scene::clubSetting {

::scene::stubModule::Panel& panel() {
    static ::scene::stubModule::Panel p;
    return p;
}

void create() { stubModule::openPanel(panel()); }
void exit() { stubModule::closePanel(panel()); }
bool isOpen() { return panel().open; }

void createSubWidget(const std::string& id) { stubModule::record(panel().log, "createSubWidget", {id}); }

void reset() { panel() = {}; }

TAVO_RESET(reset);

}  // namespace scene::clubSetting
