#include "platform/runtime/local_time.h"

#include <ctime>
#include <sys/time.h>

#include "platform/clock.h"

uint32_t LocalTimeOfDay() {
    timeval now;
    gettimeofday(&now, nullptr);
    tm local;
    localtime_r(&now.tv_sec, &local);
    uint32_t seconds = static_cast<uint32_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
    // A leap second (tm_sec 60) must not reach HundredthsPerDay.
    uint32_t hundredths = seconds * 100 + static_cast<uint32_t>(now.tv_usec / 10000);
    return hundredths < HundredthsPerDay ? hundredths : HundredthsPerDay - 1;
}
