#pragma once
// The landmark lights flicker and the keep's pennant sways, as pure functions of the virtual
// clock's elapsed time and each entity's phase: nothing is kept between frames.

#include <glm/gtc/quaternion.hpp>

#include "eng/ecs/query.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/render/lights.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/landmarks/landmark_components.hpp"

namespace ew::visuals::landmarks {

// The share of the nominal intensity at time `t`: within 0.64 to 1.0.
float flicker_factor(float t, float phase);

// The pennant's yaw about +Y (0.05 to 0.75 rad) and the common tilt about +X (±0.06 rad).
float sway_yaw(float t, float phase);
float sway_tilt(float t);
// Yaw after tilt: the tilt acts in the pennant's own frame.
glm::quat sway_rotation(float t, float phase);

// Per frame, on the virtual clock, so the landmarks hold still while paused.
void animate_landmark_lights(eng::Res<eng::Time> clock, eng::Query<const Flicker, eng::PointLight> lights,
                             eng::Query<const Sway, eng::Transform> pennants);

} // namespace ew::visuals::landmarks
