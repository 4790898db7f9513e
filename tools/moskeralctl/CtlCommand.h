#pragma once
// The sub-commands of moskeralctl. Each lives in its own file and registers itself with a
// static CtlCommandRegistration; main parses the options every command shares.

#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses shared by every command.
enum CtlExit : int {
    kExitOk = 0,
    kExitDeviceError = 1,
    kExitUsage = 2,
    kExitNoDevice = 3,
};

struct CtlContext {
    std::vector<std::string> args;      // after the command name, options removed
    std::vector<std::string> simulate;  // --simulate NAME, in order given
    std::string family = "keyboard";    // --family NAME
    bool json = false;                  // --json
    bool trace = false;                 // --trace
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
};

using CtlHandler = int (*)(CtlContext& context);

struct CtlCommandInfo {
    const char* name;
    const char* usage;  // one line, after "moskeralctl NAME"
    CtlHandler handler;
};

class CtlCommandRegistration {
public:
    CtlCommandRegistration(const char* name, const char* usage, CtlHandler handler);
};

const std::vector<CtlCommandInfo>& CtlCommands();
