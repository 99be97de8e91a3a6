#include "ew/core/text_file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

// The check skips ASCII eight bytes at a time, so every fault is tried at each place in a word,
// in the word after it and in the bytes left over past the last whole word.
TEST(Utf8, ABadByteIsFoundAtEveryPlaceInAndAfterAWord) {
    const char bad[] = {'\xFF', '\x80', '\xC0', '\xF5'}; // never valid, stray continuation, overlong lead
    for (std::size_t length = 1; length <= 19; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (char b : bad) {
                std::string text(length, 'a');
                text[at] = b;
                EXPECT_EQ(ew::find_invalid_utf8(text), at)
                    << "length " << length << ", byte " << static_cast<int>(static_cast<unsigned char>(b));
            }
        }
        EXPECT_EQ(ew::find_invalid_utf8(std::string(length, 'a')), std::string_view::npos) << length;
    }
}

TEST(Utf8, SequencesAcrossAWordBoundary) {
    struct Case {
        std::string sequence;
        bool valid;
    };
    const Case cases[] = {
        {"\xC3\xA9", true},          {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x94\xA5", true},  {"\xE2\x82", false}, // cut short by the ASCII after it
        {"\xF0\x9F\x94", false},                          // likewise
        {"\xE2\x28\xA1", false},                          // second byte not a continuation
        {"\xF0\x9F\x94\x41", false},                      // last byte not a continuation
        {"\xED\xA0\x80", false},                          // surrogate
    };
    const auto npos = std::string_view::npos;
    for (const Case& c : cases) {
        for (std::size_t before = 0; before <= 17; ++before) {
            const std::string ascii_before(before, 'a');
            const std::string middle = ascii_before + c.sequence + "bbbbbbbbb";
            const std::string at_end = ascii_before + c.sequence;
            EXPECT_EQ(ew::find_invalid_utf8(middle), c.valid ? npos : before) << before << " " << c.sequence;
            EXPECT_EQ(ew::find_invalid_utf8(at_end), c.valid ? npos : before) << before << " " << c.sequence;
        }
    }
    // A run of ASCII after a good sequence is still checked word by word.
    EXPECT_EQ(ew::find_invalid_utf8("\xC3\xA9" + std::string(20, 'a') + "\xFF"), 22u);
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

TEST_F(TextFileTest, SizesThatAreNoWholeNumberOfWords) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"{}", true},
        {"{\"name\": \"caf\xC3\xA9\"}", true}, // 19 bytes, the last sequence in the leftover bytes
        {"{\"name\": \"caf\xC3\"}", false},
        {std::string(8, 'x') + "\xE2\x82\xAC", true},
        {std::string(8, 'x') + "\xE2\x82", false}, // truncated by the end of the file
        {std::string(24, 'x'), true},
        {std::string(23, 'x') + "\xFF", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto r = ew::read_text_file(write("case" + std::to_string(n++) + ".json", c.bytes));
        ASSERT_EQ(r.ok(), c.valid) << c.bytes.size() << " bytes";
        if (c.valid)
            EXPECT_EQ(r.value(), c.bytes);
        else
            EXPECT_EQ(r.error().kind, ew::FileErrorKind::InvalidUtf8);
    }
}

// A file's size when opened is only a hint to the reader: what it holds when read is what counts.
// Kernel files state sizes they do not hold, which stands in for a file changed under the reader.
TEST_F(TextFileTest, AFileHoldingOtherThanItsStatedSizeIsReadAsItIs) {
    struct Case {
        const char* path;
        const char* stated;
    };
    const Case cases[] = {
        {"/proc/self/cmdline", "states no size but holds the command line"},
        {"/sys/devices/system/cpu/online", "states a whole page but holds a line"},
    };
    for (const Case& c : cases) {
        std::ifstream in(c.path, std::ios::binary);
        if (!in)
            continue; // not every machine has these files
        const std::string held{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto r = ew::read_text_file(c.path);
        ASSERT_TRUE(r.ok()) << c.path;
        EXPECT_EQ(r.value(), held) << c.stated;
    }
}

TEST_F(TextFileTest, APipeIsReadToItsEndPastAnyStatedSize) {
    const std::string path = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string sent;
    for (int i = 0; i < 30000; ++i)
        sent += "line " + std::to_string(i) + " \xC3\xA9\n"; // several pieces' worth
    std::thread writer([&] { std::ofstream(path, std::ios::binary) << sent; });
    auto r = ew::read_text_file(path);
    writer.join();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), sent);
}

TEST_F(TextFileTest, LargeFileIsReadWhole) {
    std::string big(200000, 'x');
    auto r = ew::read_text_file(write("big.txt", big));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().size(), big.size());
}

} // namespace
