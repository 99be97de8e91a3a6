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

struct Counter {
    int n = 0;
};

// Frame overhead of the scheduler: many small systems (the game runs hundreds), each reading a
// resource and walking a short query, a quarter of them behind a run condition. Reports the
// time per system run.
void BM_FrameOfSmallSystems(benchmark::State& state) {
    const int n = int(state.range(0));
    eng::App app;
    app.add_plugins(eng::CorePlugins{});
    app.init_resource<Counter>();
    for (int i = 0; i < 50; ++i) {
        app.world().spawn(Position{}, Velocity{});
    }
    for (int i = 0; i < n; ++i) {
        auto sys = [](eng::ResMut<Counter> c, eng::Query<Position, const Velocity> q) {
            q.each([](Position& p, const Velocity& v) { p.x += v.x; });
            c->n += 1;
        };
        if (i % 4 == 0) {
            app.add_systems(eng::Update, sys).run_if([](eng::World& w) {
                return w.resource<const Counter>().n >= 0;
            });
        } else {
            app.add_systems(eng::Update, sys);
        }
    }
    app.update();
    for (auto _ : state) {
        app.update();
    }
    state.counters["per_system"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfSmallSystems)->Arg(500);

// Transform and visibility propagation over 1,000 roots with 10 children each, a tenth of the
// roots moving every frame. Reports the time per entity.
void BM_PropagateTransforms(benchmark::State& state) {
    eng::App app;
    app.add_plugins(eng::TransformPlugin{});
    eng::World& w = app.world();
    std::vector<eng::Entity> roots;
    for (int r = 0; r < 1000; ++r) {
        eng::Entity root = w.spawn(eng::Transform::from_xyz(float(r), 0, 0));
        roots.push_back(root);
        for (int c = 0; c < 10; ++c) {
            eng::Entity child = w.spawn(eng::Transform::from_xyz(0, float(c), 0), eng::Visibility::Inherited);
            eng::set_parent(w, child, root);
        }
    }
    app.update();
    for (auto _ : state) {
        for (std::size_t r = 0; r < roots.size(); r += 10) {
            w.get<eng::Transform>(roots[r])->translation.z += 0.01f;
        }
        app.update();
    }
    report_per_entity(state, 11'000);
}
BENCHMARK(BM_PropagateTransforms);

} // namespace

BENCHMARK_MAIN();
