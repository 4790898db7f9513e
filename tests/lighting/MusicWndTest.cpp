// The music window: each style tab shows its own levels, the sliders edit the selected style,
// an emptied name gets its group's default, and only "okbtn" confirms. Also the audio style
// file the window's set is saved to.
#include <gtest/gtest.h>
#include <QTest>

#include <memory>

#include "../support/TempFolder.h"
#include "../ui/UiTestSupport.h"
#include "dui/CButtonUI.h"
#include "dui/CProgressUI.h"
#include "lighting/AudioStyleFile.h"
#include "lighting/ui/MusicWnd.h"
#include "platform/JsonFile.h"

namespace {

AudioStyleSet Sample() {
    AudioStyleSet set;
    set.selected = 1;
    set.names = {"Bass", "Voice", "Bright", "Calm"};
    set.levels = {{{9, 3, 1}, {4, 9, 4}, {9, 9, 9}, {2, 4, 8}}};
    return set;
}

class MusicWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::test::UseProgramSkin();
        window = std::make_unique<MusicWnd>();
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("  ")))
            << window->GetLastError().toStdString();
        window->SetStyles(Sample());
        window->ShowWindow(true, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Slider(0) != nullptr; }, 2000));
        QTest::qWait(50);
    }
    dui::CControlUI* Find(const QString& name) {
        return window->GetPaintManager().FindControl(name);
    }
    dui::CSliderUI* Slider(int channel) {
        static const char* kNames[] = {"audio_r_slider", "audio_g_slider", "audio_b_slider"};
        return dynamic_cast<dui::CSliderUI*>(Find(QLatin1String(kNames[channel])));
    }
    std::array<int, 3> Sliders() {
        return {Slider(0)->GetValue(), Slider(1)->GetValue(), Slider(2)->GetValue()};
    }
    void ChooseTab(int number) {
        auto* tab =
            dynamic_cast<dui::COptionUI*>(Find(QStringLiteral("audio_select_tab%1").arg(number)));
        ASSERT_NE(tab, nullptr);
        tab->Selected(true);
    }
    void Send(const QString& name, const QString& type) {
        window->GetPaintManager().SendNotify(Find(name), type);
    }

    // Made once the test's application is up.
    std::unique_ptr<MusicWnd> window;
};

TEST_F(MusicWndTest, EachTabShowsExactlyItsStylesLevels) {
    EXPECT_TRUE(window->LayoutError().isEmpty());
    EXPECT_EQ(Sliders(), (std::array<int, 3>{4, 9, 4}));
    EXPECT_EQ(Find(QStringLiteral("audio_edit_name3"))->GetText(), QStringLiteral("Bright"));
    const std::array<std::array<int, 3>, 4> expected{{{9, 3, 1}, {4, 9, 4}, {9, 9, 9}, {2, 4, 8}}};
    for (int tab : {4, 1, 3, 2}) {
        ChooseTab(tab);
        EXPECT_EQ(Sliders(), expected[static_cast<size_t>(tab - 1)]) << tab;
        EXPECT_EQ(window->Styles().selected, tab - 1);
    }
}

TEST_F(MusicWndTest, ASliderChangesTheSelectedStyleOnlyAndOkConfirms) {
    ChooseTab(4);
    Slider(1)->SetValue(0);
    Send(QStringLiteral("audio_g_slider"), dui::DUI_MSGTYPE_VALUECHANGED);
    EXPECT_EQ(window->Styles().levels[3], (std::array<uint8_t, 3>{2, 0, 8}));
    EXPECT_EQ(window->Styles().levels[1], (std::array<uint8_t, 3>{4, 9, 4}));
    // The companion never gets a green of 0.
    EXPECT_EQ(StyleColourLevels(window->Styles()), (std::array<int32_t, 3>{2, 1, 8}));
    Send(QStringLiteral("okbtn"), dui::DUI_MSGTYPE_CLICK);
    EXPECT_TRUE(window->IsClosed());
}

TEST_F(MusicWndTest, AnEmptiedNameGetsItsGroupsDefault) {
    Find(QStringLiteral("audio_edit_name2"))->SetText(QString());
    Send(QStringLiteral("audio_edit_name2"), dui::DUI_MSGTYPE_KILLFOCUS);
    EXPECT_EQ(Find(QStringLiteral("audio_edit_name2"))->GetText(), QStringLiteral("Group 2"));
    EXPECT_EQ(window->Styles().names[1], "Group 2");
    Find(QStringLiteral("audio_edit_name4"))->SetText(QStringLiteral("Late"));
    Send(QStringLiteral("audio_edit_name4"), dui::DUI_MSGTYPE_KILLFOCUS);
    EXPECT_EQ(window->Styles().names[3], "Late");
}

TEST(AudioStyleFileSave, TheSetReplacesOnlyItsMemberAndMissingFilesComeFromTheDefault) {
    TempFolder folder;
    const auto user = folder / "AudioFile.json";
    const auto defaults =
        std::filesystem::path(MOSKERAL_SOURCE_DIR) / "data/DefaultData/AudioFile.json";
    const AudioStyleSet loaded = LoadAudioStyles(user, defaults);
    EXPECT_EQ(loaded.names[0], "Bass");
    ASSERT_TRUE(std::filesystem::exists(user));
    Json::Value document = JsonFile::ReadJson(user);
    document["Keep"] = 7;
    document["Device"]["Other"] = "kept";
    ASSERT_TRUE(JsonFile::WriteJson(user, document));
    AudioStyleSet changed = Sample();
    changed.names[2] = "Neu";
    ASSERT_TRUE(SaveAudioStyles(user, changed));
    EXPECT_EQ(LoadAudioStyles(user, defaults), changed);
    const Json::Value after = JsonFile::ReadJson(user);
    EXPECT_EQ(after["Keep"].asInt(), 7);
    EXPECT_EQ(after["Device"]["Other"].asString(), "kept");
}

}  // namespace
