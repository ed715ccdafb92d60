/*
 * Holds the single current/previous pair of game folders that file look-ups search; switching
 * moves current into previous, and queries see no folders while Sys_Host() is false.
 */
#include "core/FileLookup.h"

#include "core/SysHost.h"

FileLookupConfig& Sys_FileLookup() {
    static FileLookupConfig config;
    return config;
}

void Sys_SwitchFileLookup(GameFolders* folders) {
    FileLookupConfig& lookup = Sys_FileLookup();
    lookup.previous = lookup.current;
    lookup.current = folders;
}

const GameFolders* Sys_FileLookupConfig() {
    return Sys_Host() ? Sys_FileLookup().current : nullptr;
}

bool Sys_GameFoldersSet() {
    const GameFolders* folders = Sys_FileLookupConfig();
    return folders && (!folders->GameBasedir.isEmpty() || !folders->GameModdir.isEmpty());
}
