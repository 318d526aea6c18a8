// A packet from a network peer, as the host and a joined machine read it.
#include "platform/net/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NetMessage message;
    if (!ReadNetMessage(data, size, &message)) return 0;
    // A stream message's bytes must lie inside the packet.
    if (message.type == NetMessageType::Stream && (message.bytes < data || message.bytes + message.size > data + size))
        __builtin_trap();
    return 0;
}
