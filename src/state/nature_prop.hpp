#pragma once
// Marks each mesh of the level's nature decoration (trees, rocks, grass), whose shadows the
// player may switch off.

namespace ew {

struct NatureProp {};

} // namespace ew
