// Autosave: the copies' names, the limit kept over them, and copies whose status cannot be read.
#include "document/Autosave.h"

#include "MapDocumentFixture.h"

using namespace documenttest;

namespace {

TEST(ProjectAutosaveName, OnlyTheExactTimeStampPattern) {
    const struct {
        const char* name;
        bool matches;
    } cases[] = {
        {"level-2024-01-02-03-04-05.zmf", true},    {"level-final.zmf", false},
        {"level-2024-01-02-03-04.zmf", false},      {"level-2024-01-02-03-04-05.map", false},
        {"level.x-2024-01-02-03-04-05.zmf", false}, {"level-2024-01-02-03-04-05.zmf.bak", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Project_IsAutosaveName(QString::fromLatin1(c.name), QStringLiteral("level"),
                                         QStringLiteral("zmf")),
                  c.matches)
            << c.name;
}

TEST_F(MapDocumentTest, AutosaveKeepsTheLimitAndNeverTouchesOtherFiles) {
    addFormat(MapFormatDirection::Export, &plugin, 1, ".map", FakeFormats::exportOk);
    g_mainWindow->settings.AutosaveLimit = 3;
    MapDocument* document = newMap();
    document->exportPath = path("level.map");
    Project_SetModified(document);

    const QString oldest = QStringLiteral("level-2020-01-01-00-00-00.map");
    const QStringList older{oldest, QStringLiteral("level-2020-01-02-00-00-00.map"),
                            QStringLiteral("level-2020-01-03-00-00-00.map")};
    const QStringList mine{QStringLiteral("level.map"), QStringLiteral("level-final.map")};
    QDateTime stamp = QDateTime::currentDateTime().addDays(-10);
    for (const QString& name : older + mine) {
        writeFile(path(name), "user");
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(stamp = stamp.addSecs(60), QFileDevice::FileModificationTime);
    }

    ASSERT_TRUE(Project_Autosave(document, path("level.map")));
    const QStringList left = files();
    EXPECT_FALSE(left.contains(oldest));
    EXPECT_EQ(left.filter(QStringLiteral("level-20")).size(), 3);
    for (const QString& name : mine)
        EXPECT_EQ(readAll(path(name)), "user") << name.toStdString();
    // A copy: the export path, the modified state and the identity stay.
    EXPECT_EQ(document->exportPath, path("level.map"));
    EXPECT_TRUE(document->modified);
    EXPECT_TRUE(document->isNew);
}

// Eight older autosave copies, their contents their names, written a minute apart in the order
// `minutes` gives (the clock was set back now and then: not the order of the names).
class AutosaveCopiesTest : public MapDocumentTest {
protected:
    static constexpr int kMinutes[] = {3, 0, 6, 1, 7, 4, 2, 5};

    void SetUp() override {
        MapDocumentTest::SetUp();
        addFormat(MapFormatDirection::Export, &plugin, 1, ".map", FakeFormats::exportOk);
        for (int i = 0; i < 8; ++i)
            older << QStringLiteral("level-2020-01-0%1-00-00-00.map").arg(i + 1);
    }
    // The copies as `minutes` dates them (nullptr: all at one time), and the user's own files.
    void writeCopies(const int* minutes) {
        for (const QString& name : files().filter(QStringLiteral("level-20")))
            QFile::remove(path(name));
        const QDateTime first = QDateTime::currentDateTime().addDays(-10);
        for (int i = 0; i < 8; ++i) {
            writeFile(path(older[i]), older[i].toUtf8());
            QFile file(path(older[i]));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.setFileTime(first.addSecs(minutes ? 60 * minutes[i] : 0), QFileDevice::FileModificationTime);
        }
        for (const QString& name : mine)
            writeFile(path(name), "user");
    }
    // The older copies left, each as it was; the user's files untouched and the new copy written.
    QStringList olderLeft() const {
        QStringList left = files().filter(QStringLiteral("level-2020-"));
        for (const QString& name : left)
            EXPECT_EQ(readAll(path(name)), name.toUtf8());
        for (const QString& name : mine)
            EXPECT_EQ(readAll(path(name)), "user") << name.toStdString();
        EXPECT_EQ(files().filter(QStringLiteral("level-20")).size(), left.size() + 1);
        return left;
    }

    QStringList older; // by name
    const QStringList mine{QStringLiteral("level.map"), QStringLiteral("level-final.map")};
};

// A copy whose time cannot be read (a failing disk, a network folder, a copy another editor removed
// meanwhile) is kept, named once on the console: its age is unknown. The rest are pruned by their
// times as ever. Each row walks the failing call over the copies with `skip`.
TEST_F(AutosaveCopiesTest, ACopyWhoseTimeCannotBeReadIsKept) {
    constexpr int kLimit = 4;
    g_mainWindow->settings.AutosaveLimit = kLimit;
    MapDocument* document = newMap();
    QStringList byTime = older; // newest first
    std::sort(byTime.begin(), byTime.end(), [this](const QString& a, const QString& b) {
        return kMinutes[older.indexOf(a)] > kMinutes[older.indexOf(b)];
    });
    const struct {
        const char* title;
        int error, times, firstSkip, lastSkip;
    } cases[] = {
        {"each copy in turn", EIO, 1, 0, 7},
        {"gone meanwhile", ENOENT, 1, 2, 2},
        {"no access", EACCES, 1, 4, 4},
        {"a stale network handle", ESTALE, 1, 6, 6},
        {"twice in a row", EIO, 2, 0, 6},
        {"three times in a row", EIO, 3, 0, 5},
        {"none", EIO, 1, 8, 8},
    };
    QSet<QString> metOnce;
    for (const auto& c : cases) {
        for (int skip = c.firstSkip; skip <= c.lastSkip; ++skip) {
            SCOPED_TRACE(testing::Message() << c.title << ", skip " << skip);
            writeCopies(kMinutes);
            console.clear();
            QStringList failed;
            {
                const cSyscallFault failing(SyscallKind::Stat, c.error, path("level-2020-*").toStdString(),
                                            c.times, skip);
                ASSERT_TRUE(Project_Autosave(document, path("level.map")));
                EXPECT_EQ(failing.matched(), 8); // each copy asked once
                for (const std::string& name : failing.failedNames())
                    failed << QFileInfo(QString::fromStdString(name)).fileName();
            }
            ASSERT_EQ(failed.size(), std::min(c.times, 8 - skip));
            QStringList expected = failed;
            for (const QString& name : byTime)
                if (!failed.contains(name) && expected.size() < failed.size() + kLimit - 1) expected << name;
            QStringList left = olderLeft();
            left.sort();
            expected.sort();
            EXPECT_EQ(left.join(' ').toStdString(), expected.join(' ').toStdString());
            for (const QString& name : failed)
                EXPECT_EQ(console.lines.filter(name).size(), 1) << name.toStdString();
            EXPECT_EQ(console.lines.filter(QStringLiteral("level-2020-")).size(), failed.size());
            if (c.times == 1 && c.error == EIO) metOnce += QSet<QString>(failed.begin(), failed.end());
        }
    }
    EXPECT_EQ(metOnce.size(), 8);
}

// Copies of one time (copied where the times were not kept) go by their names' time stamps.
TEST_F(AutosaveCopiesTest, CopiesOfOneTimeGoByTheirNames) {
    g_mainWindow->settings.AutosaveLimit = 4;
    writeCopies(nullptr);
    ASSERT_TRUE(Project_Autosave(newMap(), path("level.map")));
    EXPECT_EQ(olderLeft().join(' ').toStdString(), older.mid(5).join(' ').toStdString());
}

TEST_F(MapDocumentTest, AFailedAutosaveKeepsTheOlderCopies) {
    addFormat(MapFormatDirection::Export, &plugin, 1, ".map", FakeFormats::exportBroken);
    g_mainWindow->settings.AutosaveLimit = 1;
    MapDocument* document = newMap();
    const QString older = QStringLiteral("level-2020-01-01-00-00-00.map");
    writeFile(path("level.map"), "user");
    writeFile(path(older), "older copy");

    EXPECT_FALSE(Project_Autosave(document, path("level.map")));
    EXPECT_EQ(readAll(path(older)), "older copy");
}

TEST_F(MapDocumentTest, AutosaveOfAMapWhoseFileIsGoneGoesBesideIt) {
    addFormat(MapFormatDirection::Export, &plugin, 1, ".map", FakeFormats::exportOk);
    ASSERT_TRUE(Project_Autosave(newMap(), path("level.map")));
    EXPECT_EQ(files().filter(QStringLiteral("level-20")).size(), 1);
}

TEST_F(MapDocumentTest, AutosaveIntoAFolderThatCannotBeMadeFails) {
    writeFile(path("file"), "x");
    g_mainWindow->settings.AutosaveToCurrentDir = false;
    g_mainWindow->settings.AutosaveDir = path("file/sub");
    EXPECT_FALSE(Project_Autosave(newMap(), path("level.zmf")));
    EXPECT_TRUE(console.contains(QStringLiteral("Failed to create path: \"%1\"").arg(path("file/sub"))));
}

} // namespace
