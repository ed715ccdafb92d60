// The modeless window for the keyvalues of the selected entities: class, key/value table (raw keys
// or the class's typed properties), yaw, spawnflags, visgroups and the key/value clipboard text.
// Edits go straight into the entity records; each one is one undo level over the edited entities.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/TextEncoding.h"
#include "dialogs/editing/NewKeyvalueDialog.h"

class MapDocument;
class QCheckBox;
class QCustomAngleBox;
class QListWidgetItem;
class QSoundEffect;
class QTableWidgetItem;
struct BrushRecord;
struct EntityClass;
struct EntityProperty;
struct EntityRecord;
struct GameConfig;
struct MapProfileRecord;
struct UndoHistory;
struct UndoLevel;

namespace Ui {
class cObjectPropertiesDialog;
} // namespace Ui

class cObjectPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit cObjectPropertiesDialog(QWidget* parent = nullptr);
    ~cObjectPropertiesDialog() override;

    // 0 nothing editable, 1 one entity, 2 brushes only (visgroups), 3 a selection with entities.
    void setPages(int mode);
    void setDocument(MapDocument* document);
    void loadObject(EntityRecord* entity);
    void loadSelection(EntityRecord* head);
    // The brushes the visgroup page edits (the selected-brush chain).
    void setBrushes(BrushRecord* head) { m_brushes = head; }
    void retranslate();
    void refreshEntityHelp();
    // Loads the document's selection again (after an undo, redo or selection change).
    void reload();

    // ---- Parts the tests and the main window read ----
    int pageMode() const { return m_mode; }
    MapDocument* document() const { return m_document; }
    EntityRecord* head() const { return m_head; }
    bool smartMode() const;
    uint32_t profileFlags() const { return m_profileFlags; }
    QCheckBox* flagBox(int bit) const { return m_flagBoxes[bit]; }
    cNewKeyvalueDialog* newKeyvalueDialog() const { return m_newKeyvalue; }
    QCustomAngleBox* angleBox() const { return m_angleBox; }
    // Forgets that the user turned smart editing off (the dialog is shown afresh).
    void resetSmartForced() { m_smartForcedOff = false; }
    // Rebuilds the visgroup page for the edited objects.
    void refreshVisGroups() { updateVisGroups(); }

    // The window's texture browser, for decal and shader keys: the chosen name (group in and out).
    std::function<QString(const QString& name, QString* group)> browseTextures;
    // Runs after a picked texture was written (the window refreshes its action states).
    std::function<void()> afterPick;

    // The class help text, built once and cached in the class.
    static const QString& buildClassHelp(EntityClass* eclass);
    // The clipboard text of the edited entities (header, classname line, key lines).
    QByteArray copyText() const;
    // Applies a clipboard text; false when it is no keyvalue text or stops at an error.
    bool pasteText(const QByteArray& text);
    QString fileFilter(int type) const;
    // The folder a browse starts in and the stored form of a chosen file (relative to the game).
    QString browseStart(bool shift) const;
    QString relativeGamePath(const QString& chosen, int type) const;
    // The existing file a sound preview plays ("" when none, the tried path in *tried).
    QString resolveSound(const QString& value, QString* tried) const;

    Ui::cObjectPropertiesDialog* ui;

public slots:
    void exec_on_toggleSmartMode(bool on);
    void exec_on_showHelp();
    void exec_on_setAngle(const QString& text);
    void exec_on_changeClass(const QString& text);
    void exec_on_commitClass();
    void exec_on_selectKeyValue(int row, int column, int previousRow, int previousColumn);
    void exec_on_modifyKey(const QString& text);
    void exec_on_keyEditFinished();
    void exec_on_commitKey();
    void exec_on_renameKey(QTableWidgetItem* item);
    void exec_on_modifyValue(const QString& text);
    void exec_on_addKeyValue();
    void exec_on_deleteKeyValue();
    void exec_on_modifySmartValue();
    void exec_on_pickColor();
    void exec_on_playSound();
    void exec_on_pickDecal();
    void exec_on_browseFile();
    void exec_on_copyEpairs();
    void exec_on_pasteEpairs();
    void exec_on_editVisGroups();
    void exec_on_modifyVisGroups(QListWidgetItem* item);
    void exec_on_setFlags();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<EntityRecord*> edited() const;
    // After a load: what is shown noted, and the tab shown before setPages back when the same
    // entities are shown again.
    void noteLoaded();
    // The bounds of the edited entities, mins and maxs one after the other.
    QList<float> shownBounds() const;
    UndoHistory* history() const;
    // Opens one undo level over the edited entities, or continues the newest one when it was
    // opened by the same field on the same row and entities (keystroke edits).
    void beginEdit(const char* name, const QString& field = QString());

public:
    // Ends the keystroke level: the next edit opens a new one.
    void endEdit();
    // A window command runs by its shortcut (its handler next).
    void commandRun();

private:
    void markModified();
    void refreshKey(EntityRecord* e, const QByteArray& key);
    bool isSkyKey(EntityRecord* e, const QByteArray& key) const;
    bool isDrawableKey(EntityRecord* e, const QByteArray& key) const;
    // After the key changed: the entity's fields follow its first pairs (cMapEntity::readKeyFields).
    void refreshPlacement(EntityRecord* e, const QByteArray& key);
    // A "classname" key (any case) sets the class as the class box does, or is refused where the
    // box cannot or the class is no class for the entities (classRefused); true when the key was
    // one. In an open level (a paste) the change is part of it, else a level of its own.
    bool takeClassKey(const QByteArray& key, const QByteArray& value, bool inLevel = false);
    // The one rule for every way a class reaches the entities (class box, pasted, typed or added key,
    // a pair renamed into the class): the world's class (a map has one world) and a class the
    // definitions know only as the other kind (a point class on a brush entity, a brush class on a
    // point entity) are named on the console, with the key that named them, and refused.
    bool classRefused(const QByteArray& key, const QByteArray& value) const;
    // A pair that may not say the class (a rename into the key, a value typed on its row): named by
    // the class rule where it refuses the class, else as a change for the class box.
    void refuseClassPair(const QByteArray& key, const QByteArray& value) const;
    // The edited entities are point entities: they have no brushes, whatever class they name (the
    // class list offers the point classes to them).
    bool pointKind() const;
    // The class box's text as the entities' class, under the class rule (the key names it there).
    void commitClass(const QByteArray& key);
    // Binds the edited entities to the class (the class box's change), in a level of its own or
    // in the open one.
    void applyClass(const QString& typed, bool ownLevel);
    // The origin and the flags have editors of their own and no row: a value given them here (typed,
    // added, renamed into) is set in every pair of the key, one added where there is none, and the
    // entity is placed or flagged by it as one level. True when the key was one of them.
    bool isFieldKey(const QByteArray& key) const;
    bool takeFieldKey(const QByteArray& key, const QByteArray& value, const QByteArray& renamed = {});
    static bool isClassKey(const QByteArray& key);
    void fillClassList(bool solid, const QByteArray& current);
    void fillKeyValueTable();
    void loadAngles();
    void applyAngle(int code);
    void setSmart(bool on);
    void setFlagCaptions(const EntityClass* eclass);
    void loadFlags();
    void updateVisGroups();
    void showSmartEditor();
    void fillTargetList(const QString& current);
    QByteArray smartShownValue(const QByteArray& key) const;
    QByteArray smartEditedValue() const;
    bool placementAccepted(const QByteArray& key, const QByteArray& value) const;
    // A value of a key that places or turns the entity with fewer numbers than the key holds is kept
    // as written, as the map reader keeps it, and named as the reader names it.
    void nameShortNumbers(const QByteArray& key, const QByteArray& value) const;
    // The raw table's row of a key (without regard to case); -1 when no edited entity has it.
    int rowOfKey(const QString& key) const;
    // What a row's tooltip says of a key an edited entity gives more than once; empty otherwise.
    QString repeatedKeyTip(const QByteArray& key) const;
    void markRepeatedKeys();
    // A key typed in the Key field that no edited entity has and that is not added yet.
    bool newKeyTyped() const;
    bool smartValueAccepted(const QByteArray& value) const;
    void writeSmartValue(const QByteArray& key, const QByteArray& value);
    void beginLoad();
    static bool sameKeyName(const char* a, const QByteArray& b);
    // Map text of a table cell or edit field, and back.
    static QByteArray mapBytes(const QString& text) { return Text_ToWindows1251(text); }
    static QString mapText(const char* bytes) { return Text_FromWindows1251(bytes ? bytes : ""); }
    void layoutFlagBoxes();

    int m_mode = 0;
    MapDocument* m_document = nullptr;
    GameConfig* m_config = nullptr;
    const MapProfileRecord* m_profile = nullptr;
    uint32_t m_profileFlags = 0;
    EntityRecord* m_head = nullptr;
    bool m_single = false;
    BrushRecord* m_brushes = nullptr;
    const EntityProperty* m_property = nullptr;
    QByteArray m_lastKey;
    int m_smartPreference = -1;
    bool m_smartForcedOff = false;
    bool m_loadingAngles = false;
    bool m_loadingFlags = false;
    bool m_loadingVisGroups = false;
    bool m_loadingSmart = false;
    QByteArray m_keyBeforeEdit; // the row's key name when the key edit began
    bool m_renaming = false;    // the table's key cells are being rewritten by a rename
    QString m_committedClass;
    bool m_classTyped = false; // the class text was typed since the last commit
    QByteArray m_geometry;
    QSoundEffect* m_sound = nullptr;
    QString m_soundCopy; // temporary copy of an archived sound
    cNewKeyvalueDialog* m_newKeyvalue = nullptr;
    QCustomAngleBox* m_angleBox = nullptr;
    QCheckBox* m_flagBoxes[24] = {};
    QObject* m_commandWatch = nullptr;   // the application's filter for commands run
    QWidget* m_keptPage = nullptr;       // the tab shown before the pages were set again
    QList<int32_t> m_shown, m_keptShown; // serials of the entities loaded, and before setPages
    QList<float> m_bounds;               // their bounds as the selection box last took them
    // The keystroke level that may be continued.
    const UndoLevel* m_editLevel = nullptr;
    QString m_editToken;
    // The placing value typed key by key, named once its edit ends.
    QByteArray m_typedKey, m_typedValue;
};
