/*
 * Fixes the text form of a whole save: what encode_save writes, what parse_save accepts in its
 * place, and what it refuses. The text of a new player's save serves as the reference for both
 * directions. Most reading tests pass through parsed(), which reports a failure and carries on,
 * while the refusal tests call parse_save directly and compare the start of the error.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "save/save_codec.hpp"
#include "save/save_values_codec.hpp"
#include "save/settings_codec.hpp"

namespace ew {
namespace {

// Uses EXPECT because ASSERT cannot leave a function that returns a value. After a refusal the
// caller gets a default save, so its comparisons still run, but the test is already marked as
// failed.
SaveData parsed(std::string_view text) {
    auto r = parse_save(text);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().to_string()) << "\n" << text;
    return r.ok() ? std::move(r).value() : SaveData{};
}

// Compared character by character, so key order, two-space indentation and the missing final line
// break all count. Changing a default or adding a field to the save means changing this text.
constexpr std::string_view fresh_text = R"({
  "unlocked_levels": 1,
  "stars": {},
  "difficulty": "normal",
  "settings": {
    "show_fps": false,
    "disable_bullet_lights": false,
    "music_volume": 0.75,
    "sfx_volume": 0.8,
    "high_graphics": true,
    "nature_shadows_enabled": true,
    "render_scale": 0.0,
    "fullscreen": false,
    "color_blind": false,
    "loadout": [
      "meteor",
      "blizzard",
      "barricade"
    ]
  },
  "campaign": 2,
  "codex": [],
  "challenges": [],
  "tutorial_done": false,
  "achievements": [],
  "discovered_synergies": [],
  "run": null,
  "gauntlet_best": 0,
  "gauntlet_runs": 0,
  "daily": null
})";

TEST(SaveCodec, FreshSaveGoldenText) {
    EXPECT_EQ(encode_save(SaveData{}), fresh_text);
    EXPECT_EQ(parsed(fresh_text), SaveData{});
}

TEST(SaveCodec, FilledRecordRoundTrips) {
    SaveData save;
    save.unlocked_levels = 7;
    save.stars = {{"0:easy", 3}, {"5:hard", 1}};
    // The difficulty is a position in easy, normal, hard, so 2 is written as "hard".
    save.difficulty = 2;
    save.settings.music_volume = 0.2f;
    save.settings.render_scale = 1.15f;
    // The quote and the backslash must be escaped on writing and restored on reading.
    save.settings.loadout = {"war_horn", "quote\"back\\slash"};
    save.codex = {0, 255, 3};
    save.challenges = {"3:heroic"};
    save.tutorial_done = true;
    save.achievements = {"hard_won", "first_victory"};
    save.discovered_synergies = {"b", "a"};
    save.gauntlet_best = 4000000000u;
    save.gauntlet_runs = 12;
    save.daily = DailyResult{19700, 3120};
    const std::string text = encode_save(save);
    EXPECT_EQ(parsed(text), save);
    // Sets are written in byte order.
    EXPECT_NE(text.find("\"achievements\": [\n    \"first_victory\",\n    \"hard_won\"\n  ]"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"render_scale\": 1.15,"), std::string::npos) << text;
}

// The expected text is that of a new save: the three broken numbers come out as 0.75, 0.8 and 0.0.
TEST(SaveCodec, NonFiniteFloatsAreWrittenAsTheirDefaults) {
    SaveData save;
    save.settings.music_volume = std::numeric_limits<float>::infinity();
    save.settings.sfx_volume = std::numeric_limits<float>::quiet_NaN();
    save.settings.render_scale = -std::numeric_limits<float>::infinity();
    EXPECT_EQ(encode_save(save), fresh_text);
}

// The loadout is the exception: without any settings it keeps its three default entries, but
// settings that are present and do not name it leave it empty. That is why the expected loadout is
// cleared.
TEST(SaveCodec, MissingKeysTakeDefaults) {
    EXPECT_EQ(parsed("{}"), SaveData{});
    SaveData only_volume = parsed(R"({"campaign": 2, "settings": {"music_volume": 0.5, "extra": [1, {}]}})");
    GameSettings expected;
    expected.music_volume = 0.5f;
    expected.loadout.clear();
    EXPECT_EQ(only_volume.settings, expected);
    // Keys that are not fields are skipped whatever they hold, and the next write drops them.
    SaveData extra = parsed(R"({"campaign": 2, "version": {"a": [null]}, "tutorial_done": true})");
    EXPECT_TRUE(extra.tutorial_done);
    EXPECT_EQ(encode_save(extra).find("version"), std::string::npos);
}

TEST(SaveCodec, VolumesReadBackAreHeldToZeroToOne) {
    struct Case {
        const char* text;
        float music;
    };
    const Case cases[] = {{"-0.5", 0.0f}, {"3", 1.0f}, {"0.3", 0.3f}, {"1", 1.0f}, {"0", 0.0f}};
    for (const Case& c : cases) {
        // Gives both volumes the same number, so one expected value serves for both: -0.5 must
        // read as 0 and 3 as 1.
        const std::string text =
            std::string(R"({"settings": {"music_volume": )") + c.text + R"(, "sfx_volume": )" + c.text + "}}";
        const SaveData save = parsed(text);
        EXPECT_EQ(save.settings.music_volume, c.music) << c.text;
        EXPECT_EQ(save.settings.sfx_volume, c.music) << c.text;
    }
    // A volume that is not a number takes the default given.
    EXPECT_EQ(volume_or(std::numeric_limits<float>::quiet_NaN(), 0.8f), 0.8f);
    // Infinity can still be compared, so it is held to 1 and does not take the default. Writing
    // differs: encode_save replaces an infinite volume by its default.
    EXPECT_EQ(volume_or(std::numeric_limits<float>::infinity(), 0.8f), 1.0f);
}

TEST(SaveCodec, AcceptedForms) {
    struct Case {
        const char* text;
        SaveData (*expected)();
    };
    // Records may also be arrays in field order, so [true, false, 1] sets show_fps,
    // disable_bullet_lights and music_volume. Repeated list entries merge and the last of two
    // equal star keys wins, although a repeated field name is refused elsewhere. In that same case
    // two levels come back open, though the text gives only a star on level 0 and no count.
    const std::vector<Case> cases = {
        {R"({"difficulty": {"hard": null}})",
         [] {
             SaveData s;
             s.difficulty = 2;
             return s;
         }},
        {R"({"daily": [19700, 3120]})",
         [] {
             SaveData s;
             s.daily = DailyResult{19700, 3120};
             return s;
         }},
        {R"({"achievements": ["b", "a", "b"], "stars": {"0:easy": 1, "0:easy": 2}, "campaign": 2})",
         [] {
             SaveData s;
             s.achievements = {"a", "b"};
             s.stars = {{"0:easy", 2}};
             s.unlocked_levels = 2;
             return s;
         }},
        {" \t\r\n{\"settings\": [true, false, 1]}\n ",
         [] {
             SaveData s;
             s.settings.show_fps = true;
             s.settings.music_volume = 1.0f;
             s.settings.loadout.clear();
             return s;
         }},
        {R"([5, {}, "easy"])",
         [] {
             SaveData s;
             s.unlocked_levels = 8; // an array never names its campaign: 5 old levels open became 8
             s.difficulty = 0;
             return s;
         }},
        {R"([5, {}, "easy", {}, 2])",
         [] {
             SaveData s;
             s.unlocked_levels = 8; // not even when it holds a campaign number
             s.difficulty = 0;
             s.settings.loadout.clear();
             return s;
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsed(c.text), c.expected()) << c.text;
}

// A missing key takes its default, but null in place of a flag, a map or the settings is an error.
TEST(SaveCodec, StrictReadingRefuses) {
    struct Case {
        const char* text;
        const char* message; // the start of the error's description
    };
    // Several numbers lie one past their range: 256 for a byte and 4294967296 for 32 bits. A
    // campaign of 1.0 is refused although it is whole. The long array has 15 values for the 14
    // fields, so the 9 is left over.
    const std::vector<Case> cases = {
        {"{", "EOF while parsing"},
        {"", "EOF while parsing"},
        {"{} x", "trailing characters"},
        {"{}{}", "trailing characters"},
        {R"({"difficulty": "Normal"})", "unknown variant `Normal`, expected one of `easy`, `normal`, `hard`"},
        {R"({"difficulty": {"hard": 0}})", "invalid type"},
        {R"({"unlocked_levels": -1})", "invalid value: integer `-1`"},
        {R"({"campaign": 1.0})", "invalid type: floating point `1.0`"},
        {R"({"campaign": 1e2})", "invalid type"},
        {R"({"stars": {"0:easy": 256}})", "invalid value: integer `256`, expected u8"},
        {R"({"codex": [1, 300]})", "invalid value: integer `300`, expected u8"},
        {R"({"daily": [19700]})", "invalid length 1, expected a tuple of size 2"},
        {R"({"daily": [1, 2, 3]})", "trailing characters"},
        {R"({"daily": 5})", "invalid type"},
        {R"({"tutorial_done": 1})", "invalid type"},
        {R"({"tutorial_done": null})", "invalid type"},
        {R"({"settings": null})", "invalid type"},
        {R"({"stars": null})", "invalid type"},
        {R"({"achievements": [1]})", "invalid type"},
        {R"({"gauntlet_best": 4294967296})", "invalid value"},
        {R"({"stars": {}, "stars": {}})", "duplicate field `stars`"},
        {R"({"settings": {"fullscreen": true, "fullscreen": false}})", "duplicate field `fullscreen`"},
        {R"({"settings": {"music_volume": "loud"}})", "invalid type"},
        {"[1, {}, \"easy\", {}, 2, [], [], false, [], [], null, 0, 0, null, 9]", "trailing characters"},
        {"5", "invalid type"},
    };
    for (const Case& c : cases) {
        auto r = parse_save(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().to_string().rfind(c.message, 0), 0u) << c.text << " -> " << r.error().to_string();
    }
}

// The bad number stands on the second line of the text. The column itself is not fixed, only that
// one is named.
TEST(SaveCodec, ErrorsNameLineAndColumn) {
    auto r = parse_save("{\n  \"campaign\": -3\n}");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().to_string().find("line 2 column"), std::string::npos) << r.error().to_string();
}

TEST(SaveCodec, VolumesReadFromTheSaveStayWithinZeroToOne) {
    struct Case {
        const char* text;
        float music;
        float sfx;
    };
    // The two volumes differ in each case, so a reader that swapped them would fail. 1e30 still
    // fits in a float, which makes it a large finite number to be held to 1.
    const Case cases[] = {
        {R"({"settings": {"music_volume": -0.5, "sfx_volume": 2.5}})", 0.0f, 1.0f},
        {R"({"settings": {"music_volume": 1.0, "sfx_volume": 0.0}})", 1.0f, 0.0f},
        {R"({"settings": {"music_volume": 0.3, "sfx_volume": 1e30}})", 0.3f, 1.0f},
    };
    for (const Case& c : cases) {
        const SaveData save = parsed(c.text);
        EXPECT_EQ(save.settings.music_volume, c.music) << c.text;
        EXPECT_EQ(save.settings.sfx_volume, c.sfx) << c.text;
    }
    // Not a number never reaches the mixer: it falls back to the default.
    EXPECT_EQ(volume_or(std::numeric_limits<float>::quiet_NaN(), 0.75f), 0.75f);
}

} // namespace
} // namespace ew
