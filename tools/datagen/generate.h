// Every data file of the game, made from the sources.
#pragma once
#include <string>

namespace datagen {

// Reads sourceDir (data/) and writes the files into outDir; stops the program
// with a message, leaving outDir as it was, when a source is wrong or a level
// fails its checks.
void GenerateAll(const std::string& sourceDir, const std::string& outDir);

}  // namespace datagen
