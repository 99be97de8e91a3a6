/*
 * Keeps the live effect state and fills it on request. An emitter spec becomes particles in the
 * smoke or glow list, while decals, lights and trails go to containers of their own. All
 * randomness comes from one generator state, so the same seed and the same calls in the same order
 * give the same effects, and an added draw changes everything after it. Trails are addressed by
 * the id handed out at their start, and calls with an id no longer in the map do nothing.
 */
#include "visuals/vfx/vfx_state.hpp"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "ew/core/angles.hpp"
#include "ew/core/arith.hpp"

namespace ew {

namespace {

// The generator's 128-bit product; the extension keyword keeps pedantic builds quiet.
__extension__ typedef unsigned __int128 wide_product;

glm::vec3 unit_or(glm::vec3 v, glm::vec3 fallback) {
    const float len = glm::length(v);
    // The negated test also catches a NaN length, which a plain len <= 0 would let through.
    if (!(len > 0.0f) || !std::isfinite(len))
        return fallback;
    return v / len;
}

// The shortest-arc turn of +Z onto `to` (a unit vector); exactly -Z gets a half turn about X.
glm::vec3 turn_from_z(glm::vec3 v, glm::vec3 to) {
    const glm::vec3 from{0.0f, 0.0f, 1.0f};
    const float d = glm::dot(from, to);
    if (d > 1.0f - 1e-6f)
        return v;
    // Near -Z both 1 + d and the cross product approach zero, leaving no usable axis to normalise.
    if (d < -1.0f + 1e-6f)
        return glm::vec3(v.x, -v.y, -v.z);
    const glm::vec3 c = glm::cross(from, to);
    // A scalar part of 1 + d with the cross product gives the half-angle quaternion without
    // trigonometry. For `to` = +X, d is 0 and c is (0, 1, 0), which normalises to a quarter turn
    // about Y.
    const glm::quat q = glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
    return q * v;
}

} // namespace

// Steps the state by a constant, multiplies it by a scrambled copy of itself and folds the high
// and low halves of the product together.
std::uint64_t Vfx::next_u64() {
    rng += 0x2d358dccaa6c78a5ull;
    const wide_product t = static_cast<wide_product>(rng) * (rng ^ 0x8bb84b93962eacc9ull);
    return static_cast<std::uint64_t>(t >> 64) ^ static_cast<std::uint64_t>(t);
}

// Uniform in [0, 1). Dropping one bit leaves 63, scaled by 2^-63: a draw of 2^63 becomes 2^62 and
// then 0.5.
float Vfx::unit() {
    for (;;) {
        // The conversion rounds to nearest and can reach exactly 1.0; such a draw is redone.
        const float u = static_cast<float>(next_u64() >> 1) * 0x1p-63f;
        if (u < 1.0f)
            return u;
    }
}

float Vfx::signed_unit() {
    return 2.0f * unit() - 1.0f;
}

// Points in the cube are redrawn until one falls inside the unit ball, which keeps directions even
// instead of crowding the cube's corners. Tiny vectors are refused too, as dividing by their
// length would be imprecise. The number of draws therefore varies.
glm::vec3 Vfx::unit_vector() {
    for (;;) {
        const float x = signed_unit();
        const float y = signed_unit();
        const float z = signed_unit();
        const float l2 = x * x + y * y + z * z;
        if (l2 > 0.0001f && l2 <= 1.0f)
            return glm::vec3(x, y, z) / std::sqrt(l2);
    }
}

glm::vec3 Vfx::random_in_disc(float r) {
    const float u = unit();
    const float v = unit();
    // The square root spreads points evenly over the area: v = 0.25 gives half the radius, and
    // that inner disc holds a quarter of the area.
    const float d = r * std::sqrt(v);
    const float a = kTwoPi * u;
    return glm::vec3(d * std::cos(a), 0.0f, d * std::sin(a));
}

std::uint32_t emission_count(std::uint32_t count, float density) {
    const std::uint32_t n = round_sat<std::uint32_t>(static_cast<float>(count) * density);
    // Thinning never silences an emitter: a count of 3 at density 0.1 rounds to 0 and still yields
    // 1. Only a count of 0 can yield none.
    return (count >= 1 && n == 0) ? 1u : n;
}

void Vfx::emit(const EmitterSpec& spec, glm::vec3 origin, glm::vec3 direction) {
    // Logged before the count is worked out, so a call that emits nothing is recorded too.
    if (emit_log != nullptr)
        emit_log->push_back(EmitCall{spec, origin, direction});
    const std::uint32_t n = emission_count(spec.count, density);
    if (n == 0)
        return;
    // Only the cone uses this direction; a zero or non-finite one becomes straight up.
    const glm::vec3 dir = unit_or(direction, glm::vec3(0.0f, 1.0f, 0.0f));
    std::vector<VfxParticle>& list = spec.blend ? smoke : glow;
    const float cos_spread = std::cos(spec.spread);
    for (std::uint32_t i = 0; i < n; ++i) {
        glm::vec3 d;
        switch (spec.shape) {
        case EmitShape::Hemisphere:
            d = unit_vector();
            d.y = std::fabs(d.y);
            break;
        case EmitShape::Cone: {
            const float u1 = unit();
            const float u2 = unit();
            // Drawing the cosine evenly, not the angle, covers the cone's cap evenly. With a
            // half-angle whose cosine is 0.5, u1 = 0.5 gives ct = 0.75.
            const float ct = 1.0f - u1 * (1.0f - cos_spread);
            const float st = std::sqrt(std::max(0.0f, 1.0f - ct * ct));
            const float phi = kTwoPi * u2;
            d = turn_from_z(glm::vec3(st * std::cos(phi), st * std::sin(phi), ct), dir);
            break;
        }
        case EmitShape::FlatRing: {
            const float a = kTwoPi * unit();
            d = glm::vec3(std::cos(a), 0.0f, std::sin(a));
            break;
        }
        case EmitShape::Sphere:
        default:
            d = unit_vector();
            break;
        }
        // Radius and spin merely scale these draws, so setting either to zero leaves the random
        // sequence as it was.
        const glm::vec3 o = unit_vector();
        const float r = std::sqrt(unit());
        const float speed = range(spec.speed[0], spec.speed[1]);
        const float life = range(spec.life[0], spec.life[1]);
        const float size = range(spec.size[0], spec.size[1]);
        const float spin = spec.spin * signed_unit();
        const float angle = kTwoPi * unit();

        glm::vec3 offset = o * spec.radius * r;
        if (spec.shape == EmitShape::FlatRing)
            offset.y = 0.0f;
        // At the cap the front entry makes room for the new particle.
        if (list.size() >= vfx_list_cap)
            list.erase(list.begin());
        VfxParticle p;
        p.ramp = spec.ramp;
        p.pos = origin + offset;
        p.vel = d * speed + spec.velocity;
        p.accel = spec.accel;
        p.drag = spec.drag;
        p.age = 0.0f;
        p.life = life;
        p.size = size;
        // The spec's end size is a ratio to the size drawn: 2 with a ratio of 0.5 ends at 1.
        p.size_end = size * spec.size_end;
        p.angle = angle;
        p.spin = spin;
        p.stretch = spec.stretch;
        p.bounce = spec.bounce;
        if (spec.bounce > 0.0f)
            p.ground = 0.2f;
        p.sprite = spec.sprite;
        p.mode = spec.mode;
        list.push_back(p);
    }
}

void Vfx::converge(glm::vec3 origin, float radius, std::uint8_t sprite, float size, glm::vec4 color,
                   float life) {
    const glm::vec3 o = unit_vector();
    VfxParticle p;
    // Fades in from clear to the full colour at half life, then fades out while brightening by
    // half.
    p.ramp.start = glm::vec4(color.r, color.g, color.b, 0.0f);
    p.ramp.mid = color;
    p.ramp.end = glm::vec4(1.5f * color.r, 1.5f * color.g, 1.5f * color.b, 0.0f);
    p.ramp.mid_at = 0.5f;
    p.pos = origin + o * radius;
    // Reaches the origin as it dies.
    p.vel = -(o * radius) / life;
    p.life = life;
    p.size = 0.5f * size;
    p.size_end = size;
    p.sprite = sprite;
    p.mode = static_cast<std::uint8_t>(SpriteMode::Billboard);
    glow.push_back(p);
}

void Vfx::push_decal(glm::vec3 pos, std::uint8_t sprite, float size, glm::vec4 color, float angle) {
    VfxParticle p;
    // Three equal colours and equal sizes keep the decal's look constant whatever its age.
    p.ramp = ColorRamp{color, color, color, 0.5f};
    p.pos = pos;
    p.life = 1.0f;
    p.size = size;
    p.size_end = size;
    p.angle = angle;
    p.sprite = sprite;
    p.mode = static_cast<std::uint8_t>(SpriteMode::Ground);
    frame_glow.push_back(p);
}

void Vfx::push_light(glm::vec3 pos, eng::Color color, float intensity, float range, float life) {
    lights.push_back(LightRequest{color, pos, intensity, range, life});
}

std::uint32_t Vfx::start_trail(const TrailStyle& style, glm::vec3 pos) {
    const std::uint32_t id = next_trail_id;
    next_trail_id = next_trail_id + 1u; // wraps after 2^32 trails
    Trail trail;
    trail.points.push_back(TrailPoint{pos, 0.0f});
    trail.style = style;
    trail.alive = true;
    trails[id] = std::move(trail);
    return id;
}

void Vfx::push_trail_point(std::uint32_t id, glm::vec3 pos) {
    const auto it = trails.find(id);
    if (it == trails.end())
        return;
    std::deque<TrailPoint>& points = it->second.points;
    if (!points.empty()) {
        const glm::vec3 d = pos - points.back().pos;
        // Points closer than 0.05 would make a ribbon of slivers: the newest one slides instead.
        if (glm::dot(d, d) <= 0.0025f) {
            // Moving 0.03 gives a square of 0.0009 and slides the point; 0.06 gives 0.0036 and
            // adds one. Sliding changes the position alone.
            points.back().pos = pos;
            return;
        }
    }
    points.push_back(TrailPoint{pos, 0.0f});
}

// The trail is only marked as ended; its points stay in the map.
void Vfx::end_trail(std::uint32_t id) {
    const auto it = trails.find(id);
    if (it != trails.end())
        it->second.alive = false;
}

// The trail id counter is not reset, so an id held over from the last level does not pick up a new
// level's trail.
void clear_for_new_level(Vfx& vfx) {
    vfx.glow.clear();
    vfx.smoke.clear();
    vfx.frame_glow.clear();
    vfx.beams.clear();
    vfx.lights.clear();
    vfx.debris.clear();
    vfx.trails.clear();
    vfx.shake = 0.0f;
}

} // namespace ew
