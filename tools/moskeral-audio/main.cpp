// moskeral-audio [--input FILE.wav | --tone HZ [--seconds S]] [--dump] [--socket PATH]
// The audio companion of dravun-moskeral: captures what the desktop plays, turns it into
// spectrum records and sends them to the program, which lights the devices by them.

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DefaultOutputWatcher.h"
#include "PulseCapture.h"
#include "SpectrumAnalyzer.h"
#include "SpectrumSender.h"
#include "StyleColour.h"
#include "WavFile.h"
#include "platform/SpectrumWire.h"
#include "platform/UserSocketPath.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr uint32_t kToneRate = 48000;
constexpr double kToneAmplitude = 0.5;
constexpr int kServerRetryMs = 5000;
constexpr int kProgramRetryMs = 2000;
constexpr int kLiveSendTimeoutMs = 200;
constexpr int kFileSendTimeoutMs = 5000;
constexpr const char* kSocketName = "dravun-moskeral-audio.socket";

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int /*signal*/) {
    stopRequested = 1;
}

struct Options {
    std::optional<std::string> input;
    std::optional<double> toneHz;
    double seconds = 2.0;
    bool dump = false;
    std::string socket;
};

void PrintUsage(std::ostream& out) {
    out << "usage: moskeral-audio [--input FILE.wav | --tone HZ [--seconds S]] [--dump]"
           " [--socket PATH]\n"
        << "  (no source)     capture what the desktop plays (the default output's monitor)\n"
        << "  --input FILE    analyse a WAV file (16-bit or float PCM) instead\n"
        << "  --tone HZ       analyse a generated sine tone instead\n"
        << "  --seconds S     length of the tone (default 2)\n"
        << "  --dump          print each spectrum record as one line of its 500 values\n"
        << "                  instead of sending it to the program\n"
        << "  --socket PATH   the program's socket (default: in the user's runtime folder)\n";
}

std::optional<double> Number(const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0.0)) {
        return std::nullopt;
    }
    return value;
}

bool ParseOptions(int argc, char** argv, Options& options, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--input" && hasValue) {
            options.input = argv[++i];
        } else if (arg == "--tone" && hasValue) {
            options.toneHz = Number(argv[++i]);
            if (!options.toneHz) {
                std::cerr << "moskeral-audio: --tone takes a frequency above 0\n";
                return false;
            }
        } else if (arg == "--seconds" && hasValue) {
            const auto seconds = Number(argv[++i]);
            if (!seconds) {
                std::cerr << "moskeral-audio: --seconds takes a length above 0\n";
                return false;
            }
            options.seconds = *seconds;
        } else if (arg == "--socket" && hasValue) {
            options.socket = argv[++i];
        } else if (arg == "--dump") {
            options.dump = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else {
            std::cerr << "moskeral-audio: unknown argument '" << arg << "'\n";
            return false;
        }
    }
    if (options.input && options.toneHz) {
        std::cerr << "moskeral-audio: --input and --tone exclude each other\n";
        return false;
    }
    return true;
}

void Dump(const SpectrumRecord& record) {
    std::string line;
    for (const int32_t value : record) {
        if (!line.empty()) {
            line += ' ';
        }
        line += std::to_string(value);
    }
    line += '\n';
    std::fputs(line.c_str(), stdout);
}

// Sleeps in short steps so a stop request ends the wait promptly.
void SleepUnlessStopped(int ms) {
    constexpr int kStepMs = 100;
    for (int slept = 0; slept < ms && stopRequested == 0; slept += kStepMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    }
}

WavAudio Tone(double hz, double seconds) {
    WavAudio audio;
    audio.sampleRate = kToneRate;
    const auto count = static_cast<std::size_t>(seconds * kToneRate);
    audio.samples.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        audio.samples.push_back(
            static_cast<float>(kToneAmplitude * std::sin(2.0 * std::numbers::pi * hz *
                                                         static_cast<double>(i) / kToneRate)));
    }
    return audio;
}

// File and tone mode: analyse the whole sound at once, as fast as it goes.
int RunOnce(const WavAudio& audio, const Options& options, SpectrumSender& sender) {
    std::string error;
    if (!options.dump && !sender.Connect(error)) {
        std::cerr << "moskeral-audio: " << error << '\n';
        return kExitFailure;
    }
    SpectrumAnalyzer analyzer(audio.sampleRate);
    bool sent = true;
    analyzer.Push(audio.samples, [&](const SpectrumRecord& record) {
        if (options.dump) {
            Dump(record);
        } else if (sent) {
            sent = sender.Send(spectrum_wire::Encode(spectrum_wire::Kind::Spectrum, record));
        }
    });
    if (!sent) {
        std::cerr << "moskeral-audio: the program stopped taking records\n";
        return kExitFailure;
    }
    return kExitOk;
}

// Capture mode: runs until stopped. Without a sound server or without the program it says so
// once and tries again slowly; it captures only while someone takes the records.
int RunCapture(const Options& options, SpectrumSender& sender) {
    PulseCapture capture;
    DefaultOutputWatcher watcher;
    SpectrumAnalyzer analyzer(PulseCapture::kSampleRate);
    std::vector<float> mono;
    bool toldNoServer = false;
    bool toldNoProgram = false;
    using spectrum_wire::CaptureStatus;
    // The state the program last heard; -1 none yet on this connection.
    int sentStatus = -1;
    // The music style the program chose; the colour levels go out only once it has said.
    std::optional<StyleLevels> style;
    SpectrumFrameReader fromProgram;
    std::vector<uint8_t> received;
    while (stopRequested == 0) {
        std::string error;
        if (!options.dump && !sender.Connected()) {
            capture.Close();
            if (!sender.Connect(error)) {
                if (!toldNoProgram) {
                    std::cerr << "moskeral-audio: " << error << "; waiting for it\n";
                    toldNoProgram = true;
                }
                SleepUnlessStopped(kProgramRetryMs);
                continue;
            }
            toldNoProgram = false;
            // A new connection hears the capture's state afresh.
            sentStatus = -1;
            fromProgram = SpectrumFrameReader{};
        }
        if (!capture.IsOpen()) {
            if (!capture.Open(error)) {
                // The program shows the user why the music lighting stays dark.
                if (!options.dump && sentStatus != static_cast<int>(CaptureStatus::NoSoundServer)) {
                    sender.Send(spectrum_wire::EncodeStatus(CaptureStatus::NoSoundServer,
                                                            "no sound server (" + error + ")"));
                    sentStatus = static_cast<int>(CaptureStatus::NoSoundServer);
                }
                if (!toldNoServer) {
                    std::cerr << "moskeral-audio: no sound server to capture from (" << error
                              << "); trying again every " << kServerRetryMs / 1000 << " seconds\n";
                    toldNoServer = true;
                }
                SleepUnlessStopped(kServerRetryMs);
                continue;
            }
            if (toldNoServer) {
                std::cerr << "moskeral-audio: capturing from the sound server\n";
            }
            toldNoServer = false;
            if (!options.dump && sentStatus != static_cast<int>(CaptureStatus::Capturing)) {
                sender.Send(spectrum_wire::EncodeStatus(CaptureStatus::Capturing, {}));
                sentStatus = static_cast<int>(CaptureStatus::Capturing);
            }
            if (!watcher.Running() && !watcher.Start()) {
                std::cerr << "moskeral-audio: cannot watch for a change of the default output\n";
            }
        }
        if (!capture.Read(PulseCapture::kReadFrames, mono, error)) {
            std::cerr << "moskeral-audio: capture ended: " << error << '\n';
            watcher.Stop();
            continue;
        }
        received.clear();
        if (!options.dump && sender.Receive(received) && !received.empty()) {
            fromProgram.Feed(received, [&style](const SpectrumFrameReader::Message& message) {
                if (message.kind == spectrum_wire::Kind::StyleColour) {
                    style = StyleFromPayload(message.payload);
                }
            });
        }
        if (watcher.TakeChange()) {
            // Opened again, the capture takes the new default output's monitor.
            capture.Close();
        }
        analyzer.Push(mono, [&](const SpectrumRecord& record) {
            if (options.dump) {
                Dump(record);
                std::fflush(stdout);
            } else {
                sender.Send(spectrum_wire::Encode(spectrum_wire::Kind::Spectrum, record));
                if (style) {
                    sender.Send(spectrum_wire::Encode(spectrum_wire::Kind::Levels,
                                                      ColourLevels(record, *style)));
                }
            }
        });
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    if (!ParseOptions(argc, argv, options, help)) {
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    if (help) {
        PrintUsage(std::cout);
        return kExitOk;
    }
    if (options.socket.empty() && !options.dump) {
        const UserSocketPath where = UserSocketPath::For(kSocketName);
        if (where.path.empty()) {
            std::cerr << "moskeral-audio: " << where.error << '\n';
            return kExitFailure;
        }
        options.socket = where.path;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    const bool live = !options.input && !options.toneHz;
    SpectrumSender sender(options.socket, live ? kLiveSendTimeoutMs : kFileSendTimeoutMs);
    if (live) {
        return RunCapture(options, sender);
    }
    WavAudio audio;
    if (options.input) {
        WavReadResult read = ReadWav(*options.input);
        if (!read.error.empty()) {
            std::cerr << "moskeral-audio: " << read.error << '\n';
            return kExitFailure;
        }
        audio = std::move(read.audio);
    } else {
        audio = Tone(*options.toneHz, options.seconds);
    }
    return RunOnce(audio, options, sender);
}
