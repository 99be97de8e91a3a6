#pragma once
// Icons as layers of signed-distance shapes in a unit square (x right, y down, 0..1). Every
// outlined layer first lays a dark rim under the whole icon, then the fills go on top in
// order, so each glyph reads on light panels (by its rim) and dark ones (by its fill).

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ew::tools {

using Sdf = std::function<float(glm::vec2)>; // negative inside, in unit-square lengths

struct Layer {
    Sdf shape;
    glm::vec3 colour; // sRGB 0..1
    bool outlined = true;
};

using Glyph = std::vector<Layer>;

inline constexpr int kIconSize = 128;

// RGBA8, rows top to bottom, straight (not premultiplied) alpha.
std::vector<std::uint8_t> paint_icon(const Glyph& glyph);

// Shapes.
Sdf circle(glm::vec2 c, float r);
Sdf ellipse(glm::vec2 c, glm::vec2 radii);
Sdf rounded_box(glm::vec2 c, glm::vec2 half, float radius);
Sdf capsule(glm::vec2 a, glm::vec2 b, float half_width);
Sdf polygon(std::vector<glm::vec2> points);
Sdf ring(glm::vec2 c, float r, float half_width);
Sdf star(glm::vec2 c, float outer, float inner, int points, float turn = 0.0f);

// Combinations.
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
// The shape turned by `radians` about `c`.
Sdf rotated(Sdf s, glm::vec2 c, float radians);
// A shape repeated `n` times round `c`.
Sdf around(int n, const std::function<Sdf(float angle)>& make);

// The game's palette, sRGB.
namespace palette {
inline constexpr glm::vec3 gold{0.95f, 0.77f, 0.36f};
inline constexpr glm::vec3 cream{0.93f, 0.89f, 0.82f};
inline constexpr glm::vec3 bronze{0.5f, 0.4f, 0.25f};
inline constexpr glm::vec3 ember_red{0.58f, 0.18f, 0.14f};
inline constexpr glm::vec3 red{0.9f, 0.36f, 0.32f};
inline constexpr glm::vec3 blue{0.47f, 0.73f, 0.93f};
inline constexpr glm::vec3 green{0.52f, 0.8f, 0.43f};
inline constexpr glm::vec3 pale_green{0.6f, 0.95f, 0.6f};
inline constexpr glm::vec3 steel{0.8f, 0.8f, 0.85f};
inline constexpr glm::vec3 bone{0.85f, 0.8f, 0.7f};
inline constexpr glm::vec3 violet{0.75f, 0.55f, 1.0f};
inline constexpr glm::vec3 earth{0.75f, 0.6f, 0.4f};
inline constexpr glm::vec3 cyan{0.4f, 0.85f, 0.95f};
inline constexpr glm::vec3 orange{1.0f, 0.55f, 0.2f};
inline constexpr glm::vec3 shadow{0.1f, 0.07f, 0.05f}; // the rim and inner marks
inline constexpr glm::vec3 wood{0.55f, 0.38f, 0.22f};
} // namespace palette

glm::vec3 darker(glm::vec3 c, float k = 0.6f);

} // namespace ew::tools
