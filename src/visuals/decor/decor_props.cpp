/*
 * Turns a theme name into a weighted table of decoration kinds, then scatters those kinds over a
 * band around the board. The table is handed to place_decor, whose placements refer back to it by
 * index, so reading them needs the same table in the same order. Grid candidates pass a chain of
 * rejection tests before they get a kind, a pose and optional motion. One random stream seeded
 * from the level feeds it all, so adding, removing or reordering a draw shifts the placements
 * after it.
 */
#include "visuals/decor/decor_props.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ew/core/angles.hpp"
#include "visuals/flora/flora_random.hpp"

namespace ew::decor {

namespace {

using S = DecorSource;

// Leaves the source at its default, a catalogue entry with three variants. Nature defaults to true
// here, unlike in the struct, so rows that are not nature must say so.
DecorKind entry(std::string_view name, float lo, float hi, float wind, float weight, bool nature = true,
                bool glow = false, bool floating = false) {
    DecorKind k;
    k.entry = name;
    k.scale_min = lo;
    k.scale_max = hi;
    k.wind = wind;
    k.weight = weight;
    k.nature = nature;
    k.glow = glow;
    k.floating = floating;
    return k;
}

// Starts from entry() with an empty name, then overrides the source, which drops the variant count
// to one. The colours are kept as views, not copies, so they must outlive the table; the rows
// below pass string literals, which do.
DecorKind prop(S source, std::string_view colour, std::string_view second, float lo, float hi, float wind,
               float weight, bool nature, bool glow = false, bool floating = false) {
    DecorKind k = entry({}, lo, hi, wind, weight, nature, glow, floating);
    k.source = source;
    k.colour = colour;
    k.second = second;
    return k;
}

} // namespace

// Weights count only relative to the rest of the theme's rows: the sky rows sum to 7, so its
// broadleaf tree at 2 takes about two picks in seven.
std::vector<DecorKind> decor_kinds(std::string_view theme) {
    if (theme == "sky")
        return {entry("broadleaf_tree_4E8A3E", 0.8f, 1.2f, 0.05f, 2.0f),
                entry("conifer_2E5A32", 0.8f, 1.2f, 0.05f, 1.5f),
                entry("ruined_column_D2CCBE", 0.9f, 1.3f, 0.0f, 1.0f),
                entry("boulder_B4B0A6", 0.6f, 1.3f, 0.0f, 1.0f),
                entry("cloud_puff", 0.8f, 1.6f, 0.0f, 1.5f, false, false, true)};
    if (theme == "storm")
        return {entry("conifer_1E2E28", 0.8f, 1.3f, 0.06f, 2.5f),
                entry("rock_spires_3A3E44", 0.9f, 1.7f, 0.0f, 2.0f),
                entry("boulder_4A4E54", 0.7f, 1.6f, 0.0f, 2.0f),
                entry("bare_tree_2E2A26", 0.9f, 1.4f, 0.02f, 1.0f)};
    if (theme == "graveyard")
        return {entry("bare_tree_3E3830", 0.9f, 1.5f, 0.015f, 2.5f),
                entry("gravestone_7E7C78", 0.9f, 1.3f, 0.0f, 2.0f),
                entry("grave_cross_6C6A66", 0.9f, 1.2f, 0.0f, 1.2f),
                prop(S::crypt, {}, {}, 0.9f, 1.2f, 0.0f, 0.35f, true),
                entry("conifer_26332B", 0.8f, 1.2f, 0.05f, 1.2f)};
    if (theme == "hell")
        return {entry("rock_spires_1E1A1A", 0.9f, 1.8f, 0.0f, 2.5f),
                prop(S::obelisk, "#1C1818", {}, 0.9f, 1.4f, 0.0f, 0.7f, true),
                entry("boulder_2C2624", 0.8f, 1.7f, 0.0f, 2.0f),
                entry("boulder_white", 0.4f, 0.7f, 0.0f, 0.8f, false, true)};
    if (theme == "sunken")
        return {entry("ruined_column_9C9C92", 0.9f, 1.4f, 0.0f, 2.0f),
                entry("boulder_5E6A5A", 0.7f, 1.5f, 0.0f, 2.0f),
                entry("broadleaf_tree_35553F", 0.8f, 1.2f, 0.05f, 1.0f),
                prop(S::reeds, "#5E7A50", "#4A3A28", 0.8f, 1.2f, 0.09f, 1.2f, false),
                prop(S::crystals, {}, {}, 0.6f, 1.1f, 0.0f, 0.7f, false, true)};
    if (theme == "frost")
        return {entry("conifer_24402F", 0.8f, 1.3f, 0.05f, 3.0f),
                entry("boulder_AFC0D4", 0.7f, 1.5f, 0.0f, 1.5f),
                prop(S::crystals, {}, {}, 0.6f, 1.1f, 0.0f, 1.0f, false, true)};
    if (theme == "void")
        return {entry("rock_spires_221E30", 0.8f, 1.6f, 0.0f, 2.5f),
                entry("boulder_1D1A28", 0.8f, 1.6f, 0.0f, 2.0f),
                prop(S::crystals, {}, {}, 0.5f, 0.9f, 0.0f, 1.2f, false, true, true)};
    if (theme == "desert")
        return {entry("boulder_B98552", 0.7f, 1.6f, 0.0f, 3.0f),
                entry("boulder_9C6B40", 1.2f, 2.2f, 0.0f, 2.0f),
                entry("cactus_4E7A36", 0.8f, 1.2f, 0.0f, 1.5f)};
    if (theme == "volcano")
        return {entry("boulder_2B2321", 0.8f, 1.8f, 0.0f, 3.0f),
                entry("rock_spires_231C1B", 0.8f, 1.5f, 0.0f, 2.0f),
                entry("boulder_white", 0.4f, 0.7f, 0.0f, 0.8f, false, true)};
    if (theme == "swamp")
        return {entry("bare_tree_4A4234", 0.9f, 1.5f, 0.015f, 2.5f),
                entry("broadleaf_tree_3E4E2A", 0.9f, 1.3f, 0.05f, 1.5f),
                prop(S::reeds, "#6B7440", "#5A4028", 0.9f, 1.4f, 0.09f, 2.5f, false),
                prop(S::mushrooms, {}, {}, 1.2f, 2.0f, 0.0f, 0.8f, false, true),
                entry("boulder_4E5040", 0.6f, 1.2f, 0.0f, 1.0f)};
    if (theme == "canyon")
        return {entry("layered_rock_A25A38", 1.0f, 1.8f, 0.0f, 1.5f),
                entry("boulder_9A5C3A", 0.8f, 1.8f, 0.0f, 3.0f),
                entry("rock_spires_8A4E32", 0.8f, 1.4f, 0.0f, 1.0f),
                entry("shrub_6E6E3E", 0.6f, 1.0f, 0.06f, 1.0f),
                entry("cactus_4E7A36", 0.8f, 1.1f, 0.0f, 0.4f)};
    if (theme == "crystal")
        return {entry("boulder_48486A", 0.7f, 1.6f, 0.0f, 2.5f),
                prop(S::crystals, {}, {}, 0.8f, 1.6f, 0.0f, 2.0f, false, true),
                entry("rock_spires_3A3858", 0.7f, 1.2f, 0.0f, 1.0f)};
    if (theme == "ruins")
        return {entry("ruined_column_B8B0A0", 0.9f, 1.5f, 0.0f, 2.5f),
                entry("boulder_8A8378", 0.6f, 1.3f, 0.0f, 1.5f),
                entry("broadleaf_tree_4E6A34", 0.8f, 1.2f, 0.05f, 1.5f),
                entry("shrub_4E6430", 0.7f, 1.1f, 0.06f, 1.5f),
                prop(S::obelisk, "#7A746C", {}, 0.8f, 1.2f, 0.0f, 0.4f, true)};
    return {entry("conifer_23452A", 0.8f, 1.3f, 0.05f, 3.0f),
            entry("broadleaf_tree_3E6A2A", 0.8f, 1.2f, 0.05f, 2.0f),
            entry("shrub_355E26", 0.8f, 1.3f, 0.06f, 2.0f), entry("boulder_6E6A62", 0.6f, 1.2f, 0.0f, 1.0f)};
}

std::vector<DecorPlacement> place_decor(std::span<const DecorKind> kinds, const DecorBoard& board,
                                        std::uint64_t level_index, bool high_graphics) {
    std::vector<DecorPlacement> out;
    // An empty table must leave here, because the pick below falls back to index 0 and reads
    // kinds[0].
    if (kinds.empty())
        return out;
    float total = 0.0f;
    for (const DecorKind& k : kinds)
        total += k.weight;
    flora::Wyrand g{level_index * 0x9E3779B9ull + 17u};
    // The finer step gives about 2.35 times as many candidates, (2.3 / 1.5) squared, and a
    // different layout rather than the coarse one with additions.
    const float step = high_graphics ? 1.5f : 2.3f;
    const float ex = board.half_x + 7.4f;
    const float ez = board.half_z + 7.4f;
    for (float z0 = -ez; z0 < ez; z0 += step) {
        for (float x0 = -ex; x0 < ex; x0 += step) {
            const float u1 = g.next_unit();
            const float u2 = g.next_unit();
            const float x = x0 + (u1 - 0.5f) * step;
            const float z = z0 + (u2 - 0.5f) * step;
            // Distance to the board's rectangle, zero for points over it, so one test drops both
            // the board itself and a 0.9 margin with rounded corners. A point 0.6 past both sides
            // is 0.85 away and is dropped; 0.6 and 0.8 give 1.0 and stay.
            const float dx = std::max(std::abs(x) - board.half_x, 0.0f);
            const float dz = std::max(std::abs(z) - board.half_z, 0.0f);
            if (std::sqrt(dx * dx + dz * dz) < 0.9f)
                continue;
            if (g.next_unit() < 0.25f)
                continue;
            const bool near_road_end =
                std::any_of(board.anchors.begin(), board.anchors.end(),
                            [&](glm::vec2 a) { return std::hypot(x - a.x, z - a.y) < 3.2f; });
            if (near_road_end)
                continue;
            // Weighted pick: the draw is scaled to the total, and weights are subtracted in row
            // order until it reaches zero. With the sky rows, a draw of 0.4 gives 2.8; taking 2.0
            // leaves 0.8, taking 1.5 goes below zero, so row 1, the conifer, is chosen.
            float r = g.next_unit() * total;
            // Stays 0 if float rounding leaves a sliver of r after the last weight, so the index
            // is valid even then.
            std::uint32_t chosen = 0;
            for (std::uint32_t i = 0; i < kinds.size(); ++i) {
                r -= kinds[i].weight;
                if (r <= 0.0f) {
                    chosen = i;
                    break;
                }
            }
            const DecorKind& kind = kinds[chosen];
            DecorPlacement p;
            p.kind = chosen;
            p.scale = kind.scale_min + (kind.scale_max - kind.scale_min) * g.next_unit();
            float y = board.height(x, z) - 0.05f;
            // Floating kinds take one extra draw here and end up roughly 0.95 to 1.95 above the
            // ground height.
            if (kind.floating)
                y += 1.0f + g.next_unit();
            // A turn about the vertical axis only; glm's constructor takes w first, so the
            // half-angle sine lands in y.
            const float yaw = kTwoPi * g.next_unit();
            p.rotation = glm::quat(std::cos(yaw / 2.0f), 0.0f, std::sin(yaw / 2.0f), 0.0f);
            p.translation = {x, y, z};
            p.variant = g.below(kind.variant_count());
            if (kind.wind > 0.0f) {
                // Two named draws fix which value becomes strength and which phase; as constructor
                // arguments their evaluation order would be unspecified. A wind of 0.05 becomes
                // 0.04 to 0.06.
                const float a = g.next_unit();
                const float b = g.next_unit();
                p.wind = glm::vec2(kind.wind * (0.8f + 0.4f * a), kTwoPi * b);
            }
            if (kind.floating) {
                const float a = g.next_unit();
                const float b = g.next_unit();
                p.bob = glm::vec2(0.25f + 0.2f * a, kTwoPi * b);
            }
            out.push_back(p);
        }
    }
    return out;
}

} // namespace ew::decor
