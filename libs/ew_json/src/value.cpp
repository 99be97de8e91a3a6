#include "ew/json/value.hpp"

namespace ew::json {

// Positions are where a value stood, not part of what it is.
bool operator==(const Value& a, const Value& b) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case ValueKind::Null:
        return true;
    case ValueKind::Bool:
        return a.boolean == b.boolean;
    case ValueKind::Number:
        return a.number == b.number;
    case ValueKind::String:
        return a.text == b.text;
    case ValueKind::Array:
        return a.items == b.items;
    case ValueKind::Object:
        return a.members == b.members;
    }
    return false;
}

bool operator==(const Member& a, const Member& b) {
    return a.key == b.key && a.value == b.value;
}

} // namespace ew::json
