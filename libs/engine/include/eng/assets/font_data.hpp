#pragma once
// A font file kept as bytes; the text renderer opens faces from it with FreeType.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct FontData {
    std::vector<std::uint8_t> bytes;
    std::string family; // as the face names itself, e.g. "Inter"
    std::string style;  // e.g. "Bold"
};

} // namespace eng
