#pragma once
// The audio colour page of the lighting tab: the keyboard's audio style, whether the editors act
// on the bar or the background colour, the seven-colour bars, and the colour by swatches,
// red/green/blue edits and a palette. Show notifies nobody; Apply turns a user change into the
// new audio-lighting record, which the device object stores, saves and uses.

#include <optional>

#include "dui/UIDefs.h"
#include "profiles/ProfileRecords.h"

namespace dui {
class CControlUI;
}

class CAudioLightingPanel {
public:
    // The style whose colours come from the style itself, not from the page.
    static constexpr int kStyleWithoutColours = 3;

    explicit CAudioLightingPanel(dui::CControlUI& owner) : page(owner) {}

    void Show(const AudioLightInfo& info);
    std::optional<AudioLightInfo> Apply(const dui::TNotifyUI& msg, AudioLightInfo info);

private:
    // The page's choices read back into `info`: style, seven colours and which colour is
    // edited; with `takeSwatch` the swatch's colour becomes the edited colour.
    AudioLightInfo Read(AudioLightInfo info, bool takeSwatch) const;
    dui::CControlUI* Find(const char* name) const;

    dui::CControlUI& page;
};
