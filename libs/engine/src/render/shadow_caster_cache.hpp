#pragma once
// Shadow casters that have stood still for a few frames are drawn once into a kept depth
// layer per cascade; every frame after starts from that layer and draws only what moves.
// Depth testing keeps the nearest depth whatever the order, so the map is the same as one
// drawn whole.

#include <cstdint>

#include <glm/mat4x4.hpp>

#include "flat_u64_map.hpp"

namespace eng {

// Frames a caster must be seen unchanged before it joins the kept layer: things that stop
// for a moment (an enemy turning a corner) should not make the layer be redrawn.
inline constexpr std::uint32_t kCasterSettleFrames = 8;

// Everything that decides what a caster writes into a depth map.
struct CasterIdentity {
    std::uint64_t placement = 0; // its placement_key: where it stands
    std::uint32_t mesh = 0;
    std::uint32_t mesh_revision = 0;     // bumped when the mesh's vertices are replaced
    std::uint32_t material = 0;          // alpha-tested casters only, else 0
    std::uint32_t material_revision = 0; // bumped when the material changes
    std::uint32_t flags = 0;             // shadow program and face culling bits
};

// Where a caster stands, as the bits of its matrix.
std::uint64_t placement_key(const glm::mat4& world_from_local);
std::uint64_t caster_key(const CasterIdentity& caster);

// Frames between sweeps of the entries a frame did not see. Until then they only wait: an entry
// whose last frame is not the one before counts as never seen. One table kept for good, rather
// than a fresh one a frame, spares an allocation for every caster of every frame.
inline constexpr std::uint64_t kCasterSweepFrames = 64;

// How many render calls in a row each key has been seen.
class CasterAges {
public:
    // Starts a frame; keys the frame before did not see are forgotten.
    void begin_frame();
    // Counts the key for this frame (once however often it is seen) and returns its age:
    // 1 for a key the frame before did not have.
    std::uint32_t see(std::uint64_t key);

private:
    struct Age {
        std::uint32_t age = 1;
        std::uint64_t frame = 0; // the last frame that saw the key
    };
    FlatU64Map<Age> ages_;
    std::uint64_t frame_ = 0;
};

// Casters that move now and then (a turret turning to its next target, an arm between
// throws) would leave and join the kept layer again and again, and each time the whole layer
// is redrawn. So a caster known across frames by its source (the entity it stands for) that
// moves again after it stood still long enough to be kept must stand still this many render
// calls (ten seconds at 60 frames a second) before it may join again. A caster that only
// changes its shape in place (a lighter level as the camera zooms, an upgrade) is no mover.
inline constexpr std::uint32_t kRestlessCasterSettleFrames = 600;

// Which casters have stood still long enough to join the kept layer.
class CasterSettling {
public:
    // Starts a frame; sources and keys the frame before did not see are forgotten.
    void begin_frame();
    // Whether the caster drawn for `source` (0: none known, judged by its key alone) with `key`
    // at `placement` this frame may join the kept layer. Counted once a frame however often it
    // is asked.
    bool still(std::uint64_t source, std::uint64_t key, std::uint64_t placement);

private:
    struct History {
        std::uint64_t key = 0;
        std::uint64_t placement = 0;
        std::uint32_t age = 1;                      // render calls in a row with this key
        std::uint32_t settle = kCasterSettleFrames; // the age it must reach
        std::uint64_t frame = 0;                    // the last frame that saw the source
    };
    FlatU64Map<History> histories_;
    std::uint64_t frame_ = 0;
    CasterAges by_key_;
};

// Render calls a cascade must keep its matrix before its still casters go into the kept
// layer. While the view moves every frame a kept layer would be redrawn every frame and
// copied for nothing; but cascades stand on a coarse grid, so a moving camera mostly keeps a
// matrix for many frames, and one frame held is enough to expect more.
inline constexpr std::uint32_t kCascadeSettleFrames = 2;

// How many render calls in a row a cascade has kept its matrix.
struct MatrixAge {
    glm::mat4 matrix{0.0f};
    std::uint32_t frames = 0;

    // Counts this frame's matrix; returns the frames it has been the same (1 = changed).
    std::uint32_t see(const glm::mat4& m);
};

// A digest of a set of caster keys that does not depend on their order.
struct CasterSetDigest {
    std::uint64_t sum = 0;
    std::uint64_t mixed = 0;
    std::uint32_t count = 0;

    void add(std::uint64_t key);
};

// What one kept layer holds: the set of casters, drawn with this matrix into a map of this
// size. 0 stands for an empty set (nothing to keep).
std::uint64_t layer_digest(const CasterSetDigest& set, const glm::mat4& light_view_proj,
                           std::uint32_t map_size);

} // namespace eng
