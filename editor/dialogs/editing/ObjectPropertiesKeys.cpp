// The dialog's raw key edits: add, delete, rename and retype keys and values in the table.
#include "dialogs/editing/ObjectPropertiesDialog.h"

#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "core/NumberText.h"
#include "core/System.h"
#include "document/SelectionBox.h"
#include "gamedata/EntityClass.h"
#include "gamedata/MapProfile.h"
#include "kstdlib/kstring.h"
#include "map/EPair.h"
#include "map/MapEntity.h"
#include "ui_ObjectPropertiesDialog.h"

void cObjectPropertiesDialog::exec_on_addKeyValue() {
    if (!m_head) return;
    // A new key typed in the fields is the one to add; the box asks only when there is none.
    if (newKeyTyped()) {
        exec_on_commitKey();
        return;
    }
    m_newKeyvalue->prepare();
    if (m_newKeyvalue->exec() != QDialog::Accepted) return;
    const QByteArray key = mapBytes(m_newKeyvalue->key().trimmed());
    const QByteArray value = mapBytes(m_newKeyvalue->value());
    if (key.isEmpty() || takeClassKey(key, value) || takeFieldKey(key, value) ||
        !placementAccepted(key, value))
        return;
    beginEdit("Add Keyvalue");
    for (EntityRecord* e : edited()) {
        QByteArray candidate = key;
        for (int n = 1; e->handle->findKey(candidate.constData()); ++n)
            candidate = key + '#' + QByteArray::number(n);
        if (e == m_head) m_lastKey = candidate;
        e->handle->appendKeyValue(candidate.constData(), value.constData());
        refreshPlacement(e, candidate);
        refreshKey(e, candidate);
    }
    markModified();
    nameShortNumbers(m_lastKey, value);
    fillKeyValueTable();
    loadAngles();
    loadFlags();
}

void cObjectPropertiesDialog::exec_on_deleteKeyValue() {
    QTableWidget* table = ui->epairTable;
    const int row = table->currentRow();
    if (row < 0 || !table->item(row, 0) || !m_head) return;
    const QByteArray key = smartMode() ? table->item(row, 0)->data(Qt::UserRole).toByteArray()
                                       : mapBytes(table->item(row, 0)->text());
    beginEdit("Delete Keyvalue");
    bool anglesRemoved = false;
    for (EntityRecord* e : edited()) {
        cMapEntity* m = e->handle;
        m->removeKey(key.constData());
        anglesRemoved = anglesRemoved || m->isAngleKey(key.constData());
        refreshPlacement(e, key);
        refreshKey(e, key);
        const bool modelOrSprite =
            e->modelKind == EntityModelKind::Model || e->modelKind == EntityModelKind::Sprite;
        if ((e->modelKind == EntityModelKind::Model && sameKeyName("sequence", key)) ||
            (modelOrSprite && sameKeyName(m->keyName(KEY_SCALE), key)))
            m->updateModelBounds(true);
    }
    markModified();
    {
        const QSignalBlocker blocker(table);
        table->removeRow(row);
    }
    const int next = table->rowCount() ? std::max(0, row - 1) : -1;
    table->setCurrentCell(-1, -1);
    if (next >= 0) table->setCurrentCell(next, 0);
    if (next < 0) exec_on_selectKeyValue(-1, -1, row, 0);
    if (anglesRemoved) loadAngles();
    loadFlags();
}

int cObjectPropertiesDialog::rowOfKey(const QString& key) const {
    const QTableWidget* table = ui->epairTable;
    if (key.isEmpty() || smartMode()) return -1;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0) && table->item(row, 0)->text().compare(key, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

// A key an edited entity gives more than once: which value its row shows (the first, as every edit
// sets every pair) and which one the map's game acts on for the entity (the profile's rule, by class
// and the entity's keys; none claimed without one, where the game acts on neither, or where the
// entities differ in it); empty for a key given once. The last value is named when the entities
// agree on it.
QString cObjectPropertiesDialog::repeatedKeyTip(const QByteArray& key) const {
    bool repeated = false, lastsDiffer = false, rulesDiffer = false;
    const char* refused = nullptr; // the class of an entity whose last value leaves the map unplayable
    int32_t rule = KP_KEY_VALUE_UNKNOWN;
    QByteArray last;
    for (const EntityRecord* e : edited()) {
        // A later "classname" pair repeats the record's class, unless the class itself is in the list.
        int count = isClassKey(key) && !(e->flags & EntityFlag::ClassInKeys) ? 1 : 0;
        const char* value = e->classname;
        for (const EPair* p = e->epairs; p; p = p->next)
            if (p->key && qstricmp(p->key, key.constData()) == 0) {
                ++count;
                value = p->value;
            }
        if (count < 2) continue;
        const int32_t own = Profile_RepeatedKeyValue(m_profile, e->classname, key.constData(), e->epairs);
        rulesDiffer = rulesDiffer || (repeated && own != rule);
        rule = own;
        if (own == KP_KEY_VALUE_LAST_NAMES_CLASS && qstricmp(value ? value : "", e->classname) != 0)
            refused = e->classname;
        lastsDiffer = lastsDiffer || (repeated && last != QByteArray(value ? value : ""));
        repeated = true;
        last = value ? value : "";
    }
    if (!repeated) return QString();
    QString tip;
    if (rulesDiffer)
        tip = tr("Given more than once: the table shows the first value; what the game acts on differs "
                 "among these entities.");
    else if (rule == KP_KEY_VALUE_FIRST)
        tip = tr("Given more than once: the table shows the first value, the one the game acts on for this "
                 "class; the compiler, where it reads the key, takes the last.");
    else if (rule == KP_KEY_VALUE_LAST || rule == KP_KEY_VALUE_LAST_NAMES_CLASS)
        tip = tr("Given more than once: the table shows the first value; the game acts on the last for this "
                 "class, as the compiler does where it reads the key.");
    else
        tip = tr("Given more than once: the table shows the first value; all are kept.");
    if (refused)
        tip += QLatin1Char(' ') +
               tr("The map cannot be played: the last is not the class \"%1\".").arg(mapText(refused));
    if (!lastsDiffer) tip += QLatin1Char(' ') + tr("The last is \"%1\".").arg(mapText(last.constData()));
    return tip;
}

// Rows of keys given more than once stand in italics; their tooltip says more (repeatedKeyTip).
void cObjectPropertiesDialog::markRepeatedKeys() {
    QTableWidget* table = ui->epairTable;
    for (int row = 0; row < table->rowCount(); ++row) {
        const bool repeated =
            !repeatedKeyTip(table->item(row, 0)->data(Qt::UserRole).toByteArray()).isEmpty();
        for (int column = 0; column < table->columnCount(); ++column)
            if (QTableWidgetItem* item = table->item(row, column)) {
                QFont font = item->font();
                font.setItalic(repeated);
                item->setFont(font);
            }
    }
}

// A typed key name is looked up, not renamed: a key the entities have becomes the current row
// (its value shown, value edits change it); a new name leaves no row current until Return adds
// it. A blank field changes nothing.
void cObjectPropertiesDialog::exec_on_modifyKey(const QString& typed) {
    if (!m_head || smartMode() || typed.trimmed().isEmpty()) return;
    QTableWidget* table = ui->epairTable;
    const int row = rowOfKey(typed.trimmed());
    if (row == table->currentRow()) return;
    endEdit();
    const QSignalBlocker blocker(table);
    if (row >= 0) {
        table->setCurrentCell(row, 0);
        ui->txtValue->setText(table->item(row, 1)->text());
        m_lastKey = table->item(row, 0)->data(Qt::UserRole).toByteArray();
    } else {
        table->setCurrentCell(-1, -1);
        table->clearSelection();
        ui->txtValue->clear();
    }
}

bool cObjectPropertiesDialog::newKeyTyped() const {
    if (!m_head || smartMode() || ui->epairTable->currentRow() >= 0) return false;
    const QString typed = ui->txtKey->text().trimmed();
    return !typed.isEmpty() && rowOfKey(typed) < 0;
}

// Return in the key or value field: a key no edited entity has is added with the typed value.
void cObjectPropertiesDialog::exec_on_commitKey() {
    if (!newKeyTyped()) return;
    const QByteArray key = mapBytes(ui->txtKey->text().trimmed());
    QString one = ui->txtValue->text();
    one.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QByteArray value = mapBytes(one);
    if (takeClassKey(key, value) || takeFieldKey(key, value) || !placementAccepted(key, value)) return;
    beginEdit("Add Keyvalue");
    for (EntityRecord* e : edited()) {
        e->handle->appendKeyValue(key.constData(), value.constData());
        refreshPlacement(e, key);
        refreshKey(e, key);
    }
    markModified();
    m_lastKey = key;
    nameShortNumbers(key, value);
    fillKeyValueTable();
    loadAngles();
    loadFlags();
}

bool cObjectPropertiesDialog::isFieldKey(const QByteArray& key) const {
    static const int roles[] = {KEY_ORIGIN, KEY_SPAWNFLAGS};
    const cMapEntity* m = m_head ? m_head->handle : nullptr;
    return m && std::any_of(std::begin(roles), std::end(roles),
                            [&](int role) { return sameKeyName(m->keyName(role), key); });
}

// A rename takes each entity's first value of the renamed key, whose pairs go.
bool cObjectPropertiesDialog::takeFieldKey(const QByteArray& key, const QByteArray& value,
                                           const QByteArray& renamed) {
    if (!isFieldKey(key)) return false;
    if (renamed.isEmpty() && !placementAccepted(key, value)) return true;
    endEdit();
    beginEdit(renamed.isEmpty() ? "Add Keyvalue" : "Rename Key");
    for (EntityRecord* e : edited()) {
        cMapEntity* m = e->handle;
        QByteArray own = value;
        if (!renamed.isEmpty()) {
            const EPair* pair = m->findKey(renamed.constData());
            if (!pair) continue;
            own = pair->value ? pair->value : "";
            m->removeKey(renamed.constData());
        }
        if (!m->setKeyValue(key.constData(), own.constData()))
            m->appendKeyValue(key.constData(), own.constData());
        // The entity is placed or flagged by its first pair of the key.
        refreshPlacement(e, key);
    }
    endEdit();
    markModified();
    if (const EPair* pair = m_head->handle->findKey(key.constData())) nameShortNumbers(key, pair->value);
    // A rename reaches here from the edited cell's own signal: the table is filled again after it.
    auto refill = [this] {
        fillKeyValueTable();
        loadFlags();
    };
    if (renamed.isEmpty())
        refill();
    else
        QTimer::singleShot(0, this, refill);
    return true;
}

// A key cell edited in the table renames that key, every pair of it, in every edited entity.
void cObjectPropertiesDialog::exec_on_renameKey(QTableWidgetItem* item) {
    if (m_renaming || !item || item->column() != 0 || smartMode() || !m_head) return;
    QTableWidget* table = ui->epairTable;
    const int row = item->row();
    const QByteArray oldKey = item->data(Qt::UserRole).toByteArray();
    const QString typed = item->text().trimmed();
    m_renaming = true;
    const QByteArray newKey = mapBytes(typed);
    // The class is no pair to rename into, and a key that would place or turn an entity must hold
    // numbers it can take.
    auto refused = [&] {
        if (isClassKey(newKey) && !isClassKey(oldKey)) {
            const EPair* pair = m_head->handle->findKey(oldKey.constData());
            refuseClassPair(newKey, pair && pair->value ? QByteArray(pair->value) : QByteArray());
            return true;
        }
        for (EntityRecord* e : edited())
            if (const EPair* pair = e->handle->findKey(oldKey.constData()))
                if (!placementAccepted(newKey, QByteArray(pair->value ? pair->value : ""))) return true;
        return false;
    };
    if (typed.isEmpty() || oldKey.isEmpty() || newKey == oldKey || oldKey == mapBytes(tr("(no change)")) ||
        refused()) {
        // A blank name names nothing, and a row of differing names no one key: the row stays.
        item->setText(mapText(oldKey.constData()));
        m_renaming = false;
        return;
    }
    // Renamed onto the origin or the flags, the key's value places or flags the entity.
    if (isFieldKey(newKey)) {
        takeFieldKey(newKey, QByteArray(), oldKey);
        m_renaming = false;
        return;
    }
    endEdit();
    beginEdit("Rename Key");
    QByteArray firstUnique;
    bool differ = false, joined = false;
    for (EntityRecord* e : edited()) {
        cMapEntity* m = e->handle;
        if (!m->findKey(oldKey.constData())) continue;
        auto renamed = [&](const EPair* p) { return p->key && qstricmp(p->key, oldKey.constData()) == 0; };
        QByteArray candidate = newKey;
        for (int n = 1;; ++n) {
            bool taken = false;
            for (EPair* p = e->epairs; p && !taken; p = p->next)
                taken = !renamed(p) && p->key && qstricmp(p->key, candidate.constData()) == 0;
            if (!taken) break;
            candidate = newKey + '#' + QByteArray::number(n);
        }
        // A key that reads like a numbered name of the one asked for ("target#1" renamed "target"
        // beside a "target") is a key of its own that the user typed: a number would hand it back
        // its own name, so it takes the name asked for, as further pairs of that key.
        if (candidate != newKey && qstricmp(candidate.constData(), oldKey.constData()) == 0) {
            candidate = newKey;
            joined = true;
        }
        if (candidate != newKey) {
            if (firstUnique.isEmpty())
                firstUnique = candidate;
            else if (firstUnique != candidate)
                differ = true;
        }
        for (EPair* p = e->epairs; p; p = p->next)
            if (renamed(p) && qstrcmp(p->key, candidate.constData()) != 0) {
                Sys_Free(p->key);
                p->key = Sys_StrDup(candidate.constData());
            }
        refreshPlacement(e, oldKey);
        refreshPlacement(e, candidate);
        refreshKey(e, oldKey);
        refreshKey(e, candidate);
    }
    endEdit();
    const QString shown = differ                   ? tr("(no change)")
                          : !firstUnique.isEmpty() ? mapText(firstUnique.constData())
                                                   : typed;
    item->setText(shown);
    item->setData(Qt::UserRole, mapBytes(shown));
    m_renaming = false;
    if (row == table->currentRow()) ui->txtKey->setText(shown);
    m_lastKey = mapBytes(shown);
    markModified();
    // Pairs that joined a key of another row leave their own: the table is filled again after the
    // edited cell's signal, which this rename runs in.
    if (joined)
        QTimer::singleShot(0, this, [this] {
            fillKeyValueTable();
            loadAngles();
            loadFlags();
        });
    if (const EPair* pair = m_head->handle->findKey(newKey.constData()))
        nameShortNumbers(newKey, pair->value);
    loadAngles();
    loadFlags();
}

// Leaving a blank key field shows the row's name again; leaving both fields with a new key typed
// adds it, as Return would. The add button adds it itself when it is pressed.
void cObjectPropertiesDialog::exec_on_keyEditFinished() {
    QTableWidget* table = ui->epairTable;
    const int row = table->currentRow();
    if (row >= 0 && table->item(row, 0) && ui->txtKey->text().trimmed().isEmpty())
        ui->txtKey->setText(table->item(row, 0)->text());
    QWidget* focus = QApplication::focusWidget();
    if (focus != ui->txtKey && focus != ui->txtValue && focus != ui->btnAdd) exec_on_commitKey();
    // A placing value typed key by key is named once, when its edit ends (Return or leaving).
    if (!m_typedKey.isEmpty())
        nameShortNumbers(std::exchange(m_typedKey, {}), std::exchange(m_typedValue, {}));
}

void cObjectPropertiesDialog::endEdit() {
    m_editLevel = nullptr;
    if (!m_typedKey.isEmpty())
        nameShortNumbers(std::exchange(m_typedKey, {}), std::exchange(m_typedValue, {}));
}

// The keys that place an entity take only finite numbers, the origin only points inside the world:
// anything else is refused with a console message and the entities keep their values.
bool cObjectPropertiesDialog::placementAccepted(const QByteArray& key, const QByteArray& value) const {
    if (!m_head) return true;
    const cMapEntity* m = m_head->handle;
    const bool origin = sameKeyName(m->keyName(KEY_ORIGIN), key);
    if (!origin && !m->isAngleKey(key.constData())) return true;
    // The numbers as the map reader and the game read them.
    float numbers[3] = {0, 0, 0};
    const int32_t read = K_ScanFiniteFloats(value.constData(), numbers, Key_NumberCount(key.constData()));
    const float limit = origin ? Select_HalfWorldSize() : float(kNumberKeyLimit);
    bool taken = read >= 0;
    for (int32_t i = 0; i < read; ++i)
        taken = taken && std::fabs(numbers[i]) <= limit;
    if (!taken) Sys_Warning("'%s' is no value for the key %s", value.constData(), key.constData());
    return taken;
}

void cObjectPropertiesDialog::nameShortNumbers(const QByteArray& key, const QByteArray& value) const {
    if (!m_head || !m_head->handle) return;
    const cMapEntity* m = m_head->handle;
    const bool origin = sameKeyName(m->keyName(KEY_ORIGIN), key);
    if (!origin && !m->isAngleKey(key.constData())) return;
    const int32_t wanted = Key_NumberCount(key.constData());
    float numbers[3] = {0, 0, 0};
    const int32_t read = K_ScanFiniteFloats(value.constData(), numbers, wanted);
    if (read < 0 || read == wanted) return;
    const float* shown = origin ? m_head->origin : m_head->angles;
    Sys_Warning("key \"%s\" \"%s\" gives %i number(s) of %i: kept as written; the editor shows %s %g %g %g",
                key.constData(), value.constData(), int(read), int(wanted), origin ? "origin" : "angles",
                double(shown[0]), double(shown[1]), double(shown[2]));
}

void cObjectPropertiesDialog::exec_on_modifyValue(const QString& typed) {
    QTableWidget* table = ui->epairTable;
    const int row = table->currentRow();
    // Smart rows name keys by their descriptions and hold their values in editors of their own.
    if (smartMode() || row < 0 || !table->item(row, 0) || !table->item(row, 1) || !m_head) return;
    const QByteArray key = mapBytes(table->item(row, 0)->text());
    QString one = typed;
    one.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QByteArray value = mapBytes(one);
    if (isClassKey(key)) {
        // A held "classname" pair says the class: it changes with the class box, never alone.
        refuseClassPair(key, value);
        ui->txtValue->setText(table->item(row, 1)->text());
        return;
    }
    if (!placementAccepted(key, value)) return;
    beginEdit("Change Value", QStringLiteral("value"));
    bool angles = false;
    for (EntityRecord* e : edited()) {
        cMapEntity* m = e->handle;
        if (!m->findKey(key.constData())) continue;
        m->setKeyValue(key.constData(), value.constData());
        refreshPlacement(e, key);
        angles = angles || m->isAngleKey(key.constData());
        refreshKey(e, key);
    }
    if (angles) loadAngles();
    loadFlags();
    table->item(row, 1)->setText(one);
    markModified();
    m_typedKey = key;
    m_typedValue = value;
}
