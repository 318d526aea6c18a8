// Runs independent jobs on a few threads (the level checks).
#pragma once
#include <functional>

namespace datagen {

// Calls job(0) .. job(count - 1), each once, on up to as many threads as the
// machine has cores; returns when all are done.
void ParallelFor(int count, const std::function<void(int)>& job);

}  // namespace datagen
