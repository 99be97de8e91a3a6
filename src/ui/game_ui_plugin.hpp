#pragma once
// The game's screens as one plugin: the theme's resources, the start-up building of the menus
// and the loading screen, and the per-frame chain that reads the pointer, performs actions and
// keeps every panel in step.

namespace eng {
class App;
}

namespace ew {

struct GameUiPlugin {
    void build(eng::App& app);
};

} // namespace ew
