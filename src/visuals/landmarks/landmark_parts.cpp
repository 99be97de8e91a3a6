#include "visuals/landmarks/landmark_parts.hpp"

#include "eng/render/render_components.hpp"
#include "eng/transform/visibility.hpp"
#include "visuals/landmarks/landmark_components.hpp"

namespace ew::visuals::landmarks {

eng::EntityCommands spawn_mesh_part(eng::ChildSpawner& children, eng::Assets<eng::Mesh>& meshes,
                                    MeshBuilder&& builder, LandmarkMaterial material,
                                    const eng::Transform& at, Shadow shadow) {
    eng::EntityCommands part = children.spawn(eng::Mesh3d{meshes.add(std::move(builder).into_mesh())},
                                              eng::MeshMaterial3d{material}, at, eng::Visibility::Inherited);
    if (shadow == Shadow::none)
        part.insert(eng::NotShadowCaster{});
    return part;
}

void spawn_flickering_light(eng::ChildSpawner& children, glm::vec3 at, eng::Color colour, float intensity,
                            float range, float phase) {
    eng::PointLight light;
    light.color = colour;
    light.intensity = intensity;
    light.range = range;
    light.radius = 0.0f;
    light.shadows_enabled = false;
    children.spawn(light, eng::Transform::from_translation(at), Flicker{intensity, phase});
}

} // namespace ew::visuals::landmarks
