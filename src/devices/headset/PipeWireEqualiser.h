#pragma once
// The headset's ten-band equaliser where PipeWire runs: a filter chain of ten peaking filters,
// written as a filter-chain configuration file and put into effect by restarting the user's
// filter-chain service. The chain is an audio sink of its own ("Headset equaliser") that plays
// into the headset; sound sent to it is equalised.

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

class PipeWireEqualiser {
public:
    static constexpr int kBandCount = 10;
    static constexpr std::array<double, kBandCount> kFrequencies = {
        31.0, 62.0, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0};
    using Bands = std::array<int, kBandCount>;
    // Runs a command (program and arguments) without waiting for it; false when it could not
    // be started.
    using Runner = std::function<bool(const std::vector<std::string>& command)>;

    PipeWireEqualiser(std::filesystem::path configFile, Runner runner);

    // True when a PipeWire server runs for this user ($XDG_RUNTIME_DIR/pipewire-0).
    static bool PipeWireRuns();
    // $XDG_CONFIG_HOME (else ~/.config)/pipewire/filter-chain.conf.d/moskeral-headset-eq.conf
    static std::filesystem::path DefaultConfigFile();
    // Starts the command detached, so that nobody waits for the service to restart.
    static bool RunDetached(const std::vector<std::string>& command);

    // The filter-chain configuration for the bands (dB), playing into `targetNode` when given.
    static Json::Value Config(const Bands& bands, const std::string& targetNode);

    // Writes the configuration (replacing the old one whole) and restarts the service; false
    // when the file could not be written or the restart not started.
    bool Apply(const Bands& bands);
    void SetTargetNode(std::string node) { targetNode = std::move(node); }

private:
    std::filesystem::path configFile;
    Runner runner;
    std::string targetNode;
};
