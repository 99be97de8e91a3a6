#pragma once
// Carries the full-screen setting to the program's window.

#include "eng/ecs/system_param.hpp"
#include "eng/window/window_plugin.hpp"
#include "save/save_data.hpp"

namespace ew {

eng::WindowMode wanted_window_mode(const GameSettings& settings);

// When the settings changed (and on the first frame, so the saved choice holds from the
// start), switches the window only when its mode differs: other settings never reconfigure it.
void apply_window_mode(eng::World& world);

} // namespace ew
