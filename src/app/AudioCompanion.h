#pragma once
// Music lighting: runs the audio companion (moskeral-audio, beside the program), listens on the
// per-user socket for its records and feeds the devices the band levels. The companion runs
// only while some device shows an audio effect, so no sound is captured otherwise; one that
// ends while wanted is started again after a pause; the program's end stops it. Whether music
// lighting works, and why not, goes to the status listener.

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "lighting/SpectrumBands.h"
#include "platform/qt/SpectrumServer.h"

class COstrevanUSBDevice;
class QProcess;
class QTimer;

class AudioCompanion : public QObject {
public:
    using DeviceList = std::function<std::vector<COstrevanUSBDevice*>()>;
    // `available` false with the reason when music lighting cannot work.
    using StatusListener = std::function<void(bool available, const QString& reason)>;
    // How often the devices' effects are looked at.
    static constexpr int kWatchMs = 500;

    static constexpr const char* kSocketName = "dravun-moskeral-audio.socket";

    // `program` is the companion to run; empty means moskeral-audio beside this program.
    explicit AudioCompanion(DeviceList devices, QString program = {}, QObject* parent = nullptr);
    ~AudioCompanion() override;

    // Listens and starts the companion; false with `error` set when either cannot be done.
    bool Start(QString& error);
    // SendStyleColour: the chosen music style's red, green, blue levels to the companion, now
    // and whenever it connects again.
    void SendStyleColour(const std::array<int32_t, 3>& levels);
    void SetStatusListener(StatusListener listener) { statusListener_ = std::move(listener); }
    // The companion process is running now.
    bool Running() const;
    // Some device shows its audio effect.
    bool Wanted() const;

private:
    void OnMessage(spectrum_wire::Kind kind, std::span<const uint8_t> payload);
    void Launch();
    void FollowEffects();
    void Tell(bool available, const QString& reason);

    DeviceList devices_;
    QString program_;
    SpectrumServer server_;
    SpectrumBands bands_;
    QProcess* process_ = nullptr;
    QString socketPath_;
    bool stopping_ = false;
    QTimer* watch_ = nullptr;
    StatusListener statusListener_;
};
