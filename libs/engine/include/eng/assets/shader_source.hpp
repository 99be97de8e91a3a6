#pragma once
// A shader file as text, for the renderer to compile.

#include <string>

namespace eng {

struct ShaderSource {
    std::string path; // asset-relative, for compile messages
    std::string text;
};

} // namespace eng
