// moskeralctl macro: the macro library of the keyboard (or --family mouse) in the user's data
// folder, and recording a macro from the desktop's keyboard and mouse.

#include <json/value.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "CtlCommand.h"
#include "macros/InputSource.h"
#include "macros/MacroEvent.h"
#include "macros/MacroLibrary.h"
#include "macros/MacroRecorder.h"
#include "macros/MacroReferences.h"
#include "platform/DataFolders.h"
#include "platform/JsonFile.h"

namespace {

constexpr const char* kUsage =
    "usage: moskeralctl [--family keyboard|mouse] [--json] macro list | show NAME | new [NAME] |\n"
    "       rename OLD NEW | delete NAME | import FILE | export NAME FILE |\n"
    "       record NAME [--seconds N] [--source x11|evdev]\n";

std::atomic<bool> interrupted{false};

void OnInterrupt(int) {
    interrupted.store(true);
}

class MacroCommand {
public:
    MacroCommand(CtlContext& context, const std::filesystem::path& folder)
        : context_(context), out_(*context.out), err_(*context.err), library_(folder) {}

    int Run() {
        const auto& args = context_.args;
        const std::string action = args.empty() ? "" : args[0];
        if (action == "list" && args.size() == 1) {
            return List();
        }
        if (action == "show" && args.size() == 2) {
            return Show(args[1]);
        }
        if (action == "new" && args.size() <= 2) {
            return Added(args.size() == 2 ? library_.AddMacro(args[1]) : library_.NewMacro());
        }
        if (action == "rename" && args.size() == 3) {
            const std::optional<size_t> index = Find(args[1]);
            return index ? Report(library_.RenameMacro(*index, args[2])) : kExitUsage;
        }
        if (action == "delete" && args.size() == 2) {
            return Delete(args[1]);
        }
        if (action == "import" && args.size() == 2) {
            return Added(library_.ImportMacro(args[1]));
        }
        if (action == "export" && args.size() == 3) {
            const std::optional<size_t> index = Find(args[1]);
            return index ? Report(library_.ExportMacro(*index, args[2])) : kExitUsage;
        }
        if (action == "record" && args.size() >= 2) {
            return Record();
        }
        err_ << kUsage;
        return kExitUsage;
    }

private:
    std::optional<size_t> Find(const std::string& name) {
        const int index = library_.FindMacro(name);
        if (index < 0) {
            err_ << "moskeralctl: no macro named '" << name << "'\n";
            return std::nullopt;
        }
        return static_cast<size_t>(index);
    }

    int Report(MacroStoreResult result) {
        if (result == MacroStoreResult::Ok) {
            return kExitOk;
        }
        err_ << "moskeralctl: " << MacroStoreResultText(result) << '\n';
        const bool usage =
            result == MacroStoreResult::NameTaken || result == MacroStoreResult::NameBlank ||
            result == MacroStoreResult::NotFound || result == MacroStoreResult::ImportEmptyPath;
        return usage ? kExitUsage : kExitDeviceError;
    }

    int Added(const MacroAdded& added) {
        if (added.result == MacroStoreResult::Ok) {
            out_ << added.name << '\n';
        }
        return Report(added.result);
    }

    int List() {
        const std::vector<MacroInfo> macros = library_.Macros();
        Json::Value list(Json::arrayValue);
        for (size_t i = 0; i < macros.size(); ++i) {
            const size_t events = library_.LoadEvents(i).size();
            if (context_.json) {
                Json::Value item;
                item["name"] = macros[i].name;
                item["Guid"] = macros[i].guid;
                item["events"] = static_cast<Json::UInt64>(events);
                list.append(item);
            } else {
                out_ << i << ' ' << macros[i].name << " (" << events << " events, "
                     << macros[i].guid << ")\n";
            }
        }
        if (context_.json) {
            out_ << JsonFile::StyledText(list);
        }
        return kExitOk;
    }

    int Show(const std::string& name) {
        const std::optional<size_t> index = Find(name);
        if (!index) {
            return kExitUsage;
        }
        const std::vector<Json::Value> events = library_.LoadEvents(*index);
        if (context_.json) {
            Json::Value list(Json::arrayValue);
            for (const Json::Value& event : events) {
                list.append(event);
            }
            out_ << JsonFile::StyledText(list);
            return kExitOk;
        }
        for (const Json::Value& stored : events) {
            const MacroEvent event = MacroEvent::FromJson(stored);
            out_ << "type " << event.Type << " button " << event.Button << ' '
                 << (event.down ? "down" : "up") << " delay " << event.ClampedDelay() << '\n';
        }
        return kExitOk;
    }

    int Delete(const std::string& name) {
        const std::optional<size_t> index = Find(name);
        if (!index) {
            return kExitUsage;
        }
        // Assignments refer to macros by index: every profile is fixed before the index goes.
        const ProfileReferenceFix fix = FixMacroReferencesInProfiles(
            library_.Folder(), DataFolders::DefaultProfileFile(context_.family), *index);
        if (fix.profilesFailed > 0) {
            err_ << "moskeralctl: " << fix.profilesFailed
                 << " profile(s) could not be updated; the macro is kept\n";
            return kExitDeviceError;
        }
        if (fix.profilesChanged > 0) {
            out_ << "key assignments updated in " << fix.profilesChanged << " profile(s)\n";
        }
        return Report(library_.DeleteMacro(*index));
    }

    // --seconds N and --source NAME after the macro's name.
    bool RecordOptions(int& seconds, std::string& source) {
        const auto& args = context_.args;
        for (size_t i = 2; i < args.size(); ++i) {
            const bool hasValue = i + 1 < args.size();
            if (args[i] == "--seconds" && hasValue) {
                char* end = nullptr;
                const long value = std::strtol(args[++i].c_str(), &end, 10);
                if (*end != '\0' || value <= 0 || value > 24 * 3600) {
                    err_ << "moskeralctl: --seconds takes a number of seconds\n";
                    return false;
                }
                seconds = static_cast<int>(value);
            } else if (args[i] == "--source" && hasValue) {
                source = args[++i];
            } else {
                err_ << kUsage;
                return false;
            }
        }
        return true;
    }

    int Record() {
        const std::string& name = context_.args[1];
        int seconds = 0;
        std::string sourceName;
        if (!RecordOptions(seconds, sourceName)) {
            return kExitUsage;
        }
        HookEventQueue queue;
        std::string error;
        std::unique_ptr<IInputSource> source = StartInputSource(sourceName, queue, error);
        if (!source) {
            err_ << "moskeralctl: no input source can record here:\n" << error;
            return kExitNoDevice;
        }
        int index = library_.FindMacro(name);
        if (index < 0) {
            const MacroAdded added = library_.AddMacro(name);
            if (added.result != MacroStoreResult::Ok) {
                return Report(added.result);
            }
            index = added.index;
        }
        MacroRecorder recorder;
        // Recording always adds to what the macro holds.
        recorder.SetEvents(library_.LoadEvents(static_cast<size_t>(index)));
        struct sigaction action = {};
        action.sa_handler = OnInterrupt;
        struct sigaction oldInt = {};
        struct sigaction oldTerm = {};
        sigaction(SIGINT, &action, &oldInt);
        sigaction(SIGTERM, &action, &oldTerm);
        err_ << "recording '" << name << "' from " << source->Name() << "; "
             << (seconds > 0 ? "stops after " + std::to_string(seconds) + " s or on Ctrl+C"
                             : std::string("Ctrl+C stops"))
             << '\n';
        recorder.StartRecording(RecordTimeMode::Measured, RecordPlacement::Append);
        const size_t before = recorder.Events().size();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::set<std::pair<uint8_t, bool>> pressed;
        const auto take = [&](const HookEvent& event) {
            // The release of the key that started the command belongs to no recorded press.
            if (event.IsKey() && !event.IsKeyDown() &&
                pressed.count({event.scanCode, event.extended}) == 0) {
                return;
            }
            if (event.IsKeyDown()) {
                pressed.insert({event.scanCode, event.extended});
            }
            recorder.OnHookEvent(event);
        };
        while (!interrupted.load() &&
               (seconds == 0 || std::chrono::steady_clock::now() < deadline)) {
            for (const HookEvent& event : queue.WaitAndTake(std::chrono::milliseconds(100))) {
                take(event);
            }
        }
        source->Stop();
        for (const HookEvent& event : queue.WaitAndTake(std::chrono::milliseconds(0))) {
            take(event);
        }
        recorder.StopRecording();
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
        std::vector<Json::Value> events = recorder.TakeEvents();
        if (interrupted.load()) {
            DropInterruptKeys(events, before);
        }
        const MacroStoreResult saved = library_.SaveEvents(static_cast<size_t>(index), events);
        if (saved == MacroStoreResult::Ok) {
            out_ << "recorded " << events.size() - std::min(before, events.size())
                 << " events into '" << name << "' (" << events.size() << " in all)\n";
        }
        return Report(saved);
    }

    // The Ctrl+C that ended the recording is no part of it.
    static void DropInterruptKeys(std::vector<Json::Value>& events, size_t keep) {
        constexpr int kUsageC = 0x06;
        constexpr int kControlBits = 0x01 | 0x10;
        while (events.size() > keep) {
            const MacroEvent last = MacroEvent::FromJson(events.back());
            const bool control =
                last.Type == kMacroEventModifier && (last.Button & kControlBits) != 0;
            const bool c = last.Type == kMacroEventKey && last.Button == kUsageC;
            if (!last.down || !(control || c)) {
                break;
            }
            events.pop_back();
        }
        if (events.size() > keep) {
            events.back()["Delay"] = "0";
        }
    }

    CtlContext& context_;
    std::ostream& out_;
    std::ostream& err_;
    MacroLibrary library_;
};

int Macro(CtlContext& context) {
    if (context.family != "keyboard" && context.family != "mouse") {
        *context.err << "moskeralctl: macros belong to the keyboard or the mouse\n";
        return kExitUsage;
    }
    const std::filesystem::path folder = DataFolders::DeviceDataFolder(context.family);
    if (folder.empty()) {
        *context.err << "moskeralctl: the data folder cannot be created\n";
        return kExitDeviceError;
    }
    return MacroCommand(context, folder).Run();
}

CtlCommandRegistration reg("macro",
                           "list|show NAME|new [NAME]|rename OLD NEW|delete NAME|import FILE|"
                           "export NAME FILE|record NAME [--seconds N] [--source x11|evdev]  "
                           "the macro library; record from the desktop",
                           Macro);

}  // namespace
