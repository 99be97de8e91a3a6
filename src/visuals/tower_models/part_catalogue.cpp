/*
 * Collects the tower parts into one catalogue and supplies the helpers that shape and store them.
 * The four group functions run in a fixed order and append to the same list through add_built,
 * add_mesh or add_result. Names are kept as views, so callers must pass text that outlives the
 * catalogue, such as literals.
 */
#include "visuals/tower_models/part_catalogue.hpp"

#include <vector>

namespace ew {

void add_lathe(MeshBuilder& b, std::initializer_list<glm::vec2> profile, std::uint32_t segments, Caps caps) {
    const std::vector<glm::vec2> points(profile);
    // The builder takes the end cap's flag before the start cap's, the reverse of their order in
    // Caps.
    b.lathe(points, segments, caps == Caps::both || caps == Caps::end,
            caps == Caps::both || caps == Caps::start);
}

void add_box(MeshBuilder& b, glm::vec3 size, float bevel, glm::vec3 at) {
    // The box is shaped at the origin in a separate builder, so moving it into place leaves the
    // geometry already in b untouched.
    MeshBuilder box = b.scratch();
    box.rounded_box(size, bevel);
    b.append(box, eng::Transform::from_translation(at));
}

void set_srgb(MeshBuilder& b, float r, float g, float blue) {
    b.set_colour(eng::Color::srgb(r, g, blue));
}

MeshBuilder box_part(float uv, glm::vec3 size, float bevel) {
    MeshBuilder b(uv);
    add_box(b, size, bevel);
    return b;
}

MeshBuilder lathe_part(float uv, std::initializer_list<glm::vec2> profile, std::uint32_t segments,
                       Caps caps) {
    MeshBuilder b(uv);
    add_lathe(b, profile, segments, caps);
    return b;
}

void add_built(PartCatalogue& catalogue, std::string_view name, MeshBuilder&& builder) {
    catalogue.parts.push_back(NamedMesh{name, std::move(builder).into_mesh()});
}

void add_mesh(PartCatalogue& catalogue, std::string_view name, eng::Mesh mesh) {
    catalogue.parts.push_back(NamedMesh{name, std::move(mesh)});
}

// A failed part is missing from the list, which shifts the ones after it, so look parts up by name
// and not by their index in tower_part_names.
void add_result(PartCatalogue& catalogue, std::string_view name, ew::Result<eng::Mesh, std::string> mesh) {
    if (mesh.ok())
        add_mesh(catalogue, name, std::move(mesh).value());
    else
        catalogue.failures.push_back("tower mesh '" + std::string(name) + "': " + mesh.error());
}

PartCatalogue build_part_catalogue() {
    PartCatalogue catalogue;
    catalogue.parts.reserve(tower_part_names.size());
    add_weapon_parts(catalogue);
    add_body_parts(catalogue);
    add_crystal_parts(catalogue);
    add_projectile_parts(catalogue);
    return catalogue;
}

} // namespace ew
