/*
 * Forks the children, releases them together by closing a pipe, then collects each exit status.
 */
#include "at_once.h"

#include <sys/wait.h>
#include <unistd.h>
#include <vector>

bool RunAtOnce(int count, const std::function<void(int)>& work) {
    // The children block on reading the pipe until the parent closes its end.
    int gate[2];
    if (pipe(gate) != 0) return false;
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        pid_t child = fork();
        if (child == 0) {
            // A write end left open here would keep the read below from ever seeing the end of the
            // pipe.
            close(gate[1]);
            char none;
            while (read(gate[0], &none, 1) > 0) {}
            work(i);
            // Skips the exit handlers and stream buffers inherited from the parent.
            _exit(0);
        }
        if (child > 0) children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    bool allWell = int(children.size()) == count;
    for (pid_t child : children) {
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) allWell = false;
    }
    return allWell;
}
