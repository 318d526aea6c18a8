// What the rest of the file layer uses of the set served in memory.
#pragma once
#include <cstddef>
#include <string>

// The name of the served file that matches name without regard to case, as
// the set spells it; name itself when none matches.
std::string ServedName(const std::string& name);

// A GrowingFile's side: the appends in write steps of MemoryWriteBlock bytes
// and the flush as a sync step, each of which an injected fault can fail or
// stop. 0 or the error of the failed step (the blocks appended before it stay).
int CreateMemoryFile(const std::string& name);
int AppendToMemoryFile(const std::string& name, const void* data, size_t size);
int SyncMemoryFile();
