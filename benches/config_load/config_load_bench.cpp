// Time to load a large generated config.json: about 1,000 tower types, 1,000 enemy types and 200
// levels, in a mix of object and array forms with tagged values throughout (target: under 20 ms),
// and what the file costs on top of parsing: loading it from disk should take at most 1.2 times
// parsing the same text in memory. Both are timed as medians of repeated runs and their ratio is
// printed last.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ew/json/writer.hpp"
#include "ew/sim/config/load_config.hpp"

namespace {

using ew::json::Writer;

// Writes one special in the form chosen by i % 4, so consecutive values of i rotate through tagged
// objects and arrays whose first item is the tag. For i = 6 the remainder is 2 and the stun object
// is written.
void special(Writer& w, std::uint64_t i) {
    switch (i % 4) {
    case 0:
        w.begin_object();
        w.key("type");
        w.string("burn");
        w.key("dps_fraction");
        w.number(0.25f);
        w.key("duration");
        w.number(std::uint64_t{3});
        w.end_object();
        break;
    case 1:
        w.begin_array();
        w.string("chain");
        w.number(std::uint64_t{2});
        w.number(0.7f);
        w.number(2.5f);
        w.end_array();
        break;
    case 2:
        // The tag comes second here, so a reader meets duration before it can know the type.
        w.begin_object();
        w.key("duration");
        w.number(1.5f);
        w.key("type");
        w.string("stun");
        w.end_object();
        break;
    default:
        w.begin_array();
        w.string("reveal");
        w.end_array();
    }
}

// Writes one tower into an array the caller has already opened. The calls to special use i, i + 1,
// i + 2 and i + 3, so each tower holds all four forms: for i = 5 the remainders are 1 and 2 in its
// own list, then 3 and 0 in the two branches.
void tower(Writer& w, std::uint64_t i) {
    w.begin_object();
    w.key("id");
    w.string("tower_" + std::to_string(i));
    w.key("name");
    w.string("Tower " + std::to_string(i));
    w.key("description");
    w.string("Fires at the nearest enemy in range; upgrades add a branch.");
    // Costs run from 80 to 279 and ranges from 3.0 to 5.0 in steps of 0.5.
    w.key("cost");
    w.number(static_cast<std::int64_t>(80 + i % 200));
    w.key("range");
    w.number(3.0f + static_cast<float>(i % 5) * 0.5f);
    w.key("fire_rate");
    w.number(1.2f);
    w.key("damage");
    w.number(static_cast<float>(10 + i % 40));
    w.key("splash_radius");
    w.number(std::uint64_t{0});
    w.key("slow_factor");
    w.number(0.1f);
    w.key("color_hex");
    w.string("#c8a060");
    w.key("projectile_speed");
    w.number(14.0f);
    w.key("damage_type");
    w.string(i % 2 ? "magic" : "physical");
    w.key("specials");
    w.begin_array();
    special(w, i);
    special(w, i + 1);
    w.end_array();
    w.key("branches");
    w.begin_array();
    for (int b = 0; b < 2; ++b) {
        // A branch is a positional array, so the order of these calls carries the meaning. The two
        // nulls hold the places of values left out and keep the list of specials tenth.
        w.begin_array();
        w.string("branch_" + std::to_string(b));
        w.string("Branch");
        w.string("A specialisation.");
        w.number(std::int64_t{150});
        w.number(1.3f);
        w.number(0.9f);
        w.number(1.1f);
        w.null();
        w.null();
        w.begin_array();
        special(w, i + 2 + static_cast<std::uint64_t>(b));
        w.end_array();
        w.end_array();
    }
    w.end_array();
    // True for 334 of the 1,000 towers; the others leave the key out.
    if (i % 3 == 0) {
        w.key("attack");
        w.begin_object();
        w.key("type");
        w.string("beam");
        w.key("ramp");
        w.number(0.5f);
        w.key("max_mult");
        w.number(3.0f);
        w.end_object();
    }
    w.end_object();
}

// Only the id and the boss entry depend on i. The groups and the mix in level refer to enemies by
// these ids, so the prefix must stay the same in both.
void enemy(Writer& w, std::uint64_t i) {
    w.begin_object();
    const std::pair<const char*, const char*> texts[] = {{"name", "Ghoul"},
                                                         {"description", "It shambles."},
                                                         {"color_hex", "#6b8e23"},
                                                         {"model", "models/ghoul.glb"}};
    w.key("id");
    w.string("enemy_" + std::to_string(i));
    for (const auto& [k, v] : texts) {
        w.key(k);
        w.string(v);
    }
    const std::pair<const char*, float> numbers[] = {
        {"health", 60.0f}, {"speed", 1.1f},           {"model_scale", 0.9f}, {"armor", 1.5f},
        {"regen", 0.5f},   {"physical_resist", 0.2f}, {"evasion", 0.1f},     {"y_offset", 0.2f}};
    for (const auto& [k, v] : numbers) {
        w.key(k);
        w.number(v);
    }
    w.key("gold_reward");
    w.number(std::int64_t{4});
    w.key("damage_to_base");
    w.number(std::int64_t{1});
    w.key("move_anim");
    w.number(std::uint64_t{2});
    w.key("death_anim");
    w.number(std::uint64_t{0});
    w.key("immune");
    w.begin_array();
    w.string("slow");
    w.end_array();
    w.key("heal_aura");
    w.begin_array();
    w.number(2.5f);
    w.number(4.0f);
    w.end_array();
    w.key("death_effect");
    w.begin_array();
    w.string("embers");
    w.number(3.0f);
    w.number(4.0f);
    w.number(0.5f);
    w.end_array();
    // One enemy in ten, starting with enemy_0, is a boss. Its phases are a list of lists, hence
    // the nested arrays around a single pair.
    if (i % 10 == 0) {
        w.key("boss");
        w.begin_object();
        w.key("title");
        w.string("A Boss");
        w.key("phases");
        w.begin_array();
        w.begin_array();
        w.number(0.5f);
        w.number(1.5f);
        w.end_array();
        w.end_array();
        w.end_object();
    }
    w.end_object();
}

// Writes n pairs with the column rising from 0: cells(w, 4, 1) gives [[0,1],[1,1],[2,1],[3,1]].
// Nothing is checked against the grid here, so callers choose n and row to fit it.
void cells(Writer& w, std::uint64_t n, std::uint64_t row) {
    w.begin_array();
    for (std::uint64_t c = 0; c < n; ++c) {
        w.begin_array();
        w.number(c);
        w.number(row);
        w.end_array();
    }
    w.end_array();
}

void level(Writer& w, std::uint64_t i) {
    w.begin_object();
    w.key("level_id");
    w.number(i);
    w.key("name");
    w.string("Level " + std::to_string(i));
    w.key("bonus_gold");
    w.number(std::int64_t{50});
    w.key("map");
    w.begin_object();
    w.key("grid_width");
    w.number(std::uint64_t{20});
    w.key("grid_depth");
    w.number(std::uint64_t{12});
    w.key("cell_size");
    w.number(1.5f);
    w.key("theme");
    w.string("volcano");
    w.key("waypoints");
    // The remainder keeps the row between 0 and 11, inside the depth of 12; level 25 gets row 1.
    cells(w, 6, i % 12);
    w.key("blocked");
    cells(w, 4, 1);
    w.end_object();
    w.key("waves");
    w.begin_array();
    for (std::uint64_t wave = 0; wave < 10; ++wave) {
        w.begin_object();
        w.key("wave_number");
        w.number(wave + 1);
        w.key("groups");
        w.begin_array();
        for (std::uint64_t g = 0; g < 3; ++g) {
            w.begin_array();
            // The modulus equals the number of enemies make_config writes, so the id exists: level
            // 199 names enemy_199, enemy_200 and enemy_201, with counts 5, 6 and 7.
            w.string("enemy_" + std::to_string((i + g) % 1000));
            w.number(5 + g);
            w.number(1.2f);
            w.end_array();
        }
        w.end_array();
        w.end_object();
    }
    w.end_array();
    w.key("modifiers");
    w.begin_array();
    // In this modifier the type follows the interval, in the next it leads, so both orders of the
    // tag occur.
    w.begin_object();
    w.key("interval");
    w.number(14.0f);
    w.key("type");
    w.string("eruption");
    w.key("duration");
    w.number(5.0f);
    w.key("waves");
    w.begin_array();
    w.number(std::uint64_t{2});
    w.end_array();
    w.end_object();
    w.begin_object();
    w.key("type");
    w.string("terrain");
    w.key("cells");
    cells(w, 5, 3);
    w.key("speed_mult");
    w.number(0.6f);
    w.end_object();
    w.end_array();
    w.key("mix");
    w.begin_object();
    w.key("enemy_1");
    w.number(1.5f);
    w.key("enemy_0");
    w.number(1.0f);
    w.end_object();
    w.end_object();
}

// Builds the document in one pass: each key call comes right before its value, and each begin
// needs its matching end in nesting order. Nothing random goes in, so every run measures the same
// text.
std::string make_config() {
    Writer w;
    w.begin_object();
    w.key("player");
    w.begin_object();
    w.key("sell_refund_ratio");
    w.number(0.75f);
    w.end_object();
    w.key("difficulties");
    w.begin_object();
    for (const char* d : {"easy", "normal", "hard"}) {
        w.key(d);
        // The name is both the key and the first item of the array.
        w.begin_array();
        w.string(d);
        w.string("A difficulty.");
        w.number(1.0f);
        w.number(1.0f);
        w.number(1.0f);
        w.number(std::int64_t{150});
        w.number(std::int64_t{20});
        w.end_array();
    }
    w.end_object();
    w.key("towers");
    w.begin_array();
    for (std::uint64_t i = 0; i < 1000; ++i)
        tower(w, i);
    w.end_array();
    w.key("enemies");
    w.begin_array();
    for (std::uint64_t i = 0; i < 1000; ++i)
        enemy(w, i);
    w.end_array();
    w.key("abilities");
    w.begin_array();
    w.begin_array();
    w.string("meteor");
    w.string("Meteor");
    w.string("Fire from the sky.");
    w.number(45.0f);
    w.begin_array();
    w.string("meteor");
    w.number(250.0f);
    w.number(2.5f);
    w.number(1.2f);
    w.end_array();
    w.end_array();
    w.end_array();
    w.key("levels");
    w.begin_array();
    for (std::uint64_t i = 0; i < 200; ++i)
        level(w, i);
    w.end_array();
    w.end_object();
    return w.take();
}

// The text is built on the first call and lives until the program ends, so both benchmarks share
// one copy and the reference stays valid.
const std::string& config_text() {
    static const std::string text = make_config();
    return text;
}

// Parsing the text already in memory.
void BM_ParseConfig(benchmark::State& state) {
    for (auto _ : state) {
        auto config = ew::sim::parse_config(config_text());
        if (!config.ok())
            state.SkipWithError(config.error().to_string().c_str());
        // Keeps the optimiser from dropping a result that nothing else uses.
        benchmark::DoNotOptimize(config);
    }
    state.counters["MB"] = static_cast<double>(config_text().size()) / 1e6;
}

// The whole load as start-up does it: read the file, check its UTF-8, parse.
void BM_LoadConfigFile(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "ew_config_load_bench.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first load. Binary mode keeps its bytes equal to the text in memory, and
    // writing ahead of the loop keeps it out of the timing.
    std::ofstream(path, std::ios::binary) << config_text();
    for (auto _ : state) {
        auto config = ew::sim::load_config(path.string());
        if (!config.ok())
            state.SkipWithError(config.error().to_string().c_str());
        benchmark::DoNotOptimize(config);
    }
    std::filesystem::remove(path);
}

// Repetitions make the library compute aggregates, the median among them, which RatioReporter
// picks out. It stores times without their unit, so both benchmarks must keep the same one for the
// ratio to hold, and milliseconds for the printed labels.
BENCHMARK(BM_ParseConfig)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_LoadConfigFile)->Unit(benchmark::kMillisecond)->Repetitions(7);

// Prints as usual and keeps each benchmark's median (or, run without repetitions, its one
// figure) for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the bare function name, without the suffix the library adds for repetitions; main
    // looks the entries up by it.
    std::map<std::string, double> ms;

    void ReportRuns(const std::vector<Run>& runs) override {
        // The base class prints the usual table; the loop below only collects.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // With seven repetitions the single runs are passed over and the median is kept. With
            // one there is no median to wait for, so the run itself is taken.
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                ms[name] = run.GetAdjustedRealTime();
        }
    }
};

} // namespace

// Initialize removes the flags it knows from argv, and an argument left over ends the program with
// 1. The reporter has to outlive the run, because its map is read afterwards.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto memory = reporter.ms.find("BM_ParseConfig");
    const auto file = reporter.ms.find("BM_LoadConfigFile");
    // A filter or a failed benchmark can leave an entry out, and then no ratio is printed. Medians
    // of 10 ms and 11.5 ms would print 1.150; the ratio does not affect the exit code.
    if (memory != reporter.ms.end() && file != reporter.ms.end() && memory->second > 0.0)
        std::printf(
            "config_load: in memory %.2f ms, through the file %.2f ms, ratio %.3f (target at most 1.2)\n",
            memory->second, file->second, file->second / memory->second);
    return 0;
}
