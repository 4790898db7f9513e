// Other programs steering the lighting over the session bus: the service's argument checks,
// the light status signal, the report structure, game events applied once per frame, and the
// game-event restore on a simulated keyboard. The tests run on a private bus of their own and
// call only asynchronously, as the service answers from this very thread.
#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

#include "../support/PrivateSessionBus.h"
#include "UiTestSupport.h"
#include "devices/keyboard/ui/COstrevanKeyboardDevice.h"
#include "hid/VirtualHidBus.h"
#include "lighting/LightingTables.h"
#include "platform/LightingBusNames.h"
#include "sim/SimulatedProducts.h"
#include "ui/CMainWnd.h"
#include "ui/LightingBusService.h"
#include "ui/LightingPeers.h"
#include "ui/SynchronisedLighting.h"

namespace {

constexpr int kWaitMs = 5000;
constexpr const char* kClient = "lighting-bus-client";

// Keeps every LightStatusMessage the client hears.
class StatusListener : public QObject {
    Q_OBJECT
public:
    std::vector<QList<QVariant>> received;
public slots:
    void OnStatus(const QDBusMessage& message) { received.push_back(message.arguments()); }
};

class FakePeers : public ILightingPeers {
public:
    int LightControl() const override { return flag; }
    void SetLightControl(int value) override { flag = value; }
    int GameEffectCount() override { return effects; }
    void ApplyGameEvent(const GameEventRequest& request) override { applied.push_back(request); }
    LightingReport Report() override { return report; }
    SameModeOutcome SetSameMode(bool on) override {
        sameMode.push_back(on);
        return SameModeOutcome::Done;
    }

    int flag = 1;
    int effects = 31;
    std::vector<GameEventRequest> applied;
    std::vector<bool> sameMode;
    LightingReport report;
};

// Registered once: the service and the program share one session-bus connection per process.
test_support::PrivateSessionBus* bus = nullptr;

class LightingBusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (bus == nullptr) {
            bus = new test_support::PrivateSessionBus();
        }
    }

    void SetUp() override {
        if (bus->Address().isEmpty()) {
            GTEST_SKIP() << "dbus-daemon did not start a private session bus";
        }
        ui::test::UseProgramSkin();
        client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QLatin1String(kClient)));
        ASSERT_TRUE(client->isConnected());
    }
    void TearDown() override {
        client.reset();
        QDBusConnection::disconnectFromBus(QLatin1String(kClient));
    }

    // One call from another connection, waited for without blocking the service's thread.
    QDBusMessage Call(const char* member, const QList<QVariant>& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(lighting_bus::kService), QLatin1String(lighting_bus::kPath),
            QLatin1String(lighting_bus::kInterface), QLatin1String(member));
        call.setArguments(arguments);
        QDBusPendingCall pending = client->asyncCall(call, kWaitMs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, kWaitMs)) << member;
        return pending.reply();
    }

    std::unique_ptr<QDBusConnection> client;
};

class ServiceTest : public LightingBusTest {
protected:
    void SetUp() override {
        LightingBusTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        service = std::make_unique<LightingBusService>(peers);
        QString error;
        ASSERT_TRUE(service->Register(QDBusConnection::sessionBus(), error)) << error.toStdString();
    }
    void TearDown() override {
        service.reset();
        LightingBusTest::TearDown();
    }

    FakePeers peers;
    std::unique_ptr<LightingBusService> service;
};

TEST_F(ServiceTest, LightControlTakesOnlyWParamOneWithAFlagOfZeroOrOne) {
    struct Case {
        QList<QVariant> arguments;
        bool taken;
        int flagAfter;
    };
    const std::vector<Case> cases{
        {{1, 0}, true, 0},  {{1, 2}, false, 0},  {{0, 1}, false, 0},
        {{2, 1}, false, 0}, {{1, -1}, false, 0}, {{QStringLiteral("1"), 1}, false, 0},
        {{1}, false, 0},    {{1, 1}, true, 1},
    };
    for (const Case& c : cases) {
        const QDBusMessage reply = Call("LightControlMessage", c.arguments);
        if (c.taken) {
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
                << reply.errorMessage().toStdString();
        } else {
            EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        }
        EXPECT_EQ(peers.flag, c.flagAfter);
    }
}

TEST_F(ServiceTest, TheLightStatusSignalCarriesWParamOneAndTheFlag) {
    StatusListener listener;
    ASSERT_TRUE(client->connect(
        QString(), QLatin1String(lighting_bus::kPath), QLatin1String(lighting_bus::kInterface),
        QStringLiteral("LightStatusMessage"), &listener, SLOT(OnStatus(QDBusMessage))));
    // The match rule reaches the bus before the signal is sent.
    QTest::qWait(100);
    service->AnnounceLightStatus(0);
    service->AnnounceLightStatus(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.received.size() == 2; }, kWaitMs));
    EXPECT_EQ(listener.received[0], (QList<QVariant>{1, 0}));
    EXPECT_EQ(listener.received[1], (QList<QVariant>{1, 1}));
}

TEST_F(ServiceTest, GameEventsOutOfRangeAreRefusedAndApplyNothing) {
    peers.effects = 10;
    struct Case {
        const char* member;
        QList<QVariant> arguments;
    };
    const std::vector<Case> refused{
        {"Game_Start", {3, 5}},  // wParam 3 must not arm a restore either
        {"Game_End", {-1, 5}},
        {"Game_Kill", {0, 10}},
        {"Game_Death", {0, -1}},
        {"Game_Start", {0, 256}},
        {"Game_Start", {QStringLiteral("0"), 5}},
        {"Game_Start", {0}},
    };
    for (const Case& c : refused) {
        const QDBusMessage reply = Call(c.member, c.arguments);
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"))
            << c.member;
    }
    QTest::qWait(3 * LightingBusService::kFrameMs);
    EXPECT_TRUE(peers.applied.empty());
}

TEST_F(ServiceTest, AGameEventWithoutASelectedDeviceSaysSo) {
    peers.effects = 0;
    const QDBusMessage reply = Call("Game_Start", {0, 1});
    EXPECT_EQ(reply.errorName(), QLatin1String(lighting_bus::kErrorNoDevice));
    QTest::qWait(3 * LightingBusService::kFrameMs);
    EXPECT_TRUE(peers.applied.empty());
}

TEST_F(ServiceTest, ABurstOfGameEventsAppliesItsLastOncePerFrame) {
    for (int effect = 1; effect <= 8; ++effect) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(lighting_bus::kService), QLatin1String(lighting_bus::kPath),
            QLatin1String(lighting_bus::kInterface), QStringLiteral("Game_Kill"));
        call << 1 << effect;
        client->send(call);
    }
    // The bus may hand the burst over in more than one piece on a loaded machine, so the test
    // waits for the last event rather than a fixed number of frames.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !peers.applied.empty() && peers.applied.back().effect == 8; }, kWaitMs));
    QTest::qWait(3 * LightingBusService::kFrameMs);
    // Events that arrive within one frame are applied once, as their last: never one apiece.
    ASSERT_LT(peers.applied.size(), 8u);
    EXPECT_EQ(peers.applied.back().event, GameEvent::Kill);
    EXPECT_EQ(peers.applied.back().wParam, 1);
    EXPECT_EQ(peers.applied.back().effect, 8);
}

TEST_F(ServiceTest, TheReportArrivesAsAStructure) {
    peers.flag = 0;
    peers.report.version = "9.8.7";
    peers.report.lightControl = 0;
    peers.report.devices = {{0x320F, 0x5055, 1, true, "keyboard"}, {0, 0, 2, false, "mouse"}};
    EXPECT_EQ(Call("ReportRequestMessage", {1}).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    const QDBusMessage reply = Call("ReportRequestMessage", {});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.signature(), QLatin1String(lighting_bus::kReportSignature));
    const auto report = qdbus_cast<LightingReport>(reply.arguments().at(0));
    EXPECT_EQ(report.version, "9.8.7");
    EXPECT_EQ(report.lightControl, 0);
    ASSERT_EQ(report.devices.size(), 2u);
    EXPECT_EQ(report.devices[0].vid, 0x320F);
    EXPECT_EQ(report.devices[0].pid, 0x5055);
    EXPECT_EQ(report.devices[0].deviceKind, 1);
    EXPECT_TRUE(report.devices[0].connected);
    EXPECT_EQ(report.devices[1].name, "mouse");
    EXPECT_FALSE(report.devices[1].connected);
}

TEST_F(ServiceTest, ASecondServiceCannotTakeTheName) {
    FakePeers other;
    LightingBusService second(other);
    const QDBusConnection otherBus = QDBusConnection::connectToBus(
        QDBusConnection::SessionBus, QStringLiteral("second-instance"));
    QString error;
    EXPECT_FALSE(second.Register(otherBus, error));
    EXPECT_FALSE(error.isEmpty());
    QDBusConnection::disconnectFromBus(QStringLiteral("second-instance"));
}

TEST(GameEventState, EveryFirstEventOfABurstKeepsTheUsersEffectAndNoLaterOneOverwritesIt) {
    struct Row {
        GameEventRequest request;
        uint8_t shown;
        bool restoredBefore;
        std::optional<uint8_t> saved;  // nullopt: nothing saved
        bool taken;
    };
    const std::vector<Row> rows{
        {{GameEvent::Kill, 1, 4}, 6, false, 6, true},  // a burst may begin with any event
        {{GameEvent::Start, 0, 5}, 4, false, std::nullopt, true},
        {{GameEvent::Start, 0, 5}, 5, true, 5, true},  // after the restore: a new burst
        {{GameEvent::End, 2, 9}, 5, false, std::nullopt, true},
        {{GameEvent::Death, 3, 9}, 9, false, std::nullopt, false},
        {{GameEvent::Start, 0, 31}, 9, false, std::nullopt, false},
        {{GameEvent::Start, 0, 1}, 20, true, 20, true},
    };
    GameEventState state;
    for (const Row& row : rows) {
        if (row.restoredBefore) {
            state.Restored();
        }
        const auto step = state.OnEvent(row.request, 31, row.shown);
        ASSERT_EQ(step.has_value(), row.taken) << row.request.effect;
        if (step) {
            EXPECT_EQ(step->show, row.request.effect);
            EXPECT_EQ(step->oldLedmode, row.saved) << row.request.effect;
        }
    }
}

// Game events on the window's selected keyboard, with a short restore for the test.
class GameEventWindowTest : public LightingBusTest {
protected:
    static constexpr int kRestoreMs = 300;

    void SetUp() override {
        LightingBusTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_TRUE(SimulatedProducts::Instance().Plug("keyboard-wired"));
        window = std::make_unique<CMainWnd>();
        window->SetHidBackend(VirtualHidBus::Instance());
        ASSERT_TRUE(window->Create(nullptr, QStringLiteral("DRAVUN MOSKERAL Device")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard() != nullptr; }, 10000));
        // Connected and read: the keyboard's effect list is known.
        peers = std::make_unique<LightingPeers>(*window, kRestoreMs);
        ASSERT_TRUE(QTest::qWaitFor([&] { return peers->GameEffectCount() > 20; }, 10000));
        Show(3);
    }
    void TearDown() override {
        peers.reset();
        window.reset();
        SimulatedProducts::Instance().UnplugAll();
        LightingBusTest::TearDown();
    }
    COstrevanKeyboardDevice* keyboard() {
        return dynamic_cast<COstrevanKeyboardDevice*>(window->SelectedDevice());
    }
    void Show(uint8_t effect) {
        LightingState state = keyboard()->LightingEngine().Lighting();
        state.mode = effect;
        keyboard()->ChangeLighting(state);
    }
    int Shown() { return keyboard()->LightingEngine().Lighting().mode; }
    int Saved() { return keyboard()->Profile().GetLightInfo().OldLedmode; }

    ui::test::UserDataFolder data;
    std::unique_ptr<CMainWnd> window;
    std::unique_ptr<LightingPeers> peers;
};

TEST_F(GameEventWindowTest, GameEventTimerTable) {
    struct Step {
        GameEventRequest request;
        int shownAfter;
        int savedAfter;
        bool restoreArmed;
    };
    // Effect 3 is shown at the start; each row follows the one before within the five seconds.
    const std::vector<Step> steps{
        {{GameEvent::Start, 0, 5}, 5, 3, true},
        // A second start within the burst restarts the time but keeps the user's effect.
        {{GameEvent::Start, 0, 7}, 7, 3, true},
        {{GameEvent::Kill, 1, 9}, 9, 3, true},
        {{GameEvent::Death, 2, 2}, 2, 3, true},
    };
    for (const Step& step : steps) {
        peers->ApplyGameEvent(step.request);
        EXPECT_EQ(Shown(), step.shownAfter) << step.request.effect;
        EXPECT_EQ(Saved(), step.savedAfter) << step.request.effect;
        EXPECT_EQ(peers->RestorePending(), step.restoreArmed) << step.request.effect;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peers->RestorePending(); }, kWaitMs));
    EXPECT_EQ(Shown(), 3);
    // The lighting tab shows the effect the keyboard is back to.
    EXPECT_EQ(keyboard()->Profile().GetLightInfo().SelectItem, 3);
}

TEST_F(GameEventWindowTest, AnEventWithWParamThreeChangesNothingAndArmsNoRestore) {
    peers->ApplyGameEvent({GameEvent::Start, 3, 5});
    EXPECT_EQ(Shown(), 3);
    EXPECT_FALSE(peers->RestorePending());
}

TEST_F(GameEventWindowTest, AStartWhileEffectZeroOrAboveTwentyIsShownSavesEffectOne) {
    for (uint8_t shown : {uint8_t{0}, uint8_t{21}}) {
        Show(shown);
        peers->ApplyGameEvent({GameEvent::Start, 0, 5});
        EXPECT_EQ(Saved(), 1) << int(shown);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !peers->RestorePending(); }, kWaitMs));
        EXPECT_EQ(Shown(), 1) << int(shown);
    }
}

TEST_F(GameEventWindowTest, SameModeGivesTheSyncEffectAndLeavesTheSyncFlagSet) {
    Show(7);  // no synchronised counterpart: nothing changes
    EXPECT_FALSE(window->SyncLighting().CopyToAll(*keyboard(), window->Devices()));
    EXPECT_FALSE(keyboard()->Channel().SyncFlag());
    Show(6);
    ASSERT_TRUE(window->SyncLighting().CopyToAll(*keyboard(), window->Devices()));
    EXPECT_EQ(Shown(), 6);
    EXPECT_TRUE(keyboard()->Channel().SyncFlag());
    // The thread of slot 8 paints every light of the keyboard with the static colour.
    const LightingState state = keyboard()->LightingEngine().Lighting();
    const LightValue expected{state.red, state.green, state.blue,
                              LightTables::BrightnessLevel(state.brightness)};
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return keyboard()->GetLightValue(0) == expected &&
                   keyboard()->GetLightValue(keyboard()->LightCount() - 1) == expected;
        },
        kWaitMs));
    // A game event is a change of the keyboard's own lighting: the sync ends.
    peers->ApplyGameEvent({GameEvent::Start, 0, 5});
    EXPECT_FALSE(keyboard()->Channel().SyncFlag());
}

TEST_F(GameEventWindowTest, SameModeOverTheBusStartsAndEndsItOrSaysWhyNot) {
    LightingBusService service(*peers);
    QString error;
    ASSERT_TRUE(service.Register(QDBusConnection::sessionBus(), error)) << error.toStdString();
    for (const QList<QVariant>& bad :
         {QList<QVariant>{2}, QList<QVariant>{}, QList<QVariant>{1, 1}}) {
        const QDBusMessage reply = Call("SameModeMessage", bad);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    }
    Show(7);  // no synchronised counterpart
    const QDBusMessage refused = Call("SameModeMessage", {1});
    EXPECT_EQ(refused.errorName(), QLatin1String(lighting_bus::kErrorNoSyncEffect));
    EXPECT_FALSE(keyboard()->Channel().SyncFlag());

    Show(6);
    ASSERT_EQ(Call("SameModeMessage", {1}).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(keyboard()->Channel().SyncFlag());
    ASSERT_EQ(Call("SameModeMessage", {0}).type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(keyboard()->Channel().SyncFlag());
    EXPECT_EQ(Shown(), 6);
}

TEST_F(GameEventWindowTest, ABusCallReachesTheKeyboard) {
    LightingBusService service(*peers);
    QString error;
    ASSERT_TRUE(service.Register(QDBusConnection::sessionBus(), error)) << error.toStdString();
    const QDBusMessage reply = Call("Game_Kill", {0, 6});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown() == 6; }, kWaitMs));
    ASSERT_EQ(Call("LightControlMessage", {1, 0}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(window->LightControl(), 0);
    const auto report =
        qdbus_cast<LightingReport>(Call("ReportRequestMessage", {}).arguments().value(0));
    EXPECT_EQ(report.lightControl, 0);
    bool keyboardConnected = false;
    for (const auto& device : report.devices) {
        keyboardConnected = keyboardConnected || (device.deviceKind == 1 && device.connected);
    }
    EXPECT_TRUE(keyboardConnected);
}

}  // namespace

#include "LightingBusTest.moc"
