// Any bytes as a profile file: loading, every getter and saving must neither crash nor hang.

#include <cstddef>
#include <cstdint>

#include "FuzzFolder.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CMouseProfiledata.h"
#include "profiles/CRi6533Profiledata.h"

namespace {

void ReadShared(CBasicProfiledata& document) {
    const LightInfo light = document.GetLightInfo();
    document.GetAudioLightInfo();
    document.GetLightList();
    document.SetKeyList(document.GetKeyList());
    document.SetLightInfo(light);
    document.Save();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzFolder folder;
    const auto path = folder.Reset("profile.Json", data, size);

    CKeyboardProfiledata keyboard;
    keyboard.SetProfilePath(path);
    keyboard.LoadSection(path);
    ReadShared(keyboard);
    keyboard.GetSystemStages();
    keyboard.GetCustomLightColors(keyboard.GetCustomGroupIndex(), 170);

    CMouseProfiledata mouse;
    mouse.SetProfilePath(path);
    mouse.LoadSection(path);
    ReadShared(mouse);
    mouse.SetDpiStages(mouse.GetDpiStages());
    mouse.GetSystemStages();
    mouse.GetCorrectInfo();

    CRi6533Profiledata headset;
    headset.SetProfilePath(path);
    headset.LoadSection(path);
    ReadShared(headset);
    const HeadsetSystemSetStages stages = headset.GetSystemSetStages();
    headset.GetEqValues(stages.EqType);
    headset.GetCustomEqValues(stages.CustomEqSeletIndex);
    headset.GetCustomEqNames();
    headset.Save();
    return 0;
}
