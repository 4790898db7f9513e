#pragma once
// The lighting tab of a device page ("LightControl.xml"): shows a lighting state on its
// controls without notifying anyone, offers the controls the effect allows for the device kind,
// and turns a user change into a new lighting state. Storing and sending it is the device
// object's job; a dragged slider's changes are spaced so the device gets at most one write per
// 50 ms, the last value always among them.

#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dui/UIDefs.h"
#include "lighting/LightControlLayout.h"
#include "lighting/LightingTypes.h"
#include "lighting/SliderWriteDebouncer.h"

namespace dui {
class CControlUI;
}

class CLightControlUI {
public:
    using Clock = SliderWriteDebouncer::Clock;
    static constexpr int kLevelMax = 4;
    static constexpr int kEffectItemHeight = 30;
    // Border of the preset swatch that holds the single colour, and of the others.
    static constexpr uint32_t kMarkedSwatchBorder = 0xFFE8344Eu;
    static constexpr uint32_t kSwatchBorder = 0xFF2A2F38u;

    enum class CustomAction { None, AllOn, AllOff };

    // `page`: the device page holding the controls, looked up by name on every use, so a page
    // without some of them simply lacks those. `now`: the clock of the slider spacing.
    CLightControlUI(dui::CControlUI& page, int deviceKind,
                    std::function<Clock::time_point()> now = &Clock::now);

    // The effect combo: one item per effect number, the built-in effects (language keys, hidden
    // when not offered) followed by the user's own effects (their names as they stand).
    void SetEffects(const std::vector<std::string>& names, const std::vector<bool>& visible,
                    const std::vector<std::string>& userEffects = {});
    // Shows `state` and the layout of its effect; notifies nobody.
    void Show(const LightingState& state);
    // Enables, shows and labels the controls for the effect.
    void UpdateLayout(int effect);

    // The lighting after the change `msg` reports, starting from `state`; nothing when `msg` is
    // not a change of these controls, or when a slider value has to wait (DueWrite then gives
    // it once its time has come, and the due callback says when).
    std::optional<LightingState> Apply(const dui::TNotifyUI& msg, LightingState state);
    // A waiting slider value whose time has come, applied to `state`.
    std::optional<LightingState> TakeDueWrite(LightingState state);
    // Called on the UI thread when a waiting slider value is due.
    void SetDueCallback(std::function<void()> callback) { dueCallback = std::move(callback); }

    // "light_custom_all_on" / "light_custom_all_off" clicks.
    CustomAction CustomButton(const dui::TNotifyUI& msg) const;

private:
    template <typename T>
    T* Find(const char* name) const;
    void ShowColour(const LightingState& state);
    void ArmDueTimer();

    dui::CControlUI& page;
    int deviceKind;
    std::function<Clock::time_point()> now;
    std::array<SliderWriteDebouncer, 2> sliders;  // brightness, speed
    QTimer dueTimer;
    std::function<void()> dueCallback;
};
