#pragma once
// Animation clips as plain data: keyframed translation, rotation and scale channels aimed at
// the nodes of the model file they came from, and sampling them at a time.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

enum class ChannelProperty : std::uint8_t { Translation, Rotation, Scale };

enum class Interpolation : std::uint8_t { Linear, Step, CubicSpline };

struct AnimationChannel {
    std::uint32_t target = 0; // node index in the model file
    ChannelProperty property = ChannelProperty::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times; // seconds, ascending
    // One value per key (three per key for cubic spline: in-tangent, value, out-tangent).
    // Translation and scale use x, y, z; rotation is a quaternion as (x, y, z, w).
    std::vector<glm::vec4> values;
};

struct AnimationClip {
    std::string name;
    float duration = 0.0f; // the last key time over all channels
    std::vector<AnimationChannel> channels;
};

// The channel's value at time t (seconds). Before the first key the first value holds, after
// the last key the last value. Linear rotation is a shortest-path slerp; every rotation that
// comes out is normalised.
glm::vec4 sample_channel(const AnimationChannel& channel, float t);

// The largest key time of any channel.
float clip_duration(const std::vector<AnimationChannel>& channels);

inline glm::quat quat_from_xyzw(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
inline glm::vec4 xyzw_from_quat(const glm::quat& q) {
    return glm::vec4(q.x, q.y, q.z, q.w);
}

} // namespace eng
