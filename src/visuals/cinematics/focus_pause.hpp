#pragma once
// Losing the window's focus in the middle of play pauses the battle, so a player who switches
// away comes back to the same moment. Regaining it never resumes: the player does.

#include <vector>

#include "eng/ecs/system_param.hpp"
#include "eng/window/window_event.hpp"

namespace ew {

// Walks the focus values seen this frame, in order, from the one last seen (updated): whether
// any of them took a focused window out of focus.
bool focus_was_lost(bool& last_seen, const std::vector<bool>& seen);

// The focus values come from the window's focus messages; without any, from the window's own
// flag when it changed. A loss in Gameplay pauses the game clock and asks for Paused, unless a
// recording without EW_CAPTURE_DESKTOP is under way.
void pause_on_focus_loss(eng::World& world, eng::MessageReader<eng::WindowFocused> focus,
                         eng::Local<bool> last_seen);

} // namespace ew
