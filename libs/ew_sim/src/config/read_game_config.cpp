// The top level of config.json: the player record, the difficulties and the game data lists.

#include "ew/sim/config/readers.hpp"
#include "ew/sim/config/record_reader.hpp"

namespace ew::sim {

namespace {

// No row has a default, so leaving out a multiplier is an error rather than a silent factor of 1.
constexpr FieldSpec<DifficultyConfig> difficulty_fields[] = {
    required<&DifficultyConfig::name>("name"),
    required<&DifficultyConfig::description>("description"),
    required<&DifficultyConfig::enemy_hp_mult>("enemy_hp_mult"),
    required<&DifficultyConfig::enemy_speed_mult>("enemy_speed_mult"),
    required<&DifficultyConfig::gold_reward_mult>("gold_reward_mult"),
    required<&DifficultyConfig::starting_gold>("starting_gold"),
    required<&DifficultyConfig::lives>("lives"),
};
constexpr RecordSpec<DifficultyConfig> difficulty_record{"struct", "", "DifficultyConfig", difficulty_fields};

// The difficulties are three fixed keys, not a list. Dropping "hard" makes the file unreadable,
// and a fourth difficulty needs a new member as well as a row.
constexpr FieldSpec<DifficultiesConfig> difficulties_fields[] = {
    required<&DifficultiesConfig::easy>("easy"),
    required<&DifficultiesConfig::normal>("normal"),
    required<&DifficultiesConfig::hard>("hard"),
};
constexpr RecordSpec<DifficultiesConfig> difficulties_record{"struct", "", "DifficultiesConfig",
                                                             difficulties_fields};

// A single required row, which means that an empty player object is refused.
constexpr FieldSpec<PlayerConfig> player_fields[] = {
    required<&PlayerConfig::sell_refund_ratio>("sell_refund_ratio"),
};
constexpr RecordSpec<PlayerConfig> player_record{"struct", "", "PlayerConfig", player_fields};

// The rows stand two to a line and count from left to right, then down: player, difficulties,
// towers, enemies and so on. abilities, codex and synergies may be missing, the other five may
// not.
constexpr FieldSpec<GameConfig> game_fields[] = {
    required<&GameConfig::player>("player"),        required<&GameConfig::difficulties>("difficulties"),
    required<&GameConfig::towers>("towers"),        required<&GameConfig::enemies>("enemies"),
    defaulted<&GameConfig::abilities>("abilities"), required<&GameConfig::levels>("levels"),
    defaulted<&GameConfig::codex>("codex"),         defaulted<&GameConfig::synergies>("synergies"),
};
constexpr RecordSpec<GameConfig> game_record{"struct", "", "GameConfig", game_fields};

} // namespace

// Called for the three members of DifficultiesConfig, which share this one table.
ReadDone read_value(json::Reader& r, DifficultyConfig& out) {
    return read_record(r, difficulty_record, out);
}
ReadDone read_value(json::Reader& r, DifficultiesConfig& out) {
    return read_record(r, difficulties_record, out);
}
ReadDone read_value(json::Reader& r, PlayerConfig& out) {
    return read_record(r, player_record, out);
}
// The entry point for the whole file: reading the lists below it leads into the other readers. The
// first failure ends the read, so out is usable only on success.
ReadDone read_value(json::Reader& r, GameConfig& out) {
    return read_record(r, game_record, out);
}

} // namespace ew::sim
