#include "ui/GameEvents.h"

namespace {

constexpr uint8_t kHighestKeptEffect = 20;
constexpr uint8_t kFallbackEffect = 1;

}  // namespace

bool GameEventState::IsValid(int wParam, int effect, int effectCount) {
    return wParam >= 0 && wParam <= kMaxWParam && effect >= 0 && effect < effectCount &&
           effect <= UINT8_MAX;
}

uint8_t GameEventState::SavedModeFor(uint8_t shown) {
    return shown == 0 || shown > kHighestKeptEffect ? kFallbackEffect : shown;
}

std::optional<GameEventState::Step> GameEventState::OnEvent(const GameEventRequest& request,
                                                            int effectCount, uint8_t shown) {
    if (!IsValid(request.wParam, request.effect, effectCount)) {
        return std::nullopt;
    }
    Step step;
    step.show = static_cast<uint8_t>(request.effect);
    // The first event of a burst keeps what the user had, whichever event it is: a burst that
    // starts with a kill must come back to the user's effect too, not to a stale saved one.
    if (!active) {
        step.oldLedmode = SavedModeFor(shown);
    }
    active = true;
    return step;
}
