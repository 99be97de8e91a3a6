#pragma once
// The first battle's tutorial as plain rules: when it may show, where it starts, and which step
// follows which. The driver system feeds them what the battle and the player did.

#include <cstdint>

#include <glm/vec3.hpp>

namespace ew {

// The step value of a tutorial that is not shown.
inline constexpr std::uint8_t tutorial_hidden = 6;

// Where the board camera looked when the step began: the orbit's focus and distance.
struct CameraReference {
    glm::vec3 focus{0.0f};
    float distance = 0.0f;
};

// Moved when the focus is more than 1.5 units from the reference's or the distance differs by
// more than 2.
bool camera_moved(const CameraReference& now, const CameraReference& reference);

// Everything the show decision looks at.
struct TutorialGate {
    bool tutorial_done = false;
    std::uint64_t unlocked_levels = 1;
    std::uint64_t level = 0;
    bool in_battle = false; // the game state is Gameplay or Paused
    bool loading = false;   // a level preparation is in progress
    bool cinematic = false; // a camera shot or the cinematics' flag
    bool autopilot = false;
    bool capture = false;          // EW_CAPTURE_DIR holds text
    bool capture_tutorial = false; // EW_CAPTURE_TUTORIAL holds text
};

bool tutorial_may_show(const TutorialGate& gate);

// The step a newly shown tutorial starts at, from how far the battle already is.
std::uint8_t tutorial_start_step(bool first_wave_started, bool has_tower);

// What the step rules read each frame.
struct TutorialProgress {
    float timer = 0.0f; // seconds in the current step, on the game clock
    bool camera_moved = false;
    bool has_tower = false;
    bool build_chosen = false; // a tower type is chosen for building
    bool first_wave_started = false;
    bool tower_upgraded = false; // some tower is past its first stage
    bool tower_selected = false;
    std::uint64_t wave = 0; // the battle's current wave index
    bool guide_open = false;
};

// The step after `step` (the same step when nothing moves it on); tutorial_hidden when the
// tutorial is finished.
std::uint8_t next_tutorial_step(std::uint8_t step, const TutorialProgress& p);

// The highlight's outline alpha at elapsed real time t: 0.45 to 1, a swing every pi/4 s.
float tutorial_pulse_alpha(double seconds);

} // namespace ew
