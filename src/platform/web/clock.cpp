// The browser's local time of day and its monotonic clock.
#include <emscripten.h>

#include "platform/runtime/local_time.h"
#include "platform/web/internal.h"

namespace {
const double Start = emscripten_get_now();
}  // namespace

double WebNowMilliseconds() { return emscripten_get_now() - Start; }

uint64_t BackendMicroseconds() { return static_cast<uint64_t>(WebNowMilliseconds() * 1000); }

uint32_t BackendTimeOfDay() { return LocalTimeOfDay(); }
