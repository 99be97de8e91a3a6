#pragma once
// One entity per live enemy of the battle: the root showing the kind's model, plus a bar back
// and a bar fill floating over it. The frame's enemy events create, flash and retire them;
// `sync_enemy_motion` follows the battle every frame.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/assets/asset_id.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/scene/animation_clip.hpp"
#include "eng/scene/animation_graph.hpp"
#include "ew/sim/config/enemy_config.hpp"
#include "ew/sim/sim/sim_event.hpp"

namespace eng {
class App;
class World;
class AssetServer;
template <class T>
class Assets;
} // namespace eng

namespace ew {

struct EnemyVisual {
    std::string id;                    // the kind's configuration id, key of EnemyAnimations
    std::optional<eng::Entity> player; // the animation player inside the model, once found
};

struct EnemyLook {
    std::uint64_t kind = 0; // position of the kind in the configuration's enemy list
};

// On the root while the enemy lives; taken away at its death.
struct Enemy {
    std::optional<float> anim_speed;
    std::optional<float> rage_anim_speed;
    std::uint64_t kind = 0;
    std::uint32_t sim_id = 0;
    float y_offset = 0.0f;
    float bar_height = 0.0f;
    float model_scale = 1.0f;
    float bar_width = 0.9f;
    float hit_flash = 0.0f;
    float mote_timer = 0.0f;
    float phase = 0.0f;
    glm::vec3 lateral_offset{0.0f};
    bool flying = false;
};

struct FloatingHealthBar {
    eng::Entity owner;
};
struct FloatingHealthBarFill {
    eng::Entity owner;
};

// The aura style of a look the effects do not know.
inline constexpr std::uint8_t no_aura_style = 11;

struct EnemyAuraFx {
    float timer = 0.0f;
    float height = 0.0f;
    std::uint8_t style = 0;
};

// The dying body that replaces Enemy at a kill.
struct DyingEnemy {
    std::optional<float> rest;
    float age = 0.0f;
    glm::vec3 velocity{0.0f};
    float spin = 0.0f;
    float size = 0.6f;
    glm::vec3 scale{1.0f};
    std::uint8_t state = 0; // 0 dying on the ground, 1 falling, 2 resting, 3 sinking
};

// A kind's clips as nodes of its graph, built by the first enemy of the kind shown.
struct EnemyClips {
    std::optional<std::uint32_t> rage;
    std::optional<std::uint32_t> fall;
    eng::Handle<eng::AnimationGraph> graph;
    eng::Handle<eng::AnimationClip> death_clip;
    std::optional<std::pair<std::uint32_t, eng::Handle<eng::AnimationClip>>> land;
    std::uint32_t move_node = 0;
    std::uint32_t death_node = 0;
};

// Only ever grows: the graphs and clips stay loaded for the rest of the run.
struct EnemyAnimations {
    std::map<std::string, EnemyClips> kinds;
};

// Enemy events that arrived before the shared bar materials existed: handled, in order, in the
// first frame that has them, so no enemy goes without its entity.
struct PendingEnemyEvents {
    std::vector<sim::SimEvent> events;
};

// What an enemy's moment asks of the effect system; handed to the `EnemyEffectHook`.
enum class EnemyEffectKind : std::uint8_t {
    DamageNumber, // amount at position, area flag
    Miss,
    LeakSparks,
    CorpseLand, // position, size
    CorpseDissolve,
    CorpseSink,  // position, size, dt
    Enrage,      // position, height in size
    BossPhase,   // position, height in size, area flag = boss fire
    MeteorTrail, // position, velocity, dt; id = trail; area flag = the trail ends
    FrostMote,   // position: the enemy's feet
};

struct EnemyEffect {
    EnemyEffectKind kind = EnemyEffectKind::DamageNumber;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float amount = 0.0f;
    float size = 0.0f;
    float dt = 0.0f;
    bool area = false;
    std::uint32_t id = 0;
    // The caller's emitter accumulator for effects that pace their emission (the meteor's
    // trail); only read and written during the call.
    float* accumulator = nullptr;
};

// The one door from the enemy systems to the effect system: nothing happens until the effects
// fill it in.
struct EnemyEffectHook {
    void (*show)(eng::World&, const EnemyEffect&) = nullptr;
    // The aura style of a look name; 11 (or no function) means the look has no aura.
    std::uint8_t (*aura_style)(std::string_view look) = nullptr;
};
void show_enemy_effect(eng::World& world, const EnemyEffect& effect);

// Builds the kind's clips and graph once; later calls for the kind do nothing.
void enemy_animation_graph(EnemyAnimations& cache, const sim::EnemyConfig& record,
                           const eng::AssetServer& server, eng::Assets<eng::AnimationGraph>& graphs);

// Despawns every bar back, then every bar fill, of `owner`.
void despawn_health_bars(eng::World& world, eng::Entity owner);

// The frame's five enemy events in list order: spawned, damaged, dodged, killed, leaked.
void enemy_event_visuals(eng::World& world);

// Creates EnemyAnimations, PendingEnemyEvents and EnemyEffectHook when absent.
void init_enemy_resources(eng::App& app);

} // namespace ew
