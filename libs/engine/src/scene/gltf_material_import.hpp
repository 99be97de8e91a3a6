#pragma once
// The file's materials as standard-material descriptions.

#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "eng/scene/gltf_model.hpp"
#include "ew/core/result.hpp"

namespace eng::gltf {

// Converts every material. A texture reference that points nowhere is dropped with a warning
// (the material keeps its factors), so one bad reference does not lose the model.
std::vector<MaterialDesc> import_materials(const tinygltf::Model& model, std::vector<std::string>& warnings);

} // namespace eng::gltf
