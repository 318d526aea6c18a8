// The browser's local time of day and its monotonic clock.
#include <emscripten.h>

#include "platform/clock.h"
#include "platform/common/local_time.h"
#include "platform/web/internal.h"

namespace {
const double Start = emscripten_get_now();
}  // namespace

double WebNowMilliseconds() { return emscripten_get_now() - Start; }

uint32_t ClockTimeOfDay() { return LocalTimeOfDay(); }

uint64_t ClockMilliseconds() { return static_cast<uint64_t>(WebNowMilliseconds()); }
