#pragma once
// Music lighting: runs the audio companion (moskeral-audio, beside the program), listens on the
// per-user socket for its records and feeds the devices the band levels. A companion that ends
// is started again after a pause; the program's end stops it.

#include <QObject>
#include <QString>

#include <functional>
#include <span>
#include <vector>

#include "lighting/SpectrumBands.h"
#include "platform/qt/SpectrumServer.h"

class COstrevanUSBDevice;
class QProcess;

class AudioCompanion : public QObject {
public:
    using DeviceList = std::function<std::vector<COstrevanUSBDevice*>()>;

    static constexpr const char* kSocketName = "dravun-moskeral-audio.socket";

    // `program` is the companion to run; empty means moskeral-audio beside this program.
    explicit AudioCompanion(DeviceList devices, QString program = {}, QObject* parent = nullptr);
    ~AudioCompanion() override;

    // Listens and starts the companion; false with `error` set when either cannot be done.
    bool Start(QString& error);

private:
    void OnMessage(spectrum_wire::Kind kind, std::span<const uint8_t> payload);
    void Launch();

    DeviceList devices_;
    QString program_;
    SpectrumServer server_;
    SpectrumBands bands_;
    QProcess* process_ = nullptr;
    QString socketPath_;
    bool stopping_ = false;
};
