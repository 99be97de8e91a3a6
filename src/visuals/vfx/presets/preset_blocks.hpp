#pragma once
// The building blocks most effects are made of: flash pairs, shock flashes, ground shocks, spark
// bursts, smoke puffs, scorch marks and head glows. A block returns its EmitterSpec so that an
// effect that wants "the same but longer" changes one field before emitting; every field an
// effect does not name is zero (an unnamed end size shrinks a particle to nothing).

#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

// World up: the direction smoke rises, sparks leap and rings face.
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

struct Span {
    float lo = 0.0f;
    float hi = 0.0f;
};

// Ground effects lie on these heights over the board so they neither flicker into it nor float.
inline constexpr float ground_shock_height = 0.21f;
inline constexpr float scorch_height = 0.215f;

// A spec with every field zero (EmitterSpec's own defaults are for hand-written emissions).
EmitterSpec zero_spec();

// The common case: n particles of a shape and sprite with their life, size, end size, speed and
// ramp; additive and billboarded until the caller says otherwise.
EmitterSpec particles(std::uint32_t n, EmitShape shape, std::uint8_t sprite, Span life, Span size,
                      float size_end, Span speed, const ColorRamp& ramp);

// A bright core and a softer, longer halo around it; `alpha` dims the core and the halo's start.
EmitterSpec flash_core(glm::vec3 c, float size, float life, float alpha = 1.0f);
EmitterSpec flash_halo(glm::vec3 c, float size, float life, float alpha = 1.0f);
void emit_flash_pair(Vfx& vfx, glm::vec3 c, float size, float life, glm::vec3 at, float alpha = 1.0f);

// A ring of light that grows from `size` to `end` times it.
EmitterSpec shock_flash(glm::vec3 k, float size, float end, float life);

// A ring lying on the ground; emit_ground_shock puts it at the shock height under the point.
EmitterSpec ground_shock(glm::vec3 k, float alpha, float size, float life);
void emit_ground_shock(Vfx& vfx, glm::vec3 k, float alpha, float size, float life, glm::vec3 at);

// Streaking sparks that fall, bounce and die quickly; `spread` matters for a cone only.
EmitterSpec spark_burst(std::uint32_t n, EmitShape shape, Span speed, float size, const ColorRamp& ramp,
                        float spread = 0.0f);

// Rising, spinning, alpha-blended puffs of size S living up to T seconds, rising at r.
EmitterSpec smoke_puff(std::uint32_t n, const ColorRamp& ramp, float size, float life, float rise);

// A ring of dust thrown out flat along the ground (alpha-blended), slowed by `drag`.
EmitterSpec dust_ring(std::uint32_t n, Span life, Span size, float size_end, Span speed, float drag,
                      float spin);

// Sparks streaking up out of a ring of `radius` in a narrow cone and drifting higher.
EmitterSpec rising_sparks(std::uint32_t n, float top_speed, float radius, const ColorRamp& ramp);

// A dark stain on the ground (at the scorch height under the point) D across.
EmitterSpec scorch_mark(std::uint8_t sprite, float size, float life, float alpha);
void emit_scorch_mark(Vfx& vfx, std::uint8_t sprite, float size, float life, float alpha, glm::vec3 at);

// A one-frame glow at a point, turned by a fresh random angle (one draw).
void push_head_glow(Vfx& vfx, glm::vec4 color, float size, std::uint8_t sprite, glm::vec3 at);

// Queues a debris burst of `factor` chunks at full density (at least one), bouncing at 0.2.
void push_debris(Vfx& vfx, glm::vec3 at, std::uint32_t factor, float speed, float size, DebrisKind kind);

// (x, h, z) of a point.
inline glm::vec3 at_height(glm::vec3 p, float h) {
    return glm::vec3(p.x, h, p.z);
}

} // namespace ew
