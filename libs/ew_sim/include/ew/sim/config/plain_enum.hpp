#pragma once
// Enumerations without data (DamageType, Immunity): a name as a JSON string ("magic"), or an
// object whose only key is the name with the value null ({"magic": null}).

#include <cstddef>
#include <span>
#include <string_view>

#include "ew/sim/config/value_readers.hpp"

namespace ew::sim {

// The position of the name in `names`, which are in declaration order. An unknown name fails
// listing every name; any other JSON value fails with an invalid type expecting
// "enum <enum_name>".
Read<std::size_t> read_plain_enum(json::Reader& r, std::string_view enum_name,
                                  std::span<const std::string_view> names);

} // namespace ew::sim
