#pragma once
// Game events from other programs ("Game_Start", "Game_End", "Game_Kill", "Game_Death"): which
// effect a device shows and which effect it returns to five seconds later. Plain model; the
// window's glue applies what it decides.
//
// Unlike a timer that simply re-reads the stored "OldLedmode", the user's own effect is saved
// once, by the first event of a burst, and never overwritten while the burst lasts: a second
// event within the five seconds would otherwise save the game's effect and the lighting would
// never come back. An event that is refused (wParam outside 0-2, an effect number the device
// does not have) changes nothing and arms no restore.

#include <array>
#include <cstdint>
#include <optional>

enum class GameEvent { Start, End, Kill, Death };

inline constexpr std::array<const char*, 4> kGameEventNames{"Game_Start", "Game_End", "Game_Kill",
                                                            "Game_Death"};

struct GameEventRequest {
    GameEvent event = GameEvent::Start;
    int wParam = 0;
    int effect = 0;
};

class GameEventState {
public:
    static constexpr int kRestoreMs = 5000;
    static constexpr int kMaxWParam = 2;

    struct Step {
        uint8_t show = 0;                   // the effect to show now
        std::optional<uint8_t> oldLedmode;  // to store as "OldLedmode" before showing
    };

    // True when the request can be taken: wParam 0-2 and an effect below `effectCount`.
    static bool IsValid(int wParam, int effect, int effectCount);
    // The effect a restore returns to for the shown effect `shown`: 0 and numbers above 20 are
    // not effects a user keeps, so they come back as effect 1.
    static uint8_t SavedModeFor(uint8_t shown);

    // A valid event while `shown` is the device's effect; nullopt (nothing to do, no restore)
    // for an invalid one. After a step the caller arms the restore (re-arms it when running).
    std::optional<Step> OnEvent(const GameEventRequest& request, int effectCount, uint8_t shown);
    // The restore ran: the next event starts a new burst.
    void Restored() { active = false; }
    bool Active() const { return active; }

private:
    bool active = false;
};
