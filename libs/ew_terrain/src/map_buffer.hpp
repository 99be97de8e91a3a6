#pragma once
// Zero-filled buffers for the bake's full-size maps. On this game's target machines (virtual
// machines included) faulting in fresh memory one small page at a time costs more than baking
// it, and that cost does not spread over threads; huge pages cut the faults five-hundred-fold,
// and faulting them in from several threads spreads the zeroing the system does for each.

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Asks the system to back [data, data + bytes) with huge pages, faulted in by the first writes.
void advise_map_memory(void* data, std::size_t bytes);

// n values left as the system hands them out, for a working buffer the bake's workers write in
// full before any of it is read: no zero-fill, and its pages are faulted in by the workers' own
// first writes, spread over them and beside their work.
template <class T>
std::unique_ptr<T[]> unfilled_map_buffer(std::size_t n) {
    auto buffer = std::make_unique_for_overwrite<T[]>(n);
    advise_map_memory(buffer.get(), n * sizeof(T));
    return buffer;
}

} // namespace ew::terrain
