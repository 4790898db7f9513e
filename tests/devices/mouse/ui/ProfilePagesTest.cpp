// The profile control on the mouse, mouse pad and headset pages: a profile added, renamed and
// chosen there is what the family's profile list holds, choosing it brings its settings to the
// product, and deleting it takes the product back to the profile the list selects then.

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "../../../ui/UiTestSupport.h"
#include "../SimMouseFixture.h"
#include "PeripheralPageWindow.h"
#include "devices/headset/SimAudioChip.h"
#include "devices/headset/ui/COstrevanRI6533Device.h"
#include "devices/mouse/ui/COstrevanMouseDevice.h"
#include "devices/mouse/ui/COstrevanMousePadDevice.h"
#include "dui/CComboUI.h"
#include "dui/CEditUI.h"
#include "dui/CResourceManager.h"
#include "hid/UsbDeviceTables.h"
#include "profiles/CMouseProfiledata.h"
#include "profiles/CRi6533Profiledata.h"
#include "profiles/ProfileListStore.h"
#include "profiles/ui/DeviceProfilePanel.h"

namespace {

using namespace MouseTest;

struct Products {
    SimPeripheralProduct mouse{SimPeripheral::MouseIdentity(), SimPeripheralMemory::Mouse()};
    SimPeripheralProduct pad{SimPeripheral::MousePadIdentity(), SimPeripheralMemory::MousePad()};
    std::shared_ptr<SimAudioChip> chip = std::make_shared<SimAudioChip>();
};

// One family's page: how its product is plugged, how a profile file is made to differ from the
// default and whether the product holds that difference.
struct FamilyCase {
    const char* familyName;
    int family;
    uint16_t kind;
    const char* cablePath;  // null: the product is reached without a command channel
    std::function<void(const std::filesystem::path& file, const std::filesystem::path& defaults)>
        mark;
    std::function<bool(Products&)> productHasMark;
};

void PrintTo(const FamilyCase& row, std::ostream* out) {
    *out << row.familyName;
}

constexpr int kMarkedBrightness = 1;  // the default profiles have 4
constexpr int kMarkedEqType = 7;
constexpr int kMarkedBand = -7;

void MarkLighting(CBasicProfiledata& document, const std::filesystem::path& file,
                  const std::filesystem::path& defaults) {
    document.SetDefaultProfilePath(defaults);
    document.SetProfilePath(file);
    document.LoadSection(file);
    LightInfo light = document.GetLightInfo();
    light.Light = kMarkedBrightness;
    document.SetLightInfo(light);
    ASSERT_TRUE(document.Save());
}

const FamilyCase kCases[] = {
    {"mouse", kFamilyMouse, kKindMouse, kMouseCable,
     [](const auto& file, const auto& defaults) {
         CMouseProfiledata document;
         MarkLighting(document, file, defaults);
     },
     [](Products& products) {
         const SimPeripheralMemory memory = products.mouse.Memory();
         const size_t at = size_t{memory.config[0]} * MouseConfig::kSlotStride;
         return memory.config[at + MouseConfig::kBrightness] == kMarkedBrightness;
     }},
    {"MousePad", kFamilyMousePad, kKindMousePad, kPad,
     [](const auto& file, const auto& defaults) {
         CBasicProfiledata document;
         MarkLighting(document, file, defaults);
     },
     [](Products& products) {
         return products.pad.Memory().config[MousePadConfig::kBrightness] == kMarkedBrightness;
     }},
    {"HD", kFamilyHeadset, kKindHeadset, nullptr,
     [](const auto& file, const auto& defaults) {
         CRi6533Profiledata document;
         document.SetDefaultProfilePath(defaults);
         document.SetProfilePath(file);
         document.LoadSection(file);
         HeadsetSystemSetStages stages = document.GetSystemSetStages();
         stages.EqType = kMarkedEqType;
         document.SetSystemSetStages(stages);
         std::vector<int> bands(CRi6533Profiledata::kBandCount, 0);
         bands[0] = kMarkedBand;
         document.SetEqValues(kMarkedEqType, bands);
         ASSERT_TRUE(document.Save());
     },
     [](Products& products) {
         return products.chip->Int32(kAudioPlayback, AudioProperty::kEqSlider[0]) == kMarkedBand;
     }},
};

class ProfilePagesTest : public ::testing::TestWithParam<FamilyCase> {
protected:
    void SetUp() override {
        ui::test::UseProgramSkin();
        AudioConfLibrary::Install([chip = products.chip] { return chip; });
        window = std::make_unique<PageWindow>();
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("profile pages")));
    }
    void TearDown() override {
        window.reset();
        AudioConfLibrary::Install({});
    }

    // The family's page as the main window makes it, its product connected.
    COstrevanUSBDevice* Build(const FamilyCase& row) {
        if (row.cablePath != nullptr) {
            SimPeripheralProduct& product =
                row.family == kFamilyMouse ? products.mouse : products.pad;
            EXPECT_TRUE(product.Plug(SimPath::Cable));
        }
        const DevicePageEntry& page = DevicePageTable()[static_cast<size_t>(row.family)];
        auto* built = dynamic_cast<COstrevanUSBDevice*>(dui::CDialogBuilder().Create(
            QLatin1String(page.pageXml), {}, window.get(), &window->GetPaintManager()));
        if (built == nullptr) {
            return nullptr;
        }
        window->Find<dui::CContainerUI>(QStringLiteral("root"))->Add(built);
        built->SetPageXml(page.pageXml);
        built->SetKeyCount(page.keyCount);
        built->SetLightCount(page.lightCount);
        built->SetFamilyIndex(row.family);
        built->SetFamilyName(row.familyName);
        built->SetFamilyType(DeviceOptionTable()[static_cast<size_t>(row.family)].familyType);
        built->SetLightName(page.lightName);
        UsbDeviceEntry entry;
        entry.deviceKind = row.kind;
        built->SetIdentity(entry);
        built->InitDevicePage();
        if (row.cablePath != nullptr) {
            EXPECT_TRUE(built->Channel().OpenPath(row.cablePath, kLinkWired));
            built->OnConnected();
        }
        window->Show();
        return built;
    }
    static DeviceProfilePanel& PanelOf(COstrevanUSBDevice& device) {
        if (auto* headset = dynamic_cast<COstrevanRI6533Device*>(&device)) {
            return headset->ProfilePanel();
        }
        return dynamic_cast<COstrevanPeripheralDevice&>(device).ProfilePanel();
    }
    // What the user's action on a control of the page reports.
    static void Send(COstrevanUSBDevice& device, const char* control, const QString& type) {
        dui::TNotifyUI msg;
        msg.sType = type;
        msg.pSender = device.FindControl(QLatin1String(control));
        ASSERT_NE(msg.pSender, nullptr) << control;
        dynamic_cast<dui::INotifyUI&>(device).Notify(msg);
    }

    ui::test::UserDataFolder userData;
    Products products;
    std::unique_ptr<PageWindow> window;
};

TEST_P(ProfilePagesTest, ProfileAddedRenamedAndChosenOnThePageReachesListAndProduct) {
    const FamilyCase& row = GetParam();
    COstrevanUSBDevice* device = Build(row);
    ASSERT_NE(device, nullptr);
    DeviceProfilePanel& panel = PanelOf(*device);
    panel.SetServices({[](const QString&) { return true; }, {}, {}, {}});
    auto* combo = dynamic_cast<dui::CComboUI*>(device->FindControl("device_profile_combo"));
    ASSERT_NE(combo, nullptr);
    const size_t before = panel.Store().Entries().size();
    ASSERT_GE(before, 1U) << "the page starts with the family's profile list";
    ASSERT_EQ(combo->GetCount(), static_cast<int>(before));

    Send(*device, "device_add_btn", dui::DUI_MSGTYPE_CLICK);
    ASSERT_EQ(panel.Store().Entries().size(), before + 1);
    ASSERT_EQ(combo->GetCount(), static_cast<int>(before + 1));
    const int added = static_cast<int>(before);

    combo->SelectItem(added, false, false);
    device->FindControl("device_profile_name_edit")->SetText(QStringLiteral("Raid"));
    Send(*device, "device_profile_edit_save_btn", dui::DUI_MSGTYPE_CLICK);
    ASSERT_EQ(panel.Store().Entries()[static_cast<size_t>(added)].name, "Raid");

    row.mark(panel.Store().GetProfilePathAt(added), device->DefaultProfileFile());
    ASSERT_FALSE(row.productHasMark(products)) << "the product still has the first profile";
    Send(*device, "device_profile_combo", dui::DUI_MSGTYPE_ITEMSELECT);
    EXPECT_TRUE(panel.ApplyPending()) << "a choice is applied after the delay";
    panel.ApplySelectedProfile();

    CProfileListStore stored;
    stored.SetPaths(device->UserFolder(), device->DefaultProfileFile());
    ASSERT_EQ(stored.OpenProfileList(), ProfileListResult::Ok);
    ASSERT_EQ(stored.Entries().size(), before + 1);
    EXPECT_EQ(stored.Entries()[static_cast<size_t>(added)].name, "Raid");
    EXPECT_EQ(stored.GetSelectedIndex(), added);
    EXPECT_EQ(device->ProfileName(), stored.Entries()[static_cast<size_t>(added)].identifier);
    EXPECT_EQ(combo->GetText(), QStringLiteral("Raid"));
    EXPECT_TRUE(row.productHasMark(products)) << "the chosen profile reached the product";

    // Deleting the profile in use hands the device the one the list selects now.
    Send(*device, "device_sub_btn", dui::DUI_MSGTYPE_CLICK);
    ASSERT_EQ(panel.Store().Entries().size(), before);
    EXPECT_EQ(device->ProfileName(), panel.Store().GetCurrentProfileId());
    EXPECT_TRUE(std::filesystem::exists(device->ProfileFile()));
    EXPECT_FALSE(row.productHasMark(products)) << "the product has left the deleted profile";
}

INSTANTIATE_TEST_SUITE_P(Families, ProfilePagesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FamilyCase>& param) {
                             return std::string(param.param.familyName);
                         });

}  // namespace
