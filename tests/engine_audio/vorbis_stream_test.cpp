// The streaming Ogg Vorbis decoder against a whole-file decode: the same samples in any piece
// sizes, again after a rewind, for fixtures and the shipped music; the loader streams only long
// sounds; and a mixer voice of a streamed sound plays exactly what a voice of the decoded sound
// plays, across loops, at any speed and through volume changes.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "eng/audio/mixer.hpp"
#include "eng/audio/sound.hpp"
#include "eng/audio/vorbis_stream.hpp"
#include "vorbis_writer.hpp"

namespace {

using eng::Mixer;
using eng::Sound;
using eng::VorbisStream;

// `seconds` of a tone whose pitch and loudness wander, so no two stretches decode alike.
std::vector<std::uint8_t> fixture(float seconds, int rate = 22050) {
    std::vector<float> mono(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // The second factor is at most 0.6 + 0.4 = 1, so the amplitude stays within 0.4 and cannot
        // clip.
        mono[i] = 0.4f * std::sin(6.2832f * (220.0f + 60.0f * std::sin(t * 1.3f)) * t) *
                  (0.6f + 0.4f * std::sin(t * 2.1f));
    }
    return ew::synth::encode_ogg_vorbis(mono, rate, 0.3f);
}

// Puts the bytes under shared, read-only ownership, the form in which VorbisStream::open and
// Sound::encoded are given them here.
std::shared_ptr<const std::vector<std::uint8_t>> shared(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// Every frame of the stream, read in pieces of the given sizes in turn.
std::vector<std::int16_t> read_all(VorbisStream& s, const std::vector<std::size_t>& pieces) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 0;; ++i) {
        // The sizes repeat in order: {1, 7} asks for 1, 7, 1, 7 frames and so on. At least one
        // must be above zero, or the loop would never see a short read.
        const std::size_t want = pieces[i % pieces.size()];
        // read() counts frames while the buffer counts samples, so stereo needs two values per
        // frame.
        std::vector<std::int16_t> piece(want * s.channels());
        const std::size_t got = s.read(piece.data(), want);
        out.insert(out.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got * s.channels()));
        // A short read marks the end. If the sizes happen to use up the stream exactly, the next
        // non-zero read returns 0 frames and ends the loop.
        if (got < want)
            return out;
    }
}

// Binary mode keeps the bytes unaltered. A file that cannot be opened gives an empty vector, which
// callers have to check for.
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VorbisStream, GivesTheWholeFileDecodeSampleForSampleInAnyPieces) {
    // Three seconds at 22050 Hz are about 66150 frames. One round of the five piece sizes below
    // takes 5437, so they go round about twelve times and cut the stream at many different places.
    const auto bytes = shared(fixture(3.0f));
    const Sound whole = eng::decode_vorbis(*bytes).value();
    auto opened = VorbisStream::open(bytes);
    ASSERT_TRUE(opened.ok()) << opened.error();
    VorbisStream& s = *opened.value();
    EXPECT_EQ(s.channels(), whole.channels);
    EXPECT_EQ(s.sample_rate(), whole.sample_rate);
    EXPECT_EQ(s.frames(), whole.frames());
    EXPECT_EQ(read_all(s, {1, 7, 1000, 4096, 333}), *whole.samples);
    EXPECT_EQ(s.position(), whole.frames());
    std::int16_t after_end[8];
    // Reading at the end gives zero frames and no error, which read_all relies on to stop.
    EXPECT_EQ(s.read(after_end, 4), 0u);
    s.rewind();
    EXPECT_EQ(s.position(), 0u);
    // The second pass uses another piece size, so neither the rewind nor the way the reads are cut
    // may alter the samples.
    EXPECT_EQ(read_all(s, {4096}), *whole.samples) << "again after a rewind";
}

TEST(VorbisStream, TheShippedMusicStreamsAsItDecodes) {
    for (const char* name : {"music_menu.ogg", "music_build.ogg", "music_battle.ogg", "music_boss.ogg"}) {
        SCOPED_TRACE(name);
        const auto bytes =
            shared(file_bytes(std::filesystem::path(EW_SOURCE_DIR) / "assets" / "audio" / name));
        // A missing file arrives as empty bytes, so this stops the test before value() is called
        // on a failed decode.
        ASSERT_FALSE(bytes->empty());
        const Sound whole = eng::decode_vorbis(*bytes).value();
        auto s = VorbisStream::open(bytes).value();
        EXPECT_EQ(s->frames(), whole.frames()) << "the stated length is the decoded one";
        EXPECT_EQ(read_all(*s, {4096}), *whole.samples);
        const Sound loaded = eng::load_vorbis(*bytes).value();
        EXPECT_TRUE(loaded.streamed()) << "a minute of music is streamed";
        EXPECT_EQ(loaded.frames(), whole.frames());
        EXPECT_EQ(loaded.sample_rate, whole.sample_rate);
        EXPECT_EQ(loaded.channels, whole.channels);
        // A streamed sound holds no decoded samples, so code that needs them must go through
        // all_samples().
        EXPECT_FALSE(loaded.samples);
        EXPECT_EQ(eng::all_samples(loaded).value(), *whole.samples);
    }
}

TEST(VorbisStream, RefusesWhatIsNotOggVorbis) {
    EXPECT_FALSE(VorbisStream::open(shared({})).ok());
    EXPECT_FALSE(VorbisStream::open(nullptr).ok());
    // These bytes begin with the Ogg page marker, so looking at the marker alone would not be
    // enough to refuse them.
    EXPECT_FALSE(VorbisStream::open(shared({'O', 'g', 'g', 'S', 0, 1, 2, 3})).ok());
    EXPECT_FALSE(eng::load_vorbis({1, 2, 3}).ok());
}

TEST(LoadVorbis, ShortSoundsAreDecodedWholeAndLongOnesStreamed) {
    const std::vector<std::uint8_t> short_bytes = fixture(1.0f);
    const Sound short_sound = eng::load_vorbis(short_bytes).value();
    EXPECT_FALSE(short_sound.streamed());
    EXPECT_EQ(*short_sound.samples, *eng::decode_vorbis(short_bytes).value().samples);
    // The length follows kStreamedSoundSeconds, so this fixture stays beyond the limit if the
    // limit changes. The short one relies on the limit being above one second.
    const std::vector<std::uint8_t> long_bytes = fixture(eng::kStreamedSoundSeconds + 1.0f);
    const Sound long_sound = eng::load_vorbis(long_bytes).value();
    ASSERT_TRUE(long_sound.streamed());
    EXPECT_EQ(*long_sound.encoded, long_bytes);
    const Sound whole = eng::decode_vorbis(long_bytes).value();
    EXPECT_EQ(long_sound.frames(), whole.frames());
    EXPECT_FLOAT_EQ(long_sound.duration_seconds(), whole.duration_seconds());
    EXPECT_EQ(eng::all_samples(long_sound).value(), *whole.samples);
}

// A streamed sound of a short fixture, so the test loops through it many times.
Sound streamed_sound(const std::vector<std::uint8_t>& bytes) {
    // Put together by hand, because load_vorbis would decode such a short fixture whole. A full
    // decode supplies the format and the frame count, which has to be stated since there are no
    // samples to count.
    const Sound whole = eng::decode_vorbis(bytes).value();
    Sound s;
    s.sample_rate = whole.sample_rate;
    s.channels = whole.channels;
    s.encoded = shared(bytes);
    s.streamed_frames = whole.frames();
    return s;
}

TEST(MixerStreaming, AStreamedVoicePlaysWhatTheDecodedOnePlays) {
    // The 200 pieces of 1024 frames last about 4.3 s at 48000 Hz, so a looping voice at speed 1
    // crosses the seam of this 0.6 s sound about seven times.
    const std::vector<std::uint8_t> bytes = fixture(0.6f);
    const Sound decoded = eng::decode_vorbis(bytes).value();
    const Sound streamed = streamed_sound(bytes);
    // The fastest case steps 7.5 × 22050 / 48000, about 3.4 sound frames per output frame. One
    // piece then uses up 3528 of roughly 13230 frames, which tests how the stream keeps up with
    // large steps.
    struct Case {
        const char* name;
        float speed;
        bool looping;
    } cases[] = {
        {"looping at speed 1", 1.0f, true}, {"looping slowed", 0.73f, true},
        {"looping sped up", 1.9f, true},    {"once at speed 1", 1.0f, false},
        {"once sped up", 1.37f, false},     {"looping far sped up", 7.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both mixers get the same calls at the same pieces, so a difference can only come from
        // how the samples are supplied.
        Mixer a(48000), b(48000);
        const auto va = a.play(decoded, {0.8f, c.speed, c.looping, false});
        const auto vb = b.play(streamed, {0.8f, c.speed, c.looping, false});
        // A little over four seconds, in device-sized pieces, the volume and speed changing on
        // the way as a cross-fade and a sped-up game change them.
        for (int piece = 0; piece < 200; ++piece) {
            // Piece 60 starts at about 1.3 s and piece 120 at about 2.6 s. The one-shots have
            // ended by then, so for them these calls reach voices that are already gone.
            if (piece == 60) {
                a.set_volume(va, 0.3f);
                b.set_volume(vb, 0.3f);
            }
            if (piece == 120) {
                a.set_speed(va, c.speed * 1.25f);
                b.set_speed(vb, c.speed * 1.25f);
            }
            std::vector<float> out_a(1024 * 2), out_b(1024 * 2);
            a.render(out_a.data(), 1024);
            b.render(out_b.data(), 1024);
            // The comparison is exact, so the streamed voice may not differ even by rounding.
            ASSERT_EQ(out_a, out_b) << "piece " << piece;
        }
        // The ends must agree as well: whether the voice still plays, and how many finishes are
        // reported.
        EXPECT_EQ(a.is_playing(va), b.is_playing(vb));
        EXPECT_EQ(a.take_finished().size(), b.take_finished().size());
    }
}

TEST(MixerStreaming, TwoVoicesOfOneStreamedSoundKeepTheirOwnPlaces) {
    const std::vector<std::uint8_t> bytes = fixture(0.6f);
    const Sound decoded = eng::decode_vorbis(bytes).value();
    const Sound streamed = streamed_sound(bytes);
    // 44100 is twice the fixture's rate, so at speed 1 every second output frame falls between two
    // sound frames.
    Mixer a(44100), b(44100);
    a.play(decoded, {0.5f, 1.0f, true, false});
    b.play(streamed, {0.5f, 1.0f, true, false});
    std::vector<float> out_a(700 * 2), out_b(700 * 2);
    for (int piece = 0; piece < 40; ++piece) {
        // By now 7000 output frames have passed and the first voice is 3500 sound frames along. If
        // the two voices shared one read position, each would take frames from the other.
        if (piece == 10) { // a second copy starts later, as a track faded back in does
            a.play(decoded, {0.5f, 1.1f, true, false});
            b.play(streamed, {0.5f, 1.1f, true, false});
        }
        a.render(out_a.data(), 700);
        b.render(out_b.data(), 700);
        ASSERT_EQ(out_a, out_b) << "piece " << piece;
    }
}

TEST(MixerStreaming, AnUnreadableStreamedSoundIsSilent) {
    Sound broken;
    broken.sample_rate = 22050;
    broken.encoded = shared({1, 2, 3, 4});
    // The stated length is plausible although the bytes cannot be decoded, so the frame count
    // alone does not reveal the problem.
    broken.streamed_frames = 1000;
    Mixer m(48000);
    const auto once = m.play(broken, {1.0f, 1.0f, false, false});
    // The non-zero fill proves that render() writes the silence itself.
    std::vector<float> out(256 * 2, 5.0f);
    m.render(out.data(), 256);
    for (float v : out)
        EXPECT_EQ(v, 0.0f);
    // 256 output frames cover only about 118 of the stated 1000, so the voice ends because nothing
    // can be read, not because it reached its length.
    EXPECT_FALSE(m.is_playing(once)) << "a one-shot with nothing to play ends";
}

} // namespace
