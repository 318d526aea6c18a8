// The served set's side of a GrowingFile: the appends in write steps of
// MemoryWriteBlock bytes and the flush as a sync step, each of which an
// injected fault can fail or stop. 0 or the error of the failed step (the
// blocks appended before it stay).
#pragma once
#include <cstddef>
#include <string>

int CreateMemoryFile(const std::string& name);
int AppendToMemoryFile(const std::string& name, const void* data, size_t size);
int SyncMemoryFile();
