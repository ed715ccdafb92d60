// A test body run in a child process of its own: a call that would wait for ever (a pipe with no
// writer) or read without end (a device) fails the test at once instead of holding or filling it.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <functional>

// What the helpers return besides the body's own code.
enum ChildProcessFailure {
    kChildNotStarted = 101,  // fork failed
    kChildDied = 102,        // killed by a signal (a crash, an abort)
    kChildTimedOut = 103,    // still running at the time limit, killed
    kChildNotWaited = 104,   // its end could not be learned (SIGCHLD ignored reaps it unseen)
    kChildThrew = 105,       // the body let an exception out
    kChildFailedCheck = 106, // a GoogleTest check failed in the child, whatever the body returned
};

namespace childprocess {

// waitpid for `child`, again when a signal interrupts it; its status is only read once waitpid
// has named the child, so a wait that failed never reads as a body that returned 0.
inline pid_t waitFor(pid_t child, int* status, int options) {
    pid_t got;
    do
        got = waitpid(child, status, options);
    while (got < 0 && errno == EINTR);
    return got;
}

inline int codeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : kChildDied;
}

// The failed checks recorded so far for the running test. A check failed in the child is recorded
// only in the child's copy of the test, which _exit throws away.
inline int failedChecks() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return 0;
    const testing::TestResult& result = *test->result();
    int failed = 0;
    for (int i = 0; i < result.total_part_count(); ++i)
        failed += result.GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

// The child's side: it ends here whatever the body does. An exception let out would unwind into
// the caller's code in the child, and the rest of the test program would run a second time there.
[[noreturn]] inline void runBody(const std::function<int()>& body) {
    const int failedBefore = failedChecks();
    int code = 0;
    try {
        code = body();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The body run in a child threw: %s\n", error.what());
        code = kChildThrew;
    } catch (...) {
        std::fprintf(stderr, "The body run in a child threw\n");
        code = kChildThrew;
    }
    if (code != kChildThrew && failedChecks() != failedBefore) code = kChildFailedCheck;
    _exit(code);
}

} // namespace childprocess

// Runs `body` in a child process and returns what it returned; 100 and up when the child died,
// could not be waited for, threw or failed a check.
inline int inChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return kChildNotStarted;
    if (child == 0) childprocess::runBody(body);
    int status = 0;
    if (childprocess::waitFor(child, &status, 0) != child) return kChildNotWaited;
    return childprocess::codeOf(status);
}

// The same, bounded: a child still running after `seconds` (a call that waits for a pipe's writer,
// a read of an endless device) is killed and 103 returned, so that such a fault fails at once
// instead of holding the suite to its time limit.
inline int inChildWithin(int seconds, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return kChildNotStarted;
    if (child == 0) childprocess::runBody(body);
    int status = 0;
    for (int waited = 0;; waited += 10) {
        const pid_t got = childprocess::waitFor(child, &status, WNOHANG);
        if (got == child) return childprocess::codeOf(status);
        if (got != 0) return kChildNotWaited;
        if (waited >= seconds * 1000) {
            kill(child, SIGKILL);
            childprocess::waitFor(child, &status, 0);
            return kChildTimedOut;
        }
        usleep(10000);
    }
}
