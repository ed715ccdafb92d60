// The game folders the file look-ups search for a while, whatever configuration is current.
#pragma once

#include "core/FileLookup.h"

// The look-ups search these folders (null: the current ones stay) for the scope's life; the
// current ones come back after it.
class cFileLookupScope {
public:
    explicit cFileLookupScope(GameFolders* folders) : m_saved(Sys_FileLookup().current) {
        if (folders) Sys_FileLookup().current = folders;
    }
    ~cFileLookupScope() { Sys_FileLookup().current = m_saved; }
    cFileLookupScope(const cFileLookupScope&) = delete;
    cFileLookupScope& operator=(const cFileLookupScope&) = delete;

private:
    GameFolders* const m_saved;
};
