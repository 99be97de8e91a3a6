#pragma once
// The effect state: every particle, beam, trail, light flash and debris burst of the battle is a
// plain record in one resource, so thousands can live at once without becoming entities. The
// presets describe an emission with an EmitterSpec and call emit; the tick ages the lists and
// the drawing turns them into two meshes a frame.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "eng/render/color.hpp"

namespace ew {

struct ColorRamp {
    glm::vec4 start{0.0f}; // linear RGBA; above 1 blooms
    glm::vec4 mid{0.0f};
    glm::vec4 end{0.0f};
    float mid_at = 0.5f; // fraction of the life where the colour passes through mid
};

enum class EmitShape : std::uint8_t { Sphere = 0, Hemisphere = 1, Cone = 2, FlatRing = 3 };

// Stored as a byte: values above Ground are drawn like Ground.
enum class SpriteMode : std::uint8_t { Billboard = 0, Stretched = 1, Ground = 2 };

struct VfxParticle {
    ColorRamp ramp;
    glm::vec3 pos{0.0f};
    glm::vec3 vel{0.0f};
    glm::vec3 accel{0.0f};
    float drag = 0.0f;
    float age = 0.0f;
    float life = 1.0f;
    float size = 1.0f;
    float size_end = 1.0f;
    float angle = 0.0f;
    float spin = 0.0f;
    float stretch = 0.0f;
    float bounce = 0.0f;
    std::optional<float> ground; // bounce plane; none passes through
    std::uint8_t sprite = 0;     // effect atlas cell 0..24
    std::uint8_t mode = 0;       // SpriteMode
};

// One emission, built by the caller every time: there are no defaults worth trusting, and a
// zero radius, accel, drag, spin, stretch, bounce or velocity switches that feature off.
struct EmitterSpec {
    ColorRamp ramp;
    float life[2] = {1.0f, 1.0f};
    float size[2] = {1.0f, 1.0f};
    float speed[2] = {0.0f, 0.0f};
    std::uint32_t count = 0;
    float size_end = 1.0f; // multiple of the start size
    float radius = 0.0f;
    glm::vec3 accel{0.0f};
    float drag = 0.0f;
    float spin = 0.0f;
    float stretch = 0.0f;
    float bounce = 0.0f;
    glm::vec3 velocity{0.0f};
    EmitShape shape = EmitShape::Sphere;
    float spread = 0.0f; // cone half-angle, radians
    std::uint8_t sprite = 0;
    std::uint8_t mode = 0;
    bool blend = false; // true: alpha-blended smoke list; false: additive glow list
};

struct VfxBeam {
    glm::vec4 color{0.0f};
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float width = 0.0f;
};

// The light system receives the colour exactly as the caller gave it (callers use sRGB colours).
struct LightRequest {
    eng::Color color;
    glm::vec3 pos{0.0f};
    float intensity = 0.0f;
    float range = 0.0f;
    float life = 0.0f;
};

enum class DebrisKind : std::uint8_t { Stone = 0, Ice = 1, Wood = 2 };

struct DebrisBurst {
    glm::vec3 pos{0.0f};
    std::uint32_t count = 0;
    float speed = 0.0f;
    float size = 0.0f;
    float ground = 0.0f;   // height the chunks bounce on
    std::uint8_t kind = 0; // DebrisKind
};

struct TrailPoint {
    glm::vec3 pos{0.0f};
    float age = 0.0f;
};

struct TrailStyle {
    glm::vec4 head_color{0.0f}; // newest end
    glm::vec4 tail_color{0.0f}; // oldest end
    float width = 0.0f;
    float max_age = 0.0f; // seconds a point lives
    bool blend = false;
};

struct Trail {
    std::deque<TrailPoint> points; // oldest first
    TrailStyle style;
    bool alive = true;
};

// One call of Vfx::emit as its caller asked for it, before the density scale and the draws.
struct EmitCall {
    EmitterSpec spec;
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};
};

// Either persistent particle list holds at most this many; emitting into a full one drops its
// oldest particle.
inline constexpr std::size_t vfx_list_cap = 6000;

struct Vfx {
    std::vector<VfxParticle> glow;        // additive, persistent
    std::vector<VfxParticle> smoke;       // alpha-blended, persistent, drawn far to near
    std::vector<VfxParticle> frame_glow;  // additive, this frame only
    std::vector<VfxParticle> frame_smoke; // alpha-blended, this frame only
    std::vector<VfxBeam> beams;           // this frame only
    std::vector<LightRequest> lights;     // taken whole by the light and debris system
    std::vector<DebrisBurst> debris;      // taken whole by the light and debris system
    std::map<std::uint32_t, Trail> trails;
    std::uint64_t rng = 0x5EED;
    std::uint32_t next_trail_id = 0;
    float shake = 0.0f;   // camera shake asked for since the last tick
    float density = 1.0f; // scale of every emission's count
    // When set, every emit call is also written here as asked for: the presets' tests read what
    // an effect asked for rather than reverse-engineering it from drawn particles.
    std::vector<EmitCall>* emit_log = nullptr;

    void emit(const EmitterSpec& spec, glm::vec3 origin, glm::vec3 direction);
    void converge(glm::vec3 origin, float radius, std::uint8_t sprite, float size, glm::vec4 color,
                  float life);
    void push_decal(glm::vec3 pos, std::uint8_t sprite, float size, glm::vec4 color, float angle);
    void push_light(glm::vec3 pos, eng::Color color, float intensity, float range, float life);
    std::uint32_t start_trail(const TrailStyle& style, glm::vec3 pos);
    void push_trail_point(std::uint32_t id, glm::vec3 pos);
    void end_trail(std::uint32_t id);

    // Draws from the effect generator; the order of draws is part of every effect's look.
    std::uint64_t next_u64();
    float unit();        // [0, 1)
    float signed_unit(); // [-1, 1)
    float range(float lo, float hi) { return lo + unit() * (hi - lo); }
    glm::vec3 unit_vector();
    // A point of the disc of radius r about the origin in the ground plane, uniform over its
    // area (two draws: the angle's, then the distance's).
    glm::vec3 random_in_disc(float r);
};

// The particle count of an emission: count × density to the nearest integer (halves away from
// zero, saturated), at least one when count is at least one.
std::uint32_t emission_count(std::uint32_t count, float density);

// Empties what a new level must not inherit; the generator, trail ids, density and the
// one-frame smoke stay.
void clear_for_new_level(Vfx& vfx);

} // namespace ew
