// moskeralctl keys dump: every key position of the keyboard picture with its key slot, light
// index and the function the keyboard holds for it.

#include <cstdio>
#include <ostream>

#include "CtlCommand.h"
#include "CtlKeyboard.h"

namespace {

int Keys(CtlContext& context) {
    if (context.args.size() != 1 || context.args[0] != "dump") {
        *context.err << "usage: moskeralctl keys dump\n";
        return kExitUsage;
    }
    CtlKeyboard keyboard;
    if (const int status = OpenKeyboard(context, keyboard); status != kExitOk) {
        return status;
    }
    const KeyboardKeyMaps& maps = keyboard.controller.Maps();
    const auto& table = maps.KeyTable();
    std::ostream& out = *context.out;
    out << (context.json ? "[\n" : "position slot light function\n");
    bool first = true;
    for (size_t position = 0; position < kKeyboardKeyPositions; ++position) {
        const uint8_t slot = maps.SlotOfPosition()[position];
        if (slot == KeyboardKeyMaps::kNone) {
            continue;
        }
        const uint8_t light = maps.LedOfPosition()[position];
        char function[16];
        std::snprintf(function, sizeof function, "%02X %02X %02X", table[3 * slot],
                      table[3 * slot + 1], table[3 * slot + 2]);
        if (context.json) {
            out << (first ? "" : ",\n") << "   { \"function\" : \"" << function
                << "\", \"light\" : "
                << (light == KeyboardKeyMaps::kNone ? std::string("null") : std::to_string(light))
                << ", \"position\" : " << position << ", \"slot\" : " << int{slot} << " }";
        } else {
            out << position << ' ' << int{slot} << ' '
                << (light == KeyboardKeyMaps::kNone ? std::string("-") : std::to_string(light))
                << ' ' << function << '\n';
        }
        first = false;
    }
    if (context.json) {
        out << "\n]\n";
    }
    return kExitOk;
}

CtlCommandRegistration reg("keys",
                           "dump  the keyboard's key positions with their slots, lights and "
                           "functions",
                           Keys);

}  // namespace
