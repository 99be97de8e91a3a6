/*
 * Prepares input on disk for asset tests: one folder per test, files written into it, and PNG
 * images encoded in memory. The vector overload of write_file forwards to the string_view one, so
 * image bytes and plain text take the same binary path.
 */
#include "test_files.hpp"

#include <fstream>

#include <gtest/gtest.h>
#include <stb_image_write.h>

namespace eng::test {

std::filesystem::path fresh_folder() {
    // Needs a running test: outside of one, current_test_info() returns null.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "engine_assets" /
                                (std::string(info->test_suite_name()) + "." + info->name());
    // Leftovers of an earlier run go first. A second call within one test also wipes what was
    // written since the first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void write_file(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void write_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    write_file(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> png_bytes(int w, int h) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = &pixels[static_cast<std::size_t>((y * w + x) * 4)];
            // The cast wraps at 256, so coordinates repeat in larger images: x = 300 is stored as
            // 44.
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
            p[3] = 255;
        }
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(ctx);
            auto* d = static_cast<std::uint8_t*>(data);
            // Appending keeps the result complete however many pieces arrive.
            bytes->insert(bytes->end(), d, d + size);
        },
        &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

} // namespace eng::test
