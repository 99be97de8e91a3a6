#pragma once
// The progress counter and cancel flag a test hands to a bake.

#include <atomic>
#include <cstdint>

#include "ew/terrain/surface_maps.hpp"

namespace ew::terrain {

struct Signals {
    std::atomic<std::uint32_t> progress{0};
    std::atomic<bool> cancel{false};
    BakeControl control() { return {progress, cancel}; }
};

} // namespace ew::terrain
