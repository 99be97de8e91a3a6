#pragma once
// Zero-filled buffers for the bake's full-size maps. On this game's target machines (virtual
// machines included) faulting in fresh memory one small page at a time costs more than baking
// it, and that cost does not spread over threads; huge pages cut the faults five-hundred-fold,
// and faulting them in from several threads spreads the zeroing the system does for each.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ew::terrain {

// Asks the system to back [data, data + bytes) with huge pages and to fault them all in, in
// slices spread over `threads` threads. Only a hint: where the system has none to spare, or no
// such notion, nothing changes and the first write faults the pages in as usual.
void prepare_map_memory(void* data, std::size_t bytes, std::uint32_t threads);

// n zero values, their memory prepared before the zeroing first touches it.
template <class T>
std::vector<T> zeroed_map_buffer(std::size_t n, std::uint32_t threads) {
    std::vector<T> buffer;
    buffer.reserve(n);
    prepare_map_memory(buffer.data(), n * sizeof(T), threads);
    buffer.resize(n);
    return buffer;
}

} // namespace ew::terrain
