#pragma once
// Reading a whole binary file, with the error as a short text for warnings.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ew/core/result.hpp"

namespace eng {

ew::Result<std::vector<std::uint8_t>, std::string> read_file_bytes(const std::filesystem::path& file);

} // namespace eng
