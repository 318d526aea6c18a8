// The system's local time of day and a monotonic clock.
#include <chrono>
#include <ctime>
#include <sys/time.h>

#include "platform/clock.h"
#include "platform/sdl/internal.h"

namespace {
const std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
}  // namespace

uint64_t BackendMicroseconds() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - Start).count());
}

uint32_t BackendTimeOfDay() {
    timeval now;
    gettimeofday(&now, nullptr);
    tm local;
    localtime_r(&now.tv_sec, &local);
    uint32_t seconds = static_cast<uint32_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
    // A leap second (tm_sec 60) must not reach HundredthsPerDay.
    uint32_t hundredths = seconds * 100 + static_cast<uint32_t>(now.tv_usec / 10000);
    return hundredths < HundredthsPerDay ? hundredths : HundredthsPerDay - 1;
}
