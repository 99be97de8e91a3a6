/*
 * Sets up GL in a fixed order (video, window, context, colour texture, framebuffer) and stops at
 * the first step that fails, leaving the reason in why_not_ and the later members null or zero.
 * Drawing goes to the framebuffer's width by height texture, so the 64 by 64 window has no effect
 * on the image size. A test clears, draws, then reads back; clearing and reading each bind the
 * framebuffer themselves, and saving a PNG goes through the same readback.
 */
#include "gl_test_context.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>

GlTestContext::GlTestContext(int width, int height) : width_(width), height_(height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why_not_ = std::string("no video: ") + SDL_GetError();
        return;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("ui test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        why_not_ = std::string("no window: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        why_not_ = std::string("no GL 3.3 context: ") + SDL_GetError();
        return;
    }
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        why_not_ = "off-screen framebuffer incomplete";
        // The zero in fbo_ makes ok() false here, as context_ stays set so that the destructor can
        // still delete the texture.
        glDeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
    }
}

GlTestContext::~GlTestContext() {
    if (context_) {
        // GL names must go before their context does. GL ignores the name 0, so a half-built
        // object needs no further checks.
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &color_);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlTestContext::clear(float r, float g, float b) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<std::uint8_t> GlTestContext::read_pixels() const {
    std::vector<std::uint8_t> bottom_up(static_cast<std::size_t>(width_ * height_ * 4));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    std::vector<std::uint8_t> rows(bottom_up.size());
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        // GL returns the bottom row first, so rows are copied in mirrored order: with a height of
        // 4, output row 0 comes from row 3.
        std::copy_n(&bottom_up[static_cast<std::size_t>(height_ - 1 - y) * stride], stride,
                    &rows[static_cast<std::size_t>(y) * stride]);
    }
    return rows;
}

bool GlTestContext::save_png(const std::string& path) const {
    const std::vector<std::uint8_t> rows = read_pixels();
    return stbi_write_png(path.c_str(), width_, height_, 4, rows.data(), width_ * 4) != 0;
}
