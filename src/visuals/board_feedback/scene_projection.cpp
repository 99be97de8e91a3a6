/*
 * Reads the window and the board camera out of the world and converts points between the world,
 * the camera's picture and the window. The two lookups return values that the conversions take as
 * arguments, so a caller can fetch them once and convert many points. Both lookups return none
 * when they have no single answer, and the caller decides what to do then.
 */
#include "visuals/board_feedback/scene_projection.hpp"

#include "battle/camera_orbit.hpp"
#include "eng/assets/assets.hpp"
#include "eng/assets/image.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "eng/window/window_plugin.hpp"

namespace ew {

// An override wins over the reported factor: 1.5 set on a window reporting 2 gives 1.5. The
// pointer and the UI placement must use this same value to agree.
WindowMetrics window_metrics(const eng::PrimaryWindow& window) {
    return {glm::vec2(window.physical_size), window.scale_factor_override.value_or(window.scale_factor)};
}

std::optional<WindowMetrics> primary_window_metrics(const eng::World& world) {
    const auto* window = world.get_resource<const eng::PrimaryWindow>();
    if (window == nullptr)
        return std::nullopt;
    return window_metrics(*window);
}

std::optional<SceneCamera> main_scene_camera(eng::World& world) {
    const auto* window = world.get_resource<const eng::PrimaryWindow>();
    const auto* images = world.get_resource<const eng::Assets<eng::Image>>();
    std::optional<SceneCamera> found;
    // Counts every match instead of stopping at the first, because with two marked cameras the
    // visiting order would otherwise pick the answer.
    int count = 0;
    world
        .query<const eng::Camera3d, const eng::Transform, eng::Opt<const eng::RenderToImage>,
               eng::With<MainCamera>>()
        .each([&](const eng::Camera3d& camera, const eng::Transform& at, const eng::RenderToImage* image) {
            ++count;
            SceneCamera scene{eng::CameraView{camera.camera, at.compute_matrix()}, {}};
            if (window != nullptr)
                scene.target.physical_size = glm::vec2(window->physical_size);
            // Runs after the window's size is filled in, so an image that cannot be found leaves
            // that size as the fallback.
            if (image != nullptr && images != nullptr)
                if (const eng::Image* picture = images->get(image->image))
                    scene.target.physical_size = glm::vec2(picture->width, picture->height);
            found = scene;
        });
    if (count != 1)
        return std::nullopt;
    return found;
}

// Projects into picture pixels first, then maps the picture onto the window; a point the camera
// cannot see ends at the first step.
std::optional<glm::vec2> world_to_window(const SceneCamera& camera, const WindowMetrics& window,
                                         glm::vec3 point) {
    const auto in_picture = eng::world_to_viewport(camera.view, camera.target.physical_size, point);
    if (!in_picture)
        return std::nullopt;
    return eng::ui::target_to_window(*in_picture, camera.target, window.physical_size, window.scale_factor);
}

// The reverse of the second step in world_to_window. A physical cursor position must be divided by
// the scale factor before it comes here.
glm::vec2 window_to_picture(const SceneCamera& camera, const WindowMetrics& window, glm::vec2 logical) {
    return eng::ui::window_to_target(logical, camera.target, window.physical_size, window.scale_factor);
}

} // namespace ew
