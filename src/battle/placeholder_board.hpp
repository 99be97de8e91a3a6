#pragma once
// Plain stand-ins so a battle can be played before every model exists: grey blocks on the
// blocked cells and marks on the shrines. Each model takes over its part and deletes what this
// file draws of it.

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

void add_placeholder_board(eng::App& app);

// The systems, each drawing one kind of object (public for the tests).
void show_placeholder_ground(eng::World& world);

} // namespace ew
