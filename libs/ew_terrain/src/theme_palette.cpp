/*
 * Turns a theme name into a full palette by finding a row of constants and parsing its hex
 * colours. theme_palette() picks the row first, copies its numbers as they stand, then asks two
 * helpers keyed by name for the liquid and the caustics. Those helpers get the name of the row
 * found, not the name asked for, so a fallback palette stays consistent. The table is constant,
 * and each call builds a new palette from it.
 */
#include "ew/terrain/theme_palette.hpp"

#include <array>

namespace ew::terrain {
namespace {

// Rows are filled by position, so moving or inserting a field here shifts the values of every row.
// Change the field order and the rows together.
struct ThemeRow {
    // Also the key that liquid_of() and caustics_of() compare with, so a renamed row must be
    // renamed there too.
    std::string_view name;
    const char* colors[9]; // ground, ground_dark, ground_patch, road, rock, accent, sky, sun, ambient
    const char* glow;      // nullptr: none
    float sun_illuminance;
    float sun_pitch;
    float ambient_brightness;
    float bloom_intensity;
    float fog_start;
    float fog_end;
    float terrain_param;
    // Set apart from the look that liquid_of() gives: the canyon has 2 here and no look at all,
    // and the swamp has 1 here while its look carries 0.
    std::uint8_t liquid_kind;
};

// The first row is also the palette of every name not listed.
constexpr std::array<ThemeRow, 14> kThemes{{
    {"verdant",
     {"#4A6B30", "#33522A", "#86804A", "#7B6346", "#5E5144", "#C8FF7A", "#A3BCD2", "#FFD6A0", "#AFC3DE"},
     nullptr,
     10500,
     -0.72f,
     300,
     0.12f,
     45,
     120,
     0.32f,
     0},
    {"desert",
     {"#D9B46F", "#C49552", "#E8CC92", "#8C6A45", "#A8744A", "#FFB347", "#E6CBA0", "#FFE6C0", "#FFE2B8"},
     nullptr,
     14000,
     -1.05f,
     350,
     0.08f,
     45,
     120,
     0.22f,
     0},
    {"swamp",
     {"#4D5C36", "#3A472B", "#6E6C40", "#4A3F30", "#4C463A", "#A8F06A", "#7C8675", "#F4E5C0", "#A7B39F"},
     nullptr,
     8500,
     -0.62f,
     300,
     0.14f,
     26,
     85,
     0.38f,
     1},
    {"volcano",
     {"#4A4643", "#35312F", "#6B6259", "#3A3431", "#5A524C", "#FF6A2A", "#3B3634", "#FFBE94", "#B49C90"},
     "#FF5A1F",
     9000,
     -0.85f,
     260,
     0.16f,
     45,
     120,
     0.25f,
     0},
    {"graveyard",
     {"#55604C", "#414A3C", "#77735C", "#5A5652", "#66625C", "#9FE2FF", "#465062", "#D0DAFF", "#98A4C0"},
     nullptr,
     7500,
     -0.75f,
     330,
     0.16f,
     30,
     95,
     0.38f,
     0},
    {"crystal",
     {"#67666B", "#524F57", "#77717E", "#3C3942", "#5E5B66", "#B58CFF", "#2C2B3E", "#F2EEFF", "#B7B4C2"},
     "#9B6BFF",
     8500,
     -0.9f,
     260,
     0.2f,
     45,
     120,
     0.32f,
     0},
    {"canyon",
     {"#AE8A68", "#8F6E50", "#C8A67E", "#7A5A40", "#94583A", "#FFB070", "#D9C3AA", "#FFE3BE", "#F2CCAA"},
     nullptr,
     13000,
     -1.0f,
     330,
     0.08f,
     45,
     120,
     0.28f,
     2},
    {"frost",
     {"#E0E9F2", "#C9D8E8", "#A9B8C8", "#7F93AC", "#9DAEC4", "#8FE6FF", "#C6D6E6", "#EAF2FF", "#B8D0F0"},
     nullptr,
     10000,
     -0.85f,
     380,
     0.1f,
     45,
     120,
     0.32f,
     0},
    {"sunken",
     {"#58705C", "#42594A", "#7E8A6C", "#827F76", "#7A7E76", "#5FF0D8", "#415F68", "#DCF2F0", "#A0C6C6"},
     "#3FE0C8",
     8000,
     -0.9f,
     330,
     0.18f,
     35,
     105,
     0.15f,
     1},
    {"void",
     {"#3E3A4E", "#2F2C3D", "#4E4562", "#2A2636", "#46425A", "#4FE3F5", "#1A1630", "#D2CCFF", "#8C82C8"},
     "#22D3EE",
     7500,
     -1.0f,
     330,
     0.22f,
     45,
     120,
     0.0f,
     0},
    {"hell",
     {"#3E3634", "#2C2624", "#534842", "#221D1C", "#3E3431", "#FF5A1A", "#2C2220", "#FFC2A0", "#A8988F"},
     "#FF4A14",
     8000,
     -0.8f,
     270,
     0.2f,
     45,
     120,
     0.22f,
     1},
    {"ruins",
     {"#5E6E3E", "#4A5A32", "#8A8456", "#77706A", "#8A8378", "#FFD27A", "#A8998A", "#FFD9A8", "#C8B8A8"},
     nullptr,
     12000,
     -0.72f,
     300,
     0.12f,
     40,
     110,
     0.3f,
     0},
    {"storm",
     {"#4A5248", "#3A4240", "#5E6460", "#4A4440", "#55585C", "#9FC8FF", "#3E4652", "#C8D6F0", "#8C98B0"},
     nullptr,
     7500,
     -0.9f,
     330,
     0.16f,
     28,
     85,
     0.5f,
     2},
    {"sky",
     {"#5A7C4C", "#44663E", "#9AA67C", "#B8B2A6", "#A29E94", "#FFE9A0", "#A9C9E8", "#FFF4DC", "#D2E2F8"},
     nullptr,
     12500,
     -1.1f,
     380,
     0.12f,
     50,
     140,
     0.4f,
     2},
}};

// Scans in table order for an exact match, case included, so "Desert" falls through to the first
// row. The reference points into the constant table and stays valid for the whole run.
const ThemeRow& theme_row(std::string_view name) {
    for (const ThemeRow& row : kThemes)
        if (row.name == name)
            return row;
    return kThemes[0];
}

// Works on its own copy of the colour. The six-digit strings used here carry no alpha, so
// liquid_of() sets it separately.
Srgba with_alpha(Srgba c, float alpha) {
    c.a = alpha;
    return c;
}

// The liquid surfaces and caustics belong to few themes; everything else has none.
std::optional<LiquidLook> liquid_of(std::string_view name) {
    if (name == "swamp")
        return LiquidLook{with_alpha(parse_hex_color("#26301E"), 0.92f), 0};
    if (name == "sunken")
        return LiquidLook{with_alpha(parse_hex_color("#1D5558"), 0.82f), 0};
    if (name == "hell")
        return LiquidLook{Srgba{1.0f, 1.0f, 1.0f, 1.0f}, 1};
    if (name == "sky")
        return LiquidLook{Srgba{1.0f, 1.0f, 1.0f, 0.95f}, 2};
    // A theme added to the table has no liquid look until it gets a branch above, whatever its
    // liquid_kind says.
    return std::nullopt;
}

std::optional<Caustics> caustics_of(std::string_view name) {
    if (name == "sunken")
        return Caustics{parse_hex_color("#9FFFF0"), 0.16f};
    return std::nullopt;
}

} // namespace

ThemePalette theme_palette(std::string_view name) {
    const ThemeRow& row = theme_row(name);
    ThemePalette p;
    // Indices 0 to 8 follow the order noted beside the colors field; two strings swapped in a row
    // swap two surfaces with no compile error.
    p.ground = parse_hex_color(row.colors[0]);
    p.ground_dark = parse_hex_color(row.colors[1]);
    p.ground_patch = parse_hex_color(row.colors[2]);
    p.road = parse_hex_color(row.colors[3]);
    p.rock = parse_hex_color(row.colors[4]);
    p.accent = parse_hex_color(row.colors[5]);
    p.sky_color = parse_hex_color(row.colors[6]);
    p.sun_color = parse_hex_color(row.colors[7]);
    p.ambient_color = parse_hex_color(row.colors[8]);
    // A row without a glow skips the parse, and the member keeps the value a new ThemePalette
    // starts with.
    if (row.glow)
        p.glow = parse_hex_color(row.glow);
    // Unknown names fall back to the verdant row, which has neither liquid nor caustics.
    const std::string_view known = row.name;
    // For "sunken" both calls return a value, for "swamp" only the first does, and for a misspelt
    // name neither does.
    p.liquid = liquid_of(known);
    p.caustics = caustics_of(known);
    p.sun_illuminance = row.sun_illuminance;
    p.sun_pitch = row.sun_pitch;
    p.ambient_brightness = row.ambient_brightness;
    p.bloom_intensity = row.bloom_intensity;
    p.fog_start = row.fog_start;
    p.fog_end = row.fog_end;
    p.terrain_param = row.terrain_param;
    p.liquid_kind = row.liquid_kind;
    return p;
}

} // namespace ew::terrain
