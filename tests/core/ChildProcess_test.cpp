// The helper that runs a test body in a child process says what the body returned only when it saw
// the child end: a wait that failed (SIGCHLD ignored, the child reaped unseen) or was cut short by
// a signal must not read as a body that returned 0, or a failing body would pass.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>

#include <functional>
#include <string>

#include "ChildProcess.h"

namespace {

void onAlarm(int) {}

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
    };
    const struct Scene {
        const char* title;
        cSignalScene::Kind kind;
        int expected[3]; // for each body
    } scenes[] = {
        {"SIGCHLD as it comes", cSignalScene::Default, {0, 3, kChildDied}},
        {"SIGCHLD ignored", cSignalScene::ChildIgnored, {kChildNotWaited, kChildNotWaited, kChildNotWaited}},
        {"a signal during the wait", cSignalScene::AlarmDuringWait, {0, 3, kChildDied}},
    };
    for (const Helper& helper : helpers)
        for (const Scene& scene : scenes)
            for (size_t b = 0; b < std::size(bodies); ++b) {
                SCOPED_TRACE(std::string(helper.title) + ", " + scene.title + ", " + bodies[b].title);
                const cSignalScene dispositions(scene.kind);
                // Long enough for the parent to be waiting when the alarm comes.
                const int result = helper.run([&] {
                    usleep(200000);
                    return bodies[b].run();
                });
                EXPECT_EQ(result, scene.expected[b]);
            }
}

} // namespace
