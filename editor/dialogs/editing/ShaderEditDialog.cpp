/*
 * Builds and runs a modal effect editor: a group combo and filterable tree of effects on the left,
 * and a preview canvas and a script editor on the right, each topped by a toolbar built from one
 * action table. Selecting a tree item loads that effect's script, or its kept edit, into the
 * editor. Typing marks the record as edited, and switching away stores the text in a name-keyed
 * map of edits. Build and check pass the text to the profile's plugin functions, which report
 * errors back into the editor through a callback. Saving writes one effect to its file, while
 * closing asks once about all kept edits and either writes them grouped by file or discards them;
 * each written file may then be added to the game configuration's package list.
 */
#include "dialogs/editing/ShaderEditDialog.h"

#include <QActionGroup>
#include <algorithm>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextCursor>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFileInfo>
#include <QMap>

#include "core/MainSettings.h"
#include "core/SysHost.h"
#include "core/FileLookup.h"
#include "dialogs/editing/NameFilter.h"
#include "dialogs/editing/ShaderEditCanvas.h"
#include "core/Prompt.h"
#include "core/System.h"
#include "core/FileWriteReport.h"
#include "core/WholeFileWriter.h"
#include "document/MapDocument.h"
#include "core/TextEncoding.h"
#include "dialogs/editing/ShaderEditScript.h"
#include "dialogs/editing/ShaderEditSupport.h"
#include "dialogs/editing/TextureListFill.h"
#include "gamedata/GameConfig.h"
#include "gamedata/MapProfile.h"
#include "gamedata/PluginInterface.h"
#include "gamedata/TextureManager.h"
#include "gamedata/TexturePackage.h"
#include "gamedata/TextureRecords.h"
#include "dialogs/application/DialogHost.h"
#include "gamedata/GameDataHost.h"
#include "dialogs/application/QCustomAction.h"
#include "views/ViewState.h"

using namespace ShaderEdit;

// Each row holds a label, an icon name, a slot, a toolbar mask and flags. Bit 1 of the mask puts
// the row on the preview bar and bit 2 on the script bar. A row with no label becomes a separator.
// As createToolBar and updateActions read the flags: 0x1 joins an exclusive group, 0x2 makes the
// action checkable, 0x4 starts it checked, 0x100 marks undo, 0x200 marks redo, 0x400 needs plugin
// functions and 0x800 needs a script path. For example, Plane (0x7) starts as the selected
// geometry, and Box (0x3) joins the same group unchecked.
const ShaderEditAction ShaderEditActionTable[kShaderEditActionCount] = {
    {QT_TRANSLATE_NOOP("QCustomAction", "Plane"), "sp_plane", SLOT(exec_on_changeGeom0()), 1, 0x7},
    {QT_TRANSLATE_NOOP("QCustomAction", "Box"), "sp_cube", SLOT(exec_on_changeGeom1()), 1, 0x3},
    {QT_TRANSLATE_NOOP("QCustomAction", "Cylinder"), "sp_cyl", SLOT(exec_on_changeGeom2()), 1, 0x3},
    {QT_TRANSLATE_NOOP("QCustomAction", "Sphere"), "sp_sph", SLOT(exec_on_changeGeom3()), 1, 0x3},
    {QT_TRANSLATE_NOOP("QCustomAction", "Teapot"), "sp_teap", SLOT(exec_on_changeGeom4()), 1, 0x3},
    {nullptr, nullptr, nullptr, 1, 0},
    {QT_TRANSLATE_NOOP("QCustomAction", "Show wireframe"), "sp_tris", SLOT(exec_on_toggleDrawTris()), 1, 0x2},
    {QT_TRANSLATE_NOOP("QCustomAction", "Show normals"), "sp_n", SLOT(exec_on_toggleDrawNormals()), 1, 0x2},
    {nullptr, nullptr, nullptr, 1, 0},
    {QT_TRANSLATE_NOOP("QCustomAction", "Auto-rotation"), "sp_ar", SLOT(exec_on_toggleAutoRotation()), 1,
     0x6},
    {QT_TRANSLATE_NOOP("QCustomAction", "Create default script for image"), "openi",
     SLOT(exec_on_load_image()), 2, 0x400},
    {QT_TRANSLATE_NOOP("QCustomAction", "Load script from a effect file"), "open",
     SLOT(exec_on_load_scriptfile()), 2, 0x400},
    {QT_TRANSLATE_NOOP("QCustomAction", "Save script to the current effect file"), "save",
     SLOT(exec_on_save_scriptfile()), 2, 0xC00},
    {QT_TRANSLATE_NOOP("QCustomAction", "Save script to a new effect file"), "save_new",
     SLOT(exec_on_saveas_scriptfile()), 2, 0x400},
    {nullptr, nullptr, nullptr, 2, 0},
    {QT_TRANSLATE_NOOP("QCustomAction", "Check script for errors"), "compile", SLOT(exec_on_compileScript()),
     2, 0x400},
    {QT_TRANSLATE_NOOP("QCustomAction", "Build script"), "build", SLOT(exec_on_buildScript()), 2, 0x400},
    {nullptr, nullptr, nullptr, 2, 0},
    {QT_TRANSLATE_NOOP("QCustomAction", "Undo"), "undo", SLOT(exec_on_undo()), 2, 0x100},
    {QT_TRANSLATE_NOOP("QCustomAction", "Redo"), "redo", SLOT(exec_on_redo()), 2, 0x200},
    {nullptr, nullptr, nullptr, 2, 0},
    {QT_TRANSLATE_NOOP("QCustomAction", "Toggle auto-indentation"), "indent",
     SLOT(exec_on_toggleAutoIndent()), 2, 0x406},
    {QT_TRANSLATE_NOOP("QCustomAction", "Toggle auto-completion"), "autocomp",
     SLOT(exec_on_toggleAutoComplete()), 2, 0x406},
    {nullptr, nullptr, nullptr, 2, 0},
    {QT_TRANSLATE_NOOP("QCustomAction", "Re-format script text"), "fmt", SLOT(exec_on_reformat()), 2, 0x400},
};

namespace {

// The table row's flags, kept on each action.
const char* const kRowFlags = "rowFlags";
// Reads back the flags that createToolBar stored on the action; an action without the property
// gives 0.
uint32_t rowFlags(const QAction* action) {
    return action->property(kRowFlags).toUInt();
}

// Passed to BuildSourceCode together with the dialog as context. Each reported error becomes a
// (line, message) entry on the editor, decoded from the local 8-bit encoding; a null context or
// message is dropped.
void reportBuildError(int32_t line, const char* message, void* context) {
    auto* dialog = static_cast<cShaderEditDialog*>(context);
    if (!dialog || !message) return;
    dialog->script->errors.append({line, QString::fromLocal8Bit(message)});
}

} // namespace

cShaderEditDialog::cShaderEditDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("cShaderEditDialog"));
    // Application-modal, so the rest of the program waits until the dialog is closed through
    // reject or closeEvent, both of which first resolve unsaved edits.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    // The horizontal splitter holds the effects box on the left and a vertical splitter on the
    // right, which stacks the preview above the script; retranslate relies on this child order.
    splitter2 = new QSplitter(Qt::Horizontal, this);
    splitter2->setObjectName(QStringLiteral("splitter_2"));
    splitter2->setChildrenCollapsible(false);
    auto* effects = new QGroupBox(splitter2);
    effects->setObjectName(QStringLiteral("groupBox"));
    auto* effectsLayout = new QVBoxLayout(effects);
    shaderGroup = new QComboBox(effects);
    shaderGroup->setObjectName(QStringLiteral("shaderGroup"));
    shaderGroup->setMinimumSize(28, 28);
    shaderGroup->setIconSize(QSize(24, 24));
    shaderList = new QTreeWidget(effects);
    shaderList->setObjectName(QStringLiteral("shaderList"));
    shaderList->setHeaderHidden(true);
    shaderList->setMinimumWidth(230);
    cbFilter = new QComboBox(effects);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    cbFilter->setEditable(true);
    cbFilter->setInsertPolicy(QComboBox::NoInsert);
    effectsLayout->addWidget(shaderGroup);
    effectsLayout->addWidget(shaderList);
    effectsLayout->addWidget(cbFilter);
    splitter = new QSplitter(Qt::Vertical, splitter2);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    auto* preview = new QGroupBox(splitter);
    preview->setObjectName(QStringLiteral("canvasBase2"));
    canvasBase = new QWidget(preview);
    canvasBase->setObjectName(QStringLiteral("canvasBase"));
    // The preview's base widget has a floor of 256×256 and the script's base a floor of 256×128,
    // so neither pane collapses to nothing.
    canvasBase->setMinimumSize(256, 256);
    (new QVBoxLayout(preview))->addWidget(canvasBase);
    auto* scriptBox = new QGroupBox(splitter);
    scriptBox->setObjectName(QStringLiteral("editBase2"));
    editBase = new QWidget(scriptBox);
    editBase->setObjectName(QStringLiteral("editBase"));
    editBase->setMinimumSize(256, 128);
    editBase->setFont(QFont(QStringLiteral("Courier New"), 10));
    (new QVBoxLayout(scriptBox))->addWidget(editBase);
    layout->addWidget(splitter2);
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("widget"));
    auto* buttonsLayout = new QHBoxLayout(buttons);
    btnNew = new QPushButton(QIcon(QStringLiteral(":/qrc/newi.png")), QString(), buttons);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnDel = new QPushButton(QIcon(QStringLiteral(":/qrc/del.png")), QString(), buttons);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnDel->setEnabled(false);
    btnClose = new QPushButton(buttons);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    for (QPushButton* button : {btnNew, btnDel, btnClose})
        button->setMinimumWidth(100);
    buttonsLayout->addWidget(btnNew);
    buttonsLayout->addWidget(btnDel);
    buttonsLayout->addStretch();
    buttonsLayout->addWidget(btnClose);
    layout->addWidget(buttons);
    setTabOrder(shaderGroup, shaderList);
    setTabOrder(shaderList, cbFilter);
    setTabOrder(cbFilter, btnNew);
    setTabOrder(btnNew, btnDel);
    setTabOrder(btnDel, btnClose);
    resize(768, 687);

    // Both layouts have zero margins. The preview base gets its toolbar followed by a stretch, and
    // the script base gets its toolbar followed by the editor.
    previewLayout = new QVBoxLayout(canvasBase);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    scriptLayout = new QVBoxLayout(editBase);
    scriptLayout->setContentsMargins(0, 0, 0, 0);
    createToolBar(1, previewLayout);
    previewLayout->addStretch();
    createToolBar(2, scriptLayout);
    script = new cShaderEditScript(editBase);
    script->setFont(editBase->font());
    script->setTabStopDistance(32);
    scriptLayout->addWidget(script);
    // Each edit of the filter text restarts this single-shot timer, so the filter is applied 500
    // ms after the last keystroke rather than once per character.
    filterTimer.setInterval(500);
    filterTimer.setSingleShot(true);
    connect(&filterTimer, &QTimer::timeout, this, &cShaderEditDialog::exec_on_applyFilter);
    // The script area stays disabled until exec_on_changeShader selects an effect that has a
    // script.
    editBase->setEnabled(false);
    // Runs after both toolbars exist, because it gives each created action its translated text.
    retranslate();

    // Only user activation is connected here. A programmatic refill of the combo does not emit
    // this signal, which is why setShader calls exec_on_changeShaderGroup itself.
    connect(shaderGroup, qOverload<int>(&QComboBox::activated), this,
            &cShaderEditDialog::exec_on_changeShaderGroup);
    connect(shaderList, &QTreeWidget::currentItemChanged, this, &cShaderEditDialog::exec_on_changeShader);
    connect(cbFilter, &QComboBox::editTextChanged, this, &cShaderEditDialog::exec_on_filterChanged);
    connect(btnNew, &QPushButton::clicked, this, &cShaderEditDialog::exec_on_newShader);
    connect(btnDel, &QPushButton::clicked, this, &cShaderEditDialog::exec_on_deleteShader);
    // The Close button goes through reject, so it asks about unsaved effects just as the window's
    // close box does.
    connect(btnClose, &QPushButton::clicked, this, &cShaderEditDialog::reject);
    // The star on the tree item follows both the first text change and the document's modified
    // flag.
    connect(script, &QPlainTextEdit::modificationChanged, this,
            &cShaderEditDialog::exec_on_changeModificationState);
    connect(script, &QPlainTextEdit::textChanged, this, &cShaderEditDialog::exec_on_changeSource);
    // The editor's undo and redo availability drives the enabled state of the matching toolbar
    // buttons.
    connect(script, &QPlainTextEdit::undoAvailable, this, &cShaderEditDialog::exec_on_undoEnable);
    connect(script, &QPlainTextEdit::redoAvailable, this, &cShaderEditDialog::exec_on_redoEnable);
}

// Keeps the table rows that share a bit with mask. Every kept row, separators included as null, is
// appended to actions. Consecutive rows with flag 0x1 share one QActionGroup, and a separator or
// an ungrouped row ends that run. With mask 1, Plane through Teapot form one exclusive group, the
// two display toggles stay independent, and Auto-rotation (0x6) starts checked.
void cShaderEditDialog::createToolBar(uint32_t mask, QVBoxLayout* layout) {
    auto* bar = new QToolBar(layout->parentWidget());
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    QActionGroup* group = nullptr;
    for (const ShaderEditAction& row : ShaderEditActionTable) {
        if (!(row.toolbarMask & mask)) continue;
        if (!row.text) {
            bar->addSeparator();
            actions.append(nullptr);
            group = nullptr;
            continue;
        }
        auto* action = new QCustomAction(this);
        action->statusText = QString::fromLatin1(row.text);
        action->toolTipText = action->statusText;
        action->retranslate();
        action->setIcon(QIcon(QStringLiteral(":/qrc/%1.png").arg(QLatin1String(row.icon))));
        // Stores the row's flags so updateActions and firstContextAction can later read them back
        // through rowFlags.
        action->setProperty(kRowFlags, row.flags);
        action->setCheckable(row.flags & 0x2);
        action->setChecked(row.flags & 0x4);
        if (row.flags & 0x1) {
            if (!group) group = new QActionGroup(bar);
            group->addAction(action);
        } else {
            group = nullptr;
        }
        // The table gives the slot as a SLOT() string, so the old-style connect resolves it by
        // name.
        connect(action, SIGNAL(triggered()), this, row.slot);
        bar->addAction(action);
        actions.append(action);
        // Every row with flags of 0x100 or more becomes a context action, whose enabled state
        // depends on the editor or the current effect.
        if (row.flags >= 0x100) contextActions.append(action);
    }
    layout->addWidget(bar);
}

void cShaderEditDialog::retranslate() {
    setWindowTitle(tr("Edit Effects"));
    // Group box titles are set through the title property on the splitter children, using the same
    // child order that the constructor built.
    splitter2->widget(0)->setProperty("title", tr("Effects"));
    splitter->widget(0)->setProperty("title", tr("Preview"));
    splitter->widget(1)->setProperty("title", tr("Script"));
    btnNew->setText(tr("&New effect..."));
    btnDel->setText(tr("&Delete effect"));
    btnClose->setText(tr("&Close"));
    for (QCustomAction* action : actions)
        if (action) action->retranslate();
    cbFilter->lineEdit()->setPlaceholderText(tr("(Enter filter string)"));
    TexList_RetranslateGroupCombo(shaderGroup);
}

// The group combo is cleared first. Without texture lists or a current profile, the method returns
// and the dialog stays empty.
void cShaderEditDialog::setShader(const QString& name, const QString& group) {
    shaderGroup->clear();
    if (!GameCfg_CurrentTextureLists()) return;
    profile = GameCfg_CurrentProfile();
    if (!profile) return;
    // The editor receives the profile's plugin functions, which may be null when the profile has
    // none.
    script->funcs = funcsOf(profile);
    // The new-effect chain needs the profile's default script.
    btnNew->setEnabled(funcsOf(profile) && funcsOf(profile)->ClassifyShaderPath);
    currentGroup = group;
    currentName = name;
    // Fills the combo with the given group selected, then loads that group's tree explicitly,
    // because a programmatic fill does not emit activated.
    TexList_FillGroupCombo(GameCfg_CurrentTextureLists(), shaderGroup, group);
    exec_on_changeShaderGroup();
    updateActions();
}

// Rebuilds the effect tree for the selected group. The current effect is left set so that a
// following exec_on_changeShader can still stash its text.
void cShaderEditDialog::exec_on_changeShaderGroup() {
    TextureLists* lists = GameCfg_CurrentTextureLists();
    if (!lists) return;
    // Clearing the tree emits currentItemChanged. The refilling flag makes exec_on_changeShader
    // ignore that signal, so it never stashes or reads an item that is being destroyed.
    refilling = true;
    shaderList->clear();
    refilling = false;
    currentItem = nullptr;
    // The tree is filled with currentName preselected, and with the name filter applied only while
    // one is active.
    TexList_FillEffectTree(lists, TexList_CurrentGroup(shaderGroup), shaderList, currentName,
                           filterActive ? &filter : nullptr);
    currentGroup = TexList_CurrentGroup(shaderGroup);
    // If the fill selected an item, currentItemChanged has already loaded it. Otherwise the editor
    // is reset here to its empty state.
    if (!shaderList->currentItem()) exec_on_changeShader();
}

void cShaderEditDialog::exec_on_filterChanged(const QString&) {
    filterTimer.start();
}

void cShaderEditDialog::exec_on_applyFilter() {
    const QString text = cbFilter->currentText();
    // A new non-empty filter is added to the combo's history unless a match already exists; a
    // fixed-string match ignores case.
    if (!text.isEmpty() && cbFilter->findText(text, Qt::MatchFixedString) < 0) {
        // The blocker stops addItem and setEditText from emitting editTextChanged, which would
        // restart the filter timer.
        const QSignalBlocker blocker(cbFilter);
        cbFilter->addItem(text);
        cbFilter->setEditText(text);
    }
    // Empty text turns filtering off. The old pattern is kept but no longer passed to the tree
    // fill.
    filterActive = !text.isEmpty();
    if (filterActive) filter = NameFilter_Pattern(text);
    exec_on_changeShaderGroup();
}

void cShaderEditDialog::exec_on_changeShader() {
    if (refilling) return;
    // The outgoing effect's text is stashed before currentEffect changes; after this point it
    // would be lost.
    stashEdits();
    currentEffect = nullptr;
    script->errors.clear();
    currentItem = shaderList->currentItem();
    // The loading flag keeps setPlainText below from reaching exec_on_changeSource and marking the
    // effect as edited.
    loading = true;
    // The item's user data holds a pointer stored as an integer. A top-level item carries a
    // ShaderRecord, and a child item carries a stage's TextureImage.
    const quint64 address = currentItem ? currentItem->data(0, Qt::UserRole).toULongLong() : 0;
    if (currentItem && !currentItem->parent() && address) {
        currentEffect = reinterpret_cast<ShaderRecord*>(static_cast<quintptr>(address));
        currentName = currentItem->text(0);
        const auto edited = edits.constFind(effectName(currentEffect));
        // The stashed text is used only while the record is still flagged as edited and an entry
        // exists under its name; otherwise the record's own script text is loaded.
        script->setPlainText((currentEffect->flags & SHADER_EDITED) && edited != edits.constEnd()
                                 ? edited->text
                                 : scriptTextOf(currentEffect));
        // Loading counts as unmodified, so stashEdits and the star react only to later typing.
        script->document()->setModified(false);
        script->buildMarks = false;
        script->updateHighlights();
        // Freshly loaded text has no undo history, so both buttons start disabled until the editor
        // reports undo or redo as available.
        for (uint32_t flag : {0x100u, 0x200u})
            if (QCustomAction* action = firstContextAction(flag)) action->setEnabled(false);
        updateActions();
        editBase->setEnabled(true);
        btnDel->setEnabled(true);
        if (preview) preview->showEffect(currentEffect);
    } else {
        // Nothing, or a stage image: no script to edit; the preview shows the image alone.
        if (preview) {
            if (currentItem && currentItem->parent() && address)
                preview->showImage(reinterpret_cast<TextureImage*>(static_cast<quintptr>(address)));
            else
                preview->clear();
        }
        script->clear();
        script->clearExtraSelections();
        script->buildMarks = false;
        editBase->setEnabled(false);
        btnDel->setEnabled(false);
    }
    loading = false;
}

// Returns the first context action whose stored flags contain flag, or null when none does. In the
// table, 0x100 is set only on Undo and 0x200 only on Redo.
QCustomAction* cShaderEditDialog::firstContextAction(uint32_t flag) const {
    for (QCustomAction* action : contextActions)
        if (rowFlags(action) & flag) return action;
    return nullptr;
}

// Only actions with 0x400 or 0x800 are touched here; undo and redo follow the editor's signals.
// For example, Save (0xC00) needs both plugin functions and a current effect with a non-empty
// scriptPath, while Save-as (0x400) needs only the functions.
void cShaderEditDialog::updateActions() {
    const bool hasFuncs = funcsOf(profile) != nullptr;
    for (QCustomAction* action : contextActions) {
        const uint32_t flags = rowFlags(action);
        if (!(flags & 0xC00)) continue;
        bool enabled = true;
        if ((flags & 0x400) && !hasFuncs) enabled = false;
        if ((flags & 0x800) && (!currentEffect || !currentEffect->scriptPath[0])) enabled = false;
        action->setEnabled(enabled);
    }
}

void cShaderEditDialog::exec_on_undoEnable(bool value) {
    if (QCustomAction* action = firstContextAction(0x100)) action->setEnabled(value);
}

void cShaderEditDialog::exec_on_redoEnable(bool value) {
    if (QCustomAction* action = firstContextAction(0x200)) action->setEnabled(value);
}

void cShaderEditDialog::exec_on_changeSource() {
    // Only the first real change after a load sets SHADER_EDITED and updates the star; every later
    // keystroke returns at the flag test.
    if (loading || !currentEffect || !editBase->isEnabled() || (currentEffect->flags & SHADER_EDITED)) return;
    currentEffect->flags |= SHADER_EDITED;
    exec_on_changeModificationState();
}

void cShaderEditDialog::exec_on_changeModificationState() {
    if (!currentEffect || !currentItem || !editBase->isEnabled()) return;
    const QString name = effectName(currentEffect);
    // An edited effect is shown as its name followed by '*', and a saved one as its bare name.
    currentItem->setText(0, (currentEffect->flags & SHADER_EDITED) ? name + u'*' : name);
}

void cShaderEditDialog::stashEdits() {
    // Nothing is stored unless the effect is flagged as edited and its document is still modified,
    // so text that has just been saved is never stashed again.
    if (!currentEffect || !(currentEffect->flags & SHADER_EDITED) || !script->document()->isModified())
        return;
    // Inserting under the effect's name replaces any earlier stash for it.
    edits.insert(effectName(currentEffect), {currentEffect, script->toPlainText()});
}

void cShaderEditDialog::refreshEffectItem() {
    if (currentEffect && currentItem && GameCfg_CurrentTextureLists())
        TexList_FillStageTree(currentItem, currentEffect);
}

void cShaderEditDialog::buildScript(bool askIfUnchanged, bool checkOnly) {
    if (!currentEffect) return;
    QString text = script->toPlainText();
    // CRLF is turned into LF so that the comparison with the stored script and the text given to
    // the plugin match.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only a real build asks for confirmation, and only when the text equals the effect's current
    // script; a check never asks.
    if (askIfUnchanged && !checkOnly && text == scriptTextOf(currentEffect) &&
        Prompt_Question(
            this, PromptIcon::Warning,
            tr("Script was not modified since the previous build.\nDo you want to rebuild it anyway?"),
            PromptButton::Yes | PromptButton::No) != PromptButton::Yes)
        return;
    script->errors.clear();
    script->clearExtraSelections();
    const ProfileFuncs* funcs = funcsOf(profile);
    if (GameCfg_Current() && funcs && funcs->BuildSourceCode) {
        const cPluginCallScope scope(true);
        const QByteArray bytes = text.toLocal8Bit();
        // A check passes a null record, so errors are reported through reportBuildError while no
        // effect receives the result. A false return from the plugin is reported with the effect's
        // name.
        if (!funcs->BuildSourceCode(bytes.constData(), checkOnly ? nullptr : currentEffect, reportBuildError,
                                    this))
            Sys_Error("BuildSourceCode failed on effect `%s'", currentEffect->name);
    }
    refreshEffectItem();
    // Only a real build with errors sets a failure status showing the error count. A check, or a
    // clean build, clears the status.
    statusText = script->errors.isEmpty() || checkOnly
                     ? QString()
                     : tr("BUILD FAILED: %1 error(s)").arg(script->errors.size());
    if (preview) {
        preview->statusText = statusText;
        preview->update();
    }
    // Turns on error marks in the editor, then repaints the line numbers and the text so they show
    // this build's errors.
    script->buildMarks = true;
    script->lineNumbers->update();
    script->viewport()->update();
    script->updateHighlights();
}

void cShaderEditDialog::exec_on_compileScript() {
    buildScript(true, true);
}

void cShaderEditDialog::exec_on_buildScript() {
    buildScript(true, false);
}

void cShaderEditDialog::exec_on_reformat() {
    // Error highlights are dropped before the text is rewritten.
    script->clearExtraSelections();
    script->reformat();
}

void cShaderEditDialog::exec_on_undo() {
    script->undo();
}

void cShaderEditDialog::exec_on_redo() {
    script->redo();
}

void cShaderEditDialog::exec_on_toggleAutoIndent() {
    // The slot is connected to a checkable toolbar action, and the sender's checked state becomes
    // the editor's setting.
    if (auto* action = qobject_cast<QAction*>(sender())) script->autoIndent = action->isChecked();
}

void cShaderEditDialog::exec_on_toggleAutoComplete() {
    if (auto* action = qobject_cast<QAction*>(sender())) script->autoComplete = action->isChecked();
}

void cShaderEditDialog::exec_on_deleteShader() {
    if (!currentEffect) return;
    const QString name = effectName(currentEffect);
    // SHADER_CREATED_HERE is cleared once writeModifiedEffects saves a new effect, so only unsaved
    // effects made in this dialog pass this test.
    if (!(currentEffect->flags & SHADER_CREATED_HERE)) {
        Prompt_Message(
            parentWidget(), PromptIcon::Warning,
            tr("Effect \"%1\" is defined elsewhere.\nOnly custom effects that were not saved can be "
               "deleted.")
                .arg(name));
        return;
    }
    // A new effect holds its own reference; more are map objects using it.
    if (currentEffect->refCount > 1) {
        Prompt_Message(parentWidget(), PromptIcon::Warning,
                       tr("Effect \"%1\" is in use and cannot be deleted!").arg(name));
        return;
    }
    if (Prompt_Question(this, PromptIcon::Warning, tr("Are you sure to delete effect \"%1\"?").arg(name),
                        PromptButton::Yes | PromptButton::No) != PromptButton::Yes)
        return;
    // The effect and its item are detached from the dialog's state before deletion, so the
    // following exec_on_changeShader has nothing to stash.
    edits.remove(name);
    ShaderRecord* effect = std::exchange(currentEffect, nullptr);
    QTreeWidgetItem* item = std::exchange(currentItem, nullptr);
    // Deleting the current item changes the tree's current item, and the refilling flag keeps that
    // signal from being handled mid-deletion.
    refilling = true;
    delete item;
    refilling = false;
    // After the record is released, exec_on_changeShader loads whichever item has become current,
    // or resets the editor if none has.
    if (TextureManager* textures = GameData_Textures()) Tex_ReleaseShader(textures, effect);
    exec_on_changeShader();
}

void cShaderEditDialog::showEvent(QShowEvent* event) {
    // The preview's rotation rates are zeroed each time the dialog is shown.
    if (preview) preview->pitchRate = preview->yawRate = 0.0f;
    QDialog::showEvent(event);
}

// Returns false without a prompt when the profile has no write function. With wholeChain, the
// plugin receives head, whose nextInScript links the callers have set beforehand.
bool cShaderEditDialog::writeEffectFile(const QString& path, ShaderRecord* head, bool wholeChain) {
    const ProfileFuncs* funcs = funcsOf(profile);
    if (!funcs || !funcs->WriteShaderScript) return false;
    const QFileInfo file(path);
    Sys_ForgetFoundFiles(); // the script and its backup lie in a game folder
    // A pipe or a device (or a folder) is refused before the backup's copy reads it: the copy would
    // wait for a writer, or never end.
    PromptDetails details;
    // File_WriteRefusal returns a reason to refuse; empty text means the path may be written.
    details.informative = File_WriteRefusal(path);
    if (details.informative.isEmpty()) {
        // Without a program that keeps the preferences nothing is backed up.
        const MainSettings* settings = Sys_MutableSettings();
        // The backup is copied first and replaces the older one only once the script is written.
        std::unique_ptr<cWholeFileWriter> backup =
            settings && settings->BackupFiles && file.exists() ? Project_StageBackup(file) : nullptr;
        bool written = false;
        // Lines logged during the plugin call are collected by cLoggedErrors and, on success,
        // shown as an unconfirmed-write report.
        QStringList unconfirmed; // the plugin's word that the disk did not confirm the folder
        {
            const cPluginCallScope scope(false);
            const cLoggedErrors logged;
            const QByteArray bytes = path.toLocal8Bit();
            written = funcs->WriteShaderScript(bytes.constData(), head, wholeChain);
            unconfirmed = logged.lines;
        }
        if (written) {
            if (backup) Project_CommitBackup(std::move(backup), file);
            if (!unconfirmed.isEmpty())
                File_ReportUnconfirmed(parentWidget(), path, unconfirmed.join(QLatin1Char('\n')));
            return true;
        }
    }
    // A refusal or a failed write ends in one warning. The refusal reason appears as informative
    // text, which stays empty when the plugin itself failed.
    Prompt_Question(parentWidget(), PromptIcon::Warning, tr("Couldn't write effect package:\n\n%1").arg(path),
                    PromptButton::Ok, details);
    return false;
}

void cShaderEditDialog::exec_on_save_scriptfile() {
    if (!currentEffect) return;
    // An effect with no script file yet is handed to Save-as.
    if (!currentEffect->scriptPath[0]) {
        exec_on_saveas_scriptfile();
        return;
    }
    // Builds without asking first, so the record holds the editor's text, then cuts the chain so
    // that only this effect is written.
    buildScript(false, false);
    currentEffect->nextInScript = nullptr;
    // If the write fails, the edited flag and the stash stay, so the changes can still be saved
    // later.
    if (!writeEffectFile(QString::fromLocal8Bit(currentEffect->scriptPath), currentEffect, false)) return;
    currentEffect->flags &= ~SHADER_EDITED;
    edits.remove(effectName(currentEffect));
    script->document()->setModified(false);
    exec_on_changeModificationState();
    offerPackageEntry(QString::fromLocal8Bit(currentEffect->scriptPath));
}

// Returns true with nothing done when there is no configuration or profile. With save false, the
// texts still go into the records, and effects created here are passed to dropNewEffect.
bool cShaderEditDialog::writeModifiedEffects(bool save) {
    if (!GameCfg_Current() || !profile) return true;
    QList<EditedEffect> entries = edits.values();
    // Entries are sorted by name without regard to case, so each file's chain and the chain of new
    // effects are written in name order.
    std::sort(entries.begin(), entries.end(), [](const EditedEffect& a, const EditedEffect& b) {
        return QString::compare(effectName(a.effect), effectName(b.effect), Qt::CaseInsensitive) < 0;
    });
    // New effects without a file go to one file asked for first, so a Cancel there changes nothing.
    QString newFile;
    if (save && std::any_of(entries.cbegin(), entries.cend(),
                            [](const EditedEffect& e) { return !e.effect->scriptPath[0]; })) {
        // An empty answer means Cancel. The method returns before any record is touched.
        newFile = Prompt_GetSaveFileName(
            this, QString(), profileFolder(profile->shaderFolder),
            QStringLiteral("Packages (%1)").arg(extensionPatterns(profile->packageExtensions)));
        if (newFile.isEmpty()) return false;
    }
    // Effects by script file, each file's chain in name order.
    QMap<QString, QList<ShaderRecord*>> files;
    QList<ShaderRecord*> fresh;
    for (EditedEffect& entry : entries) {
        ShaderRecord* effect = entry.effect;
        // Each entry's text, converted to LF and the local 8-bit encoding, replaces the record's
        // plugin data. The record is then marked as reloaded instead of edited.
        entry.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QByteArray bytes = entry.text.toLocal8Bit();
        Sys_Free(effect->pluginData);
        effect->pluginData = Sys_StrDup(bytes.constData());
        effect->flags = (effect->flags & ~SHADER_EDITED) | SHADER_RELOADED;
        if (!save) {
            if (effect->flags & SHADER_CREATED_HERE) dropNewEffect(effect);
        } else if (effect->scriptPath[0]) {
            files[QString::fromLocal8Bit(effect->scriptPath)].append(effect);
        } else {
            fresh.append(effect);
        }
    }
    // All stashes are dropped here; keepEdited puts back only those whose file failed to write.
    edits.clear();
    bool written = true;
    // The texts stay edited so they can still be saved elsewhere.
    auto keepEdited = [this](const QList<ShaderRecord*>& chain) {
        for (ShaderRecord* effect : chain) {
            effect->flags |= SHADER_EDITED;
            edits.insert(effectName(effect),
                         {effect, QString::fromLocal8Bit(static_cast<const char*>(effect->pluginData))});
        }
    };
    auto writeChain = [&](const QString& path, const QList<ShaderRecord*>& chain) {
        // Links each record to the next one and the last to null, then writes the chain starting
        // from its first record.
        for (qsizetype i = 0; i < chain.size(); ++i)
            chain[i]->nextInScript = i + 1 < chain.size() ? chain[i + 1] : nullptr;
        if (writeEffectFile(path, chain.first(), true)) return true;
        written = false;
        keepEdited(chain);
        return false;
    };
    if (!fresh.isEmpty()) {
        TexturePackage* package = Tex_FindPackage(newFile);
        // A new effect joins the chosen file's package only if that package is already loaded and
        // the effect has no package yet.
        for (ShaderRecord* effect : std::as_const(fresh))
            if (!effect->package && package && package->loaded) {
                package->shaders.append(effect);
                effect->package = package;
            }
        if (writeChain(newFile, fresh)) {
            // The created-here mark is cleared only after a successful write, so only effects that
            // were never saved can still be deleted.
            for (ShaderRecord* effect : std::as_const(fresh))
                effect->flags &= ~SHADER_CREATED_HERE;
            offerPackageEntry(newFile);
        }
    }
    // Files are visited in key order of the map, one write per file.
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        if (writeChain(file.key(), file.value())) offerPackageEntry(file.key());
    // Faces that use the changed effects take their new stages, then the marks go.
    if (DialogHost* host = Dialog_Host())
        host->refreshChangedShaders();
    else
        Tex_ClearChangedMarks();
    // The result is false if any chain failed.
    return written;
}

bool cShaderEditDialog::resolveChanges() {
    // Whatever is shown in the editor is stashed first, so it counts among the modified effects.
    stashEdits();
    if (!edits.isEmpty()) {
        QStringList names = edits.keys();
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        PromptDetails details;
        details.informative =
            tr("If you select 'Discard', changes will take effect until restarting %1, and all "
               "newly created effects will be lost.")
                .arg(QStringLiteral("Z.A.R.V."));
        details.detailed = names.join(u'\n');
        details.defaultButton = PromptButton::Save;
        details.windowIcon = windowIcon();
        const int32_t answer = Prompt_Question(
            nullptr, PromptIcon::Warning,
            tr("There are %1 effects modified.\nDo you want to save changes?").arg(edits.size()),
            PromptButton::Save | PromptButton::Discard | PromptButton::Cancel, details);
        // Cancel, or closing the prompt without answering, keeps the dialog open with all edits in
        // place.
        if (answer != PromptButton::Save && answer != PromptButton::Discard) return false;
        // Discarding may release the effect it shows.
        if (preview) preview->clear();
        // View_TextureLoading is raised for the duration of the write and lowered again
        // afterwards.
        ++View_TextureLoading;
        const bool written = writeModifiedEffects(answer == PromptButton::Save);
        --View_TextureLoading;
        if (!written) {
            // After a failed write the tree is refilled from the restored stashes, and the dialog
            // stays open.
            exec_on_changeShaderGroup();
            return false;
        }
    }
    if (preview) preview->clear();
    return true;
}

void cShaderEditDialog::reject() {
    // QDialog::reject, which Escape also reaches, runs only once the edits have been saved or
    // discarded.
    if (resolveChanges()) QDialog::reject();
}

void cShaderEditDialog::closeEvent(QCloseEvent* event) {
    if (resolveChanges())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void cShaderEditDialog::keyPressEvent(QKeyEvent* event) {
    // Return in the filter box applies the filter at once, as in the texture browser, rather than
    // reaching the default button (Close).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    if (enter && focus && (focus == cbFilter || cbFilter->isAncestorOf(focus))) {
        // Stopping the timer keeps the pending delayed apply from running the same filter a second
        // time.
        filterTimer.stop();
        exec_on_applyFilter();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void cShaderEditDialog::exec_on_saveas_scriptfile() {
    GameConfig* config = GameCfg_Current();
    if (!currentEffect || !config || !profile) return;
    QString start = QString::fromLocal8Bit(currentEffect->scriptPath);
    // With no current file, the start folder is the mod folder, or the base folder if no mod is
    // set, followed by the profile's shader folder.
    if (start.isEmpty())
        start = QStringLiteral("%1/%2/").arg(config->GameModdir.isEmpty() ? config->GameBasedir
                                                                          : config->GameModdir,
                                             QString::fromLocal8Bit(profile->shaderFolder));
    const QString path = Prompt_GetSaveFileName(
        this, QString(), start,
        QStringLiteral("Packages (%1)").arg(extensionPatterns(profile->packageExtensions)));
    // A cancelled file dialog returns before anything is built or written.
    if (path.isEmpty()) return;
    buildScript(false, false);
    currentEffect->nextInScript = nullptr;
    if (!writeEffectFile(path, currentEffect, false)) return;
    // After writing, an effect that has no package joins the package of the chosen path, provided
    // that package is already loaded.
    if (!currentEffect->package)
        if (TexturePackage* package = Tex_FindPackage(path); package && package->loaded) {
            package->shaders.append(currentEffect);
            currentEffect->package = package;
        }
    currentEffect->flags &= ~SHADER_EDITED;
    edits.remove(effectName(currentEffect));
    script->document()->setModified(false);
    exec_on_changeModificationState();
    offerPackageEntry(path);
}

void cShaderEditDialog::offerPackageEntry(const QString& path) {
    GameConfig* config = GameCfg_Current();
    if (path.isEmpty() || !config) return;
    PromptDetails details;
    details.informative = tr("Do you want to add it to the package list?");
    details.detailed = path;
    details.defaultButton = PromptButton::Yes;
    details.windowIcon = windowIcon();
    // The question is asked only for a path not yet in the configuration's package list. On Yes,
    // the list is marked as edited and the package is loaded if it has not been loaded yet.
    if (!config->Parcel.contains(path) &&
        Prompt_Question(
            nullptr, PromptIcon::Question,
            tr("Effect file is not referenced in the game configuration \"%1\".").arg(config->Title),
            PromptButton::Yes | PromptButton::No, details) == PromptButton::Yes) {
        config->Parcel.append(path);
        config->ParcelEdited = true;
        TexturePackage* package = Tex_AcquirePackage(path);
        if (package && !package->loaded) {
            const cPluginCallScope scope(true);
            Tex_LoadPackage(package, profile, config->GameBasedir, config->PaletteFile);
        }
    }
    // The texture lists are rebuilt whatever the answer. Ungrouped entries are removed before the
    // rebuild and added again afterwards.
    if (TextureLists* lists = GameCfg_CurrentTextureLists()) {
        TexList_RemoveUngrouped(lists);
        TexList_Rebuild(lists, config);
        TexList_AddUngrouped(lists);
    }
}
