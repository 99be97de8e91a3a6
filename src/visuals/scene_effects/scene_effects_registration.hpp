#pragma once
// The scene effects' row of the start-up table.

namespace eng {
class App;
}

namespace ew {

// The event-fed effects in the battle's visuals (the landmarks' gate and keep effects, the
// chain, meteor and blizzard visuals, with the bolts' shared look made at start-up), and after
// the battle's visuals the selection rings and placement preview, the modifier atmosphere (after
// the level lighting) and the blizzard's snow. Each carries its own order, so one row adds all.
void add_scene_effects(eng::App& app);

} // namespace ew
