// Where equipment can be won: every equipment row gets `pointList`, the campaign points at which
// one of the point's monsters (of its waves or of its fixed groups) drops it, each point once, in
// the order the points were visited; every magic-stone row gets an empty `pointList`. The game
// start runs it once on the loaded tables, before any screen; the material-source screen sorts a
// list ascending and offers its first three.
#pragma once

namespace common::template_::equipSources {

// Writes the derived `pointList` fields into the registry's `equip` and `magicStone` rows. Runs
// again from scratch when called again. A point whose lists do not decode (printed), a monster
// that has no row and an equipment id that the equipment table lacks are skipped.
void initEquipAndMagicStoneForBattlePoint();

}  // namespace common::template_::equipSources
