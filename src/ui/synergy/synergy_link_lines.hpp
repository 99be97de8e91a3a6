#pragma once
// Synergy links drawn on the board as glowing violet lines: a short pulse when the battle forms
// a link, preview lines from the hovered build cell to the towers a new tower there would link
// with, and the selected tower's links. Nothing here is an entity: every line is pushed into
// the effect state's one-frame lists, which the effect layer draws that frame and empties.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace eng {
class World;
template <class T>
class Local;
} // namespace eng

namespace ew {

inline constexpr float link_plane = 0.3f;      // height of every link point
inline constexpr float link_pulse_life = 1.4f; // seconds a new link's pulse shows

// A new link's pulse, kept by the line system between frames.
struct SynergyPulse {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float age = 0.0f;
};

// A pulse's intensity at `age` seconds: 1.6 at birth, down to nothing at 1.4 s.
float link_pulse_intensity(float age);

// The dots along a line of length d, one per 0.16 units, saturating; a line of n has n − 1 dots.
std::uint32_t link_dot_count(float distance);

// The travelling brightness pulse at the share s of a line of length d, at time `time`:
// (0.5 + 0.5 cos(((d s − 3.2 time) × 1.9) mod 2π))^10, in [0, 1].
float link_dot_pulse(float distance, float s, float time);

// Adds one line from `from` to `to`: a beam raised 0.25, dots along it with the travelling
// pulse (and sparkles where it is bright) and a slowly turning glow at `to`. `a` scales the
// brightness and size. Lines shorter than 0.01 draw nothing.
void draw_synergy_link(Vfx& vfx, glm::vec3 from, glm::vec3 to, float time, float a);

// Per frame, after the battle visuals and the hover cell: outside Gameplay it forgets every
// pulse; otherwise it draws the pulses of new links, then either the placement preview (a card
// chosen over a cell) or the selected tower's links.
void draw_synergy_links(eng::World& world, eng::Local<std::vector<SynergyPulse>> pulses);

} // namespace ew
