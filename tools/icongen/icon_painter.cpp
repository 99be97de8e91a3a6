/*
 * Turns a glyph into pixels by asking its layers' distance functions how far each pixel centre
 * lies from their edges. The shape builders return closures holding their own copies of what they
 * were given, so combinations nest freely and outlive their arguments. paint_icon reads the
 * distances first for one shared rim, then again for the fills. Distances must stay in unit-square
 * lengths, because rim width and edge smoothing are both measured in them.
 */
#include "icon_painter.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace ew::tools {

namespace {

constexpr float kRimWidth = 0.035f; // the dark outline, in unit lengths
constexpr float kPixel = 1.0f / kIconSize;

// Blends over one pixel centred on the edge: d = 0 gives 0.5, half a pixel inside gives 1, half a
// pixel outside gives 0.
float coverage(float d) {
    return std::clamp(0.5f - d / kPixel, 0.0f, 1.0f);
}

} // namespace

std::vector<std::uint8_t> paint_icon(const Glyph& glyph) {
    std::vector<std::uint8_t> out(std::size_t(kIconSize) * kIconSize * 4, 0);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const glm::vec2 p((static_cast<float>(x) + 0.5f) * kPixel,
                              (static_cast<float>(y) + 0.5f) * kPixel);
            // Straight colour over alpha, composited front to back in layer order.
            glm::vec3 rgb(0.0f);
            float alpha = 0.0f;
            auto over = [&](glm::vec3 c, float a) {
                // Weighting by the old alpha and dividing by the new keeps the colour straight;
                // the zero check avoids 0/0 on untouched pixels.
                rgb = rgb * alpha * (1.0f - a) + c * a;
                alpha = alpha * (1.0f - a) + a;
                if (alpha > 0.0f)
                    rgb /= alpha;
            };
            // Stays huge when no layer is outlined, so both shadow passes then add nothing.
            float rim = 1e9f;
            for (const Layer& l : glyph)
                if (l.outlined)
                    rim = std::min(rim, l.shape(p));
            // A soft shadow just outside the rim helps on busy backgrounds.
            over(palette::shadow, coverage(rim - kRimWidth - 0.012f) * 0.35f);
            over(palette::shadow, coverage(rim - kRimWidth));
            for (const Layer& l : glyph)
                over(l.colour, coverage(l.shape(p)));
            auto* px = &out[(std::size_t(y) * kIconSize + x) * 4];
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<std::uint8_t>(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f + 0.5f);
            px[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return out;
}

Sdf circle(glm::vec2 c, float r) {
    return [=](glm::vec2 p) { return glm::length(p - c) - r; };
}

// Scaling by the smaller radius understates distance along the longer axis: radii 0.15 and 0.2,
// sampled 0.04 beyond the long end, give 0.03, so the rim is wider there.
Sdf ellipse(glm::vec2 c, glm::vec2 radii) {
    // A scaled circle: exact enough for the small eccentricities the glyphs use.
    return [=](glm::vec2 p) {
        const glm::vec2 q = (p - c) / radii;
        return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
    };
}

Sdf rounded_box(glm::vec2 c, glm::vec2 half, float radius) {
    return [=](glm::vec2 p) {
        // The box is shrunk by the radius and grown back, so `half` already includes the rounded
        // corners.
        const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

// The ends must differ, since their squared distance is a divisor.
Sdf capsule(glm::vec2 a, glm::vec2 b, float half_width) {
    return [=](glm::vec2 p) {
        const glm::vec2 pa = p - a, ba = b - a;
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - half_width;
    };
}

// Needs at least one point and no equal neighbours, including last and first. Either winding
// works, as the sign flips at each edge crossing.
Sdf polygon(std::vector<glm::vec2> v) {
    return [v = std::move(v)](glm::vec2 p) {
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const glm::vec2 e = v[j] - v[i], w = p - v[i];
            const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf ring(glm::vec2 c, float r, float half_width) {
    return [=](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - half_width; };
}

Sdf star(glm::vec2 c, float outer, float inner, int points, float turn) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first outer tip at the top, because y runs down.
        const float a = turn - 1.5707963f + 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return polygon(std::move(v));
}

Sdf unite(Sdf a, Sdf b) {
    return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Sdf subtract(Sdf a, Sdf b) {
    return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf intersect(Sdf a, Sdf b) {
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Sdf rotated(Sdf s, glm::vec2 c, float radians) {
    // The sample point is turned the opposite way, so a positive angle turns the shape clockwise
    // on screen.
    const float cs = std::cos(-radians), sn = std::sin(-radians);
    return [=](glm::vec2 p) {
        const glm::vec2 q = p - c;
        return s(c + glm::vec2(q.x * cs - q.y * sn, q.x * sn + q.y * cs));
    };
}

Sdf around(int n, const std::function<Sdf(float)>& make) {
    Sdf all = make(0.0f);
    for (int i = 1; i < n; ++i)
        all = unite(all, make(6.2831853f * static_cast<float>(i) / static_cast<float>(n)));
    return all;
}

glm::vec3 darker(glm::vec3 c, float k) {
    return c * k;
}

} // namespace ew::tools
