#pragma once
// Colours. A Color always holds linear RGBA; sRGB values are converted on the way in and out.
// Components may exceed 1 (HDR emissive and vertex colours that feed the bloom).

#include <array>

#include <glm/vec4.hpp>

namespace eng {

float srgb_to_linear(float c);
float linear_to_srgb(float c);

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color linear(float r, float g, float b, float a = 1.0f) { return Color{r, g, b, a}; }
    // Alpha is never gamma-encoded.
    static Color srgb(float r, float g, float b, float a = 1.0f);
    static Color srgb_u8(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255);
    static constexpr Color white() { return Color{1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return Color{0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color none() { return Color{0.0f, 0.0f, 0.0f, 0.0f}; }

    std::array<float, 4> to_srgb() const;
    glm::vec4 to_vec4() const { return glm::vec4(r, g, b, a); }
    friend bool operator==(const Color&, const Color&) = default;
};

// The colour with its linear luminance (Rec. 709 weights) lowered by `amount`, not below 0, by
// scaling red, green and blue alike (each then clamped to 0..1); alpha is kept. A colour
// without luminance stays as it is, clamped.
Color darker(Color c, float amount);

} // namespace eng
