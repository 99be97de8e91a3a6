#pragma once
// The UI systems: mirror the node entities into the retained document, lay it out, hit-test
// the pointer and draw after the 3D scene.
//
// PreUpdate: `update_ui_interaction` (hover, press and pointer-over from the last layout).
// PostUpdate, after visibility propagation, in `UiSystems`: `sync_ui_tree`, then
// `update_ui_layout` (writes ComputedNode). Drawing: `render_ui` once per frame with the
// window's GL context current, after the scene.

#include "eng/ui/ui_components.hpp"

#include <glm/vec2.hpp>

namespace eng {
class App;
class World;
} // namespace eng

namespace eng::ui {

struct UiPlugin {
    void build(App& app);
};

struct UiSystems {};

void sync_ui_tree(World& world);
void update_ui_layout(World& world);
void update_ui_interaction(World& world);
// Draws the UI into the bound framebuffer of `target` physical pixels; creates the GL side on
// first use. Returns false when GL is not usable (the UI is then not drawn).
bool render_ui(World& world, glm::ivec2 target);

} // namespace eng::ui
