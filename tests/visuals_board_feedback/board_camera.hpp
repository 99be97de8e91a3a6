#pragma once
// A headless battle app with a window and a board camera straight above the middle of the
// board, for the systems that map between the window, the camera's picture and the board.

#include <numbers>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "battle/camera_orbit.hpp"
#include "eng/assets/assets.hpp"
#include "eng/assets/image.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "eng/window/window_plugin.hpp"
#include "game_battle/battle_app.hpp"
#include "state/game_state.hpp"
#include "state/selection.hpp"
#include "visuals/board_feedback/scene_projection.hpp"

namespace board_test {

// 1000 x 600 physical pixels at scale 2 (500 x 300 logical); the camera looks straight down from
// 20 units above the board's centre.
struct BoardCamera {
    ew::testing::BattleApp a;
    eng::Entity camera;

    explicit BoardCamera(std::optional<glm::uvec2> picture = std::nullopt,
                         ew::sim::Sim battle = ew::testing::battle_sim())
        : a(std::move(battle)) {
        eng::World& w = a.world();
        eng::PrimaryWindow window;
        window.physical_size = {1000, 600};
        window.logical_size = {500.0f, 300.0f};
        window.scale_factor = 2.0f;
        w.insert_resource(window);
        w.insert_resource(eng::InputState{});
        w.insert_resource(ew::PointerOverUi{});
        w.insert_resource(ew::HoverCell{});
        w.insert_resource(ew::SelectedBuild{});
        w.insert_resource(ew::SelectedEntity{});
        eng::Transform at = eng::Transform::from_xyz(0.0f, 20.0f, 0.0f);
        at.rotation = glm::angleAxis(-std::numbers::pi_v<float> / 2.0f, glm::vec3(1, 0, 0));
        camera = w.spawn(eng::Camera3d{}, at, ew::MainCamera{});
        if (picture) {
            if (!w.has_resource<eng::Assets<eng::Image>>())
                w.insert_resource(eng::Assets<eng::Image>{});
            eng::Image image;
            image.width = picture->x;
            image.height = picture->y;
            w.insert(camera, eng::RenderToImage{w.resource<eng::Assets<eng::Image>>().add(std::move(image))});
        }
    }

    eng::World& world() { return a.world(); }

    // Moves the pointer (physical pixels) over where the camera shows a world point.
    void point_at(glm::vec3 world_point) {
        const auto camera_now = ew::main_scene_camera(world());
        const auto window = ew::primary_window_metrics(world());
        ASSERT_TRUE(camera_now && window);
        const auto on_window = ew::world_to_window(*camera_now, *window, world_point);
        ASSERT_TRUE(on_window.has_value());
        world().resource<eng::InputState>().cursor_position = *on_window * window->scale_factor;
    }
};

} // namespace board_test
