/*
 * Evaluates animation channels at a point in time by finding the keys around it and blending them
 * as the channel's interpolation asks. Times outside the keys hold the first or last value, and a
 * channel with too few values gives a neutral one for its property. Rotations travel as xyzw
 * vectors and are brought back to unit length.
 */
#include "eng/scene/animation_clip.hpp"

#include <algorithm>

namespace eng {

namespace {

// A zero vector has no direction to keep, so it becomes the identity rotation.
glm::vec4 normalised_rotation(glm::vec4 v) {
    float len = glm::length(v);
    return len > 0.0f ? v / len : glm::vec4(0, 0, 0, 1);
}

glm::vec4 finish(const AnimationChannel& c, glm::vec4 v) {
    return c.property == ChannelProperty::Rotation ? normalised_rotation(v) : v;
}

// For cubic splines the value of key k sits in the middle of its triplet.
glm::vec4 key_value(const AnimationChannel& c, std::size_t k) {
    return c.interpolation == Interpolation::CubicSpline ? c.values[k * 3 + 1] : c.values[k];
}

} // namespace

glm::vec4 sample_channel(const AnimationChannel& c, float t) {
    std::size_t keys = c.times.size();
    std::size_t per_key = c.interpolation == Interpolation::CubicSpline ? 3 : 1;
    if (keys == 0 || c.values.size() < keys * per_key)
        return c.property == ChannelProperty::Scale      ? glm::vec4(1, 1, 1, 0)
               : c.property == ChannelProperty::Rotation ? glm::vec4(0, 0, 0, 1)
                                                         : glm::vec4(0);
    // Written as a negation so that a NaN time also takes the first key.
    if (!(t > c.times.front()))
        return finish(c, key_value(c, 0));
    // Past this test t lies strictly between the first and last key, so the search below finds a
    // key that is neither the first nor the end.
    if (t >= c.times.back())
        return finish(c, key_value(c, keys - 1));
    // First key strictly after t; the segment is [k, k + 1].
    auto upper = std::upper_bound(c.times.begin(), c.times.end(), t);
    std::size_t k1 = static_cast<std::size_t>(upper - c.times.begin());
    // With times 0, 1, 3 and t = 1.5, k1 is 2, k is 1 and u is 0.25.
    std::size_t k = k1 - 1;
    float t0 = c.times[k], t1 = c.times[k1];
    float dt = t1 - t0;
    float u = dt > 0.0f ? (t - t0) / dt : 0.0f;
    switch (c.interpolation) {
    case Interpolation::Step:
        return finish(c, key_value(c, k));
    case Interpolation::Linear: {
        glm::vec4 a = c.values[k], b = c.values[k1];
        if (c.property == ChannelProperty::Rotation)
            return xyzw_from_quat(glm::normalize(glm::slerp(quat_from_xyzw(a), quat_from_xyzw(b), u)));
        return a + (b - a) * u;
    }
    case Interpolation::CubicSpline: {
        // Hermite segment with the file's tangents scaled by the key spacing.
        glm::vec4 p0 = c.values[k * 3 + 1], m0 = c.values[k * 3 + 2] * dt;
        // Triplets hold in-tangent, value, out-tangent: the segment leaves key k by its slot 2 and
        // arrives at k1 by its slot 0.
        glm::vec4 p1 = c.values[k1 * 3 + 1], m1 = c.values[k1 * 3 + 0] * dt;
        float u2 = u * u, u3 = u2 * u;
        glm::vec4 v =
            (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1;
        // The polynomial does not keep rotations at unit length, so they are normalised
        // afterwards.
        return finish(c, v);
    }
    }
    return finish(c, key_value(c, k));
}

// The latest last key of the channels; 0 when there are no keys.
float clip_duration(const std::vector<AnimationChannel>& channels) {
    float d = 0.0f;
    for (const auto& c : channels)
        if (!c.times.empty())
            d = std::max(d, c.times.back());
    return d;
}

} // namespace eng
