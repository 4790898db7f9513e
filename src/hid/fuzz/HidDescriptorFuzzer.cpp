#include <cstddef>
#include <cstdint>

#include "hid/HidDataItems.h"
#include "hid/HidReportDescriptor.h"

// Parses arbitrary bytes as a report descriptor and, when they parse, decodes the same bytes
// as a report of every collection, so the field tables the parser builds are exercised too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const HidDescriptorParse parsed = ParseReportDescriptor({data, size});
    if (!parsed.Ok()) {
        return 0;
    }
    for (const HidTopLevelCollection& collection : parsed.collections) {
        for (HidReportType type :
             {HidReportType::Input, HidReportType::Output, HidReportType::Feature}) {
            std::vector<HidDataItem> items = BuildDataItems(collection, type);
            UnpackDataItems(collection, items, {data, size});
        }
    }
    return 0;
}
