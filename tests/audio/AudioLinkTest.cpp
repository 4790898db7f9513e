// The companion and the program's receiving end through a real socket.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "../support/TempFolder.h"
#include "ToneWav.h"
#include "lighting/SpectrumBands.h"
#include "platform/qt/SpectrumServer.h"

namespace {

using spectrum_wire::Kind;

class AudioLinkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Listen(SocketPath())) << server_.ErrorString().toStdString();
    }

    QString SocketPath() const {
        return QString::fromStdString((folder_ / "audio.socket").string());
    }

    void OnMessage(Kind kind, std::span<const uint8_t> payload) {
        kinds_.push_back(kind);
        if (kind == Kind::Spectrum) {
            if (auto feed = bands_.Process(payload)) {
                feeds_.push_back(feed->keyboard);
            }
        }
    }

    // Sends raw bytes from a client socket and lets the server take them.
    void SendRaw(QLocalSocket& client, const std::vector<uint8_t>& bytes) {
        client.write(reinterpret_cast<const char*>(bytes.data()),
                     static_cast<qint64>(bytes.size()));
        client.flush();
        QTest::qWait(50);
    }

    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }

    TempFolder folder_;
    SpectrumBands bands_;
    std::vector<Kind> kinds_;
    std::vector<SpectrumBands::KeyboardLevels> feeds_;
    SpectrumServer server_{
        [this](Kind kind, std::span<const uint8_t> payload) { OnMessage(kind, payload); }};
};

TEST_F(AudioLinkTest, ACompanionPlayingAToneLightsItsBand) {
    WriteWav16(folder_ / "tone.wav", ToneSamples(1000, 0.5, 24000), 48000, 2);
    QProcess companion;
    companion.start(
        QStringLiteral(MOSKERAL_AUDIO_COMPANION),
        {QStringLiteral("--input"), QString::fromStdString((folder_ / "tone.wav").string()),
         QStringLiteral("--socket"), SocketPath()});
    ASSERT_TRUE(companion.waitForStarted());
    // (24000 - 2048) / 512 + 1 records: 43.
    ASSERT_TRUE(WaitFor([&] {
        return kinds_.size() == 43 && companion.state() == QProcess::NotRunning;
    })) << kinds_.size()
        << " records; companion: " << companion.readAllStandardError().toStdString();
    EXPECT_EQ(companion.exitCode(), 0);
    ASSERT_FALSE(feeds_.empty());
    const auto& first = feeds_.front();
    EXPECT_EQ(std::max_element(first.begin(), first.end()) - first.begin(), 13);
    EXPECT_EQ(server_.Refused(), 0u);
    EXPECT_EQ(server_.Truncated(), 0u);
}

TEST_F(AudioLinkTest, WithoutTheProgramTheCompanionSaysSo) {
    QProcess companion;
    companion.start(QStringLiteral(MOSKERAL_AUDIO_COMPANION),
                    {QStringLiteral("--tone"), QStringLiteral("1000"), QStringLiteral("--socket"),
                     QString::fromStdString((folder_ / "nobody.socket").string())});
    ASSERT_TRUE(companion.waitForFinished(10000));
    EXPECT_EQ(companion.exitCode(), 1);
    EXPECT_TRUE(companion.readAllStandardError().contains("does not listen"));
}

TEST_F(AudioLinkTest, RefusedMessagesKeepTheConnection) {
    QLocalSocket client;
    client.connectToServer(SocketPath());
    ASSERT_TRUE(client.waitForConnected(1000));
    SendRaw(client, spectrum_wire::Encode(Kind::Levels, std::vector<int32_t>(5, 1)));
    SendRaw(client, spectrum_wire::EncodeHeader(9, 0));
    SendRaw(client, spectrum_wire::Encode(Kind::Spectrum, std::vector<int32_t>(500, 7)));
    EXPECT_EQ(server_.Refused(), 2u);
    EXPECT_EQ(kinds_, std::vector<Kind>{Kind::Spectrum});
    EXPECT_EQ(server_.Dropped(), 0u);
    EXPECT_EQ(client.state(), QLocalSocket::ConnectedState);
}

TEST_F(AudioLinkTest, AStreamOutOfStepIsDropped) {
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"oversized", spectrum_wire::EncodeHeader(1, 100000)},
        {"garbage", std::vector<uint8_t>(32, 0x41)},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        QLocalSocket client;
        client.connectToServer(SocketPath());
        ASSERT_TRUE(client.waitForConnected(1000));
        SendRaw(client, cases[i].second);
        EXPECT_TRUE(WaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }));
        EXPECT_EQ(server_.Dropped(), i + 1);
    }
    EXPECT_TRUE(kinds_.empty());
    // The server still takes a new, well-behaved companion.
    QLocalSocket client;
    client.connectToServer(SocketPath());
    ASSERT_TRUE(client.waitForConnected(1000));
    SendRaw(client, spectrum_wire::Encode(Kind::Spectrum, std::vector<int32_t>(500, 7)));
    EXPECT_EQ(kinds_.size(), 1u);
}

TEST_F(AudioLinkTest, ARecordCutByTheConnectionsEndIsDiscarded) {
    {
        QLocalSocket client;
        client.connectToServer(SocketPath());
        ASSERT_TRUE(client.waitForConnected(1000));
        auto message = spectrum_wire::Encode(Kind::Spectrum, std::vector<int32_t>(500, 7));
        message.resize(message.size() - 10);
        SendRaw(client, message);
        client.disconnectFromServer();
    }
    EXPECT_TRUE(WaitFor([&] { return server_.Truncated() == 1; }));
    EXPECT_TRUE(kinds_.empty());
    EXPECT_EQ(server_.Connections(), 0u);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
