// A test body run in a child process of its own: a call that would wait for ever (a pipe with no
// writer) or read without end (a device) fails the test at once instead of holding or filling it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs `body` in a child process and returns what it returned; 100 and up when the child died.
inline int inChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return 101;
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

// The same, bounded: a child still running after `seconds` (a call that waits for a pipe's writer,
// a read of an endless device) is killed and 103 returned, so that such a fault fails at once
// instead of holding the suite to its time limit.
inline int inChildWithin(int seconds, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return 101;
    if (child == 0) _exit(body());
    int status = 0;
    for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; waited += 10) {
        if (waited >= seconds * 1000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return 103;
        }
        usleep(10000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}
