#pragma once
// Joins the engine's UI to the window: each frame the UI gets the window's size and scale and
// the pointer before its hit test, and is drawn over the rendered scene.

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

// PreUpdate, after input and before the UI's interaction update. Without a window the UI keeps
// what it had.
void feed_ui_window(eng::World& world);

// Last, after the scene's rendering.
void draw_ui(eng::World& world);

struct UiWindowLinkPlugin {
    void build(eng::App& app);
};

} // namespace ew
