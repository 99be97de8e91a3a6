/*
 * Turns an entry name and a variant number into a decoration mesh through one constant table.
 * catalogue_mesh finds the row by name and build passes its colours to the matching flora builder,
 * while catalogue_far_copy does the same at fewer segments for bare trees alone. The name list is
 * derived from the table at compile time, so the two cannot drift apart. Nothing is cached: each
 * lookup builds a new mesh.
 */
#include "visuals/decor/decor_catalogue.hpp"

#include <array>

#include "visuals/decor/decor_colour.hpp"
#include "visuals/flora/bare_tree.hpp"
#include "visuals/flora/boulder.hpp"
#include "visuals/flora/broadleaf_tree.hpp"
#include "visuals/flora/conifer.hpp"
#include "visuals/flora/decor_meshes.hpp"
#include "visuals/flora/shrub.hpp"

namespace ew::decor {

namespace {

// One value per way of calling a flora builder. boulder_white is separate from boulder because it
// ignores the row's colours and shifts the seed.
enum class Builder : std::uint8_t {
    boulder,
    boulder_white,
    bare_tree,
    conifer,
    cactus,
    shrub,
    layered_rock,
    rock_spires,
    broadleaf_tree,
    ruined_column,
    gravestone,
    grave_cross,
    cloud_puff,
};

// A row of the table. Colours stay as text because hex is not constexpr, while the table has to be
// a compile-time constant. A row without a colour gets white in build.
struct Entry {
    std::string_view name;
    Builder builder;
    const char* colour = nullptr;
    const char* second = nullptr; // the boulder's top, the conifer's light or the rock's second colour
    bool mossy = false;           // the bound moss colour is the second colour
};

using B = Builder;

// Lookups take the first row with a matching name, so names must be unique. The size must equal
// the number of rows: more rows do not compile, while fewer would leave blank entries that also
// show up in the name list. The hex digits in a name are only a label; the colour comes from the
// field beside it.
constexpr std::array<Entry, 45> kEntries{{
    {"boulder_2C2624", B::boulder, "#2C2624"},
    {"boulder_48486A", B::boulder, "#48486A"},
    {"boulder_B98552", B::boulder, "#B98552"},
    {"boulder_1D1A28", B::boulder, "#1D1A28"},
    {"boulder_4A4E54", B::boulder, "#4A4E54"},
    {"boulder_9C6B40", B::boulder, "#9C6B40"},
    {"boulder_9A5C3A", B::boulder, "#9A5C3A"},
    {"boulder_2B2321", B::boulder, "#2B2321"},
    {"boulder_AFC0D4", B::boulder, "#AFC0D4", "#F4F8FC"},
    {"boulder_B4B0A6", B::boulder, "#B4B0A6", nullptr, true},
    {"boulder_4E5040", B::boulder, "#4E5040", nullptr, true},
    {"boulder_5E6A5A", B::boulder, "#5E6A5A", nullptr, true},
    {"boulder_6E6A62", B::boulder, "#6E6A62", nullptr, true},
    {"boulder_8A8378", B::boulder, "#8A8378", nullptr, true},
    {"boulder_white", B::boulder_white},
    {"bare_tree_2E2A26", B::bare_tree, "#2E2A26"},
    {"bare_tree_4A4234", B::bare_tree, "#4A4234"},
    {"bare_tree_3E3830", B::bare_tree, "#3E3830"},
    {"conifer_2E5A32", B::conifer, "#2E5A32", "#62904A"},
    {"conifer_26332B", B::conifer, "#26332B", "#4A5444"},
    {"conifer_24402F", B::conifer, "#24402F", "#F2F6FA"},
    {"conifer_23452A", B::conifer, "#23452A", "#4E7A36"},
    {"conifer_1E2E28", B::conifer, "#1E2E28", "#3A4A44"},
    {"cactus_4E7A36", B::cactus, "#4E7A36"},
    {"shrub_355E26", B::shrub, "#355E26"},
    {"shrub_4E6430", B::shrub, "#4E6430"},
    {"shrub_6E6E3E", B::shrub, "#6E6E3E"},
    {"layered_rock_A25A38", B::layered_rock, "#A25A38", "#C27A4E"},
    {"rock_spires_221E30", B::rock_spires, "#221E30"},
    {"rock_spires_1E1A1A", B::rock_spires, "#1E1A1A"},
    {"rock_spires_3A3858", B::rock_spires, "#3A3858"},
    {"rock_spires_3A3E44", B::rock_spires, "#3A3E44"},
    {"rock_spires_231C1B", B::rock_spires, "#231C1B"},
    {"rock_spires_8A4E32", B::rock_spires, "#8A4E32"},
    {"broadleaf_tree_4E8A3E", B::broadleaf_tree, "#4E8A3E"},
    {"broadleaf_tree_3E6A2A", B::broadleaf_tree, "#3E6A2A"},
    {"broadleaf_tree_35553F", B::broadleaf_tree, "#35553F"},
    {"broadleaf_tree_4E6A34", B::broadleaf_tree, "#4E6A34"},
    {"broadleaf_tree_3E4E2A", B::broadleaf_tree, "#3E4E2A"},
    {"ruined_column_D2CCBE", B::ruined_column, "#D2CCBE"},
    {"ruined_column_B8B0A0", B::ruined_column, "#B8B0A0", nullptr, true},
    {"ruined_column_9C9C92", B::ruined_column, "#9C9C92", nullptr, true},
    {"gravestone_7E7C78", B::gravestone, "#7E7C78"},
    {"grave_cross_6C6A66", B::grave_cross, "#6C6A66"},
    {"cloud_puff", B::cloud_puff},
}};

// Evaluated at compile time in table order. The views point at string literals, so they stay valid
// for the whole run.
constexpr auto kNames = [] {
    std::array<std::string_view, kEntries.size()> names{};
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        names[i] = kEntries[i].name;
    return names;
}();

eng::Mesh build(const Entry& e, std::uint32_t variant, eng::Color moss) {
    // Literals are parsed on every call, as the builders take engine colours.
    const eng::Color c = e.colour ? hex(e.colour) : eng::Color::white();
    // Left empty unless the row names a second colour or is mossy, which lets the builders that
    // accept an optional tell "none" from a real colour.
    std::optional<eng::Color> second;
    if (e.second)
        second = hex(e.second);
    // Applied last, so moss wins over a second colour written in the same row.
    if (e.mossy)
        second = moss;
    // There is no default case, so a compiler can warn when a new Builder value is left unhandled.
    switch (e.builder) {
    case B::boulder:
        // The optional is passed on as it is: boulder_AFC0D4 hands over its #F4F8FC,
        // boulder_2C2624 hands over nothing.
        return flora::boulder_mesh(c, second, variant);
    case B::boulder_white:
        // Variant 3 is built from seed 23, so white boulders do not repeat the shapes the coloured
        // ones have at the same variant number.
        return flora::boulder_mesh(eng::Color::white(), std::nullopt, variant + 20u);
    case B::bare_tree:
        return flora::bare_tree_mesh(c, variant);
    case B::conifer:
        // This builder needs two colours, so a row without a second one would use its main colour
        // for both.
        return flora::conifer_mesh(c, second.value_or(c), variant);
    case B::cactus:
        return flora::cactus_mesh(c, variant);
    case B::shrub:
        return flora::shrub_mesh(c, variant);
    case B::layered_rock:
        return flora::layered_rock_mesh(c, second.value_or(c), variant);
    case B::rock_spires:
        return flora::rock_spires_mesh(c, variant);
    case B::broadleaf_tree:
        return flora::broadleaf_tree_mesh(c, variant);
    case B::ruined_column:
        return flora::ruined_column_mesh(c, second, variant);
    case B::gravestone:
        return flora::gravestone_mesh(c, variant);
    case B::grave_cross:
        return flora::grave_cross_mesh(c, variant);
    // Leaves the switch for the return below, which also gives the function a result on every
    // path.
    case B::cloud_puff:
        break;
    }
    return flora::cloud_puff_mesh(variant);
}

} // namespace

// The span refers to static storage, so callers may keep it.
std::span<const std::string_view> catalogue_entry_names() {
    return kNames;
}

// Compares names exactly, case included, in a linear scan over the 45 rows.
std::optional<eng::Mesh> catalogue_mesh(std::string_view entry, std::uint32_t variant, eng::Color moss) {
    for (const Entry& e : kEntries)
        if (e.name == entry)
            return build(e, variant, moss);
    return std::nullopt;
}

// An unknown name and an entry without a lighter copy both give none, so the caller cannot tell
// them apart. Moss is unnamed here because bare trees do not use it.
std::optional<BuiltCopy> catalogue_far_copy(std::string_view entry, std::uint32_t variant, eng::Color) {
    for (const Entry& e : kEntries)
        if (e.name == entry && e.builder == B::bare_tree)
            return BuiltCopy{flora::bare_tree_mesh(hex(e.colour), variant, flora::bare_tree_far_sides),
                             flora::bare_tree_far_error};
    return std::nullopt;
}

} // namespace ew::decor
