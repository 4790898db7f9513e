#include "WavFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../support/TempFolder.h"
#include "ToneWav.h"

namespace {

TEST(WavFile, ReadsIntegerStereoAsMono) {
    TempFolder folder;
    WriteWav16(folder / "tone.wav", {0.5F, -0.25F, 1.0F}, 44100, 2);
    const WavReadResult read = ReadWav((folder / "tone.wav").string());
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.audio.sampleRate, 44100u);
    ASSERT_EQ(read.audio.samples.size(), 3u);
    EXPECT_NEAR(read.audio.samples[0], 0.5F, 1e-4);
    EXPECT_NEAR(read.audio.samples[1], -0.25F, 1e-4);
    EXPECT_NEAR(read.audio.samples[2], 1.0F, 1e-4);
}

TEST(WavFile, ReadsFloatAndSkipsOtherChunks) {
    TempFolder folder;
    std::string bytes = "RIFF";
    PutLe(bytes, 0, 4);  // a wrong RIFF size is tolerated
    bytes += "WAVELIST";
    PutLe(bytes, 3, 4);
    bytes += "abc";
    bytes += '\0';  // odd chunks are padded
    bytes += "fmt ";
    PutLe(bytes, 16, 4);
    for (uint32_t field : {3u, 1u, 8000u, 32000u, 4u, 32u}) {
        PutLe(bytes, field, field >= 8000 ? 4 : 2);
    }
    bytes += "data";
    PutLe(bytes, 8, 4);
    for (float sample : {0.75F, -2.0F}) {
        uint32_t raw = 0;
        std::memcpy(&raw, &sample, 4);
        PutLe(bytes, raw, 4);
    }
    std::ofstream(folder / "float.wav", std::ios::binary) << bytes;
    const WavReadResult read = ReadWav((folder / "float.wav").string());
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.audio.sampleRate, 8000u);
    EXPECT_EQ(read.audio.samples, (std::vector<float>{0.75F, -2.0F}));
}

TEST(WavFile, UnusableFilesAreErrors) {
    TempFolder folder;
    std::string eightBit = "RIFF";
    PutLe(eightBit, 0, 4);
    eightBit += "WAVEfmt ";
    PutLe(eightBit, 16, 4);
    for (uint32_t field : {1u, 1u, 8000u, 8000u, 1u, 8u}) {
        PutLe(eightBit, field, field >= 8000 ? 4 : 2);
    }
    eightBit += "data";
    PutLe(eightBit, 4000, 4);  // claims more than there is
    const std::pair<const char*, std::string> cases[] = {
        {"empty.wav", ""},
        {"text.wav", "hello, this is not a sound at all"},
        {"no-data.wav", std::string("RIFF\4\0\0\0WAVE", 12)},
        {"eight-bit.wav", eightBit},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::ofstream(folder / name, std::ios::binary) << bytes;
        EXPECT_NE(ReadWav((folder / name).string()).error, "");
    }
    EXPECT_NE(ReadWav((folder / "missing.wav").string()).error, "");
}

}  // namespace
