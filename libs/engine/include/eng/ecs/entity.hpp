#pragma once
// Entity ids: an index into the world's entity table plus a generation that changes every time
// the index is reused, so a stale id never reaches a newer entity.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace eng {

struct Entity {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;

    // An id that never names a live entity.
    static constexpr Entity null() { return Entity{}; }
    constexpr bool is_null() const { return index == UINT32_MAX; }

    // Index and generation packed into one number (for hashing and logs).
    constexpr std::uint64_t bits() const { return (std::uint64_t(generation) << 32) | index; }

    friend constexpr bool operator==(Entity a, Entity b) = default;
    friend constexpr bool operator<(Entity a, Entity b) { return a.bits() < b.bits(); }
};

} // namespace eng

template <>
struct std::hash<eng::Entity> {
    std::size_t operator()(eng::Entity e) const noexcept { return std::hash<std::uint64_t>{}(e.bits()); }
};
