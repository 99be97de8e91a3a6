// A contact sheet for a person to look at: every shipped icon on a dark and on a light panel,
// written to the test output folder as "shipped_icons.png".

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "eng/assets/image.hpp"
#include "eng/render/image.hpp"
#include "engine_loading.hpp"
#include "shipped_names.hpp"

namespace {

using namespace eng;

std::string output_file() {
    std::filesystem::create_directories(EW_TEST_OUTPUT_DIR);
    return std::string(EW_TEST_OUTPUT_DIR) + "/shipped_icons.png";
}

// The game's panel colours (dark) and a parchment tone (light), 8-bit sRGB.
constexpr std::uint8_t kDarkPanel[3] = {33, 28, 25};
constexpr std::uint8_t kLightPanel[3] = {226, 214, 190};

TEST(ShippedIconSheet, EveryIconOnADarkAndALightPanel) {
    const auto names = ew::test::icon_names(ew::test::shipped_config());
    std::vector<std::string> files;
    for (const auto& n : names)
        files.push_back(ew::test::icon_file(n));
    ew::test::EngineLoading loading(ew::test::asset_root());
    std::vector<Handle<Image>> handles;
    const auto missing = loading.load_all<Image>(files, &handles);
    EXPECT_TRUE(missing.empty()) << "did not load: " << ew::test::joined(missing);

    // Each icon twice, dark panel left and light panel right, in columns of pairs.
    constexpr std::uint32_t kCell = 136, kColumns = 8;
    const std::uint32_t rows = static_cast<std::uint32_t>((names.size() + kColumns - 1) / kColumns);
    const std::uint32_t width = kColumns * 2 * kCell, height = rows * kCell;
    std::vector<std::uint8_t> sheet(std::size_t(width) * height * 4, 255);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Image* icon = loading.get(handles[i]);
        const std::uint32_t cx = static_cast<std::uint32_t>(i % kColumns) * 2 * kCell;
        const std::uint32_t cy = static_cast<std::uint32_t>(i / kColumns) * kCell;
        for (int panel = 0; panel < 2; ++panel) {
            const std::uint8_t* bg = panel == 0 ? kDarkPanel : kLightPanel;
            for (std::uint32_t y = 0; y < kCell; ++y)
                for (std::uint32_t x = 0; x < kCell; ++x) {
                    std::uint8_t* px = &sheet[((cy + y) * width + cx + panel * kCell + x) * 4];
                    float rgb[3] = {float(bg[0]), float(bg[1]), float(bg[2])};
                    const std::uint32_t ix = x - 4, iy = y - 4;
                    if (icon && x >= 4 && y >= 4 && ix < icon->width && iy < icon->height) {
                        const std::uint8_t* src = &icon->pixels[(iy * icon->width + ix) * 4];
                        const float a = src[3] / 255.0f;
                        for (int c = 0; c < 3; ++c)
                            rgb[c] = rgb[c] * (1.0f - a) + src[c] * a;
                    }
                    for (int c = 0; c < 3; ++c)
                        px[c] = static_cast<std::uint8_t>(rgb[c] + 0.5f);
                    px[3] = 255;
                }
        }
    }
    EXPECT_TRUE(write_png(output_file(), width, height, sheet).ok());
}

} // namespace

namespace {

// Light of an sRGB pixel, 0..1.
float luma(const std::uint8_t* px) {
    return (0.3f * px[0] + 0.59f * px[1] + 0.11f * px[2]) / 255.0f;
}

TEST(ShippedIcons, EachIsASquareGlyphWithADarkRimAndALightFill) {
    const auto names = ew::test::icon_names(ew::test::shipped_config());
    EXPECT_EQ(names.size(), 40u + 8u + 26u + 7u);
    std::vector<std::string> files;
    for (const auto& n : names)
        files.push_back(ew::test::icon_file(n));
    ew::test::EngineLoading loading(ew::test::asset_root());
    std::vector<eng::Handle<eng::Image>> handles;
    EXPECT_TRUE(loading.load_all<eng::Image>(files, &handles).empty());
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const eng::Image* img = loading.get(handles[i]);
        ASSERT_NE(img, nullptr);
        ASSERT_EQ(img->width, 128u);
        ASSERT_EQ(img->height, 128u);
        // Transparent round the edge, so the panel shows through.
        for (std::uint32_t k = 0; k < 128; ++k) {
            EXPECT_EQ(img->pixels[k * 4 + 3], 0) << "top row";
            EXPECT_EQ(img->pixels[((127 * 128) + k) * 4 + 3], 0) << "bottom row";
        }
        // The rim reads on a light panel and the fill on a dark one: both must be there in
        // good measure.
        int dark = 0, light = 0;
        for (std::size_t p = 0; p < img->pixels.size(); p += 4) {
            if (img->pixels[p + 3] < 250)
                continue;
            const float l = luma(&img->pixels[p]);
            dark += l < 0.15f;
            light += l > 0.4f;
        }
        EXPECT_GT(dark, 300) << "no dark outline";
        EXPECT_GT(light, 300) << "no light fill";
    }
}

} // namespace
