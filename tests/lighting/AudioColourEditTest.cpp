// The audio colour page's edits: the colour the editors act on, the seven-colour bars ended by
// a new bar colour only, and the edits' text read as a channel value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighting/AudioColourEdit.h"

namespace {

AudioLightInfo Record(bool bar) {
    AudioLightInfo info;
    info.BkColorR = 1;
    info.BkColorG = 2;
    info.BkColorB = 3;
    info.FgColorR = 10;
    info.FgColorG = 20;
    info.FgColorB = 30;
    info.SevenColorFlags = 1;
    info.ColorTypeFlags = bar ? 1 : 0;
    return info;
}

TEST(AudioColourEdit, TheEditedColourIsTheBarsOrTheBackgrounds) {
    EXPECT_EQ(EditedAudioColour(Record(true)), 0x0A141Eu);
    EXPECT_EQ(EditedAudioColour(Record(false)), 0x010203u);
}

TEST(AudioColourEdit, ANewBarColourEndsTheSevenColoursAndABackgroundKeepsThem) {
    const AudioLightInfo bar = WithEditedAudioColour(Record(true), 0x112233);
    EXPECT_EQ(EditedAudioColour(bar), 0x112233u);
    EXPECT_EQ(bar.SevenColorFlags, 0);
    EXPECT_EQ(bar.BkColorR, 1);
    // The same bar colour again is no change of colour.
    EXPECT_EQ(WithEditedAudioColour(Record(true), 0x0A141E).SevenColorFlags, 1);
    const AudioLightInfo background = WithEditedAudioColour(Record(false), 0x445566);
    EXPECT_EQ(EditedAudioColour(background), 0x445566u);
    EXPECT_EQ(background.SevenColorFlags, 1);
    EXPECT_EQ(background.FgColorR, 10);
}

TEST(AudioColourEdit, EditTextBecomesTheChannelValue) {
    struct Case {
        int channel;
        std::string text;
        uint32_t colour;
    };
    const std::vector<Case> cases{
        {0, "200", 0xC80203}, {1, "999", 0x01FF03}, {2, "", 0x010200},
        {2, "12a", 0x010200}, {0, "0", 0x000203},   {3, "50", 0x010203},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditedAudioColour(WithEditedAudioChannel(Record(false), c.channel, c.text)),
                  c.colour)
            << c.channel << " '" << c.text << "'";
    }
    EXPECT_EQ(WithEditedAudioChannel(Record(true), 1, "20").SevenColorFlags, 1);
    EXPECT_EQ(WithEditedAudioChannel(Record(true), 1, "21").SevenColorFlags, 0);
}

}  // namespace
