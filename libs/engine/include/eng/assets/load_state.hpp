#pragma once
// Where a requested asset stands.

#include <cstdint>

namespace eng {

enum class LoadState : std::uint8_t {
    NotLoaded, // never requested (or not an asset of the server)
    Loading,   // queued or being read on the worker
    Loaded,    // in its store
    Failed,    // missing, refused or undecodable; a warning was logged
};

} // namespace eng
