/*
 * Turns SaveData into JSON text and back. Reading runs from a table that binds each key to a
 * member and, where one is given, to a special reader; the filled record then goes through
 * campaign migration before it is returned. Writing is a fixed sequence of calls, so a new member
 * needs both a table entry and a matching key and value in the writer. Both directions are joined
 * into one codec for the save store, which takes errors as plain text.
 */
#include "save/save_codec.hpp"

#include "ew/sim/config/plain_enum.hpp"
#include "ew/sim/config/record_reader.hpp"
#include "save/run_codec.hpp"
#include "save/save_keys.hpp"
#include "save/save_migration.hpp"
#include "save/save_values_codec.hpp"
#include "save/settings_codec.hpp"

namespace ew {
namespace {

using sim::defaulted;

// The position is the stored value, so "hard" reads as 2. The words have to match those of
// difficulty_word, which the writer uses.
constexpr std::string_view difficulty_names[] = {"easy", "normal", "hard"};

ReadDone read_difficulty(json::Reader& r, sim::Difficulty& out) {
    out = static_cast<sim::Difficulty>(EW_TRY(sim::read_plain_enum(r, "Difficulty", difficulty_names)));
    return Unit{};
}

// An object of level keys to stars; a key given twice keeps its last value.
ReadDone read_stars(json::Reader& r, std::map<std::string, std::uint8_t>& out) {
    // The kind is checked before the object is opened, so that a wrong value is reported as a type
    // error expecting a map.
    if (EW_TRY(r.peek()) != json::ValueKind::Object)
        return err(r.invalid_type("a map"));
    EW_TRY(r.begin_object());
    out.clear();
    while (const std::optional<json::Key> key = EW_TRY(r.next_key())) {
        // The name is copied before the reader moves on to the value.
        std::string name(key->text);
        std::uint8_t stars = 0;
        EW_TRY(read_u8(r, stars));
        out[std::move(name)] = stars;
    }
    return Unit{};
}

ReadDone read_codex(json::Reader& r, std::vector<std::uint8_t>& out) {
    return sim::read_list(r, out, read_u8);
}

ReadDone read_daily(json::Reader& r, std::optional<DailyResult>& out) {
    // Peeking leaves the null in place; it still has to be consumed before the reader can go on to
    // the next key.
    if (EW_TRY(r.peek()) == json::ValueKind::Null) {
        EW_TRY(r.read_scalar());
        out.reset();
        return Unit{};
    }
    // Filled apart from the result, so a pair that fails halfway leaves the caller's value as it
    // was. [20000, 350] gives day 20000 and score 350.
    DailyResult daily{};
    const auto read_u32 = [](json::Reader& rr, std::uint32_t& v) { return sim::read_value(rr, v); };
    EW_TRY(read_pair(r, "a tuple of size 2", daily, read_u32, read_u32));
    out = daily;
    return Unit{};
}

// A key missing from the text leaves its member as it stood before the read, which parse_save
// relies on for the campaign number.
constexpr sim::FieldSpec<SaveData> save_fields[] = {
    defaulted<&SaveData::unlocked_levels>("unlocked_levels"),
    defaulted<&SaveData::stars, read_stars>("stars"),
    defaulted<&SaveData::difficulty, read_difficulty>("difficulty"),
    defaulted<&SaveData::settings, read_settings>("settings"),
    defaulted<&SaveData::campaign>("campaign"),
    defaulted<&SaveData::codex, read_codex>("codex"),
    defaulted<&SaveData::challenges, read_text_set>("challenges"),
    defaulted<&SaveData::tutorial_done>("tutorial_done"),
    defaulted<&SaveData::achievements, read_text_set>("achievements"),
    defaulted<&SaveData::discovered_synergies, read_text_set>("discovered_synergies"),
    defaulted<&SaveData::run, read_run_field>("run"),
    defaulted<&SaveData::gauntlet_best>("gauntlet_best"),
    defaulted<&SaveData::gauntlet_runs>("gauntlet_runs"),
    defaulted<&SaveData::daily, read_daily>("daily"),
};
constexpr sim::RecordSpec<SaveData> save_record{"struct", "", "SaveData", save_fields};

Result<SaveData, std::string> parse_for_store(std::string_view text) {
    auto parsed = parse_save(text);
    if (!parsed.ok())
        return err(parsed.error().to_string());
    return std::move(parsed).value();
}

} // namespace

Result<SaveData, json::Error> parse_save(std::string_view text) {
    json::Reader r(text);
    // Noted before the record is read, because the kind of the top value can't be peeked once it
    // is consumed.
    const json::ValueKind top = EW_TRY(r.peek());
    SaveData save;
    // Only a record that names its campaign is of the current one; the rest are converted.
    save.campaign = 0;
    EW_TRY(sim::read_record(r, save_record, save));
    EW_TRY(r.finish());
    // A top value other than an object names no keys, so whatever campaign number it gave is
    // dropped and it is converted like a record without one.
    if (top != json::ValueKind::Object)
        save.campaign = 0;
    // Runs last, once the text is known to be complete with nothing trailing.
    migrate_campaign(save);
    return save;
}

std::string encode_save(const SaveData& save) {
    json::Writer w;
    w.begin_object();
    w.key("unlocked_levels");
    w.number(save.unlocked_levels);
    w.key("stars");
    w.begin_object();
    // The map gives its keys in text order, so "10:easy" is written before "2:easy".
    for (const auto& [key, stars] : save.stars) {
        w.key(key);
        w.number(static_cast<std::uint32_t>(stars));
    }
    w.end_object();
    w.key("difficulty");
    // A difficulty above 2 is written as "hard" and therefore comes back as 2.
    w.string(difficulty_word(save.difficulty));
    w.key("settings");
    write_settings(w, save.settings);
    w.key("campaign");
    w.number(save.campaign);
    w.key("codex");
    write_array(w, save.codex,
                [](json::Writer& ww, std::uint8_t ranks) { ww.number(static_cast<std::uint32_t>(ranks)); });
    w.key("challenges");
    write_text_set(w, save.challenges);
    w.key("tutorial_done");
    w.boolean(save.tutorial_done);
    w.key("achievements");
    write_text_set(w, save.achievements);
    w.key("discovered_synergies");
    write_text_set(w, save.discovered_synergies);
    w.key("run");
    write_run_field(w, save.run);
    w.key("gauntlet_best");
    w.number(save.gauntlet_best);
    w.key("gauntlet_runs");
    w.number(save.gauntlet_runs);
    w.key("daily");
    if (save.daily) {
        w.begin_array();
        w.number(save.daily->first);
        w.number(save.daily->second);
        w.end_array();
    } else {
        w.null();
    }
    w.end_object();
    return w.take();
}

const SaveCodec& json_save_codec() {
    static constexpr SaveCodec codec{parse_for_store, encode_save};
    return codec;
}

} // namespace ew
