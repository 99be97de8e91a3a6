#pragma once
// Draws a UiDrawList with OpenGL 3.3: one instanced quad per shape, a few draw calls per
// frame (one per run of instances sharing textures). Needs a current GL context; the UI is
// drawn last, over whatever the frame holds.

#include "eng/text/font_library.hpp"
#include "eng/ui/ui_draw_list.hpp"

#include <ew/core/result.hpp>

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::ui {

class UiRenderer {
public:
    // Compiles the shader and makes the buffers; fails without a usable GL 3.3 context.
    static ew::Result<std::unique_ptr<UiRenderer>, std::string> create();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // An RGBA8 texture (rows top to bottom, straight alpha) for image nodes; 0 on failure.
    std::uint32_t upload_image(int width, int height, const std::uint8_t* rgba);
    void release_image(std::uint32_t texture);

    // Textures drawn by other passes into an sRGB format (see ImageNode::rendered): the next draws
    // sample their stored bytes as they are, like the UI's own images.
    void set_rendered_textures(std::vector<std::uint32_t> textures) { rendered_ = std::move(textures); }

    // Draws into the bound framebuffer, whose size in pixels is `target`.
    void draw(const UiDrawList& list, const text::FontLibrary& fonts, glm::ivec2 target);

    std::uint32_t draw_calls_last_frame() const { return draw_calls_; }

private:
    UiRenderer() = default;
    struct Gl;
    std::unique_ptr<Gl> gl_;
    std::uint32_t draw_calls_ = 0;
    std::vector<std::uint32_t> rendered_;
};

} // namespace eng::ui
