#include <memory>

#include "devices/headset/AudioConfLib.h"

std::shared_ptr<IAudioConfLib> MakeLinuxAudioConfLib() {
    return nullptr;
}
