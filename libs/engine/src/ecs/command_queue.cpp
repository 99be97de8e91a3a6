/*
 * Stores queued commands as objects in reusable memory blocks and runs them later against a World.
 * apply runs the entries in order and then clears; clear alone destroys them without running them.
 */
#include "eng/ecs/command_queue.hpp"

#include "eng/ecs/world.hpp"

#include <algorithm>
#include <cstdint>

namespace eng {

void* CommandQueue::allocate(std::size_t size, std::size_t align) {
    constexpr std::size_t block_size = 16 * 1024;
    while (true) {
        if (current_block_ < blocks_.size()) {
            Block& b = blocks_[current_block_];
            auto base = reinterpret_cast<std::uintptr_t>(b.bytes.get());
            // Rounds the real address up to align, which must be a power of two. With a base of
            // 4096, 5 bytes used and align 8, start becomes 8.
            std::size_t start = ((base + b.used + align - 1) & ~(align - 1)) - base;
            if (start + size <= b.size) {
                b.used = start + size;
                return b.bytes.get() + start;
            }
            ++current_block_;
            continue;
        }
        // The extra align bytes cover the worst padding, so the retry is sure to fit even an
        // oversized command.
        std::size_t bytes = std::max(block_size, size + align);
        blocks_.push_back(Block{std::make_unique<std::byte[]>(bytes), bytes, 0});
    }
}

void CommandQueue::apply(World& world) {
    // Entries may be appended while we run (a command queueing more), so index, don't iterate.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Copied, because a command that queues another can reallocate entries_ while it runs.
        Entry e = entries_[i];
        e.run(e.object, world);
    }
    clear();
}

void CommandQueue::clear() {
    for (Entry& e : entries_) {
        e.destroy(e.object);
    }
    entries_.clear();
    for (Block& b : blocks_) {
        // Blocks are kept and refilled from the start, so a queue in steady use stops allocating.
        b.used = 0;
    }
    current_block_ = 0;
}

} // namespace eng
