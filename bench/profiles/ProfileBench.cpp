// Loading and saving a full keyboard profile: 170 keys, 170 light records and one custom
// colour group, as the program does on every profile change.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/JsonFile.h"
#include "profiles/CKeyboardProfiledata.h"

namespace {

constexpr int kKeys = 170;

Json::Value FullKeyboardProfile() {
    Json::Value section(Json::objectValue);
    for (int i = 0; i < kKeys; ++i) {
        Json::Value key;
        key["Assignment"] = 0x200000 + i;
        key["DefaultAssignment"] = 0x200000 + i;
        section["KeyList"].append(key);

        Json::Value light;
        for (const char* member : {"LEDREGMode", "LEDBrightness", "LEDSpeed", "LEDDirection",
                                   "LEDMultiColor", "red", "green", "blue"}) {
            light[member] = i % 256;
        }
        section["LightList"].append(light);

        Json::Value color;
        for (const char* member : {"Red", "Green", "Blue", "Alpha"}) {
            color[member] = i;
        }
        section["CustomLightMode"]["LightColorInfo"][0].append(color);
    }
    section["CustomLightMode"]["CustomLightModeGroupIndex"] = 0;
    for (const char* member : {"SelectItem", "Light", "Speed", "Fx", "MultiColor", "Red", "Green",
                               "Blue", "ZZCCLedMode", "CustomGroup", "OldLedmode"}) {
        section["LightInfo"][member] = 1;
    }
    for (const char* member :
         {"Repeat", "RepeatDelay", "Key6Flag", "PollingRate", "WFlag", "WinFlag"}) {
        section["SystemStages"][member] = 1;
    }
    Json::Value profile;
    profile["Device"].append(section);
    profile["profilename"] = "Profile1";
    profile["profileUUID"] = "2024_03_07_09_05_01_042";
    return profile;
}

class ProfileFile {
public:
    ProfileFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "moskeral-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
        }
        JsonFile::WriteJson(path(), FullKeyboardProfile());
    }
    ~ProfileFile() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    std::filesystem::path path() const { return folder_ / "profile.Json"; }

private:
    std::filesystem::path folder_;
};

void ReadEverything(CKeyboardProfiledata& document) {
    benchmark::DoNotOptimize(document.GetLightInfo());
    benchmark::DoNotOptimize(document.GetKeyList());
    benchmark::DoNotOptimize(document.GetLightList());
    benchmark::DoNotOptimize(document.GetCustomLightColors(0, kKeys));
}

// A device keeps its profile document; every profile change loads into it again, with the
// default profile it completes from already read.
void BM_LoadKeyboardProfile(benchmark::State& state) {
    const ProfileFile file;
    CKeyboardProfiledata document;
    document.SetDefaultProfilePath(file.path());
    document.LoadSection(file.path());
    for (auto _ : state) {
        document.LoadSection(file.path());
        ReadEverything(document);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file.path()));
}
BENCHMARK(BM_LoadKeyboardProfile)->Unit(benchmark::kMicrosecond);

// The first load of a new document also reads the default profile.
void BM_LoadKeyboardProfileIntoNewDocument(benchmark::State& state) {
    const ProfileFile file;
    for (auto _ : state) {
        CKeyboardProfiledata document;
        document.SetDefaultProfilePath(file.path());
        document.LoadSection(file.path());
        ReadEverything(document);
    }
}
BENCHMARK(BM_LoadKeyboardProfileIntoNewDocument)->Unit(benchmark::kMicrosecond);

void BM_SaveKeyboardProfile(benchmark::State& state) {
    const ProfileFile file;
    CKeyboardProfiledata document;
    document.SetProfilePath(file.path());
    document.LoadSection(file.path());
    LightInfo light = document.GetLightInfo();
    for (auto _ : state) {
        ++light.SelectItem;
        document.SetLightInfo(light);
        if (!document.Save()) {
            state.SkipWithError("save failed");
        }
    }
}
BENCHMARK(BM_SaveKeyboardProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
