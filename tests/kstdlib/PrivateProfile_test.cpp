/*
 * Tests the profile API that loads an INI-style file into a list of sections, each holding a list
 * of keys, reads strings and integers from it, writes entries and saves it back. The fixture makes
 * a fresh temporary folder for each test, loads text written there as the one profile it owns, and
 * frees that profile and removes the folder on teardown. Later tests run load and save in a child
 * process in which a read or a folder sync is made to fail. They check the errno left, the exact
 * text on stderr, and that the file on disk keeps its old bytes.
 */
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "SyscallAnswer.h"
#include "SyscallFault.h"
#include "kstdlib/kstdlib.h"

namespace {

// Reads the whole file in binary mode, so the bytes a save wrote are compared with no newline
// translation.
std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each test gets its own folder, so tests never share a file; profile_ is the one profile the
// fixture frees.
class PrivateProfileTest : public ::testing::Test {
protected:
    // mkdtemp rewrites the XXXXXX in the writable array itself, which is why the pattern is a char
    // array and not a string literal.
    void SetUp() override {
        char pattern[] = "/tmp/kprofileXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // profile_ may still be null here; K_FreePrivateProfile(nullptr) is accepted, as the last step
    // of ReportsFilesThatCannotBeOpened shows.
    void TearDown() override {
        K_FreePrivateProfile(profile_);
        std::string command = "rm -rf '" + dir_ + "'";
        (void)system(command.c_str());
    }

    // Every file a test makes or saves lives in the fixture's folder and is removed with it.
    std::string Path(const char* name) const { return dir_ + "/" + name; }

    // Writes text to a file and loads it as the fixture's profile.
    KPrivateProfile* Load(const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, before the load
        // below opens the same file.
        std::ofstream(Path("in.ini"), std::ios::binary) << text;
        // A second Load in the same test first frees the earlier profile, so the fixture never
        // holds more than one.
        K_FreePrivateProfile(profile_);
        profile_ = K_LoadPrivateProfile(Path("in.ini").c_str());
        return profile_;
    }

    // A failed save is recorded as a test failure, but the file's contents are still returned, so
    // the comparison that follows reports what is on disk.
    std::string Saved(const KPrivateProfile* profile, const char* name = "out.ini") const {
        EXPECT_TRUE(K_SavePrivateProfile(profile, Path(name).c_str()));
        return Contents(Path(name));
    }

    std::string Get(const char* section, const char* key) const {
        char value[300] = "<none>";
        K_GetPrivateProfileString(profile_, section, key, nullptr, value, sizeof(value));
        return value;
    }

    // Path of the folder made by mkdtemp; it contains no single quote, so the quoted rm command in
    // TearDown stays one argument.
    std::string dir_;
    KPrivateProfile* profile_ = nullptr;
};

} // namespace

// The text mixes ';' and '#' comments, blank and whitespace-only lines, a key repeated in another
// case, padding with a trailing tab and CR, a line with no '=', a line with an empty key, a quoted
// value, an empty section, a padded section name and a bracket that is never closed.
TEST_F(PrivateProfileTest, ReadsSectionsKeysAndComments) {
    ASSERT_NE(Load("; comment\n# other\n\n   \t\n[Main]\na=1\nA=2\n  spaced key  =   some value \t\r\n"
                   "noequals\n=dropped\nq=\"  quoted  \"\n[Empty]\n[ Blanks ]\n  [notsection\n"),
              nullptr);
    EXPECT_EQ(Get("main", "A"), "1"); // case-insensitive names, first value wins
    // The blanks around the key and the value, the tab and the '\r' are all trimmed.
    EXPECT_EQ(Get("Main", "spaced key"), "some value");
    // A line with no '=' still becomes a key, with an empty value.
    EXPECT_EQ(Get("Main", "noequals"), "");
    // One pair of enclosing quotes is removed, and the blanks inside them are kept.
    EXPECT_EQ(Get("Main", "q"), "  quoted  ");
    // The four keys are a, spaced key, noequals and q: "A=2" matches the existing a, and
    // "=dropped" has no name, so neither adds a key.
    EXPECT_EQ(K_GetPrivateProfileVariableCount(profile_, "Main"), 4);
    EXPECT_EQ(K_GetPrivateProfileVariableCount(profile_, "Empty"), 0);
    // Blanks inside the brackets stay part of the section name, and the indented "[notsection"
    // line is read as a key of that section.
    EXPECT_EQ(K_GetPrivateProfileVariableCount(profile_, " Blanks "), 1);
    EXPECT_STREQ(K_GetPrivateProfileVariableName(profile_, " Blanks ", 0), "[notsection");
    EXPECT_STREQ(K_GetPrivateProfileVariableName(profile_, "Main", 3), "q");
    // An index past the last key, a negative index and an unknown section all give null.
    EXPECT_EQ(K_GetPrivateProfileVariableName(profile_, "Main", 4), nullptr);
    EXPECT_EQ(K_GetPrivateProfileVariableName(profile_, "Main", -1), nullptr);
    EXPECT_EQ(K_GetPrivateProfileVariableName(profile_, "Missing", 0), nullptr);
    // The profile keeps the path it was loaded from.
    EXPECT_STREQ(profile_->path, Path("in.ini").c_str());
}

// Keys that come before any header go into a section named "Default", created only for them, and
// looked up without regard to case.
TEST_F(PrivateProfileTest, KeysBeforeAnySectionGoToDefault) {
    ASSERT_NE(Load("x=1\ny=2\n"), nullptr);
    ASSERT_NE(profile_->firstSection, nullptr);
    EXPECT_STREQ(profile_->firstSection->name, "Default");
    EXPECT_EQ(profile_->firstSection->nextSection, nullptr);
    EXPECT_EQ(K_GetPrivateProfileVariableCount(profile_, "default"), 2);
}

// A value that is not a number gives 0, not the default; the default is returned only when the key
// is missing.
TEST_F(PrivateProfileTest, IntegersFollowTheValues) {
    ASSERT_NE(Load("[n]\nhex=0x10\nword=hello\nneg=-7\n"), nullptr);
    EXPECT_EQ(K_GetPrivateProfileInt(profile_, "n", "hex", 99), 16);
    EXPECT_EQ(K_GetPrivateProfileInt(profile_, "n", "word", 99), 0);
    EXPECT_EQ(K_GetPrivateProfileInt(profile_, "n", "missing", 99), 99);
    // An integer is stored as its decimal text and read back through the same string lookup.
    EXPECT_TRUE(K_WritePrivateProfileInt(profile_, "n", "word", -5));
    EXPECT_EQ(Get("n", "word"), "-5");
    EXPECT_TRUE(K_WritePrivateProfileString(profile_, "n", "neg", "42"));
    EXPECT_EQ(K_GetPrivateProfileInt(profile_, "n", "neg", 0), 42);
}

// With a 4-byte buffer, at most 3 characters and the terminator are copied, and the return value
// is the number of characters copied: "value" gives "val" and 3.
TEST_F(PrivateProfileTest, GetStringCopiesTheValueOrTheDefault) {
    ASSERT_NE(Load("[s]\nk=value\n"), nullptr);
    char dst[4] = "abc";
    EXPECT_EQ(K_GetPrivateProfileString(profile_, "s", "k", "def", dst, sizeof(dst)), 3);
    EXPECT_STREQ(dst, "val");
    // A missing key copies the default instead, "de" giving 2.
    EXPECT_EQ(K_GetPrivateProfileString(profile_, "s", "none", "de", dst, sizeof(dst)), 2);
    EXPECT_STREQ(dst, "de");
    // A missing key with a null default copies nothing and leaves the earlier "de" in the buffer.
    EXPECT_EQ(K_GetPrivateProfileString(profile_, "s", "none", nullptr, dst, sizeof(dst)), 0);
    EXPECT_STREQ(dst, "de");
    // A zero or negative size copies nothing, and the buffer keeps "de".
    EXPECT_EQ(K_GetPrivateProfileString(profile_, "s", "k", "def", dst, 0), 0);
    EXPECT_EQ(K_GetPrivateProfileString(profile_, "s", "k", "def", dst, -8), 0);
    EXPECT_STREQ(dst, "de");
    // A null profile behaves as if every key were missing, so the default "def" is copied.
    EXPECT_EQ(K_GetPrivateProfileString(nullptr, "s", "k", "def", dst, sizeof(dst)), 3);
}

// A write to a new section appends that section after the existing ones, and a new key goes to the
// end of its section. A key matched without regard to case keeps its first spelling and takes the
// new value, which is why "z" is saved as z=changed. Each saved section ends with an empty line.
TEST_F(PrivateProfileTest, WritesCreateSectionsAndKeysInOrder) {
    ASSERT_NE(Load("[b]\nz=1\n"), nullptr);
    EXPECT_TRUE(K_WritePrivateProfileString(profile_, "a", "second", "2"));
    EXPECT_TRUE(K_WritePrivateProfileString(profile_, "b", "y", "3"));
    EXPECT_TRUE(K_WritePrivateProfileString(profile_, "B", "Z", "changed"));
    EXPECT_EQ(Saved(profile_), "[b]\nz=changed\ny=3\n\n[a]\nsecond=2\n\n");
    EXPECT_FALSE(K_WritePrivateProfileString(nullptr, "a", "k", "v"));
    EXPECT_FALSE(K_SavePrivateProfile(nullptr, Path("x.ini").c_str()));
}

// A 400-character name and value are both cut to 259 characters, and a lookup by the full
// 400-character name still finds the key.
TEST_F(PrivateProfileTest, LongNamesAndValuesAreCut) {
    const std::string longText(400, 'n');
    ASSERT_NE(Load("[s]\n"), nullptr);
    EXPECT_TRUE(K_WritePrivateProfileString(profile_, "s", longText.c_str(), longText.c_str()));
    const char* name = K_GetPrivateProfileVariableName(profile_, "s", 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), longText.substr(0, 259));
    EXPECT_EQ(Get("s", longText.c_str()), longText.substr(0, 259));
}

// The writes hold values and keys that plain saving would lose on reload: blanks at either end,
// quotes, a lone quote, leading comment or bracket characters, an empty value, a leading tab and
// an '=' inside the value. The save must write them so that a reload gives back the same text.
TEST_F(PrivateProfileTest, SaveLoadSaveKeepsEverything) {
    // "[Unclosed" has no closing bracket yet is read as the section "Unclosed", as the check after
    // the comparison shows.
    ASSERT_NE(Load("[Main]\nplain=1\n[Unclosed\nk=v\n"), nullptr);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } writes[] = {
        {"Main", "padded", "  both ends  "},
        {"Main", "quoted", "\"in quotes\""},
        {"Main", "lone", "\""},
        {"Main", " key blanks ", "x"},
        {"Main", ";semi", "c"},
        {"Main", "#hash", "d"},
        {"Main", "[bracket", "e"},
        {"Main", "\"q", "f"},
        {"Main", "empty", ""},
        {"Main", "tab", "\tlead"},
        {"Main", "eq", "a=b"},
        {"Other", "k", "v"},
    };
    for (const auto& w : writes)
        ASSERT_TRUE(K_WritePrivateProfileString(profile_, w.section, w.key, w.value)) << w.key;

    // The second save of the reloaded profile must be byte for byte the same as the first.
    const std::string first = Saved(profile_);
    KPrivateProfile* reloaded = K_LoadPrivateProfile(Path("out.ini").c_str());
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(Saved(reloaded, "again.ini"), first);

    // Same sections in order, same keys in order, same values.
    const KProfileSection* a = profile_->firstSection;
    const KProfileSection* b = reloaded->firstSection;
    for (; a && b; a = a->nextSection, b = b->nextSection) {
        EXPECT_STREQ(a->name, b->name);
        const KProfileKey* ka = a->firstKey;
        const KProfileKey* kb = b->firstKey;
        for (; ka && kb; ka = ka->nextKey, kb = kb->nextKey) {
            EXPECT_STREQ(ka->name, kb->name);
            EXPECT_STREQ(ka->value, kb->value) << ka->name;
        }
        EXPECT_EQ(ka, nullptr);
        EXPECT_EQ(kb, nullptr);
    }
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_STREQ(profile_->firstSection->nextSection->name, "Unclosed");
    K_FreePrivateProfile(reloaded);
}

// Each write below is refused because the file could not hold it: a ']' in a section, an '=' in a
// key, an empty key, a newline in a value or a null section. None of them may create a section on
// the way.
TEST_F(PrivateProfileTest, RefusesEntriesTheFileCannotHold) {
    ASSERT_NE(Load(""), nullptr);
    EXPECT_FALSE(K_WritePrivateProfileString(profile_, "a]b", "k", "v"));
    EXPECT_FALSE(K_WritePrivateProfileString(profile_, "s", "k=1", "v"));
    EXPECT_FALSE(K_WritePrivateProfileString(profile_, "s", "", "v"));
    EXPECT_FALSE(K_WritePrivateProfileString(profile_, "s", "k", "two\nlines"));
    EXPECT_FALSE(K_WritePrivateProfileString(profile_, nullptr, "k", "v"));
    EXPECT_EQ(profile_->firstSection, nullptr);
    // A null value is accepted and stored as an empty string.
    EXPECT_TRUE(K_WritePrivateProfileString(profile_, "s", "k", nullptr));
    EXPECT_EQ(Get("s", "k"), "");
}

// stderr is captured so that each failure can be matched to its message, prefixed with the failing
// function and "::fopen".
TEST_F(PrivateProfileTest, ReportsFilesThatCannotBeOpened) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(K_LoadPrivateProfile(Path("missing.ini").c_str()), nullptr);
    EXPECT_EQ(K_LoadPrivateProfile(nullptr), nullptr);
    ASSERT_NE(Load("[s]\nk=v\n"), nullptr);
    // Saving into a folder that does not exist fails.
    EXPECT_FALSE(K_SavePrivateProfile(profile_, Path("no/such/dir.ini").c_str()));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("K_LoadPrivateProfile::fopen"), std::string::npos);
    EXPECT_NE(errors.find("K_SavePrivateProfile::fopen"), std::string::npos);
    K_FreePrivateProfile(nullptr);
}

// A read that fails is no end of the file: the load fails with the read's reason, said on stderr,
// so that the caller's load -> save never writes a profile cut there over the file. A file that is
// not there fails as it always did. The file is larger than one stdio buffer, so that a failed
// second read comes after lines already taken.
TEST_F(PrivateProfileTest, AReadThatFailsFailsTheLoadAndNothingIsSavedOverTheFile) {
    // Each case names the read that fails and what the load must leave: its errno as the child's
    // exit code, and the exact text on stderr.
    const struct {
        const char* title;
        bool present;
        int failedRead;   // which read of the file fails with EIO (1: the first); 0: none
        int error;        // the load's errno; 0: loaded
        const char* told; // on stderr
    } cases[] = {
        {"every read succeeds", true, 0, 0, ""},
        {"a read in the middle fails", true, 2, EIO, "K_LoadPrivateProfile::fgets: Input/output error\n"},
        {"the first read fails", true, 1, EIO, "K_LoadPrivateProfile::fgets: Input/output error\n"},
        {"the file is not there", false, 0, ENOENT,
         "K_LoadPrivateProfile::fopen: No such file or directory\n"},
    };
    // As a save writes it, so that a load -> save that read it all writes the same bytes.
    std::string text;
    // Six sections of 40 keys, written in the format a save produces (header, key lines, empty
    // line), so a load and save that read everything rewrites the same bytes.
    for (int section = 0; section < 6; ++section) {
        text += "[Section" + std::to_string(section) + "]\n";
        for (int key = 0; key < 40; ++key)
            text += "Key" + std::to_string(key) + "=value " + std::to_string(key) + " of its section\n";
        text += "\n";
    }
    const std::string path = Path("plugin.ini");
    // The child's own exit codes start at 50, above every errno the cases expect; the messages
    // printed on mismatch use this boundary to decide whether strerror applies.
    constexpr int kNoFilters = 50, kNotFailed = 51;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts with no file at the path.
        unlink(path.c_str());
        if (c.present) {
            std::ofstream(path, std::ios::binary) << text;
            struct stat st;
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            // A file larger than st_blksize needs more than one read, so the second read fails
            // after some lines have already been parsed.
            ASSERT_GT(text.size(), size_t(st.st_blksize)) << "the first read would take the whole file";
        }
        // The lambda runs in a child process, and its return value comes back as the exit code, so
        // the failing reads and the stderr redirect stay out of the test process.
        const int code = inChildWithin(30, [&] {
            std::atomic<int> reads{0};
            // Read calls are answered by the handler, which resolves the descriptor to its path
            // and fails only the file's Nth read with EIO. Reads of any other file go through, and
            // a system that cannot install the filter returns kNoFilters.
            if (c.failedRead && !answerSyscallsFromNow({__NR_read}, [&](const seccomp_notif& call) {
                    std::error_code ignored;
                    if (std::filesystem::read_symlink(calledDescriptor(call), ignored) != path) return 0;
                    return ++reads == c.failedRead ? EIO : 0;
                }))
                return kNoFilters;
            // stderr is sent to the file "told", so the parent can compare the exact text the load
            // wrote.
            const int told = open(Path("told").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (told < 0 || dup2(told, STDERR_FILENO) < 0) return 52;
            // The caller's usual sequence: loaded, saved.
            KPrivateProfile* profile = K_LoadPrivateProfile(path.c_str());
            // errno is taken right after the load, before any later call can change it.
            const int error = errno;
            // Fewer reads than the one meant to fail means the case tested nothing, so it is
            // reported apart.
            if (reads < c.failedRead) return kNotFailed;
            // A failed load returns its errno, and the save below is never reached, so nothing is
            // written over the file.
            if (!profile) return error;
            const bool saved = K_SavePrivateProfile(profile, path.c_str());
            K_FreePrivateProfile(profile);
            return saved ? 0 : 53;
        });
        if (code == kNoFilters) GTEST_SKIP() << "the system has no seccomp filters to fail a read";
        ASSERT_NE(code, kNotFailed) << "the load never came to the read that fails";
        EXPECT_EQ(code, c.error) << (code < 50 ? std::strerror(code) : "");
        EXPECT_EQ(Contents(Path("told")), c.told);
        if (c.present) {
            const std::string now = Contents(path);
            // In every case where the file exists it must keep its bytes: unchanged by a full load
            // and save, and untouched when the load fails.
            EXPECT_TRUE(now == text) << "the file is " << now.size() << " bytes, was " << text.size();
        } else {
            // A load of a missing file must not create it.
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
}

// A save is true once the new file is in place; errno then tells a save the disk confirmed (0,
// whatever was in it before) from one whose folder's sync failed after the rename (the reason, said
// on stderr too, never as a failure), for a new file as for one replaced.
TEST_F(PrivateProfileTest, AFileInPlaceIsSavedAndErrnoTellsWhetherTheDiskConfirmedIt) {
    // The four cases cross a new or replaced file with a folder sync that succeeds or fails.
    const struct {
        const char* title;
        bool older;     // a file is replaced
        int folderSync; // the error the folder's sync fails with; 0: it succeeds
    } cases[] = {
        {"a new file, confirmed", false, 0},
        {"a file replaced, confirmed", true, 0},
        {"a new file, its folder not confirmed", false, EIO},
        {"a file replaced, its folder not confirmed", true, EIO},
    };
    // One profile is loaded once and saved by every case.
    ASSERT_NE(Load("[s]\nk=new\n"), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string out = Path("out.ini");
        unlink(out.c_str());
        // The older file holds other content, so a replacement shows up in the bytes read back.
        if (c.older) std::ofstream(out, std::ios::binary) << "[s]\nk=old\n";
        testing::internal::CaptureStderr();
        bool saved = false;
        int error = 0;
        {
            // The fault is held only inside this block, so the folder sync fails just for the one
            // save below.
            std::unique_ptr<cSyscallFault> failing;
            if (c.folderSync)
                failing = std::make_unique<cSyscallFault>(SyscallKind::FolderSync, c.folderSync, dir_);
            // errno is set beforehand so the check can tell a save that set errno to 0 from one
            // that left it alone.
            errno = EBADF; // the caller's own, left from before
            saved = K_SavePrivateProfile(profile_, out.c_str());
            error = errno;
            if (failing) {
                // The folder sync was attempted and failed exactly once.
                EXPECT_EQ(failing->failed(), 1);
            }
        }
        const std::string told = testing::internal::GetCapturedStderr();
        // The save reports success even when the folder sync failed, because the new file was
        // already in place.
        EXPECT_TRUE(saved);
        EXPECT_EQ(error, c.folderSync) << std::strerror(error);
        // The message quotes the path and gives the sync's reason as strerror text.
        const bool said = told.find("\"" + out +
                                    "\" was written, but its folder could not be confirmed on the disk "
                                    "(Input/output error)") != std::string::npos;
        EXPECT_EQ(said, c.folderSync != 0) << told;
        // No fopen message may appear, whatever happened to the folder sync.
        EXPECT_EQ(told.find("K_SavePrivateProfile::fopen"), std::string::npos) << told;
        std::ifstream file(out, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_EQ(text.str(), "[s]\nk=new\n\n");
    }
}

// The old file is longer than the new text, so any leftover tail would show up after the new
// bytes.
TEST_F(PrivateProfileTest, SavingReplacesTheOldFileCompletely) {
    ASSERT_NE(Load("[s]\nk=v\n"), nullptr);
    std::ofstream(Path("out.ini")) << "old content that is much longer than the new one\n";
    EXPECT_EQ(Saved(profile_), "[s]\nk=v\n\n");
    // No temporary file is left beside it.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(Path("out.ini")).parent_path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}
