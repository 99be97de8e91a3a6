#pragma once
// The catalogue of named tower parts: every mesh a tower, landmark or projectile is assembled
// from, each built once in its own local space (y up, weapons and projectiles along +Z).

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "eng/render/mesh.hpp"
#include "ew/core/result.hpp"
#include "visuals/meshgen/mesh_builder.hpp"

namespace ew {

struct NamedMesh {
    std::string_view name;
    eng::Mesh mesh;
};

// The parts built so far, and the ones that could not be made (with why).
struct PartCatalogue {
    std::vector<NamedMesh> parts;
    std::vector<std::string> failures;
};

// Every part name the library must hold, in catalogue order.
inline constexpr std::array<std::string_view, 76> tower_part_names = {
    // weapons
    "palisade_wood", "palisade_iron", "xbow_wood", "xbow_iron", "xbow_string", "bal_wood", "bal_iron",
    "bal_string", "swivel", "scope", "shield_plate", "cat_frame", "cat_frame_iron", "cat_platform",
    "cat_upright", "cat_axle", "cat_arm", "cat_bucket", "cat_ball", "cat_weight", "cat_wheel", "mortar_drum",
    "mortar_barrel", "vat", "pipe", "tank", "quiver",
    // bodies, trims and banners
    "plinth", "corner_block", "corner_cap", "trim_ring", "merlon", "banner", "emblem", "banner_bar",
    "banner_pole", "finial", "wood_body", "iron_band", "obelisk2", "spire2", "fluted_column", "monolith2",
    "rune_plate", "arb_tower", "hoarding", "door", "mortar_body", "stone_block", "hex_base", "obelisk",
    "monolith", "runestone", "spire", "rune_band", "keep_body", "tall_body", "roof_platform",
    // crystals, orbs and lenses
    "gem_crystal", "gem_shard", "gem_cluster", "icicle", "orb_core", "lens_column", "lens_ring", "lens",
    "mirror", "orb_shell", "prong", "orb_ring",
    // projectiles
    "proj_bolt", "proj_stone", "proj_shard", "proj_orb", "proj_spear", "proj_vial"};

void add_weapon_parts(PartCatalogue& catalogue);
void add_body_parts(PartCatalogue& catalogue);
void add_crystal_parts(PartCatalogue& catalogue);
void add_projectile_parts(PartCatalogue& catalogue);

// All of the above, in catalogue order.
PartCatalogue build_part_catalogue();

// The parts built of many masonry stones, and each one's copy with sharp stones for when it is
// far (its silhouette and colours the same, a quarter of the corners).
inline constexpr std::array<std::string_view, 7> masonry_part_names = {
    "obelisk2", "spire2", "monolith2", "arb_tower", "mortar_body", "keep_body", "tall_body"};
eng::Mesh masonry_part_mesh(std::string_view name, bool plain_stones);
PartCatalogue build_far_masonry_parts();

// The parts of many round segments or chamfered timbers, and each one's copy at fewer segments
// or with sharp timbers for when it is far (its box the same or within a chamfer), with how far
// at most its outline strays from the full part's.
inline constexpr std::array<std::string_view, 9> far_copy_part_names = {
    "trim_ring", "iron_band", "lens_ring", "orb_ring",     "orb_shell",
    "icicle",    "prong",     "hoarding",  "fluted_column"};
struct FarCopyPart {
    std::string_view name;
    eng::Mesh mesh;
    float stray = 0.0f;
};
std::vector<FarCopyPart> build_far_copy_parts();
eng::Mesh hoarding_mesh(bool sharp_timbers);
eng::Mesh fluted_column_mesh(bool far);
float far_fluted_column_stray();

// Helpers shared by the catalogue files.

enum class Caps { none, both, start, end };

void add_lathe(MeshBuilder& b, std::initializer_list<glm::vec2> profile, std::uint32_t segments, Caps caps);
// A chamfered box of full extents `size` centred on `at`.
void add_box(MeshBuilder& b, glm::vec3 size, float bevel, glm::vec3 at = glm::vec3(0.0f));
// The builder's current colour from an sRGB triple.
void set_srgb(MeshBuilder& b, float r, float g, float blue);

// A builder of texture scale `uv` holding one box or one lathe.
MeshBuilder box_part(float uv, glm::vec3 size, float bevel);
MeshBuilder lathe_part(float uv, std::initializer_list<glm::vec2> profile, std::uint32_t segments, Caps caps);

void add_built(PartCatalogue& catalogue, std::string_view name, MeshBuilder&& builder);
void add_mesh(PartCatalogue& catalogue, std::string_view name, eng::Mesh mesh);
// A primitive that may fail: a failure is recorded against the part's name.
void add_result(PartCatalogue& catalogue, std::string_view name, ew::Result<eng::Mesh, std::string> mesh);

} // namespace ew
