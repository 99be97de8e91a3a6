#pragma once
// A JSON value held in memory after it has been read in full, with the position of every part,
// so that it can be read again later through a Reader (see reader.hpp) with the same results and
// errors that point into the original text.

#include <cstdint>
#include <string>
#include <vector>

#include "ew/json/number.hpp"
#include "ew/json/position.hpp"

namespace ew::json {

enum class ValueKind : std::uint8_t {
    Null,
    Bool,
    Number,
    String,
    Array,
    Object,
};

struct Member;

struct Value {
    ValueKind kind = ValueKind::Null;
    Position position; // where the value begins
    Position end;      // arrays and objects: where the closing bracket or brace stands
    bool boolean = false;
    Number number;
    std::string text;            // String
    std::vector<Value> items;    // Array, in document order
    std::vector<Member> members; // Object, in document order, repeated keys kept

    friend bool operator==(const Value&, const Value&);
};

struct Member {
    std::string key;
    Position key_position;
    Value value;

    friend bool operator==(const Member&, const Member&);
};

} // namespace ew::json
