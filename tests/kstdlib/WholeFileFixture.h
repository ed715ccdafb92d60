// What the whole-file tests share: files read and written plainly, a scratch folder, and a child
// process that runs as another user or within a time bound.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace wholefile {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "(missing)";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline unsigned modeOf(const fs::path& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A folder of its own under `base`, removed with everything in it.
class cScratch {
public:
    explicit cScratch(const char* base = "/tmp") {
        std::string name = std::string(base) + "/wholefile-XXXXXX";
        m_path = mkdtemp(name.data());
    }
    ~cScratch() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

struct User {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups; // the supplementary groups
};

// Runs `body` in a child process and returns what it returned; 100 and up when the child died.
inline int inChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return 101;
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

// The same, bounded: a child still running after `seconds` (a call that waits for a pipe's writer,
// a read of an endless device) is killed and 103 returned, so that such a fault fails at once
// instead of holding the suite to its time limit.
inline int inChildWithin(int seconds, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return 101;
    if (child == 0) _exit(body());
    int status = 0;
    for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; waited += 10) {
        if (waited >= seconds * 1000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return 103;
        }
        usleep(10000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

// The same in a child that is `user` alone, the superuser's rights given up (100: it could not
// become the user).
inline int runAs(const User& user, const std::function<int()>& body) {
    return inChild([&] {
        if (setgroups(user.groups.size(), user.groups.data()) != 0 || setgid(user.gid) != 0 ||
            setuid(user.uid) != 0)
            return 100;
        return body();
    });
}

} // namespace wholefile
