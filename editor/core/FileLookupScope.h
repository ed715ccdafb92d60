// The game folders the file look-ups search for a while, whatever configuration is current.
#pragma once

#include "core/FileLookup.h"

// The look-ups search these folders for the scope's life (null: no game's, as for a map whose
// configuration is gone); the current ones come back after it.
class cFileLookupScope {
public:
    explicit cFileLookupScope(GameFolders* folders) : m_saved(Sys_FileLookup().current) {
        Sys_FileLookup().current = folders;
    }
    ~cFileLookupScope() { Sys_FileLookup().current = m_saved; }
    cFileLookupScope(const cFileLookupScope&) = delete;
    cFileLookupScope& operator=(const cFileLookupScope&) = delete;

private:
    GameFolders* const m_saved;
};
