#pragma once
// The parts that show a tower charging its next shot (the frost crystal, the arcane orb, the
// glowing cores): they kick right after a shot and swell as the reload fills, glow by the
// charge, and the frost and arcane ones gather motes once a third charged.

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

// Every part marked Charge whose weapon rig is among its ancestors, on the game clock; the
// glow and motes go into Vfx when it exists. A part without a rig above it is left alone.
void animate_charging_parts(eng::World& world);

// After SimVisualsSet, once the shots of the frame have reset the rigs' timers.
void add_charging_parts(eng::App& app);

} // namespace ew
