#pragma once
// The name of an entity, as a model file names its nodes.

#include <string>

namespace eng {

struct Name {
    std::string value;
    friend bool operator==(const Name&, const Name&) = default;
};

} // namespace eng
