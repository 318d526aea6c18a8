// File names as on DOS: matched without regard to letter case in the current
// directory, and files that a user would miss written safely.
#pragma once
#include <cstddef>
#include <string>

// The name of the existing directory entry that matches name without regard
// to case (the exact match first); name itself when none matches.
std::string ResolveFileName(const std::string& name);

// Writes data to a temporary file beside name and renames it over name, so a
// failure leaves the old file intact. Traces "write file=NAME bytes=N".
// Returns 0 on success or an errno-style error number.
int SaveFileSafely(const std::string& name, const void* data, size_t size);
