#pragma once
// Plain stand-ins so a battle can be played before every model exists: a pebble on every
// projectile and a pointer-to-cell system standing in for the HUD's. Each model takes over its part and
// deletes what this file draws of it.

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

void add_placeholder_board(eng::App& app);

// The systems, each drawing one kind of object (public for the tests).
void show_placeholder_ground(eng::World& world);
void follow_placeholder_projectiles(eng::World& world);
void track_pointer_cell(eng::World& world);

} // namespace ew
