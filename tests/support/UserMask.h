// The process's file-creation mask, set while the scope lasts, so that the mode a new file is made
// with is known; the old mask is put back when it goes.
#pragma once

#include <sys/stat.h>

class cUserMask {
public:
    explicit cUserMask(mode_t mask) : m_saved(umask(mask)) {}
    ~cUserMask() { umask(m_saved); }
    cUserMask(const cUserMask&) = delete;
    cUserMask& operator=(const cUserMask&) = delete;

private:
    mode_t m_saved;
};
