#pragma once
// An Ogg Vorbis stream held in memory, decoded a piece at a time from its start: what a voice of
// a long sound (the music) reads as it plays, so the sound's decoded samples never sit in memory
// whole. Gives the samples a whole-file decode gives (decode_vorbis), frame for frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ew/core/result.hpp"

struct stb_vorbis;

namespace eng {

class VorbisStream {
public:
    // Opens the stream at its first frame; the bytes are shared, not copied.
    static ew::Result<std::unique_ptr<VorbisStream>, std::string>
    open(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    std::uint32_t sample_rate() const { return rate_; }
    // Channels handed out: the file's first two, as decode_vorbis keeps.
    std::uint32_t channels() const { return channels_; }
    // The stream's length in frames, read from its last page.
    std::size_t frames() const { return frames_; }
    // Frames handed out since the start.
    std::size_t position() const { return position_; }

    // Decodes up to `max_frames` of the next frames into `out` (interleaved, channels() a
    // frame); returns how many, fewer only at the end of the stream (0 once there).
    std::size_t read(std::int16_t* out, std::size_t max_frames);
    // Back to the first frame.
    void rewind();

private:
    VorbisStream() = default;

    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    stb_vorbis* decoder_ = nullptr;
    std::uint32_t rate_ = 0;
    std::uint32_t channels_ = 1;
    std::uint32_t file_channels_ = 1;
    std::size_t frames_ = 0;
    std::size_t position_ = 0;
    std::vector<std::int16_t> scratch_; // all of the file's channels, when it has more than two
};

} // namespace eng
