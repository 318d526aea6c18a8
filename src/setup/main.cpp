// The set-up program: takes no arguments; runs in the game's folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "platform/terminal/terminal.h"
#include "setup/setup_program.h"

// Returns 1 when the terminal does not serve or the save fails, and 0 otherwise, which includes
// leaving without saving.
int main() {
    switch (TerminalOpen()) {
    case TerminalOpenResult::Ok: break;
    case TerminalOpenResult::TooSmall: {
        int columns, rows;
        TerminalSize(&columns, &rows);
        fprintf(stderr,
                "setup needs a terminal of at least %d x %d characters; this one has %d x %d.\n"
                "Make the window larger and start setup again. Nothing was changed.\n",
                TerminalColumns, TerminalRows, columns, rows);
        return 1;
    }
    case TerminalOpenResult::NotATerminal:
        // TERM may be unset, and %s must not be given a null pointer, so an empty text stands in
        // for it.
        fprintf(stderr,
                "setup must be run in a terminal, and this one cannot show its screen (TERM=%s). Nothing was "
                "changed.\n",
                getenv("TERM") ? getenv("TERM") : "");
        return 1;
    }
    SetupOutcome outcome = RunSetup();
    // The terminal is closed before the result is reported, so the messages below are printed
    // after the set-up screen has ended.
    TerminalClose();
    if (outcome.saveError != 0) {
        std::error_code error;
        // With the error_code argument a failure gives an empty path instead of an exception, so
        // the save error is still reported.
        std::filesystem::path folder = std::filesystem::current_path(error);
        fprintf(stderr, "setup could not save %s in %s: %s.\n", ResolveFileName(ConfigFileName).c_str(),
                folder.string().c_str(), strerror(outcome.saveError));
        return 1;
    }
    if (outcome.saved) puts("Configuration saved.");
    return 0;
}
