#include "ew/terrain/surface_maps.hpp"

#include <algorithm>
#include <cmath>

#include "alongside.hpp"
#include "band_runner.hpp"
#include "banded_mip_levels.hpp"
#include "ew/core/arith.hpp"
#include "ew/terrain/byte_rounding.hpp"
#include "ew/terrain/texel_shading.hpp"
#include "map_buffer.hpp"

namespace ew::terrain {
namespace {

std::uint32_t map_side(float size) {
    return std::min(trunc_sat<std::uint32_t>(size * kTexelsPerUnit), kMaxMapSide);
}

std::uint8_t unit_byte(float v) {
    return rounded_byte(v * 255.0f);
}

} // namespace

SurfaceMapGeometry surface_map_geometry(const TerrainShape& shape) {
    SurfaceMapGeometry g;
    g.min_x = -kMapMargin - shape.half_width;
    g.min_z = -kMapMargin - shape.half_depth;
    g.size_x = 2.0f * (shape.half_width + kMapMargin);
    g.size_z = 2.0f * (shape.half_depth + kMapMargin);
    g.width = map_side(g.size_x);
    g.rows = map_side(g.size_z);
    return g;
}

std::uint8_t srgb_byte(float v) {
    const float c = clamp_f(v, 0.0f, 1.0f);
    const float encoded = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return unit_byte(encoded);
}

namespace {

// The pass that writes the normal map's rows into `out`, which must hold them by the time the
// pass starts. `out` is level 0 alone, or with `levels` the whole chain, whose smaller levels the
// workers then make as they go.
RowPass normal_pass(std::span<const float> relief, const SurfaceMapGeometry& geometry, BakeControl control,
                    std::vector<std::uint8_t>& out, const BandedMipLevels* levels = nullptr) {
    const std::uint32_t w = geometry.width, rows = geometry.rows;
    const float spacing = geometry.size_x / static_cast<float>(w);
    const auto normal_row = [relief, w, rows, spacing, &out, levels](std::uint32_t r) {
        const auto R = [&](std::uint32_t row, std::uint32_t c) { return relief[std::size_t(row) * w + c]; };
        const std::uint32_t up = r == 0 ? 0 : r - 1;
        const std::uint32_t down = std::min(r + 1, rows - 1);
        for (std::uint32_t c = 0; c < w; ++c) {
            const std::uint32_t left = c == 0 ? 0 : c - 1;
            const std::uint32_t right = std::min(c + 1, w - 1);
            // At the edges the difference spans one texel but is still divided by two spacings.
            const float nx = (R(r, right) - R(r, left)) / (2.0f * spacing) * 0.01f * -2.2f;
            const float nz = (R(down, c) - R(up, c)) / (2.0f * spacing) * 0.01f * -2.2f;
            const float length = std::sqrt(nx * nx + nz * nz + 1.0f);
            // x and y of the unit normal; its z, 1 / length, is rebuilt from them by the shader.
            std::uint8_t* texel = out.data() + (std::size_t(r) * w + c) * 2;
            texel[0] = unit_byte((nx / length) * 0.5f + 0.5f);
            texel[1] = unit_byte((nz / length) * 0.5f + 0.5f);
        }
        if (levels)
            levels->after_row(r, out, MipTexels::NormalXy);
    };
    // Counting finished rows rather than row indices keeps the bar moving forward however the
    // workers interleave; on one thread it is the same as "after row r, every 64th".
    const auto row_done = [control, rows](std::uint32_t done) {
        if ((done - 1) % 64 == 0)
            raise_progress(control.progress, normal_pass_progress(done - 1, rows));
    };
    return RowPass{normal_row, row_done};
}

} // namespace

Result<std::vector<std::uint8_t>, BakeError> normal_map_bytes(const std::vector<float>& relief,
                                                              const SurfaceMapGeometry& geometry,
                                                              BakeControl control, std::uint32_t threads) {
    std::vector<std::uint8_t> bytes(
        std::size_t(geometry.width) * geometry.rows * texel_bytes(MipTexels::NormalXy), 0);
    const RowPass pass = normal_pass(relief, geometry, control, bytes);
    EW_TRY(run_rows_in_bands(geometry.rows, threads, control, pass.row_job, pass.row_done));
    return bytes;
}

Result<SurfaceMaps, BakeError> bake_surface_maps(const TerrainShape& shape, const ThemePalette& palette,
                                                 std::string_view theme, BakeControl control,
                                                 std::uint32_t threads) {
    return bake_surface_maps_over(surface_map_geometry(shape), shape, palette, theme, control, threads);
}

Result<SurfaceMaps, BakeError> bake_surface_maps_over(const SurfaceMapGeometry& geometry,
                                                      const TerrainShape& shape, const ThemePalette& palette,
                                                      std::string_view theme, BakeControl control,
                                                      std::uint32_t threads) {
    const std::uint32_t w = geometry.width, rows = geometry.rows;
    const bool finite = std::isfinite(geometry.min_x) && std::isfinite(geometry.min_z) &&
                        std::isfinite(geometry.size_x) && std::isfinite(geometry.size_z);
    if (!finite)
        return err(
            BakeError{BakeErrorKind::BadRectangle, "terrain bake: the covered rectangle is not finite"});
    if (w == 0 || rows == 0)
        return err(BakeError{BakeErrorKind::EmptyMap, "terrain bake: the map would have " +
                                                          std::to_string(w) + " x " + std::to_string(rows) +
                                                          " texels"});
    const TexelOptions options = texel_options(theme, palette);
    const GroundColors colors = ground_colors(palette);
    const std::size_t texels = std::size_t(w) * rows;
    // Each map is baked straight into level 0 of its whole mip chain and the smaller levels are
    // filled in place: the bake touches every byte of fresh memory once, never copying a map.
    const std::size_t chain_bytes = mip_chain_size(w, rows);
    // A chain's zero-fill is one thread's work however many the bake has, so the colour chain is
    // filled beside the glow chain and the relief field; the relief field skips it, the colour
    // pass writing every value before the normal pass reads any.
    std::vector<std::uint8_t> color, glow;
    std::unique_ptr<float[]> relief;
    EW_TRY(run_alongside(
        threads,
        [&] {
            relief = unfilled_map_buffer<float>(texels);
            glow = zeroed_map_buffer<std::uint8_t>(palette.glow ? chain_bytes : 0, threads);
        },
        [&]() -> Result<Unit, BakeError> {
            color = zeroed_map_buffer<std::uint8_t>(chain_bytes, threads);
            return Unit{};
        }));

    const BandedMipLevels mips = banded_mip_levels(w, rows, kRowsPerBlock);

    const float fw = static_cast<float>(w), fr = static_cast<float>(rows);
    const auto bake_row = [&](std::uint32_t r) {
        const float z = (static_cast<float>(r) + 0.5f) / fr * geometry.size_z + geometry.min_z;
        for (std::uint32_t c = 0; c < w; ++c) {
            const float x = (static_cast<float>(c) + 0.5f) / fw * geometry.size_x + geometry.min_x;
            const TexelSample s = bake_texel(shape, x, z, colors, options);
            const std::size_t i = std::size_t(r) * w + c;
            if (!glow.empty()) {
                const std::uint8_t g = srgb_byte(s.glow_amount);
                glow[i * 4 + 0] = g;
                glow[i * 4 + 1] = g;
                glow[i * 4 + 2] = g;
                glow[i * 4 + 3] = 255;
            }
            color[i * 4 + 0] = srgb_byte(s.color.r);
            color[i * 4 + 1] = srgb_byte(s.color.g);
            color[i * 4 + 2] = srgb_byte(s.color.b);
            color[i * 4 + 3] = 255;
            relief[i] = s.relief;
        }
        if (!glow.empty())
            mips.after_row(r, glow, MipTexels::Colour);
        mips.after_row(r, color, MipTexels::Colour);
    };
    // The few mip rows no block could make are made by the worker that ends a map's last block.
    const RowPass colour_pass{bake_row, worker_row_progress(control, rows), [&] {
                                  if (!glow.empty())
                                      mips.straddling_rows(glow, MipTexels::Colour);
                                  mips.straddling_rows(color, MipTexels::Colour);
                              }};
    std::vector<std::uint8_t> normals;
    RowPass normals_pass = normal_pass({relief.get(), texels}, geometry, control, normals, &mips);
    normals_pass.after_last = [&] { mips.straddling_rows(normals, MipTexels::NormalXy); };
    // The normal map's memory is faulted in by one worker while the others start on the colour
    // rows, and the normal rows start wherever the colour rows around them are done: no worker
    // waits for the last colour rows to end.
    EW_TRY(run_two_passes(rows, threads, control, colour_pass, normals_pass, [&] {
        normals = zeroed_map_buffer<std::uint8_t>(mip_chain_size(w, rows, MipTexels::NormalXy), 1);
    }));
    relief.reset();

    const auto image = [&](std::vector<std::uint8_t>& chain, MipTexels texels) {
        return MapImage{w, rows, texels == MipTexels::Colour,
                        MipChain{std::move(chain), mips.levels, texels}};
    };
    SurfaceMaps maps;
    if (!glow.empty())
        maps.glow_map = image(glow, MipTexels::Colour);
    maps.color_map = image(color, MipTexels::Colour);
    maps.normal_map = image(normals, MipTexels::NormalXy);
    maps.origin = {geometry.min_x, geometry.min_z};
    maps.size = {geometry.size_x, geometry.size_z};
    return maps;
}

} // namespace ew::terrain
