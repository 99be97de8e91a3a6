#pragma once
// Plain stand-ins so a battle can be played before every model exists: plain health-bar and
// glow assets until the environment makes its own. Each model takes over its part and deletes
// what this file draws of it.

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

void add_placeholder_board(eng::App& app);

// The systems, each drawing one kind of object (public for the tests).
void show_placeholder_ground(eng::World& world);
void provide_placeholder_glow_assets(eng::World& world);

} // namespace ew
