#pragma once
// Helpers for the tests of the game-data readers: read one value of a type from a text, and check
// a table of texts that must fail.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ew/sim/config/readers.hpp"

namespace ew::sim::testing {

// Reads `text` as one T; only whitespace may follow.
template <typename T>
json::Read<T> read_as(std::string_view text) {
    json::Reader r(text);
    T value = EW_TRY(read_config_value<T>(r));
    EW_TRY(r.finish());
    return value;
}

// A text that must fail, with the error's kind, the name it carries (empty when none is checked)
// and its message without the position.
struct Failure {
    std::string text;
    json::ErrorKind kind;
    std::string name;
    std::string message;
};

template <typename T>
void expect_failures(const std::vector<Failure>& cases) {
    for (const Failure& c : cases) {
        auto v = read_as<T>(c.text);
        ASSERT_FALSE(v.ok()) << c.text;
        EXPECT_EQ(v.error().kind, c.kind) << c.text << "\n  " << v.error().to_string();
        EXPECT_EQ(v.error().message, c.message) << c.text;
        if (!c.name.empty()) {
            EXPECT_EQ(v.error().name, c.name) << c.text;
        }
    }
}

// Reads `text` as T, failing the test with the error when it does not read.
template <typename T>
T expect_reads(std::string_view text) {
    auto v = read_as<T>(text);
    EXPECT_TRUE(v.ok()) << text << "\n  " << (v.ok() ? "" : v.error().to_string());
    return v.ok() ? std::move(v).value() : T{};
}

} // namespace ew::sim::testing
