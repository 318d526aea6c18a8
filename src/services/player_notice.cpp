/*
 * Writes each message to the console first, then passes it to the hook if one is set.
 */
#include "services/player_notice.h"

#include "platform/console.h"

namespace {

PlayerNoticeHook NoticeHook = nullptr;

}  // namespace

void TellPlayer(const std::string& message) {
    ConsoleWriteLine(message.c_str());
    if (NoticeHook != nullptr) NoticeHook(message);
}

void SetPlayerNoticeHook(PlayerNoticeHook hook) { NoticeHook = hook; }
