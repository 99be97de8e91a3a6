#pragma once
// A hidden SDL window with a GL 3.3 core context and an off-screen framebuffer to draw into,
// read back and save as PNG. `ok()` is false when there is no display.

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

class GlTestContext {
public:
    GlTestContext(int width, int height);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ok() const { return context_ != nullptr && fbo_ != 0; }
    const std::string& why_not() const { return why_not_; }
    void clear(float r, float g, float b);
    // RGBA rows top to bottom.
    std::vector<std::uint8_t> read_pixels() const;
    bool save_png(const std::string& path) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    std::string why_not_;
};
