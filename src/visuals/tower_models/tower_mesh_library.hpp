#pragma once
// The library every tower model is assembled from: the named part meshes, the shared tower
// materials, six accent materials per tower type and the projectile styles. Built once at
// start-up; afterwards it is only looked up, never changed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/assets.hpp"
#include "eng/assets/image.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "eng/render/mesh_detail.hpp"
#include "ew/core/result.hpp"
#include "ew/sim/config/tower_config.hpp"

namespace eng {
class World;
}

namespace ew {

using MaterialHandle = eng::Handle<eng::StandardMaterial>;
using MeshHandle = eng::Handle<eng::Mesh>;

// The materials in a tower type's own colour.
struct TowerAccents {
    MaterialHandle gem;
    MaterialHandle core;
    MaterialHandle lens;
    MaterialHandle emblem;
    MaterialHandle banner;
    MaterialHandle runes;
};

// How the projectiles of one style code are drawn.
struct ProjectileStyle {
    MeshHandle mesh;
    MaterialHandle material;
    glm::vec3 scale{1.0f};
    bool light = false;  // carries a point light
    bool tumble = false; // lobbed and spinning (vials and stones)
};

// Style codes 0 to 17 are registered.
inline constexpr std::uint8_t projectile_style_count = 18;

struct TowerMeshLibrary {
    MaterialHandle stone;
    MaterialHandle stone_dark;
    MaterialHandle stone_pale;
    MaterialHandle wood;
    MaterialHandle wood_polished;
    MaterialHandle planks;
    MaterialHandle iron;
    MaterialHandle gold;
    MaterialHandle bronze;
    MaterialHandle plague_glass;
    MaterialHandle cream;
    eng::Handle<eng::Image> vein_image;
    MaterialHandle steel;
    MaterialHandle ember;
    std::map<std::string_view, MeshHandle> meshes; // the part names are static text
    // The masonry parts' copies with sharp stones and the round parts' copies at fewer
    // segments, each used while its part is small enough.
    std::map<std::string_view, eng::MeshDetail> far_parts;
    std::map<std::string, TowerAccents, std::less<>> accents;
    TowerAccents plain_accents; // for a tower type the library holds no accents of
    std::map<std::uint8_t, ProjectileStyle> projectile_styles;

    // The part's mesh, or the error "tower mesh '{name}' not registered".
    ew::Result<MeshHandle, std::string> mesh(std::string_view name) const;
    // The accents of a tower type; none for a tower the configuration did not have.
    const TowerAccents* tower_accents(std::string_view tower_id) const;
    const ProjectileStyle* projectile_style(std::uint8_t code) const;
};

// Registers `codes` (replacing earlier entries) with the part's mesh; a part missing from
// `meshes` registers nothing and is reported.
ew::Result<ew::Unit, std::string>
register_projectile_styles(std::map<std::uint8_t, ProjectileStyle>& styles,
                           const std::map<std::string_view, MeshHandle>& meshes,
                           std::initializer_list<std::uint8_t> codes, std::string_view part,
                           MaterialHandle material, float scale, bool light);

// The projected size (share of the image height, as the renderer measures it on the sphere
// around the part's box) under which a far copy whose outline strays `stray` from the part's
// covers less than half a pixel at 720 lines.
float far_copy_share(const eng::Mesh& part, float stray);
// The same for the masonry parts, whose stone chamfers are 1.2 cm at most.
float sharp_stone_share(const eng::Mesh& part);

// What the library is built from.
struct TowerLibrarySources {
    std::span<const sim::TowerConfig> towers;
    std::optional<std::filesystem::path> assets;                          // for the texture sets
    std::function<eng::Handle<eng::Image>(const std::string&)> load_icon; // may be empty
    eng::Log log;                                                         // warnings and errors
};

struct TowerLibraryStores {
    eng::Assets<eng::Image>& images;
    eng::Assets<eng::Mesh>& meshes;
    eng::Assets<eng::StandardMaterial>& materials;
};

// Builds the whole library. Parts that could not be made, and every part name, style code or
// accent the library should hold but does not, are logged as errors naming them; the library is
// still returned with everything else.
TowerMeshLibrary make_tower_mesh_library(const TowerLibrarySources& sources, TowerLibraryStores stores);

// Every problem of a finished library: missing part names and projectile style codes.
std::vector<std::string> check_tower_mesh_library(const TowerMeshLibrary& library);

// Start-up system: builds the library from the game configuration (no towers without one) and
// inserts it as a resource.
void build_tower_mesh_library(eng::World& world);

} // namespace ew
