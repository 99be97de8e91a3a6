/*
 * Chooses the meshes for a level's blocked cells by running down one chain of theme and liquid
 * tests, where the first match fills the list. Small helpers wrap each mesh with its weight and
 * surface number, and only the bare trees also carry a lighter far copy. Meshes are built anew on
 * each call, with fixed seeds written into the branches.
 */
#include "visuals/decor/flora_sets.hpp"

#include "visuals/decor/decor_colour.hpp"
#include "visuals/decor/decor_parts.hpp"
#include "visuals/flora/bare_tree.hpp"
#include "visuals/flora/boulder.hpp"
#include "visuals/flora/decor_meshes.hpp"

namespace ew::decor {

namespace {

FloraEntry ground(eng::Mesh mesh, float weight) {
    return FloraEntry{std::move(mesh), flora::FloraWeight{0, weight}, std::nullopt};
}

FloraEntry floating(eng::Mesh mesh, float weight) {
    return FloraEntry{std::move(mesh), flora::FloraWeight{1, weight}, std::nullopt};
}

// Builds the tree twice from the same colour and seed, so the far copy differs only in the side
// count passed to the builder.
FloraEntry bare_tree(eng::Color colour, std::uint32_t seed, float weight) {
    return FloraEntry{flora::bare_tree_mesh(colour, seed), flora::FloraWeight{0, weight},
                      BuiltCopy{flora::bare_tree_mesh(colour, seed, flora::bare_tree_far_sides),
                                flora::bare_tree_far_error}};
}

} // namespace

std::vector<FloraEntry> flora_set(std::string_view theme, std::uint8_t liquid, eng::Color rock) {
    using namespace flora;
    const bool pool = liquid == 1;
    const auto moss = hex("#4E6B34");
    std::vector<FloraEntry> set;
    // Hell, swamp and sunken have their own sets only with a pool; dry, they fall through to the
    // plain boulders at the end. Ruins and graveyard are tested before the general pool case, so
    // they keep their sets with or without one.
    if (theme == "hell" && pool) {
        set.push_back(ground(rock_spires_mesh(hex("#1E1A1A"), 4), 3.0f));
        set.push_back(ground(boulder_mesh(hex("#2C2624"), std::nullopt, 5), 1.5f));
    } else if (theme == "swamp" && pool) {
        set.push_back(ground(reed_cluster_mesh(hex("#6B7440"), hex("#5A4028")), 3.0f));
        set.push_back(floating(pad_cluster_mesh(hex("#4E6A34")), 2.0f));
        set.push_back(bare_tree(hex("#4A4234"), 8, 0.5f));
    } else if (theme == "sunken" && pool) {
        set.push_back(ground(ruined_column_mesh(hex("#9C9C92"), moss, 14), 1.5f));
        set.push_back(floating(pad_cluster_mesh(hex("#3E6A48")), 2.0f));
        set.push_back(ground(reed_cluster_mesh(hex("#5E7A50"), hex("#4A3A28")), 1.0f));
    } else if (theme == "ruins") {
        set.push_back(ground(ruined_column_mesh(hex("#B0A898"), moss, 15), 2.0f));
        set.push_back(ground(boulder_mesh(hex("#8A8378"), moss, 16), 2.0f));
        set.push_back(ground(boulder_mesh(hex("#7A746C"), std::nullopt, 17), 1.0f));
    } else if (theme == "graveyard") {
        set.push_back(ground(gravestone_mesh(hex("#7E7C78"), 11), 3.0f));
        set.push_back(ground(gravestone_mesh(hex("#86837E"), 12), 2.0f));
        set.push_back(ground(grave_cross_mesh(hex("#6C6A66"), 13), 2.0f));
        set.push_back(bare_tree(hex("#3E3830"), 7, 0.6f));
    } else if (pool) {
        set.push_back(ground(reed_cluster_mesh(hex("#6B7440"), hex("#5A4028")), 2.0f));
        set.push_back(ground(boulder_mesh(rock, std::nullopt, 6), 1.0f));
    } else {
        // Three boulders from the one palette colour, told apart by seed and by shade: 0.05
        // darker, unchanged and 0.1 darker.
        set.push_back(ground(boulder_mesh(decor::darker(rock, 0.05f), std::nullopt, 7), 3.0f));
        set.push_back(ground(boulder_mesh(rock, std::nullopt, 8), 1.0f));
        set.push_back(ground(boulder_mesh(decor::darker(rock, 0.1f), std::nullopt, 9), 2.0f));
    }
    return set;
}

} // namespace ew::decor
