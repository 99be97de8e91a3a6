#include "map_buffer.hpp"

#include <algorithm>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ew::terrain {
namespace {

constexpr std::uintptr_t kSmallPage = 4096;
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
// Below this a buffer is not worth a thread start.
constexpr std::uintptr_t kBytesPerThreadAtLeast = std::uintptr_t(8) << 20;

struct PageSpan {
    std::uintptr_t start = 0, end = 0;
};

// Asks for huge pages over the whole small pages inside the buffer (never a neighbour's memory);
// an empty span where that gains nothing.
PageSpan advise_huge_pages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // A buffer smaller than a huge page gains nothing, and marking it would only split the
    // allocator's heap into more mappings.
    if (data == nullptr || bytes < kHugePage)
        return {};
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + kSmallPage - 1) / kSmallPage * kSmallPage;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / kSmallPage * kSmallPage;
    if (end <= start)
        return {};
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE); // a refusal leaves small pages
    return {start, end};
#else
    return {};
#endif
}

} // namespace

void advise_map_memory(void* data, std::size_t bytes) {
    advise_huge_pages(data, bytes);
}

void prepare_map_memory(void* data, std::size_t bytes, [[maybe_unused]] std::uint32_t threads) {
    [[maybe_unused]] const auto [start, end] = advise_huge_pages(data, bytes);
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (end <= start)
        return;
    const std::uintptr_t length = end - start;
    const std::uintptr_t slices =
        std::clamp<std::uintptr_t>(length / kBytesPerThreadAtLeast, 1, std::max(threads, 1u));
    // Slices end on huge-page boundaries so that no huge page is faulted in by two threads.
    const std::uintptr_t per = (length / slices + kHugePage - 1) / kHugePage * kHugePage;
    const auto populate = [](std::uintptr_t from, std::uintptr_t to) {
        madvise(reinterpret_cast<void*>(from), to - from,
                MADV_POPULATE_WRITE); // a refusal: faults come later
    };
    std::uintptr_t from = start;
    std::vector<std::jthread> workers;
    try {
        for (; from + per < end; from += per)
            workers.emplace_back(populate, from, from + per);
    } catch (const std::system_error&) {
        // No thread to spare: the rest is faulted in here.
    }
    populate(from, end);
#endif
}

} // namespace ew::terrain
