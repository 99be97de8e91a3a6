#pragma once
// The seam to a platform achievements service. This platform has none, so sign-in and reporting
// do nothing; the plugin's one working system awards "all_stars" in the save once every level
// has three stars.

#include <string>
#include <unordered_map>

#include "eng/ecs/system_param.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"

namespace eng {
class App;
}

namespace ew {

// What a platform service would remember (for example which ids it reported); stays empty here.
struct GameCenterState {
    std::unordered_map<std::string, bool> reported;
};

// Acts only on frames in which the save changed (the first frame counts: the save was just
// inserted); marks the save changed only when it adds the achievement.
void check_all_stars(eng::ResMut<SaveData> save, eng::Res<ConfigResource> config);

// Would report the save's achievements to the platform; nothing to do on this one.
void report_achievements(eng::Res<SaveData> save, eng::Res<ConfigResource> config,
                         eng::ResMut<GameCenterState> state);

struct GameCenterPlugin {
    void build(eng::App& app);
};

} // namespace ew
