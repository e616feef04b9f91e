// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/SoundFiles.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// Collects a file's bytes in memory, so that WriteTone can lay out each header field by field and
// write the result in one go. Numbers go in with the lowest byte first (Le) or the highest first
// (Be): 0x1234 in two bytes is 34 12 or 12 34. A size above 4 would shift a 32-bit value too far.
class TBytes {
public:
    void Le(std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            FData.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    void Be(std::uint32_t value, int size) {
        for (int i = size - 1; i >= 0; --i)
            FData.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    // Appends up to the terminating zero and leaves that out, as chunk names need.
    void Text(const char* text) { FData += text; }
    const std::string& Data() const { return FData; }

private:
    std::string FData;
};

// The sample rate as the 80-bit extended float AIFF wants (exact for whole numbers).
void AiffRate(TBytes& out, int rate) {
    // The rate is shifted up until its top bit is set, and the exponent drops by one for each
    // shift. 22050 takes 17 shifts: exponent 16397, mantissa 0xAC440000. The rate must be above
    // zero, or the loop never ends.
    int exponent = 16383 + 31;
    std::uint32_t mantissa = static_cast<std::uint32_t>(rate);
    while (!(mantissa & 0x80000000u)) {
        mantissa <<= 1;
        --exponent;
    }
    out.Be(static_cast<std::uint32_t>(exponent), 2);
    out.Be(mantissa, 4);
    out.Be(0, 4);
}

std::vector<std::int16_t> Tone(int ms, int rate) {
    // The 64-bit product keeps tones longer than about 97 s at 22050 Hz from overflowing an int. A
    // fraction of a sample is dropped: 1234 ms gives 27209.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(std::int64_t{rate} * ms / 1000));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            8000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / rate));
    return samples;
}

} // namespace

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in error too, so this one check covers both.
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

void WriteTone(const std::string& path, TSoundFormat format, int ms, int rate) {
    const std::vector<std::int16_t> samples = Tone(ms, rate);
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    TBytes out;
    switch (format) {
    case TSoundFormat::Wav:
        out.Text("RIFF");
        // What follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of the data
        // chunk's header, then the samples.
        out.Le(36 + dataSize, 4);
        out.Text("WAVEfmt ");
        out.Le(16, 4);
        out.Le(1, 2);
        out.Le(1, 2);
        out.Le(static_cast<std::uint32_t>(rate), 4);
        out.Le(static_cast<std::uint32_t>(rate * 2), 4);
        out.Le(2, 2);
        out.Le(16, 2);
        out.Text("data");
        out.Le(dataSize, 4);
        for (std::int16_t s : samples)
            out.Le(static_cast<std::uint16_t>(s), 2);
        break;
    case TSoundFormat::Au:
        out.Text(".snd");
        // The samples start after six 4-byte fields.
        out.Be(24, 4);
        out.Be(dataSize, 4);
        out.Be(3, 4); // 16-bit linear PCM
        out.Be(static_cast<std::uint32_t>(rate), 4);
        out.Be(1, 4);
        for (std::int16_t s : samples)
            out.Be(static_cast<std::uint16_t>(s), 2);
        break;
    case TSoundFormat::Aiff:
        out.Text("FORM");
        // 4 for "AIFF", 26 for the COMM chunk with its header, 16 for the SSND header with its two
        // zero fields, then the samples.
        out.Be(4 + 26 + 16 + dataSize, 4);
        out.Text("AIFFCOMM");
        out.Be(18, 4);
        out.Be(1, 2);
        out.Be(static_cast<std::uint32_t>(samples.size()), 4);
        out.Be(16, 2);
        AiffRate(out, rate);
        out.Text("SSND");
        out.Be(8 + dataSize, 4);
        out.Be(0, 4);
        out.Be(0, 4);
        for (std::int16_t s : samples)
            out.Be(static_cast<std::uint16_t>(s), 2);
        break;
    }
    WriteBytes(path, out.Data());
}
