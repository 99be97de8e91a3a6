#pragma once
// Kinds that share a model differ by material: a tint, a glow, a ghostly see-through look, a
// stone look, and for ethereal kinds an almost invisible phase look. Every variant is made once
// per (model material, kind, phase) and shared by all enemies of the kind. Also the model
// fix-up that folds away joints whose names end in "TONGUE_01".

#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>

#include "eng/assets/asset_id.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/render/material.hpp"
#include "ew/sim/config/enemy_config.hpp"

namespace eng {
class World;
template <class T>
class Assets;
} // namespace eng

namespace ew {

struct VariantApplied {};

struct PhaseMaterials {
    eng::Handle<eng::StandardMaterial> normal;
    eng::Handle<eng::StandardMaterial> phase;
    eng::Entity owner;
};

struct TuckedJoint {};

// Never shrinks: (source material id, kind, phase) → its variant.
struct VariantMaterials {
    std::map<std::tuple<eng::AssetId, std::uint64_t, bool>, eng::Handle<eng::StandardMaterial>> variants;
};

// Whether a kind changes its model's materials at all (recolour), and whether it phases.
bool kind_recolours(const sim::EnemyConfig& record);

// The variant's settings, made from the model's own material.
eng::StandardMaterial variant_settings(const eng::StandardMaterial& source, const sim::EnemyConfig& record,
                                       bool phase);

// The cached variant, made and stored on first request.
eng::Handle<eng::StandardMaterial> variant_material(VariantMaterials& cache,
                                                    eng::Assets<eng::StandardMaterial>& store,
                                                    eng::Handle<eng::StandardMaterial> source,
                                                    std::uint64_t kind, const sim::EnemyConfig& record,
                                                    bool phase);

// A node to fold away: its name ends in "TONGUE_01", exact case.
bool is_tucked_joint_name(std::string_view name);

void apply_enemy_variants(eng::World& world);
void swap_phase_materials(eng::World& world);
void tag_tucked_joints(eng::World& world);
void hold_tucked_joints(eng::World& world);

} // namespace ew
