// ENet as both ends of a session use it (the sessions' files only: nothing
// outside src/platform/net includes ENet).
#pragma once
#include <enet/enet.h>

#include <cstdint>
#include <vector>

// Sends one packet on the reliable, ordered channel 0.
inline void SendReliable(ENetPeer* peer, const std::vector<uint8_t>& packet) {
    enet_peer_send(peer, 0, enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE));
}

// Hands every event that has come to handle, waiting up to waitMs for the
// first; a received packet is freed after handle has seen it.
template <typename Handle>
void ServeEnetEvents(ENetHost* host, uint32_t waitMs, Handle handle) {
    ENetEvent event;
    while (enet_host_service(host, &event, waitMs) > 0) {
        waitMs = 0;
        handle(event);
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
}
