#pragma once
// The keyboard's per-key colour pages (custom colours, mode 19): reading a page into the
// frame's colours and writing the frame's colours as a page. A failed write is for the caller
// to pause after; nothing here sleeps.

#include <span>

#include "devices/keyboard/KeyboardKeyMaps.h"
#include "devices/keyboard/KeyboardLightFrame.h"
#include "lighting/LightingTypes.h"
#include "protocol/CCommandChannel.h"

class KeyboardCustomColours {
public:
    // Reads page `page` in one transfer; every key position with a light index takes its red,
    // green and blue from the page (its brightness stays). A page the 16-bit offset cannot
    // reach is refused with 0 and nothing is read.
    static int Read(CCommandChannel& channel, const KeyboardKeyMaps& maps, int page,
                    std::span<LightValue> frame);
    // Writes the frame as page `page`, scaled as asked, in one transfer.
    static int Write(CCommandChannel& channel, const KeyboardKeyMaps& maps, int page,
                     std::span<const LightValue> frame, FrameScaling scaling);
};
