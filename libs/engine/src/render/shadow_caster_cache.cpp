/*
 * Tells how long shadow casters and matrices have stayed unchanged, and boils a set of casters
 * down to one number that can be compared between frames. A placement_key goes into the
 * caster_key, and the ages are counted per key or per source. begin_frame() must run once a frame
 * before see() or still(), since ages rest on frame numbers that follow each other.
 */
#include "shadow_caster_cache.hpp"

#include <cstring>

namespace eng {
namespace {

std::uint64_t mix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

std::uint64_t combine(std::uint64_t h, std::uint64_t v) {
    return mix64(h ^ mix64(v));
}

// Even 0.0 and -0.0 give different hashes, which costs at most a needless redraw.
std::uint64_t hash_matrix(std::uint64_t h, const glm::mat4& m) {
    // Bit patterns, not values: any change at all must count as a change.
    std::uint32_t words[16];
    std::memcpy(words, &m[0][0], sizeof(words));
    for (int i = 0; i < 16; i += 2)
        h = combine(h, (static_cast<std::uint64_t>(words[i]) << 32) | words[i + 1]);
    return h;
}

// Drops the entries neither this frame nor the one before saw, every kCasterSweepFrames frames.
template <class Table>
void sweep_unseen(Table& table, std::uint64_t frame) {
    if (frame % kCasterSweepFrames != 0)
        return;
    // At frame 64 an entry last seen in frame 63 stays, as it may still be seen again in a row;
    // one from frame 62 goes.
    table.erase_if([frame](std::uint64_t, const auto& entry) { return entry.frame + 1 < frame; });
}

} // namespace

std::uint64_t placement_key(const glm::mat4& world_from_local) {
    return hash_matrix(0, world_from_local);
}

std::uint64_t caster_key(const CasterIdentity& c) {
    std::uint64_t h = combine(0, (static_cast<std::uint64_t>(c.mesh) << 32) | c.mesh_revision);
    h = combine(h, (static_cast<std::uint64_t>(c.material) << 32) | c.material_revision);
    h = combine(h, c.flags);
    return combine(h, c.placement);
}

void CasterAges::begin_frame() {
    ++frame_;
    sweep_unseen(ages_, frame_);
}

std::uint32_t CasterAges::see(std::uint64_t key) {
    auto [found, inserted] = ages_.try_emplace(key, Age{1u, frame_});
    Age& a = *found;
    if (!inserted && a.frame != frame_) {
        // A key last seen in frame 4 ages on in frame 5, but starts again at 1 in frame 6.
        a.age = a.frame + 1 == frame_ ? a.age + 1 : 1u;
        a.frame = frame_;
    }
    return a.age;
}

void CasterSettling::begin_frame() {
    ++frame_;
    sweep_unseen(histories_, frame_);
    by_key_.begin_frame();
}

bool CasterSettling::still(std::uint64_t source, std::uint64_t key, std::uint64_t placement) {
    if (source == 0)
        return by_key_.see(key) >= kCasterSettleFrames;
    auto [found, inserted] = histories_.try_emplace(source, History{key, placement});
    History& h = *found;
    if (!inserted && h.frame != frame_) {
        if (h.frame + 1 != frame_) {
            h = History{key, placement}; // unseen the frame before: as if new
        } else if (h.key == key) {
            // Stops at the largest value, as wrapping to 0 would make a settled caster look new.
            h.age = h.age + 1 == 0 ? h.age : h.age + 1;
        } else {
            // Must be tested before the age is reset below. A caster that moves at age 8 must then
            // wait 600 calls; one that moves at age 5 still needs only 8.
            if (h.placement != placement && h.age >= h.settle)
                h.settle = kRestlessCasterSettleFrames;
            h.key = key;
            h.placement = placement;
            h.age = 1;
        }
    }
    // Also stamps new and reset entries, whose frame is still 0.
    h.frame = frame_;
    return h.age >= h.settle;
}

std::uint32_t MatrixAge::see(const glm::mat4& m) {
    // Each call counts, so a second one in the same frame would age the matrix twice.
    if (std::memcmp(&matrix[0][0], &m[0][0], sizeof(glm::mat4)) == 0) {
        ++frames;
    } else {
        matrix = m;
        frames = 1;
    }
    return frames;
}

void CasterSetDigest::add(std::uint64_t key) {
    // Addition makes the order irrelevant, and wrapping does no harm. The sum alone cannot tell
    // keys {1, 4} from {2, 3}, so the mixed sum is kept beside it.
    sum += key;
    mixed += mix64(key ^ 0x5851f42d4c957f2dull);
    ++count;
}

std::uint64_t layer_digest(const CasterSetDigest& set, const glm::mat4& light_view_proj,
                           std::uint32_t map_size) {
    if (set.count == 0)
        return 0;
    std::uint64_t h = combine(set.sum, set.mixed);
    h = combine(h, (static_cast<std::uint64_t>(set.count) << 32) | map_size);
    h = hash_matrix(h, light_view_proj);
    // A hash that happens to be 0 becomes 1, so that a filled layer is not taken for an empty one.
    return h == 0 ? 1 : h;
}

} // namespace eng
