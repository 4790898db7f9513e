#pragma once
// With the simulated headset plugged (--simulate headset), its audio chip is the simulated one:
// one chip for the whole process, so every device object and command sees the same values.

#include <memory>

#include "devices/headset/SimAudioChip.h"

namespace SimulatedHeadsetAudio {

// Installs the simulated chip as the audio back end when the simulated headset is plugged;
// returns the chip then, else null and leaves the back end as it is.
std::shared_ptr<SimAudioChip> UseWhenSimulated();

}  // namespace SimulatedHeadsetAudio
