// ECS throughput: walking a two-component query and spawning / despawning through commands.
// Each benchmark reports the time per entity.
#include "eng/ecs.hpp"

#include <benchmark/benchmark.h>

namespace {

struct Position {
    float x = 0, y = 0, z = 0;
};
struct Velocity {
    float x = 1, y = 0.5f, z = 0.25f;
};

void report_per_entity(benchmark::State& state, double entities_per_iteration) {
    // An inverted rate is seconds per entity; the report prints it with its unit (e.g. "3.2ns").
    state.counters["per_entity"] = benchmark::Counter(
        entities_per_iteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_QueryEach(benchmark::State& state) {
    const int n = int(state.range(0));
    eng::World world;
    for (int i = 0; i < n; ++i) {
        world.spawn(Position{}, Velocity{});
    }
    for (auto _ : state) {
        world.query<Position, const Velocity>().each([](Position& p, const Velocity& v) {
            p.x += v.x * 0.016f;
            p.y += v.y * 0.016f;
            p.z += v.z * 0.016f;
        });
        benchmark::ClobberMemory();
    }
    report_per_entity(state, n);
}
BENCHMARK(BM_QueryEach)->Arg(100'000);

void BM_QueryRangeFor(benchmark::State& state) {
    const int n = int(state.range(0));
    eng::World world;
    for (int i = 0; i < n; ++i) {
        world.spawn(Position{}, Velocity{});
    }
    for (auto _ : state) {
        for (auto [p, v] : world.query<Position, const Velocity>()) {
            p.x += v.x * 0.016f;
            p.y += v.y * 0.016f;
            p.z += v.z * 0.016f;
        }
        benchmark::ClobberMemory();
    }
    report_per_entity(state, n);
}
BENCHMARK(BM_QueryRangeFor)->Arg(100'000);

// Half the entities lack Velocity, in an interleaved pattern: the walk must skip them.
void BM_QueryEachSparse(benchmark::State& state) {
    const int n = int(state.range(0));
    eng::World world;
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0) {
            world.spawn(Position{}, Velocity{});
        } else {
            world.spawn(Position{});
        }
    }
    for (auto _ : state) {
        world.query<Position, const Velocity>().each([](Position& p, const Velocity& v) { p.x += v.x; });
        benchmark::ClobberMemory();
    }
    report_per_entity(state, n / 2);
}
BENCHMARK(BM_QueryEachSparse)->Arg(100'000);

void BM_SpawnDespawnCommands(benchmark::State& state) {
    const int n = int(state.range(0));
    eng::World world;
    std::vector<eng::Entity> ids;
    ids.reserve(n);
    for (auto _ : state) {
        ids.clear();
        {
            eng::Commands commands = world.commands();
            for (int i = 0; i < n; ++i) {
                ids.push_back(commands.spawn(Position{}, Velocity{}).id());
            }
        }
        world.flush();
        {
            eng::Commands commands = world.commands();
            for (eng::Entity e : ids) {
                commands.despawn(e);
            }
        }
        world.flush();
        // A query normalises the storages, as the next frame would.
        benchmark::DoNotOptimize(world.query<const Position>().count());
    }
    report_per_entity(state, n);
}
BENCHMARK(BM_SpawnDespawnCommands)->Arg(10'000);

} // namespace

BENCHMARK_MAIN();
