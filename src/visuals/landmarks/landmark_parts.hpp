#pragma once
// Spawning the pieces of a landmark model as children of its root.

#include <functional>

#include <glm/vec3.hpp>

#include "eng/assets/assets.hpp"
#include "eng/ecs/commands.hpp"
#include "eng/render/color.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/mesh.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/landmarks/landmark_materials.hpp"
#include "visuals/meshgen/mesh_builder.hpp"

namespace ew::visuals::landmarks {

enum class Shadow : bool { cast, none };

// The builder's mesh, added to the store, as a child with `material` at `at`.
eng::EntityCommands spawn_mesh_part(eng::ChildSpawner& children, eng::Assets<eng::Mesh>& meshes,
                                    MeshBuilder&& builder, LandmarkMaterial material,
                                    const eng::Transform& at = eng::Transform::identity(),
                                    Shadow shadow = Shadow::cast);

// A part of masonry stones: `build` fills a builder of `uv_scale` once as it is and once with
// plain stones. The sharp-stoned copy is shown while a chamfer covers under half a pixel and
// always casts the part's shadow (a shadow shows no chamfer).
eng::EntityCommands spawn_masonry_part(eng::ChildSpawner& children, eng::Assets<eng::Mesh>& meshes,
                                       float uv_scale, const std::function<void(MeshBuilder&)>& build,
                                       LandmarkMaterial material,
                                       const eng::Transform& at = eng::Transform::identity());

// A child point light of radius 0 without shadows that flickers about `intensity`.
void spawn_flickering_light(eng::ChildSpawner& children, glm::vec3 at, eng::Color colour, float intensity,
                            float range, float phase);

} // namespace ew::visuals::landmarks
