#pragma once
// A leafless tree: a lobed root flare and a wandering trunk that branches up to three levels
// deep. The branching draws from one generator seeded by the tree's seed and shared through
// the whole recursion, so the order of draws fixes the tree.

#include <cstdint>

#include <glm/vec3.hpp>

#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"
#include "visuals/flora/flora_mesh.hpp"
#include "visuals/flora/flora_random.hpp"

namespace ew::flora {

eng::Mesh bare_tree_mesh(eng::Color colour, std::uint32_t seed);

// Appends one branch of four jittered segments and, while depth > 0, two or three children.
void grow_branch(FloraMesh& mesh, Wyrand& generator, glm::vec3 start, glm::vec3 direction, float length,
                 float radius, std::uint32_t depth, glm::vec3 colour);

} // namespace ew::flora
