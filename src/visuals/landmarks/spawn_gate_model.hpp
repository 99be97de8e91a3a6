#pragma once
// The spawn gate at the start of every path: a dark stone platform with glowing cracks, a ring
// of leaning shards, two horns framing a violet portal, a floating keystone and stones circling
// the portal. The portal faces the gate's local +Z, so enemies walk out of it.

#include <span>

#include <glm/vec3.hpp>

#include "eng/ecs/commands.hpp"
#include "visuals/landmarks/landmark_materials.hpp"
#include "visuals/meshgen/mesh_builder.hpp"

namespace ew::visuals::landmarks {

// Spawns the gate's parts, portal layers and light as children of the spawner's parent.
void build_spawn_gate(eng::ChildSpawner& root, const GateContext& gate);

// Adds a horn's beams (see `horn_beams`) to the builder.
void add_horn(MeshBuilder& builder, std::span<const glm::vec3> points, float width, std::uint32_t seed);

} // namespace ew::visuals::landmarks
