// The helper that runs a test body in a child process says what the body returned only when it saw
// the child end: a wait that failed (SIGCHLD ignored, the child reaped unseen) or was cut short by
// a signal must not read as a body that returned 0, or a failing body would pass. A body that
// throws or fails a check ends its child with a failure code of its own, and never returns into
// the caller's code in the child, where the rest of the test program would run a second time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "ChildProcess.h"

namespace {

void onAlarm(int) {}

// A child that came back into the test ends here with this code, before it runs anything more.
constexpr int kReturnedIntoCaller = 77;

// A check that fails in the child, its message kept out of the log: only the child's own copy of
// the test records it.
void failACheck() {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
    ADD_FAILURE() << "failed on purpose in the child";
}

// The parent's signal dispositions for one case, restored after it.
class cSignalScene {
public:
    enum Kind { Default, ChildIgnored, AlarmDuringWait };
    explicit cSignalScene(Kind kind) {
        sigaction(SIGCHLD, nullptr, &m_child);
        sigaction(SIGALRM, nullptr, &m_alarm);
        if (kind == ChildIgnored) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigaction(SIGCHLD, &ignore, nullptr);
        } else if (kind == AlarmDuringWait) {
            // No SA_RESTART: the wait returns EINTR, as it does under a debugger or a profiler.
            struct sigaction alarm {};
            alarm.sa_handler = onAlarm;
            sigaction(SIGALRM, &alarm, nullptr);
            const itimerval soon{{0, 0}, {0, 20000}};
            setitimer(ITIMER_REAL, &soon, nullptr);
        }
    }
    ~cSignalScene() {
        const itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGCHLD, &m_child, nullptr);
        sigaction(SIGALRM, &m_alarm, nullptr);
    }

private:
    struct sigaction m_child {};
    struct sigaction m_alarm {};
};

TEST(ChildProcess, TheBodysCodeIsToldOnlyWhenTheChildWasSeenToEnd) {
    const struct Helper {
        const char* title;
        std::function<int(const std::function<int()>&)> run;
    } helpers[] = {
        {"inChild", [](const std::function<int()>& body) { return inChild(body); }},
        {"inChildWithin", [](const std::function<int()>& body) { return inChildWithin(30, body); }},
    };
    const struct Body {
        const char* title;
        std::function<int()> run;
    } bodies[] = {
        {"a body that passes", [] { return 0; }},
        {"a body that fails", [] { return 3; }},
        {"a child killed", [] { return raise(SIGKILL); }},
        {"a body that throws", []() -> int { throw std::runtime_error("thrown on purpose in the child"); }},
        {"a body that throws no std::exception", []() -> int { throw 7; }},
        {"a failed check in a body that returns 0",
         [] {
             failACheck();
             return 0;
         }},
        {"a failed check in a body that returns the expected code",
         [] {
             failACheck();
             return 3;
         }},
    };
    constexpr int kBodies = int(std::extent_v<decltype(bodies)>);
    const struct Scene {
        const char* title;
        cSignalScene::Kind kind;
        int expected[kBodies];
    } scenes[] = {
        {"SIGCHLD as it comes",
         cSignalScene::Default,
         {0, 3, kChildDied, kChildThrew, kChildThrew, kChildFailedCheck, kChildFailedCheck}},
        {"SIGCHLD ignored",
         cSignalScene::ChildIgnored,
         {kChildNotWaited, kChildNotWaited, kChildNotWaited, kChildNotWaited, kChildNotWaited,
          kChildNotWaited, kChildNotWaited}},
        {"a signal during the wait",
         cSignalScene::AlarmDuringWait,
         {0, 3, kChildDied, kChildThrew, kChildThrew, kChildFailedCheck, kChildFailedCheck}},
    };
    const pid_t parent = getpid();
    const auto stopAChildHere = [parent] {
        if (getpid() != parent) _exit(kReturnedIntoCaller);
    };
    for (const Helper& helper : helpers)
        for (const Scene& scene : scenes)
            for (int b = 0; b < kBodies; ++b) {
                SCOPED_TRACE(std::string(helper.title) + ", " + scene.title + ", " + bodies[b].title);
                const cSignalScene dispositions(scene.kind);
                int result = -1;
                try {
                    result = helper.run([&] {
                        // Long enough for the parent to be waiting when the alarm comes.
                        if (scene.kind == cSignalScene::AlarmDuringWait) usleep(200000);
                        return bodies[b].run();
                    });
                } catch (...) {
                    stopAChildHere();
                    throw;
                }
                stopAChildHere();
                EXPECT_EQ(result, scene.expected[b]);
            }
}

} // namespace
