// The start of a session as both game programs (the window's and the scripted
// runner) begin it: the journal (a recording, a replay, or the stream a host
// sends) and then network play.
#pragma once
#include <string>
#include <vector>

#include "platform/net/net_play.h"

struct SessionOptions {
    std::string record;  // --record FILE
    std::string replay;  // --replay FILE
    NetPlayOptions net;
};

// The exit code of a program started with options that do not go together.
constexpr int SessionUsageExitCode = 2;

// Opens the journal and starts network play; *arguments are the game's, and a
// replay or a joined machine puts the recorded or the host's into them.
// False with *error and the program's *exitCode when the session cannot start:
// SessionUsageExitCode for options that do not go together or a recording that
// cannot be written, JournalFailedExitCode for a replay that cannot be read,
// NetPlayFailedExitCode when network play fails.
bool StartSession(const SessionOptions& options, std::vector<std::string>* arguments, std::string* error,
                  int* exitCode);
