// Colour conversions and the checks on image descriptions.

#include <gtest/gtest.h>

#include "eng/render/color.hpp"
#include "eng/render/image.hpp"

using namespace eng;

TEST(Color, SrgbRoundTripsAndKnownValues) {
    struct Case {
        float srgb, linear;
    };
    // 0.04045 is where the sRGB curve passes from its straight part to its power part: 0.04045 /
    // 12.92 = 0.0031308. Both sides of the join are covered, with 0.2 and 0.5 on the power part.
    const Case cases[] = {
        {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.21404114f}, {0.04045f, 0.0031308f}, {0.2f, 0.033104762f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(srgb_to_linear(c.srgb), c.linear, 1e-6f) << c.srgb;
        EXPECT_NEAR(linear_to_srgb(c.linear), c.srgb, 1e-5f) << c.linear;
    }
    // Alpha is never converted; HDR values stay monotonic.
    EXPECT_EQ(Color::srgb(0.5f, 0.5f, 0.5f, 0.5f).a, 0.5f);
    EXPECT_GT(linear_to_srgb(4.0f), linear_to_srgb(2.0f));
    // Bytes are scaled by 1/255 before conversion: 0x5E is 94, 94 / 255 = 0.3686, which is 0.1119
    // in linear light.
    const Color rock = Color::srgb_u8(0x5E, 0x51, 0x44);
    EXPECT_NEAR(rock.r, 0.1119f, 1e-4f);
    EXPECT_NEAR(rock.g, 0.0823f, 1e-4f);
    EXPECT_NEAR(rock.b, 0.0578f, 1e-4f);
}

TEST(Color, DarkerLowersLuminanceKeepingHueAndAlpha) {
    struct Case {
        const char* name;
        Color in;
        float amount;
        Color out;
    };
    const Case cases[] = {
        {"grey loses exactly the amount", Color::linear(0.21404114f, 0.21404114f, 0.21404114f, 0.5f), 0.05f,
         Color::linear(0.16404114f, 0.16404114f, 0.16404114f, 0.5f)},
        {"never below black", Color::linear(0.02f, 0.01f, 0.0f), 0.5f, Color::linear(0.0f, 0.0f, 0.0f)},
        {"black stays black", Color::black(), 0.1f, Color::black()},
        {"bright channels clamp to 1", Color::linear(3.0f, 0.0f, 0.0f), 0.0f,
         Color::linear(1.0f, 0.0f, 0.0f)},
    };
    // A grey's luminance equals its channel value, so 0.2140 less 0.05 gives 0.1640. An amount
    // above the luminance ends at black rather than at negative channels, and the upper clamp
    // applies even when the amount is 0.
    for (const Case& c : cases) {
        const Color d = darker(c.in, c.amount);
        EXPECT_NEAR(d.r, c.out.r, 1e-6f) << c.name;
        EXPECT_NEAR(d.g, c.out.g, 1e-6f) << c.name;
        EXPECT_NEAR(d.b, c.out.b, 1e-6f) << c.name;
        EXPECT_EQ(d.a, c.out.a) << c.name;
    }
    // Hue is kept: the channels keep their ratios.
    const Color warm = darker(Color::linear(0.8f, 0.4f, 0.2f), 0.1f);
    // Taking 0.1 off each channel would give 0.7 / 0.3 = 2.33 here; scaling all three by one
    // factor keeps 0.8 / 0.4 = 2.
    EXPECT_NEAR(warm.r / warm.g, 2.0f, 1e-5f);
}

TEST(TextureData, ValidationOfSizesLevelsAndBytes) {
    // The byte count is passed apart from the sizes so that a case can make them disagree. The
    // format stays at its default, which the cases count as four bytes a texel.
    auto image = [](std::uint32_t w, std::uint32_t h, std::uint32_t layers, std::uint32_t levels,
                    std::size_t bytes, TextureDimension dim) {
        TextureData i;
        i.width = w;
        i.height = h;
        i.layers = layers;
        i.mip_levels = levels;
        i.dimension = dim;
        i.data.resize(bytes);
        return i;
    };
    using D = TextureDimension;
    struct Case {
        const char* name;
        TextureData img;
        bool ok;
    };
    // A full 4 × 2 chain: 4×2, 2×1, 1×1 texels.
    const std::size_t chain = (8 + 2 + 1) * 4;
    // The chain is 44 bytes and its first level 32. The failing cases try to break one rule at a
    // time: a fourth level comes with 4 more bytes but 4 × 2 already ends at 1 × 1 after three,
    // and 64 bytes do fit two layers, which a D2 image may not have.
    const Case cases[] = {
        {"single level", image(4, 2, 1, 1, 32, D::D2), true},
        {"full chain", image(4, 2, 1, 3, chain, D::D2), true},
        {"three-layer array with chains", image(4, 2, 3, 3, chain * 3, D::D2Array), true},
        {"one level too many", image(4, 2, 1, 4, chain + 4, D::D2), false},
        {"missing bytes", image(4, 2, 1, 3, chain - 1, D::D2), false},
        {"extra bytes", image(4, 2, 1, 1, 33, D::D2), false},
        {"zero width", image(0, 2, 1, 1, 0, D::D2), false},
        {"2-D with layers", image(4, 2, 2, 1, 64, D::D2), false},
        {"no levels", image(4, 2, 1, 0, 0, D::D2), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(validate_texture(c.img).ok(), c.ok) << c.name;
    EXPECT_EQ(mip_chain_bytes(4, 2, 3), chain);
    // Two channels a texel: the same chain in half the bytes.
    const auto two_channel = [&](std::size_t bytes) {
        TextureData t = image(4, 2, 1, 3, bytes, D::D2);
        t.format = ImageFormat::Rg8Unorm;
        return t;
    };
    EXPECT_EQ(texel_bytes(ImageFormat::Rg8Unorm), 2u);
    EXPECT_EQ(texel_bytes(ImageFormat::Rgba8Unorm), 4u);
    // The last argument is the bytes per texel; the call above leaves it out and gets four.
    EXPECT_EQ(mip_chain_bytes(4, 2, 3, 2), chain / 2);
    EXPECT_TRUE(validate_texture(two_channel(chain / 2)).ok());
    // 44 bytes fit the same chain in Rgba8Unorm but are twice the 22 needed here, so the size
    // check has to follow the format.
    EXPECT_FALSE(validate_texture(two_channel(chain)).ok()) << "four bytes a texel";
}
