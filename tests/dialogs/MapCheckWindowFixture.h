// The map check in the program's window on the sample game: fixture maps of axial boxes and the
// window that runs the check and answers its dialog.
#pragma once

#include "dialogs/editing/MapCheckDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QTranslator>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../mainwindow/WindowFixture.h"
#include "ConsoleCapture.h"
#include "DialogAnswer.h"
#include "DocumentFixture.h"
#include "RepeatedKeyFindings.h"
#include "WidgetInput.h"
#include "core/Prompt.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/MapWorldEntities.h"
#include "document/UndoHistory.h"
#include "document/WorldDump.h"
#include "gamedata/GameConfig.h"
#include "mainwindow/MainWindow.h"
#include "map/EPair.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"

namespace mapcheck {

const char* const kWall = "common/caulk";
// The surface flags the sample game's caulk effect gives a surface that takes it.
const int kWallSurface = 160;

// An axial box in ".map" text, one texture and contents value per face (order -x +x -y +y -z +z).
inline QByteArray box(int x0, int y0, int z0, int x1, int y1, int z1, const char* tex = kWall,
                      const std::vector<const char*>& faceTex = {}, const std::vector<int>& contents = {},
                      const std::vector<int>& surface = {}) {
    const int faces[6][9] = {
        {x0, y0, z1, x0, y0, z0, x0, y1, z0}, {x1, y1, z0, x1, y0, z0, x1, y0, z1},
        {x1, y0, z0, x0, y0, z0, x0, y0, z1}, {x0, y1, z1, x0, y1, z0, x1, y1, z0},
        {x0, y1, z0, x0, y0, z0, x1, y0, z0}, {x1, y0, z1, x0, y0, z1, x0, y1, z1},
    };
    QByteArray text = "{\n";
    for (int i = 0; i < 6; ++i) {
        const int* p = faces[i];
        text += QStringLiteral("( %1 %2 %3 ) ( %4 %5 %6 ) ( %7 %8 %9 ) ")
                    .arg(p[0])
                    .arg(p[1])
                    .arg(p[2])
                    .arg(p[3])
                    .arg(p[4])
                    .arg(p[5])
                    .arg(p[6])
                    .arg(p[7])
                    .arg(p[8])
                    .toUtf8();
        text += i < int(faceTex.size()) && faceTex[i] ? faceTex[i] : tex;
        text += QStringLiteral(" 0 0 0 0.5 0.5 %1 %2 0\n")
                    .arg(i < int(contents.size()) ? contents[i] : 0)
                    .arg(i < int(surface.size()) ? surface[i] : 0)
                    .toUtf8();
    }
    return text + "}\n";
}

inline QByteArray patch(const char* tex, int surface = 0) {
    return QByteArray("{\npatchDef2\n{\n") + tex + "\n( 3 3 0 " + QByteArray::number(surface) +
           " 0 )\n(\n"
           "( ( 200 0 0 0 0 ) ( 200 32 64 0 0.5 ) ( 200 64 0 0 1 ) )\n"
           "( ( 208 0 0 0.5 0 ) ( 208 32 64 0.5 0.5 ) ( 208 64 0 0.5 1 ) )\n"
           "( ( 216 0 0 1 0 ) ( 216 32 64 1 0.5 ) ( 216 64 0 1 1 ) )\n)\n}\n}\n";
}

inline const QByteArray kStart = "{\n\"classname\" \"info_player_deathmatch\"\n\"origin\" \"128 0 32\"\n}\n";

// The world entity with its box (and what else it holds), then the player start and extra entities.
inline QByteArray mapText(const QByteArray& worldBrushes = box(0, 0, 0, 64, 64, 64),
                          const QByteArray& entities = kStart) {
    return "{\n\"classname\" \"worldspawn\"\n" + worldBrushes + "}\n" + entities;
}

// The plain map with an entity whose class names "targetname" as the key other entities target.
inline QByteArray aimedMap() {
    return mapText(box(0, 0, 0, 64, 64, 64),
                   kStart + "{\n\"classname\" \"target_position\"\n\"origin\" \"32 32 96\"\n}\n");
}

using Build = std::function<void(MapWorld*)>;

// The three fix buttons: the chosen problem, every one of its kind, all.
enum class FixMode { One, Type, All };

inline EntityRecord* entityOf(MapWorld* w, const char* classname) {
    for (EntityRecord* e = w->entities; e; e = e->next)
        if (e->classname && std::strcmp(e->classname, classname) == 0) return e;
    return nullptr;
}

inline FaceRecord* topFace(BrushRecord* b) {
    for (FaceRecord* f = b->firstFace; f; f = f->next)
        if (f->normal[2] > 0.9f) return f;
    return nullptr;
}

// The top face's first texture axis along its normal, its alignment bits as the axes give them.
inline void perpendicularAxis(MapWorld* w) {
    TextureInfo& t = topFace(w->entities->firstBrush)->texInfo;
    t.sAxis[0] = 0, t.sAxis[1] = 0, t.sAxis[2] = 1;
    t.alignment = 0;
}

inline void addKeys(MapWorld* w, std::initializer_list<std::pair<const char*, const char*>> keys,
                    const char* classname = "info_player_deathmatch") {
    EntityRecord* e = entityOf(w, classname);
    for (const auto& [k, v] : keys)
        e->handle->appendKeyValue(k, v);
    e->handle->readKeyFields(cMapEntity::MissingKey::LeavesField); // as a load leaves it
}

class MapCheckWindowTest : public cWindowFixture {
protected:
    void SetUp() override {
        cWindowFixture::SetUp();
        QFile shipped(QStringLiteral(ZARV_BIN_DIR "/KDKGameCfg.ini"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QByteArray config = shipped.readAll();
        writeFile("base/KDKGameCfg.ini", config);
        window = std::make_unique<cMainWindow>(WindowMode::Interactive);
        window->show();
        // The game's use-prefix characters.
        auto found = window->gameConfigs.profiles.find("kpQuake3");
        ASSERT_NE(found, window->gameConfigs.profiles.end());
        std::strcpy(found->second.targetPrefixes, "@!");
        window->currentTextureName = QString::fromLatin1(kWall);
    }
    void TearDown() override {
        window.reset();
        cWindowFixture::TearDown();
    }
    MapDocument* open(const QByteArray& text, const Build& build) {
        static int counter = 0;
        const QString name = QStringLiteral("maps/fixture%1.map").arg(++counter);
        writeFile(name, text);
        return openPath(path(name), build);
    }
    MapDocument* openPath(const QString& file, const Build& build) {
        MapDocument* d = window->openFile(file);
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        // What the first paints would do later: the deferred entity refresh.
        Map_RefreshAfterLoad(d->world);
        if (build) build(d->world);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        return d;
    }
    static std::string dump(const MapDocument* d) {
        return Map_DumpWorld(d->world, WorldDumpFlag::NoSelection).toStdString();
    }
    // Brushes take random display colours: a twin is compared without them.
    static std::string noColors(const std::string& dump) {
        return QString::fromStdString(dump)
            .replace(QRegularExpression("(\n *brush [^\n]*) color [0-9,]+"), "\\1")
            .toStdString();
    }
    std::string twinDump(const QByteArray& text, const Build& build) {
        MapDocument* d = open(text, build);
        const std::string bytes = d ? noColors(dump(d)) : std::string();
        if (d) {
            d->modified = false;
            window->closeDocument(d);
        }
        return bytes;
    }
    // Runs the command; fill drives the dialog, which is closed after it.
    bool check(const std::function<void(cMapCheckDialog*)>& fill) {
        QAction* command = Window_Action(*window, "MapCheck");
        EXPECT_NE(command, nullptr);
        if (!command) return false;
        EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Alt+P")));
        cDialogAnswer answer([&](QDialog* d) { fill(qobject_cast<cMapCheckDialog*>(d)); }, false);
        command->trigger();
        return answer.answered;
    }
    static QListWidget* listOf(cMapCheckDialog* d) { return Widget_Find<QListWidget>(d, "lstProblems"); }
    using Rows = std::vector<std::string>;
    static Rows rows(cMapCheckDialog* d) {
        Rows list;
        for (int i = 0; i < listOf(d)->count(); ++i)
            list.push_back(listOf(d)->item(i)->text().toStdString());
        return list;
    }
    static QPushButton* button(cMapCheckDialog* d, const char* name) {
        return Widget_Find<QPushButton>(d, name);
    }
    static void fix(cMapCheckDialog* d, FixMode mode) {
        Widget_Click(button(d, mode == FixMode::One    ? "btnFix"
                               : mode == FixMode::Type ? "btnFixType"
                                                       : "btnFixAll"));
    }
    static int levelCount(const UndoHistory* h, const char* name) {
        int n = 0;
        for (const UndoLevel* l = h->undoChain; l; l = l->next)
            n += l->name && std::strcmp(l->name, name) == 0;
        return n;
    }

    cConsoleCapture console;
    std::unique_ptr<cMainWindow> window;
};

} // namespace mapcheck
