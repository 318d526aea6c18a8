// Console text to the page's console, and the trace: a saved file is noted
// for IndexedDB, and a page that asks for the trace (tests) gets every event.
#include <cstdio>
#include <emscripten.h>

#include "platform/runtime/standard_output.h"
#include "platform/console.h"
#include "platform/trace.h"
#include "platform/web/internal.h"

namespace {

EM_JS(bool, PageWantsTrace, (), { return !!Module.onTrace; });
EM_JS(void, TraceToPage, (const char* line), { Module.onTrace(UTF8ToString(line)); });

// SaveFileSafely traces "write file=NAME bytes=N" for every file it saved.
void NoteWrite(const std::string& fields) {
    size_t bytes = fields.rfind(" bytes=");
    if (fields.rfind("file=", 0) == 0 && bytes != std::string::npos) NoteSavedFile(fields.substr(5, bytes - 5));
}

}  // namespace

void ConsoleWrite(const char* text) { WriteStandardOutput(text, false); }

void ConsoleWriteLine(const char* text) { WriteStandardOutput(text, true); }

void TraceEvent(const char* event, const std::string& fields) {
    std::string name = event;
    if (name == "write") NoteWrite(fields);
    static const bool wanted = PageWantsTrace();
    if (!wanted) return;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", WebNowMilliseconds() / 1000);
    TraceToPage((seconds + (" " + name) + (fields.empty() ? "" : " " + fields)).c_str());
}
