// The game's clock in a real-time backend while the player's menu holds the
// game: it stands still during a hold, and the time held is left out after.
#pragma once

template <typename Time>
class HeldClock {
  public:
    // The game's time for the backend's own clock reading raw.
    Time Read(Time raw) const { return (holding ? holdStart : raw) - held; }

    void Hold(bool hold, Time raw) {
        if (hold == holding) return;
        if (hold)
            holdStart = raw;
        else
            held += raw - holdStart;
        holding = hold;
    }

  private:
    Time held{};
    Time holdStart{};
    bool holding = false;
};
