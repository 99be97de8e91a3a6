#pragma once
// A world position or direction on the ground plane, in world units.

namespace ew::sim {

struct Vec2 {
    float x = 0.0f;
    float z = 0.0f;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

inline float distance_squared(Vec2 a, Vec2 b) {
    float dx = a.x - b.x;
    float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// In reach when radius² ≥ dx² + dz² (the battle's range rule).
inline bool within_radius(Vec2 centre, Vec2 point, float radius) {
    return radius * radius >= distance_squared(centre, point);
}

} // namespace ew::sim
