#include "devices/headset/SimulatedHeadsetAudio.h"

#include "sim/SimulatedProducts.h"

namespace SimulatedHeadsetAudio {

std::shared_ptr<SimAudioChip> UseWhenSimulated() {
    if (SimulatedProducts::Instance().Headset() == nullptr) {
        return nullptr;
    }
    static const std::shared_ptr<SimAudioChip> chip = std::make_shared<SimAudioChip>();
    AudioConfLibrary::Install([] { return chip; });
    return chip;
}

}  // namespace SimulatedHeadsetAudio
