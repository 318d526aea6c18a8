/*
 * Keeps which joined machine holds which player. A nonzero token marks a seat as held; present
 * tells whether its machine is connected. Away starts the waiting time, Return ends it, and Expire
 * frees the seat once it is over.
 */
#include "platform/net/seats.h"

int SeatTable::Give(uint64_t token) {
    for (int player = 2; player <= MaxPlayers; ++player) {
        if (seats[player].token != 0) continue;
        seats[player] = {token, true, 0};
        return player;
    }
    return 0;
}

int SeatTable::Return(uint64_t token) {
    // Free seats have token 0, so without this a 0 would match the first of them.
    if (token == 0) return 0;
    for (int player = 2; player <= MaxPlayers; ++player) {
        if (seats[player].token != token) continue;
        seats[player].present = true;
        return player;
    }
    return 0;
}

void SeatTable::Away(int player, uint32_t now) {
    if (player < 2 || player > MaxPlayers || seats[player].token == 0) return;
    seats[player].present = false;
    seats[player].awayAt = now;
}

void SeatTable::Free(int player) {
    if (player >= 2 && player <= MaxPlayers) seats[player] = Seat{};
}

std::string SeatTable::Expire(uint32_t now) {
    std::string freed;
    for (int player = 2; player <= MaxPlayers; ++player) {
        Seat& seat = seats[player];
        // Unsigned subtraction stays right when the clock wraps: away at 0xFFFFFF00 and now 0x100
        // gives 512 ms.
        if (seat.token == 0 || seat.present || now - seat.awayAt < KeptMs) continue;
        seat = Seat{};
        freed += (freed.empty() ? "" : ", ") + std::string("player ") + std::to_string(player);
    }
    return freed;
}

bool SeatTable::Held(int player) const { return player >= 2 && player <= MaxPlayers && seats[player].token != 0; }

bool SeatTable::Present(int player) const { return Held(player) && seats[player].present; }
