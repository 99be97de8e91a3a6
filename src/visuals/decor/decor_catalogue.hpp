#pragma once
// The named looks of the decoration props: each entry binds one plant or rock builder to fixed
// colours and turns a variant number into that builder's mesh for the variant.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"
#include "visuals/decor/prop_detail.hpp"

namespace ew::decor {

// The moss colour the decoration props bind to the mossy entries.
inline constexpr std::string_view moss_hex = "#4E6B34";

// Every entry name, in catalogue order.
std::span<const std::string_view> catalogue_entry_names();

// The entry's mesh for a variant (the builder's seed; variant + 20 for boulder_white). Mossy
// entries take `moss` as the boulder's top or the column's overlay. None for an unknown name.
std::optional<eng::Mesh> catalogue_mesh(std::string_view entry, std::uint32_t variant, eng::Color moss);

// The entry's lighter copy from its builder at fewer segments, where the builder has a segment
// count worth lowering (the bare trees' branches); none otherwise.
std::optional<BuiltCopy> catalogue_far_copy(std::string_view entry, std::uint32_t variant, eng::Color moss);

} // namespace ew::decor
