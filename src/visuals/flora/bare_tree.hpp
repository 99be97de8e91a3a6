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
// The same tree with `branch_sides` faces round every branch: a lighter copy for far away.
eng::Mesh bare_tree_mesh(eng::Color colour, std::uint32_t seed, std::uint32_t branch_sides);
// The faces round the far copy's branches, and how far its trunk's faces lie inside the full
// one's at most (half the trunk's radius).
inline constexpr std::uint32_t bare_tree_far_sides = 3;
inline constexpr float bare_tree_far_error = 0.075f;

// Appends one branch of four jittered segments and, while depth > 0, two or three children.
// Branches have `sides` faces round them; 0: five, seven for the trunk and the second level.
void grow_branch(FloraMesh& mesh, Wyrand& generator, glm::vec3 start, glm::vec3 direction, float length,
                 float radius, std::uint32_t depth, glm::vec3 colour, std::uint32_t sides = 0);

} // namespace ew::flora
