/*
 * Tests the destination chooser that "Tie to entity" opens when the selected brushes belong to
 * more than one entity, and the entity help window, on the sample map window. The fixture's tie()
 * selects the brushes of the given entities, takes a world dump, triggers the ToolsToEntity action
 * and returns the chooser the window holds. rows() and clickRow() then drive the chooser's list
 * with the mouse, and levels() counts the undo chain. Undo is checked by comparing Map_DumpWorld
 * output before and after. Prompts are answered by a cPromptScript whose answers are queued, in
 * order, before the command asks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "SampleWindowFixture.h"
#include "UrlCapture.h"
#include "core/Prompt.h"
#include "dialogs/editing/EntityHelpDialog.h"
#include "dialogs/editing/EntityListDialog.h"
#include "dialogs/editing/ObjectPropertiesDialog.h"
#include "document/MapWorld.h"
#include "document/UndoHistory.h"
#include "document/WorldDump.h"
#include "map/MapBrush.h"
#include "map/ObjectRecords.h"
#include "ui_EntityHelpDialog.h"
#include "ui_EntityListDialog.h"

namespace {

class EntityChooserTest : public cSampleWindowFixture {
protected:
    // The default solid class is set so the command has a class to make; one test clears it again
    // to reach the "no solid entities" message.
    void SetUp() override {
        cSampleWindowFixture::SetUp();
        // An assert here ends SetUp before the next line could dereference a null game config.
        ASSERT_NE(child->document->gameConfig, nullptr);
        child->document->gameConfig->DefaultSolidClass = QStringLiteral("func_group");
    }
    // Returns the first entity in the world's list whose class matches exactly and
    // case-sensitively, or nullptr when none does.
    EntityRecord* entity(const char* classname) const {
        for (EntityRecord* e = world->entities; e; e = e->next)
            if (qstrcmp(e->classname, classname) == 0) return e;
        return nullptr;
    }
    // Selects the brushes of the entities (and nothing else) and runs "Tie to entity".
    cEntityListDialog* tie(std::initializer_list<EntityRecord*> owners) {
        // The selection list is newest first: the first owner's brushes are selected last.
        Map_SelectNone(world);
        // Walking the owners in reverse selects the first owner's brushes last, which puts them at
        // the head of the newest-first selection.
        const std::vector<EntityRecord*> list(owners);
        for (auto e = list.rbegin(); e != list.rend(); ++e)
            for (BrushRecord* b = (*e)->firstBrush; b; b = b->next)
                Map_SelectObject(world, b);
        // The dump is taken after the selection and before the command, so an undo of the command
        // must restore the selection as well.
        selectedDump = Map_DumpWorld(world);
        QAction* command = Window_Action(*window, "ToolsToEntity");
        // EXPECT rather than ASSERT because the helper returns a value; with no action the
        // window's current chooser pointer is returned unchanged.
        EXPECT_NE(command, nullptr);
        if (command) command->trigger();
        return window->entityListDialog;
    }
    // The map as the command found it.
    QByteArray selectedDump;
    QListWidget* rows() const { return window->entityListDialog->ui->lstEntities; }
    void clickRow(int row, bool twice = false) {
        QListWidget* list = rows();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // A single click goes through QTest; a double click is built from raw events so the
        // viewport gets the full press, release, double-click, release sequence.
        if (!twice) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            return;
        }
        const QPoint global = list->viewport()->mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // Release events carry no held buttons, while press and double-click events carry the
            // left button as held.
            QMouseEvent event(type, at, global, Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &event);
        }
    }
    // Counts every level in the undo chain from the newest, so a test can check that a command
    // adds exactly one.
    int levels() const {
        int n = 0;
        for (const UndoLevel* l = child->document->undo->undoChain; l; l = l->next)
            ++n;
        return n;
    }
};

TEST_F(EntityChooserTest, BrushesOfTwoEntitiesOpenTheChooserBesideTheProperties) {
    EXPECT_EQ(Window_Action(*window, "ToolsToEntity")->shortcut(), QKeySequence("Ctrl+T"));
    EntityRecord* door = entity("func_door");
    EntityRecord* trigger = entity("trigger_multiple");
    // The door is the first owner, so its brushes are selected last, and it is listed in row 0 and
    // made the current row.
    cEntityListDialog* chooser = tie({door, trigger});
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->windowTitle(), "Select the Destination");
    EXPECT_EQ(chooser->size(), QSize(281, 173));
    ASSERT_EQ(rows()->count(), 2);
    EXPECT_EQ(rows()->item(0)->text(), "func_door");
    EXPECT_EQ(rows()->item(1)->text(), "trigger_multiple");
    EXPECT_EQ(rows()->currentRow(), 0);
    cObjectPropertiesDialog* properties = window->objectPropertiesDialog;
    EXPECT_TRUE(properties->isVisible());
    // The chooser's left edge sits where the properties dialog's frame ends: frame x plus the
    // dialog's width.
    EXPECT_EQ(chooser->x(), properties->frameGeometry().x() + properties->width());
    // A second add of a listed entity adds nothing.
    chooser->addEntity("func_door", door);
    EXPECT_EQ(rows()->count(), 2);
    // The properties dialog follows the chosen row.
    clickRow(1);
    EXPECT_EQ(properties->head(), trigger);
    EXPECT_EQ(properties->pageMode(), 3);
    clickRow(0);
    EXPECT_EQ(properties->head(), door);
    // Cancel: the dialog shows the selection again (brushes whose entities are not selected).
    QTest::mouseClick(chooser->ui->buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(properties->pageMode(), 2);
    // Cancelling leaves the undo history without a newest level, so neither opening the chooser
    // nor browsing its rows records a change.
    EXPECT_EQ(Undo_NewestLevel(child->document->undo), nullptr);
}

TEST_F(EntityChooserTest, DoubleClickKeepsTheEntityAsOkDoes) {
    EntityRecord* door = entity("func_door");
    EntityRecord* trigger = entity("trigger_multiple");
    const int levelsBefore = levels();
    QList<QByteArray> results;
    // The OK path runs first and the double-click path second; each one is undone before the next,
    // and the two resulting dumps must be equal.
    for (bool doubleClick : {false, true}) {
        ASSERT_NE(tie({door, trigger}), nullptr);
        const QByteArray before = selectedDump;
        if (doubleClick) {
            clickRow(1, true);
        } else {
            clickRow(1);
            QTest::mouseClick(window->entityListDialog->ui->buttonBox->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        }
        EXPECT_FALSE(window->entityListDialog->isVisible()) << doubleClick;
        // Row 1 is the trigger, so every brush of the door moves to it and the door entity is
        // removed.
        EXPECT_EQ(entity("func_door"), nullptr) << doubleClick; // left without brushes
        EXPECT_EQ(levels(), levelsBefore + 1) << doubleClick;
        for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext)
            EXPECT_EQ(b->entity, trigger);
        results.append(Map_DumpWorld(world));
        window->cmdEditUndo();
        EXPECT_EQ(Map_DumpWorld(world).toStdString(), before.toStdString()) << doubleClick;
        // After the undo the records are looked up again by class rather than reused for the next
        // round.
        door = entity("func_door");
        trigger = entity("trigger_multiple");
        ASSERT_NE(door, nullptr);
    }
    EXPECT_EQ(results[0], results[1]);
}

// The chooser is modeless: entities may go while it is open. Rows are looked up on use, so a gone
// entity's row is dropped and no freed record is read (AddressSanitizer watches).
TEST_F(EntityChooserTest, AnEntityGoneWhileOpenDropsItsRow) {
    EntityRecord* trigger = entity("trigger_multiple");
    // A new entity for one world brush, one undo level.
    Map_SelectNone(world);
    // Selects the first brush of the head of the entity list, then ties it alone to a new
    // func_group entity, which is appended at the tail.
    Map_SelectObject(world, world->entities->firstBrush);
    window->tieClassName = QStringLiteral("func_group");
    window->tieToEntity(nullptr, false);
    EntityRecord* made = world->entitiesTail;
    ASSERT_NE(made, trigger);
    ASSERT_NE(made->firstBrush, nullptr);
    ASSERT_NE(tie({made, trigger}), nullptr);
    ASSERT_EQ(rows()->count(), 2);
    // After this undo the new entity's row stays listed until the rows are clicked; each click
    // looks its row up again and drops it when the entity is gone.
    window->cmdEditUndo(); // frees the new entity
    clickRow(1);
    clickRow(0);
    EXPECT_EQ(rows()->count(), 1);
    EXPECT_EQ(rows()->item(0)->text(), "trigger_multiple");
    // The one row left maps to the trigger record, not to a stale one.
    EXPECT_EQ(window->entityListDialog->entityAt(0), trigger);
    // The chooser goes with its document.
    cPromptScript script;
    // The prompt raised by closing the document is answered No; the close must still succeed and
    // clear the window's chooser pointer.
    script.answerButton(PromptButton::No);
    EXPECT_TRUE(window->closeDocument(child->document));
    EXPECT_EQ(window->entityListDialog, nullptr);
}

TEST_F(EntityChooserTest, OneOwningEntityAsksAndAPointEntityIsLeftOut) {
    EntityRecord* door = entity("func_door");
    EntityRecord* light = entity("light");
    cPromptScript script;
    // The first answer clears the point entity from the selection; the second cancels at the
    // question about the single owning entity, so no chooser opens and no class is stored.
    script.answerButton(PromptButton::Yes); // deselect the point entity
    script.answerButton(PromptButton::Cancel);
    Map_SelectNone(world);
    Map_SelectObject(world, light);
    for (BrushRecord* b = door->firstBrush; b; b = b->next)
        Map_SelectObject(world, b);
    Window_Action(*window, "ToolsToEntity")->trigger();
    ASSERT_EQ(script.asked.size(), 2);
    EXPECT_TRUE(script.asked[0].text.startsWith("There are 1 point entities selected."));
    EXPECT_TRUE(script.asked[1].text.startsWith("You have selected an existing entity (a 'func_door')."));
    EXPECT_FALSE(light->flags & EntityFlag::Selected);
    EXPECT_EQ(window->entityListDialog, nullptr);
    EXPECT_TRUE(window->tieClassName.isEmpty());
    // Nothing selected, then no class to make.
    Map_SelectNone(world);
    Window_Action(*window, "ToolsToEntity")->trigger();
    ASSERT_EQ(script.asked.size(), 3);
    EXPECT_EQ(script.asked[2].text, "There are no eligible selected objects.");
    // With no default solid class the command fails before looking at the selection, with its own
    // message.
    child->document->gameConfig->DefaultSolidClass.clear();
    Window_Action(*window, "ToolsToEntity")->trigger();
    ASSERT_EQ(script.asked.size(), 4);
    EXPECT_EQ(script.asked[3].text,
              "There are no solid entities in current game data!\nTieToEntity function is not available.");
}

TEST_F(EntityChooserTest, HelpWindowOpensLinksOutsideAndKeepsItsFirstPlace) {
    // Captures URLs opened outside the application, so the link click can be checked without
    // launching anything.
    cUrlCapture urls;
    App_ShowEntityHelp(
        QStringLiteral("<h1>light</h1><p>See <a href=\"https://example.org/light\">the page</a>.</p>"));
    cEntityHelpDialog* help = window->entityHelpDialog;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Entity Help");
    EXPECT_EQ(help->size(), QSize(361, 381));
    // The help window opens at the main window's left edge, two menu-bar heights below its top.
    EXPECT_EQ(help->pos(),
              QPoint(window->geometry().left(), window->geometry().top() + 2 * window->menuBar()->height()));
    QTextBrowser* text = help->ui->txtHelp;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QTextCursor link = text->document()->find(QStringLiteral("the page"));
    ASSERT_FALSE(link.isNull());
    // The cursor is moved two characters into the link text so that its rectangle, and therefore
    // the click, falls inside the anchor.
    link.setPosition(link.selectionStart() + 2);
    const QPoint at = text->cursorRect(link).center();
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0], QUrl("https://example.org/light"));
    EXPECT_TRUE(text->toPlainText().startsWith("light")); // the browser did not follow the link
    // Moved by the user, it stays there for the next text.
    help->move(help->pos() + QPoint(40, 30));
    const QPoint moved = help->pos();
    App_ShowEntityHelp(QStringLiteral("<h1>door</h1>"));
    EXPECT_EQ(help->pos(), moved);
    // The same dialog object is reused for the new text rather than a new one being created.
    EXPECT_EQ(window->entityHelpDialog, help);
    EXPECT_TRUE(text->toPlainText().startsWith("door"));
}

} // namespace
