#pragma once
// The recording switches of the process environment and what they change here: whether a level
// intro may play, and whether losing the window's focus pauses the battle.

namespace ew {

struct CaptureSwitches {
    bool capture = false; // EW_CAPTURE_DIR: recording
    bool intro = false;   // EW_CAPTURE_INTRO: intros play while recording
    bool desktop = false; // EW_CAPTURE_DESKTOP: focus loss pauses while recording
};

// Each variable counts when present and valid text; its value is never used.
CaptureSwitches read_capture_switches();

bool intro_allowed(const CaptureSwitches& s);
bool focus_loss_pauses(const CaptureSwitches& s);

} // namespace ew
