/*
 * Passes window and pointer state to the UI through the world's resources and later draws the UI
 * over the window. The plugin's ordering matters: feeding after input gives the interaction update
 * this frame's pointer, and drawing after the scene's rendering puts the UI on top. The table of
 * live textures is rebuilt right before each drawing.
 */
#include "shell/ui_window_link.hpp"

#include "eng/app/app.hpp"
#include "eng/input/input_plugin.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/ui/ui_plugin.hpp"
#include "eng/window/window_plugin.hpp"

namespace ew {

void feed_ui_window(eng::World& world) {
    const auto* window = world.get_resource<const eng::PrimaryWindow>();
    if (window == nullptr)
        return;
    eng::ui::UiWindow& ui_window = world.resource<eng::ui::UiWindow>();
    ui_window.physical_size = glm::vec2(window->physical_size);
    ui_window.scale_factor = window->scale_factor;
    // Input is optional: without it the pointer keeps its last values while size and scale are
    // still updated.
    if (const auto* input = world.get_resource<const eng::InputState>()) {
        eng::ui::UiPointer& pointer = world.resource<eng::ui::UiPointer>();
        pointer.position = input->cursor_position;
        pointer.just_pressed = input->mouse_buttons.just_pressed(eng::MouseButton::Left);
        pointer.held = input->mouse_buttons.pressed(eng::MouseButton::Left);
    }
}

// Images that a camera draws into are shown live: the UI gets the renderer's texture of each.
void link_scene_images(eng::World& world) {
    const auto* device = world.get_resource<const eng::RenderDevice>();
    if (device == nullptr)
        return;
    auto& linked = world.init_resource<eng::ui::UiLinkedTextures>().textures;
    // Cleared first, so an image that no UI entity shows any more drops out of the table.
    linked.clear();
    world.query<const eng::ui::UiImage>().each([&](const eng::ui::UiImage& image) {
        // Zero is OpenGL's name for no texture, so such an image gets no entry.
        if (const std::uint32_t texture = device->gl_texture_of(image.image); texture != 0)
            linked[image.image.id] = texture;
    });
}

void draw_ui(eng::World& world) {
    const auto* window = world.get_resource<const eng::PrimaryWindow>();
    if (window == nullptr || !world.has_resource<eng::WindowHandle>() || window->physical_size.x == 0 ||
        window->physical_size.y == 0)
        return;
    link_scene_images(world);
    eng::ui::render_ui(world, glm::ivec2(window->physical_size));
}

void UiWindowLinkPlugin::build(eng::App& app) {
    app.add_systems(eng::PreUpdate, ENG_SYSTEM(feed_ui_window))
        .after(eng::InputSet{})
        .before(eng::ui::update_ui_interaction);
    app.add_systems(eng::Last, ENG_SYSTEM(draw_ui)).after(eng::RenderSet{});
}

} // namespace ew
