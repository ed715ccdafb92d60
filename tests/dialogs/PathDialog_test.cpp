/*
 * Tests the path properties dialog by running the main window's Edit Path Properties command with
 * a callback that plays the user. The fixture builds two paths and selects a node of the first,
 * which is the one the command edits. Each test then checks the stored path, the newest undo level
 * and the dump difference from before. After a stored edit, the test undoes it and re-selects the
 * node, so every case in a table starts from the same map.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "PathFixture.h"
#include "dialogs/application/PathDialog.h"

namespace {

class PathDialogTest : public cPathFixture {
protected:
    // "train" is the path under edit, with a node selected so the command has a target; "other"
    // exists only so that a clashing name can be typed.
    void SetUp() override {
        cPathFixture::SetUp();
        edited = path("train", 3, PathType::PingPong);
        path("other", 2, PathType::OneWay, 0, 256);
        select({nodeAt(edited, 1)});
    }
    // Edit Path Properties with the fill standing in for the user; OK (or Cancel) afterwards.
    void edit(const std::function<void(cPathDialog*)>& fill, bool accept = true) {
        // The answer is armed before the command runs, so it catches the dialog as it opens, runs
        // fill on it and then closes it with OK or Cancel; the ASSERT inside the lambda ends only
        // the lambda.
        cDialogAnswer answer(
            [&](QDialog* d) {
                auto* dialog = qobject_cast<cPathDialog*>(d);
                ASSERT_NE(dialog, nullptr);
                fill(dialog);
            },
            accept);
        window->cmdEditPathProperties();
        // Without this check, a command that opened no dialog would pass every expectation in fill
        // unseen.
        EXPECT_TRUE(answer.answered);
    }
    static QPushButton* ok(cPathDialog* d) { return d->buttonBox->button(QDialogButtonBox::Ok); }
    PathRecord* edited = nullptr;
};

// An OK with nothing changed still records an "Edit Path" level, yet the map must be exactly as it
// was.
TEST_F(PathDialogTest, LoadsThePathAndAnUnchangedOkKeepsIt) {
    const std::string before = dump();
    edit([](cPathDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Path Properties");
        EXPECT_EQ(d->size(), QSize(431, 187));
        EXPECT_EQ(d->txtName->text(), "train");
        EXPECT_EQ(d->cbClass->currentText(), "path_corner");
        EXPECT_GE(d->cbClass->currentIndex(), 0) << "the listed class is selected";
        EXPECT_TRUE(d->rbPingPong->isChecked());
        EXPECT_TRUE(ok(d)->isEnabled());
    });
    EXPECT_EQ(newestLevel(), "Edit Path");
    EXPECT_EQ(differenceFrom(before), "");
}

// Each case types into the dialog, presses OK and tells what must hold.
TEST_F(PathDialogTest, NameAndClassRules) {
    // storedName doubles as the verdict: empty means the edit is refused and the answer then
    // cancels the dialog.
    struct Case {
        const char* name;
        QString typedName;
        QString typedClass; // empty: left alone
        QString warning;    // the box OK raises, empty when none
        bool okEnabled;
        QByteArray storedName; // Windows-1251 bytes after OK; empty when refused
        QByteArray storedClass;
    };
    const Case cases[] = {
        {"another path's name",
         "other",
         {},
         "Path name is not unique: \"other\"!\nPlease specify another path name.",
         true,
         {},
         {}},
        {"blanks only", "   ", {}, {}, false, {}, {}},
        {"blank class", "tram", " ", {}, false, {}, {}},
        {"unique name trimmed", "  tram ", {}, {}, true, "tram", "path_corner"},
        {"class typed by hand", "tram", "func_mover_path", {}, true, "tram", "func_mover_path"},
        {"Cyrillic name", QStringLiteral("Путь"), {}, {}, true, "\xcf\xf3\xf2\xfc", "path_corner"},
        {"name outside Windows-1251",
         QStringLiteral("路径"),
         {},
         QStringLiteral("\"路径\" holds characters a map cannot store."),
         true,
         {},
         {}},
        {"class outside Windows-1251",
         "tram",
         QStringLiteral("путь_路"),
         QStringLiteral("\"путь_路\" holds characters a map cannot store."),
         true,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = dump();
        const std::string level = newestLevel();
        // stored picks both how the dialog is closed (OK or Cancel) and which name the path is
        // looked up by afterwards.
        const bool stored = !c.storedName.isEmpty();
        // Collects every message box raised while it lives, so a case can count its warnings.
        cPromptScript prompts;
        edit(
            [&](cPathDialog* d) {
                type(d->txtName, c.typedName);
                if (!c.typedClass.isEmpty()) type(d->cbClass->lineEdit(), c.typedClass);
                EXPECT_EQ(ok(d)->isEnabled(), c.okEnabled);
                // With OK disabled there is nothing to press, and the answer's Cancel closes the
                // dialog.
                if (!c.okEnabled) return;
                Widget_Click(ok(d));
                EXPECT_EQ(d->isVisible(), !stored) << "a refused OK keeps the dialog open";
            },
            stored);
        // Accepted cases must raise no prompt and refused ones exactly one, the case's warning.
        ASSERT_EQ(prompts.asked.size(), c.warning.isEmpty() ? 0 : 1);
        if (!c.warning.isEmpty()) {
            EXPECT_EQ(prompts.asked[0].text, c.warning);
        }
        // A stored edit renames the path, so it is found by its new name; a refused one leaves
        // "train".
        PathRecord* p = findPath(stored ? c.storedName.constData() : "train");
        ASSERT_NE(p, nullptr);
        if (stored) {
            EXPECT_EQ(QByteArray(p->className), c.storedClass);
            EXPECT_EQ(newestLevel(), "Edit Path");
            // Undoing the level is what brings the dump back to before for the next check.
            undo();
        } else {
            EXPECT_EQ(newestLevel(), level) << "Cancel records nothing";
        }
        EXPECT_EQ(differenceFrom(before), "");
        // The next case needs a node of "train" selected, whatever the undo or dialog left
        // selected.
        select({nodeAt(findPath("train"), 1)});
    }
}

TEST_F(PathDialogTest, DirectionsAreStoredAsTheirNumbers) {
    // Each row pairs a radio button, as a member pointer into the generated form, with the number
    // the path must then hold.
    const std::pair<QRadioButton * Ui_cPathDialog::*, int32_t> cases[] = {
        {&Ui_cPathDialog::rbOneWay, PathType::OneWay},
        {&Ui_cPathDialog::rbCircular, PathType::Circular},
        {&Ui_cPathDialog::rbPingPong, PathType::PingPong},
    };
    for (const auto& [button, type] : cases) {
        SCOPED_TRACE(type);
        // The button is copied into its own capture because a structured binding cannot be
        // captured directly before C++20.
        edit([button = button](cPathDialog* d) { Widget_Click(d->*button); });
        EXPECT_EQ(findPath("train")->type, type);
        select({nodeAt(findPath("train"), 1)});
    }
}

} // namespace
