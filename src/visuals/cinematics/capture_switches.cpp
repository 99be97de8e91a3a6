/*
 * Reads three environment switches into a plain struct; unless recording is on, the other two make
 * no difference to either answer.
 */
#include "visuals/cinematics/capture_switches.hpp"

#include "startup/env_text.hpp"

namespace ew {

CaptureSwitches read_capture_switches() {
    return {env_flag("EW_CAPTURE_DIR"), env_flag("EW_CAPTURE_INTRO"), env_flag("EW_CAPTURE_DESKTOP")};
}

bool intro_allowed(const CaptureSwitches& s) {
    return !s.capture || s.intro;
}

bool focus_loss_pauses(const CaptureSwitches& s) {
    return !s.capture || s.desktop;
}

} // namespace ew
