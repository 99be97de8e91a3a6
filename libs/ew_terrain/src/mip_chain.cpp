#include "ew/terrain/mip_chain.hpp"

#include <algorithm>
#include <cmath>

#include "ew/core/arith.hpp"
#include "ew/terrain/precondition.hpp"

namespace ew::terrain {
namespace {

std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(round_sat<std::int32_t>(v), 0, 255));
}

// A unit vector from averaged normal bytes; straight up when the average has no direction.
void renormalise(float& r, float& g, float& b) {
    const float x = r / 127.5f - 1.0f;
    const float y = g / 127.5f - 1.0f;
    const float z = b / 127.5f - 1.0f;
    const float length = std::sqrt(x * x + y * y + z * z);
    const float inverse = 1.0f / length;
    if (length == 0.0f || !(std::isfinite(inverse) && inverse > 0.0f)) {
        r = 127.5f;
        g = 127.5f;
        b = 255.0f;
        return;
    }
    r = (x * inverse * 0.5f + 0.5f) * 255.0f;
    g = (y * inverse * 0.5f + 0.5f) * 255.0f;
    b = (z * inverse * 0.5f + 0.5f) * 255.0f;
}

} // namespace

MipChain build_mip_chain(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> level0,
                         bool normal_map) {
    require(width >= 1 && height >= 1, "mip chain of an empty image");
    require(level0.size() == std::size_t(width) * height * 4, "mip chain level 0 is not width x height RGBA");
    MipChain chain;
    chain.bytes.assign(level0.begin(), level0.end());
    chain.levels = 1;
    std::size_t offset = 0;
    std::uint32_t w = width, h = height;
    std::vector<std::uint8_t> next;
    while (w > 1 || h > 1) {
        const std::uint32_t nw = std::max(1u, w / 2), nh = std::max(1u, h / 2);
        next.assign(std::size_t(nw) * nh * 4, 0);
        const std::uint8_t* src = chain.bytes.data() + offset;
        for (std::uint32_t y = 0; y < nh; ++y) {
            const std::uint32_t y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (std::uint32_t x = 0; x < nw; ++x) {
                const std::uint32_t x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const std::uint8_t* p[4] = {
                    src + (std::size_t(y0) * w + x0) * 4, src + (std::size_t(y0) * w + x1) * 4,
                    src + (std::size_t(y1) * w + x0) * 4, src + (std::size_t(y1) * w + x1) * 4};
                float avg[4];
                for (int k = 0; k < 4; ++k)
                    avg[k] = float(p[0][k]) * 0.25f + float(p[1][k]) * 0.25f + float(p[2][k]) * 0.25f +
                             float(p[3][k]) * 0.25f;
                if (normal_map)
                    renormalise(avg[0], avg[1], avg[2]);
                std::uint8_t* out = next.data() + (std::size_t(y) * nw + x) * 4;
                for (int k = 0; k < 4; ++k)
                    out[k] = to_byte(avg[k]);
            }
        }
        offset = chain.bytes.size();
        chain.bytes.insert(chain.bytes.end(), next.begin(), next.end());
        ++chain.levels;
        w = nw;
        h = nh;
    }
    return chain;
}

MapImage surface_map_image(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> level0,
                           bool srgb) {
    return MapImage{width, height, srgb, build_mip_chain(width, height, level0, !srgb)};
}

} // namespace ew::terrain
