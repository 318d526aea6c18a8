#include "platform/runtime/local_time.h"

#include <chrono>
#include <ctime>

#include "platform/clock.h"

// Read by the game's thread alone, so localtime's shared result is safe here
// (and it is the one local-time call that every system has).
uint32_t LocalTimeOfDay() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto fraction =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - std::chrono::system_clock::from_time_t(seconds));
    const std::tm* local = std::localtime(&seconds);
    if (local == nullptr) return 0;
    uint32_t secondOfDay = static_cast<uint32_t>((local->tm_hour * 60 + local->tm_min) * 60 + local->tm_sec);
    uint32_t hundredths = fraction.count() > 0 ? static_cast<uint32_t>(fraction.count() / 10) % 100 : 0;
    // A leap second (tm_sec 60) must not reach HundredthsPerDay.
    uint32_t total = secondOfDay * 100 + hundredths;
    return total < HundredthsPerDay ? total : HundredthsPerDay - 1;
}
