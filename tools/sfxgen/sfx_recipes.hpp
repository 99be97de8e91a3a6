#pragma once
// One recipe per sound kind. A variant changes the seed and nudges the pitch so repeated plays
// of a kind do not sound identical.

#include <optional>
#include <string_view>

#include "sound_parts.hpp"

namespace ew::tools {

// The raw (not yet normalised) samples of a kind's variant; none for an unknown name.
std::optional<Samples> make_sfx(std::string_view name, int variant);

// Finishes a one-shot: edge fades, then the shared peak level so no kind drowns the others
// (their loudness differences are the game's volume factors, not the files').
void finish_sfx(Samples& s);

inline constexpr float kSfxPeak = 0.8f;

} // namespace ew::tools
