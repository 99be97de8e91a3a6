/*
 * Picks a theme's ground colours and allowed pieces, then scatters small cover over the board on a
 * jittered grid. The look steers placement through two of its fields: whether grass exists and
 * whether glowing extras are allowed. Each candidate is tested against the road, then the cell
 * masks, then a random thinning, and survivors draw a piece, size and turn. The draws come from
 * one stream in a fixed order, so an extra draw moves the cover after it.
 */
#include "visuals/decor/ground_cover.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ew/core/angles.hpp"
#include "visuals/flora/flora_random.hpp"

namespace ew::decor {

namespace {

std::pair<Srgba, Srgba> grass(const char* base, const char* tip) {
    return {parse_hex_color(base), parse_hex_color(tip)};
}

} // namespace

GroundCoverLook ground_cover_look(std::string_view theme, Srgba grass_base, Srgba grass_tip) {
    const std::pair<Srgba, Srgba> palette_grass{grass_base, grass_tip};
    const auto look = [](const char* pebble, std::optional<std::pair<Srgba, Srgba>> g, bool glow) {
        return GroundCoverLook{parse_hex_color(pebble), g, glow, false};
    };
    if (theme == "sky")
        return look("#C8C4BA", palette_grass, false);
    if (theme == "storm")
        return look("#4A4E54", grass("#3A4438", "#5E6460"), false);
    if (theme == "ruins")
        return look("#8A8378", grass("#55663A", "#8A8456"), false);
    if (theme == "graveyard")
        return look("#6E6A64", grass("#5A6250", "#8A8670"), false);
    if (theme == "desert")
        return look("#9C7A52", grass("#A88A4A", "#D8C080"), false);
    if (theme == "canyon")
        return look("#8A5638", grass("#9C7A4A", "#D0B070"), false);
    if (theme == "frost")
        return look("#9AAEC4", grass("#8FA7B0", "#E8F0F6"), true);
    if (theme == "swamp") {
        // The helper sets mushrooms to false, so this theme has to switch them on afterwards.
        GroundCoverLook l = look("#3E382E", grass("#4E5A30", "#8C8A4E"), true);
        l.mushrooms = true;
        return l;
    }
    if (theme == "sunken")
        return look("#7A7E76", grass("#4A6A50", "#7E9A70"), true);
    if (theme == "void")
        return look("#1C1928", std::nullopt, true);
    if (theme == "hell")
        return look("#1E1918", std::nullopt, true);
    if (theme == "volcano")
        return look("#2A2220", std::nullopt, true);
    if (theme == "crystal")
        return look("#50507A", std::nullopt, true);
    return look("#77736A", palette_grass, false);
}

std::vector<CoverPlacement> place_ground_cover(const terrain::TerrainShape& shape,
                                               const GroundCoverLook& look, std::uint64_t level_index,
                                               bool high_graphics) {
    std::vector<CoverPlacement> out;
    flora::Wyrand g{level_index * 0x517CC1B727ull + 3u};
    const float step = high_graphics ? 1.05f : 1.6f;
    const float hx = shape.half_width;
    const float hz = shape.half_depth;
    const float c = shape.cell_size;
    for (float z0 = -hz; z0 < hz; z0 += step) {
        for (float x0 = -hx; x0 < hx; x0 += step) {
            const float x = x0 + g.next_unit() * step;
            const float z = z0 + g.next_unit() * step;
            // Any road depth at all keeps the cover off the road's soft edge.
            const float t = std::clamp(shape.road_depth((x + hx) / c, (z + hz) / c) / 0.3f, 0.0f, 1.0f);
            // The smoothed value is above zero as soon as t is: a depth of 0.03 gives t = 0.1 and
            // 0.028, which already skips the point.
            if (t * t * (3.0f - 2.0f * t) > 0.0f)
                continue;
            // Rounding down, not towards zero, puts a point just before the board's edge in cell
            // -1 instead of cell 0. Jitter can also carry points past the far edge; those outside
            // skip the mask test and may still be placed.
            const float ci = std::floor((x + hx) / c);
            const float cj = std::floor((z + hz) / c);
            if (ci >= 0.0f && cj >= 0.0f && ci < static_cast<float>(shape.width) &&
                cj < static_cast<float>(shape.depth)) {
                // Cells are stored with the z index running fastest: at depth 8, cell (2, 3) is at
                // 2 * 8 + 3 = 19. The casts rely on the range test above.
                const std::size_t at =
                    static_cast<std::size_t>(ci) * shape.depth + static_cast<std::size_t>(cj);
                if (shape.path_mask[at] != 0 || shape.blocked_mask[at] != 0)
                    continue;
            }
            if (g.next_unit() < 0.35f)
                continue;
            CoverPlacement p;
            p.translation = {x, shape.height(x, z), z};
            // One draw decides the piece. With grass and glow the shares are about 80% grass, 7%
            // glowing extras and 13% pebbles; without grass, its share falls through to pebbles.
            const float v = g.next_unit();
            if (look.grass && v < 0.8f) {
                p.piece = CoverPiece::grass;
                p.grass_variant = g.below(3);
                p.scale = 0.8f + 0.6f * g.next_unit();
            } else if (look.glow_extras && v > 0.93f) {
                p.piece = CoverPiece::glow_extra;
                p.scale = 0.25f + 0.15f * g.next_unit();
            } else {
                p.piece = CoverPiece::pebble;
                p.scale = 0.8f + 0.7f * g.next_unit();
            }
            const float yaw = kTwoPi * g.next_unit();
            p.rotation = glm::quat(std::cos(yaw / 2.0f), 0.0f, std::sin(yaw / 2.0f), 0.0f);
            // Drawn last and for grass only, so other pieces use one draw fewer here.
            if (p.piece == CoverPiece::grass)
                p.wind_phase = kTwoPi * g.next_unit();
            out.push_back(p);
        }
    }
    return out;
}

} // namespace ew::decor
