// Any bytes as a macro event file, read, imported, saved and encoded for the device: nothing
// may crash, and what is saved reads back with the same events.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "macros/MacroLibrary.h"
#include "macros/MacroTable.h"
#include "profiles/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzFolder folder;
    const auto file = folder.Reset("input.mac", data, size);

    MacroLibrary library(folder.path());
    if (library.ImportMacro(file).result != MacroStoreResult::Ok) {
        return 0;
    }
    const auto events = library.LoadEvents(0);
    std::vector<MacroEvent> steps;
    for (const Json::Value& event : events) {
        steps.push_back(MacroEvent::FromJson(event));
    }
    EncodeMacroTable({steps});
    if (library.SaveEvents(0, events) != MacroStoreResult::Ok) {
        return 0;
    }
    const auto saved = library.LoadEvents(0);
    if (saved.size() != std::min(events.size(), kMaxMacroEvents)) {
        std::abort();
    }
    for (size_t i = 0; i < saved.size(); ++i) {
        const MacroEvent again = MacroEvent::FromJson(saved[i]);
        if (again.ClampedDelay() != steps[i].ClampedDelay() || again.Type != steps[i].Type ||
            again.Button != steps[i].Button || again.down != steps[i].down) {
            std::abort();
        }
    }
    return 0;
}
