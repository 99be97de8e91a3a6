#pragma once
// Keeping save.json in step with the game: the settings copied into the save record, and the
// record written whenever it changed.

#include "eng/ecs/system_param.hpp"
#include "save/save_data.hpp"

namespace eng {
class World;
}

namespace ew {

// Copies the whole settings record into the save when the settings changed (their insertion at
// start-up does not count).
void sync_settings_to_save(eng::Res<GameSettings> settings, eng::ResMut<SaveData> save);

// Writes the save once per frame in which it changed (its insertion does not count), and logs
// the warning of a failed write.
void write_save(eng::World& world);

} // namespace ew
