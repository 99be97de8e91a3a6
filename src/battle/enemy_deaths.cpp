/*
 * Carries a dead enemy's body from its last pose to removal. State 0 starts the death clip on the
 * spot and state 1 throws the body until it lands; both lead to state 2, a timed rest, and then to
 * the final shrinking. The step function changes only the body and its transform and returns
 * clips, effects and removal as requests. The system carries these out after its query, so nothing
 * is spawned or despawned while bodies are being iterated.
 */
#include "battle/enemy_deaths.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "eng/assets/assets.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/scene/animation_player.hpp"
#include "eng/scene/animation_transitions.hpp"
#include "eng/time/time.hpp"
#include "ew/terrain/terrain_shape.hpp"

namespace ew {

namespace {

constexpr float gravity = 22.0f;
constexpr float drag = 0.8f;
constexpr float flat_ground = 0.18f;
constexpr float fell_off = -3.0f;
constexpr float deep_ground = -0.82f;
constexpr float sink_seconds = 0.9f;

// Empty when the store does not hold the clip, which makes callers fall back to fixed rest times.
std::optional<float> duration(const eng::Assets<eng::AnimationClip>& store,
                              eng::Handle<eng::AnimationClip> clip) {
    if (const eng::AnimationClip* c = store.get(clip))
        return c->duration;
    return std::nullopt;
}

// The angle about +Y the body faces: the first angle of its Y-X-Z Euler decomposition.
float heading(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
    return std::atan2(f.x, f.z);
}

} // namespace

DeathFrame step_dying_enemy(DyingEnemy& body, eng::Transform& t, const EnemyClips* clips,
                            const eng::Assets<eng::AnimationClip>& clip_store, const GroundHeight& ground,
                            float dt) {
    DeathFrame out;
    // Age counts seconds within the current state, so each change of state must reset it.
    body.age += dt;
    switch (body.state) {
    case 0: {
        float rest = 2.5f;
        if (clips) {
            out.play = clips->death_node;
            if (const auto d = duration(clip_store, clips->death_clip))
                rest = *d + 0.5f;
        }
        // A death clip of 1.5 s rests for 2 s; without a known length the body rests 2.5 s.
        body.rest = rest;
        body.state = 2;
        body.age = 0.0f;
        break;
    }
    case 1: {
        // During flight an empty `rest` means the fall clip has not been requested yet. The huge
        // value marks it as requested, so the clip is not restarted every frame; landing replaces
        // it with a real time.
        if (!body.rest) {
            if (clips)
                out.play = clips->fall ? *clips->fall : clips->death_node;
            body.rest = std::numeric_limits<float>::max();
        }
        body.velocity.y -= gravity * dt;
        // At 0.1 s per frame 92% of the sideways speed remains. The floor at 0 keeps a very long
        // frame from reversing it.
        const float keep = std::max(1.0f - drag * dt, 0.0f);
        body.velocity.x *= keep;
        body.velocity.z *= keep;
        t.translation += body.velocity * dt;
        t.rotation = t.rotation * glm::angleAxis(body.spin * dt, glm::vec3(1.0f, 0.0f, 0.0f));
        const float g = ground ? ground(t.translation.x, t.translation.z) : flat_ground;
        if (t.translation.y > g) {
            // A body this low and still above ground is over ground that lies deeper still, so it
            // is removed in flight.
            if (t.translation.y < fell_off)
                out.despawn = true;
            break;
        }
        t.translation.y = g;
        // Over ground this deep the body vanishes without a landing clip or effect.
        if (ground && g < deep_ground) {
            out.despawn = true;
            break;
        }
        // Drops the tumble and keeps only the heading, so the body lies level for its landing
        // clip.
        t.rotation = glm::angleAxis(heading(t.rotation), glm::vec3(0.0f, 1.0f, 0.0f));
        out.effects.push_back(EnemyEffectKind::CorpseLand);
        float rest = 0.5f;
        if (clips && clips->land) {
            out.play = clips->land->first;
            rest = duration(clip_store, clips->land->second).value_or(2.0f);
        } else if (clips) {
            out.play = clips->death_node;
            const auto d = duration(clip_store, clips->death_clip);
            // Only half the death clip counts after a fall: 2 s gives 1 s, plus the shared 0.5 s
            // below, 1.5 s in all.
            rest = d ? 0.5f * *d : 1.0f;
        }
        body.rest = rest + 0.5f;
        body.state = 2;
        body.age = 0.0f;
        break;
    }
    case 2:
        if (body.age >= body.rest.value_or(2.0f)) {
            out.effects.push_back(EnemyEffectKind::CorpseDissolve);
            body.state = 3;
            body.age = 0.0f;
        }
        break;
    default: {
        const float u = std::clamp(body.age / sink_seconds, 0.0f, 1.0f);
        const float h = 1.0f - u * u;
        // Scaled from the stored starting size, not the current one, so the shrinking does not
        // compound. Halfway, u = 0.5 gives h = 0.75, hence 82.5% width and 77.5% height; the end
        // is 30% and 10%.
        t.scale = glm::vec3(body.scale.x * (0.7f * h + 0.3f), body.scale.y * (0.9f * h + 0.1f),
                            body.scale.z * (0.7f * h + 0.3f));
        // Requested on every frame of the shrinking, unlike the landing and dissolve effects,
        // which come once.
        out.effects.push_back(EnemyEffectKind::CorpseSink);
        if (u >= 1.0f)
            out.despawn = true;
        break;
    }
    }
    return out;
}

void animate_dying_enemies(eng::World& world) {
    const float dt = world.resource<const eng::Time>().delta_secs();
    const auto* cache = world.get_resource<const EnemyAnimations>();
    const auto& clip_store = world.resource<const eng::Assets<eng::AnimationClip>>();
    // Stays empty without a terrain, which makes the step use the flat ground height.
    GroundHeight ground;
    if (const auto* terrain = world.get_resource<const terrain::TerrainShape>())
        ground = [terrain](float x, float z) { return terrain->height(x, z); };
    struct Done {
        eng::Entity body;
        std::optional<eng::Entity> player;
        DeathFrame frame;
        glm::vec3 at;
        float size;
    };
    std::vector<Done> done;
    world.query<eng::Entity, DyingEnemy, eng::Transform, const EnemyVisual>().each(
        [&](eng::Entity e, DyingEnemy& body, eng::Transform& t, const EnemyVisual& visual) {
            // A kind without cached clips still falls, rests and shrinks, on the fixed times.
            const EnemyClips* clips = nullptr;
            if (cache)
                if (auto it = cache->kinds.find(visual.id); it != cache->kinds.end())
                    clips = &it->second;
            DeathFrame frame = step_dying_enemy(body, t, clips, clip_store, ground, dt);
            // Position and size are copied because the body may be gone when the effects are
            // shown.
            if (frame.play || !frame.effects.empty() || frame.despawn)
                done.push_back({e, visual.player, std::move(frame), t.translation, body.size});
        });
    for (const Done& d : done) {
        // The step asks for a clip once, so a request that finds no usable player is dropped, not
        // retried.
        if (d.frame.play && d.player && world.contains(*d.player)) {
            auto* player = world.get<eng::AnimationPlayer>(*d.player);
            auto* transitions = world.get<eng::AnimationTransitions>(*d.player);
            if (player && transitions)
                transitions->play(*player, *d.frame.play, 0.15f).set_repeat(eng::RepeatMode::Never);
        }
        for (EnemyEffectKind kind : d.frame.effects) {
            EnemyEffect effect{kind, d.at};
            effect.size = d.size;
            effect.dt = dt;
            show_enemy_effect(world, effect);
        }
        // Removal comes last, after this frame's clip and effects; the recursive form takes the
        // model's child entities along.
        if (d.frame.despawn && world.contains(d.body))
            eng::despawn_recursive(world, d.body);
    }
}

} // namespace ew
