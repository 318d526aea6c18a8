// The save hook that SetFileHooks set, for the safe save (nullptr: none).
#pragma once
#include "platform/files.h"

FileSaveHook SaveHookInUse();
