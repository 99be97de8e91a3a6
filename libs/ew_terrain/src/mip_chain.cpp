/*
 * Makes the smaller levels of an image by 2 x 2 averaging, each from the level before it, down to
 * 1 x 1. A chain is one byte buffer with its levels back to back, largest first, so a level is
 * found by adding up the sizes in front of it. Level 0 has to be in place first, and the source
 * rows of a level finished before its own rows are halved. A level can be made whole, split over
 * threads, or in row ranges by callers with workers of their own.
 */
#include "ew/terrain/mip_chain.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

#include "ew/terrain/byte_rounding.hpp"
#include "ew/terrain/precondition.hpp"

namespace ew::terrain {
namespace {

// A unit vector from averaged normal bytes; straight up when the average has no direction.
void renormalise(float& r, float& g, float& b) {
    const float x = r / 127.5f - 1.0f;
    const float y = g / 127.5f - 1.0f;
    const float z = b / 127.5f - 1.0f;
    const float length = std::sqrt(x * x + y * y + z * z);
    const float inverse = 1.0f / length;
    // Opposed normals can cancel out: bytes 127, 127, 128, 128 average to 127.5, which is 0 here.
    // Three such channels give length 0 and an infinite inverse, which must not reach the bytes.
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

// z of a unit vector in bytes (n x 0.5 + 0.5) x 255 whose x and y are the bytes r and g, as a
// byte value in float: 127.5 (z = 0) where x and y alone are already longer than one.
float rebuilt_z_byte(std::uint8_t r, std::uint8_t g) {
    const float x = float(r) / 127.5f - 1.0f;
    const float y = float(g) / 127.5f - 1.0f;
    return (std::sqrt(std::max(1.0f - x * x - y * y, 0.0f)) + 1.0f) * 127.5f;
}

// One level from the one before: 2 x 2 block averages (odd sides drop their last column or row).
template <MipTexels Texels>
void halve_rows(const std::uint8_t* src, std::uint32_t w, std::uint32_t h, std::uint8_t* dst,
                std::uint32_t nw, std::uint32_t first_row, std::uint32_t end_row) {
    constexpr std::uint32_t n = texel_bytes(Texels);
    for (std::uint32_t y = first_row; y < end_row; ++y) {
        // The min matters for a side of one row, where 2y + 1 would read past the image: row 0 is
        // then averaged with itself. With h = 5 the two new rows take rows 0-1 and 2-3, and row 4
        // is unused.
        const std::uint32_t y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (std::uint32_t x = 0; x < nw; ++x) {
            const std::uint32_t x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const std::uint8_t* p[4] = {
                src + (std::size_t(y0) * w + x0) * n, src + (std::size_t(y0) * w + x1) * n,
                src + (std::size_t(y1) * w + x0) * n, src + (std::size_t(y1) * w + x1) * n};
            float avg[4];
            for (std::uint32_t k = 0; k < n; ++k)
                avg[k] = float(p[0][k]) * 0.25f + float(p[1][k]) * 0.25f + float(p[2][k]) * 0.25f +
                         float(p[3][k]) * 0.25f;
            // z is rebuilt for each source before averaging, because the length of the averaged
            // vector corrects x and y. Two sources with x 0.6 and two with x 0 (y 0) average to x
            // 0.3, z 0.9, which renormalises to x 0.316.
            if constexpr (Texels == MipTexels::NormalXy) {
                avg[2] = rebuilt_z_byte(p[0][0], p[0][1]) * 0.25f + rebuilt_z_byte(p[1][0], p[1][1]) * 0.25f +
                         rebuilt_z_byte(p[2][0], p[2][1]) * 0.25f + rebuilt_z_byte(p[3][0], p[3][1]) * 0.25f;
            }
            if constexpr (Texels != MipTexels::Colour)
                renormalise(avg[0], avg[1], avg[2]);
            std::uint8_t* out = dst + (std::size_t(y) * nw + x) * n;
            for (std::uint32_t k = 0; k < n; ++k)
                out[k] = rounded_byte(avg[k]);
        }
    }
}

void halve_rows(const std::uint8_t* src, std::uint32_t w, std::uint32_t h, std::uint8_t* dst,
                std::uint32_t nw, std::uint32_t first_row, std::uint32_t end_row, MipTexels texels) {
    // The kind is chosen once for a range of rows, so the texel loops run without testing it.
    switch (texels) {
    case MipTexels::Colour:
        return halve_rows<MipTexels::Colour>(src, w, h, dst, nw, first_row, end_row);
    case MipTexels::Normal:
        return halve_rows<MipTexels::Normal>(src, w, h, dst, nw, first_row, end_row);
    case MipTexels::NormalXy:
        return halve_rows<MipTexels::NormalXy>(src, w, h, dst, nw, first_row, end_row);
    }
}

// Below this many rows a level is not worth a thread start.
constexpr std::uint32_t kRowsPerThreadAtLeast = 64;

} // namespace

// Sides halve rounding down and stop at 1, so the longer side decides: 5 x 3, 2 x 1, 1 x 1 is
// three levels.
std::uint32_t mip_level_count(std::uint32_t width, std::uint32_t height) {
    std::uint32_t levels = 1;
    for (std::uint32_t w = width, h = height; w > 1 || h > 1; ++levels) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return levels;
}

std::size_t mip_chain_size(std::uint32_t width, std::uint32_t height, MipTexels texels) {
    std::size_t total = 0;
    std::uint32_t w = width, h = height;
    for (;;) {
        // Widened before multiplying: 65536 x 65536 texels would wrap to 0 in 32 bits.
        total += std::size_t(w) * h * texel_bytes(texels);
        if (w == 1 && h == 1)
            return total;
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
}

// Level 0 must already fill the front of `chain`; the levels behind it are overwritten. Levels are
// made strictly one after another, and threads share only the rows within one.
void fill_mip_levels(std::span<std::uint8_t> chain, std::uint32_t width, std::uint32_t height,
                     MipTexels texels, std::uint32_t threads) {
    require(width >= 1 && height >= 1, "mip chain of an empty image");
    require(chain.size() == mip_chain_size(width, height, texels),
            "mip chain buffer is not the chain's size");
    const std::size_t n = texel_bytes(texels);
    std::size_t offset = 0;
    std::uint32_t w = width, h = height;
    while (w > 1 || h > 1) {
        const std::uint32_t nw = std::max(1u, w / 2), nh = std::max(1u, h / 2);
        const std::uint8_t* src = chain.data() + offset;
        std::uint8_t* dst = chain.data() + offset + std::size_t(w) * h * n;
        // A level of 200 rows gets at most 3 workers, one of 100 rows just the caller. The inner
        // max keeps the clamp's upper bound at 1 or more when `threads` is 0.
        const std::uint32_t workers = std::clamp(nh / kRowsPerThreadAtLeast, 1u, std::max(threads, 1u));
        if (workers == 1) {
            halve_rows(src, w, h, dst, nw, 0, nh, texels);
        } else {
            // Rounded up so that the bands cover every row: 200 rows on 3 workers give 67, 67 and
            // 66.
            const std::uint32_t per = nh / workers + (nh % workers != 0 ? 1u : 0u);
            std::vector<std::jthread> bands;
            bands.reserve(workers);
            std::uint32_t first = 0;
            try {
                // The lambda copies `first`, which changes while earlier bands run. It moves on
                // only after a thread has started, so when a start fails it still names the first
                // row without a band.
                for (; first < nh; first += per)
                    bands.emplace_back(
                        [=] { halve_rows(src, w, h, dst, nw, first, std::min(nh, first + per), texels); });
            } catch (const std::system_error&) {
                // No thread to spare: the calling thread halves the rows no band took.
                halve_rows(src, w, h, dst, nw, first, nh, texels);
            }
        } // the bands join before the next level reads this one
        offset += std::size_t(w) * h * n;
        w = nw;
        h = nh;
    }
}

// Writes only rows [first_row, end_row) of `level`, so workers may make different rows of a level
// at once. Rows 2y and 2y + 1 of the level before must be finished for each row y asked for.
void halve_level_rows(std::span<std::uint8_t> chain, std::uint32_t width, std::uint32_t height,
                      std::uint32_t level, std::uint32_t first_row, std::uint32_t end_row, MipTexels texels) {
    require(width >= 1 && height >= 1, "mip chain of an empty image");
    require(level >= 1 && level < mip_level_count(width, height), "a level the chain does not have");
    require(chain.size() == mip_chain_size(width, height, texels),
            "mip chain buffer is not the chain's size");
    const std::size_t n = texel_bytes(texels);
    std::size_t offset = 0;
    std::uint32_t w = width, h = height;
    // Stops at the source level, one before `level`. For level 2 of an 8 x 4 image it runs once:
    // the source is 4 x 2 at texel 32, and the result goes to texel 32 + 8 = 40.
    for (std::uint32_t k = 1; k < level; ++k) {
        offset += std::size_t(w) * h * n;
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    const std::uint32_t nw = std::max(1u, w / 2), nh = std::max(1u, h / 2);
    require(first_row <= end_row && end_row <= nh, "rows beyond the level");
    halve_rows(chain.data() + offset, w, h, chain.data() + offset + std::size_t(w) * h * n, nw, first_row,
               end_row, texels);
}

// Copies level 0 into a new buffer and fills the rest on the calling thread alone.
MipChain build_mip_chain(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> level0,
                         MipTexels texels) {
    require(width >= 1 && height >= 1, "mip chain of an empty image");
    require(level0.size() == std::size_t(width) * height * texel_bytes(texels),
            "mip chain level 0 is not width x height texels");
    MipChain chain;
    chain.bytes.resize(mip_chain_size(width, height, texels));
    std::copy(level0.begin(), level0.end(), chain.bytes.begin());
    fill_mip_levels(chain.bytes, width, height, texels, 1);
    chain.levels = mip_level_count(width, height);
    chain.texels = texels;
    return chain;
}

MapImage surface_map_image(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> level0,
                           MipTexels texels) {
    // The third field is true for colour texels only; both kinds of normal map leave it false.
    return MapImage{width, height, texels == MipTexels::Colour,
                    build_mip_chain(width, height, level0, texels)};
}

} // namespace ew::terrain
