#pragma once
// One straight piece of a chain-lightning arc: a mesh along its local z, thinning away over its
// last moments.

namespace ew {

struct BoltSegment {
    float life = 0.0f;   // seconds left
    float length = 0.0f; // world units along local z
};

} // namespace ew
