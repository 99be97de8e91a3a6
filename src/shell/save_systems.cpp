/*
 * Carries changed settings into the save record and writes that record to its file when it
 * changed.
 */
#include "shell/save_systems.hpp"

#include "eng/diagnostics/log.hpp"
#include "eng/ecs/world.hpp"
#include "save/save_file.hpp"

namespace ew {

void sync_settings_to_save(eng::Res<GameSettings> settings, eng::ResMut<SaveData> save) {
    // Without this test the record would be assigned on each run, settings changed or not.
    if (settings.is_changed() && !settings.is_added())
        save->settings = *settings;
}

void write_save(eng::World& world) {
    const eng::Ref<SaveData> save = world.resource_ref<SaveData>();
    if (!save || !save.is_changed() || save.is_added())
        return;
    if (auto warning = write_save_file(*save))
        eng::log_warn(world, *warning);
}

} // namespace ew
