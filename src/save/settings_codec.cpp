/*
 * Converts the player's settings to and from JSON. Reading is driven by a field table and then
 * repairs the volumes, while writing spells out each key by hand. The two sides meet only in the
 * key names and their order, so a new setting has to be added to both.
 */
#include "save/settings_codec.hpp"

#include "ew/sim/config/record_reader.hpp"
#include "save/save_values_codec.hpp"

namespace ew {
namespace {

using sim::defaulted;

// The order matters: settings given as a plain array are matched to fields by position, so moving
// an entry changes what such an array means.
constexpr sim::FieldSpec<GameSettings> settings_fields[] = {
    defaulted<&GameSettings::show_fps>("show_fps"),
    defaulted<&GameSettings::disable_bullet_lights>("disable_bullet_lights"),
    defaulted<&GameSettings::music_volume>("music_volume"),
    defaulted<&GameSettings::sfx_volume>("sfx_volume"),
    defaulted<&GameSettings::high_graphics>("high_graphics"),
    defaulted<&GameSettings::nature_shadows_enabled>("nature_shadows_enabled"),
    defaulted<&GameSettings::render_scale>("render_scale"),
    defaulted<&GameSettings::fullscreen>("fullscreen"),
    defaulted<&GameSettings::color_blind>("color_blind"),
    defaulted<&GameSettings::loadout>("loadout"),
};
constexpr sim::RecordSpec<GameSettings> settings_record{"struct", "", "GameSettings", settings_fields};

} // namespace

sim::ReadDone read_settings(json::Reader& r, GameSettings& out) {
    out = GameSettings{};
    // The defaults may carry a loadout; emptying it here makes a record without that key end up
    // with none.
    out.loadout.clear();
    // The result is held rather than returned at once, so the volumes are brought into range even
    // when reading fails part-way.
    const sim::ReadDone done = sim::read_record(r, settings_record, out);
    // The volumes go straight to the mixer: a hand-edited save must not make them negative,
    // louder than full or not a number.
    const GameSettings defaults;
    // A stored 1.7 becomes 1 and -0.2 becomes 0.
    out.music_volume = volume_or(out.music_volume, defaults.music_volume);
    out.sfx_volume = volume_or(out.sfx_volume, defaults.sfx_volume);
    return done;
}

void write_settings(json::Writer& w, const GameSettings& s) {
    const GameSettings defaults;
    w.begin_object();
    w.key("show_fps");
    w.boolean(s.show_fps);
    w.key("disable_bullet_lights");
    w.boolean(s.disable_bullet_lights);
    w.key("music_volume");
    w.number(finite_or(s.music_volume, defaults.music_volume));
    w.key("sfx_volume");
    w.number(finite_or(s.sfx_volume, defaults.sfx_volume));
    w.key("high_graphics");
    w.boolean(s.high_graphics);
    w.key("nature_shadows_enabled");
    w.boolean(s.nature_shadows_enabled);
    w.key("render_scale");
    // Guarded only against values that are not finite; unlike the volumes, the scale is not held
    // to a range on reading either.
    w.number(finite_or(s.render_scale, defaults.render_scale));
    w.key("fullscreen");
    w.boolean(s.fullscreen);
    w.key("color_blind");
    w.boolean(s.color_blind);
    w.key("loadout");
    write_text_list(w, s.loadout);
    w.end_object();
}

} // namespace ew
