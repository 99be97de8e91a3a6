/*
 * Turns part names into child entities of a tower model. A name is looked up as a mesh handle,
 * then spawned with its material, transform and inherited visibility, and given a far mesh where
 * the library lists one. Plain and glowing parts share this path, so an unknown name stops the
 * program from either. The returned entity commands let the caller insert further components or
 * hang children under the part.
 */
#include "visuals/tower_models/tower_parts.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "eng/render/render_components.hpp"
#include "eng/transform/visibility.hpp"

namespace ew {

namespace {

// Marked noreturn because required_part_mesh reads the value straight after its check and relies
// on never coming back from here.
[[noreturn]] void stop(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

} // namespace

MeshHandle required_part_mesh(const TowerMeshLibrary& library, std::string_view name) {
    auto mesh = library.mesh(name);
    if (!mesh.ok())
        stop(mesh.error());
    return mesh.value();
}

// The result refers into the library, so it must not be kept longer than the library itself.
const TowerAccents& accents_for(const TowerMeshLibrary& library, std::string_view tower_id) {
    if (const TowerAccents* own = library.tower_accents(tower_id))
        return *own;
    if (library.accents.empty())
        return library.plain_accents;
    return library.accents.begin()->second;
}

glm::quat yaw(float angle) {
    return glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f));
}
glm::quat turn_x(float angle) {
    return glm::angleAxis(angle, glm::vec3(1.0f, 0.0f, 0.0f));
}
glm::quat turn_z(float angle) {
    return glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
}

eng::Transform place(glm::vec3 at, glm::quat rotation, glm::vec3 scale) {
    return eng::Transform{at, rotation, scale};
}

eng::EntityCommands spawn_part(eng::ChildSpawner& spawner, const TowerMeshLibrary& library,
                               std::string_view name, MaterialHandle material, const eng::Transform& at) {
    eng::EntityCommands part = spawner.spawn(eng::Mesh3d{required_part_mesh(library, name)},
                                             eng::MeshMaterial3d{material}, at, eng::Visibility::Inherited);
    // Unlike the main mesh, the far one is optional: a name absent from far_parts spawns without
    // detail levels.
    if (const auto far = library.far_parts.find(name); far != library.far_parts.end())
        part.insert(eng::MeshDetailLevels{{far->second}, {}});
    return part;
}

eng::EntityCommands spawn_glow_part(eng::ChildSpawner& spawner, const TowerMeshLibrary& library,
                                    std::string_view name, MaterialHandle material,
                                    const eng::Transform& at) {
    return spawn_part(spawner, library, name, material, at).insert(eng::NotShadowCaster{});
}

eng::EntityCommands spawn_group(eng::ChildSpawner& spawner, const eng::Transform& at) {
    return spawner.spawn(at, eng::Visibility::Inherited);
}

} // namespace ew
