#pragma once
// Reading glTF accessors into flat arrays, with every offset checked against its buffer.

#include <cstdint>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "ew/core/result.hpp"

namespace eng::gltf {

// `components` values per element as floats; integer data becomes float by the format's
// normalisation rules when the accessor is normalised, by plain conversion otherwise. Sparse
// accessors are applied. `allowed_components` lists the element sizes the caller accepts.
ew::Result<std::vector<float>, std::string> read_floats(const tinygltf::Model& model, int accessor,
                                                        std::vector<int> allowed_components, int* components);

// Unsigned integer data (indices, joint slots) as 32-bit values, `components` per element.
ew::Result<std::vector<std::uint32_t>, std::string> read_uints(const tinygltf::Model& model, int accessor,
                                                               int expected_components);

// The element count of an accessor, after checking the index.
ew::Result<std::size_t, std::string> accessor_count(const tinygltf::Model& model, int accessor);

} // namespace eng::gltf
