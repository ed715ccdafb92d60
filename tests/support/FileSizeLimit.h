// A limit on the size of every file the process writes, as a full disk would set one: SIGXFSZ
// ignored, so a write past it fails with EFBIG ("File too large") instead of ending the program.
// Both are put back when the limit goes.
#pragma once

#include <csignal>
#include <sys/resource.h>

class cFileSizeLimit {
public:
    explicit cFileSizeLimit(rlim_t bytes) {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~cFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    cFileSizeLimit(const cFileSizeLimit&) = delete;
    cFileSizeLimit& operator=(const cFileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};
