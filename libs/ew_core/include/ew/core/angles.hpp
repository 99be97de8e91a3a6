// The circle constants as 32-bit floats, shared so that every shape and motion turns by the
// same values (and no two files that are compiled together define their own).
#pragma once

#include <numbers>

namespace ew {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;
inline constexpr float kHalfPi = 0.5f * kPi;

} // namespace ew
