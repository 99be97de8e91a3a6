/*
 * Turns the nodes of a frame into a flat list of quad instances grouped into batches. Nodes are
 * taken in paint order, and each one emits shadows, background, gradients, image, border, outline
 * and text in that order, so later quads cover earlier ones. The emitter copies the node's
 * transform and clip into each quad, and the caller then fills in the fields of that kind.
 * Rectangles are local to the node, with its top left corner at zero. The last two functions
 * report which quad kinds a batch holds and widen that to one of a few fixed sets.
 */
#include "eng/ui/ui_draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng::ui {

namespace {

// Decoration lengths: px or a percentage of `basis`.
float length(Val v, float basis, float scale) {
    // Only pixel values are multiplied by the scale, so basis must already be in scaled pixels. At
    // scale 2, 10 px gives 20, while 10 percent of a basis of 300 gives 30. Other units count as
    // zero.
    switch (v.unit) {
    case ValUnit::Px:
        return v.value * scale;
    case ValUnit::Percent:
        return basis * v.value / 100.0f;
    default:
        return 0.0f;
    }
}

void set4(float (&dst)[4], float a, float b, float c, float d) {
    dst[0] = a;
    dst[1] = b;
    dst[2] = c;
    dst[3] = d;
}
void set4(float (&dst)[4], glm::vec4 v) {
    set4(dst, v.x, v.y, v.z, v.w);
}

// Appends quads and decides where batches split. begin_node must run before a node's first push,
// since each instance starts as a copy of base.
struct Emitter {
    UiDrawList& out;
    UiInstance base{};

    void begin_node(const FrameNode& f) {
        // Fields that a quad kind does not set stay zero instead of keeping values from the
        // previous node.
        std::memset(&base, 0, sizeof(base));
        set4(base.axes, f.to_screen.x_axis.x, f.to_screen.x_axis.y, f.to_screen.y_axis.x,
             f.to_screen.y_axis.y);
        set4(base.origin_kind, f.to_screen.origin.x, f.to_screen.origin.y, 0.0f, 0.0f);
        set4(base.clip, f.clip.min.x, f.clip.min.y, f.clip.max.x, f.clip.max.y);
    }

    // Only images care about the texture and only glyphs about the atlas; other kinds join
    // whatever batch is last. A new batch is open for both and is bound by its first image and
    // first glyph. Image A, a fill, a glyph and image A again share one batch, and image B then
    // opens another. The returned reference is good only until the next push, which may reallocate
    // the vector.
    UiInstance& push(QuadKind kind, glm::vec4 rect, std::uint32_t texture = 0,
                     std::uint32_t atlas = kNoAtlas) {
        const bool needs_texture = kind == QuadKind::Image;
        const bool needs_atlas = kind == QuadKind::Glyph;
        bool fits = !out.batches.empty();
        if (fits) {
            UiBatch& b = out.batches.back();
            const bool texture_ok = !needs_texture || b.texture == kAnyTexture || b.texture == texture;
            const bool atlas_ok = !needs_atlas || b.atlas == kNoAtlas || b.atlas == atlas;
            fits = texture_ok && atlas_ok;
        }
        if (!fits) {
            out.batches.push_back(
                {static_cast<std::uint32_t>(out.instances.size()), 0, kAnyTexture, kNoAtlas});
        }
        UiBatch& b = out.batches.back();
        if (needs_texture) {
            b.texture = texture;
        }
        if (needs_atlas) {
            b.atlas = atlas;
        }
        ++b.count;
        out.instances.push_back(base);
        UiInstance& i = out.instances.back();
        set4(i.rect, rect);
        // Slot 2 carries the kind, which batch_kinds reads back. Slot 3 is the band number for
        // rings and shadows, where 0 means the whole quad.
        i.origin_kind[2] = static_cast<float>(kind);
        return i;
    }
};

// A ring as four bands around its hollow middle when there is one (the shader cuts them),
// otherwise as one quad.
void emit_ring(Emitter& e, glm::vec4 rect, glm::vec4 radii, glm::vec4 widths, const Color (&colors)[4]) {
    // Each band must be thick enough for the border on its side and for the two corners it
    // touches, plus a margin. Widths run left, top, right, bottom and radii run clockwise from the
    // top left. With widths of 2 and radii of 8 each band is 9.5 thick, so a box 40 high can be
    // hollow but one 19 high cannot.
    const float t = std::max(widths.y, std::max(radii.x, radii.y)) + 1.5f;
    const float b = std::max(widths.w, std::max(radii.w, radii.z)) + 1.5f;
    const float l = std::max(widths.x, std::max(radii.x, radii.w)) + 1.5f;
    const float r = std::max(widths.z, std::max(radii.y, radii.z)) + 1.5f;
    const bool hollow = t + b < rect.w && l + r < rect.z;
    for (int band = hollow ? 1 : 0; band <= (hollow ? 4 : 0); ++band) {
        UiInstance& q = e.push(QuadKind::Ring, rect);
        q.origin_kind[3] = static_cast<float>(band);
        set4(q.radii, radii);
        set4(q.widths, widths);
        for (int i = 0; i < 4; ++i) {
            set4(q.colors[i], colors[i]);
        }
    }
}

// Square corners stay square; only rounded ones change with the box. A radius of 8 grown by 4
// gives 12, but in a 20 by 60 box it is capped at 10.
glm::vec4 grow_radii(glm::vec4 r, float by, glm::vec2 size) {
    const float cap = std::min(size.x, size.y) * 0.5f;
    glm::vec4 out;
    for (int i = 0; i < 4; ++i) {
        // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
        // does not allow.
        out[i] = std::clamp(r[i] > 0.0f ? r[i] + by : 0.0f, 0.0f, std::max(cap, 0.0f));
    }
    return out;
}

// Stop points along the gradient line (0..1), automatic ones spread between their neighbours.
void resolve_stops(const std::vector<ColorStop>& stops, float line_length, float scale, UiInstance& q) {
    // Three points and the count share one field of four floats, so stops after the third are
    // ignored.
    const std::size_t n = std::min<std::size_t>(stops.size(), 3);
    float points[3] = {0.0f, 0.0f, 0.0f};
    bool known[3] = {false, false, false};
    for (std::size_t i = 0; i < n; ++i) {
        const Val p = stops[i].point;
        if (p.unit == ValUnit::Percent) {
            points[i] = p.value / 100.0f;
            known[i] = true;
        } else if (p.unit == ValUnit::Px) {
            // Both lengths are in scaled pixels: 50 px at scale 2 on a line of 400 gives 0.25. A
            // line without length puts pixel stops at 0 instead of dividing by zero.
            points[i] = line_length > 0.0f ? p.value * scale / line_length : 0.0f;
            known[i] = true;
        }
    }
    // Both ends are settled before the middle, which is their average. Automatic, automatic, 60
    // percent becomes 0, 0.3, 0.6.
    if (n > 0 && !known[0]) {
        points[0] = 0.0f;
        known[0] = true;
    }
    if (n > 1 && !known[n - 1]) {
        points[n - 1] = 1.0f;
        known[n - 1] = true;
    }
    if (n == 3 && !known[1]) {
        points[1] = (points[0] + points[2]) * 0.5f;
    }
    // Points never go backwards.
    for (std::size_t i = 1; i < n; ++i) {
        // A stop placed before its predecessor is pulled up to it, so 0.8 followed by 0.5 becomes
        // 0.8 and 0.8.
        points[i] = std::max(points[i], points[i - 1]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        set4(q.colors[i], stops[i].color);
    }
    set4(q.stops, points[0], points[1], points[2], static_cast<float>(n));
    // Only the first two gradient slots are written here; emit_gradient fills the other two, with
    // a different meaning for each kind.
    q.gradient[0] = n > 0 ? std::clamp(stops[0].hint, 0.001f, 0.999f) : 0.5f;
    q.gradient[1] = n > 1 ? std::clamp(stops[1].hint, 0.001f, 0.999f) : 0.5f;
}

// Measures from the centre to the four sides, and combines the larger or smaller distance of each
// axis to reach a corner. For a centre at (30, 20) in a 100 by 50 box, the closest side is 20
// away, the farthest side 70 and the farthest corner about 76.2.
float radial_radius(const RadialGradient& g, glm::vec2 c, glm::vec2 size, float scale) {
    const float dx0 = std::fabs(c.x), dx1 = std::fabs(size.x - c.x);
    const float dy0 = std::fabs(c.y), dy1 = std::fabs(size.y - c.y);
    switch (g.extent) {
    case RadialExtent::FarthestCorner:
        return std::hypot(std::max(dx0, dx1), std::max(dy0, dy1));
    case RadialExtent::ClosestCorner:
        return std::hypot(std::min(dx0, dx1), std::min(dy0, dy1));
    case RadialExtent::FarthestSide:
        return std::max(std::max(dx0, dx1), std::max(dy0, dy1));
    case RadialExtent::ClosestSide:
        return std::min(std::min(dx0, dx1), std::min(dy0, dy1));
    case RadialExtent::Radius:
        return length(g.radius, std::min(size.x, size.y), scale);
    }
    return 0.0f;
}

void emit_gradient(Emitter& e, const Gradient& g, glm::vec2 size, glm::vec4 radii, float scale) {
    if (g.kind == Gradient::Kind::Linear) {
        if (g.linear.stops.empty()) {
            return;
        }
        UiInstance& q = e.push(QuadKind::LinearGradient, {0.0f, 0.0f, size.x, size.y});
        set4(q.radii, radii);
        const float a = g.linear.angle;
        // The extent of the box along the gradient direction, with the angle in radians. A 300 by
        // 100 box gives 100 at angle 0 and 300 at a quarter turn.
        const float len = std::fabs(size.x * std::sin(a)) + std::fabs(size.y * std::cos(a));
        resolve_stops(g.linear.stops, len, scale, q);
        q.gradient[2] = a;
        q.gradient[3] = len;
    } else {
        if (g.radial.stops.empty()) {
            return;
        }
        UiInstance& q = e.push(QuadKind::RadialGradient, {0.0f, 0.0f, size.x, size.y});
        set4(q.radii, radii);
        const glm::vec2 c{length(g.radial.center_x, size.x, scale), length(g.radial.center_y, size.y, scale)};
        const float r = radial_radius(g.radial, c, size, scale);
        resolve_stops(g.radial.stops, r, scale, q);
        q.gradient[2] = c.x;
        q.gradient[3] = c.y;
        // The gradient slots are all taken by now, so the radius travels in uv, which this kind
        // does not need for a texture area.
        q.uv[0] = r;
    }
}

void emit_text(Emitter& e, const FrameNode& f, const ComputedLayout& l, const UiText& t,
               const TextCache& cache, float scale) {
    const glm::vec2 origin{l.border.left + l.padding.left, l.border.top + l.padding.top};
    // Width left for the text inside border and padding, held at zero when those are wider than
    // the node.
    const float box =
        std::max(l.size.x - l.border.left - l.border.right - l.padding.left - l.padding.right, 0.0f);
    const text::TextLayout layout = layout_ui_text(cache, t, scale, box);
    const bool snap = f.to_screen.is_translation();
    auto emit_pass = [&](glm::vec2 offset, Color color) {
        for (const text::PositionedGlyph& g : layout.glyphs) {
            glm::vec2 p = origin + offset + g.position;
            if (snap) {
                // Rounds the glyph to whole pixels on screen, then goes back to local coordinates.
                // With an origin of 10.3 and a position of 5.4, 15.7 rounds to 16 and 5.7 is
                // stored. Under rotation or scaling this sum would not be the screen position,
                // hence the translation check.
                p = glm::round(p + f.to_screen.origin) - f.to_screen.origin;
            }
            UiInstance& q = e.push(QuadKind::Glyph, {p.x, p.y, g.size.x, g.size.y}, 0, g.atlas);
            set4(q.colors[0], color);
            set4(q.uv, static_cast<float>(g.region.x), static_cast<float>(g.region.y),
                 static_cast<float>(g.region.x + g.region.width),
                 static_cast<float>(g.region.y + g.region.height));
        }
    };
    // The shadow pass covers the whole text before the main pass starts, so no glyph's shadow
    // falls on top of a neighbouring glyph.
    if (t.shadow && t.shadow->color.a > 0.0f) {
        emit_pass(t.shadow->offset * scale, t.shadow->color);
    }
    if (t.color.a > 0.0f) {
        emit_pass(glm::vec2{0.0f}, t.color);
    }
}

} // namespace

glm::vec4 resolve_radii(const BorderRadius& r, glm::vec2 size, float scale) {
    // Percentages refer to the shorter side, and no radius exceeds half of it. In a 200 by 40 box,
    // 10 percent gives 4, and 50 px at scale 1 is cut to 20.
    const float shorter = std::min(size.x, size.y);
    const float cap = std::max(shorter * 0.5f, 0.0f);
    auto one = [&](Val v) { return std::clamp(length(v, shorter, scale), 0.0f, cap); };
    return {one(r.top_left), one(r.top_right), one(r.bottom_right), one(r.bottom_left)};
}

void build_draw_list(const LayoutTree& tree, const UiFrame& frame, const std::vector<NodeLook>& looks,
                     float scale, UiDrawList& out) {
    // Clearing keeps the vectors' capacity, so a list that is reused need not allocate again until
    // it outgrows it.
    out.instances.clear();
    out.batches.clear();
    Emitter e{out};
    for (LayoutId id : frame.paint_order) {
        const FrameNode& f = frame.nodes[id];
        if (!f.shown || id >= looks.size()) {
            continue;
        }
        const NodeLook& look = looks[id];
        const ComputedLayout& l = tree.layout(id);
        const glm::vec2 size = l.size;
        e.begin_node(f);
        const glm::vec4 radii = look.radius ? resolve_radii(*look.radius, size, scale) : glm::vec4{0.0f};

        if (look.shadow) {
            for (const ShadowStyle& s : look.shadow->shadows) {
                if (s.color.a <= 0.0f) {
                    continue;
                }
                const glm::vec2 off{length(s.x_offset, size.x, scale), length(s.y_offset, size.y, scale)};
                const float spread = length(s.spread, size.x, scale);
                const float blur = std::max(length(s.blur, size.x, scale), 0.0f);
                // A negative spread shrinks the shadow, at most down to an empty box.
                const glm::vec2 box = glm::max(size + glm::vec2{2.0f * spread}, glm::vec2{0.0f});
                const glm::vec4 rect{off.x - spread, off.y - spread, box.x, box.y};
                // Outside the node's box only (it never shows through it), so when the box
                // leaves a hollow in the shadow's quad the quad comes as four bands around it.
                const float pad = blur * 1.5f + 1.5f;
                const float inset = std::max(std::max(radii.x, radii.y), std::max(radii.z, radii.w)) + 1.5f;
                // The hollow is the overlap of the node's inside, less its corners, and the
                // shadow's padded quad. For a 100 by 100 node with square corners, a blur of 10
                // and no spread, pad is 16.5 and the hollow runs from 1.5 to 98.5. Moving the
                // shadow 90 to the right makes it start at 73.5 horizontally.
                const glm::vec2 hole_lo = glm::max(glm::vec2{inset}, glm::vec2{rect.x, rect.y} - pad);
                const glm::vec2 hole_hi =
                    glm::min(size - glm::vec2{inset}, glm::vec2{rect.x + rect.z, rect.y + rect.w} + pad);
                const bool hollow = hole_lo.x < hole_hi.x && hole_lo.y < hole_hi.y;
                for (int band = hollow ? 1 : 0; band <= (hollow ? 4 : 0); ++band) {
                    UiInstance& q = e.push(QuadKind::Shadow, rect);
                    q.origin_kind[3] = static_cast<float>(band);
                    set4(q.radii, grow_radii(radii, spread, box));
                    set4(q.colors[0], s.color);
                    // Despite their names, colors[1] and uv hold the node's own radii and size
                    // here, while radii and rect describe the shadow.
                    set4(q.colors[1], radii);
                    set4(q.uv, 0.0f, 0.0f, size.x, size.y);
                    q.widths[0] = blur;
                }
            }
        }
        if (look.background && look.background->color.a > 0.0f) {
            UiInstance& q = e.push(QuadKind::Fill, {0.0f, 0.0f, size.x, size.y});
            set4(q.radii, radii);
            set4(q.colors[0], look.background->color);
        }
        if (look.gradient) {
            for (const Gradient& g : look.gradient->gradients) {
                emit_gradient(e, g, size, radii, scale);
            }
        }
        if (look.image && look.image->color.a > 0.0f) {
            UiInstance& q = e.push(QuadKind::Image, {0.0f, 0.0f, size.x, size.y}, look.image->texture);
            set4(q.radii, radii);
            set4(q.colors[0], look.image->color);
            // Rendered images get their vertical texture coordinates reversed, so they are sampled
            // upside down compared with other images.
            if (look.image->rendered)
                set4(q.uv, 0.0f, 1.0f, 1.0f, 0.0f);
            else
                set4(q.uv, 0.0f, 0.0f, 1.0f, 1.0f);
        }
        const Edges& b = l.border;
        if (look.border_color && (b.left > 0.0f || b.right > 0.0f || b.top > 0.0f || b.bottom > 0.0f)) {
            const BorderColor& bc = *look.border_color;
            // The colours must follow the same order as the widths passed below: left, top, right,
            // bottom.
            const Color colors[4] = {bc.left, bc.top, bc.right, bc.bottom};
            emit_ring(e, {0.0f, 0.0f, size.x, size.y}, radii, {b.left, b.top, b.right, b.bottom}, colors);
        }
        if (look.outline && look.outline->color.a > 0.0f) {
            const float w = length(look.outline->width, size.x, scale);
            const float off = length(look.outline->offset, size.x, scale);
            if (w > 0.0f) {
                // The ring's outer edge lies offset plus width outside the node. A width of 2 and
                // an offset of 3 turn a 100 by 40 node into a 110 by 50 box at (-5, -5).
                const float grow = off + w;
                const glm::vec2 box = size + glm::vec2{2.0f * grow};
                const Color c = look.outline->color;
                const Color colors[4] = {c, c, c, c};
                emit_ring(e, {-grow, -grow, box.x, box.y}, grow_radii(radii, grow, box), {w, w, w, w},
                          colors);
            }
        }
        if (look.text && look.text_cache) {
            emit_text(e, f, l, *look.text, *look.text_cache, scale);
        }
    }
}

std::uint32_t batch_kinds(const UiDrawList& list, const UiBatch& batch) {
    std::uint32_t kinds = 0;
    // The sum is done in size_t so that it cannot wrap at 32 bits where size_t is wider, and the
    // result is held to the end of the list.
    const std::size_t end =
        std::min<std::size_t>(list.instances.size(), std::size_t{batch.first} + batch.count);
    for (std::size_t i = batch.first; i < end; ++i) {
        // The kind was stored as a float; adding 0.5 makes the cast round to the nearest integer.
        kinds |= 1u << static_cast<std::uint32_t>(list.instances[i].origin_kind[2] + 0.5f);
    }
    return kinds & kAllQuadKinds;
}

std::uint32_t shader_kinds(std::uint32_t kinds) {
    constexpr auto bit = [](QuadKind k) { return 1u << static_cast<std::uint32_t>(k); };
    constexpr std::uint32_t fills = bit(QuadKind::Fill);
    constexpr std::uint32_t text = fills | bit(QuadKind::Glyph);
    constexpr std::uint32_t bordered = text | bit(QuadKind::Ring);
    constexpr std::uint32_t shadowed = bordered | bit(QuadKind::Shadow);
    constexpr std::uint32_t pictured = shadowed | bit(QuadKind::Image);
    // Each set contains the one before it, so the first that covers the mask is the smallest. Fill
    // with Ring yields the bordered set, which also includes Glyph, and an empty mask yields
    // fills. Gradients are in none of the five, so they fall through to the full set, and callers
    // see at most six different results.
    for (std::uint32_t set : {fills, text, bordered, shadowed, pictured}) {
        if ((kinds & ~set) == 0) {
            return set;
        }
    }
    return kAllQuadKinds;
}

} // namespace eng::ui
