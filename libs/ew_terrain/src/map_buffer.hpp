#pragma once
// Zero-filled buffers for the bake's full-size maps. On this game's target machines (virtual
// machines included) faulting in fresh memory one small page at a time costs more than baking
// it, and that cost does not spread over threads; huge pages cut the faults five-hundred-fold.

#include <cstddef>
#include <vector>

namespace ew::terrain {

// Asks the system to back [data, data + bytes) with huge pages when it first touches them. Only
// a hint: where the system has none to spare, or no such notion, nothing changes.
void prefer_huge_pages(void* data, std::size_t bytes);

// n zero values, their memory asked for huge pages before the zeroing first touches it.
template <class T>
std::vector<T> zeroed_map_buffer(std::size_t n) {
    std::vector<T> buffer;
    buffer.reserve(n);
    prefer_huge_pages(buffer.data(), n * sizeof(T));
    buffer.resize(n);
    return buffer;
}

} // namespace ew::terrain
