// One saver of a file at a time: a save holds its temporary file locked from its creation until
// the file is in place, so a second save of the same file, in this process or another, by this
// user or another, is refused with its reason and never disturbs the first. Files a team shares
// keep the team's group.
#include "kstdlib/kfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "UserMask.h"
#include "WholeFileFixture.h"

namespace {

using namespace wholefile;

// Where many saves are quick: a memory file system when there is one (the race is in the names,
// not on the disk).
const char* quickFolder() {
    return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

// Saves of one file through the calls, stopped at a phase so that another save can come in.
enum class Phase { Opened, Written, Synced };

// An older file at a copy's name, the user's in the user's group, of the mode.
void placeOlder(const fs::path& copy, const User& user, mode_t mode) {
    writeAll(copy, "older");
    ASSERT_EQ(chown(copy.c_str(), user.uid, user.gid), 0);
    ASSERT_EQ(chmod(copy.c_str(), mode), 0);
}

struct HeldSave {
    KWholeFile* file = nullptr;
    bool hold(const fs::path& target, const std::string& text, Phase phase) {
        file = K_WholeFileOpen(target.c_str(), nullptr);
        if (!file) return false;
        if (phase == Phase::Opened) return true;
        if (!K_WholeFileWrite(file, text.data(), text.size())) return false;
        return phase == Phase::Written || K_WholeFileSync(file);
    }
};

TEST(WholeFileSavers, ASecondSaveWhileOneIsUnderWayIsRefusedAtEveryPhaseOfTheFirst) {
    const struct {
        const char* title;
        Phase phase;
    } phases[] = {
        {"opened", Phase::Opened}, {"written", Phase::Written}, {"synced, not yet renamed", Phase::Synced}};
    for (const auto& p : phases) {
        for (const bool otherProcess : {false, true}) {
            SCOPED_TRACE(std::string(p.title) + (otherProcess ? ", a second program" : ", this program"));
            cScratch dir;
            const fs::path target = dir.path() / "level.map";
            writeAll(target, "old");
            chmod(target.c_str(), 0640);
            HeldSave first;
            ASSERT_TRUE(first.hold(target, "first save", p.phase));
            const auto secondSave = [&] {
                int error = 0;
                const bool saved = K_WriteFileWhole(target.c_str(), "second save", 11, &error);
                return saved ? 0 : error;
            };
            const int refused = otherProcess ? inChild(secondSave) : secondSave();
            EXPECT_EQ(refused, EBUSY) << std::strerror(refused);
            EXPECT_EQ(readAll(target), "old");
            if (p.phase == Phase::Opened) {
                ASSERT_TRUE(K_WholeFileWrite(first.file, "first save", 10));
            }
            int error = 0;
            EXPECT_TRUE(K_WholeFileCommit(first.file, &error)) << std::strerror(error);
            EXPECT_EQ(readAll(target), "first save");
            EXPECT_EQ(modeOf(target), 0640u);
            EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"level.map"});
            // Once the first is in place, the next save goes through.
            EXPECT_EQ(secondSave(), 0);
            EXPECT_EQ(readAll(target), "second save");
        }
    }
}

// A writer of this program may put a file of its own at the name it was handed (written whole and
// renamed over it): the save takes that file over locked, so that from then until it is in place a
// second save, here or in another program, is refused rather than taking it for a leftover.
TEST(WholeFileSavers, AFileAWriterRenamedOverTheHandedOutNameIsHeldLikeTheSavesOwn) {
    cScratch dir;
    const fs::path target = dir.path() / "level.map";
    writeAll(target, "old");
    KWholeFile* file = K_WholeFileOpen(target.c_str(), nullptr);
    ASSERT_NE(file, nullptr);
    const std::string temporary = K_WholeFileTemporaryPath(file);
    writeAll(dir.path() / "own", "the writer's own");
    ASSERT_EQ(rename((dir.path() / "own").c_str(), temporary.c_str()), 0);
    ASSERT_TRUE(K_WholeFileSync(file)); // takes the writer's file over
    for (const bool otherProcess : {true, false}) {
        SCOPED_TRACE(otherProcess ? "a second program" : "this program");
        const auto secondSave = [&] {
            int error = 0;
            return K_WriteFileWhole(target.c_str(), "second save", 11, &error) ? 0 : error;
        };
        const int refused = otherProcess ? inChild(secondSave) : secondSave();
        EXPECT_EQ(refused, EBUSY) << std::strerror(refused);
        EXPECT_EQ(readAll(target), "old");
        EXPECT_EQ(readAll(temporary), "the writer's own");
    }
    int error = 0;
    EXPECT_TRUE(K_WholeFileCommit(file, &error)) << std::strerror(error);
    EXPECT_EQ(readAll(target), "the writer's own");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"level.map"});
}

// A version of the file that says whose save it was and checks itself whole.
std::string version(int saver, int save) {
    const int size = 1 + (saver * 7919 + save * 104729) % 9000;
    std::string text = "saver " + std::to_string(saver) + " save " + std::to_string(save) + "\n";
    for (int i = 0; i < size; ++i)
        text += char('a' + (saver * 7 + save + i) % 26);
    return text + "\nend\n";
}

// The saver and save of a whole version; {-1, -1} for anything else (torn, mixed, empty).
std::pair<int, int> versionOf(const std::string& text) {
    int saver = -1, save = -1;
    if (std::sscanf(text.c_str(), "saver %d save %d", &saver, &save) != 2) return {-1, -1};
    if (saver < 0 || save < 0 || text != version(saver, save)) return {-1, -1};
    return {saver, save};
}

TEST(WholeFileSavers, TwoProgramsSavingOneFileThousandsOfTimesEachKeepItWhole) {
    constexpr int kSaves = 3000;
    cScratch dir(quickFolder());
    cScratch logs;
    const fs::path target = dir.path() / "level.map";
    writeAll(target, version(0, 0));
    chmod(target.c_str(), 0640);

    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> savers;
    for (int saver = 1; saver <= 2; ++saver) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(gate[1]);
            char go = 0;
            (void)!read(gate[0], &go, 1);
            // One line a save: its number and the errno it failed with (0: saved).
            FILE* log = std::fopen((logs.path() / std::to_string(saver)).c_str(), "w");
            for (int save = 1; save <= kSaves; ++save) {
                const std::string text = version(saver, save);
                int error = 0;
                if (K_WriteFileWhole(target.c_str(), text.data(), text.size(), &error)) error = 0;
                std::fprintf(log, "%d %d\n", save, error);
            }
            std::fclose(log);
            _exit(0);
        }
        savers.push_back(child);
    }
    close(gate[0]);
    close(gate[1]); // both start now

    // Read the file all along, as a game or a sync tool would.
    std::set<std::pair<int, int>> seen;
    int reads = 0, torn = 0, wrongMode = 0;
    for (int running = 2; running > 0;) {
        const int fd = open(target.c_str(), O_RDONLY);
        if (fd >= 0) {
            struct stat st;
            if (fstat(fd, &st) == 0 && (st.st_mode & 07777) != 0640) ++wrongMode;
            std::string text;
            char block[4096];
            for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;)
                text.append(block, size_t(n));
            close(fd);
            ++reads;
            const auto v = versionOf(text);
            if (v.first < 0)
                ++torn;
            else
                seen.insert(v);
        } else {
            ++torn; // the file is never missing
        }
        running = 0;
        for (const pid_t child : savers)
            if (waitpid(child, nullptr, WNOHANG) == 0) ++running;
    }

    std::set<std::pair<int, int>> saved{{0, 0}};
    std::map<int, int> reasons; // errno: failed saves
    for (int saver = 1; saver <= 2; ++saver) {
        FILE* log = std::fopen((logs.path() / std::to_string(saver)).c_str(), "r");
        ASSERT_NE(log, nullptr);
        int save = 0, error = 0, lines = 0;
        while (std::fscanf(log, "%d %d", &save, &error) == 2) {
            ++lines;
            if (error == 0)
                saved.insert({saver, save});
            else
                ++reasons[error];
        }
        std::fclose(log);
        EXPECT_EQ(lines, kSaves) << "saver " << saver;
    }
    const std::string tally = std::to_string(reads) + " reads, " + std::to_string(saved.size() - 1) + " of " +
                              std::to_string(2 * kSaves) + " saves saved";
    std::printf("%s\n", tally.c_str());
    SCOPED_TRACE(tally);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(wrongMode, 0);
    // Every failure is the refusal of a second saver; every version read was one whose save said
    // it was saved.
    for (const auto& [error, count] : reasons)
        EXPECT_EQ(error, EBUSY) << count << " saves failed with " << std::strerror(error);
    for (const auto& v : seen)
        EXPECT_TRUE(saved.count(v)) << "read saver " << v.first << " save " << v.second << ", which failed";
    const auto last = versionOf(readAll(target));
    EXPECT_TRUE(saved.count(last)) << "saver " << last.first << " save " << last.second;
    EXPECT_GT(saved.size(), size_t(kSaves)); // most saves went through
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"level.map"});
}

// Another user's save cannot be locked from here (its temporary file is the other user's): it is
// taken for a live save, and this save is refused, never clearing it.
TEST(WholeFileSavers, AnotherUsersSaveIsRefusedNotCleared) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to become other users";
    const User nobody{65534, 65534, {}};
    const User designer{4001, 4001, {}};
    const struct {
        const char* title;
        mode_t folderMode;
        bool live; // the superuser's save under way; else a leftover of nobody's killed save
        int error;
    } cases[] = {
        {"a live save of the superuser's, in a folder open to all", 0777, true, EACCES},
        {"a leftover of another user's, in a folder open to all", 0777, false, EACCES},
        {"a leftover of another user's, in a sticky folder", 01777, false, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        cScratch dir;
        chmod(dir.path().c_str(), c.folderMode);
        const fs::path target = dir.path() / "level.map";
        writeAll(target, "old");
        chmod(target.c_str(), 0666);
        char name[4096];
        ASSERT_GT(K_WholeFileTemporaryName(target.c_str(), name, sizeof name), 0u);
        const fs::path temporary = name;
        HeldSave live;
        if (c.live) {
            ASSERT_TRUE(live.hold(target, "the superuser's save", Phase::Written));
        } else {
            EXPECT_EQ(runAs(nobody,
                            [&] {
                                writeAll(temporary, "killed midway");
                                return chmod(temporary.c_str(), 0600) == 0 ? 0 : 1;
                            }),
                      0);
        }
        const User& saver = c.live ? nobody : designer;
        const int refused = runAs(saver, [&] {
            int error = 0;
            return K_WriteFileWhole(target.c_str(), "another save", 12, &error) ? 0 : error;
        });
        EXPECT_EQ(refused, c.error) << std::strerror(refused);
        EXPECT_EQ(readAll(target), "old");
        EXPECT_TRUE(fs::exists(temporary));
        if (c.live) {
            int error = 0;
            EXPECT_TRUE(K_WholeFileCommit(live.file, &error)) << std::strerror(error);
            EXPECT_EQ(readAll(target), "the superuser's save");
        }
    }
}

// A file a team shares (its group's, writable by the group, in the group's folder) stays the
// team's when a member saves it, so that its owner and the rest of the team save it after.
TEST(WholeFileSavers, ATeamsFileKeepsItsGroupWhenAMemberSavesIt) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to become other users";
    constexpr gid_t kTeam = 4242;
    const User owner{4001, 4001, {kTeam}};
    const User member{4002, 4002, {kTeam}};
    cScratch dir;
    ASSERT_EQ(chown(dir.path().c_str(), 0, kTeam), 0);
    chmod(dir.path().c_str(), 0775);
    const fs::path target = dir.path() / "level.map";
    writeAll(target, "the owner's");
    ASSERT_EQ(chown(target.c_str(), owner.uid, kTeam), 0);
    chmod(target.c_str(), 0664);
    for (const User* saver : {&member, &owner, &member}) {
        SCOPED_TRACE("saved by user " + std::to_string(saver->uid));
        const std::string text = "saved by " + std::to_string(saver->uid);
        const int result = runAs(*saver, [&] {
            int error = 0;
            return K_WriteFileWhole(target.c_str(), text.data(), text.size(), &error) ? 0 : error;
        });
        EXPECT_EQ(result, 0) << std::strerror(result);
        EXPECT_EQ(readAll(target), text);
        struct stat st;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, kTeam);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
    }
}

// Where the replaced file's group cannot be kept (the user is not in it), the new file gets the
// user's group, which is given no access the old file did not give it: no more than everyone.
// The superuser keeps owner and group, and so the mode (a file of its own it may write).
TEST(WholeFileSavers, AGroupTheFileCannotKeepGetsNoMoreThanEveryone) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to become other users";
    constexpr gid_t kTeam = 4242;
    const User outsider{4003, 4003, {}};
    const struct {
        mode_t before;
        mode_t after;
    } modes[] = {{0640, 0600}, {0660, 0600}, {0664, 0644},  {0674, 0644},
                 {0604, 0604}, {0755, 0755}, {02750, 02700}};
    for (const auto& m : modes) {
        for (const bool superuser : {false, true}) {
            char mode[16];
            std::snprintf(mode, sizeof mode, "%04o", unsigned(m.before));
            SCOPED_TRACE(std::string(mode) +
                         (superuser ? ", saved by the superuser" : ", saved by its owner"));
            cScratch dir;
            chmod(dir.path().c_str(), 0777);
            const fs::path target = dir.path() / "level.map";
            writeAll(target, "old");
            const uid_t owner = superuser ? 0 : outsider.uid;
            ASSERT_EQ(chown(target.c_str(), owner, kTeam), 0);
            ASSERT_EQ(chmod(target.c_str(), m.before), 0);
            const auto save = [&] {
                int error = 0;
                return K_WriteFileWhole(target.c_str(), "new", 3, &error) ? 0 : error;
            };
            const int result = superuser ? save() : runAs(outsider, save);
            EXPECT_EQ(result, 0) << std::strerror(result);
            EXPECT_EQ(readAll(target), "new");
            struct stat st;
            ASSERT_EQ(stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, owner);
            EXPECT_EQ(st.st_gid, superuser ? kTeam : outsider.gid);
            EXPECT_EQ(st.st_mode & 07777, superuser ? m.before : m.after);
        }
    }
}

// A copy takes its source's mode and group (a backup of a team's file stays the team's), in place
// of an older copy's group too, where the user may give it that group (a member of it, the
// superuser). Where not, the copy is in the user's group, which gets no more than everyone, so a
// copy of a file only its group may read is not readable by the user's group either. The copy is
// never the older copy's owner's: a user the source gives nothing owns no copy of it. The
// superuser's copy is the source's owner's, when the writer names it, so that the owner of a private
// file can read its backup; a user's copy stays the user's own (a file cannot be given away).
TEST(WholeFileSavers, ACopyTakesItsSourcesGroupWhereTheUserMay) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to become other users";
    constexpr gid_t kTeam = 4242;
    const User owner{4001, 4001, {}};
    const User outsider{4003, 4003, {}};
    const User member{4004, 4004, {kTeam}};
    const User superuser{0, 0, {}};
    const struct {
        const char* title;
        const User& maker;
        const User* older; // the owner of an older copy that is replaced (in its own group); null: none
        mode_t olderMode;
        const User* sourceOwner; // named to the writer; null: not named
        gid_t source;
        mode_t mode;
        uid_t user; // the copy's
        gid_t group;
        mode_t copy;
    } cases[] = {
        {"a member", member, nullptr, 0, nullptr, kTeam, 0660, member.uid, kTeam, 0660},
        {"a member, over an older copy", member, &member, 0600, nullptr, kTeam, 0640, member.uid, kTeam,
         0640},
        {"the superuser", superuser, nullptr, 0, nullptr, kTeam, 0640, 0, kTeam, 0640},
        {"the superuser, over another user's older copy", superuser, &outsider, 0666, nullptr, kTeam, 0640, 0,
         kTeam, 0640},
        {"the superuser, over its own older copy", superuser, &superuser, 0600, nullptr, kTeam, 0640, 0,
         kTeam, 0640},
        {"an outsider", outsider, nullptr, 0, nullptr, kTeam, 0640, outsider.uid, outsider.gid, 0600},
        {"an outsider, a file all may read", outsider, nullptr, 0, nullptr, kTeam, 0664, outsider.uid,
         outsider.gid, 0644},
        {"an outsider, over an older copy", outsider, &outsider, 0600, nullptr, kTeam, 0660, outsider.uid,
         outsider.gid, 0600},
        {"an outsider, a file of its own group", outsider, nullptr, 0, nullptr, outsider.gid, 0640,
         outsider.uid, outsider.gid, 0640},
        // The owner named: the superuser's copy is the source's owner's, whatever copy it replaces.
        {"the superuser, a user's private file", superuser, nullptr, 0, &owner, owner.gid, 0600, owner.uid,
         owner.gid, 0600},
        {"the superuser, a user's private file over its own older copy", superuser, &superuser, 0600, &owner,
         owner.gid, 0600, owner.uid, owner.gid, 0600},
        {"the superuser, a user's private file over the user's older copy all may write", superuser, &owner,
         0666, &owner, owner.gid, 0600, owner.uid, owner.gid, 0600},
        {"the superuser, a team's file over another user's older copy", superuser, &outsider, 0666, &owner,
         kTeam, 0640, owner.uid, kTeam, 0640},
        {"the superuser, a set-group-id file", superuser, nullptr, 0, &owner, kTeam, 02750, owner.uid, kTeam,
         02750},
        {"a member, another user's file of the team", member, nullptr, 0, &owner, kTeam, 0640, member.uid,
         kTeam, 0640},
        {"an outsider, another user's file", outsider, nullptr, 0, &owner, kTeam, 0644, outsider.uid,
         outsider.gid, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        cScratch dir;
        chmod(dir.path().c_str(), 0777);
        const fs::path copy = dir.path() / "level.zmx";
        if (c.older) {
            ASSERT_NO_FATAL_FAILURE(placeOlder(copy, *c.older, c.olderMode));
        }
        const auto make = [&] {
            int error = 0;
            KWholeFile* file = K_WholeFileOpen(copy.c_str(), &error);
            if (!file) return error;
            K_WholeFileWrite(file, "old", 3);
            K_WholeFileSetMode(file, c.mode);
            K_WholeFileSetModeGroup(file, c.source);
            if (c.sourceOwner) K_WholeFileSetModeOwner(file, c.sourceOwner->uid);
            return K_WholeFileCommit(file, &error) ? 0 : error;
        };
        const int result = c.maker.uid == 0 ? make() : runAs(c.maker, make);
        ASSERT_EQ(result, 0) << std::strerror(result);
        EXPECT_EQ(readAll(copy), "old");
        struct stat st;
        ASSERT_EQ(stat(copy.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.user);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, c.copy);
    }
}

// A plain copy is what cp makes: a new file is its maker's, in the maker's group whoever owns the
// source, with the source's permission bits less the mask and no set-id bit, so the superuser never
// makes a set-user-id file of its own from a user's; a file it replaces keeps its owner, group and
// mode, as the file cp writes into does.
TEST(WholeFileSavers, APlainCopyIsWhatCpMakes) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to become other users";
    constexpr gid_t kTeam = 4242;
    const User member{4004, 4004, {kTeam}};
    const User superuser{0, 0, {}};
    const struct {
        const char* title;
        const User& maker;
        const User* older; // the owner of the file replaced (in its own group); null: none
        mode_t olderMode;
        mode_t mode; // the source's
        mode_t copy;
    } cases[] = {
        {"the superuser, a new file", superuser, nullptr, 0, 04775, 0755},
        {"the superuser, over its own file", superuser, &superuser, 0640, 0664, 0640},
        {"a member of the source's group, a new file", member, nullptr, 0, 02664, 0644},
        {"a member, over its own file", member, &member, 0600, 0664, 0600},
    };
    const cUserMask mask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        cScratch dir;
        chmod(dir.path().c_str(), 0777);
        const fs::path copy = dir.path() / "level.bsp";
        if (c.older) {
            ASSERT_NO_FATAL_FAILURE(placeOlder(copy, *c.older, c.olderMode));
        }
        const auto make = [&] {
            int error = 0;
            KWholeFile* file = K_WholeFileOpenWithMode(copy.c_str(), c.mode, true, &error);
            if (!file) return error;
            K_WholeFileWrite(file, "bsp", 3);
            return K_WholeFileCommit(file, &error) ? 0 : error;
        };
        const int result = c.maker.uid == 0 ? make() : runAs(c.maker, make);
        ASSERT_EQ(result, 0) << std::strerror(result);
        EXPECT_EQ(readAll(copy), "bsp");
        const User& owner = c.older ? *c.older : c.maker;
        struct stat st;
        ASSERT_EQ(stat(copy.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, owner.uid);
        EXPECT_EQ(st.st_gid, owner.gid);
        EXPECT_EQ(st.st_mode & 07777, c.copy);
    }
}

} // namespace
