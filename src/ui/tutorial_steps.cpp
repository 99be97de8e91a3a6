/*
 * Holds the tutorial's rules as functions of their arguments alone, with no state kept between
 * calls.
 */
#include "ui/tutorial_steps.hpp"

#include <cmath>

#include <glm/geometric.hpp>

namespace ew {

bool camera_moved(const CameraReference& now, const CameraReference& reference) {
    return glm::distance(now.focus, reference.focus) > 1.5f ||
           std::abs(now.distance - reference.distance) > 2.0f;
}

bool tutorial_may_show(const TutorialGate& gate) {
    // A capture run blocks the tutorial unless capture_tutorial is set as well. The other
    // conditions must hold in either case.
    return !gate.tutorial_done && gate.unlocked_levels <= 1 && gate.level == 0 && gate.in_battle &&
           !gate.loading && !gate.cinematic && !gate.autopilot && (!gate.capture || gate.capture_tutorial);
}

std::uint8_t tutorial_start_step(bool first_wave_started, bool has_tower) {
    if (first_wave_started)
        return 4;
    return has_tower ? 3 : 0;
}

std::uint8_t next_tutorial_step(std::uint8_t step, const TutorialProgress& p) {
    switch (step) {
    case 0:
        return p.timer > 9.0f || p.camera_moved ? 1 : 0;
    case 1:
        // Building a tower at once jumps from step 1 to 3. Step 2 falls back to 1 when the chosen
        // type is dropped.
        if (p.has_tower)
            return 3;
        return p.build_chosen ? 2 : 1;
    case 2:
        if (p.has_tower)
            return 3;
        return p.build_chosen ? 2 : 1;
    case 3:
        return p.first_wave_started ? 4 : 3;
    case 4:
        // Merely selecting a tower counts only after 4 s, so the text can be read; an upgrade or a
        // wave index of 2 moves on at once.
        return p.tower_upgraded || (p.tower_selected && p.timer > 4.0f) || p.wave > 1 ? 5 : 4;
    case 5:
        return p.timer > 10.0f || p.guide_open ? tutorial_hidden : 5;
    default:
        return tutorial_hidden;
    }
}

float tutorial_pulse_alpha(double seconds) {
    // The sine's absolute value runs from 0 to 1, giving 0.45 at t = 0 and 1.0 at t = pi/8 s.
    return static_cast<float>(std::abs(std::sin(4.0 * seconds))) * 0.55f + 0.45f;
}

} // namespace ew
