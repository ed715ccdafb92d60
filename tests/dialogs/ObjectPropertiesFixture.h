// The program's window with a class of every key type, the object properties dialog over it, and
// helpers that drive the dialog with real events.
#pragma once

#include "WidgetInput.h"
#include "dialogs/editing/ObjectPropertiesDialog.h"
#include <cmath>
#include <functional>
#include <vector>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include "../mainwindow/WindowFixture.h"
#include "ConsoleCapture.h"
#include "DialogAnswer.h"
#include "dialogs/application/CustomAngleBox.h"
#include "dialogs/application/NamedDialogs.h"
#include "dialogs/editing/TextureBrowserDialog.h"
#include "gamedata/TextureLists.h"
#include "document/SelectionSummary.h"
#include "document/MapDocument.h"
#include "document/MapSelection.h"
#include "document/MapWorld.h"
#include "document/UndoHistory.h"
#include "document/VisGroup.h"
#include "document/WorldDump.h"
#include "gamedata/EntityClass.h"
#include "gamedata/GameConfig.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "views/ChildWindow.h"

// A class with a key of every type the editors tell apart; a model the compiler merges and a
// decal give the model and texture roles.
namespace objectprops {

inline const char* const kFgd = R"(
@SolidClass = worldspawn : "World" [
	message(string) : "Title"
	sky(sky) : "Sky"
]
@SolidClass = func_group : "Group" []
@PointClass size(-8 -8 -8, 8 8 8) = light : "Point <light>" [
	light(integer) : "Brightness" : "300" : "<default 300>"
	_color(color1) : "Colour"
	target(target_destination) : "Target"
	targetname(target_source) : "Name"
	style(choices) : "Style" : "0" = [
		0 : "Normal"
		1 : "Flicker"
	]
	spawnflags(flags) = [
		1 : "Linear" : 0
		32 : "Five" : 0
		8388608 : "Top" : 0
		16777216 : "Hidden" : 0
	]
]
@PointClass size(-8 -8 -8, 8 8 8) = info_target : "Target" [
	targetname(target_source) : "Name"
	angle(angle) : "Yaw"
]
@PointClass size(-16 -16 -24, 16 16 32) = info_player_start : "Start, a box of its own size" []
@PointClass size(-8 -8 -8, 8 8 8) = info_notnull : "Nothing" [
	speed(float) : "Speed" : "10"
]
@PointClass size(-8 -8 -8, 8 8 8) = target_speaker : "Speaker" [
	noise(sound) : "Sound"
	_light(color255) : "Glow"
	origin(origin) : "Origin"
	offset(vector) : "Offset"
	decal(decal) : "Decal"
	remap(shader) : "Remap"
]
@PointClass size(-8 -8 -8, 8 8 8) = misc_model : "Model the compiler merges" [
	model(studio) : "Model"
	angles(string) : "Pitch yaw roll"
	spawnflags(flags) = [
		2 : "Solid" : 0
	]
]
@PointClass size(-8 -8 -8, 8 8 8) = misc_decal : "Decal" [
	texture(texture) : "Texture"
	_color(color1) : "Colour"
	target(target_destination) : "Target"
]
)";

// The world's one brush, a floor under the entities: the writer always has a world block.
inline const char* const kWorldBrush = R"({
( -16 -16 0 ) ( -16 -16 -16 ) ( -16 528 -16 ) common/caulk 0 0 0 0.5 0.5 0 0 0
( 528 528 -16 ) ( 528 -16 -16 ) ( 528 -16 0 ) common/caulk 0 0 0 0.5 0.5 0 0 0
( 528 -16 -16 ) ( -16 -16 -16 ) ( -16 -16 0 ) common/caulk 0 0 0 0.5 0.5 0 0 0
( -16 528 0 ) ( -16 528 -16 ) ( 528 528 -16 ) common/caulk 0 0 0 0.5 0.5 0 0 0
( -16 528 -16 ) ( -16 -16 -16 ) ( 528 -16 -16 ) common/caulk 0 0 0 0.5 0.5 0 0 0
( 528 -16 0 ) ( -16 -16 0 ) ( -16 528 0 ) common/caulk 0 0 0 0.5 0.5 0 0 0
}
)";

// One brush of a door, 64 units wide and 128 high, for maps that give a door its brush.
inline constexpr const char* kDoorBrush = R"({
( 256 256 128 ) ( 256 256 0 ) ( 256 272 0 ) base_wall/metal 0 0 0 0.5 0.5 0 0 0
( 320 272 0 ) ( 320 256 0 ) ( 320 256 128 ) base_wall/metal 0 0 0 0.5 0.5 0 0 0
( 320 256 0 ) ( 256 256 0 ) ( 256 256 128 ) base_wall/metal 0 0 0 0.5 0.5 0 0 0
( 256 272 128 ) ( 256 272 0 ) ( 320 272 0 ) base_wall/metal 0 0 0 0.5 0.5 0 0 0
( 256 272 0 ) ( 256 256 0 ) ( 320 256 0 ) base_wall/metal 0 0 0 0.5 0.5 0 0 0
( 320 256 128 ) ( 256 256 128 ) ( 256 272 128 ) base_wall/metal 0 0 0 0.5 0.5 0 0 0
}
)";

inline const QByteArray kMap =
    QByteArray("{\n\"classname\" \"worldspawn\"\n\"message\" \"fixture\"\n") + kWorldBrush + R"(}
{
"classname" "light"
"origin" "0 0 64"
"light" "200"
"_color" "255 255 255"
"target" "a"
"spawnflags" "1"
"angle" "90"
}
{
"classname" "light"
"origin" "64 0 64"
"light" "200"
"target" "b"
"spawnflags" "3"
"angle" "-90"
}
{
"classname" "target_speaker"
"origin" "128 0 64"
"_light" "0 0 0 200"
"noise" "ambience/x.wav"
}
{
"classname" "info_target"
"origin" "192 0 64"
"targetname" "t1"
}
)";

// Real input events, sent straight to the widget.
inline void mouseClick(QWidget* widget, QPoint at = QPoint(-1, -1)) {
    if (at == QPoint(-1, -1)) at = widget->rect().center();
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

inline void keyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

inline void keyClicks(QWidget* widget, const QString& text) {
    for (QChar ch : text)
        keyClick(widget, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
}

template <class W> W* ctl(QWidget* dialog, const char* name) {
    W* found = dialog->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class ObjectPropertiesTest : public cWindowFixture {
protected:
    void SetUp() override {
        cWindowFixture::SetUp();
        writeFile("base/fixture.fgd", kFgd);
        writeFile("base/fixture.map", mapText);
        QString config = QStringLiteral("[Config0]\nTitle=Test\nEnabled=true\nMapProfile=kpQuake3\n"
                                        "GameBasedir=%1\nGameModdir=%2\n")
                             .arg(path("game/base"), path("game/mod"));
        const QStringList files = definitions();
        for (int i = 0; i < files.size(); ++i)
            config += QStringLiteral("GameData%1=%2\n").arg(i).arg(files[i]);
        writeFile("base/KDKGameCfg.ini", config.toUtf8());
        window = std::make_unique<cMainWindow>(WindowMode::Interactive);
        window->show();
        ASSERT_NE(window->openFile(path("base/fixture.map")), nullptr);
        child = window->activeChildWindow();
        ASSERT_NE(child, nullptr);
        world = child->document->world;
        dialog = window->objectPropertiesDialog;
        ASSERT_NE(dialog, nullptr);
        for (EntityRecord* e = world->entities; e; e = e->next)
            entities.append(e);
        ASSERT_GE(entities.size(), 2);
        if (mapText == kMap) {
            ASSERT_EQ(entities.size(), 5);
        }
        ASSERT_NE(entities[1]->handle->entityClass, nullptr) << "the definitions are not loaded";
        QApplication::processEvents();
    }
    void TearDown() override {
        window.reset();
        cWindowFixture::TearDown();
    }
    // The game's definitions files, as the configuration lists them (a class of a later file
    // outranks one of the same name before it).
    virtual QStringList definitions() { return {path("base/fixture.fgd")}; }

    // The shipped Quake III definitions.
    static QString shippedDefinitions() {
        return QDir::cleanPath(QStringLiteral(ZARV_TEST_DATA_DIR "/../../../samples/quake3/q3entities.fgd"));
    }
    // Selects one entity as a click does (a brush entity with its brushes) and opens the dialog by its
    // command, keys and values as text.
    void openWithBrushes(EntityRecord* e) {
        Map_SelectNone(world);
        Map_SelectObject(world, e);
        for (BrushRecord* b = e->firstBrush; b; b = b->next)
            Map_SelectObject(world, b);
        window->cmdEditProperties();
        activate();
        if (dialog->smartMode()) mouseClick(ctl<QPushButton>(dialog, "btnSmart"));
        ASSERT_FALSE(dialog->smartMode());
    }
    // Selects the entities (by index) and opens the dialog by its command, in raw or smart mode.
    void open(std::initializer_list<int> which, bool smart = false) {
        Map_SelectNone(world);
        for (int i : which)
            Map_SelectObject(world, entities[i]);
        window->cmdEditProperties();
        activate();
        if (dialog->smartMode() != smart) mouseClick(ctl<QPushButton>(dialog, "btnSmart"));
        ASSERT_EQ(dialog->smartMode(), smart);
    }
    // The dialog as the active window, waited for: the window system answers an activation late,
    // and a focus change or deactivation that comes in the middle of a step moves the focus
    // (ending a keystroke level, finishing a field) or, the program losing the focus after a
    // closed box, hides the dialog. After a box, and each time the dialog is opened.
    void activate() {
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    int rowOf(const QString& key) const {
        QTableWidget* t = ctl<QTableWidget>(dialog, "epairTable");
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->text() == key ||
                t->item(r, 0)->data(Qt::UserRole).toByteArray() == key.toLatin1())
                return r;
        return -1;
    }
    QString cell(const QString& key, int column = 1) const {
        const int r = rowOf(key);
        return r < 0 ? QStringLiteral("<none>")
                     : ctl<QTableWidget>(dialog, "epairTable")->item(r, column)->text();
    }
    // A class typed over the class box's text and taken with Return.
    void typeClass(const char* name) {
        QComboBox* combo = ctl<QComboBox>(dialog, "cbClassList");
        combo->lineEdit()->setFocus();
        combo->lineEdit()->selectAll();
        keyClicks(combo->lineEdit(), name);
        keyClick(combo->lineEdit(), Qt::Key_Return);
    }
    // A rename as a user makes it, on the key's own cell: a click, F2, the new name, Return.
    void renameRow(const QString& key, const QString& name) {
        QTableWidget* table = ctl<QTableWidget>(dialog, "epairTable");
        clickRow(key);
        keyClick(table, Qt::Key_F2);
        // The newest editor: one of an earlier rename may not be deleted yet (no event loop ran).
        const QList<QLineEdit*> editors = table->viewport()->findChildren<QLineEdit*>();
        ASSERT_FALSE(editors.isEmpty());
        QLineEdit* editor = editors.last();
        typeInto(editor, name);
        keyClick(editor, Qt::Key_Return);
        // The editor commits on a queued call, and a rename onto the origin or the flags fills the
        // table again on another: both have run before the next step.
        for (int pass = 0; pass < 2; ++pass)
            QApplication::processEvents();
    }
    void clickRow(const QString& key) {
        QTableWidget* t = ctl<QTableWidget>(dialog, "epairTable");
        const int r = rowOf(key);
        ASSERT_GE(r, 0) << key.toStdString();
        mouseClick(t->viewport(), t->visualItemRect(t->item(r, 0)).center());
        ASSERT_EQ(t->currentRow(), r);
    }
    static void typeInto(QWidget* box, const QString& text, bool clear = true) {
        box->setFocus();
        if (clear) keyClick(box, Qt::Key_A, Qt::ControlModifier), keyClick(box, Qt::Key_Delete);
        keyClicks(box, text);
    }
    const char* newest() const {
        const UndoLevel* l = Undo_NewestLevel(child->document->undo);
        return l ? l->name : "";
    }
    int levels() const {
        int n = 0;
        for (const UndoLevel* l = child->document->undo->undoChain; l; l = l->next)
            ++n;
        return n;
    }
    QByteArray key(int entity, const char* name) const {
        EPair* p = entities[entity]->handle->findKey(name);
        return p ? QByteArray(p->value) : QByteArray("<none>");
    }
    QByteArray dump() const { return Map_DumpWorld(world); }
    // One level of that name; undo gives the dump before and redo the dump after.
    void expectOneLevel(const QByteArray& before, int levelsBefore, const char* name) {
        const QByteArray after = dump();
        EXPECT_NE(after, before);
        EXPECT_EQ(levels(), levelsBefore + 1);
        EXPECT_STREQ(newest(), name);
        ASSERT_TRUE(Undo_StepUndo(child->document->undo));
        EXPECT_EQ(dump().toStdString(), before.toStdString());
        ASSERT_TRUE(Undo_StepRedo(child->document->undo));
        EXPECT_EQ(dump().toStdString(), after.toStdString());
    }
    void refresh() {
        // Entities are found again after an undo: records may be new.
        entities.clear();
        for (EntityRecord* e = world->entities; e; e = e->next)
            entities.append(e);
    }

    // The map SetUp opens: a test of another map sets it in its constructor.
    QByteArray mapText = kMap;

    cConsoleCapture console;
    std::unique_ptr<cMainWindow> window;
    cChildWindow* child = nullptr;
    MapWorld* world = nullptr;
    cObjectPropertiesDialog* dialog = nullptr;
    QList<EntityRecord*> entities;
};

} // namespace objectprops
