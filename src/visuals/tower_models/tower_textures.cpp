#include "visuals/tower_models/tower_textures.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "ew/terrain/value_noise.hpp"

namespace ew {

namespace {

constexpr std::uint32_t side = 256;
constexpr float two_pi = 6.28318530717958647692f;

eng::ImageSampler tiling_sampler() {
    eng::ImageSampler s;
    s.address_u = eng::AddressMode::Repeat;
    s.address_v = eng::AddressMode::Repeat;
    return s;
}

std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::round(v * 255.0f), 0.0f, 255.0f));
}

eng::Image make_image(eng::ImageFormat format, const std::function<glm::vec3(std::uint32_t)>& texel) {
    eng::Image img{side, side, format, {}, tiling_sampler()};
    img.pixels.resize(static_cast<std::size_t>(side) * side * 4);
    for (std::uint32_t i = 0; i < side * side; ++i) {
        const glm::vec3 c = texel(i);
        img.pixels[4 * i + 0] = to_byte(c.r);
        img.pixels[4 * i + 1] = to_byte(c.g);
        img.pixels[4 * i + 2] = to_byte(c.b);
        img.pixels[4 * i + 3] = 255;
    }
    return img;
}

float fract(float x) {
    return x - std::floor(x);
}

// Height (0 low, 1 high) and colour of each generated surface at (u, v) in [0, 1).
struct Surface {
    std::function<float(float, float)> height;
    std::function<glm::vec3(float, float, float)> colour; // (u, v, height)
    float bump;                                           // normal-map strength
};

Surface surface_of(SurfaceKind kind) {
    static constexpr std::uint32_t grain_seeds[] = {11, 12, 13};
    static constexpr std::uint32_t coarse_seeds[] = {21, 22};
    switch (kind) {
    case SurfaceKind::bricks:
        return {[](float u, float v) {
                    const float row = std::floor(v * 8.0f);
                    const float bu = fract(u * 4.0f + (std::fmod(row, 2.0f) == 1.0f ? 0.5f : 0.0f));
                    const float bv = fract(v * 8.0f);
                    const float mortar =
                        std::min(std::min(bu, 1.0f - bu) * 4.0f, std::min(bv, 1.0f - bv) * 2.0f);
                    return std::clamp(mortar * 6.0f, 0.0f, 1.0f) *
                           (0.85f + 0.15f * tiling_fbm(u, v, 8, grain_seeds));
                },
                [](float u, float v, float h) {
                    const float n = tiling_fbm(u, v, 4, coarse_seeds);
                    return glm::mix(glm::vec3(0.32f, 0.3f, 0.28f),
                                    glm::vec3(0.62f + 0.1f * n, 0.6f + 0.08f * n, 0.56f), h);
                },
                3.0f};
    case SurfaceKind::cracked_stone:
        return {[](float u, float v) {
                    const float n = tiling_fbm(u, v, 6, grain_seeds);
                    const float crack = std::abs(2.0f * tiling_fbm(u, v, 3, coarse_seeds) - 1.0f);
                    return std::clamp(crack * 8.0f, 0.0f, 1.0f) * (0.8f + 0.2f * n);
                },
                [](float, float, float h) { return glm::vec3(0.36f, 0.35f, 0.33f) + 0.2f * h; }, 2.5f};
    case SurfaceKind::wood_grain:
    case SurfaceKind::wood:
        return {[](float u, float v) {
                    const float warp = tiling_fbm(u, v, 4, coarse_seeds);
                    return 0.5f + 0.5f * std::sin((u * 24.0f + warp * 3.0f) * two_pi / 4.0f);
                },
                [kind](float, float, float h) {
                    const glm::vec3 dark = kind == SurfaceKind::wood ? glm::vec3(0.36f, 0.22f, 0.12f)
                                                                     : glm::vec3(0.3f, 0.21f, 0.14f);
                    return glm::mix(dark, dark * 1.6f, h);
                },
                1.5f};
    case SurfaceKind::planks:
        return {[](float u, float v) {
                    const float board = fract(u * 5.0f);
                    const float gap = std::clamp(std::min(board, 1.0f - board) * 40.0f, 0.0f, 1.0f);
                    return gap * (0.8f + 0.2f * tiling_fbm(u * 5.0f, v, 8, grain_seeds));
                },
                [](float u, float, float h) {
                    const float shade = 0.85f + 0.15f * std::sin(std::floor(u * 5.0f) * 2.3f);
                    return glm::vec3(0.42f, 0.34f, 0.26f) * shade * (0.5f + 0.5f * h);
                },
                2.0f};
    case SurfaceKind::shingles:
        return {[](float u, float v) {
                    const float row = std::floor(v * 8.0f);
                    const float su = fract(u * 6.0f + (std::fmod(row, 2.0f) == 1.0f ? 0.5f : 0.0f));
                    const float sv = fract(v * 8.0f);
                    const float round = 1.0f - std::pow(std::abs(2.0f * su - 1.0f), 2.0f) * 0.5f;
                    return std::clamp((round - sv) * 4.0f, 0.0f, 1.0f);
                },
                [](float, float, float h) {
                    return glm::mix(glm::vec3(0.2f, 0.12f, 0.1f), glm::vec3(0.5f, 0.28f, 0.22f), h);
                },
                2.5f};
    case SurfaceKind::metal:
        break;
    }
    return {[](float u, float v) {
                const float n = tiling_fbm(u, v, 16, grain_seeds);
                const float pit = tiling_fbm(u, v, 8, coarse_seeds) > 0.72f ? 0.4f : 1.0f;
                return n * pit;
            },
            [](float, float, float h) { return glm::vec3(0.55f + 0.3f * h); }, 1.0f};
}

TextureSet generate_set(const Surface& s) {
    std::vector<float> height(side * side);
    for (std::uint32_t i = 0; i < side * side; ++i)
        height[i] = s.height(static_cast<float>(i % side) / side, static_cast<float>(i / side) / side);
    auto h = [&](std::uint32_t x, std::uint32_t y) { return height[(y % side) * side + (x % side)]; };
    TextureSet set;
    set.diffuse = make_image(eng::ImageFormat::Rgba8Srgb, [&](std::uint32_t i) {
        return s.colour(static_cast<float>(i % side) / side, static_cast<float>(i / side) / side, height[i]);
    });
    set.normal = make_image(eng::ImageFormat::Rgba8Unorm, [&](std::uint32_t i) {
        const std::uint32_t x = i % side;
        const std::uint32_t y = i / side;
        const float dx = h(x + 1, y) - h(x + side - 1, y);
        const float dy = h(x, y + 1) - h(x, y + side - 1);
        const glm::vec3 n = glm::normalize(glm::vec3(-dx * s.bump, -dy * s.bump, 1.0f));
        return n * 0.5f + 0.5f;
    });
    return set;
}

std::optional<eng::Image> read_image(const std::filesystem::path& path, bool srgb) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto img = eng::decode_image(bytes, eng::ImageDecodeSettings{srgb, tiling_sampler()});
    if (!img.ok())
        return std::nullopt;
    return std::move(img).value();
}

float uv_of(std::uint32_t i, bool row) {
    return static_cast<float>(row ? i / side : i % side) / static_cast<float>(side);
}

} // namespace

float tiling_fbm(float u, float v, float frequency, std::span<const std::uint32_t> seeds) {
    float sum = 0.0f;
    float weights = 0.0f;
    float f = frequency;
    float w = 0.5f;
    for (const std::uint32_t seed : seeds) {
        sum += terrain::value_noise(u * f, v * f, static_cast<std::int32_t>(f), seed) * w;
        weights += w;
        f *= 2.0f;
        w *= 0.5f;
    }
    return weights > 0.0f ? sum / weights : 0.0f;
}

TextureSet make_texture_set(SurfaceKind kind) {
    return generate_set(surface_of(kind));
}

TextureSet load_texture_set(const std::optional<std::filesystem::path>& assets, std::string_view folder,
                            std::string_view name, SurfaceKind kind, const eng::Log& log) {
    if (assets) {
        const std::filesystem::path base = *assets / "textures" / folder;
        auto diffuse = read_image(base / (std::string(name) + "_diff.jpg"), true);
        auto normal = read_image(base / (std::string(name) + "_nor.jpg"), false);
        if (diffuse && normal)
            return TextureSet{std::move(*diffuse), std::move(*normal)};
    }
    log.warn("Texture set " + std::string(folder) + "/" + std::string(name) +
             " not found; using the procedural one");
    return make_texture_set(kind);
}

glm::vec3 vein_texel(std::uint32_t i) {
    static constexpr std::uint32_t coarse_seeds[] = {401, 502, 603, 704};
    static constexpr std::uint32_t fine_seeds[] = {409, 510, 611};
    static constexpr std::uint32_t base_seeds[] = {419, 520, 621};
    const float u = uv_of(i, false);
    const float v = uv_of(i, true);
    const float coarse = tiling_fbm(u, v, 3, coarse_seeds);
    const float fine = tiling_fbm(u, v, 9, fine_seeds);
    const float base = tiling_fbm(u, v, 2, base_seeds);
    const float r = std::pow(1.0f - std::abs(2.0f * coarse - 1.0f), 7.0f);
    const float t = std::pow(1.0f - std::abs(2.0f * fine - 1.0f), 10.0f);
    return glm::vec3(0.3f + 0.25f * base + 0.55f * r + 0.25f * t);
}

glm::vec3 banner_texel(std::uint32_t i, glm::vec3 tint) {
    static constexpr std::uint32_t fold_seeds[] = {451, 552};
    static constexpr std::uint32_t grain_seeds[] = {457, 558, 659};
    static constexpr std::uint32_t hem_seeds[] = {461, 562};
    const float u = uv_of(i, false);
    const float v = uv_of(i, true);
    const float m = std::min(u, 1.0f - u);
    bool hem = v < 0.07f || m < 0.07f;
    glm::vec3 texel(0.0f);
    if (!hem) {
        const float folds = tiling_fbm(u, v, 2, fold_seeds);
        const float grain = tiling_fbm(u, v, 8, grain_seeds);
        const float weave = 0.92f + 0.08f * std::sin(180.0f * u) * std::sin(180.0f * v);
        const float fold = 0.85f + 0.15f * std::sin((0.6f * folds + 3.0f * u) * two_pi);
        const float b = weave * fold * (0.9f + 0.1f * grain) * (1.0f - 0.25f * v);
        texel = tint * b;
        hem = v > 0.1f && m > 0.1f && m < 0.12f; // a trim stripe inside each side hem
    }
    if (hem) {
        const float b = 0.8f + 0.2f * tiling_fbm(u, v, 16, hem_seeds);
        texel = glm::vec3(0.8f * b, 0.6f * b, 0.24f * b);
    }
    return texel;
}

eng::Image make_vein_texture() {
    return make_image(eng::ImageFormat::Rgba8Srgb, vein_texel);
}

eng::Image make_banner_texture(glm::vec3 tint) {
    return make_image(eng::ImageFormat::Rgba8Srgb, [tint](std::uint32_t i) { return banner_texel(i, tint); });
}

eng::Image make_marble_texture() {
    static constexpr std::uint32_t seeds[] = {31, 32, 33};
    return make_image(eng::ImageFormat::Rgba8Srgb, [](std::uint32_t i) {
        const float u = uv_of(i, false);
        const float v = uv_of(i, true);
        const float band =
            0.5f + 0.5f * std::sin((2.0f * u + v + 1.5f * tiling_fbm(u, v, 4, seeds)) * two_pi);
        return glm::vec3(0.55f + 0.45f * std::pow(band, 3.0f));
    });
}

eng::Image make_swirl_texture() {
    static constexpr std::uint32_t twist_seeds[] = {951, 952, 953, 954};
    static constexpr std::uint32_t grain_seeds[] = {957, 958, 959};
    return make_image(eng::ImageFormat::Rgba8Srgb, [](std::uint32_t i) {
        const float dx = uv_of(i, false) - 0.5f;
        const float dy = uv_of(i, true) - 0.5f;
        const float r = 2.0f * std::sqrt(dx * dx + dy * dy);
        if (r > 1.0f)
            return glm::vec3(0.0f);
        const float a = std::atan2(dy, dx);
        const float twist = tiling_fbm(uv_of(i, false), uv_of(i, true), 4, twist_seeds);
        const float grain = tiling_fbm(uv_of(i, false), uv_of(i, true), 14, grain_seeds);
        // Five arms twisted by the radius, fading in from the bright core and out to the rim.
        const float arm = std::pow(0.5f + 0.5f * std::sin(5.0f * a + 9.0f * r + 4.8f * twist), 2.2f);
        const float core = 0.9f * std::pow(1.0f - r, 6.0f);
        const float arms = std::min(6.0f * r, 1.0f) * std::pow(1.0f - r, 0.6f) *
                           (0.85f * arm + 0.56f * grain * grain * grain);
        return glm::vec3(std::min(core + arms, 1.0f));
    });
}

eng::Image make_rune_texture() {
    // Eight by eight cells, each carrying two or three strokes picked by a hash of the cell.
    return make_image(eng::ImageFormat::Rgba8Srgb, [](std::uint32_t i) {
        const float u = uv_of(i, false) * 8.0f;
        const float v = uv_of(i, true) * 8.0f;
        const auto cell =
            static_cast<std::uint32_t>(std::floor(u)) * 8u + static_cast<std::uint32_t>(std::floor(v));
        const float x = fract(u) - 0.5f;
        const float y = fract(v) - 0.5f;
        std::uint32_t h = (cell + 1u) * 0x9E3779B9u;
        float ink = 0.0f;
        for (int s = 0; s < 3; ++s) {
            h ^= h >> 15;
            h *= 0x2C1B3C6Du;
            const float angle = static_cast<float>(h & 0xFF) / 255.0f * 3.14159265f;
            const float offset = (static_cast<float>((h >> 8) & 0xFF) / 255.0f - 0.5f) * 0.4f;
            const float d = std::abs(x * std::sin(angle) - y * std::cos(angle) - offset);
            const bool inside = std::abs(x) < 0.3f && std::abs(y) < 0.34f;
            if (inside && d < 0.045f)
                ink = 1.0f;
        }
        return glm::vec3(ink);
    });
}

} // namespace ew
