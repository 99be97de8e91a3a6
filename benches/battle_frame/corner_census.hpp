#pragma once
// Where the frame's triangle corners come from: every shown mesh at the level of detail the
// camera picks for it, grouped by what owns it
// (a tower by kind and stage, an enemy by kind, a prop of nature, the rest by mesh), before
// any culling. Software GL shades every corner on one thread, so this is the order in which
// geometry is worth lightening.

#include <string>

#include "eng/ecs/entity.hpp"

namespace eng {
class World;
struct Mesh3d;
} // namespace eng

namespace bench {

// What a drawn mesh belongs to ("enemy imp", "nature props", "effects glow layer", ...), or
// nothing for a mesh of no known owner.
std::string owner_of(eng::World& world, eng::Entity e, const eng::Mesh3d& mesh);

// Prints the groups, heaviest first, and the heaviest single meshes.
void print_corner_census(eng::World& world);

} // namespace bench
