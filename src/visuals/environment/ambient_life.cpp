/*
 * Spawns and moves the background birds and butterflies from a seeded generator and the clock.
 * setup_environment_assets has to run first, since update_ambient_life returns early without the
 * shared meshes and materials. The update reseeds when the terrain shape changes, spawns what the
 * theme allows, then moves flocks, birds, butterflies and wings. LifeState keeps the seed and the
 * flock timer between frames, while paths and phases live in components. Birds are children of
 * their flock and wings of their bird or butterfly, so moving the parent carries the rest.
 */
#include "visuals/environment/ambient_life.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "battle/map_layout.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "ew/core/angles.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "state/battle_resources.hpp"
#include "visuals/environment/colour_materials.hpp"
#include "visuals/environment/level_theme.hpp"
#include "visuals/environment/shortest_turn.hpp"

namespace ew {

namespace {

// The generator needs the full 128-bit product of two 64-bit numbers, because it uses the high
// half as well as the low. __extension__ keeps pedantic builds from complaining about the
// non-standard type.
__extension__ typedef unsigned __int128 wide_product;

float seconds_delta(const eng::World& world) {
    const auto* clock = world.get_resource<const eng::Time>();
    return clock ? clock->delta_secs() : 0.0f;
}

float seconds_elapsed(const eng::World& world) {
    const auto* clock = world.get_resource<const eng::Time>();
    return clock ? clock->elapsed_secs() : 0.0f;
}

// Scatters ten butterflies over the board, cycling through the materials: with four of them,
// numbers 0, 4 and 8 share one. The material list must not be empty, as its size is the divisor.
// The order of the draws is part of the result, so an added draw moves the later butterflies.
void spawn_butterflies(eng::World& world, const AmbientLifeAssets& assets, std::uint64_t seed, float hx,
                       float hz) {
    LifeRng rng{seed};
    for (int n = 0; n < 10; ++n) {
        const float x = (2.0f * rng.next_float() - 1.0f) * hx;
        const float z = (2.0f * rng.next_float() - 1.0f) * hz;
        const auto material =
            assets.butterfly_materials[static_cast<std::size_t>(n) % assets.butterfly_materials.size()];
        const float phase = kTwoPi * rng.next_float();
        // Home and first target are the same point at y 0 while the body starts at 0.6, so a
        // butterfly sinks towards it before it picks a target of its own.
        const eng::Entity e =
            world.spawn(eng::Transform::from_xyz(x, 0.6f, z),
                        Butterfly{glm::vec3(x, 0.0f, z), glm::vec3(x, 0.0f, z), phase}, MapTile{});
        const float frequency = 16.0f + 4.0f * rng.next_float();
        const float wing_phase = kTwoPi * rng.next_float();
        spawn_winged_body(world, e, assets, material, 0.28f, frequency, 1.1f, wing_phase);
    }
}

// Takes the generator by value, so the draws here do not advance the caller's seed. It must reset
// flock_timer, or the caller would spawn another flock on the next frame. The new wait is 22 to 47
// seconds.
void spawn_flock(eng::World& world, const AmbientLifeAssets& assets, LifeState& state, LifeRng rng, bool dark,
                 float hx, float hz) {
    state.flock_timer = 22.0f + 25.0f * rng.next_float();
    const float theta = kTwoPi * rng.next_float();
    const glm::vec3 heading(std::cos(theta), 0.0f, std::sin(theta));
    const float u = rng.next_float() - 0.5f;
    const float a = rng.next_float();
    // Half the board's diagonal. Adding 12 puts the start outside the board in every direction:
    // half extents of 10 and 10 give n = 14.1 and r = 26.1, so the path of 2r takes about 12.4
    // seconds at speed 4.2 and 16.3 at 3.2.
    const float n = std::sqrt(hx * hx + hz * hz);
    const float r = 12.0f + n;
    // Steps back r against the heading, then sideways by up to half of n, so flocks do not all
    // cross the centre. With theta 0 the heading is +x and the start is (-r, height, u * n).
    const glm::vec3 start(-r * std::cos(theta) - u * n * std::sin(theta), 5.5f + 3.0f * a,
                          -r * std::sin(theta) + u * n * std::cos(theta));
    const float speed = dark ? 3.2f : 4.2f;
    const int count = 4 + static_cast<int>(rng.below_six());
    eng::Transform at = eng::Transform::from_translation(start);
    at.rotation = turn_from_z(heading);
    const eng::Entity flock = world.spawn(at, Flock{speed * heading, 2.0f * r / speed}, MapTile{});
    spawn_flock_birds(world, flock, count, rng, assets, dark);
}

// Spherical interpolation between two rotations. A quaternion and its negative are the same
// rotation, so flipping the sign on a negative dot takes the shorter way round.
glm::quat turn_towards(glm::quat from, glm::quat to, float share) {
    float dot = glm::dot(from, to);
    if (dot < 0.0f) {
        to = -to;
        dot = -dot;
    }
    // Nearly equal rotations make the sine below approach zero, so they are blended linearly
    // instead. This also catches a dot rounded above 1, for which acos has no value.
    if (dot > 0.99999988f)
        return glm::normalize(from * (1.0f - share) + to * share);
    const float angle = std::acos(dot);
    const float s = std::sin(angle);
    return from * (std::sin((1.0f - share) * angle) / s) + to * (std::sin(share * angle) / s);
}

} // namespace

// The state moves on by a fixed odd step, so it runs through all 64-bit values before it repeats;
// the output folds the two halves of the product together.
std::uint64_t LifeRng::next_u64() {
    state += 0x2D358DCCAA6C78A5ull;
    const wide_product t = static_cast<wide_product>(state) * (state ^ 0x8BB84B93962EACC9ull);
    return static_cast<std::uint64_t>(t >> 64) ^ static_cast<std::uint64_t>(t);
}

// Scales 63 random bits down to [0, 1). The largest values round up to exactly 1.0 as a float, so
// those are drawn again.
float LifeRng::next_float() {
    for (;;) {
        const float f = static_cast<float>(next_u64() >> 1) * 0x1p-63f;
        if (f < 1.0f)
            return f;
    }
}

// The high half of draw times 6 is a number from 0 to 5. Since 2^64 leaves a remainder of 4 when
// divided by 6, draws with a low half under 4 are rejected, which makes the six results equally
// likely.
std::uint64_t LifeRng::below_six() {
    for (;;) {
        const wide_product m = static_cast<wide_product>(next_u64()) * 6u;
        if (static_cast<std::uint64_t>(m) >= 4u)
            return static_cast<std::uint64_t>(m >> 64);
    }
}

// A theme not listed here gets no creatures at all.
CreatureKinds creature_kinds(std::string_view theme) {
    if (theme == "verdant" || theme == "sky")
        return {true, false, true};
    if (theme == "frost" || theme == "desert" || theme == "canyon" || theme == "sunken")
        return {true, false, false};
    if (theme == "swamp" || theme == "volcano" || theme == "graveyard")
        return {true, true, false};
    return {};
}

std::uint64_t saturating_seed(float value) {
    // Written as a negated test so that NaN, which fails every comparison, also ends here.
    if (!(value > 0.0f))
        return 0;
    // This is 2^64, the first float that does not fit; converting it or anything larger would be
    // undefined.
    if (value >= 18446744073709551616.0f)
        return ~std::uint64_t{0};
    return static_cast<std::uint64_t>(value);
}

int bird_rank(int k) {
    return (k + 1) / 2;
}

// Even birds go to the positive side and odd ones to the negative: k = 3 has rank 2 and lane -2, k
// = 4 has rank 2 and lane 2.
int bird_lane(int k) {
    return k % 2 == 0 ? bird_rank(k) : -bird_rank(k);
}

float flock_life(float hx, float hz, bool dark) {
    const float r = 12.0f + std::sqrt(hx * hx + hz * hz);
    return 2.0f * r / (dark ? 3.2f : 4.2f);
}

void spawn_winged_body(eng::World& world, eng::Entity parent, const AmbientLifeAssets& assets,
                       eng::Handle<eng::StandardMaterial> material, float size, float frequency,
                       float amplitude, float phase) {
    // A quarter turn about x, which lays the mesh's y axis along z, the line the wings hinge on.
    eng::Transform body = eng::Transform::from_rotation(glm::quat(0.7071068f, 0.7071068f, 0.0f, 0.0f));
    body.scale = glm::vec3(size);
    const eng::Entity b = world.spawn(eng::Mesh3d{assets.body_mesh}, eng::MeshMaterial3d{material}, body);
    eng::set_parent(world, b, parent);
    for (const float side : {-1.0f, 1.0f}) {
        // A negative x scale mirrors the one wing mesh for the other side.
        eng::Transform wing = eng::Transform::from_scale(glm::vec3(side * size, size, size));
        const eng::Entity w = world.spawn(eng::Mesh3d{assets.wing_mesh}, eng::MeshMaterial3d{material}, wing,
                                          Flap{side, frequency, phase, amplitude});
        eng::set_parent(world, w, parent);
    }
}

void spawn_flock_birds(eng::World& world, eng::Entity flock, int count, LifeRng& rng,
                       const AmbientLifeAssets& assets, bool dark) {
    for (int k = 0; k < count; ++k) {
        const float lane = static_cast<float>(bird_lane(k));
        const float rank = static_cast<float>(bird_rank(k));
        const float c = rng.next_float();
        const float e = rng.next_float();
        const float f = rng.next_float();
        // Lane spreads the birds sideways and rank sets them back, with a little jitter. For k = 3
        // that is x = -1.8 and z between -1.8 and -1.4.
        const glm::vec3 offset(0.9f * lane, 0.6f * (c - 0.5f), 0.4f * (e - 0.5f) - 0.8f * rank);
        const float phase = kTwoPi * f;
        const eng::Entity bird = world.spawn(eng::Transform::from_translation(offset), Bird{offset, phase});
        eng::set_parent(world, bird, flock);
        spawn_winged_body(world, bird, assets, assets.dark_material, dark ? 0.75f : 0.55f, dark ? 6.0f : 9.0f,
                          0.8f, phase);
    }
}

void setup_environment_assets(eng::World& world) {
    auto& meshes = world.resource<eng::Assets<eng::Mesh>>();
    auto& materials = world.resource<eng::Assets<eng::StandardMaterial>>();
    eng::Mesh wing;
    // The root edge lies at x = 0 and the tip reaches out along +x, so a turn about z swings the
    // wing from the body.
    wing.positions = {{0.0f, 0.0f, 0.06f}, {0.0f, 0.0f, -0.05f}, {0.42f, 0.0f, -0.12f}, {0.3f, 0.0f, 0.05f}};
    wing.normals.assign(4, glm::vec3(0.0f, 1.0f, 0.0f));
    wing.uv0.assign(4, glm::vec2(0.0f));
    wing.indices = {0, 1, 2, 0, 2, 3};
    AmbientLifeAssets assets;
    assets.wing_mesh = meshes.add(std::move(wing));
    assets.body_mesh = meshes.add(eng::capsule_mesh(0.045f, 0.18f, 6, 4));
    eng::StandardMaterial dark;
    dark.base_color = eng::Color::srgb(0.08f, 0.075f, 0.07f);
    dark.emissive = eng::Color::black();
    dark.perceptual_roughness = 0.9f;
    dark.metallic = 0.0f;
    dark.reflectance = 0.5f;
    // The wing is a flat sheet seen from above and below, and one side is mirrored, so culling a
    // face would make wings vanish.
    dark.double_sided = true;
    dark.cull_mode = eng::FaceCull::None;
    assets.dark_material = materials.add(dark);
    assets.butterfly_materials =
        add_colour_materials({eng::Color::srgb(0.98f, 0.96f, 0.88f), eng::Color::srgb(1.0f, 0.78f, 0.2f),
                              eng::Color::srgb(0.35f, 0.6f, 1.0f), eng::Color::srgb(0.95f, 0.5f, 0.2f)},
                             materials);
    world.insert_resource(std::move(assets));
}

void update_ambient_life(eng::World& world) {
    const auto* assets_ptr = world.get_resource<const AmbientLifeAssets>();
    const auto* shape = world.get_resource<const terrain::TerrainShape>();
    if (assets_ptr == nullptr || shape == nullptr)
        return;
    const AmbientLifeAssets assets = *assets_ptr;
    const auto* state_ptr = world.get_resource<const LevelState>();
    const sim::GameConfig* config = environment_config(world);
    const std::uint64_t count = config ? config->levels.size() : 0;
    // Keeps the level inside the config: level 9 of 5 levels reads index 4, and an empty or
    // missing config reads 0.
    const std::uint64_t i =
        std::min<std::uint64_t>(state_ptr ? state_ptr->level : 0, count == 0 ? 0 : count - 1);
    const CreatureKinds kinds = creature_kinds(level_theme(config, i));
    const float dt = seconds_delta(world);
    const float t = seconds_elapsed(world);
    const auto* grid = world.get_resource<const MapGrid>();
    const float hx = grid ? grid->cell_size * static_cast<float>(grid->width) * 0.5f : 0.0f;
    const float hz = grid ? grid->cell_size * static_cast<float>(grid->depth) * 0.5f : 0.0f;
    LifeState& state = world.init_resource<LifeState>();

    // A changed terrain shape stands for a new environment. The extra 1 makes the seed move even
    // for level 0, and the first flock is due after 6 seconds.
    if (world.resource_changed<terrain::TerrainShape>()) {
        state.rng += i * 7919u + 1u;
        state.flock_timer = 6.0f;
        if (kinds.butterflies && !assets.butterfly_materials.empty())
            spawn_butterflies(world, assets, state.rng, hx, hz);
    }
    if (kinds.birds) {
        state.flock_timer -= dt;
        // The elapsed milliseconds are added to the seed, so flocks of the same level differ: at
        // 12.5 seconds the addition is 12500.
        if (state.flock_timer <= 0.0f)
            spawn_flock(world, assets, state, LifeRng{state.rng + saturating_seed(1000.0f * t)},
                        kinds.dark_birds, hx, hz);
    }

    // Flocks that have run out are collected first and despawned after the query, so entities are
    // not removed while it is iterating. The recursive despawn takes the birds and their wings
    // too.
    std::vector<eng::Entity> gone;
    world.query<eng::Entity, Flock, eng::Transform>().each(
        [&](eng::Entity e, Flock& flock, eng::Transform& at) {
            at.translation += flock.velocity * dt;
            flock.life -= dt;
            if (flock.life <= 0.0f)
                gone.push_back(e);
        });
    for (eng::Entity e : gone)
        eng::despawn_recursive(world, e);

    world.query<const Bird, eng::Transform>().each([&](const Bird& bird, eng::Transform& at) {
        // Set from the rest offset and the clock instead of added up, so the bobbing cannot drift:
        // at most 0.18 up or down and 0.1 along z.
        at.translation = glm::vec3(bird.offset.x, bird.offset.y + 0.18f * std::sin(1.3f * t + bird.phase),
                                   bird.offset.z + 0.1f * std::cos(0.9f * t + bird.phase));
    });

    LifeRng wander{saturating_seed(977.0f * t)};
    world.query<Butterfly, eng::Transform>().each([&](Butterfly& b, eng::Transform& at) {
        const glm::vec3 p = at.translation;
        if (glm::length(p - b.target) < 0.3f) {
            // The new target lies within 1.5 of home on each axis, so a butterfly never wanders
            // off for good. Its height is 0.35 to 0.95 over the ground, with ground below 0.3
            // counted as 0.3.
            const float tx = b.home.x + 3.0f * (wander.next_float() - 0.5f);
            const float tz = b.home.z + 3.0f * (wander.next_float() - 0.5f);
            const float ty = 0.6f * wander.next_float() + std::max(shape->height(tx, tz), 0.3f) + 0.35f;
            b.target = glm::vec3(tx, ty, tz);
        }
        glm::vec3 v(0.5f * std::sin(7.0f * t + b.phase), 0.3f * std::cos(9.0f * t + b.phase),
                    0.5f * std::cos(6.0f * t + b.phase));
        const glm::vec3 to_target = b.target - p;
        // At zero distance this is infinite; the isnormal test then leaves out the pull to the
        // target, and just the flutter remains.
        const float inverse = 1.0f / glm::length(to_target);
        if (std::isnormal(inverse))
            v += 0.9f * to_target * inverse;
        at.translation = p + v * dt;
        // Below a horizontal speed of 0.01 there is no usable heading to normalise, so the old
        // rotation stays.
        if (v.x * v.x + v.z * v.z > 0.0001f) {
            const glm::vec3 heading = glm::normalize(glm::vec3(v.x, 0.0f, v.z));
            // The share is 0.1 at 60 frames per second, and the cap at 1 stops a long frame from
            // turning past the heading.
            at.rotation = turn_towards(at.rotation, turn_from_z(heading), std::min(6.0f * dt, 1.0f));
        }
    });

    world.query<const Flap, eng::Transform>().each([&](const Flap& flap, eng::Transform& at) {
        // The side flips the sign of the angle, which on the mirrored wing makes both tips rise
        // together.
        const float angle = flap.side * flap.amplitude * std::sin(flap.frequency * t + flap.phase);
        at.rotation = glm::quat(std::cos(angle * 0.5f), 0.0f, 0.0f, std::sin(angle * 0.5f));
    });
}

} // namespace ew
