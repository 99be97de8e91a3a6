#pragma once
// How the HUD prints numbers: a 32-bit float with a fixed number of decimals, rounded on its exact
// value with ties to the even digit, and the same with a sign always shown.

#include <initializer_list>
#include <string>
#include <string_view>

namespace ew {

// 4.25f with one decimal gives "4.2"; 12.5f with none gives "12".
std::string fixed_text(float value, int decimals);
// As fixed_text with + before zero and positive values; a small negative value keeps its minus
// even when it prints as 0 ("-0").
std::string signed_fixed_text(float value, int decimals);

// The pattern with each "{}" replaced, left to right, by the next value; a "{}" past the last
// value stays as written.
std::string filled(std::string_view pattern, std::initializer_list<std::string> values);

} // namespace ew
