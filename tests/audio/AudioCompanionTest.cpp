// The program's music lighting: records arriving on the socket reach the devices as band levels,
// each kind of device its own bands.

#include "app/AudioCompanion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "../support/TempFolder.h"
#include "platform/SpectrumWire.h"
#include "protocol/COstrevanUSBDevice.h"

namespace {

using spectrum_wire::Kind;

class FeedRecorder : public COstrevanUSBDevice {
public:
    explicit FeedRecorder(int kind) { deviceKind = kind; }
    void FeedAudioSpectrum(std::span<const uint8_t> bytes) override {
        spectra.emplace_back(bytes.begin(), bytes.end());
    }
    void FeedAudioLevels(std::span<const int32_t> values) override {
        levels.emplace_back(values.begin(), values.end());
    }
    void ShowEffect(uint8_t mode) {
        LightingState state;
        state.mode = mode;
        SetLightingMode(state);
    }
    std::vector<std::vector<uint8_t>> spectra;
    std::vector<std::vector<int32_t>> levels;
};

std::size_t LoudestBand(const std::vector<uint8_t>& bytes) {
    std::vector<int32_t> bands(bytes.size() / 4);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        bands[i] = spectrum_wire::ValueAt(bytes, i);
    }
    return static_cast<std::size_t>(std::max_element(bands.begin(), bands.end()) - bands.begin());
}

class AudioCompanionTest : public testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
        // The companion finds no sound server here and waits; the test plays its part.
        ::setenv("PULSE_SERVER", ("unix:" + (folder_ / "no-server").string()).c_str(), 1);
        for (int kind : {1, 9, 2, 6, 0}) {
            devices_.push_back(std::make_unique<FeedRecorder>(kind));
        }
    }
    void TearDown() override {
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("PULSE_SERVER");
    }
    AudioCompanion::DeviceList List() {
        return [this] {
            std::vector<COstrevanUSBDevice*> list;
            for (const auto& device : devices_) {
                list.push_back(device.get());
            }
            return list;
        };
    }
    FeedRecorder& Device(std::size_t i) { return *devices_[i]; }

    TempFolder folder_;
    std::vector<std::unique_ptr<FeedRecorder>> devices_;
};

TEST_F(AudioCompanionTest, RecordsReachEachKindOfDeviceAsItsBands) {
    AudioCompanion companion(List(), QStringLiteral(MOSKERAL_AUDIO_COMPANION));
    QString error;
    ASSERT_TRUE(companion.Start(error)) << error.toStdString();

    QLocalSocket client;
    client.connectToServer(
        QString::fromStdString((folder_ / AudioCompanion::kSocketName).string()));
    ASSERT_TRUE(client.waitForConnected(1000));
    std::vector<int32_t> record(500, 0);
    std::fill_n(record.begin() + 5 * 2, 4, 500);    // band 2: the mice see it
    std::fill_n(record.begin() + 5 * 13, 4, 1500);  // band 13: beyond the mice's ten
    std::vector<uint8_t> stream;
    for (int i = 0; i < 3; ++i) {
        const auto message = spectrum_wire::Encode(Kind::Spectrum, record);
        stream.insert(stream.end(), message.begin(), message.end());
    }
    const auto levels = spectrum_wire::Encode(Kind::Levels, std::vector<int32_t>{9, 8, 7, 0, 0, 0});
    stream.insert(stream.end(), levels.begin(), levels.end());
    client.write(reinterpret_cast<const char*>(stream.data()), static_cast<qint64>(stream.size()));
    client.flush();

    QElapsedTimer timer;
    timer.start();
    while (Device(0).levels.empty() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    for (std::size_t keyboard : {0u, 1u}) {
        SCOPED_TRACE(keyboard);
        ASSERT_EQ(Device(keyboard).spectra.size(), 1u);
        EXPECT_EQ(Device(keyboard).spectra[0].size(), 100u);
        EXPECT_EQ(LoudestBand(Device(keyboard).spectra[0]), 13u);
        ASSERT_EQ(Device(keyboard).levels.size(), 1u);
        EXPECT_EQ(Device(keyboard).levels[0], (std::vector<int32_t>{9, 8, 7, 0, 0, 0}));
    }
    for (std::size_t mouse : {2u, 3u}) {
        SCOPED_TRACE(mouse);
        ASSERT_EQ(Device(mouse).spectra.size(), 1u);
        EXPECT_EQ(Device(mouse).spectra[0].size(), 40u);
        EXPECT_EQ(LoudestBand(Device(mouse).spectra[0]), 2u);
        EXPECT_TRUE(Device(mouse).levels.empty());
    }
    EXPECT_TRUE(Device(4).spectra.empty());
    EXPECT_TRUE(Device(4).levels.empty());
}

TEST_F(AudioCompanionTest, TheCompanionRunsOnlyWhileAnAudioEffectShowsAndTellsWhyItCannotCapture) {
    AudioCompanion companion(List(), QStringLiteral(MOSKERAL_AUDIO_COMPANION));
    std::vector<std::pair<bool, QString>> told;
    companion.SetStatusListener(
        [&told](bool available, const QString& reason) { told.emplace_back(available, reason); });
    QString error;
    ASSERT_TRUE(companion.Start(error)) << error.toStdString();
    const auto waitFor = [](const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    };
    // No device shows music: nothing captures, nothing is said.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 3 * AudioCompanion::kWatchMs);
    EXPECT_FALSE(companion.Running());
    // The mouse's audio effect is 11, the keyboard's 29; the keyboard's 11 is another effect.
    Device(0).ShowEffect(11);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 3 * AudioCompanion::kWatchMs);
    EXPECT_FALSE(companion.Running());
    Device(1).ShowEffect(29);
    ASSERT_TRUE(waitFor([&] { return companion.Running(); }));
    // Without a sound server the program hears why, once.
    ASSERT_TRUE(waitFor([&] { return !told.empty(); }));
    EXPECT_FALSE(told[0].first);
    EXPECT_TRUE(told[0].second.contains(QStringLiteral("no sound server")))
        << told[0].second.toStdString();
    Device(1).ShowEffect(5);
    EXPECT_TRUE(waitFor([&] { return !companion.Running(); }));
    // Stopped because nothing shows the music: the page has nothing left to explain.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[1].first);
    EXPECT_TRUE(told[1].second.isEmpty());
}

TEST_F(AudioCompanionTest, TheStyleColourReachesTheCompanionNowAndAfterItConnectsAgain) {
    AudioCompanion companion(List(), QStringLiteral(MOSKERAL_AUDIO_COMPANION));
    QString error;
    ASSERT_TRUE(companion.Start(error)) << error.toStdString();
    const QString path = QString::fromStdString((folder_ / AudioCompanion::kSocketName).string());
    const auto expected = spectrum_wire::Encode(Kind::StyleColour,
                                                std::vector<int32_t>{9, 1, 4, 0, 0, 0, 0, 0, 0, 0});
    const auto receive = [&](QLocalSocket& client) {
        QByteArray bytes;
        QElapsedTimer timer;
        timer.start();
        while (bytes.size() < static_cast<qsizetype>(expected.size()) && timer.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            client.waitForReadyRead(20);
            bytes += client.readAll();
        }
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    QLocalSocket first;
    first.connectToServer(path);
    ASSERT_TRUE(first.waitForConnected(1000));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    companion.SendStyleColour({9, 1, 4});
    EXPECT_EQ(receive(first), expected);
    QLocalSocket second;
    second.connectToServer(path);
    ASSERT_TRUE(second.waitForConnected(1000));
    EXPECT_EQ(receive(second), expected);
}

TEST_F(AudioCompanionTest, AMissingCompanionIsReportedAndNothingListens) {
    AudioCompanion companion(List(), QString::fromStdString((folder_ / "absent").string()));
    QString error;
    EXPECT_FALSE(companion.Start(error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(
        QString::fromStdString((folder_ / AudioCompanion::kSocketName).string())));
}

}  // namespace

int main(int argc, char** argv) {
    // Listing the tests runs this too, without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
