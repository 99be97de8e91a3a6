/*
 * Computes a figure's pose at a given time for each of its five clips. pose_at picks the method:
 * walk and rage share a cycle driven by an angle, death and land share one collapse, and fall has
 * its own thrashing motion. Each method adds one rotation per joint in rig order, and callers
 * depend on that order to match rotations with joints. Rotations are products of turns about
 * single axes, in which the right-hand factor applies first.
 */
#include "rig_poses.hpp"

#include <algorithm>
#include <cmath>

namespace ew::tools {

// pose_at reads durations from entries 0, 1 and 2 by position, so walk, death and rage must keep
// their places.
const std::array<ClipSpec, 5>& clip_specs() {
    static const std::array<ClipSpec, 5> specs = {{
        {Clip::Walk, "walk", 1.0f, true, 17},
        {Clip::Death, "death", 1.2f, false, 13},
        {Clip::Rage, "rage", 0.8f, true, 17},
        {Clip::Fall, "fall", 1.0f, false, 11},
        {Clip::Land, "land", 2.0f, false, 21},
    }};
    return specs;
}

namespace {

constexpr float kTau = 6.28318530717959f;

float deg(float d) {
    return d * kPi / 180.0f;
}

glm::quat rot_x(float a) {
    return glm::angleAxis(a, glm::vec3(1, 0, 0));
}
glm::quat rot_y(float a) {
    return glm::angleAxis(a, glm::vec3(0, 1, 0));
}
glm::quat rot_z(float a) {
    return glm::angleAxis(a, glm::vec3(0, 0, 1));
}

// Starts fast and settles gently: 0.5 gives 0.75. The clamp lets callers run past 1 and simply
// hold the end.
float ease_out(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return 1.0f - (1.0f - u) * (1.0f - u);
}

// Walk and rage share one cycle with different strengths: `stride` scales the limb swing,
// `rate` how many steps fit one loop (whole numbers keep the loop seamless).
glm::quat cycle_rotation(const Rig& rig, const Joint& j, float phi, float stride, bool raging) {
    // `phi` is the body's cycle angle and `p` the joint's own place in it. Phases and lags are
    // only added, and phi is multiplied by whole numbers, so each full turn ends where it began.
    const float p = phi + j.phase;
    switch (j.role) {
    case Role::Root:
        if (rig.gait == Gait::Flyer || rig.gait == Gait::Floater)
            return rot_z(deg(4.0f) * std::sin(phi)) * rot_x(deg(raging ? 14.0f : 6.0f));
        return rot_z(deg(3.0f * stride) * std::sin(phi)) * rot_y(deg(4.0f) * std::sin(phi));
    case Role::Spine:
        // The spine yaws against the root, up to -5 degrees against 4 in a walk, so the upper body
        // stays nearly straight ahead.
        return rot_x(deg(raging ? 18.0f : 4.0f) + deg(3.0f) * std::sin(2.0f * phi)) *
               rot_y(deg(-5.0f * stride) * std::sin(phi));
    case Role::Head:
        return raging ? rot_x(deg(-20.0f) + deg(8.0f) * std::sin(4.0f * phi))
                      : rot_x(deg(-3.0f) * std::sin(2.0f * phi));
    case Role::Arm:
        if (raging && j.segment == 0)
            return rot_x(deg(-140.0f) + deg(20.0f) * std::sin(2.0f * p)) * rot_z(j.side * deg(20.0f));
        if (j.segment == 0)
            return rot_x(deg(-28.0f * stride) * std::sin(p + kPi));
        // The forearm stays bent between 25 and 37 degrees in a walk and does not straighten.
        return rot_x(deg(-25.0f) - deg(12.0f * stride) * std::max(0.0f, std::sin(p + kPi)));
    case Role::Leg:
        if (rig.gait == Gait::Flyer) // hanging legs trail and kick a little
            return rot_x(deg(25.0f) + deg(10.0f) * std::sin(p) * (j.segment == 0 ? 1.0f : -0.5f));
        if (j.segment == 0)
            return rot_x(deg(-30.0f * stride) * std::sin(p));
        // The knee bends only while the thigh swings towards its negative end. In a walk it is
        // bent 45 degrees at p = 0, with the thigh upright, and straight again at 90, with the
        // thigh at -30.
        return rot_x(deg(45.0f * stride) * std::max(0.0f, std::cos(p)));
    case Role::SpiderLeg:
        if (j.segment == 0)
            return rot_y(j.side * deg(22.0f * stride) * std::sin(p)) *
                   rot_z(j.side * deg(14.0f * stride) * std::max(0.0f, std::cos(p)));
        return rot_z(-j.side * deg(10.0f * stride) * std::max(0.0f, std::cos(p)));
    case Role::Wing: {
        // Wings use phi rather than p, so both sides beat together, twice per turn of phi. Outer
        // segments trail by 0.6 radians, and the first is raised 8 degrees, giving -24 to 40 in a
        // walk.
        const float lag = j.segment == 0 ? 0.0f : 0.6f;
        const float flap = std::sin(2.0f * phi - lag);
        return rot_z(j.side * (deg(raging ? 40.0f : 32.0f) * flap + (j.segment == 0 ? deg(8.0f) : 0.0f)));
    }
    case Role::Tail:
        // Each further segment is one radian ahead, which sends a wave along the tail.
        return rot_y(deg(14.0f) * std::sin(p + static_cast<float>(j.segment))) *
               rot_x(deg(6.0f) * std::sin(2.0f * p));
    case Role::Robe:
        return rot_x(deg(-6.0f) + deg(5.0f) * std::sin(p));
    case Role::Tentacle:
        return rot_x(deg(16.0f) * std::sin(p + 0.9f * static_cast<float>(j.segment))) *
               rot_z(deg(10.0f) * std::cos(p + 0.7f * static_cast<float>(j.segment)));
    }
    return glm::quat(1, 0, 0, 0);
}

// Vertical bob of the root. Hovering and spider figures move by fixed distances, the others in
// proportion to their hip height: 0.5 gives 0.025 up and down.
glm::vec3 cycle_shift(const Rig& rig, float phi, bool raging) {
    switch (rig.gait) {
    case Gait::Flyer:
    case Gait::Floater:
        return glm::vec3(0.0f, 0.06f * std::sin(2.0f * phi) * (raging ? 1.5f : 1.0f), 0.0f);
    case Gait::Spider:
        return glm::vec3(0.0f, 0.015f * std::cos(4.0f * phi), 0.0f);
    default:
        // A step at each half of the cycle: the body is highest as a leg passes under it.
        return glm::vec3(0.0f, rig.hip_height * 0.05f * std::cos(2.0f * phi), 0.0f);
    }
}

// Lying on the ground: bipeds and floaters on their backs, the others on their sides.
Pose lying(const Rig& rig, float u) {
    // At u = 0 this is the rest pose and from 1 on the figure lies still. Every angle and the drop
    // scale with the same eased value, so the parts arrive together.
    Pose pose;
    const float e = ease_out(u);
    for (const Joint& j : rig.joints) {
        glm::quat q(1, 0, 0, 0);
        switch (j.role) {
        case Role::Root:
            if (rig.gait == Gait::Biped || rig.gait == Gait::Floater)
                q = rot_x(deg(-88.0f) * e);
            else
                q = rot_z(deg(85.0f) * e);
            break;
        case Role::Arm:
            q = rot_x(deg(j.segment == 0 ? -70.0f : -30.0f) * e) * rot_z(j.side * deg(25.0f) * e);
            break;
        case Role::Leg:
            q = rot_x(deg(j.segment == 0 ? -20.0f : 30.0f) * e);
            break;
        case Role::SpiderLeg: // legs curl in under the body
            q = rot_z(-j.side * deg(j.segment == 0 ? 35.0f : 60.0f) * e);
            break;
        case Role::Wing:
            q = rot_z(j.side * deg(j.segment == 0 ? -50.0f : -40.0f) * e);
            break;
        case Role::Head:
            q = rot_x(deg(-15.0f) * e);
            break;
        case Role::Tail:
        case Role::Tentacle:
            q = rot_x(deg(20.0f) * e);
            break;
        // Spines and robes stay unrotated, but their entry is still added below to keep the list
        // in step with the joints.
        default:
            break;
        }
        pose.rotations.push_back(q);
    }
    // A hip height of 0.5 sinks by 0.4, leaving the root 0.1 above the feet; a spider sinks by
    // only half its height.
    const float drop = rig.gait == Gait::Spider ? 0.5f : 0.8f;
    pose.root_shift = glm::vec3(0.0f, -rig.hip_height * drop * e, 0.0f);
    return pose;
}

Pose flailing(const Rig& rig, float t) {
    Pose pose;
    for (const Joint& j : rig.joints) {
        // Speeds differ by segment and side so the limbs do not move in unison: a first segment
        // runs at 9 radians per second on the left and 13 on the right.
        const float w = 11.0f + 3.0f * static_cast<float>(j.segment) + 2.0f * j.side;
        const float a = std::sin(w * t + j.phase + j.side);
        glm::quat q(1, 0, 0, 0);
        switch (j.role) {
        case Role::Root:
            // Tilts further back the longer the fall lasts, 20 degrees for each second.
            q = rot_x(deg(-20.0f) * t);
            break;
        case Role::Arm:
        case Role::Leg:
        case Role::SpiderLeg:
        case Role::Tentacle:
            q = rot_x(deg(35.0f) * a) * rot_z(j.side * deg(20.0f));
            break;
        case Role::Wing:
            q = rot_z(j.side * deg(45.0f) * std::sin(14.0f * t + static_cast<float>(j.segment)));
            break;
        case Role::Head:
            q = rot_x(deg(15.0f) * a);
            break;
        default:
            break;
        }
        pose.rotations.push_back(q);
    }
    return pose;
}

} // namespace

// `t` is in seconds from the clip's start. Looping clips turn it into an angle; the others use it
// as progress or directly.
Pose pose_at(const Rig& rig, Clip clip, float t) {
    Pose pose;
    switch (clip) {
    case Clip::Walk:
    case Clip::Rage: {
        const bool raging = clip == Clip::Rage;
        const float seconds = raging ? clip_specs()[2].seconds : clip_specs()[0].seconds;
        // Rage stamps two steps per loop at a longer stride.
        const float phi = kTau * t / seconds * (raging ? 2.0f : 1.0f);
        for (const Joint& j : rig.joints)
            pose.rotations.push_back(cycle_rotation(rig, j, phi, raging ? 1.4f : 1.0f, raging));
        pose.root_shift = cycle_shift(rig, phi, raging);
        return pose;
    }
    case Clip::Death:
        // The factor 1.15 ends the collapse at about 1.04 seconds, so the body lies still for the
        // rest of the 1.2.
        return lying(rig, t / clip_specs()[1].seconds * 1.15f);
    case Clip::Fall:
        return flailing(rig, t);
    case Clip::Land: {
        // Crumples within the first third of a second, bounces once and lies still.
        const float u = std::min(1.0f, t / 0.35f);
        Pose p = lying(rig, u);
        // Half a sine wave, zero at 0.35 and 0.75 seconds, so the bounce joins the lying pose
        // without a jump. It peaks at 0.55 seconds, lifting a hip height of 0.5 by 0.06.
        const float bounce = t > 0.35f && t < 0.75f ? std::sin(kPi * (t - 0.35f) / 0.4f) : 0.0f;
        p.root_shift.y += rig.hip_height * 0.12f * bounce;
        return p;
    }
    }
    return pose;
}

} // namespace ew::tools
