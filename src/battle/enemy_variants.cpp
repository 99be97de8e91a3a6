/*
 * Gives enemy models the materials their kind asks for and keeps marked joints shrunk.
 * apply_enemy_variants handles each root once, as soon as its meshes exist: it swaps in recoloured
 * materials and, for ethereal kinds, stores a normal and a phase material on each mesh.
 * swap_phase_materials then picks between the two from the battle's state. Built materials are
 * shared through VariantMaterials. Separately, tag_tucked_joints marks joints by name when they
 * appear, and hold_tucked_joints sets their scale on each run.
 */
#include "battle/enemy_variants.hpp"

#include <unordered_map>
#include <vector>

#include "battle/enemy_entities.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "eng/scene/name.hpp"
#include "eng/transform/transform.hpp"
#include "ew/core/hex_color.hpp"
#include "state/battle_resources.hpp"

namespace ew {

namespace {

eng::Color linear_of(std::string_view hex) {
    const Srgba c = parse_hex_color(hex);
    return eng::Color::srgb(c.r, c.g, c.b, c.a);
}

} // namespace

// An ethereal kind does not count here: it may keep its own look and need only the phase material,
// so the caller tests that separately.
bool kind_recolours(const sim::EnemyConfig& record) {
    return record.tint || record.glow || record.ghost || record.material;
}

eng::StandardMaterial variant_settings(const eng::StandardMaterial& source, const sim::EnemyConfig& record,
                                       bool phase) {
    eng::StandardMaterial m = source;
    // Stone replaces the surface instead of adjusting it: the tint becomes the base colour itself,
    // textures and emission go, and the early return keeps glow, ghost and phase settings from
    // applying.
    if (record.material && *record.material == "stone") {
        m.base_color = record.tint ? linear_of(*record.tint) : eng::Color::srgb(0.55f, 0.57f, 0.6f, 1.0f);
        m.base_color_texture.reset();
        m.emissive_texture.reset();
        m.metallic_roughness_texture.reset();
        m.emissive = eng::Color::linear(0.0f, 0.0f, 0.0f, 1.0f);
        m.metallic = 0.0f;
        m.perceptual_roughness = 0.93f;
        m.reflectance = 0.25f;
        return m;
    }
    if (record.tint) {
        const float s = record.tint_strength.value_or(1.0f);
        const eng::Color t = linear_of(*record.tint);
        // Multiplies, so the tint can only filter what the source has: 0.5 times a tint of 0.8 at
        // strength 1 gives 0.4. Alpha stays as it was.
        m.base_color = eng::Color::linear(m.base_color.r * t.r * s, m.base_color.g * t.g * s,
                                          m.base_color.b * t.b * s, m.base_color.a);
    }
    if (record.glow) {
        const float g = record.glow_strength.value_or(0.5f);
        const eng::Color c = linear_of(*record.glow);
        m.emissive = eng::Color::linear(c.r * g, c.g * g, c.b * g, c.a * g);
        // The glow follows the texture's pattern.
        if (!m.emissive_texture && m.base_color_texture)
            m.emissive_texture = m.base_color_texture;
    }
    // Comes after the glow and overwrites its emission, though an emissive texture set there
    // remains. Phase wins over ghost: it is fainter (0.14 against 0.55) but shines more, (0.39,
    // 1.04, 1.3) against (0.18, 0.48, 0.6).
    if (record.ghost || phase) {
        m.alpha_mode = eng::AlphaMode::Blend;
        m.base_color.a = phase ? 0.14f : 0.55f;
        const float h = phase ? 1.3f : 0.6f;
        m.emissive = eng::Color::linear(0.3f * h, 0.8f * h, h, h);
    }
    return m;
}

eng::Handle<eng::StandardMaterial> variant_material(VariantMaterials& cache,
                                                    eng::Assets<eng::StandardMaterial>& store,
                                                    eng::Handle<eng::StandardMaterial> source,
                                                    std::uint64_t kind, const sim::EnemyConfig& record,
                                                    bool phase) {
    // Enemies of one kind with the same source share one material. The kind is part of the key
    // because two kinds may recolour the same source differently.
    const auto key = std::tuple{source.id, kind, phase};
    if (auto it = cache.variants.find(key); it != cache.variants.end())
        return it->second;
    const eng::StandardMaterial* m = store.get(source);
    // A source missing from the store is replaced by default settings.
    const auto handle = store.add(variant_settings(m ? *m : eng::StandardMaterial{}, record, phase));
    cache.variants.emplace(key, handle);
    return handle;
}

bool is_tucked_joint_name(std::string_view name) {
    constexpr std::string_view suffix = "TONGUE_01";
    // The length test comes first; a shorter name would make the subtraction wrap around.
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

void apply_enemy_variants(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    if (battle == nullptr)
        return;
    // Collected before any change, since the loop below adds components to these same entities.
    std::vector<std::pair<eng::Entity, std::uint64_t>> roots;
    world.query<eng::Entity, const EnemyLook, eng::Without<VariantApplied>>().each(
        [&](eng::Entity e, const EnemyLook& look) { roots.emplace_back(e, look.kind); });
    if (roots.empty())
        return;
    auto& cache = world.init_resource<VariantMaterials>();
    auto& store = world.resource<eng::Assets<eng::StandardMaterial>>();
    for (const auto& [root, kind] : roots) {
        const sim::EnemyConfig& record = battle->config->enemies[kind];
        const bool recolour = kind_recolours(record);
        const bool phase = record.ethereal.has_value();
        if (!recolour && !phase) {
            // Marked although nothing changed, so the query passes over this root from now on.
            world.insert(root, VariantApplied{});
            continue;
        }
        std::vector<std::pair<eng::Entity, eng::Handle<eng::StandardMaterial>>> meshes;
        for (eng::Entity node : eng::descendants_of(world, root))
            if (const auto* m = world.get<const eng::MeshMaterial3d>(node))
                meshes.emplace_back(node, m->material);
        // Left unmarked on purpose, so the next run looks again.
        if (meshes.empty())
            continue; // the model has not spawned yet
        world.insert(root, VariantApplied{});
        for (const auto& [node, source] : meshes) {
            if (store.get(source) == nullptr)
                continue;
            // Stays the source when the kind has no recolour, so an ethereal enemy returns to its
            // plain look between phases.
            auto normal = source;
            if (recolour) {
                normal = variant_material(cache, store, source, kind, record, false);
                world.get<eng::MeshMaterial3d>(node)->material = normal;
            }
            // The phase material is built from the source, not from `normal`, or the tint would be
            // multiplied in twice. The root is stored so the swap can get from a mesh to its
            // enemy.
            if (phase)
                world.insert(
                    node,
                    PhaseMaterials{normal, variant_material(cache, store, source, kind, record, true), root});
        }
    }
}

void swap_phase_materials(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    if (battle == nullptr)
        return;
    // Looked up by id, so the many meshes of one model need no search through the battle's list.
    std::unordered_map<std::uint32_t, bool> ethereal;
    for (const sim::SimEnemy& e : battle->enemies)
        ethereal.emplace(e.id, e.ethereal);
    std::vector<std::pair<eng::Entity, eng::Handle<eng::StandardMaterial>>> swaps;
    world.query<eng::Entity, const PhaseMaterials, const eng::MeshMaterial3d>().each(
        [&](eng::Entity node, const PhaseMaterials& p, const eng::MeshMaterial3d& m) {
            if (!world.contains(p.owner))
                return;
            const Enemy* owner = world.get<const Enemy>(p.owner);
            // A dying body has lost its Enemy, so it keeps the material it wore when it was
            // killed.
            if (owner == nullptr)
                return;
            const auto it = ethereal.find(owner->sim_id);
            // An enemy the battle no longer lists counts as not ethereal.
            const auto& want = it != ethereal.end() && it->second ? p.phase : p.normal;
            if (m.material != want)
                swaps.emplace_back(node, want);
        });
    for (const auto& [node, want] : swaps)
        world.get<eng::MeshMaterial3d>(node)->material = want;
}

void tag_tucked_joints(eng::World& world) {
    std::vector<eng::Entity> tucked;
    // Looks only at newly added names, so a joint is checked as its model appears and not again on
    // later runs.
    world.query<eng::Entity, const eng::Name, eng::Added<eng::Name>>().each(
        [&](eng::Entity e, const eng::Name& n) {
            if (is_tucked_joint_name(n.value))
                tucked.push_back(e);
        });
    for (eng::Entity e : tucked)
        world.insert(e, TuckedJoint{});
}

void hold_tucked_joints(eng::World& world) {
    // Written on every run, so it overrides a scale set in between, for example by an animation.
    // The value is tiny but not zero, which keeps the transform invertible.
    world.query<eng::Transform, eng::With<TuckedJoint>>().each(
        [](eng::Transform& t) { t.scale = glm::vec3(0.001f); });
}

} // namespace ew
