// A file replaced between a look at its name and its open, as another program may replace it: a
// pipe put where a map was, after the program saw a file there. The open calls are replaced in the
// test program itself (open and open64 by SyscallFault.cpp, which calls this swap first; fopen
// here), so every reader meets the swap wherever it lives (the editor, kstdlib, Qt, a plugin loaded
// through the host).
#pragma once

#include <string>
#include <vector>

class cSwapBeforeOpen {
public:
    // The first open of `path` for reading only (open, open64, fopen, fopen64; by that very name, or
    // by a name it matches as a shell pattern does) after `skip` such opens first renames
    // `replacement` over the file opened.
    cSwapBeforeOpen(const std::string& path, const std::string& replacement, int skip = 0);
    ~cSwapBeforeOpen();
    cSwapBeforeOpen(const cSwapBeforeOpen&) = delete;
    cSwapBeforeOpen& operator=(const cSwapBeforeOpen&) = delete;

    // Whether the swap was made.
    bool swapped() const;
};

// The names of the files written anew while it lives (opened by open or open64 to be made or
// emptied, O_CREAT with O_TRUNC) that match a shell pattern whose "*" spans folders too, in order:
// a scratch file made twice under one name shows in it twice.
class cCreatedNames {
public:
    explicit cCreatedNames(const std::string& pattern);
    ~cCreatedNames();
    cCreatedNames(const cCreatedNames&) = delete;
    cCreatedNames& operator=(const cCreatedNames&) = delete;

    std::vector<std::string> names() const;
};
