// The prop surface swap: every prop whose surface kind is set takes the prop material of that
// kind, when the prop materials exist; a later change of the kind swaps it again.

#include <gtest/gtest.h>

#include "eng/app/app.hpp"
#include "eng/render/render_components.hpp"
#include "visuals/props/prop_material.hpp"
#include "visuals/props/prop_surface_swap.hpp"

namespace {

struct SwapApp {
    eng::App app;
    ew::PropMaterials materials{eng::Handle<eng::ExtendedMaterial>{eng::AssetId{11}},
                                eng::Handle<eng::ExtendedMaterial>{eng::AssetId{12}}};
    SwapApp() { ew::add_prop_surface_swap(app); }
    eng::World& world() { return app.world(); }
    eng::Entity prop(std::uint8_t kind) {
        return world().spawn(eng::MeshMaterial3d{eng::Handle<eng::StandardMaterial>{eng::AssetId{5}}},
                             ew::PropSurface{kind});
    }
    // The prop material the entity wears, 0 for none (its standard material kept).
    std::uint64_t worn(eng::Entity e) {
        const auto* m = world().get<const eng::ExtendedMaterial3d>(e);
        if (m == nullptr) {
            EXPECT_NE(world().get<const eng::MeshMaterial3d>(e), nullptr);
            return 0;
        }
        EXPECT_EQ(world().get<const eng::MeshMaterial3d>(e), nullptr) << "the standard material goes";
        return m->material.id.value;
    }
};

TEST(PropSurfaceSwap, EachKindTakesItsMaterialAndAChangedKindSwapsAgain) {
    SwapApp a;
    a.world().insert_resource(a.materials);
    const eng::Entity rock = a.prop(0);
    const eng::Entity grass = a.prop(1);
    const eng::Entity pad = a.prop(7);
    const eng::Entity plain = a.world().spawn(eng::MeshMaterial3d{});
    a.app.update();
    EXPECT_EQ(a.worn(rock), 11u);
    EXPECT_EQ(a.worn(grass), 12u);
    EXPECT_EQ(a.worn(pad), 12u) << "every kind but 0 is seen from both sides";
    EXPECT_EQ(a.worn(plain), 0u) << "a prop without a surface kind is left alone";

    a.world().get<ew::PropSurface>(rock)->kind = 1;
    a.app.update();
    EXPECT_EQ(a.worn(rock), 12u);
    EXPECT_EQ(a.worn(grass), 12u);
}

TEST(PropSurfaceSwap, PropsSetBeforeTheMaterialsExistKeepTheirLookUntilTheirKindIsSetAgain) {
    SwapApp a;
    const eng::Entity rock = a.prop(0);
    a.app.update();
    EXPECT_EQ(a.worn(rock), 0u);
    a.world().insert_resource(a.materials);
    a.app.update();
    EXPECT_EQ(a.worn(rock), 0u) << "seen once, not again";
    a.world().get<ew::PropSurface>(rock)->kind = 0;
    a.app.update();
    EXPECT_EQ(a.worn(rock), 11u);
}

} // namespace
