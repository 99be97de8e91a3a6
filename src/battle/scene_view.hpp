#pragma once
// The picture of the 3-D scene: the board camera draws into an off-screen image sized by the
// render scale, and a full-window UI image shows it beneath every other panel.

#include <cstdint>

#include "battle/camera_orbit.hpp"
#include "eng/assets/assets.hpp"
#include "eng/assets/image.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/window/window_plugin.hpp"
#include "save/save_data.hpp"

namespace ew {

// On the full-window picture: the image the camera draws into and its current size.
struct SceneView {
    eng::Handle<eng::Image> image;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Start-up, after the camera is spawned: the image, the camera's redirection and the picture.
void setup_scene_view(eng::Commands& commands, eng::ResMut<eng::Assets<eng::Image>> images,
                      eng::OptRes<eng::PrimaryWindow> window,
                      eng::Query<eng::Entity, eng::With<MainCamera>> cameras,
                      eng::Res<GameSettings> settings);

// Every frame: the image follows the window's size and the render-scale setting.
void resize_scene_view(eng::OptRes<eng::PrimaryWindow> window, eng::Query<eng::Mut<SceneView>> views,
                       eng::ResMut<eng::Assets<eng::Image>> images, eng::Res<GameSettings> settings);

} // namespace ew
