// Any bytes as a profile list, and as a file to import: the list store must neither crash nor
// hang, and never name a file outside its folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzFolder.h"
#include "profiles/ProfileListStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzFolder folder;
    folder.Reset(CProfileListStore::kListFileName, data, size);

    CProfileListStore store;
    store.SetPaths(folder.path(), folder.path() / CProfileListStore::kListFileName);
    store.InitProfileList();
    const int count = store.GetProfileCount();
    for (int i = 0; i < count; ++i) {
        if (store.GetProfilePathAt(i).parent_path() != folder.path()) {
            std::abort();
        }
    }
    store.ImportProfile(folder.path() / CProfileListStore::kListFileName);
    store.DeleteProfile();
    return 0;
}
