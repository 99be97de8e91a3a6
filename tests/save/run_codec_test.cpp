/*
 * Pins how a run record is written into a save and read back. One group of tests builds a run in
 * memory, encodes the save around it and compares the text or the record parsed from it. The other
 * starts from a small record kept as key and value texts, changes one field, and reads the result
 * either alone through read_run_text or inside a whole save through parse_save. Only the second
 * way is used for the "invalid run record" refusals, where the text is well formed but its parts
 * contradict each other.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "save/run_codec.hpp"
#include "save/save_codec.hpp"

namespace ew {
namespace {

using run::Card;
using run::CardKind;
using run::EventEffect;
using run::Pending;
using run::RunState;

// The fixed description holds quotes and a line break, so each card that goes through the codec
// also tests string escaping in both directions.
Card card(CardKind::Value kind, std::string name, std::uint32_t price) {
    return Card{CardKind{std::move(kind)}, std::move(name), "a \"quoted\" text\nover two lines", price};
}

// A run made by the run rules, with some of everything.
RunState sample_run(Pending pending) {
    // The seed is the largest 64-bit value, which a codec that went through a double would not
    // return exactly. The map comes from the run rules rather than by hand, because parse_save
    // checks node numbers against it.
    RunState run = RunState::create(sim::GameConfig{}, std::numeric_limits<std::uint64_t>::max(), 19700u);
    run.at = 0;
    run.path = {0};
    // Lives may be negative and must survive as such, while the renown below is above 2147483647
    // and so needs the full unsigned 32-bit range.
    run.lives = -1;
    run.max_lives = 25;
    run.renown = 4000000000u;
    run.towers = {"arbalest", "catapult"};
    run.abilities = {"meteor"};
    // The same boon twice on one tower is deliberate input: a reader that treated boons as a set
    // would lose one and fail the round trip.
    run.boons = {
        {"arbalest", run::Boon::Honed}, {"arbalest", run::Boon::Honed}, {"catapult", run::Boon::Swift}};
    run.relics = {run::Relic::WarChest, run::Relic::BountyHunter};
    // 1.15 and the 0.12 below have no exact float form. WrittenForms expects them as the short
    // decimals, not as the long expansion of the stored value.
    run.curse = 1.15f;
    run.nodes.front().x = 0.12f;
    run.pending = std::move(pending);
    run.battle_started = true;
    run.battles_won = 3;
    // 2^40 + 7 is 1099511627783, the number WrittenForms looks for; it does not fit in 32 bits.
    run.draws = (std::uint64_t{1} << 40) + 7;
    return run;
}

// Covers the six pending kinds that the reader's own error message lists. Reward and Shop appear
// both filled and empty, and Finished with both outcomes, which makes nine states. A new kind of
// card, effect or pending state needs an entry here to be round-tripped.
std::vector<Pending> every_pending() {
    const std::vector<Card> cards = {
        card(CardKind::Tower{"frost_obelisk"}, "Frost Obelisk", 40),
        card(CardKind::Ability{"time_rift"}, "Time Rift", 55),
        card(CardKind::Boon{"arbalest", run::Boon::Farsight}, "Farsight", 30),
        card(CardKind::Relic{run::Relic::KindredSpirits}, "Kindred Spirits", 90),
    };
    // The choices start empty and are filled below with one choice for each effect, so a single
    // event carries all eight effects through the codec.
    run::RunEvent event{"The Wandering Smith", "A smith offers a deal.", {}};
    const std::vector<EventEffect::Value> effects = {
        EventEffect::RelicForLives{-4},
        EventEffect::Renown{60},
        EventEffect::RandomBoon{},
        EventEffect::RandomTower{},
        EventEffect::RenownWithCurse{60, 1.15f},
        EventEffect::Heal{5},
        EventEffect::Gamble{30},
        EventEffect::Nothing{},
    };
    for (const auto& e : effects)
        event.choices.push_back(run::EventChoice{"choose", EventEffect{e}});
    // The filled shop has four sold flags for its four cards and the empty one has none. The two
    // lists must match in length, or parse_save refuses the run as it does for one flag without
    // offers. The battle names node 1, which the created map must contain.
    return {
        Pending{Pending::Map{}},
        Pending{Pending::Battle{1}},
        Pending{Pending::Reward{cards}},
        Pending{Pending::Reward{}},
        Pending{Pending::Shop{cards, {true, false, false, true}, true}},
        Pending{Pending::Shop{{}, {}, false}},
        Pending{Pending::Event{event}},
        Pending{Pending::Finished{run::RunOutcome::Victory}},
        Pending{Pending::Finished{run::RunOutcome::Defeat}},
    };
}

// Equality of the records shows that nothing compared was lost. Encoding the parsed record again
// must also give the same text, so loading and saving a run does not alter the file. A refused
// parse ends the test at once, since there is no value to look at.
TEST(RunCodec, SaveWithARunRoundTripsAtEveryPendingState) {
    for (const Pending& pending : every_pending()) {
        SaveData save;
        save.run = sample_run(pending);
        const std::string text = encode_save(save);
        auto back = parse_save(text);
        ASSERT_TRUE(back.ok()) << back.error().to_string() << "\n" << text;
        EXPECT_EQ(back.value(), save) << text;
        EXPECT_EQ(encode_save(back.value()), text);
    }
}

// Compares exact pieces of text, indentation included, because a round trip alone would still pass
// if writer and reader changed their format together.
TEST(RunCodec, WrittenForms) {
    SaveData save;
    save.run = sample_run(Pending{Pending::Battle{4}});
    // Brings the map to exactly five nodes so that the pending battle's number 4 is the last of
    // them. The first node, with its x of 0.12, stays in front.
    save.run->nodes.resize(5);
    save.run->boons = {{"arbalest", run::Boon::Honed}};
    std::string text = encode_save(save);
    // Several pieces run across neighbouring keys, so they also fix the order of the fields and
    // that nothing stands between them. The comma after the closing brace in the last piece shows
    // that the run is not the last key of the save.
    for (const char* part : {
             "\"seed\": 18446744073709551615,\n    \"daily\": 19700,\n    \"nodes\": [\n      {\n"
             "        \"floor\": 0,\n        \"kind\": \"Battle\",\n        \"next\": [",
             "\"x\": 0.12,",
             "\"at\": 0,\n    \"path\": [\n      0\n    ],\n    \"lives\": -1,",
             "\"boons\": [\n      [\n        \"arbalest\",\n        \"Honed\"\n      ]\n    ],",
             "\"relics\": [\n      \"WarChest\",\n      \"BountyHunter\"\n    ],\n    \"curse\": 1.15,",
             "\"pending\": {\n      \"Battle\": 4\n    },\n    \"battle_started\": true,\n"
             "    \"battles_won\": 3,\n    \"draws\": 1099511627783\n  },",
         })
        EXPECT_NE(text.find(part), std::string::npos) << part << "\nin\n" << text;

    save.run->pending =
        Pending{Pending::Reward{{card(CardKind::Boon{"arbalest", run::Boon::Honed}, "Honed", 0)}}};
    // Empty optional fields are written out as null, not left out, although the reader accepts
    // both forms.
    save.run->daily.reset();
    save.run->at.reset();
    save.run->path.clear();
    text = encode_save(save);
    for (const char* part : {
             "\"daily\": null,",
             "\"at\": null,",
             "\"kind\": {\n            \"Boon\": [\n              \"arbalest\",\n              \"Honed\"\n"
             "            ]\n          },\n          \"name\": \"Honed\",",
         })
        EXPECT_NE(text.find(part), std::string::npos) << part << "\nin\n" << text;

    // A state without data is a bare string, whereas the battle above is an object with one key.
    save.run->pending = Pending{Pending::Map{}};
    EXPECT_NE(encode_save(save).find("\"pending\": \"Map\","), std::string::npos);
}

TEST(RunCodec, NonFiniteFloatsAreWrittenAsNeutralValues) {
    RunState run = sample_run(Pending{Pending::Event{run::RunEvent{
        "t",
        "x",
        {run::EventChoice{
            "c", EventEffect{EventEffect::RenownWithCurse{1, std::numeric_limits<float>::quiet_NaN()}}}}}}});
    run.curse = std::numeric_limits<float>::infinity();
    run.nodes[0].x = -std::numeric_limits<float>::infinity();
    SaveData save;
    save.run = run;
    auto back = parse_save(encode_save(save));
    ASSERT_TRUE(back.ok()) << back.error().to_string();
    const RunState& read = *back.value().run;
    EXPECT_EQ(read.curse, 1.0f);
    EXPECT_EQ(read.nodes[0].x, 0.5f);
    const auto& event = std::get<Pending::Event>(read.pending.value).event;
    EXPECT_EQ(std::get<EventEffect::RenownWithCurse>(event.choices[0].effect.value).factor, 1.0f);
}

// A small valid run record as its keys and value texts, in field order.
using Fields = std::vector<std::pair<std::string, std::string>>;

// The order of the 17 entries matters: array_text writes the values by position, and one test
// below reaches "pending" by its index. The record is also valid under the run rules, with node 0
// leading to node 1, so a refusal comes from the one field a test changes.
Fields base_fields() {
    return {
        {"seed", "9"},
        {"daily", "null"},
        {"nodes", R"([{"floor": 0, "kind": "Battle", "next": [1], "x": 0.5, "seed": 1},
                      {"floor": 1, "kind": "Boss", "next": [], "x": 0.5, "seed": 2}])"},
        {"at", "0"},
        {"path", "[0]"},
        {"lives", "20"},
        {"max_lives", "20"},
        {"renown", "0"},
        {"towers", R"(["arbalest"])"},
        {"abilities", R"(["meteor"])"},
        {"boons", "[]"},
        {"relics", "[]"},
        {"curse", "1.0"},
        {"pending", R"("Map")"},
        {"battle_started", "false"},
        {"battles_won", "0"},
        {"draws", "0"},
    };
}

// A known key has its value replaced in place, which keeps its position. An unknown key is added
// at the end as an eighteenth entry, and that is how the "extra key" and "surplus" cases come
// about. The value is JSON text, so strings need their own quotes.
Fields with(std::string key, std::string value) {
    Fields f = base_fields();
    for (auto& [k, v] : f) {
        if (k == key) {
            v = value;
            return f;
        }
    }
    f.emplace_back(std::move(key), std::move(value));
    return f;
}

// Later entries move up by one, so positions after the removed key no longer match those of
// base_fields. A key that is not there changes nothing.
Fields without(const std::string& key) {
    Fields f = base_fields();
    std::erase_if(f, [&](const auto& kv) { return kv.first == key; });
    return f;
}

// Pastes keys and values without escaping, so a test can put broken JSON in a value. The output
// starts as one brace, and a length above 1 therefore means an entry is already there and a comma
// is due.
std::string object_text(const Fields& f) {
    std::string out = "{";
    for (const auto& [k, v] : f)
        out += (out.size() > 1 ? ", \"" : "\"") + k + "\": " + v;
    return out + "}";
}

// Writes the first `count` values without their keys, as in [9, null, ...]. The count must not
// exceed the number of entries, as the index is not checked.
std::string array_text(const Fields& f, std::size_t count) {
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i)
        out += (i ? ", " : "") + f[i].second;
    return out + "]";
}

// Reads the record on its own, with no save around it. Each EW_TRY returns the error at once, so
// finish() runs only after a complete record and then refuses whatever text is left.
sim::Read<RunState> read_run_text(const std::string& text) {
    json::Reader r(text);
    RunState run = EW_TRY(read_run_state(r));
    EW_TRY(r.finish());
    return run;
}

// Lists what a record may leave out or spell differently: daily, at and battle_started have
// defaults, unknown keys are skipped, and a whole number serves as a float. The other side is in
// StrictReadingRefuses, where a missing seed or draws is an error.
TEST(RunCodec, LenientReading) {
    struct Case {
        const char* name;
        std::string text;
        // A plain function pointer takes only lambdas without captures, so each check must work
        // from the run it is given.
        void (*check)(const RunState&);
    };
    const std::vector<Case> cases = {
        {"no battle_started", object_text(without("battle_started")),
         [](const RunState& r) { EXPECT_FALSE(r.battle_started); }},
        {"no daily", object_text(without("daily")), [](const RunState& r) { EXPECT_FALSE(r.daily); }},
        {"no at", object_text(without("at")), [](const RunState& r) { EXPECT_FALSE(r.at); }},
        {"null at", object_text(with("at", "null")), [](const RunState& r) { EXPECT_FALSE(r.at); }},
        {"extra key", object_text(with("version", R"({"any": [1, null]})")),
         [](const RunState& r) { EXPECT_EQ(r.seed, 9u); }},
        {"Map as one-key object", object_text(with("pending", R"({"Map": null})")),
         [](const RunState& r) { EXPECT_EQ(r.pending, Pending{Pending::Map{}}); }},
        {"negative lives", object_text(with("lives", "-1")),
         [](const RunState& r) { EXPECT_EQ(r.lives, -1); }},
        {"whole curse", object_text(with("curse", "1")), [](const RunState& r) { EXPECT_EQ(r.curse, 1.0f); }},
        {"float x as integer", object_text(with("nodes", R"([{"floor": 0, "kind": {"Elite": null}, "next": [],
            "x": 1, "seed": 18446744073709551615}])")),
         [](const RunState& r) {
             EXPECT_EQ(r.nodes[0].x, 1.0f);
             EXPECT_EQ(r.nodes[0].kind, run::NodeKind::Elite);
             EXPECT_EQ(r.nodes[0].seed, std::numeric_limits<std::uint64_t>::max());
         }},
        {"array of 17", array_text(base_fields(), 17), [](const RunState& r) { EXPECT_EQ(r.at, 0u); }},
    };
    for (const Case& c : cases) {
        auto r = read_run_text(c.text);
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.error().to_string() << "\n" << c.text;
        c.check(r.value());
    }
}

TEST(RunCodec, StrictReadingRefuses) {
    struct Case {
        std::string text;
        std::string message; // the start of the reason
    };
    // Puts the given text in place of the pending state of an otherwise valid record.
    const auto pending = [](const char* v) { return object_text(with("pending", v)); };
    // Wraps the effect in an event with a single choice, so the error has to come up through
    // pending state, event and choice before it reaches the test.
    const auto effect = [](const char* e) {
        return object_text(with("pending", std::string(R"({"Event": {"title": "t", "text": "x", "choices": [
            {"label": "l", "effect": )") + e + "}]}}"));
    };
    // The number in an "invalid length" message is the position of the first value that had no
    // default. With 14 values the next one, battle_started, falls back to false, so the failure
    // comes at battles_won and reads 15; with 2 values, nodes is missing at once and it reads 2.
    // Numbers just past a limit differ too: lives of 2147483648 is an invalid value, but draws of
    // 2^64 is an invalid type.
    const std::vector<Case> cases = {
        {object_text(without("draws")), "missing field `draws`"},
        {object_text(without("seed")), "missing field `seed`"},
        {object_text(with("seed", "1")).insert(1, "\"seed\": 2, "), "duplicate field `seed`"},
        {object_text(
             with("nodes", R"([{"floor": 0, "kind": "Boss", "next": [], "x": 0.5, "x": 0.5, "seed": 1}])")),
         "duplicate field `x`"},
        {object_text(with("nodes", R"([{"floor": 0, "kind": "Boss", "next": [], "x": 0.5}])")),
         "missing field `seed`"},
        {pending(R"({"Map": 0})"), "invalid type: integer `0`, expected unit"},
        {pending(R"("Battle")"), "invalid type: unit variant, expected newtype variant"},
        {pending(R"("Shop")"), "invalid type: unit variant, expected struct variant"},
        {pending(R"("Reward")"), "invalid type: unit variant, expected newtype variant"},
        {pending(R"("Wander")"),
         "unknown variant `Wander`, expected one of `Map`, `Battle`, `Reward`, `Shop`, `Event`, `Finished`"},
        {pending(R"({"Battle": 1, "Map": null})"), "invalid value"},
        {pending(R"({"Battle": -1})"), "invalid value: integer `-1`"},
        {pending(R"({"Finished": "Draw"})"), "unknown variant `Draw`, expected `Victory` or `Defeat`"},
        {pending(R"({"Shop": [[]]})"),
         "invalid length 1, expected struct variant Pending::Shop with 3 elements"},
        {pending(R"({"Shop": {"offers": [], "sold": []}})"), "missing field `healed`"},
        {pending(
             R"({"Reward": [{"kind": {"Boon": ["arbalest"]}, "name": "n", "description": "d", "price": 1}]})"),
         "invalid length 1, expected tuple variant CardKind::Boon with 2 elements"},
        {pending(R"({"Reward": [{"kind": "Tower", "name": "n", "description": "d", "price": 1}]})"),
         "invalid type: unit variant, expected newtype variant"},
        {pending(
             R"({"Reward": [{"kind": {"Boon": "arbalest"}, "name": "n", "description": "d", "price": 1}]})"),
         "invalid type"},
        {pending(R"({"Reward": [{"kind": {"Tower": "a"}, "name": "n", "description": "d"}]})"),
         "missing field `price`"},
        {effect(R"({"RenownWithCurse": [60]})"),
         "invalid length 1, expected tuple variant EventEffect::RenownWithCurse with 2 elements"},
        {effect(R"({"RenownWithCurse": [60, 1.5, 2]})"), "trailing characters"},
        {effect(R"("RenownWithCurse")"), "invalid type: unit variant, expected tuple variant"},
        {effect(R"("Heal")"), "invalid type: unit variant, expected newtype variant"},
        {effect(R"({"Gamble": -5})"), "invalid value: integer `-5`"},
        {object_text(with("relics", R"(["warChest"])")), "unknown variant `warChest`"},
        {object_text(with("boons", R"([["arbalest"]])")), "invalid length 1, expected a tuple of size 2"},
        {object_text(with("boons", R"([["arbalest", "Honed", "Swift"]])")), "trailing characters"},
        {object_text(with("boons", R"([["arbalest", "Sharp"]])")), "unknown variant `Sharp`"},
        {object_text(with("renown", "-1")), "invalid value: integer `-1`"},
        {object_text(with("lives", "2147483648")), "invalid value"},
        {object_text(with("draws", "18446744073709551616")), "invalid type"},
        {object_text(with("daily", "1.5")), "invalid type"},
        {object_text(with("curse", "null")), "invalid type"},
        {object_text(with("path", "null")), "invalid type"},
        {object_text(with("battle_started", "null")), "invalid type"},
        {array_text(base_fields(), 14), "invalid length 15, expected struct RunState with 17 elements"},
        {array_text(base_fields(), 2), "invalid length 2, expected struct RunState with 17 elements"},
        {array_text(base_fields(), 16), "invalid length 16, expected struct RunState with 17 elements"},
        {array_text(with("surplus", "0"), 18), "trailing characters"},
        {"\"run\"", "invalid type"},
    };
    for (const Case& c : cases) {
        auto r = read_run_text(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // when the error begins with the message. Whatever follows, such as the place in the text,
        // is left open.
        EXPECT_EQ(r.error().to_string().rfind(c.message, 0), 0u)
            << c.text << "\n -> " << r.error().to_string();
    }
}

// A bad run is not dropped to rescue the rest: parse_save fails as a whole, whether the reader
// refuses a value or the finished record breaks the run rules.
TEST(RunCodec, DamagedOrUnusableRunDamagesTheWholeSave) {
    // The base record has nodes 0 and 1, so a current node or battle of 2, a path through 5 and a
    // road to 2 all point outside the map. The last two cases have a sold flag without an offer
    // and a keep with no lives.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {object_text(with("renown", "-1")), "invalid value"},
        {object_text(with("at", "2")), "invalid run record: the current node does not exist"},
        {object_text(with("path", "[5]")), "invalid run record"},
        {object_text(with("nodes", R"([{"floor": 0, "kind": "Battle", "next": [2], "x": 0.5, "seed": 1},
                                        {"floor": 1, "kind": "Boss", "next": [], "x": 0.5, "seed": 2}])")),
         "invalid run record: a road leads to a node that does not exist"},
        {object_text(with("pending", R"({"Battle": 2})")), "invalid run record"},
        {object_text(with("pending", R"({"Shop": {"offers": [], "sold": [true], "healed": false}})")),
         "invalid run record"},
        {object_text(with("max_lives", "0")), "invalid run record"},
    };
    for (const auto& [run_text, message] : cases) {
        const std::string save_text = R"({"campaign": 2, "run": )" + run_text + "}";
        auto r = parse_save(save_text);
        ASSERT_FALSE(r.ok()) << run_text;
        EXPECT_EQ(r.error().to_string().rfind(message, 0), 0u) << r.error().to_string();
    }
    // The unchanged record must load in the same wrapping, otherwise the refusals above could come
    // from the wrapping itself.
    auto good = parse_save(R"({"campaign": 2, "run": )" + object_text(base_fields()) + "}");
    ASSERT_TRUE(good.ok()) << good.error().to_string();
    EXPECT_TRUE(good.value().run.has_value());
    // Neither a current node apart from the path nor more lives than the keep holds makes the
    // rules read out of range, so both still read; the damage behind them is still found.
    for (const Fields& odd : {without("at"), with("path", "[]"), with("lives", "21")}) {
        auto r = parse_save(R"({"campaign": 2, "run": )" + object_text(odd) + "}");
        EXPECT_TRUE(r.ok()) << object_text(odd) << "\n -> " << r.error().to_string();
    }
    // A missing current node is allowed by itself, so only the battle at node 2 can cause the
    // refusal here. It shows that the check does not stop early when there is no current node.
    Fields both = without("at");
    both[12].second = R"({"Battle": 2})"; // "pending", once "at" is gone
    // Guards the fixed index: if a field is added or moved before "pending", the test stops here
    // instead of damaging another field.
    ASSERT_EQ(both[12].first, "pending");
    EXPECT_FALSE(parse_save(R"({"campaign": 2, "run": )" + object_text(both) + "}").ok());

    // Null means that no run is under way, which is a good save and not a damaged one.
    auto none = parse_save(R"({"campaign": 2, "run": null})");
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value().run.has_value());
}

} // namespace
} // namespace ew
