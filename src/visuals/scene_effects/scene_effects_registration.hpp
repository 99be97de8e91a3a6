#pragma once
// The scene effects' rows of the start-up table.

namespace eng {
class App;
}

namespace ew {

// The event-fed effects in the battle's visuals: the landmarks' gate and keep effects and the
// chain, meteor and blizzard visuals, with the bolts' shared look made at start-up.
void add_scene_event_effects(eng::App& app);
// After the battle's visuals: the selection rings and placement preview, the modifier
// atmosphere (after the level lighting) and the blizzard's snow.
void add_scene_late_effects(eng::App& app);

} // namespace ew
