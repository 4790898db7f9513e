// The shell around the device pages: language switching with its font table, the settings and
// about windows, the background and look picker, the start with the desktop, and the window's
// smallest size.
#include <gtest/gtest.h>
#include <QFontDatabase>

#include <fstream>
#include <memory>

#include "UiTestSupport.h"
#include "app/SkinRecord.h"
#include "dui/CButtonUI.h"
#include "dui/CComboUI.h"
#include "dui/CMenuWnd.h"
#include "dui/CRenderEngine.h"
#include "hid/VirtualHidBus.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"
#include "protocol/COstrevanUSBDevice.h"
#include "sim/SimulatedProducts.h"
#include "ui/CAboutWnd.h"
#include "ui/CCircleProgressUI.h"
#include "ui/CMainWnd.h"
#include "ui/CSetWnd.h"
#include "ui/CSkinFrame.h"
#include "ui/CUpdateInfoListItemUI.h"
#include "ui/FontTable.h"
#include "ui/ShellControls.h"

namespace {

using dui::CControlUI;

// The user's configuration folder (autostart entries) for one test.
class ConfigFolder {
public:
    ConfigFolder() { setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1); }
    std::filesystem::path Path() const { return folder.path(); }

private:
    TempFolder folder;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::test::UseProgramSkin();
        RegisterShellControls();
    }
    void TearDown() override {
        window.reset();
        SimulatedProducts::Instance().UnplugAll();
        dui::CRenderEngine::SetLook(dui::Look::Dark);
        dui::CResourceManager::GetInstance().LoadLanguage(QStringLiteral("lan_en.xml"));
    }

    void Open() {
        window = std::make_unique<CMainWnd>();
        window->SetHidBackend(VirtualHidBus::Instance());
        window->SetOnExit([this] { exited = true; });
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("DRAVUN MOSKERAL Device")))
            << window->GetLastError().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->SelectorItems().empty(); }, 5000));
    }
    static CControlUI* Find(QWidget* owner, const char* name) {
        auto* window = dynamic_cast<dui::WindowImplBase*>(owner);
        return window != nullptr ? window->GetPaintManager().FindControl(QLatin1String(name))
                                 : nullptr;
    }
    CControlUI* Find(const char* name) { return Find(window.get(), name); }
    static void Click(QWidget* owner, CControlUI* control) {
        ASSERT_NE(control, nullptr);
        dynamic_cast<dui::WindowImplBase*>(owner)->GetPaintManager().SendNotify(
            control, dui::DUI_MSGTYPE_CLICK);
    }
    CSetWnd* Settings() { return dynamic_cast<CSetWnd*>(window->SettingsWindow()); }
    // Opens the settings window and waits for its layout to be up.
    CSetWnd* OpenSettings(bool centred = false) {
        window->ShowSettingsWindow(centred);
        CSetWnd* settings = Settings();
        EXPECT_NE(settings, nullptr);
        EXPECT_TRUE(settings != nullptr &&
                    QTest::qWaitFor([settings] { return settings->IsReady(); }, 2000));
        return settings;
    }
    CAboutWnd* About() { return dynamic_cast<CAboutWnd*>(window->AboutWindow()); }
    void SendMenuItem(const char* name) {
        dui::MenuCmd command;
        command.szName = QLatin1String(name);
        window->SendMessage(dui::WM_MENUCLICK, reinterpret_cast<WPARAM>(&command));
    }
    // The colour a window shows at a point of its own.
    static QColor PixelOf(QWidget* widget, QPoint point) {
        return widget->grab().toImage().pixelColor(point);
    }

    ui::test::UserDataFolder data;
    ConfigFolder config;
    std::unique_ptr<CMainWnd> window;
    bool exited = false;
};

TEST_F(ShellTest, TheButtonAndTheTrayMenuOpenSettingsAndAboutOnceEach) {
    Open();
    Click(window.get(), Find("setbtn"));
    CSetWnd* settings = Settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    Click(window.get(), Find("setbtn"));
    SendMenuItem("setwnd_menu");
    EXPECT_EQ(Settings(), settings);

    Click(settings, Find(settings, "setting_about_btn"));
    CAboutWnd* about = About();
    ASSERT_NE(about, nullptr);
    SendMenuItem("about_menu");
    EXPECT_EQ(About(), about);
    const QString version = Find(About(), "software_ver_label")->GetText();
    EXPECT_EQ(version, QStringLiteral("Version V1002"));
}

TEST_F(ShellTest, DialogsClosedByTheWindowManagerLeaveTheProgramRunning) {
    Open();
    window->ShowSettingsWindow(false);
    window->ShowAboutWindow();
    ASSERT_NE(Settings(), nullptr);
    ASSERT_NE(About(), nullptr);
    Settings()->close();
    About()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Settings() == nullptr && About() == nullptr; }, 2000));
    EXPECT_FALSE(exited);
    EXPECT_FALSE(window->IsClosed());
    // And they open again.
    window->ShowSettingsWindow(true);
    EXPECT_NE(Settings(), nullptr);
}

TEST_F(ShellTest, ALanguageChoiceChangesTheOpenWindowsAndSurvivesARestart) {
    Open();
    EXPECT_EQ(window->LanguageIndex(), 0);  // nothing stored: the first language
    OpenSettings();
    window->ShowAboutWindow();
    CControlUI* title = Find(Settings(), "set_general_tab");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), QStringLiteral("General"));

    auto* combo = dynamic_cast<dui::CComboUI*>(Find(Settings(), "Language_combox_info"));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 2);
    combo->SelectItem(1);  // the user's pick reports 3089 to the main window

    EXPECT_EQ(window->LanguageIndex(), 1);
    EXPECT_EQ(title->GetText(), QStringLiteral("常规"));
    EXPECT_EQ(Find("setbtn")->toolTip(), QStringLiteral("设置"));
    EXPECT_TRUE(Find(About(), "software_ver_label")->GetText().startsWith(QStringLiteral("版本")));
    // The shared font table is the one every window draws with.
    dui::CPaintManagerUI& fonts = Settings()->GetPaintManager();
    for (const FontTableRow& row : FontTable()) {
        const dui::TFontInfo* info = fonts.GetFontInfo(row.id);
        ASSERT_NE(info, nullptr) << row.id;
        if (row.id >= 0) {
            EXPECT_EQ(info->size, row.size) << row.id;
            EXPECT_EQ(info->bold, row.bold) << row.id;
            EXPECT_EQ(info->underline, row.underline) << row.id;
        }
    }
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (!chinese.isEmpty()) {
        const QStringList families = fonts.GetFont(3).families();
        ASSERT_GE(families.size(), 2);
        EXPECT_EQ(families.first(), QStringLiteral("Arial"));
        EXPECT_TRUE(chinese.contains(families.at(1))) << families.at(1).toStdString();
    }

    window.reset();
    Open();
    EXPECT_EQ(window->LanguageIndex(), 1);
    EXPECT_EQ(Find("setbtn")->toolTip(), QStringLiteral("设置"));
    window->ApplyLanguage(0);
    EXPECT_EQ(Find("setbtn")->toolTip(), QStringLiteral("Settings"));
    EXPECT_TRUE(dui::CPaintManagerUI::GetFontFallbacks().isEmpty());
}

TEST_F(ShellTest, TheVersionsTabListsTheInstalledComponentsAndOffersNoDownload) {
    Open();
    CSetWnd* settings = OpenSettings();
    const auto rows = settings->Rows();
    ASSERT_EQ(rows.size(), 1u);  // no device: the program alone
    EXPECT_EQ(Find(settings, "OldRev")->GetText(), QStringLiteral("V1002"));
    EXPECT_EQ(rows[0]->GetStatus(), 0);
    EXPECT_EQ(Find(settings, "update_status_text")->GetText(), QStringLiteral("Installed"));
    EXPECT_FALSE(Find(settings, "update_fw_and_ap")->IsVisible());
    EXPECT_FALSE(Find(settings, "update_status_ring")->IsVisible());
    EXPECT_EQ(settings->GetStatusState(), 2);

    // The first opening records the date; later openings keep it.
    const auto record = DataFolders::ProductDataFolder() / "updatetime.config";
    const QDate today = QDate::currentDate();
    const std::string date = QStringLiteral("%1-%2-%3")
                                 .arg(today.year())
                                 .arg(today.month())
                                 .arg(today.day())
                                 .toStdString();
    EXPECT_EQ(JsonFile::ReadJson(record)["updatelasttime"]["value"].asString(), date);
    Json::Value older(Json::objectValue);
    older["updatelasttime"]["value"] = "2024-3-7";
    ASSERT_TRUE(JsonFile::WriteJson(record, older));
    settings->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Settings() == nullptr; }, 2000));
    OpenSettings();
    EXPECT_EQ(Settings()->GetLastCheckDate(), QStringLiteral("2024-3-7"));
    EXPECT_EQ(JsonFile::ReadJson(record), older);
}

TEST_F(ShellTest, UpdateRowsShowTheirStatusesAndTheConfirmationMarksTheChosenOnes) {
    Open();
    CSetWnd* settings = OpenSettings();
    settings->SetComponentList({ComponentTable()[1], ComponentTable()[3]});
    const auto rows = settings->Rows();
    ASSERT_EQ(rows.size(), 2u);
    struct Case {
        int status;
        const char* text;
        bool progress;
        bool done;
        bool checkEnabled;
    };
    const Case cases[] = {
        {1, "Update available", false, false, true},
        {3, "Waiting to download", false, false, false},
        {4, "Downloading", true, false, false},
        {5, "Downloaded", false, true, false},
        {6, "Updating", true, false, false},
        {7, "Updated", false, false, false},
        {8, "Update failed", false, false, true},
        {0, "Installed", false, false, false},
    };
    CUpdateInfoListItemUI* row = rows[0];
    for (const Case& c : cases) {
        row->SetProgress(40);
        row->SetStatus(c.status);
        EXPECT_EQ(row->FindControl(QStringLiteral("update_status_text"))->GetText(),
                  QLatin1String(c.text))
            << c.status;
        EXPECT_EQ(row->FindControl(QStringLiteral("update_status_ing"))->IsVisible(), c.progress)
            << c.status;
        EXPECT_EQ(row->FindControl(QStringLiteral("update_progress_value"))->GetText(),
                  QStringLiteral("0%"))
            << c.status;
        EXPECT_EQ(row->FindControl(QStringLiteral("update_status_ok"))->IsVisible(), c.done)
            << c.status;
        EXPECT_EQ(row->FindControl(QStringLiteral("check_name_select"))->IsEnabled(),
                  c.checkEnabled)
            << c.status;
    }
    row->SetStatus(9);  // outside the table: kept, nothing else changes
    EXPECT_EQ(row->GetStatus(), 9);
    EXPECT_EQ(row->FindControl(QStringLiteral("update_status_text"))->GetText(),
              QStringLiteral("Installed"));

    rows[0]->SetStatus(1);
    rows[1]->SetStatus(1);
    rows[0]->SetChecked(true);
    EXPECT_TRUE(Find(settings, "update_fw_and_ap")->IsVisible());
    rows[0]->SetChecked(false);
    EXPECT_FALSE(Find(settings, "update_fw_and_ap")->IsVisible());
    rows[0]->SetChecked(true);
    Click(settings, Find(settings, "update_OK_btn"));
    EXPECT_EQ(rows[0]->GetStatus(), 3);
    EXPECT_EQ(rows[1]->GetStatus(), 1);
    EXPECT_FALSE(rows[1]->FindControl(QStringLiteral("check_name_select"))->IsEnabled());
}

// The program runs no update itself; whatever does reports through the main window, and the
// settings window stays open while a row is still being updated.
TEST_F(ShellTest, UpdateReportsMoveTheRunningRowAndCloseTheSettingsOnlyWhenItEnds) {
    Open();
    CSetWnd* settings = OpenSettings();
    settings->SetComponentList({ComponentTable()[1], ComponentTable()[3]});
    const auto rows = settings->Rows();
    ASSERT_EQ(rows.size(), 2u);
    rows[0]->SetNewVersion(QStringLiteral("V2.00"));
    rows[0]->SetStatus(1);
    rows[0]->SetChecked(true);
    Click(settings, Find(settings, "update_OK_btn"));
    ASSERT_EQ(rows[0]->GetStatus(), 3);
    ASSERT_TRUE(settings->UpdateRunning());

    const auto report = [this](WPARAM kind, LPARAM value) {
        window->SendMessage(CSetWnd::SettingsForwardMessage(), kind, value);
        QTest::qWait(50);
    };
    settings->close();  // the window manager's close
    Click(settings, Find(settings, "closebtn"));
    report(4, 40);
    EXPECT_EQ(rows[0]->GetProgress(), 40);
    ASSERT_EQ(Settings(), settings);
    EXPECT_FALSE(settings->IsClosed());

    report(1, 0);  // done: the row shows the new version as installed, the window goes
    EXPECT_TRUE(QTest::qWaitFor([&] { return Settings() == nullptr; }, 2000));
    EXPECT_FALSE(exited);

    // Without a running row a report changes nothing and closes the window.
    settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    report(3, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Settings() == nullptr; }, 2000));
}

TEST_F(ShellTest, TheStartWithTheDesktopSwitchWritesAndRemovesTheEntry) {
    Open();
    OpenSettings();
    auto* check = dynamic_cast<dui::COptionUI*>(Find(Settings(), "autostart_check"));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->IsSelected());
    const auto entry = config.Path() / "autostart" / "com.dravun.Moskeral.desktop";
    check->Selected(true);
    ASSERT_TRUE(std::filesystem::exists(entry));
    std::ifstream in(entry);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find(" --hidden\n"), std::string::npos) << text;
    EXPECT_FALSE(Find(Settings(), "autostart_error")->IsVisible());

    // A reopened window shows the switch on.
    Settings()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Settings() == nullptr; }, 2000));
    OpenSettings();
    check = dynamic_cast<dui::COptionUI*>(Find(Settings(), "autostart_check"));
    EXPECT_TRUE(check->IsSelected());
    check->Selected(false);
    EXPECT_FALSE(std::filesystem::exists(entry));
}

TEST_F(ShellTest, ASkinChoiceRepaintsEveryWindowAndSurvivesARestart) {
    Open();
    window->ShowWindow(true);
    OpenSettings();
    auto* frame = new CSkinFrame(*window, Find("skinbtn"));
    ASSERT_TRUE(frame->Open());
    CControlUI* root = Find("root");

    CControlUI* swatch = Find(frame, "skin_color_btn");
    Click(frame, swatch);
    EXPECT_EQ(root->GetBkColor(), swatch->GetBkColor());
    EXPECT_TRUE(root->GetBkImage().isEmpty());
    CControlUI* picture = Find(frame, "skin_image_btn");
    Click(frame, picture);
    EXPECT_EQ(root->GetBkColor(), 0u);
    EXPECT_EQ(root->GetBkImage(), picture->GetUserData());

    const QPoint inside(5, Settings()->height() - 5);
    EXPECT_LT(PixelOf(Settings(), inside).lightness(), 100);
    Click(frame, Find(frame, "skin_look_light"));
    EXPECT_EQ(dui::CRenderEngine::GetLook(), dui::Look::Light);
    EXPECT_GT(PixelOf(Settings(), inside).lightness(), 160);
    EXPECT_GT(PixelOf(window.get(), QPoint(5, 5)).lightness(), 160);

    window.reset();
    dui::CRenderEngine::SetLook(dui::Look::Dark);
    Open();
    EXPECT_EQ(dui::CRenderEngine::GetLook(), dui::Look::Light);
    EXPECT_EQ(Find("root")->GetBkImage(), picture->GetUserData());

    auto* again = new CSkinFrame(*window, Find("skinbtn"));
    ASSERT_TRUE(again->Open());
    Click(again, Find(again, "skin_reset"));
    EXPECT_EQ(Find("root")->GetBkImage(), QLatin1String(CSkinFrame::kResetImage));
    const auto stored = SkinRecord().Background();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->kind, SkinChoice::Kind::Reset);
    EXPECT_EQ(stored->image, CSkinFrame::kResetImage);
    again->close();
}

TEST_F(ShellTest, ACustomPictureIsCheckedBeforeItIsShown) {
    Open();
    auto* frame = new CSkinFrame(*window, Find("skinbtn"));
    ASSERT_TRUE(frame->Open());
    CControlUI* root = Find("root");
    const QString before = root->GetBkImage();
    const uint32_t beforeColour = root->GetBkColor();

    TempFolder folder;
    const auto notAPicture = folder.path() / "holiday.png";
    std::ofstream(notAPicture) << "this is text, not a picture";
    struct Case {
        QString chosen;
        bool shown;
    };
    const QString good = ui::test::SkinFolder() + QStringLiteral("common/skin/skin_2.png");
    const Case cases[] = {
        {QString(), false},  // cancelled
        {QString::fromStdString(notAPicture.string()), false},
        {QString::fromStdString((folder.path() / "missing.png").string()), false},
        {good, true},
    };
    for (const Case& c : cases) {
        frame->SetPictureChooser([&c](QWidget*) { return c.chosen; });
        Click(frame, Find(frame, "skin_Custom"));
        if (c.shown) {
            EXPECT_EQ(root->GetBkImage(), c.chosen);
            EXPECT_FALSE(Find(frame, "skin_custom_error")->IsVisible());
        } else {
            EXPECT_EQ(root->GetBkImage(), before) << c.chosen.toStdString();
            EXPECT_EQ(root->GetBkColor(), beforeColour);
            EXPECT_EQ(Find(frame, "skin_custom_error")->IsVisible(), !c.chosen.isEmpty());
            EXPECT_FALSE(SkinRecord().Background().has_value());
        }
    }
    frame->close();
}

TEST_F(ShellTest, TheTitleButtonsShowWordsNotKeys) {
    Open();
    for (const char* name : {"setbtn", "skinbtn", "minbtn", "closebtn"}) {
        const QString tip = Find(name)->toolTip();
        EXPECT_FALSE(tip.isEmpty()) << name;
        EXPECT_FALSE(tip.startsWith(QStringLiteral("tip_"))) << name;
    }
}

TEST_F(ShellTest, AtItsSmallestTheWindowShowsTheWholeKeyboardPicture) {
    Open();
    COstrevanUSBDevice* keyboard =
        ui::test::FamilyItem(window->SelectorItems(), kFamilyKeyboard)->GetDevice();
    window->ShowSelectorItem(keyboard, true, true);
    window->ShowWindow(true);
    for (const int dpi : {96, 144}) {
        dui::CPaintManagerUI::SetAllDPI(dpi);
        window->resize(window->minimumSize());
        window->GetPaintManager().UpdateLayout();
        const QRect shown = window->rect();
        auto* panel = dynamic_cast<dui::CContainerUI*>(Find("keyboard_device_key_light"));
        ASSERT_NE(panel, nullptr);
        ASSERT_GT(panel->GetCount(), 100);
        for (int i = 0; i < panel->GetCount(); ++i) {
            const QRect key = panel->GetItemAt(i)->GetPos();
            ASSERT_TRUE(shown.contains(key))
                << dpi << " " << panel->GetItemAt(i)->GetName().toStdString() << " " << key.x()
                << "," << key.y() << " " << key.width() << "x" << key.height() << " in "
                << shown.width() << "x" << shown.height();
            ASSERT_TRUE(panel->GetPos().contains(key)) << dpi;
        }
    }
    dui::CPaintManagerUI::SetAllDPI(96);
}

TEST_F(ShellTest, AtItsSmallestTheWindowGivesTheMacroStepsRoomForManyRows) {
    Open();
    COstrevanUSBDevice* keyboard =
        ui::test::FamilyItem(window->SelectorItems(), kFamilyKeyboard)->GetDevice();
    window->ShowSelectorItem(keyboard, true, true);
    window->ShowWindow(true);
    auto* macroTab = dynamic_cast<dui::COptionUI*>(Find("macro_Op_tab"));
    ASSERT_NE(macroTab, nullptr);
    macroTab->Selected(true);
    QApplication::processEvents();
    for (const int dpi : {96, 144}) {
        dui::CPaintManagerUI::SetAllDPI(dpi);
        window->resize(window->minimumSize());
        window->GetPaintManager().UpdateLayout();
        const QRect shown = window->rect();
        const QRect steps = Find("macro_action_list")->GetPos();
        EXPECT_GE(steps.height(), window->GetPaintManager().ScaleValue(10 * 30)) << dpi;
        for (const char* name : {"macro_action_list", "mouse_move_layout", "macro_name_list",
                                 "macro_btn_import", "macro_btn_save"}) {
            EXPECT_TRUE(shown.contains(Find(name)->GetPos())) << dpi << " " << name;
        }
    }
    dui::CPaintManagerUI::SetAllDPI(96);
}

TEST(CircleProgress, TheSweepFollowsTheValueAndAnEmptyRangeDrawsNothing) {
    struct Case {
        int min, max, value;
        std::optional<int> sweep;
    };
    const Case cases[] = {
        {0, 100, 25, 90}, {0, 100, 100, 360},         {0, 100, 0, 0},
        {0, 3, 1, 120},   {50, 50, 10, std::nullopt}, {0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCircleProgressUI::SweepDegrees(c.min, c.max, c.value), c.sweep)
            << c.min << " " << c.max << " " << c.value;
    }
    ui::test::UseProgramSkin();
    CCircleProgressUI ring;
    ring.SetMaxValue(0);
    ring.SetValue(5);
    ring.SetAttribute(QStringLiteral("forecolor"), QStringLiteral("#FFFF0000"));
    ring.SetPos(QRect(0, 0, 40, 40));
    ring.resize(40, 40);
    const QImage picture = ring.grab().toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ASSERT_NE(picture.pixelColor(x, y), QColor(Qt::red)) << x << "," << y;
        }
    }
}

}  // namespace
