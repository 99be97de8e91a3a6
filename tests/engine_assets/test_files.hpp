#pragma once
// Small files for asset tests, written into a fresh folder per test.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng::test {

// A new empty folder under the test output folder, named after the running test.
std::filesystem::path fresh_folder();

void write_file(const std::filesystem::path& file, std::string_view bytes);
void write_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// PNG bytes of a w × h image whose pixel (x, y) is (x, y, 7, 255).
std::vector<std::uint8_t> png_bytes(int w, int h);

} // namespace eng::test
