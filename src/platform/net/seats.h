// The seats of the joined machines at a host. The host plays player 1 and
// every player no joined machine holds; a joining machine takes the lowest
// free player from 2 on (machine number = player - 1), one each. A machine
// that loses its connection keeps its seat for KeptMs: it takes it back with
// the token it was given at its first join.
#pragma once
#include <cstdint>
#include <string>

#include "platform/net/protocol.h"

class SeatTable {
  public:
    static constexpr uint32_t KeptMs = 60000;

    struct Seat {
        uint64_t token = 0;  // 0: free
        bool present = false;
        uint32_t awayAt = 0;  // ENet milliseconds, while not present
    };

    // A seat for a new machine (present, with token): its player, or 0 when
    // every seat is held.
    int Give(uint64_t token);
    // The player of a held seat with this token that takes it back now, or 0.
    int Return(uint64_t token);
    // The machine of player's seat lost its connection at now.
    void Away(int player, uint32_t now);
    // The machine of player's seat left for good.
    void Free(int player);
    // Frees the seats kept longer than KeptMs; returns a report of them ("" for none).
    std::string Expire(uint32_t now);
    // True while a joined machine holds the player (present or not).
    bool Held(int player) const;
    bool Present(int player) const;

  private:
    Seat seats[MaxPlayers + 1];  // by player; 0 and 1 (the host's) unused
};
