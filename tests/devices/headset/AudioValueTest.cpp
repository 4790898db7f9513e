#include <gtest/gtest.h>

#include "devices/headset/AudioConfLib.h"

namespace {

using namespace AudioValue;

TEST(AudioValueTest, IntegersAndFloatsTakeTheFirstFourBytes) {
    Buffer buffer{};
    PutInt32(buffer, -13);
    EXPECT_EQ(Int32(buffer), -13);
    EXPECT_EQ(buffer[0], 0xF3);
    EXPECT_EQ(buffer[3], 0xFF);
    EXPECT_EQ(buffer[4], 0);
    PutFloat(buffer, 0.75f);
    EXPECT_FLOAT_EQ(Float(buffer), 0.75f);
}

struct TextCase {
    const char* text;
    std::optional<double> number;
    const char* shown;
};

class AudioTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(AudioTextTest, DecimalTextIsReadAndShownWithTwoDecimals) {
    Buffer buffer{};
    PutText(buffer, GetParam().text);
    const std::optional<double> number = Number(buffer);
    ASSERT_EQ(number.has_value(), GetParam().number.has_value());
    if (number) {
        EXPECT_DOUBLE_EQ(*number, *GetParam().number);
        EXPECT_EQ(LevelText(*number), GetParam().shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AudioTextTest,
    testing::Values(TextCase{"30.000000", 30.0, "30.00"}, TextCase{"-12.375", -12.375, "-12.38"},
                    TextCase{"0.5", 0.5, "0.50"}, TextCase{"  7 dB", 7.0, "7.00"},
                    TextCase{"", std::nullopt, ""}, TextCase{"dB", std::nullopt, ""},
                    TextCase{"nan", std::nullopt, ""}),
    [](const testing::TestParamInfo<TextCase>& param) {
        return "Case" + std::to_string(param.index);
    });

TEST(AudioValueTest, TextWithoutTerminatorIsNoNumber) {
    Buffer buffer;
    buffer.fill('7');
    EXPECT_FALSE(Number(buffer).has_value());
    std::string longText(5000, '1');
    PutText(buffer, longText);
    EXPECT_EQ(buffer.back(), 0);
    EXPECT_EQ(TextOf(buffer).size(), buffer.size() - 1);
}

TEST(AudioValueTest, WithoutABackEndNothingIsLoaded) {
    AudioConfLibrary::Install([] { return std::shared_ptr<IAudioConfLib>(); });
    std::shared_ptr<IAudioConfLib> library;
    EXPECT_EQ(LoadConfLib(library), 0);
    EXPECT_EQ(library, nullptr);
    AudioConfLibrary::Install({});
}

}  // namespace
