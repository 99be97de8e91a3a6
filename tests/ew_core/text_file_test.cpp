#include "ew/core/text_file.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("ew_core_text_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& bytes) {
        auto p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
};

TEST(Utf8, Validity) {
    struct Case {
        std::string text;
        std::size_t bad; // npos when valid
    };
    const auto npos = std::string_view::npos;
    const Case cases[] = {
        {"", npos},
        {"plain ascii", npos},
        {"\xC3\xA9t\xC3\xA9", npos}, // é
        {"\xE2\x80\x94", npos},      // em dash
        {"\xF0\x9F\x94\xA5", npos},  // 4-byte
        {"\xEF\xBB\xBF{}", npos},    // byte-order mark is valid text
        {"ab\xFF", 2},               // never valid
        {"\xC0\xAF", 0},             // overlong
        {"\xE0\x80\xAF", 0},         // overlong 3-byte
        {"\xED\xA0\x80", 0},         // surrogate
        {"\xF4\x90\x80\x80", 0},     // above U+10FFFF
        {"x\xC3", 1},                // truncated
        {"x\xE2\x80", 1},            // truncated
        {"\x80", 0},                 // lone continuation
        {"\xE2\x28\xA1", 0},         // bad continuation
    };
    for (const auto& c : cases)
        EXPECT_EQ(ew::find_invalid_utf8(c.text), c.bad) << c.text;
}

TEST(Utf8, LossyConversionReplacesEachBadStretchOnce) {
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"", ""},
        {"games/\xC3\xA9t\xC3\xA9", "games/\xC3\xA9t\xC3\xA9"}, // valid text is kept
        {"a\xFF"
         "b",
         "a" + r + "b"}, // stray byte
        {"a\xE2\x82"
         "b",
         "a" + r + "b"},             // truncated 3-byte: one mark
        {"a\xF0\x9F\x94", "a" + r},  // truncated at the end
        {"\xC0\xAF", r + r},         // overlong: each byte alone
        {"\xED\xA0\x80", r + r + r}, // surrogate
        {"\x80\x80", r + r},         // lone continuations
    };
    for (const auto& c : cases)
        EXPECT_EQ(ew::to_lossy_utf8(c.text), c.want) << c.text;
}

TEST_F(TextFileTest, ReadsBytesAndKeepsByteOrderMark) {
    auto p = write("bom.json", "\xEF\xBB\xBF{\"a\": 1}\n");
    auto r = ew::read_text_file(p);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), "\xEF\xBB\xBF{\"a\": 1}\n");
}

TEST_F(TextFileTest, ErrorsByKind) {
    auto missing = ew::read_text_file((dir / "missing.json").string());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ew::FileErrorKind::NotFound);

    auto bad = ew::read_text_file(write("bad.json", "{\"a\": \"\xFF\"}"));
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().kind, ew::FileErrorKind::InvalidUtf8);

    auto folder = ew::read_text_file(dir.string());
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error().kind, ew::FileErrorKind::Unreadable);
}

TEST_F(TextFileTest, LargeFileIsReadWhole) {
    std::string big(200000, 'x');
    auto r = ew::read_text_file(write("big.txt", big));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().size(), big.size());
}

} // namespace
