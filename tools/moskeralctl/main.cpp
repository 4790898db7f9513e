#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

#include "CtlCommand.h"
#include "hid/UsbDeviceRows.h"
#include "platform/DebugLog.h"
#include "platform/ProgramVersion.h"
#include "sim/SimulatedProducts.h"

namespace {

std::vector<CtlCommandInfo>& Registry() {
    static std::vector<CtlCommandInfo> commands;
    return commands;
}

void PrintUsage(std::ostream& out) {
    out << "usage: moskeralctl [--simulate NAME]... [--json] [--trace] [--debug] "
           "[--family NAME] COMMAND [ARGS]\n\ncommands:\n";
    auto commands = CtlCommands();
    std::sort(commands.begin(), commands.end(),
              [](const CtlCommandInfo& a, const CtlCommandInfo& b) {
                  return std::strcmp(a.name, b.name) < 0;
              });
    for (const auto& command : commands) {
        out << "  " << command.name << ' ' << command.usage << '\n';
    }
    out << "\n--simulate " << SimulatedProducts::kSpecHelp << '\n'
        << "--help, -h  this text; --version  the program's version\n";
}

// Takes the shared options out of the argument list wherever they stand.
bool ParseOptions(int argc, char** argv, CtlContext& context, std::string& command) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                *context.err << "moskeralctl: " << arg << " needs a value\n";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (arg == "--simulate") {
            std::string name;
            if (!value(name)) {
                return false;
            }
            context.simulate.push_back(name);
        } else if (arg == "--family") {
            if (!value(context.family)) {
                return false;
            }
        } else if (arg == "--json") {
            context.json = true;
        } else if (arg == "--trace") {
            context.trace = true;
            DebugLog::SetEnabled(true);
        } else if (arg == "--debug") {
            DebugLog::SetEnabled(true);
        } else if (command.empty() && (arg == "--help" || arg == "-h")) {
            command = "help";
        } else if (command.empty() && arg == "--version") {
            command = "version";
        } else if (command.empty() && arg.rfind("--", 0) != 0) {
            command = arg;
        } else {
            context.args.push_back(arg);
        }
    }
    return true;
}

}  // namespace

CtlCommandRegistration::CtlCommandRegistration(const char* name, const char* usage,
                                               CtlHandler handler) {
    Registry().push_back({name, usage, handler});
}

const std::vector<CtlCommandInfo>& CtlCommands() {
    return Registry();
}

int main(int argc, char** argv) {
    CtlContext context;
    context.out = &std::cout;
    context.err = &std::cerr;
    std::string command;
    if (!ParseOptions(argc, argv, context, command)) {
        return kExitUsage;
    }
    if (command == "version") {
        std::cout << "moskeralctl " << kProgramVersion << '\n';
        return kExitOk;
    }
    if (command.empty() || command == "help") {
        PrintUsage(command.empty() ? std::cerr : std::cout);
        return command.empty() ? kExitUsage : kExitOk;
    }
    for (const std::string& refused : InstallDeviceRowsFiles(DataDeviceRowsFiles())) {
        std::cerr << "moskeralctl: device row refused: " << refused << '\n';
    }
    for (const auto& name : context.simulate) {
        if (!SimulatedProducts::Instance().Plug(name)) {
            std::cerr << "moskeralctl: cannot plug in simulated product '" << name
                      << "' (unknown or plugged already); known:";
            for (const auto& known : SimulatedProducts::Names()) {
                std::cerr << ' ' << known;
            }
            std::cerr << '\n';
            return kExitUsage;
        }
    }
    for (const auto& info : CtlCommands()) {
        if (command == info.name) {
            return info.handler(context);
        }
    }
    std::cerr << "moskeralctl: unknown command '" << command << "'\n";
    PrintUsage(std::cerr);
    return kExitUsage;
}
