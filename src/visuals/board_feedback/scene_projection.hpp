#pragma once
// The one mapping between the board camera's picture and the window. The scene may be drawn
// into a smaller image (the render scale) that is shown stretched over the window, so every
// world-anchored piece of UI (damage numbers, hints) and the pointer's ray go through these
// functions rather than projecting on their own.

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "eng/render/camera.hpp"
#include "eng/ui/world_anchor.hpp"

namespace eng {
class World;
struct PrimaryWindow;
} // namespace eng

namespace ew {

// The board camera: its view and the picture it draws into (the scene image's size when it draws
// off-screen, else the window's).
struct SceneCamera {
    eng::CameraView view;
    eng::ui::RenderTargetInfo target;
};

// The window's physical size and the scale factor in force (the override when one is set).
struct WindowMetrics {
    glm::vec2 physical_size{0.0f};
    float scale_factor = 1.0f;
};

WindowMetrics window_metrics(const eng::PrimaryWindow& window);

// The board camera, or none unless exactly one camera carries MainCamera.
std::optional<SceneCamera> main_scene_camera(eng::World& world);
// The primary window's metrics, or none without one.
std::optional<WindowMetrics> primary_window_metrics(const eng::World& world);

// Where a world point shows in window logical pixels; none when the camera cannot see it
// (behind it, beyond its depth range).
std::optional<glm::vec2> world_to_window(const SceneCamera& camera, const WindowMetrics& window,
                                         glm::vec3 point);

// A window position in logical pixels as a position in the camera's picture.
glm::vec2 window_to_picture(const SceneCamera& camera, const WindowMetrics& window, glm::vec2 logical);

} // namespace ew
