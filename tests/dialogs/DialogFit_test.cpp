// Every dialog shows all of its controls at the size it opens with, at the normal font and at 125 %,
// in English and in the shipped Russian: no control sticks out of the dialog or out of the box that
// holds it, none lies over another, and no button, label or group title is squeezed below the size
// its text needs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTranslator>
#include <functional>

#include "LayoutFaults.h"
#include "SampleWindowFixture.h"
#include "dialogs/application/AboutDialog.h"
#include "dialogs/application/AdvertisementDialog.h"
#include "dialogs/application/ArchDialog.h"
#include "dialogs/application/CheckOptionsDialog.h"
#include "dialogs/application/DefaultRoomDialog.h"
#include "dialogs/application/EditGameCfgDialog.h"
#include "dialogs/application/EditRunCfgDialog.h"
#include "dialogs/application/GotoBrushDialog.h"
#include "dialogs/application/GotoCoordsDialog.h"
#include "dialogs/application/MessageDialog.h"
#include "dialogs/application/NewPatchDialog.h"
#include "dialogs/application/PasteSpecialDialog.h"
#include "dialogs/application/PathDialog.h"
#include "dialogs/application/PathNodeDialog.h"
#include "dialogs/application/PreferencesDialog.h"
#include "dialogs/application/RandomPatchDialog.h"
#include "dialogs/application/RunMapDialog.h"
#include "dialogs/application/RunMapOutput.h"
#include "dialogs/application/ScaleVertexDialog.h"
#include "dialogs/application/SelectGameCfgDialog.h"
#include "dialogs/application/TransformDialog.h"
#include "dialogs/application/UpdateCheckDialog.h"
#include "dialogs/application/WaitDialog.h"
#include "dialogs/editing/EditGroupsDialog.h"
#include "dialogs/editing/EntityHelpDialog.h"
#include "dialogs/editing/EntityListDialog.h"
#include "dialogs/editing/EntityReportDialog.h"
#include "dialogs/editing/FacePropertiesDialog.h"
#include "dialogs/editing/MapCheckDialog.h"
#include "dialogs/editing/MapInfoDialog.h"
#include "dialogs/editing/NewKeyvalueDialog.h"
#include "dialogs/editing/ObjectPropertiesDialog.h"
#include "dialogs/editing/ShaderEditDialog.h"
#include "dialogs/editing/TextureBrowserDialog.h"
#include "dialogs/editing/TextureFitDialog.h"
#include "dialogs/editing/TextureReplaceDialog.h"
#include "document/MapWorld.h"
#include "gamedata/GameConfig.h"
#include "gamedata/MapProfile.h"

namespace {

// The fixture supplies the program's window and a child holding the open sample map, which the
// tests below pass on as `window.get()` and `child->document`.
class DialogFitTest : public cSampleWindowFixture {};

// What the dialogs are made for: the program's window and its open map.
struct Context {
    cMainWindow* window;
    MapDocument* document;
};

// One row of the table: a name used in failure messages, a maker returning a new dialog that the
// caller then owns, and an optional step. That step runs after the dialog is shown and events are
// processed, but before its layout is judged.
struct DialogCase {
    const char* name;
    std::function<QDialog*(const Context&)> make;
    // What the program does with the dialog once shown.
    std::function<void(QDialog*, const Context&)> shown = nullptr;
};

// Surface Properties as the program opens it: shown, then bound to the map, which places the flags
// the plugin named (for the window's own dialog) beside the pages.
QDialog* makeFaceProperties(const Context& t) {
    auto* dialog = new cFacePropertiesDialog(t.window);
    // `names` holds the flag names that the window's own face dialog keeps for the current
    // profile. When it is null, both loops stop at once and no name is set.
    const MapProfileRecord* profile = GameCfg_CurrentProfile();
    const auto* names = t.window->faceDialog.flagNames(QByteArray(profile->name));
    // Bits run from 0 up to the dialog's count for each kind. A bit whose name is empty is
    // skipped, so only named bits reach the dialog.
    for (int32_t bit = 0; names && bit < cFacePropertiesDialog::kSurfaceFlagCount; ++bit)
        if (!names->surface[size_t(bit)].isEmpty())
            dialog->setSurfaceFlagName(profile->name, names->surface[size_t(bit)].constData(), bit);
    for (int32_t bit = 0; names && bit < cFacePropertiesDialog::kContentFlagCount; ++bit)
        if (!names->content[size_t(bit)].isEmpty())
            dialog->setContentFlagName(profile->name, names->content[size_t(bit)].constData(), bit);
    // Returned unshown and unbound; `bindFaceProperties` binds the map after the show, as the
    // row's shown step.
    return dialog;
}

void bindFaceProperties(QDialog* dialog, const Context& t) {
    // The cast holds only because this step is paired with `makeFaceProperties` in the table.
    auto* face = static_cast<cFacePropertiesDialog*>(dialog);
    face->setTarget(Map_Handle(t.document->world));
    // Checked so that the layout judged next includes the second flags group beside the pages.
    EXPECT_TRUE(face->findChild<QWidget*>(QStringLiteral("groupFlags2"))->isVisible());
}

// The other mode by its button, after the dialog made room for its texts in the first.
void toggleRunMapMode(QDialog* dialog, const Context&) {
    // Clicking the button switches mode, and the event pass lets the resulting relayout finish
    // before the faults are gathered.
    dialog->findChild<QPushButton*>(QStringLiteral("btnExpert"))->click();
    QApplication::processEvents();
}

// These are at file scope, so the pointers handed to the PasteSpecial dialog stay valid for the
// dialog's whole life.
const float kMins[3] = {-64, -64, 0};
const float kMaxs[3] = {64, 64, 128};

// Each row is made, shown and judged twice in each language, once at the normal font and once at
// 125 %.
const DialogCase kDialogs[] = {
    {"About", [](const Context&) -> QDialog* { return new cAboutDialog(); }},
    {"Arch", [](const Context&) -> QDialog* { return new cArchDialog(); }},
    {"CheckOptions",
     [](const Context&) -> QDialog* {
         return new cCheckOptionsDialog(QStringLiteral("Options"), QStringLiteral("Choose what to keep"),
                                        {QStringLiteral("First choice"), QStringLiteral("Second choice")}, 1);
     }},
    {"DefaultRoom",
     [](const Context&) -> QDialog* { return new cDefaultRoomDialog(GameCfg_CurrentProfile()); }},
    {"EditGameCfg",
     [](const Context& t) -> QDialog* { return new cEditGameCfgDialog(&t.window->gameConfigs, t.window); }},
    {"EditRunCfg",
     [](const Context& t) -> QDialog* {
         static RunConfigList configs; // the dialog edits the list it is given and outlives this call
         return new cEditRunCfgDialog(0, configs, t.window);
     }},
    {"GotoBrush", [](const Context&) -> QDialog* { return new cGotoBrushDialog(); }},
    {"GotoCoords", [](const Context&) -> QDialog* { return new cGotoCoordsDialog(); }},
    {"Message",
     [](const Context& t) -> QDialog* {
         return new cMessageDialog(QStringLiteral("Commands"), QStringLiteral("<p>Text</p>"), t.window);
     }},
    {"NewPatch", [](const Context&) -> QDialog* { return new cNewPatchDialog(); }},
    {"PasteSpecial",
     [](const Context& t) -> QDialog* { return new cPasteSpecialDialog(t.window, kMins, kMaxs); }},
    {"Path", [](const Context& t) -> QDialog* { return new cPathDialog(t.document, t.window); }},
    {"PathNode", [](const Context& t) -> QDialog* { return new cPathNodeDialog(t.document, t.window); }},
    {"Preferences", [](const Context& t) -> QDialog* { return new cPreferencesDialog(0, t.window); }},
    {"RandomPatch", [](const Context&) -> QDialog* { return new cRandomPatchDialog(); }},
    {"RunMap", [](const Context& t) -> QDialog* { return new cRunMapDialog(t.window); }},
    {"RunMap expert",
     [](const Context& t) -> QDialog* {
         auto* dialog = new cRunMapDialog(t.window);
         // Set before the show, so the dialog opens in expert mode. The rows "by its button"
         // instead open in one mode and switch only after showing.
         dialog->setExpertMode(true);
         return dialog;
     }},
    {"RunMap expert by its button", [](const Context& t) -> QDialog* { return new cRunMapDialog(t.window); },
     toggleRunMapMode},
    {"RunMap normal by its button",
     [](const Context& t) -> QDialog* {
         // Opens in expert mode so that its button takes it to normal mode after the show.
         auto* dialog = new cRunMapDialog(t.window);
         dialog->setExpertMode(true);
         return dialog;
     },
     toggleRunMapMode},
    {"RunMapOutput", [](const Context& t) -> QDialog* { return new cRunMapOutput(t.window); }},
    {"ScaleVertex",
     [](const Context& t) -> QDialog* { return new cScaleVertexDialog([] { return nullptr; }, t.window); }},
    {"SelectGameCfg", [](const Context&) -> QDialog* { return new cSelectGameCfgDialog(); }},
    {"Transform", [](const Context&) -> QDialog* { return new cTransformDialog(); }},
    {"UpdateCheck",
     [](const Context& t) -> QDialog* {
         return new cUpdateCheckDialog(false, QStringLiteral("1.1.100"), t.window);
     }},
    {"Wait", [](const Context&) -> QDialog* { return new cWaitDialog(QStringLiteral("Loading")); }},
    {"EditGroups",
     [](const Context& t) -> QDialog* { return new cEditGroupsDialog(0, t.document->world, t.window); }},
    {"EntityHelp", [](const Context& t) -> QDialog* { return new cEntityHelpDialog(t.window); }},
    {"EntityList", [](const Context& t) -> QDialog* { return new cEntityListDialog(t.window); }},
    {"EntityReport",
     [](const Context& t) -> QDialog* { return new cEntityReportDialog(t.document, t.window); }},
    {"FaceProperties", makeFaceProperties, bindFaceProperties},
    {"MapCheck", [](const Context& t) -> QDialog* { return new cMapCheckDialog(t.document, t.window); }},
    {"MapInfo",
     [](const Context& t) -> QDialog* {
         return new cMapInfoDialog(t.document->gameConfig, Map_Handle(t.document->world), t.window);
     }},
    {"NewKeyvalue", [](const Context& t) -> QDialog* { return new cNewKeyvalueDialog(t.window); }},
    {"ObjectProperties", [](const Context& t) -> QDialog* { return new cObjectPropertiesDialog(t.window); }},
    {"ShaderEdit", [](const Context& t) -> QDialog* { return new cShaderEditDialog(t.window); }},
    {"TextureBrowser", [](const Context& t) -> QDialog* { return new cTextureBrowserDialog(t.window); }},
    {"TextureFit", [](const Context& t) -> QDialog* { return new cTextureFitDialog(1, 1, true, t.window); }},
    {"TextureReplace", [](const Context&) -> QDialog* { return new cTextureReplaceDialog(); }},
};

// Every dialog of the table at the normal font and at 125 %, made new for each (at its first size).
void expectEveryDialogFits(const Context& context, const char* language) {
    // Kept so that both scales derive from the same size and the application font can be restored
    // at the end. Without the restore, later tests would run at 125 %.
    const QFont normal = QApplication::font();
    for (const qreal scale : {1.0, 1.25}) {
        QFont font = normal;
        // For example, a 9 pt font becomes 11.25 pt on the second pass.
        font.setPointSizeF(normal.pointSizeF() * scale);
        QApplication::setFont(font);
        for (const DialogCase& c : kDialogs) {
            // A new dialog on each pass, so it is laid out at its first size under the font just
            // set. The `unique_ptr` deletes it at the end of the pass.
            std::unique_ptr<QDialog> dialog(c.make(context));
            ASSERT_NE(dialog, nullptr) << c.name;
            dialog->show();
            // Lets the show's layout and polish complete before the shown step and the check.
            QApplication::processEvents();
            if (c.shown) c.shown(dialog.get(), context);
            // An empty list from `layoutfaults::everyPageFaults` means the dialog passes.
            const QStringList faults = layoutfaults::everyPageFaults(dialog.get());
            // The message gives the dialog's name, the language, the scale as a percentage and the
            // size actually shown, followed by each fault on its own indented line.
            EXPECT_TRUE(faults.isEmpty())
                << c.name << " in " << language << " at " << scale * 100 << " %, " << dialog->width() << "x"
                << dialog->height() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
            dialog->hide();
        }
    }
    // Restored once both scales have run, so the next test starts at the font it had before.
    QApplication::setFont(normal);
}

} // namespace

TEST_F(DialogFitTest, EveryDialogShowsAllItsControlsAtNormalAndLargeFont) {
    // No translator is installed here, so the dialogs show their source texts; "English" is only
    // the label in messages.
    expectEveryDialogFits({window.get(), child->document}, "English");
}

TEST_F(DialogFitTest, EveryDialogShowsAllItsControlsInRussian) {
    QTranslator russian;
    // The path is fixed at build time from `ZARV_BIN_DIR`; if the load fails, the test stops
    // before anything is installed.
    ASSERT_TRUE(russian.load(QStringLiteral(ZARV_BIN_DIR "/local/zarv_ru.qm")));
    // Installed for the whole run, so every dialog made in the table is translated as it is built.
    QCoreApplication::installTranslator(&russian);
    expectEveryDialogFits({window.get(), child->document}, "Russian");
    // Removed before the stack translator goes away, and it runs even when a check inside failed,
    // because those failures return only from the helper.
    QCoreApplication::removeTranslator(&russian);
}
