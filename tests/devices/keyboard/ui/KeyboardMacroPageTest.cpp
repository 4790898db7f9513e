// The macro tab and the macro category of the key tab, against the simulated keyboard: a macro
// built in the editor, edited, assigned to a key and sent; the library's changes reaching the
// key panel and the profiles.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

#include "../../../ui/UiTestSupport.h"
#include "devices/keyboard/KeyboardKeyFlow.h"
#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "dui/CComboUI.h"
#include "dui/CEditUI.h"
#include "dui/CListUI.h"
#include "hid/UsbDeviceTables.h"
#include "macros/MacroEvent.h"
#include "macros/MacroLibrary.h"
#include "macros/ScriptedInputSource.h"
#include "macros/ui/CMacroControlUI.h"
#include "macros/ui/CRedioMacroButtonUI.h"
#include "macros/ui/SingleKeyCapture.h"
#include "sim/SimKeyboardProduct.h"

namespace {

constexpr const char* kCablePath = "sim/keyboard-wired#vid_320f&pid_5055&mi_01&col04";
constexpr int kKeyboardRow = 1;
constexpr int kMacroCategoryItem = 9;  // the category combo's macro item
constexpr int kF5 = 5;
constexpr uint8_t kH = 0x0B;  // HID usages
constexpr uint8_t kI = 0x0C;

class MacroPageWindow : public dui::test::TestWindow {
public:
    MacroPageWindow()
        : TestWindow(QStringLiteral(
              "<Window size=\"1100,900\"><VerticalLayout name=\"root\"/></Window>")) {}
    dui::CControlUI* CreateControl(const QString& className) override {
        if (className.compare(QLatin1String("OstrevanKeyboardDevice"), Qt::CaseInsensitive) == 0) {
            return new COstrevanKeyboardDevice();
        }
        return CreateDeviceControl(className);
    }
};

class KeyboardMacroPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::test::UseProgramSkin();
        window = std::make_unique<MacroPageWindow>();
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("macro page")));
        ASSERT_TRUE(keyboard.Plug(SimPath::Cable));
        const DevicePageEntry& page = DevicePageTable()[kKeyboardRow];
        device = dynamic_cast<COstrevanKeyboardDevice*>(
            dui::CDialogBuilder().Create(QStringLiteral("XML/DeviceXml/keyboarddevice.xml"), {},
                                         window.get(), &window->GetPaintManager()));
        ASSERT_NE(device, nullptr);
        window->Find<dui::CContainerUI>(QStringLiteral("root"))->Add(device);
        device->SetPageXml(page.pageXml);
        device->SetKeyCount(page.keyCount);
        device->SetLightCount(page.lightCount);
        device->SetFamilyIndex(kKeyboardRow);
        device->SetFamilyName("keyboard");
        device->SetProfileName("profile1");
        device->SetLightName(page.lightName);
        UsbDeviceEntry entry;
        entry.deviceKind = kKindKeyboard;
        device->SetIdentity(entry);
        device->InitDevicePage();
        ASSERT_TRUE(device->Channel().OpenPath(kCablePath, kLinkWired));
        device->OnConnected();
        device->StopLightThread();
        MacroEditorHost dialogs;
        dialogs.confirm = [this](const QString& key) {
            asked.push_back(key);
            return accept;
        };
        dialogs.message = [this](const QString& key) { told.push_back(key); };
        device->SetMacroDialogs(dialogs);
        editor = device->MacroEditor();
        ASSERT_NE(editor, nullptr);
        window->Show();
        device->SetFunctionPage(3);
    }
    void TearDown() override { window.reset(); }

    void Click(const QString& name) {
        QApplication::processEvents();
        dui::CControlUI* control = window->Find(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        ASSERT_TRUE(control->IsVisible() && control->IsEnabled()) << name.toStdString();
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }
    void Choose(const QString& combo, int item) {
        auto* control = window->Find<dui::CComboUI>(combo);
        ASSERT_NE(control, nullptr) << combo.toStdString();
        control->SelectItem(item);
    }
    dui::CListUI* Rows() { return window->Find<dui::CListUI>(QStringLiteral("macro_action_list")); }
    // The delay edit of a step row, as the user types into it and leaves it.
    void TypeDelay(int row, const QString& text) {
        auto* edit = dynamic_cast<dui::CEditUI*>(
            Rows()->GetItemAt(row)->FindControl(QStringLiteral("macro_delay")));
        ASSERT_NE(edit, nullptr);
        edit->SetText(text);
        window->GetPaintManager().SendNotify(edit, dui::DUI_MSGTYPE_KILLFOCUS);
    }
    std::vector<MacroEvent> Saved(size_t macro) {
        std::vector<MacroEvent> events;
        for (const Json::Value& stored : MacroLibrary(device->UserFolder()).LoadEvents(macro)) {
            events.push_back(MacroEvent::FromJson(stored));
        }
        return events;
    }
    // "hi" and a left click, a tenth of a second apart, from a scripted input source.
    void RecordHiAndAClick() {
        editor->SetSourceFactory([] {
            const uint32_t t = MacroTickMs();
            return std::make_unique<ScriptedInputSource>(
                std::vector<HookEvent>{HookEvent::Key(true, 0x23, false, t + 100),
                                       HookEvent::Key(false, 0x23, false, t + 200),
                                       HookEvent::Key(true, 0x17, false, t + 300),
                                       HookEvent::Key(false, 0x17, false, t + 400),
                                       HookEvent::Mouse(kHookLeftDown, 5000, 5000, t + 500),
                                       HookEvent::Mouse(kHookLeftUp, 5000, 5000, t + 600)});
        });
        Click(QStringLiteral("macro_btn_starredio"));
        EXPECT_EQ(editor->SourceName(), "script");
        auto* stop = window->Find<CRedioMacroButtonUI>(QStringLiteral("macro_btn_stopredio"));
        ASSERT_NE(stop, nullptr);
        EXPECT_TRUE(stop->IsVisible());
        EXPECT_TRUE(stop->IsPulsing());
        EXPECT_FALSE(window->Find(QStringLiteral("macro_name_tab"))->IsEnabled());
        Click(QStringLiteral("macro_btn_stopredio"));
        EXPECT_FALSE(editor->IsRecording());
        EXPECT_FALSE(stop->IsPulsing());
        EXPECT_FALSE(window->GetPaintManager().HasTimer(stop, CRedioMacroButtonUI::kPulseTimerId));
    }

    ui::test::UserDataFolder userData;
    SimKeyboardProduct keyboard;
    std::unique_ptr<MacroPageWindow> window;
    COstrevanKeyboardDevice* device = nullptr;
    CMacroControlUI* editor = nullptr;
    bool accept = true;
    std::vector<QString> asked;
    std::vector<QString> told;
};

TEST_F(KeyboardMacroPageTest, ARecordedAndEditedMacroAssignedToF5ReachesTheKeyboard) {
    // The macro tab gives the keyboard picture's height to the steps; the key tab needs it.
    dui::CControlUI* picture = window->Find(QStringLiteral("keyboard_picture_layout"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsVisible());
    Click(QStringLiteral("macro_btn_name_add"));
    ASSERT_EQ(asked, std::vector<QString>{QStringLiteral("message_text_28")});
    EXPECT_EQ(window->Find(QStringLiteral("macro_edit_macroname"))->GetText(),
              QStringLiteral("macro_1"));
    RecordHiAndAClick();
    ASSERT_EQ(Rows()->GetCount(), 6);
    const std::vector<MacroEvent> recorded = Saved(0);  // stopping saves
    ASSERT_EQ(recorded.size(), 6u);
    EXPECT_EQ(recorded[0], (MacroEvent{kMacroEventKey, kH, true, 100}));
    EXPECT_EQ(recorded[5], (MacroEvent{kMacroEventMouseButton, 1, false, 0}));
    auto* firstRow = dynamic_cast<dui::CContainerUI*>(Rows()->GetItemAt(0));
    ASSERT_NE(firstRow, nullptr);
    EXPECT_EQ(firstRow->GetItemAt(0)->GetText(), QStringLiteral("H"));

    // A delay typed into a row and left is saved; an empty one becomes 0.
    TypeDelay(1, QStringLiteral("250"));
    TypeDelay(3, QString());
    EXPECT_EQ(Saved(0)[1].delay, 250);
    EXPECT_EQ(Saved(0)[3].delay, 0);
    // A right click inserted from the step menu after the selected row, with the fixed delay.
    Rows()->SelectItem(5);
    EXPECT_TRUE(editor->OnMenuItem(QStringLiteral("right_click")));
    ASSERT_EQ(Saved(0).size(), 8u);
    EXPECT_EQ(Saved(0)[6], (MacroEvent{kMacroEventMouseButton, 2, true, 50}));
    EXPECT_EQ(Saved(0)[7], (MacroEvent{kMacroEventMouseButton, 2, false, 50}));
    // The steps changed: the key panel has something to send.
    EXPECT_TRUE(window->Find(QStringLiteral("key_butt_prosave"))->IsEnabled());

    // F5 plays the macro while held.
    device->SetFunctionPage(2);
    EXPECT_TRUE(picture->IsVisible());
    QApplication::processEvents();
    QTest::mouseClick(device->KeyControl(kF5), Qt::LeftButton, {},
                      device->KeyControl(kF5)->rect().center());
    Choose(QStringLiteral("keyset_function_combo"), kMacroCategoryItem);
    EXPECT_EQ(window->Find<dui::CComboUI>(QStringLiteral("keyset_macro_combo"))->GetText(),
              QStringLiteral("macro_1"));
    Choose(QStringLiteral("keyset_macro_over_combo"), 2);
    EXPECT_EQ(ProfileKey(device->Profile(), kF5), (KeyFunction{kFunctionMacroMode, 0, 2}));
    Click(QStringLiteral("key_butt_prosave"));

    const SimKeyboardMemory memory = keyboard.Memory();
    const std::vector<uint8_t> header = {0xAA, 0x55, 16 + 6 + 4 * 8, 0, 1, 0};
    EXPECT_TRUE(std::equal(header.begin(), header.end(), memory.macros.begin()));
    EXPECT_EQ(memory.macros[16], 18);  // the one record's offset
    EXPECT_EQ(memory.macros[18], 8);   // its events
    // The second event: H released, 250 ms.
    const std::vector<uint8_t> second = {250, 0, kMacroEventKey, kH};
    EXPECT_TRUE(std::equal(second.begin(), second.end(), memory.macros.begin() + 22 + 4));
    const int slot = SimKeyboardMemory::FactorySlotOf(kF5);
    EXPECT_EQ(memory.keyTable[3 * slot], kFunctionMacroMode);
    EXPECT_EQ(memory.keyTable[3 * slot + 1], 0);
    EXPECT_EQ(memory.keyTable[3 * slot + 2], 2);
    EXPECT_TRUE(told.empty());
}

TEST_F(KeyboardMacroPageTest, ADelayLeftWhileAnotherMacroIsChosenStaysWithItsOwnMacro) {
    MacroLibrary library(device->UserFolder());
    for (const char* name : {"first", "second"}) {
        ASSERT_EQ(library.AddMacro(name).result, MacroStoreResult::Ok);
    }
    const std::vector<Json::Value> steps = {MacroEvent{kMacroEventKey, kI, true, 10}.ToJson()};
    ASSERT_EQ(library.SaveEvents(0, steps), MacroStoreResult::Ok);
    ASSERT_EQ(library.SaveEvents(1, steps), MacroStoreResult::Ok);
    editor->LoadMacroNames();
    auto* names = window->Find<dui::CListUI>(QStringLiteral("macro_name_list"));
    names->SelectItem(0);
    auto* edit = dynamic_cast<dui::CEditUI*>(
        Rows()->GetItemAt(0)->FindControl(QStringLiteral("macro_delay")));
    ASSERT_NE(edit, nullptr);
    edit->SetText(QStringLiteral("777"));
    // The other macro is chosen before the edit reports that it lost the focus.
    names->SelectItem(1);
    window->GetPaintManager().SendNotify(edit, dui::DUI_MSGTYPE_KILLFOCUS);
    EXPECT_EQ(Saved(0)[0].delay, 777);
    EXPECT_EQ(Saved(1)[0].delay, 10);

    // Revert drops a delay typed and not saved, on screen too.
    auto* shown = dynamic_cast<dui::CEditUI*>(
        Rows()->GetItemAt(0)->FindControl(QStringLiteral("macro_delay")));
    ASSERT_NE(shown, nullptr);
    shown->SetText(QStringLiteral("5"));
    Click(QStringLiteral("macro_btn_cancel"));
    EXPECT_EQ(shown->GetText(), QStringLiteral("10"));
    EXPECT_EQ(Saved(1)[0].delay, 10);
}

TEST_F(KeyboardMacroPageTest, RenameAndDeleteReachTheKeyPanelAndTheKeysThatPlayedTheMacro) {
    MacroLibrary library(device->UserFolder());
    for (const char* name : {"alpha", "beta"}) {
        ASSERT_EQ(library.AddMacro(name).result, MacroStoreResult::Ok);
    }
    device->LoadMacroAndLightLists();
    editor->LoadMacroNames();
    ASSERT_TRUE(SetProfileKey(device->Profile(), 1, KeyFunction{kFunctionMacroMode, 0, 0}));
    ASSERT_TRUE(SetProfileKey(device->Profile(), 2, KeyFunction{kFunctionMacroRepeat, 1, 3}));
    ASSERT_TRUE(device->Profile().Save());
    auto* names = window->Find<dui::CListUI>(QStringLiteral("macro_name_list"));
    auto* macros = window->Find<dui::CComboUI>(QStringLiteral("keyset_macro_combo"));
    ASSERT_EQ(macros->GetCount(), 2);

    names->SelectItem(1);
    window->Find(QStringLiteral("macro_edit_macroname"))->SetText(QStringLiteral("ALPHA"));
    Click(QStringLiteral("macro_btn_name_edit"));
    EXPECT_EQ(told, std::vector<QString>{QStringLiteral("message_text_5")});
    window->Find(QStringLiteral("macro_edit_macroname"))->SetText(QStringLiteral("gamma"));
    Click(QStringLiteral("macro_btn_name_edit"));
    EXPECT_EQ(macros->GetItemAt(1)->GetText(), QStringLiteral("gamma"));

    // Deleting a played macro asks twice; declining the second question keeps everything.
    names->SelectItem(0);
    asked.clear();
    int answers = 0;
    MacroEditorHost dialogs;
    dialogs.confirm = [&](const QString& key) {
        asked.push_back(key);
        return ++answers == 1;
    };
    device->SetMacroDialogs(dialogs);
    Click(QStringLiteral("macro_btn_name_sub"));
    EXPECT_EQ(asked, (std::vector<QString>{QStringLiteral("message_text_4"),
                                           QStringLiteral("message_text_2")}));
    EXPECT_EQ(library.Macros().size(), 2u);

    dialogs.confirm = [](const QString&) { return true; };
    device->SetMacroDialogs(dialogs);
    Click(QStringLiteral("macro_btn_name_sub"));
    ASSERT_EQ(library.MacroNames(), std::vector<std::string>{"gamma"});
    EXPECT_EQ(macros->GetCount(), 1);
    EXPECT_EQ(macros->GetItemAt(0)->GetText(), QStringLiteral("gamma"));
    // The key of the deleted macro plays its own key again; the other follows its macro down.
    EXPECT_EQ(ProfileKey(device->Profile(), 1), (KeyFunction{kFunctionKeyboard, 0, 0x3A}));
    EXPECT_EQ(ProfileKey(device->Profile(), 2), (KeyFunction{kFunctionMacroRepeat, 0, 3}));
    // And the keyboard got the keys at once.
    const SimKeyboardMemory memory = keyboard.Memory();
    const int slot = SimKeyboardMemory::FactorySlotOf(2);
    EXPECT_EQ(memory.keyTable[3 * slot], kFunctionMacroRepeat);
}

TEST_F(KeyboardMacroPageTest, TheMacroCategoryEncodesTheChosenMacroModeAndCount) {
    MacroLibrary library(device->UserFolder());
    for (const char* name : {"zero", "one"}) {
        ASSERT_EQ(library.AddMacro(name).result, MacroStoreResult::Ok);
    }
    device->LoadMacroAndLightLists();
    device->SetFunctionPage(2);
    QApplication::processEvents();
    QTest::mouseClick(device->KeyControl(3), Qt::LeftButton, {},
                      device->KeyControl(3)->rect().center());
    Choose(QStringLiteral("keyset_function_combo"), kMacroCategoryItem);
    EXPECT_EQ(ProfileKey(device->Profile(), 3), (KeyFunction{kFunctionMacroMode, 0, 0}))
        << "the category alone plays the first macro once";
    Choose(QStringLiteral("keyset_macro_combo"), 1);
    Choose(QStringLiteral("keyset_macro_over_combo"), 2);
    EXPECT_EQ(ProfileKey(device->Profile(), 3), (KeyFunction{kFunctionMacroMode, 1, 2}));
    auto* cycle = window->Find(QStringLiteral("keyset_macro_cycle_layout"));
    EXPECT_FALSE(cycle->IsVisible());
    Choose(QStringLiteral("keyset_macro_over_combo"), 4);
    EXPECT_TRUE(cycle->IsVisible());
    auto* count = window->Find(QStringLiteral("keyset_macro_cycle_edit"));
    count->SetText(QStringLiteral("5"));
    window->GetPaintManager().SendNotify(count, dui::DUI_MSGTYPE_KILLFOCUS);
    EXPECT_EQ(ProfileKey(device->Profile(), 3), (KeyFunction{kFunctionMacroRepeat, 1, 5}));
    count->SetText(QStringLiteral("0"));
    window->GetPaintManager().SendNotify(count, dui::DUI_MSGTYPE_KILLFOCUS);
    EXPECT_EQ(ProfileKey(device->Profile(), 3), (KeyFunction{kFunctionMacroRepeat, 1, 1}))
        << "a macro played zero times would be a dead key";

    // Shown again as it is stored, on the key picked anew.
    device->SetFunctionPage(1);
    device->SetFunctionPage(2);
    QApplication::processEvents();
    QTest::mouseClick(device->KeyControl(3), Qt::LeftButton, {},
                      device->KeyControl(3)->rect().center());
    EXPECT_EQ(window->Find<dui::CComboUI>(QStringLiteral("keyset_macro_combo"))->GetCurSel(), 1);
    EXPECT_EQ(window->Find<dui::CComboUI>(QStringLiteral("keyset_macro_over_combo"))->GetCurSel(),
              4);
    EXPECT_EQ(count->GetText(), QStringLiteral("1"));
}

// Keys the desktop would take are captured from the desktop while the key edit has the focus.
TEST_F(KeyboardMacroPageTest, TheKeyEditCapturesDesktopKeysOnlyWhileItHasTheFocus) {
    constexpr uint8_t kAltScanCode = 0x38;
    device->KeyCapture().SetSourceFactory([] {
        const uint32_t t = MacroTickMs();
        return std::make_unique<ScriptedInputSource>(
            std::vector<HookEvent>{HookEvent::Key(true, kAltScanCode, true, t),
                                   HookEvent::Key(false, kAltScanCode, true, t + 10)});
    });
    device->SetFunctionPage(2);
    QApplication::processEvents();
    QTest::mouseClick(device->KeyControl(3), Qt::LeftButton, {},
                      device->KeyControl(3)->rect().center());
    auto* edit = window->Find(QStringLiteral("keyset_keyboard_text_edit"));
    ASSERT_NE(edit, nullptr);
    window->GetPaintManager().SendNotify(edit, dui::DUI_MSGTYPE_SETFOCUS);
    EXPECT_TRUE(device->KeyCapture().Active());
    QApplication::processEvents();
    // Right Alt alone: the Alt option, no key.
    EXPECT_EQ(ProfileKey(device->Profile(), 3), (KeyFunction{kFunctionKeyboard, 0x04, 0}));
    window->GetPaintManager().SendNotify(edit, dui::DUI_MSGTYPE_KILLFOCUS);
    EXPECT_FALSE(device->KeyCapture().Active());
}

}  // namespace
