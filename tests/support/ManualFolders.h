// The folders the manual's OpenArena chapter has a user type on the Directories tab of Game
// Profiles (Debian's openarena-data, the game's folder in the home of a user "you"), field by
// field. manualpictures takes the tab's picture with them, whatever machine retakes it, and
// ManualFolders_test.cpp holds them to the manual's text and the tab's labels.
#pragma once

struct ManualFolder {
    const char* label;  // the field's label as the manual writes it
    const char* field;  // the line edit's object name
    const char* folder; // the text typed into it
};

inline constexpr ManualFolder kManualFolders[] = {
    {"Game Executable", "txtGameExe", "/usr/games/openarena"},
    {"Base Game Directory", "txtGameBasedir", "/usr/share/games/openarena/baseoa"},
    {"Mod Directory", "txtGameModdir", "/home/you/.openarena/baseoa"},
};
