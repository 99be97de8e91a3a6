#pragma once
// Ordering the frame's mesh instances into instanced draws.

#include <cstdint>
#include <vector>

#include "eng/render/handles.hpp"

namespace eng {

struct DrawItem {
    std::uint32_t instance = 0; // index into the frame's instance list
    MeshId mesh;
    MaterialId material;
    std::uint32_t program = 0; // shader variant; items of one variant are drawn together
    float view_depth = 0.0f;   // distance along the view direction
    bool solo = false;         // drawn on its own (skinned: its joints are its own)
};

// One instanced draw: `count` items of one mesh and material starting at `first` in the
// reordered item list.
struct DrawBatch {
    MeshId mesh;
    MaterialId material;
    std::uint32_t program = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// Opaque items: grouped by variant, material and mesh (fewest state changes), near to far
// inside a group (so early depth rejection helps). Reorders `items`; `batches` is emptied and
// refilled, keeping its storage from frame to frame.
void batch_opaque(std::vector<DrawItem>& items, std::vector<DrawBatch>& batches);

// Blended items: strictly far to near (ties keep their input order); neighbours that share
// mesh and material still go in one draw. Reorders `items` and refills `batches`.
void batch_transparent(std::vector<DrawItem>& items, std::vector<DrawBatch>& batches);

} // namespace eng
