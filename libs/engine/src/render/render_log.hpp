#pragma once
// Warnings from the renderer go to standard error; a failing draw never stops the frame.

#include <string>

namespace eng {

void render_warning(const std::string& message);

} // namespace eng
