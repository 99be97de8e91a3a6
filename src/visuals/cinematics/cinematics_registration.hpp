#pragma once
// Adds the level intro, the main-menu showcase and the focus-loss pause to the app.

namespace eng {
class App;
}

namespace ew {

// The arming, the showcase and the intro run in that order once the frame's level build and
// enemy warm-up have settled the loading flag, and before the board camera and the tutorial
// read what they wrote; the focus-loss pause runs on its own.
void add_cinematics_systems(eng::App& app);

} // namespace ew
