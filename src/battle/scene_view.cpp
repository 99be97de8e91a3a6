/*
 * Creates the off-screen scene image at start-up and keeps its size in step with the window and
 * the render-scale setting. The camera, the UI picture and SceneView all hold the same image
 * handle, so a resize changes that image in place and nothing has to be linked again.
 */
#include "battle/scene_view.hpp"

#include "battle/render_scale.hpp"
#include "eng/render/render_components.hpp"
#include "eng/ui/ui_components.hpp"

namespace ew {

namespace {

// Shared by set-up and resize so both agree: 2560 by 1440 at scale factor 2 with the automatic
// setting gives 1792 by 1008.
glm::uvec2 image_size_for(const eng::PrimaryWindow& window, const GameSettings& settings) {
    return scene_image_size(window.physical_size,
                            render_scale_for(settings.render_scale, window.scale_factor));
}

} // namespace

void setup_scene_view(eng::Commands& commands, eng::ResMut<eng::Assets<eng::Image>> images,
                      eng::OptRes<eng::PrimaryWindow> window,
                      eng::Query<eng::Entity, eng::With<MainCamera>> cameras,
                      eng::Res<GameSettings> settings) {
    if (!window)
        return;
    const eng::Entity camera = cameras.single_entity();
    // Without a camera no SceneView is spawned either, so the resize system finds no row and does
    // nothing.
    if (camera.is_null())
        return;
    const glm::uvec2 size = image_size_for(*window, *settings);
    // The renderer sizes its target from the image; the pixels stay empty.
    const auto image = images->add(eng::Image{size.x, size.y, eng::ImageFormat::Rgba8Srgb, {}, {}});
    commands.entity(camera).insert(eng::RenderToImage{image});

    eng::ui::Node picture;
    picture.position_type = eng::ui::PositionType::Absolute;
    picture.width = eng::ui::percent(100.0f);
    picture.height = eng::ui::percent(100.0f);
    // Beneath every panel, and clicks go through it to the board.
    commands.spawn(picture, eng::ui::UiImage{image}, eng::ui::GlobalZIndex{-1000},
                   eng::ui::Pickable::pass_through(), SceneView{image, size.x, size.y});
}

void resize_scene_view(eng::OptRes<eng::PrimaryWindow> window, eng::Query<eng::Mut<SceneView>> views,
                       eng::ResMut<eng::Assets<eng::Image>> images, eng::Res<GameSettings> settings) {
    if (!window)
        return;
    auto row = views.single();
    if (!row)
        return;
    auto& [view] = *row;
    // A zero side would otherwise be raised to 1 and shrink the image to a single pixel.
    if (window->physical_size.x == 0 || window->physical_size.y == 0)
        return; // minimised: keep the image
    const glm::uvec2 size = image_size_for(*window, *settings);
    if (size.x == view.get().width && size.y == view.get().height)
        return;
    eng::Image* image = images.silent().get_mut(view.get().image);
    // SceneView still holds the old size here, so the next frame tries again.
    if (image == nullptr)
        return;
    image->width = size.x;
    image->height = size.y;
    image->pixels.clear();
    view->width = size.x;
    view->height = size.y;
}

} // namespace ew
