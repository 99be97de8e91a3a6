#pragma once
// Reading the developer switches from the process environment.

#include <optional>
#include <string>

namespace ew {

// The variable's value when it is set and valid UTF-8 text (the empty text included); none
// when it is unset or its bytes are not text.
std::optional<std::string> env_text(const char* name);

// Set to any valid text, the empty one included.
bool env_flag(const char* name);

} // namespace ew
