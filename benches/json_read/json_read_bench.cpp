// Reading speed of the pull reader over a generated config-like document of about 1 MB: towers,
// enemies and levels with texts, numbers of every kind, nested lists and escapes. Reported as
// MB/s (the target is at least 200 MB/s on one core).

#include <benchmark/benchmark.h>

#include <string>

#include "ew/json/reader.hpp"
#include "ew/json/writer.hpp"

namespace {

std::string make_document(std::size_t target_bytes) {
    ew::json::Writer w;
    w.begin_object();
    w.key("towers");
    w.begin_array();
    for (std::uint64_t i = 0; w.text().size() < target_bytes; ++i) {
        w.begin_object();
        w.key("id");
        w.string("tower_" + std::to_string(i));
        w.key("name");
        w.string("Tower \"" + std::to_string(i) + "\"\tof the \u00e9ast");
        w.key("description");
        w.string("Fires bolts at the nearest enemy; upgrades add range and a slow.");
        w.key("cost");
        w.number(static_cast<std::int64_t>(100 + i % 400));
        w.key("range");
        w.number(3.5f + static_cast<float>(i % 7) * 0.25f);
        w.key("fire_rate");
        w.number(1.15f);
        w.key("damage");
        w.number(static_cast<float>(i % 90) + 0.8f);
        w.key("color_hex");
        w.string("#a0c4ff");
        w.key("can_target_flying");
        w.boolean(i % 2 == 0);
        w.key("air_damage_mult");
        w.null();
        w.key("specials");
        w.begin_array();
        w.begin_object();
        w.key("type");
        w.string("burn");
        w.key("dps_fraction");
        w.number(0.25f);
        w.key("duration");
        w.number(std::int64_t{3});
        w.end_object();
        w.begin_array();
        w.string("chain");
        w.number(std::uint64_t{2});
        w.number(0.7f);
        w.number(-1.5e-3f);
        w.end_array();
        w.end_array();
        w.key("waypoints");
        w.begin_array();
        for (std::uint64_t c = 0; c < 6; ++c) {
            w.begin_array();
            w.number(c);
            w.number(i % 13);
            w.end_array();
        }
        w.end_array();
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.take();
}

const std::string& document() {
    static const std::string doc = make_document(1 << 20);
    return doc;
}

void report(benchmark::State& state) {
    const double bytes = static_cast<double>(document().size()) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["MB"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

// Every token lexed and checked, nothing kept: what skipping an unknown key costs.
void BM_SkipWholeDocument(benchmark::State& state) {
    for (auto _ : state) {
        ew::json::Reader r(document());
        auto ok = r.skip_value();
        if (!ok.ok() || !r.finish().ok())
            state.SkipWithError("document did not read");
        benchmark::DoNotOptimize(ok);
    }
    report(state);
}

// Every key and scalar handed to the caller, as a record reader walks a document.
void walk(ew::json::Reader& r, std::uint64_t& sum) {
    const auto kind = *r.peek();
    if (kind == ew::json::ValueKind::Object) {
        (void)r.begin_object();
        while (true) {
            auto key = *r.next_key();
            if (!key)
                break;
            sum += key->text.size();
            walk(r, sum);
        }
    } else if (kind == ew::json::ValueKind::Array) {
        (void)r.begin_array();
        while (*r.next_element())
            walk(r, sum);
    } else {
        const auto s = *r.read_scalar();
        sum += s.text.size() + static_cast<std::uint64_t>(s.number.to_f32());
    }
}

void BM_WalkEveryToken(benchmark::State& state) {
    for (auto _ : state) {
        ew::json::Reader r(document());
        std::uint64_t sum = 0;
        walk(r, sum);
        benchmark::DoNotOptimize(sum);
    }
    report(state);
}

// The whole document held in memory, as the tag stage holds the bodies of tagged values.
void BM_BufferWholeDocument(benchmark::State& state) {
    for (auto _ : state) {
        ew::json::Reader r(document());
        auto v = r.buffer_value();
        benchmark::DoNotOptimize(v);
    }
    report(state);
}

BENCHMARK(BM_SkipWholeDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkEveryToken)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferWholeDocument)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
