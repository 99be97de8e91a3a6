#pragma once
// The game's sound kinds in their fixed order, with how many variants each has. The files are
// "audio/sfx/<name>_<variant>.ogg", variants numbered from 1.

#include <array>
#include <string_view>

namespace ew::tools {

struct SfxKindFiles {
    std::string_view name;
    int variants;
};

inline constexpr std::size_t kSfxKindCount = 37;

const std::array<SfxKindFiles, kSfxKindCount>& sfx_kinds();

// The longest any effect may last, in seconds: effects are one-shots over the battle, never
// beds of sound.
inline constexpr float kSfxMaxSeconds = 3.5f;

} // namespace ew::tools
