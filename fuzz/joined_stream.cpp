// The host's journal stream as a joined machine plays it: fed to the live
// replay in pieces of changing size as packets bring them, the game started
// with the arguments of the stream's header, then played until the stream
// runs out (the host went away) or ten seconds of the game have passed.
#include <algorithm>
#include <string>

#include "platform/journal/journal.h"
#include "platform/journal/journal_codec.h"
#include "platform/net/net_play.h"
#include "support/game_exit.h"

namespace {

constexpr size_t LargestPiece = 4096;

const uint8_t* Stream = nullptr;
size_t StreamSize = 0, Fed = 0, Pieces = 0;

// The next packet's bytes; a piece of 1 to LargestPiece bytes, its size
// spread by a multiplicative hash so that pieces cut records anywhere.
void FeedPiece(void* = nullptr) {
    if (Fed == StreamSize) return JournalFeedEnd("the host went away", NetPlayFailedExitCode);
    size_t piece = std::min(StreamSize - Fed, size_t((++Pieces * 2654435761u) >> 7) % LargestPiece + 1);
    JournalFeed(Stream + Fed, piece);
    Fed += piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWholeGameRun();
    Stream = data;
    StreamSize = size;
    Fed = Pieces = 0;
    JournalReplayLive();
    JournalSetPaced(false);
    JournalSetPump(FeedPiece, nullptr);
    // The joined machine starts the game once the header has come.
    JournalDecoder decoder;
    JournalHeader header;
    std::string error;
    size_t used = 0;
    while (Fed < size && decoder.ReadHeader(data, Fed, &used, &header, &error) == JournalDecoder::Result::NeedMore)
        FeedPiece();
    if (decoder.ReadHeader(data, Fed, &used, &header, &error) != JournalDecoder::Result::Ok) return 0;
    RunWholeGame(header.gameArguments);
    return 0;
}
