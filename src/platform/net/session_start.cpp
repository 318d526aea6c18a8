/*
 * Checks that the start options go together, then sets up the journal and last of all network
 * play. Each failure leaves through Refuse, which sets the message and the exit code; on success
 * neither is touched here.
 */
#include "platform/net/session_start.h"

#include "platform/journal/journal.h"

namespace {

bool Refuse(const std::string& why, int code, std::string* error, int* exitCode) {
    *error = why;
    *exitCode = code;
    // Always false, so that StartSession can fail in one return statement.
    return false;
}

}  // namespace

bool StartSession(const SessionOptions& options, std::vector<std::string>* arguments, std::string* error,
                  int* exitCode) {
    bool recording = !options.record.empty(), replaying = !options.replay.empty();
    NetPlayOptions::Role role = options.net.role;
    if (role == NetPlayOptions::Role::Join && (recording || replaying))
        return Refuse("a joined machine replays the host's game: no --record or --replay", SessionUsageExitCode, error,
                      exitCode);
    // Past this check a replay has no network role and no arguments of its own, so the recorded
    // ones replace nothing.
    if (replaying && (recording || role != NetPlayOptions::Role::None || !arguments->empty()))
        return Refuse("--replay takes the game's arguments from the recording and plays on no network",
                      SessionUsageExitCode, error, exitCode);
    // A host streams its journal whether or not it also keeps it in a file.
    if (recording || role == NetPlayOptions::Role::Host) {
        JournalSetGameArguments(*arguments);
        JournalKeepWrittenBytes(role == NetPlayOptions::Role::Host);
        if (!JournalRecordTo(options.record, error)) return Refuse(*error, SessionUsageExitCode, error, exitCode);
    }
    if (replaying) {
        if (!JournalReplayFrom(options.replay, error)) return Refuse(*error, JournalFailedExitCode, error, exitCode);
        *arguments = JournalGameArguments();
    }
    // Comes after the journal, so a host's journal is already open when network play starts.
    if (!StartNetPlay(options.net, arguments, error)) return Refuse(*error, NetPlayFailedExitCode, error, exitCode);
    return true;
}
