// Any bytes as a macro library: the store must neither crash nor name a file outside its
// folder, and every write keeps the library usable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "macros/MacroLibrary.h"
#include "profiles/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzFolder folder;
    folder.Reset(MacroLibrary::kLibraryFileName, data, size);

    MacroLibrary library(folder.path());
    const size_t count = library.Macros().size();
    for (size_t i = 0; i < count; ++i) {
        const auto path = library.EventFilePath(i);
        if (!path.empty() && path.parent_path() != folder.path()) {
            std::abort();
        }
        library.LoadEvents(i);
    }
    library.FindMacro("macro_1");
    const MacroAdded added = library.NewMacro();
    if (added.result == MacroStoreResult::Ok && library.Macros().size() != count + 1) {
        std::abort();
    }
    library.RenameMacro(0, "renamed");
    library.DeleteMacro(0);
    return 0;
}
