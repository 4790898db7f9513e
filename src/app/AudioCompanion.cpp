#include "app/AudioCompanion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <sys/prctl.h>

#include <csignal>
#include <vector>

#include "lighting/LightingModes.h"
#include "platform/DebugLog.h"
#include "platform/UserSocketPath.h"
#include "protocol/COstrevanUSBDevice.h"

namespace {

constexpr int kRestartDelayMs = 2000;
constexpr int kStopWaitMs = 1000;

bool IsKeyboard(int kind) {
    return kind == 1 || kind == 9;
}
bool IsMouse(int kind) {
    return kind == 2 || kind == 6;
}
bool ShowsAudioEffect(COstrevanUSBDevice& device) {
    const int mode = device.Lighting().mode;
    return (IsKeyboard(device.DeviceKind()) && mode == KeyboardMode::kAudio) ||
           (IsMouse(device.DeviceKind()) && mode == MouseMode::kAudio);
}

}  // namespace

AudioCompanion::AudioCompanion(DeviceList devices, QString program, QObject* parent)
    : QObject(parent),
      devices_(std::move(devices)),
      program_(program.isEmpty() ? QCoreApplication::applicationDirPath() + "/moskeral-audio"
                                 : std::move(program)),
      server_([this](spectrum_wire::Kind kind, std::span<const uint8_t> payload) {
          OnMessage(kind, payload);
      }) {}

AudioCompanion::~AudioCompanion() {
    stopping_ = true;
    if (process_ != nullptr && process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(kStopWaitMs)) {
            process_->kill();
            process_->waitForFinished(kStopWaitMs);
        }
    }
}

bool AudioCompanion::Start(QString& error) {
    if (!QFileInfo(program_).isExecutable()) {
        error = QStringLiteral("the audio companion %1 is missing").arg(program_);
        return false;
    }
    const UserSocketPath where = UserSocketPath::For(kSocketName);
    if (where.path.empty()) {
        error = QString::fromStdString(where.error);
        return false;
    }
    socketPath_ = QString::fromStdString(where.path);
    if (!server_.Listen(socketPath_)) {
        error = QStringLiteral("cannot listen at %1: %2").arg(socketPath_, server_.ErrorString());
        return false;
    }
    process_ = new QProcess(this);
    process_->setProgram(program_);
    process_->setArguments({QStringLiteral("--socket"), socketPath_});
    // The companion tells the user itself when there is no sound server.
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    // Should the program be killed, its companion goes with it instead of waiting for it forever.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(process_, &QProcess::finished, this, [this] {
        if (!stopping_ && Wanted()) {
            DebugLog::Write("the audio companion ended; starting it again");
            QTimer::singleShot(kRestartDelayMs, this, [this] { Launch(); });
        }
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError failure) {
        if (failure == QProcess::FailedToStart) {
            Tell(false, QStringLiteral("the audio companion %1 does not start: %2")
                            .arg(program_, process_->errorString()));
        }
    });
    watch_ = new QTimer(this);
    watch_->setInterval(kWatchMs);
    connect(watch_, &QTimer::timeout, this, [this] { FollowEffects(); });
    watch_->start();
    FollowEffects();
    return true;
}

void AudioCompanion::SendStyleColour(const std::array<int32_t, 3>& levels) {
    std::vector<int32_t> values(spectrum_wire::kStyleColourValues, 0);
    std::copy(levels.begin(), levels.end(), values.begin());
    server_.SendToAll(spectrum_wire::Encode(spectrum_wire::Kind::StyleColour, values));
}

bool AudioCompanion::Running() const {
    return process_ != nullptr && process_->state() != QProcess::NotRunning;
}

bool AudioCompanion::Wanted() const {
    for (COstrevanUSBDevice* device : devices_()) {
        if (ShowsAudioEffect(*device)) {
            return true;
        }
    }
    return false;
}

void AudioCompanion::FollowEffects() {
    if (stopping_) {
        return;
    }
    if (Wanted()) {
        Launch();
    } else if (Running()) {
        // Nothing shows the music: nothing is captured either, and nothing is left to explain.
        process_->terminate();
        Tell(true, {});
    }
}

void AudioCompanion::Launch() {
    if (!stopping_ && Wanted() && process_->state() == QProcess::NotRunning) {
        process_->start();
    }
}

void AudioCompanion::Tell(bool available, const QString& reason) {
    DebugLog::Write(available ? std::string("music lighting: capturing")
                              : "music lighting is unavailable: " + reason.toStdString());
    if (statusListener_) {
        statusListener_(available, reason);
    }
}

void AudioCompanion::OnMessage(spectrum_wire::Kind kind, std::span<const uint8_t> payload) {
    if (kind == spectrum_wire::Kind::Status) {
        const spectrum_wire::StatusMessage status = spectrum_wire::DecodeStatus(payload);
        Tell(status.status == spectrum_wire::CaptureStatus::Capturing,
             QString::fromStdString(status.reason));
        return;
    }
    if (kind == spectrum_wire::Kind::Levels) {
        std::vector<int32_t> levels(payload.size() / sizeof(int32_t));
        for (std::size_t i = 0; i < levels.size(); ++i) {
            levels[i] = spectrum_wire::ValueAt(payload, i);
        }
        for (COstrevanUSBDevice* device : devices_()) {
            if (IsKeyboard(device->DeviceKind())) {
                device->FeedAudioLevels(levels);
            }
        }
        return;
    }
    if (kind != spectrum_wire::Kind::Spectrum) {
        return;
    }
    const auto feed = bands_.Process(payload);
    if (!feed) {
        return;
    }
    const auto keyboard = SpectrumBands::Bytes(feed->keyboard);
    const auto mouse = SpectrumBands::Bytes(feed->mouse);
    for (COstrevanUSBDevice* device : devices_()) {
        if (IsKeyboard(device->DeviceKind())) {
            device->FeedAudioSpectrum(keyboard);
        } else if (IsMouse(device->DeviceKind())) {
            device->FeedAudioSpectrum(mouse);
        }
    }
}
