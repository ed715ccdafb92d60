// System calls the kernel itself fails, as a failing disk or a file system that cannot do them
// would: the kernel stops the chosen calls (a seccomp filter) and a thread of the test answers
// each. Unlike SyscallFault.h, this reaches the calls the C library makes inside itself (the read
// under fgets/fread). A filter cannot be taken back: for a child process's body only
// (ChildProcess.h).
#pragma once

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <future>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

// The error a stopped call fails with; 0 lets it run as asked.
using SyscallAnswerFunc = std::function<int(const seccomp_notif& call)>;

// The path under /proc naming the descriptor a stopped call got as its argument `index`.
inline std::string calledDescriptor(const seccomp_notif& call, int index = 0) {
    return "/proc/" + std::to_string(call.pid) + "/fd/" +
           std::to_string(static_cast<int>(call.data.args[index]));
}

// From here on every call of the given numbers by this thread (and the threads it starts after)
// waits for `answer`, run on a thread of its own, started before the filter so that it is never
// stopped itself. False where the system has no such filters.
inline bool answerSyscallsFromNow(std::initializer_list<long> calls, SyscallAnswerFunc answer) {
    // Load the number; a match jumps to the last statement (stop), else the one before (allow).
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    auto left = static_cast<unsigned char>(calls.size());
    for (const long call : calls)
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call), left--, 0));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};

    std::promise<int> listenerSet;
    std::thread([listener = listenerSet.get_future(), answer = std::move(answer)]() mutable {
        const int fd = listener.get();
        while (fd >= 0) {
            seccomp_notif call{};
            if (ioctl(fd, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) {
                if (errno == EINTR || errno == ENOENT) continue;
                return;
            }
            seccomp_notif_resp reply{};
            reply.id = call.id;
            if (const int error = answer(call))
                reply.error = -error;
            else
                reply.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, &reply);
        }
    }).detach();
    int listener = -1;
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0)
        listener = static_cast<int>(
            syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
    listenerSet.set_value(listener);
    return listener >= 0;
}
