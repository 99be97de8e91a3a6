/*
 * Builds colour-over-life curves for particles, through small helpers and one shared constant per
 * look. Spark ramps start bright and opaque and cool as they fade; smoke ramps start at zero
 * alpha, fill in by the mid point and thin out again, so puffs don't pop into view. Every named
 * ramp ends at zero alpha, so a particle is gone from sight before it is removed.
 */
#pragma once
// The named colour ramps the presets share (linear RGBA; values above 1 bloom). Each is written
// start, then where the mid colour sits, then mid and end, the order they are thought of in.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

inline glm::vec4 rgba(float r, float g, float b, float a) {
    return glm::vec4(r, g, b, a);
}

inline glm::vec4 rgba(glm::vec3 c, float a) {
    return glm::vec4(c, a);
}

// Reorders its arguments, since ColorRamp stores mid_at last. It is a fraction of the life: 0.4 on
// a 0.5 s particle puts the mid colour at 0.2 s.
inline ColorRamp ramp(glm::vec4 start, float mid_at, glm::vec4 mid, glm::vec4 end) {
    return ColorRamp{start, mid, end, mid_at};
}

// One colour all through the life, as the one-frame glows use.
inline ColorRamp flat_ramp(glm::vec4 c) {
    // With three equal colours the position of the middle makes no difference.
    return ColorRamp{c, c, c, 0.5f};
}

// A colour held to 0.65 of the life, then fading out: stains, glyphs and patches on the ground.
inline ColorRamp held_ramp(glm::vec4 c) {
    // The end keeps the colour and drops the alpha alone, so a mark fades without shifting hue. A
    // 2 s life holds for 1.3 s and fades over the last 0.7 s.
    return ColorRamp{c, c, glm::vec4(c.r, c.g, c.b, 0.0f), 0.65f};
}

// Shots and hits.
inline const ColorRamp ramp_spark =
    ramp(rgba(7, 6.65, 5.25, 1), 0.4f, rgba(4, 2.4, 0.8, 1), rgba(2, 0.6, 0.1, 0));
inline const ColorRamp ramp_red_spark =
    ramp(rgba(7, 5.95, 4.9, 1), 0.4f, rgba(4, 1.4, 0.6, 1), rgba(1.4, 0.2, 0.1, 0));
inline const ColorRamp ramp_ember =
    ramp(rgba(7, 5.6, 2.8, 1), 0.5f, rgba(4, 1.4, 0.2, 1), rgba(1.6, 0.2, 0, 0));
// The early mid point keeps the near-white start short, leaving most of the life to orange fading
// into dark red. The starting red of 8 is about three times that of ramp_blast_fire.
inline const ColorRamp ramp_fire =
    ramp(rgba(8, 7.2, 4.8, 1), 0.3f, rgba(3.5, 1.47, 0.28, 0.85), rgba(0.5, 0.06, 0.02, 0));
inline const ColorRamp ramp_ice =
    ramp(rgba(5.4, 6, 6, 1), 0.35f, rgba(1.5, 2.64, 3, 0.9), rgba(0.45, 0.9, 1.5, 0));
inline const ColorRamp ramp_arcane =
    ramp(rgba(6.65, 5.95, 7, 1), 0.35f, rgba(2.8, 1.4, 4, 0.9), rgba(0.8, 0.2, 1.8, 0));
inline const ColorRamp ramp_venom =
    ramp(rgba(3.6, 4, 3.6, 1), 0.4f, rgba(1.4, 1.8, 1.4, 0.8), rgba(0.5, 0.7, 0.5, 0));
// The start is the mid colour times 1.3 (3 x 1.3 = 3.9) and the end is the mid colour at zero
// alpha, so the hue holds all through. ramp_acid_drop is built the same way; keep both relations
// when changing a tint.
inline const ColorRamp ramp_plague_drop =
    ramp(rgba(1.755, 3.9, 0.975, 1), 0.25f, rgba(1.35, 3, 0.75, 0.9), rgba(1.35, 3, 0.75, 0));
inline const ColorRamp ramp_acid_drop =
    ramp(rgba(3.315, 3.9, 0.78, 1), 0.25f, rgba(2.55, 3, 0.6, 0.9), rgba(2.55, 3, 0.6, 0));
inline const ColorRamp ramp_plague_mote =
    ramp(rgba(4, 5, 3, 1), 0.35f, rgba(1.35, 3, 0.75, 0.9), rgba(0.2, 0.6, 0.1, 0));

// Smokes and dusts (alpha-blended).
inline const ColorRamp ramp_grey_smoke =
    ramp(rgba(0.3, 0.27, 0.25, 0), 0.15f, rgba(0.26, 0.23, 0.21, 0.6), rgba(0.2, 0.19, 0.18, 0));
inline const ColorRamp ramp_dust =
    ramp(rgba(0.55, 0.47, 0.37, 0), 0.15f, rgba(0.5, 0.43, 0.34, 0.5), rgba(0.45, 0.4, 0.33, 0));
// The densest and quickest of these smokes: 0.85 alpha at 0.12 of the life. It ends in a lighter
// grey, as if thinning out.
inline const ColorRamp ramp_black_smoke =
    ramp(rgba(0.08, 0.07, 0.07, 0), 0.12f, rgba(0.07, 0.06, 0.06, 0.85), rgba(0.12, 0.11, 0.1, 0));
inline const ColorRamp ramp_frost_mist =
    ramp(rgba(0.8, 0.92, 1, 0), 0.2f, rgba(0.75, 0.9, 1, 0.4), rgba(0.7, 0.85, 1, 0));
inline const ColorRamp ramp_void_smoke =
    ramp(rgba(0.12, 0.04, 0.2, 0), 0.2f, rgba(0.1, 0.02, 0.16, 0.75), rgba(0.05, 0, 0.1, 0));
inline const ColorRamp ramp_plague_smoke =
    ramp(rgba(0.3, 0.45, 0.15, 0), 0.2f, rgba(0.28, 0.42, 0.14, 0.5), rgba(0.22, 0.3, 0.12, 0));

// Abilities.
inline const ColorRamp ramp_gold =
    ramp(rgba(5, 4.25, 1.75, 1), 0.7f, rgba(3.5, 2.625, 0.875, 1), rgba(1.8, 1.2, 0.3, 0));
inline const ColorRamp ramp_holy_spark =
    ramp(rgba(7, 7, 6.3, 1), 0.4f, rgba(4, 3.4, 1.8, 1), rgba(2, 1.2, 0.4, 0));
inline const ColorRamp ramp_blast_fire =
    ramp(rgba(2.6, 1.612, 0.65, 0.9), 0.28f, rgba(1.7, 0.51, 0.068, 0.8), rgba(0.21, 0.024, 0.012, 0));
// This and the other rift ramps fade in over the first 0.08 to 0.1 of the life, so a particle
// living 5 s takes 0.4 s to reach full strength here.
inline const ColorRamp ramp_rift =
    ramp(rgba(1.364, 0.836, 2.2, 0), 0.08f, rgba(1.116, 0.684, 1.8, 0.85), rgba(0.7, 0.42, 1.4, 0));
inline const ColorRamp ramp_rift_inner =
    ramp(rgba(1.92, 1.488, 2.4, 0), 0.08f, rgba(1.5, 1.1, 2, 0.75), rgba(0.9, 0.6, 1.5, 0));
inline const ColorRamp ramp_rift_glow =
    ramp(rgba(0.36, 0.2, 0.8, 0), 0.1f, rgba(0.315, 0.175, 0.7, 0.3), rgba(0.315, 0.175, 0.7, 0));
inline const ColorRamp ramp_rift_mote =
    ramp(rgba(2.8, 2.275, 3.5, 0), 0.08f, rgba(2.25, 1.8, 3, 1), rgba(2.25, 1.8, 3, 0));

// Bodies and the world.
inline const ColorRamp ramp_ash =
    ramp(rgba(0.16, 0.14, 0.13, 0), 0.2f, rgba(0.13, 0.12, 0.11, 0.7), rgba(0.2, 0.19, 0.18, 0));
inline const ColorRamp ramp_spirit =
    ramp(rgba(1.2, 1.275, 1.5, 0), 0.3f, rgba(0.9, 0.96, 1.2, 0.5), rgba(0.7, 0.75, 1, 0));
// Values stay well below 1, so cinders don't bloom; they are meant to be drawn alpha-blended as
// dark flecks.
inline const ColorRamp ramp_cinder =
    ramp(rgba(0.15, 0.13, 0.12, 0), 0.2f, rgba(0.15, 0.13, 0.12, 0.9), rgba(0.2, 0.18, 0.16, 0));
inline const ColorRamp ramp_violet_spark =
    ramp(rgba(3.8, 3.4, 4, 1), 0.4f, rgba(1.875, 1.25, 2.5, 0.9), rgba(0.5, 0.3, 1, 0));
// Invisible at both ends and strongest at half life, which reads as a single twinkle.
inline const ColorRamp ramp_glitter =
    ramp(rgba(6, 6, 5.4, 0), 0.5f, rgba(5, 4.75, 4, 1), rgba(3, 2.7, 2.1, 0));

} // namespace ew
