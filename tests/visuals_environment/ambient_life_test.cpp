// Ambient life: which themes have which creatures, the flock's V and crossing time, and the
// creatures' spawning and stillness without their assets or ground.

#include <cmath>

#include <gtest/gtest.h>

#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "environment_fixtures.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "state/battle_resources.hpp"
#include "visuals/environment/ambient_life.hpp"

namespace {

// The lookup matches the theme name exactly, so "Verdant" with a capital gets no creatures, just
// like themes such as void that have none.
TEST(CreatureKinds, ByTheme) {
    struct Case {
        const char* theme;
        ew::CreatureKinds kinds;
    };
    // The later tests bear out the order of the flags: flocks, dark birds, butterflies. Verdant
    // yields butterflies and a flock, while graveyard yields no butterflies and a flock at the
    // dark birds' slower speed.
    const Case cases[] = {
        {"verdant", {true, false, true}},
        {"sky", {true, false, true}},
        {"frost", {true, false, false}},
        {"desert", {true, false, false}},
        {"canyon", {true, false, false}},
        {"sunken", {true, false, false}},
        {"swamp", {true, true, false}},
        {"volcano", {true, true, false}},
        {"graveyard", {true, true, false}},
        {"void", {}},
        {"hell", {}},
        {"storm", {}},
        {"ruins", {}},
        {"crystal", {}},
        {"Verdant", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::creature_kinds(c.theme), c.kinds) << c.theme;
}

// A bird's rank equals the absolute value of its lane: bird 0 leads, and each following pair takes
// the two sides one step further out and back, which makes the V symmetric.
TEST(Flocks, FlyInAVAndCrossTheBoardInTime) {
    const int lanes[] = {0, -1, 1, -2, 2};
    const int ranks[] = {0, 1, 1, 2, 2};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(ew::bird_lane(k), lanes[k]) << k;
        EXPECT_EQ(ew::bird_rank(k), ranks[k]) << k;
    }
    // 16 × 12 board: N = 10, R = 22.
    EXPECT_NEAR(ew::flock_life(8.0f, 6.0f, false), 44.0f / 4.2f, 1e-4f);
    // N is the half diagonal, sqrt(8² + 6²) = 10, and the path is 2R = 44 long. Dark birds cover
    // it at 3.2 a second, so 44 / 3.2 = 13.75 s.
    EXPECT_NEAR(ew::flock_life(8.0f, 6.0f, true), 13.75f, 1e-4f);
}

// Both kinds of draw advance one generator with a fixed seed, so the counts are the same on every
// run. An even spread of 600 draws would put 100 in each bucket; the bound of 50 leaves wide room.
TEST(LifeRng, DrawsFloatsBelowOneAndIntegersBelowSix) {
    ew::LifeRng rng{12345};
    int seen[6] = {};
    for (int i = 0; i < 600; ++i) {
        const float f = rng.next_float();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
        const auto n = rng.below_six();
        ASSERT_LT(n, 6u);
        ++seen[n];
    }
    for (int n = 0; n < 6; ++n)
        EXPECT_GT(seen[n], 50) << n;
    // Negative and NaN inputs become 0, values too large become the maximum, and fractions are cut
    // off. A bare cast of the first three inputs would be undefined behaviour in C++.
    EXPECT_EQ(ew::saturating_seed(-3.0f), 0u);
    EXPECT_EQ(ew::saturating_seed(NAN), 0u);
    EXPECT_EQ(ew::saturating_seed(1e30f), ~std::uint64_t{0});
    EXPECT_EQ(ew::saturating_seed(1234.9f), 1234u);
}

// Runs the ambient life systems without a window or renderer, on one level of the given theme. The
// ground is absent until ground() is called, and time passes through frame(), so a test decides
// when creatures may appear and how old they get.
struct LifeApp {
    eng::App app;
    explicit LifeApp(const char* theme) {
        app.init_resource<eng::Assets<eng::Mesh>>();
        app.init_resource<eng::Assets<eng::StandardMaterial>>();
        app.init_resource<eng::Time>();
        app.insert_resource(ew::ConfigResource{ew::testing::themed_levels({theme})});
        app.insert_resource(ew::LevelState{});
        app.insert_resource(ew::testing::board(16, 12, 1.0f));
        app.add_systems(eng::Startup, ENG_SYSTEM(ew::setup_environment_assets));
        app.add_systems(eng::Update, ENG_SYSTEM(ew::update_ambient_life));
    }
    eng::World& world() { return app.world(); }
    void ground() {
        ew::terrain::TerrainGrid g;
        g.width = 16;
        g.depth = 12;
        g.cell_size = 1.0f;
        // Kinds are stored column first, 16 columns of 12 cells, and must agree with the 16 × 12
        // board inserted by the constructor.
        g.kinds.assign(16, std::vector<std::uint8_t>(12, 0));
        world().insert_resource(ew::terrain::TerrainShape::from_grid(g, 0).value());
    }
    void frame(double dt) {
        auto& clock = world().resource<eng::Time>();
        // The clock moves before the update, so the systems see this frame's step and not the
        // previous one.
        clock.advance_by(eng::seconds_to_duration(dt));
        app.update();
    }
    std::size_t count_butterflies() { return world().query<eng::Entity, eng::With<ew::Butterfly>>().count(); }
    std::size_t count_flocks() { return world().query<eng::Entity, eng::With<ew::Flock>>().count(); }
};

TEST(AmbientLife, TenButterfliesOverTheBoardOnAGreenLevel) {
    LifeApp a("verdant");
    a.ground();
    a.frame(0.01);
    ASSERT_EQ(a.count_butterflies(), 10u);
    a.world().query<const ew::Butterfly, const eng::Transform>().each(
        [](const ew::Butterfly& b, const eng::Transform& t) {
            EXPECT_LE(std::fabs(b.home.x), 8.0f);
            EXPECT_LE(std::fabs(b.home.z), 6.0f);
            EXPECT_EQ(b.target, b.home) << "they first dive towards their home";
            EXPECT_NEAR(t.translation.y, 0.6f, 0.05f);
        });
    // Two wings for each of the ten butterflies. Birds' wings carry the same component, so the
    // count holds only while no flock has come.
    EXPECT_EQ((a.world().query<eng::Entity, eng::With<ew::Flap>>().count()), 20u);
}

TEST(AmbientLife, TheFirstFlockComesSixSecondsAfterTheGround) {
    LifeApp a("graveyard");
    a.ground();
    a.frame(0.01);
    EXPECT_EQ(a.count_butterflies(), 0u);
    // The clock reads 5.01 s after these frames, just short of the six seconds; the next frame
    // takes it to 6.01 s.
    for (int i = 0; i < 5; ++i)
        a.frame(1.0);
    EXPECT_EQ(a.count_flocks(), 0u);
    a.frame(1.0);
    ASSERT_EQ(a.count_flocks(), 1u);
    const auto flock = a.world().query<eng::Entity, const ew::Flock>().single();
    ASSERT_TRUE(flock.has_value());
    EXPECT_NEAR(glm::length(std::get<1>(*flock).velocity), 3.2f, 1e-5f) << "dark birds fly slower";
    const std::size_t birds = eng::children_of(a.world(), std::get<0>(*flock)).size();
    EXPECT_GE(birds, 4u);
    EXPECT_LE(birds, 9u);
    // The flock crosses and is gone with all its birds and wings.
    for (int i = 0; i < 16; ++i)
        a.frame(1.0);
    // Sixteen seconds outlast the 13.75 s crossing, and the zero also requires that no second
    // flock has come by then.
    EXPECT_EQ(a.count_flocks(), 0u);
    EXPECT_EQ((a.world().query<eng::Entity, eng::With<ew::Bird>>().count()), 0u);
    EXPECT_EQ((a.world().query<eng::Entity, eng::With<ew::Flap>>().count()), 0u);
}

TEST(AmbientLife, ThemesWithoutLifeStayEmpty) {
    for (const char* theme : {"void", "hell", "storm", "ruins", "crystal", "Verdant"}) {
        LifeApp a(theme);
        a.ground();
        // Ten seconds go well past the first flock's arrival time, so a flock wrongly allowed here
        // would show.
        for (int i = 0; i < 10; ++i)
            a.frame(1.0);
        EXPECT_EQ(a.count_butterflies() + a.count_flocks(), 0u) << theme;
    }
}

TEST(AmbientLife, NothingMovesWithoutTheGround) {
    LifeApp a("verdant");
    a.ground();
    a.frame(0.01);
    // At 7.01 s the flock is about a second into a crossing of 44 / 4.2, roughly 10.5 s, so it
    // cannot expire during the frame under test.
    for (int i = 0; i < 7; ++i)
        a.frame(1.0);
    ASSERT_EQ(a.count_flocks(), 1u);
    a.world().remove_resource<ew::terrain::TerrainShape>();
    const auto before =
        std::get<1>(*a.world().query<const ew::Flock, const eng::Transform>().single()).translation;
    // A moving flock would travel about 4.2 units in this second, so exact equality shows that it
    // was held still.
    a.frame(1.0);
    const auto after =
        std::get<1>(*a.world().query<const ew::Flock, const eng::Transform>().single()).translation;
    EXPECT_EQ(before, after);
}

} // namespace
