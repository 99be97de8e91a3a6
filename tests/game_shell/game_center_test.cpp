#include "shell/game_center.hpp"

#include <gtest/gtest.h>

#include "eng/app/app.hpp"

namespace {

// A headless app with the plugin, a configuration of `levels` levels and the given save.
struct GameCenterApp {
    eng::App app;
    explicit GameCenterApp(std::size_t levels, ew::SaveData save) {
        auto config = std::make_shared<ew::sim::GameConfig>();
        config->levels.resize(levels);
        app.insert_resource(ew::ConfigResource{config});
        app.insert_resource(std::move(save));
        app.add_plugins(ew::GameCenterPlugin{});
        // Counts the frames in which the save was marked changed, as the save writer sees them.
        app.insert_resource(Writes{});
        app.add_systems(eng::Last, [](eng::Res<ew::SaveData> save, eng::ResMut<Writes> writes) {
            if (save.is_changed())
                ++writes->count;
        });
    }
    struct Writes {
        int count = 0;
    };
    ew::SaveData& save() { return app.world().resource<ew::SaveData>(); }
    const ew::SaveData& read_save() { return app.world().resource<const ew::SaveData>(); }
    int writes() { return app.world().resource<const Writes>().count; }
};

ew::SaveData with_stars(std::initializer_list<std::pair<const char*, std::uint8_t>> stars) {
    ew::SaveData save;
    for (auto [key, n] : stars)
        save.stars[key] = n;
    return save;
}

TEST(GameCenter, AllStarsAtStartUpIsAwardedOnTheFirstFrame) {
    GameCenterApp g(2, with_stars({{"0:easy", 3}, {"1:hard", 3}}));
    g.app.update();
    EXPECT_EQ(g.read_save().achievements.count("all_stars"), 1u);
    g.app.update();
    g.app.update();
    EXPECT_EQ(g.writes(), 1); // the insertion frame; the award rides on it and adds no other
}

TEST(GameCenter, ThirdStarOnTheLastLevelAwardsOnceInThatFrame) {
    GameCenterApp g(2, with_stars({{"0:normal", 3}, {"1:easy", 2}}));
    g.app.update();
    EXPECT_EQ(g.read_save().achievements.count("all_stars"), 0u);
    g.save().stars["1:normal"] = 3;
    g.app.update();
    EXPECT_EQ(g.read_save().achievements.count("all_stars"), 1u);
    g.save().gauntlet_runs += 1; // a later change finds the set complete
    g.app.update();
    EXPECT_EQ(g.read_save().achievements.size(), 1u);
}

TEST(GameCenter, NoAwardWithoutLevelsOrWithAnyLevelShort) {
    GameCenterApp none(0, ew::SaveData{});
    none.app.update();
    EXPECT_TRUE(none.read_save().achievements.empty());

    GameCenterApp short_one(3, with_stars({{"0:easy", 3}, {"1:easy", 3}, {"2:hard", 2}}));
    short_one.app.update();
    EXPECT_TRUE(short_one.read_save().achievements.empty());
}

TEST(GameCenter, UnchangedSaveIsNotLookedAt) {
    GameCenterApp g(1, ew::SaveData{});
    g.app.update();
    // Stars written without marking the save changed are not seen until the next change.
    g.app.world().resource_mut<ew::SaveData>().silent().stars["0:easy"] = 3;
    g.app.update();
    EXPECT_TRUE(g.read_save().achievements.empty());
    g.save().tutorial_done = true;
    g.app.update();
    EXPECT_EQ(g.read_save().achievements.count("all_stars"), 1u);
}

} // namespace
