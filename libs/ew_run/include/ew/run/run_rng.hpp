#pragma once
// The seeded generator every random decision of a run draws from, and the seed derivations of the
// road map's nodes. All arithmetic is on unsigned 64-bit integers and wraps.

#include <cstdint>
#include <utility>
#include <vector>

namespace ew::run {

inline constexpr std::uint64_t golden_ratio = 0x9E3779B97F4A7C15ULL;

// The splitmix64 finaliser alone (no increment before it).
std::uint64_t mix64(std::uint64_t z);

// The seed of the node at index `index` of a run's node list.
std::uint64_t node_seed(std::uint64_t seed, std::uint64_t index);

struct RunRng {
    std::uint64_t state = 0;

    // One wyrand step.
    std::uint64_t next_u64();
    // Uniform in 0..n-1 by multiply-high with rejection; always takes at least one step.
    std::uint64_t below(std::uint64_t n);
    // Uniform in [0, 1); a draw that would round up to 1 is thrown away and redrawn.
    float unit_f32();
    // The lowest bit of one step.
    bool coin();

    // Swaps element i with element below(i + 1) for i = 1, 2, ..., size - 1.
    template <typename T>
    void shuffle(std::vector<T>& list) {
        for (std::size_t i = 1; i < list.size(); ++i) {
            std::size_t j = static_cast<std::size_t>(below(i + 1));
            if (j != i)
                std::swap(list[i], list[j]);
        }
    }

    friend bool operator==(const RunRng&, const RunRng&) = default;
};

// The generator of a run's road map, drawn once when the run is created.
RunRng map_stream(std::uint64_t seed);

// The k-th draw generator of a run (k being the run's draw counter before the draw).
RunRng draw_stream(std::uint64_t seed, std::uint64_t k);

} // namespace ew::run
