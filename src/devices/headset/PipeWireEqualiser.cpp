#include "devices/headset/PipeWireEqualiser.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/DebugLog.h"
#include "platform/JsonFile.h"

namespace {

constexpr double kBandQ = 1.41;  // one octave between neighbouring bands

std::string BandName(int band) {
    return "eq_band_" + std::to_string(band + 1);
}

}  // namespace

PipeWireEqualiser::PipeWireEqualiser(std::filesystem::path file, Runner run)
    : configFile(std::move(file)), runner(std::move(run)) {}

bool PipeWireEqualiser::PipeWireRuns() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime != nullptr &&
           std::filesystem::exists(std::filesystem::path(runtime) / "pipewire-0", error);
}

std::filesystem::path PipeWireEqualiser::DefaultConfigFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else if (const char* home = std::getenv("HOME")) {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return folder / "pipewire" / "filter-chain.conf.d" / "moskeral-headset-eq.conf";
}

bool PipeWireEqualiser::RunDetached(const std::vector<std::string>& command) {
    if (command.empty()) {
        return false;
    }
    // Everything the children need is made before the fork: only exec and _exit follow it.
    std::string program = command.front();
    if (program.find('/') == std::string::npos) {
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "/usr/bin:/bin";
        for (size_t start = 0; start <= folders.size();) {
            const size_t end = std::min(folders.find(':', start), folders.size());
            const std::filesystem::path candidate =
                std::filesystem::path(folders.substr(start, end - start)) / program;
            if (access(candidate.c_str(), X_OK) == 0) {
                program = candidate.string();
                break;
            }
            start = end + 1;
        }
    }
    if (program.find('/') == std::string::npos) {
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& part : command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        // The grandchild is left to init, so no zombie waits for us.
        if (fork() == 0) {
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Json::Value PipeWireEqualiser::Config(const Bands& bands, const std::string& target) {
    Json::Value nodes(Json::arrayValue);
    Json::Value links(Json::arrayValue);
    for (int band = 0; band < kBandCount; ++band) {
        Json::Value node(Json::objectValue);
        node["type"] = "builtin";
        node["name"] = BandName(band);
        node["label"] = "bq_peaking";
        node["control"]["Freq"] = kFrequencies[static_cast<size_t>(band)];
        node["control"]["Q"] = kBandQ;
        node["control"]["Gain"] = static_cast<double>(bands[static_cast<size_t>(band)]);
        nodes.append(node);
        if (band > 0) {
            Json::Value link(Json::objectValue);
            link["output"] = BandName(band - 1) + ":Out";
            link["input"] = BandName(band) + ":In";
            links.append(link);
        }
    }
    Json::Value args(Json::objectValue);
    args["node.description"] = "Headset equaliser";
    args["media.name"] = "Headset equaliser";
    args["filter.graph"]["nodes"] = nodes;
    args["filter.graph"]["links"] = links;
    args["audio.channels"] = 2;
    args["audio.position"].append("FL");
    args["audio.position"].append("FR");
    args["capture.props"]["node.name"] = "effect_input.moskeral_headset_eq";
    args["capture.props"]["media.class"] = "Audio/Sink";
    args["playback.props"]["node.name"] = "effect_output.moskeral_headset_eq";
    args["playback.props"]["node.passive"] = true;
    if (!target.empty()) {
        args["playback.props"]["target.object"] = target;
    }
    Json::Value module(Json::objectValue);
    module["name"] = "libpipewire-module-filter-chain";
    module["args"] = args;
    // PipeWire reads JSON as its own configuration language.
    Json::Value root(Json::objectValue);
    root["context.modules"].append(module);
    return root;
}

bool PipeWireEqualiser::Apply(const Bands& bands) {
    if (configFile.empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(configFile.parent_path(), error);
    if (!JsonFile::WriteJson(configFile, Config(bands, targetNode))) {
        DebugLog::Write("headset equaliser: cannot write " + configFile.string());
        return false;
    }
    return runner({"systemctl", "--user", "restart", "filter-chain.service"});
}
