/*
 * Gives the tower tests one shared part library and a way to count the entities of a built model.
 * The library is made on the first call from bare configs that hold just an id and a colour, and
 * later calls in the same program return the same object. Its assets go into stores that live as
 * long as it does.
 */
#pragma once
// A tower part library with the accents of the shipped tower types, and the entities a model
// builder spawns under one parent.

#include <vector>

#include <gtest/gtest.h>

#include "eng/assets/assets.hpp"
#include "eng/ecs.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"

namespace ew::testing {

inline const char* const shipped_towers[] = {"arbalest",       "catapult",      "sun_lens",
                                             "arcane_spire",   "plague_mortar", "frost_obelisk",
                                             "warding_beacon", "skyhunter"};

struct LibraryStores {
    eng::Assets<eng::Image> images;
    eng::Assets<eng::Mesh> meshes;
    eng::Assets<eng::StandardMaterial> materials;
};

inline const TowerMeshLibrary& tower_library() {
    // Declared before the library, so it is constructed first and destroyed last.
    static LibraryStores stores;
    static const TowerMeshLibrary library = [] {
        std::vector<sim::TowerConfig> towers;
        for (const char* id : shipped_towers) {
            sim::TowerConfig t;
            t.id = id;
            t.color_hex = "#88AACC";
            towers.push_back(t);
        }
        TowerLibrarySources sources;
        sources.towers = towers;
        return make_tower_mesh_library(sources,
                                       TowerLibraryStores{stores.images, stores.meshes, stores.materials});
    }();
    return library;
}

// Counts every descendant of `e`.
inline std::size_t descendant_count(const eng::World& world, eng::Entity e) {
    // `e` itself is not counted, so callers add 1 for it. A leaf gives 0; two children, one with a
    // child of its own, give 3.
    std::size_t n = 0;
    for (const eng::Entity c : eng::children_of(world, e))
        n += 1 + descendant_count(world, c);
    return n;
}

} // namespace ew::testing
