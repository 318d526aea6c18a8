/*
 * Ends the program with several codes in child processes and checks exit status and message
 * together. Codes 100 and 101 have texts of their own, system error numbers use the system's text,
 * and 0 must print nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "../support/runner.h"
#include "services/program_end.h"

namespace {

using EndProgramTest = HeadlessGameTest;

// The console goes to standard output; the death test reads standard error.
[[noreturn]] void EndWithConsoleOnStderr(int code) {
    // Redirected in the child process only, so the test program's own output is unaffected.
    dup2(2, 1);
    EndProgram(code);
}

TEST_F(EndProgramTest, ReportsTheErrorNumberAndEndsWithIt) {
    struct Case {
        int code;
        const char* report;
    };
    const Case cases[] = {
        {100, "Runtime error 100: disk read error\n"},
        {101, "Runtime error 101: disk write error\n"},
        {ENOSPC, "Runtime error 28: No space left on device\n"},
        {EACCES, "Runtime error 13: Permission denied\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EXIT(EndWithConsoleOnStderr(c.code), testing::ExitedWithCode(c.code), c.report);
    }
    EXPECT_EXIT(EndWithConsoleOnStderr(0), testing::ExitedWithCode(0), "^$");
}

}  // namespace
