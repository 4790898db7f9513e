#pragma once
// The lighting controls of the keyboard page: the effect combo, the brightness and speed
// sliders and the colour choices. Shows a lighting state on them and turns a user change into a
// new lighting state; storing and sending it is the device object's job.

#include <optional>
#include <string>
#include <vector>

#include "dui/UIDefs.h"
#include "lighting/LightingTypes.h"

namespace dui {
class CControlUI;
}

class KeyboardLightingPanel {
public:
    static constexpr int kLevelMax = 4;

    // `page`: the keyboard page; controls are looked up in it by name on every use, so a page
    // without them simply has no lighting controls.
    explicit KeyboardLightingPanel(dui::CControlUI& page) : m_page(page) {}

    // Fills the effect combo: one item per effect number, its name a language key, hidden when
    // the effect is not offered.
    void SetEffects(const std::vector<std::string>& names, const std::vector<bool>& visible);
    // Shows `state` without notifying anyone.
    void Show(const LightingState& state);
    // The lighting after the change `msg` reports, starting from `state`; nothing when `msg`
    // is not a change of one of these controls.
    std::optional<LightingState> Apply(const dui::TNotifyUI& msg, LightingState state) const;

private:
    dui::CControlUI& m_page;
};
