// PK3 reading over zips written here with zlib: the forms real archives take, and one damaged
// archive per check, each refused with a message that names archive, member and cause.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ChildProcess.h"
#include "ConsoleCapture.h"
#include "Pk3Writer.h"
#include "core/System.h"
#include "quake3/Pk3Archive.h"

namespace {

class Pk3Archive : public ::testing::Test {
protected:
    // Each test gets its own directory, so archives written by one test never reach another;
    // QTemporaryDir removes it when the fixture is destroyed.
    QTemporaryDir dir;
    // Holds the captured output; the tests check messages through contains, lines and clear.
    cConsoleCapture console;

    // Writes the bytes under the given name and returns the path in the local file-name encoding,
    // as Pk3_Open takes it. Writing twice under the default name replaces the earlier archive.
    QByteArray write(const QByteArray& zip, const char* name = "a.pk3") {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(zip);
        return QFile::encodeName(path);
    }
    // The member's bytes, or a null array when the load fails; checks the zero after them.
    static QByteArray load(Pk3Index* index, const char* name, uint32_t limit = 0) {
        // Starts null so a failed load that still set the pointer is caught by the check below.
        void* data = nullptr;
        // A limit of 0 asks for the whole member; a smaller limit gives only its first bytes (see
        // HeadsAreTheFirstBytesOfAMember).
        const uint32_t size = Pk3_LoadMember(index, name, &data, limit);
        // A size of zero is a failure, and also what an empty member gives, so both come back as a
        // null array.
        if (size == 0) {
            EXPECT_EQ(data, nullptr);
            return {};
        }
        // Reads one byte past size: the loaded buffer is expected to carry a terminating zero
        // after the member's bytes.
        EXPECT_EQ(static_cast<const char*>(data)[size], 0);
        QByteArray bytes(static_cast<const char*>(data), size);
        // The bytes are copied into the array first, so freeing the buffer leaves the returned
        // array whole.
        Sys_Free(data);
        return bytes;
    }
};

// Gives repeatable bytes from seed to seed + 22: i = 0 gives seed, i = 1 gives seed + 7, and i =
// 13 gives (91 + 1) % 23 = 0, so seed again.
QByteArray text(int size, char seed) {
    QByteArray b;
    for (int i = 0; i < size; ++i)
        b.append(char(seed + (i * 7 + i / 13) % 23));
    return b;
}

TEST_F(Pk3Archive, ReadsEveryFormOfArchive) {
    // The 70000-byte floor is larger than 64 KiB and than the 16384-byte head read later.
    const QByteArray wall = text(5000, 'a'), floor = text(70000, 'A'), shader = "textures/x\n{\n}\n";
    struct Case {
        const char* what;
        QList<Pk3Entry> entries;
        QByteArray stub;
        QByteArray comment;
    };
    // Each entry is a name, its bytes and the zip method (0 stored, 8 deflated); the fourth field
    // asks for data descriptors. 0xFFFF is the longest comment the zip end record's 16-bit length
    // can give.
    const QList<Case> cases = {
        {"stored", {{"textures/wall.tga", wall, 0}, {"scripts/a.shader", shader, 0}}, {}, {}},
        {"deflated", {{"textures/wall.tga", wall, 8}, {"textures/floor.tga", floor, 8}}, {}, {}},
        {"data descriptors",
         {{"textures/wall.tga", wall, 8, true}, {"scripts/a.shader", shader, 0, true}},
         {},
         {}},
        {"self-extracting stub", {{"textures/wall.tga", wall, 8}}, QByteArray(3000, 'M'), {}},
        {"longest comment", {{"textures/floor.tga", floor, 8}}, {}, QByteArray(0xFFFF, 'c')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray path = write(Pk3Build(c.entries, nullptr, c.stub, c.comment));
        Pk3Index* index = Pk3_Open(path.constData());
        ASSERT_NE(index, nullptr);
        // Every entry written must be indexed, whatever stub or comment surrounds it.
        EXPECT_EQ(index->memberCount, uint64_t(c.entries.size()));
        for (const Pk3Entry& e : c.entries)
            EXPECT_EQ(load(index, e.name.constData()), e.data) << e.name.constData();
        // A successful open logs the path and the member count.
        EXPECT_TRUE(console.contains(
            QString("Added archive: \"%1\" (%2 files)").arg(QString(path)).arg(c.entries.size())));
        Pk3_Close(index);
    }
}

TEST_F(Pk3Archive, HeadsAreTheFirstBytesOfAMember) {
    const QByteArray floor = text(70000, 'A');
    Pk3Index* index =
        Pk3_Open(write(Pk3Build({{"stored.tga", floor, 0}, {"deflated.tga", floor, 8}})).constData());
    ASSERT_NE(index, nullptr);
    for (const char* name : {"stored.tga", "deflated.tga"}) {
        // 16384 is below the member's 70000 bytes, so only the head comes back; 100000 is above
        // it, so the whole member does.
        EXPECT_EQ(load(index, name, 16384), floor.left(16384)) << name;
        EXPECT_EQ(load(index, name, 100000), floor) << name << ": a longer limit gives the whole member";
    }
    // A head stops short of the data the CRC covers, so the partial read must not be refused for a
    // mismatch.
    EXPECT_FALSE(console.contains("refused")) << "a head is not checked against the whole member's CRC";
    Pk3_Close(index);
}

TEST_F(Pk3Archive, NamesMatchWithoutCaseAndWithEitherSeparator) {
    const QByteArray path =
        write(Pk3Build({{"Textures/Base/Floor.TGA", "floor", 0}, {"textures/base/wall.tga", "wall", 8}}));
    Pk3Index* index = Pk3_Open(path.constData());
    ASSERT_NE(index, nullptr);
    // Names are stored lower-cased, so the first member's mixed-case name reads back as all lower
    // case.
    EXPECT_STREQ(index->members[0].name, "textures/base/floor.tga");
    for (const char* query :
         {"textures/base/floor.tga", "TEXTURES/BASE/FLOOR.TGA", "Textures\\Base\\Floor.tga"})
        EXPECT_EQ(load(index, query), "floor") << query;
    // Only a whole name matches: a prefix, an empty name and a null name all find nothing.
    EXPECT_EQ(Pk3_Find(index, "textures/base/floor"), nullptr);
    EXPECT_EQ(Pk3_Find(index, ""), nullptr);
    EXPECT_EQ(Pk3_Find(index, nullptr), nullptr);
    // A name that is absent loads as nothing, the same as a failed load.
    EXPECT_EQ(load(index, "textures/base/none.tga"), QByteArray());
    Pk3_Close(index);
}

TEST_F(Pk3Archive, EmptyMemberIsPresentButDoesNotLoad) {
    Pk3Index* index =
        Pk3_Open(write(Pk3Build({{"maps/empty.map", "", 0}, {"maps/a.map", "{}", 0}})).constData());
    ASSERT_NE(index, nullptr);
    EXPECT_NE(Pk3_Find(index, "maps/empty.map"), nullptr);
    // A sentinel that is never dereferenced; the load of an empty member must leave the pointer as
    // it was.
    void* data = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(Pk3_LoadMember(index, "maps/empty.map", &data), 0u);
    EXPECT_EQ(data, reinterpret_cast<void*>(0x1));
    Pk3_Close(index);
}

TEST_F(Pk3Archive, ListsMatchingNamesInMemberOrder) {
    Pk3Index* index = Pk3_Open(write(Pk3Build({{"textures/b.tga", "1", 0},
                                               {"scripts/x.shader", "2", 0},
                                               {"Textures/A.TGA", "3", 0},
                                               {"textures/c.jpg", "4", 0}}))
                                   .constData());
    ASSERT_NE(index, nullptr);
    char** names = nullptr;
    // The pattern takes b.tga and Textures/A.TGA (matched once lower-cased) but not c.jpg or the
    // shader. They come back in member order, so b before a, in an array that ends with a null
    // pointer. Each name and the array itself are freed with Sys_Free.
    ASSERT_TRUE(Pk3_List(index, "textures/*.tga", &names));
    QStringList listed;
    for (char** n = names; *n; ++n) {
        listed << *n;
        Sys_Free(*n);
    }
    Sys_Free(names);
    EXPECT_EQ(listed, QStringList({"textures/b.tga", "textures/a.tga"}));

    // When nothing matches, or the pattern or out pointer is null, the call fails, and a failed
    // call leaves the out pointer untouched.
    char** untouched = reinterpret_cast<char**>(0x1);
    EXPECT_FALSE(Pk3_List(index, "*.md3", &untouched));
    EXPECT_EQ(untouched, reinterpret_cast<char**>(0x1));
    EXPECT_FALSE(Pk3_List(index, nullptr, &untouched));
    EXPECT_FALSE(Pk3_List(index, "*", nullptr));
    Pk3_Close(index);
}

// Each case damages one field of a sound two-member archive. Archive-level damage refuses the
// open; member damage refuses that member (at indexing or at loading) and leaves the other.
TEST_F(Pk3Archive, RefusesDamagedArchivesWithTheirCause) {
    // The first member is deflated, the second stored; every case damages the first and expects
    // the second to survive when the open succeeds.
    const QList<Pk3Entry> members = {{"textures/a.tga", text(4000, 'a'), 8}, {"scripts/b.shader", "b {}", 0}};
    // Where a refusal is seen: Open returns null, Index drops the member from the index, and Load
    // indexes the member but refuses to read it.
    enum Stage { Open, Index, Load };
    struct Case {
        const char* cause;
        Stage stage;
        // Layout gives the offsets of the end record (end), of each central record (central) and
        // of each local header (local). The added numbers are standard zip field offsets, e.g. end
        // + 16 is the directory's start and central + 24 the uncompressed size.
        std::function<void(QByteArray&, const Pk3Layout&)> damage;
    };
    const QList<Case> cases = {
        {"spans several disks", Open, [](QByteArray& z, const Pk3Layout& l) { Pk3Set16(z, l.end + 4, 1); }},
        {"entry counts differ", Open, [](QByteArray& z, const Pk3Layout& l) { Pk3Set16(z, l.end + 8, 1); }},
        {"zip64 archives are not supported", Open,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set32(z, l.end + 16, 0xFFFFFFFF); }},
        {"central directory lies past its end record", Open,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set32(z, l.end + 16, uint32_t(l.end)); }},
        {"central directory too small for its entries", Open,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set32(z, l.end + 12, 50); }},
        {"bad central directory record signature", Open,
         [](QByteArray& z, const Pk3Layout& l) { z[l.central[1]] = 'X'; }},
        {"central directory record runs past the directory", Open,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set16(z, l.central[1] + 30, 0x7000); }},
        {"member name length out of range", Open,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set16(z, l.central[0] + 28, 0); }},
        {"no end of central directory record in its last 65557 bytes", Open,
         [](QByteArray& z, const Pk3Layout& l) { z.truncate(l.end + 10); }},
        {"member name holds a zero byte", Open,
         [](QByteArray& z, const Pk3Layout& l) { z[l.central[0] + 50] = 0; }},
        {"encrypted", Index, [](QByteArray& z, const Pk3Layout& l) { Pk3Set16(z, l.central[0] + 8, 1); }},
        {"compression method not supported", Index,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set16(z, l.central[0] + 10, 12); }},
        {"zip64 member not supported", Index,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set32(z, l.central[0] + 20, 0xFFFFFFFF); }},
        {"member of 2 GiB or more", Index,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set32(z, l.central[0] + 24, 0x80000000); }},
        {"stored sizes differ", Index,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set32(z, l.central[0] + 10, 0); }},
        {"uncompressed size impossible for its compressed size", Index,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set32(z, l.central[0] + 24, 0x7FFFFFF0); }},
        {"member data runs into the central directory", Index,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set32(z, l.central[0] + 42, uint32_t(l.central[0])); }},
        {"bad local header signature", Load, [](QByteArray& z, const Pk3Layout& l) { z[l.local[0]] = 'X'; }},
        {"local header names another method", Load,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set16(z, l.local[0] + 8, 0); }},
        {"local header disagrees with the central directory", Load,
         [](QByteArray& z, const Pk3Layout& l) { z[l.local[0] + 14] = char(z[l.local[0] + 14] ^ 1); }},
        {"local header name length differs", Load,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set16(z, l.local[0] + 26, 3); }},
        {"member data runs into the central directory", Load,
         [](QByteArray& z, const Pk3Layout& l) { Pk3Set16(z, l.local[0] + 28, 0xF000); }},
        {"CRC-32 mismatch", Load,
         [](QByteArray& z, const Pk3Layout& l) {
             // Both copies of the CRC changed: the data no longer matches them.
             Pk3Set32(z, l.local[0] + 14, 0x12345678);
             // The local and central copies still agree with each other, so only the checksum over
             // the inflated data can catch this.
             Pk3Set32(z, l.central[0] + 16, 0x12345678);
         }},
        {"inflates short of its declared size", Load,
         [](QByteArray& z, const Pk3Layout& l) {
             // The real size is 4000, so a declared 4001 leaves inflation one byte short; 3999
             // below makes it overrun by one.
             Pk3Set32(z, l.local[0] + 22, 4001);
             Pk3Set32(z, l.central[0] + 24, 4001);
         }},
        {"inflates past its declared size", Load,
         [](QByteArray& z, const Pk3Layout& l) {
             Pk3Set32(z, l.local[0] + 22, 3999);
             Pk3Set32(z, l.central[0] + 24, 3999);
         }},
        {"damaged compressed data", Load,
         [](QByteArray& z, const Pk3Layout& l) {
             // The local name is 14 bytes long, so 30 + 14 is the first byte of the member's data,
             // the extra field being empty.
             z[l.local[0] + 30 + 14] = char(0xFF); // the first deflate block header: reserved type
         }},
        {"compressed data ends early", Load,
         [](QByteArray& z, const Pk3Layout& l) {
             // Both copies claim only 10 bytes of compressed data, so the stream is cut off before
             // it ends.
             Pk3Set32(z, l.local[0] + 18, 10);
             Pk3Set32(z, l.central[0] + 20, 10);
         }},
    };
    // Each case damages a freshly built archive, so no damage carries over to the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        Pk3Layout layout;
        QByteArray zip = Pk3Build(members, &layout);
        c.damage(zip, layout);
        const QByteArray path = write(zip);
        // Cleared so the checks see only this case's messages.
        console.clear();
        Pk3Index* index = Pk3_Open(path.constData());
        const QString archive = QString("archive \"%1\"").arg(QString(path));
        // An archive refused at open logs the cause together with the archive's path.
        if (c.stage == Open) {
            EXPECT_EQ(index, nullptr);
            EXPECT_TRUE(console.lines.join('\n').contains(c.cause)) << console.lines.join('\n').toStdString();
            EXPECT_TRUE(console.contains(archive));
            continue;
        }
        ASSERT_NE(index, nullptr);
        // Damage confined to one member must not stop the other member from loading.
        EXPECT_EQ(load(index, "scripts/b.shader"), "b {}");
        if (c.stage == Load) {
            // A read that collects the cause leaves the console alone; the plain read then warns.
            void* data = nullptr;
            const char* refusal = nullptr;
            // The fifth argument receives the cause, matched exactly; it is read before the plain
            // load so the console can be checked in between.
            EXPECT_EQ(Pk3_LoadMember(index, "textures/a.tga", &data, 0, &refusal), 0u);
            EXPECT_EQ(data, nullptr);
            EXPECT_STREQ(refusal, c.cause);
            EXPECT_FALSE(console.contains("refused")) << console.lines.join('\n').toStdString();
            EXPECT_EQ(load(index, "textures/a.tga"), QByteArray());
        }
        // Only a member refused at indexing is missing from the index; one refused at loading can
        // still be found.
        EXPECT_EQ(c.stage == Index, Pk3_Find(index, "textures/a.tga") == nullptr);
        // Both member stages log the same form: archive, member and cause.
        EXPECT_TRUE(console.contains(archive + ", member \"textures/a.tga\" refused: " + c.cause))
            << console.lines.join('\n').toStdString();
        Pk3_Close(index);
    }
}

TEST_F(Pk3Archive, RefusesWhatHoldsNoArchive) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* cause;
    };
    // Its last 22 bytes are the end record with no comment; moved alone to offset 0, they lack the
    // directory they point to.
    const QByteArray sound = Pk3Build({{"a.txt", "a", 0}});
    const QList<Case> cases = {
        {"no entries", Pk3Build({}, nullptr, "stub"), "no entries"},
        {"comment past the search window", Pk3Build({{"a.txt", "a", 0}}, nullptr, {}, QByteArray(70000, 'c')),
         "no end of central directory record"},
        {"empty file", QByteArray(), "no end of central directory record"},
        {"end record alone at the start", sound.mid(sound.size() - 22), "no end of central directory record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        console.clear();
        EXPECT_EQ(Pk3_Open(write(c.bytes).constData()), nullptr);
        EXPECT_TRUE(console.lines.join('\n').contains(c.cause)) << console.lines.join('\n').toStdString();
    }
    console.clear();
    EXPECT_EQ(Pk3_Open(QFile::encodeName(dir.filePath("missing.pk3")).constData()), nullptr);
    EXPECT_TRUE(console.contains("can't open it (No such file or directory)"));
    // A directory is refused as well; its message is checked in the next test.
    EXPECT_EQ(Pk3_Open(QFile::encodeName(dir.path()).constData()), nullptr);
}

// An archive is read only from a regular file, opened without waiting, as the map is: what is at
// the name and is no file is refused with the system's reason, a pipe at once (an open waiting for
// its writer would hold the game's archives), a device unread. Each open runs in a child bounded in
// time, so one that waits fails at once.
TEST_F(Pk3Archive, OpensOnlyARegularFileAndNeverWaits) {
    // One name per kind of thing at a path: a sound archive, a directory, a named pipe, and a link
    // to a device.
    write(Pk3Build({{"scripts/a.shader", "a {}", 0}}), "good.pk3");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pk3")));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.pk3")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath("zero.pk3")));
    const struct {
        const char* name;
        const char* reason; // null: the archive is read
    } cases[] = {
        {"good.pk3", nullptr},
        {"missing.pk3", "No such file or directory"},
        {"folder.pk3", "Is a directory"},
        {"pipe.pk3", "Operation not supported"},
        {"zero.pk3", "Operation not supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = QFile::encodeName(dir.filePath(QLatin1String(c.name)));
        // The open runs in a child bounded in time, so a pipe open waiting for its writer ends as
        // code 103 and does not hang the test. The return codes are the ones named in the message
        // below.
        const int result = inChildWithin(20, [&] {
            Pk3Index* index = Pk3_Open(path.constData());
            const bool member = index && Pk3_Find(index, "scripts/a.shader");
            Pk3_Close(index);
            if (!c.reason) return member ? 0 : 1;
            if (index) return 2;
            // The message is checked inside the child, whose console holds what its own open
            // logged.
            return console.contains(QStringLiteral("archive \"%1\" refused: can't open it (%2)")
                                        .arg(QString(path), QLatin1String(c.reason)))
                       ? 0
                       : 3;
        });
        EXPECT_EQ(result, 0) << "1: not read, 2: read, 3: another message, 103: still opening";
    }
}

} // namespace
