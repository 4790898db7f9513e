#include "devices/mouse/MouseProfileSync.h"

#include "../../support/TempFolder.h"
#include "SimMouseFixture.h"
#include "platform/JsonFile.h"

namespace {

using namespace MouseTest;

const std::filesystem::path kDefaultProfile =
    std::filesystem::path(MOSKERAL_SOURCE_DIR) / "data/DefaultData/mouse.Json";

class MouseProfile : public testing::Test {
protected:
    void SetUp() override {
        profile.SetDefaultProfilePath(kDefaultProfile);
        profile.SetProfilePath(path);
        profile.LoadSection(path);
        LoadMouseProfile(profile, controller);
    }
    // "DPIStages"."StageActive" as the file on disk holds it.
    int64_t ActiveStageOnDisk() const {
        const Json::Value root = JsonFile::ReadJson(path);
        return JsonAccess::Integer(JsonAccess::Member(
            JsonAccess::Member(JsonAccess::Element(JsonAccess::Member(root, "Device"), 0),
                               "DPIStages"),
            "StageActive"));
    }

    TempFolder folder;
    const std::filesystem::path path = folder / "mouse.Json";
    CMouseProfiledata profile;
    SimPeripheralProduct mouse{SimPeripheral::MouseIdentity(), SimPeripheralMemory::Mouse()};
    CCommandChannel channel{VirtualHidBus::Instance()};
    MouseController controller{channel, {0x00, 0x01, 0x02}};
};

TEST_F(MouseProfile, TheProfileStagesAreWhatAWriteSends) {
    ASSERT_EQ(controller.Stages().size(), 5u);
    EXPECT_EQ(controller.Stages()[4].dpiX, 63);
    EXPECT_EQ(controller.ActiveStage(), 1);

    ASSERT_TRUE(mouse.Plug(SimPath::Cable));
    ASSERT_TRUE(channel.OpenPath(kMouseCable, kLinkWired));
    ASSERT_EQ(controller.FirstRead(), kCommandSuccess);
    ASSERT_TRUE(controller.SetStageSlider(4, 40));
    ASSERT_TRUE(StoreMouseStagesInProfile(controller, profile));
    // The mouse's own active stage (1) comes back with the read that precedes the write.
    ASSERT_EQ(controller.WriteConfig(), kCommandSuccess);
    EXPECT_EQ(mouse.Memory().config[14 + 4 * 9 + 2], 40);

    CMouseProfiledata reloaded;
    reloaded.SetDefaultProfilePath(kDefaultProfile);
    reloaded.LoadSection(path);
    EXPECT_EQ(reloaded.GetDpiStages().at(4).dpiX, 40);
}

TEST_F(MouseProfile, OnlyASuccessfulReadChangesTheProfile) {
    ASSERT_TRUE(StoreMouseStagesInProfile(controller, profile));
    const std::string before = ReadBytes(path);
    controller.SetActiveStage(4);  // not the profile's: storing it would show in the file
    const int closedRead = controller.ReadConfig();
    ASSERT_NE(closedRead, kCommandSuccess);
    EXPECT_TRUE(StoreMouseReadInProfile(closedRead, controller, profile));
    EXPECT_EQ(ReadBytes(path), before);

    ASSERT_TRUE(mouse.Plug(SimPath::Cable));
    ASSERT_TRUE(channel.OpenPath(kMouseCable, kLinkWired));
    mouse.EditMemory([](SimPeripheralMemory& memory) { memory.config[12] = 3; });
    const int read = controller.ReadConfig();
    ASSERT_EQ(read, kCommandSuccess);
    ASSERT_TRUE(StoreMouseReadInProfile(read, controller, profile));
    EXPECT_EQ(ActiveStageOnDisk(), 3);
    EXPECT_EQ(profile.GetLightInfo().Red, 0xFF);
}

}  // namespace
