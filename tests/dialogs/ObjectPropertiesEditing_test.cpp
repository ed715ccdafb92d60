// Generated editing through the key editor: a world with keys, a brush entity and point entities
// of the Quake III classes with keys given again in any order and case, edited by sequences of the
// editor's own operations (typed keys with Ctrl chords in the middle, class changes and back, key
// copy and paste between the world, brush and point entities, flags typed as keys). After each
// operation the entity's fields are what its first pairs give and the operation kept what it
// promises; at the end every level is undone, each giving the written map text and the world it
// had before, then redone, each giving those after. A few seeds run here; more by hand:
//   ZARV_EDIT_SEEDS=1-2000 ZARV_EDIT_STEPS=12 dialogs_tests --gtest_filter='ObjectPropertiesEditing*'
// (under xvfb-run -a; seeds as in ZARV_PROPERTY_SEEDS). A failure names the seed and the operations.
#include "ObjectPropertiesEditingFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "EntityMapGenerator.h"
#include "PairFieldModel.h"
#include "PropertySeeds.h"
#include "ToolDriver.h"
#include "core/Prompt.h"
#include "core/Script.h"
#include "core/SysHost.h"
#include "document/MapTransform.h"
#include "gamedata/GameData.h"
#include "kstdlib/kstring.h"
#include "map/EPair.h"
#include "tools/SelectionTool.h"

using namespace objectprops;
using namespace pairmodel;

namespace {

class ObjectPropertiesEditingTest : public ObjectPropertiesEditingFixture {
protected:
    // ---- Operations ---------------------------------------------------------------------------------
    // The dialog over one entity, its raw keys shown, waited for as the active window.
    void openOn(const std::vector<EntityRecord*>& which) {
        Map_SelectNone(world);
        for (EntityRecord* e : which)
            Map_SelectObject(world, e);
        window->cmdEditProperties();
        activate();
        if (dialog->smartMode()) mouseClick(ctl<QPushButton>(dialog, "btnSmart"));
        ASSERT_FALSE(dialog->smartMode());
    }
    QStringList rowKeys() const {
        QStringList keys;
        QTableWidget* t = ctl<QTableWidget>(dialog, "epairTable");
        for (int r = 0; r < t->rowCount(); ++r)
            keys << t->item(r, 0)->text();
        return keys;
    }
    QString anyRow(bool classToo) {
        QStringList keys = rowKeys();
        if (!classToo)
            keys.removeIf([](const QString& k) { return k.compare("classname", Qt::CaseInsensitive) == 0; });
        return keys.isEmpty() ? QString() : keys[pick(int(keys.size()))];
    }
    // A new key name (typed or renamed onto) of every kind the table meets.
    QString keyToType(const QString& from) {
        const QStringList rows = rowKeys();
        switch (pick(8)) {
        case 0:
            return QStringLiteral("goal");
        case 1: {
            // Another key the entity holds, in another case.
            const QString other = rows.isEmpty() ? QStringLiteral("target") : rows[pick(int(rows.size()))];
            return chance(50) ? other.toUpper() : other;
        }
        case 2: // the same key in another case
            return from.toUpper() == from ? from.toLower() : from.toUpper();
        case 3:
            return chance(50) ? QStringLiteral("classname") : QStringLiteral("ClassName");
        case 4:
            return chance(50) ? QStringLiteral("spawnflags") : QStringLiteral("SpawnFlags");
        case 5:
            return chance(50) ? QStringLiteral("origin") : QStringLiteral("Origin");
        case 6:
            return chance(50) ? QStringLiteral("angle") : QStringLiteral("angles");
        default:
            return chance(50) ? QStringLiteral("_COLOR") : QStringLiteral("targetname");
        }
    }

    // Each returns what it did ("" when it did nothing) and checks what it alone promises.
    std::string setValue() {
        EntityRecord* e = anyEntity();
        openOn({e});
        const QString key = anyRow(false);
        if (key.isEmpty()) return "";
        const QByteArray value = QByteArray::fromStdString(valueFor(key.toStdString()));
        if (QString::fromLatin1(value) == cell(key)) return ""; // nothing to type
        clickRow(key);
        typeInto(ctl<QLineEdit>(dialog, "txtValue"), QString::fromLatin1(value));
        dialog->endEdit();
        expectEveryPair(e, key.toLatin1(), value);
        return "set " + key.toStdString() + " = \"" + value.toStdString() + "\" on " + describe(e);
    }
    std::string renameKey() {
        EntityRecord* e = anyEntity();
        openOn({e});
        const QString from = anyRow(false);
        if (from.isEmpty()) return "";
        const QString to = keyToType(from);
        if (to == from) return "";
        const std::string what =
            "rename " + from.toStdString() + " to " + to.toStdString() + " on " + describe(e);
        const std::vector<Pair> before = pairsOf(e);
        console.clear();
        renameRow(from, to);
        dialog->endEdit();
        const std::vector<Pair> after = pairsOf(e);
        // Renamed onto the origin, the key's first value may place the entity instead: its pairs
        // go, and every origin pair holds that value.
        bool renamedGone = true;
        for (const Pair& p : after)
            renamedGone = renamedGone && !sameKey(p.key.c_str(), from.toLatin1().constData());
        const QByteArray field = to.toLatin1();
        if ((sameKey(field.constData(), "origin") ||
             sameKey(field.constData(), e->handle->keyName(KEY_SPAWNFLAGS))) &&
            renamedGone) {
            QByteArray first;
            std::vector<Pair> kept;
            for (const Pair& p : before)
                if (!sameKey(p.key.c_str(), from.toLatin1().constData()))
                    kept.push_back(p);
                else if (first.isNull())
                    first = QByteArray::fromStdString(p.value);
            size_t k = 0;
            for (const Pair& p : after) {
                if (sameKey(p.key.c_str(), field.constData())) {
                    EXPECT_EQ(p.value, first.toStdString()) << what;
                    if (k < kept.size() && sameKey(kept[k].key.c_str(), field.constData())) ++k;
                    continue;
                }
                EXPECT_TRUE(k < kept.size() && p.key == kept[k].key && p.value == kept[k].value)
                    << what << ": pair " << p.key << " " << p.value;
                ++k;
            }
            return what;
        }
        EXPECT_EQ(after.size(), before.size()) << what;
        if (after.size() != before.size()) return what;
        bool same = true;
        for (size_t i = 0; i < before.size(); ++i)
            same = same && after[i].key == before[i].key;
        // Refused: the class key, or numbers the key cannot take.
        if (same) {
            EXPECT_FALSE(console.lines.isEmpty()) << what << ": refused without a word";
            return what;
        }
        // The name asked for, else the first of name#1, name#2... that no other pair has; but a key
        // that numbering would hand back its own name (a typed "key#1" renamed "key" beside a "key")
        // takes the name asked for, its pairs joining that key's.
        const QByteArray asked = to.toLatin1();
        auto heldBeside = [&](const QByteArray& name) {
            return std::any_of(before.begin(), before.end(), [&](const Pair& p) {
                return !sameKey(p.key.c_str(), from.toLatin1().constData()) &&
                       sameKey(p.key.c_str(), name.constData());
            });
        };
        QByteArray expected = asked;
        for (int n = 1; heldBeside(expected); ++n)
            expected = asked + '#' + QByteArray::number(n);
        const bool joins = expected != asked && sameKey(expected.constData(), from.toLatin1().constData());
        if (joins) expected = asked;
        // The renamed pairs share that name; the rest stay and, but for a join, none has it.
        QByteArray renamedTo;
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].value, before[i].value) << what;
            if (!sameKey(before[i].key.c_str(), from.toLatin1().constData())) {
                EXPECT_EQ(after[i].key, before[i].key) << what;
                continue;
            }
            if (renamedTo.isEmpty()) renamedTo = QByteArray::fromStdString(after[i].key);
            EXPECT_EQ(QByteArray::fromStdString(after[i].key), renamedTo) << what;
        }
        EXPECT_EQ(renamedTo.toStdString(), expected.toStdString()) << what;
        for (size_t i = 0; i < before.size() && !joins; ++i)
            if (!sameKey(before[i].key.c_str(), from.toLatin1().constData())) {
                EXPECT_FALSE(sameKey(after[i].key.c_str(), renamedTo.constData())) << what;
            }
        expectFlagBoxes(e, what);
        return what;
    }
    std::string deleteKey() {
        EntityRecord* e = anyEntity();
        openOn({e});
        const QString key = anyRow(true);
        if (key.isEmpty()) return "";
        const std::string what = "delete " + key.toStdString() + " of " + describe(e);
        std::vector<Pair> kept;
        for (const Pair& p : pairsOf(e))
            if (!sameKey(p.key.c_str(), key.toLatin1().constData())) kept.push_back(p);
        clickRow(key);
        mouseClick(ctl<QPushButton>(dialog, "btnDel"));
        const std::vector<Pair> after = pairsOf(e);
        EXPECT_EQ(after.size(), kept.size()) << what;
        for (size_t i = 0; i < std::min(after.size(), kept.size()); ++i)
            EXPECT_EQ(after[i].key + " " + after[i].value, kept[i].key + " " + kept[i].value) << what;
        return what;
    }
    // A key typed in the key field with its value and Return, or entered in the New keyvalue box.
    std::string addKey() {
        EntityRecord* e = anyEntity();
        openOn({e});
        static const char* const names[] = {"delay",  "wait",  "Target",     "origin",    "angle",
                                            "_COLOR", "model", "spawnflags", "SpawnFlags"};
        const QString key = QString::fromLatin1(oneOf(names));
        const bool noNumber = chance(15);
        const QByteArray value = noNumber ? "abc" : QByteArray::fromStdString(valueFor(key.toStdString()));
        const bool box = chance(25);
        const std::string what = std::string(box ? "add by box " : "add ") + key.toStdString() + " = \"" +
                                 value.toStdString() + "\" to " + describe(e);
        const size_t count = pairsOf(e).size();
        const QByteArray dumpBefore = Map_DumpWorld(world, kCompared);
        console.clear();
        if (box) {
            const QString row = anyRow(true);
            if (row.isEmpty()) return "";
            clickRow(row);
            cDialogAnswer answer([&](QDialog* d) {
                Widget_Find<QLineEdit>(d, "txtKey")->setText(key);
                Widget_Find<QPlainTextEdit>(d, "txtValue")->setPlainText(QString::fromLatin1(value));
            });
            mouseClick(ctl<QPushButton>(dialog, "btnAdd"));
            EXPECT_TRUE(answer.answered) << what;
        } else {
            // A key it has (any case): the field shows its row.
            if (rowKeys().contains(key, Qt::CaseInsensitive)) return "";
            typeInto(ctl<QLineEdit>(dialog, "txtKey"), key);
            typeInto(ctl<QLineEdit>(dialog, "txtValue"), QString::fromLatin1(value));
            keyClick(ctl<QLineEdit>(dialog, "txtValue"), Qt::Key_Return);
        }
        dialog->endEdit();
        const std::vector<Pair> after = pairsOf(e);
        if (after.size() == count + 1) {
            EXPECT_TRUE(sameKey(after.back().key.c_str(), key.toLatin1().constData()) ||
                        QByteArray::fromStdString(after.back().key).startsWith(key.toLatin1() + '#'))
                << what;
            EXPECT_EQ(after.back().value, value.toStdString()) << what;
        } else if ((sameKey(key.toLatin1().constData(), "origin") ||
                    sameKey(key.toLatin1().constData(), flagsKeyOf(classOf(e)).c_str())) &&
                   Map_DumpWorld(world, kCompared) != dumpBefore) {
            // The origin and the flags have no row: typed, they set the pairs the entity holds.
            expectEveryPair(e, key.toLatin1(), value);
        } else if (const EPair* held = firstPair(e, key.toLatin1().constData());
                   held && value == held->value && Map_DumpWorld(world, kCompared) == dumpBefore) {
            // The value the key holds already: nothing to take.
        } else {
            // Not taken: the map is as it was and the console says why.
            EXPECT_EQ(Map_DumpWorld(world, kCompared).toStdString(), dumpBefore.toStdString()) << what;
            EXPECT_FALSE(console.lines.isEmpty()) << what << ": refused without a word";
        }
        // A value with no number for a key that turns the entity is named (not one added as
        // "angle#1" beside an "angle" it has).
        if (noNumber && after.size() == count + 1 && sameKey(after.back().key.c_str(), "angle")) {
            EXPECT_TRUE(console.contains(QStringLiteral("abc"))) << what << ": taken without a word";
        }
        expectFlagBoxes(e, what);
        return what;
    }
    // An entity's kind is that of its brushes: one without any is a point entity, whatever class a
    // file gave it (a door without brushes takes a point class and so becomes whole).
    static bool pointKind(const EntityRecord* e) { return !e->firstBrush; }
    // The class the class box would bind for the entity's kind.
    EntityClass* ownClass(const EntityRecord* e) const {
        return classOf(e, pointKind(e) ? ClassSelector::Point : ClassSelector::Solid);
    }
    // Whether the entity may take the class (see classTaken).
    bool takes(const EntityRecord* e, const char* name) const {
        const bool point = pointKind(e);
        const GameConfig* config = child->document->gameConfig;
        return classTaken(sameKey(name, "worldspawn"),
                          Fgd_FindClassInConfig(
                              config, name, point ? ClassSelector::Point : ClassSelector::Solid) != nullptr,
                          Fgd_FindClassInConfig(
                              config, name, point ? ClassSelector::Solid : ClassSelector::Point) != nullptr);
    }
    // A class typed in the class box. Taken, it is one level and every value the pairs held stays
    // (see classChangeFaults); refused, the map is as it was, with a word and no level.
    bool classThroughBox(EntityRecord* e, const char* name, const std::string& what) {
        const std::vector<Pair> before = pairsOf(e);
        const QByteArray classBefore = e->classname;
        // The defaults a change may drop are those of the class the entity is bound to.
        EntityClass* from = e->handle && e->handle->entityClass ? e->handle->entityClass : ownClass(e);
        const bool taken = takes(e, name);
        const QByteArray dumpBefore = Map_DumpWorld(world, kCompared);
        const int levelsBefore = levels();
        console.clear();
        typeClass(name);
        dialog->endEdit();
        if (!taken) {
            EXPECT_EQ(QByteArray(e->classname), classBefore) << what << ": " << name << " was taken";
            EXPECT_EQ(Map_DumpWorld(world, kCompared).toStdString(), dumpBefore.toStdString()) << what;
            EXPECT_EQ(levels(), levelsBefore) << what << ": a refused class opened a level";
            EXPECT_TRUE(console.contains(QString::fromLatin1(name))) << what << ": refused without a word";
            return false;
        }
        EXPECT_STREQ(e->classname, name) << what;
        EXPECT_EQ(levels(), levelsBefore + 1) << what << ": a class change is one level";
        expectEveryPair(e, "classname", name);
        for (const std::string& fault :
             classChangeFaults(before, pairsOf(e), from, ownClass(e), Sys_Settings().KeepDefaultEpairs))
            ADD_FAILURE() << what << ": " << fault << "\n  now " << describe(e);
        return true;
    }
    // A point entity mostly, now and then a brush entity (of a brush class or, from the file, a
    // point class).
    EntityRecord* classEntity() {
        std::vector<EntityRecord*> brushes;
        for (EntityRecord* e : everyEntity())
            if (!(e->flags & (EntityFlag::World | EntityFlag::Point))) brushes.push_back(e);
        if (!brushes.empty() && chance(20)) return brushes[size_t(pick(int(brushes.size())))];
        return anyEntity();
    }
    // A point class mostly, now and then a brush class; the model's class more often for an entity
    // whose turning or scaling key opens with an empty pair (its defaults must not join it).
    const char* classToType(const EntityRecord* e) {
        if (chance(12)) return oneOf(kBrushClassesOnPoints);
        if (emptyThenHeld(pairsOf(e)) && chance(50)) return "misc_model";
        return oneOf(kClasses);
    }
    static bool emptyThenHeld(const std::vector<Pair>& pairs) {
        for (const char* key : {"angle", "angles", "modelscale", "modelscale_vec"}) {
            const std::vector<std::string> values = valuesOf(pairs, key);
            if (values.size() > 1 && values.front().empty() && holds(pairs, key)) return true;
        }
        return false;
    }
    std::string changeClass() {
        EntityRecord* e = classEntity();
        openOn({e});
        const char* name = classToType(e);
        if (qstrcmp(e->classname, name) == 0) return "";
        const std::string what = std::string("class ") + name + " for " + describe(e);
        classThroughBox(e, name, what);
        return what;
    }
    // To another class and back: a level each, each keeping the pairs.
    std::string classAndBack() {
        EntityRecord* e = classEntity();
        openOn({e});
        const QByteArray home = e->classname;
        const char* name = classToType(e);
        if (home == name) return "";
        const std::string what = std::string("class ") + name + " and back for " + describe(e);
        if (classThroughBox(e, name, what)) classThroughBox(e, home.constData(), what + ", back");
        return what;
    }
    // A new key and its value typed with Ctrl chords in the middle: a chord the field uses itself or
    // that runs no command adds nothing and opens no level; Return, or Ctrl+S saving the map, adds
    // what the fields hold then.
    std::string chordKey() {
        EntityRecord* e = anyEntity();
        openOn({e});
        static const char* const names[] = {"delay", "wait", "goal", "dmg"};
        const QString key = QString::fromLatin1(oneOf(names));
        if (rowKeys().contains(key, Qt::CaseInsensitive) || holds(pairsOf(e), key.toStdString())) return "";
        static const char* const values[] = {"5", "abc def", "12"};
        const QString value = QString::fromLatin1(oneOf(values));
        struct Chord {
            const char* name;
            int key;
            Qt::KeyboardModifiers modifiers;
        };
        static const Chord chords[] = {
            {"Ctrl", Qt::Key_Control, Qt::ControlModifier},
            {"Shift", Qt::Key_Shift, Qt::ShiftModifier},
            {"Ctrl+Shift+Left", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
            {"Ctrl+Shift+Right", Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier},
            {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier},
            {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier},
            {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier},
            {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier},
            {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
            {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
            {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
            {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
            {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
        };
        // What Ctrl+V puts in is no key the entity has.
        QApplication::clipboard()->setText(QStringLiteral("zq"));
        auto* keyField = ctl<QLineEdit>(dialog, "txtKey");
        auto* valueField = ctl<QLineEdit>(dialog, "txtValue");
        std::string what = "type " + key.toStdString() + " = " + value.toStdString();
        const std::vector<Pair> before = pairsOf(e);
        const QByteArray dumpBefore = Map_DumpWorld(world, kCompared);
        const int levelsBefore = levels();
        // Part of the text, a chord (the shortcut machinery sees it as it sees a user's), the rest.
        auto typeWithChord = [&](QLineEdit* field, const QString& text, const char* fieldName) {
            const int cut = 1 + pick(int(text.size()) - 1);
            typeInto(field, text.left(cut));
            const Chord& chord = oneOf(chords);
            what += std::string(", ") + chord.name + " in the " + fieldName + " after \"" +
                    text.left(cut).toStdString() + "\"";
            QTest::keyClick(field, Qt::Key(chord.key), chord.modifiers);
            // A chord in the key may leave the name of a key the entity holds ("dmg", Ctrl+Z after
            // "d", then "mg"): the field shows its row, and the value typed then is that row's.
            if (field == valueField && !valuesOf(before, keyField->text().trimmed().toStdString()).empty()) {
                keyClicks(field, text.mid(cut));
                return;
            }
            EXPECT_EQ(pairsOf(e).size(), before.size()) << what << ": a pair was added";
            EXPECT_EQ(levels(), levelsBefore) << what << ": a level was opened";
            EXPECT_TRUE(Map_DumpWorld(world, kCompared) == dumpBefore) << what << ": the map changed";
            keyClicks(field, text.mid(cut));
        };
        typeWithChord(keyField, key, "key");
        typeWithChord(valueField, value, "value");
        const QString typedKey = keyField->text().trimmed(), typedValue = valueField->text();
        const bool save = chance(20);
        if (save) {
            what += ", Ctrl+S";
            cPromptScript prompts;
            prompts.answerText(scratch.filePath(QStringLiteral("saved.zmf")));
            QTest::keyClick(valueField, Qt::Key_S, Qt::ControlModifier);
            activate();
        } else {
            what += ", Return";
            keyClick(valueField, Qt::Key_Return);
        }
        dialog->endEdit();
        what += " on " + describe(e);
        // The fields as they were then: a new key is added with its value, as one level.
        const std::vector<Pair> after = pairsOf(e);
        // A chord may have emptied the key field (Ctrl+X, Ctrl+Z): nothing to add then.
        if (typedKey.isEmpty() || !valuesOf(before, typedKey.toStdString()).empty()) return what;
        EXPECT_EQ(after.size(), before.size() + 1) << what;
        EXPECT_EQ(levels(), levelsBefore + 1) << what;
        if (after.size() == before.size() + 1) {
            EXPECT_EQ(after.back().key + " " + after.back().value,
                      typedKey.toStdString() + " " + typedValue.toStdString())
                << what;
        }
        return what;
    }
    std::string toggleFlag() {
        EntityRecord* e = anyEntity();
        openOn({e});
        static const int bits[] = {0, 1, 2, 5};
        // The boxes are on the Flags page.
        ctl<QTabWidget>(dialog, "tabWidget")->setCurrentIndex(1);
        QCheckBox* box = dialog->flagBox(oneOf(bits));
        if (!box || !box->isEnabled() || !box->isVisible()) return "";
        const std::string what = "flag " + box->text().toStdString() + " of " + describe(e);
        mouseClick(box, QPoint(5, 10));
        expectFlagBoxes(e, what);
        return what;
    }
    std::string move() {
        EntityRecord* e = anyEntity();
        Map_SelectNone(world);
        Map_SelectObject(world, e);
        const float matrix[16] = {
            1, 0, 0, float(16 * (pick(9) - 4)), 0, 1, 0, float(16 * (pick(9) - 4)), 0, 0, 1, 16, 0, 0, 0, 1};
        const std::string what = "move " + describe(e);
        const std::vector<float> was(e->origin, e->origin + 3);
        Map_TransformSelectionCommand(world, matrix, false);
        // One without brushes has its origin to move by, whatever its class.
        if (!e->firstBrush && !(e->flags & EntityFlag::World)) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_FLOAT_EQ(e->origin[i], was[size_t(i)] + matrix[i * 4 + 3]) << what << ": left behind";
            }
        }
        for (const EPair* p = e->epairs; p; p = p->next)
            if (sameKey(p->key, "origin")) {
                float n[3] = {0, 0, 0};
                EXPECT_GE(K_ScanFiniteFloats(p->value, n, 3), 0) << what;
                EXPECT_EQ(std::vector<float>(n, n + 3), std::vector<float>(e->origin, e->origin + 3))
                    << what << ": pair " << p->key;
            }
        return what;
    }
    std::string rotate() {
        EntityRecord* e = anyEntity();
        Map_SelectNone(world);
        Map_SelectObject(world, e);
        const int axis = chance(70) ? 2 : pick(2);
        const float degrees = chance(50) ? 90.0f : 45.0f;
        const std::string what =
            "rotate " + std::to_string(int(degrees)) + " about " + std::to_string(axis) + " " + describe(e);
        Map_RotateSelectionCommand(world, axis, degrees);
        // Every pair of either key says the angles the entity has now.
        for (const EPair* p = e->epairs; p; p = p->next) {
            float a[3] = {0, 0, 0};
            if (sameKey(p->key, "angle")
                    ? angleOf(p->value, a)
                    : sameKey(p->key, "angles") && K_ScanFiniteFloats(p->value, a, 3) >= 0) {
                EXPECT_EQ(std::vector<float>(a, a + 3), std::vector<float>(e->angles, e->angles + 3))
                    << what << ": pair " << p->key << " " << p->value;
            }
        }
        return what;
    }
    // Shift held at the release of a move drag in the top view, as the selection tool clones.
    std::string clone() {
        EntityRecord* e = anyEntity();
        // The press picks what lies under it: an entity another one covers is not dragged alone
        // (a brush class without brushes, as a file may give it, is drawn at its origin too).
        for (EntityRecord* other : everyEntity())
            if (other != e && !other->firstBrush && std::fabs(other->origin[0] - e->origin[0]) < 24 &&
                std::fabs(other->origin[1] - e->origin[1]) < 24)
                return "";
        // Nor one whose radius ring lies under the press: the ring takes the drag and sets the radius.
        if (e->radius > 0 && e->radius < 16) return "";
        // Nor one over the brush entity's brush (256..288 across).
        if (e->origin[0] > 232 && e->origin[0] < 312 && e->origin[1] > 232 && e->origin[1] < 312) return "";
        Map_SelectNone(world);
        Map_SelectObject(world, e);
        window->notifySelectionChanged();
        cCanvas* top = nullptr;
        for (cCanvas* v : child->views)
            if (v->viewType == ViewType::Top) top = v;
        if (!top) return "";
        window->toolSelect();
        top->zoom = 1.0f;
        Project_CenterViewsOn(child->document, e->origin, ViewMask::Views2D);
        top->grabFramebuffer();
        window->notifySelectionChanged(top);
        QApplication::processEvents();
        cToolDriver driver(top);
        const std::string what = "clone " + describe(e);
        const std::vector<Pair> source = pairsOf(e);
        const int before = levels();
        // The first press of a tool that has not counted the selection yet picks and moves nothing.
        for (int attempt = 0; attempt < 2 && levels() == before; ++attempt) {
            driver.drag(driver.at(e->origin[0], e->origin[1]), driver.at(e->origin[0] + 64, e->origin[1]),
                        Qt::NoModifier, Qt::ShiftModifier);
        }
        EXPECT_EQ(levels(), before + 1) << what << ": no level";
        EntityRecord* copy = world->selectedEntities;
        EXPECT_TRUE(copy && copy != e) << what << ": " << newest();
        if (!copy || copy == e) return what;
        // The copy holds the source's pairs, only the origin's moved and, where the copy names
        // itself, the names renamed apart (the settings keep such connections within the copies).
        const std::vector<Pair> copied = pairsOf(copy);
        EXPECT_EQ(copied.size(), source.size()) << what << " gave " << describe(copy);
        for (size_t i = 0; i < std::min(copied.size(), source.size()); ++i)
            if (!sameKey(source[i].key.c_str(), "origin") && !sameKey(source[i].key.c_str(), "target") &&
                !sameKey(source[i].key.c_str(), "targetname")) {
                EXPECT_EQ(copied[i].key + " " + copied[i].value, source[i].key + " " + source[i].value)
                    << what << " gave " << describe(copy);
            }
        return what;
    }
    // The keys of one entity copied and pasted on another: the world, a brush or a point entity.
    std::string copyPaste() {
        const std::vector<EntityRecord*> list = everyEntity();
        EntityRecord* from = list[size_t(pick(int(list.size())))];
        EntityRecord* to = list[size_t(pick(int(list.size())))];
        if (from == to) return "";
        openOn({from});
        mouseClick(ctl<QPushButton>(dialog, "btnCopy"));
        return pasteOn(to, Text_ToWindows1251(QApplication::clipboard()->text()), "copy " + describe(from));
    }
    // A text of its own: a key given twice in two cases, now and then the longest value a token
    // holds, a class line of any kind.
    std::string pasteText() {
        const std::vector<EntityRecord*> list = everyEntity();
        EntityRecord* to = list[size_t(pick(int(list.size())))];
        static const char* const keys[] = {"target", "message", "wait", "angle", "_color", "speed", "model"};
        QByteArray text = "!!EPAIRS\n";
        static const char* const classes[] = {"worldspawn", "func_door",    "light",
                                              "misc_model", "target_relay", "zz_unknown"};
        if (chance(40)) text += "\"classname\" \"" + QByteArray(oneOf(classes)) + "\"\n";
        std::vector<std::string> used;
        for (int i = pick(3); i >= 0; --i) {
            const std::string key = oneOf(keys);
            if (std::find(used.begin(), used.end(), key) != used.end()) continue;
            used.push_back(key);
            text += "\"" + QByteArray::fromStdString(key) + "\" \"" +
                    QByteArray::fromStdString(valueFor(key)) + "\"\n";
            // The same key again in another case, with a value of its own.
            if (chance(35))
                text += "\"" + QByteArray::fromStdString(key).toUpper() + "\" \"" +
                        QByteArray::fromStdString(key == "angle" ? "33" : "again") + "\"\n";
        }
        if (chance(10)) text += "\"longtext\" \"" + QByteArray(SCRIPT_MAX_TOKEN - 1, 'm') + "\"\n";
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        return pasteOn(to, text, "text " + text.left(200).toStdString());
    }
    // Pastes the clipboard's text on the entity and checks it against what the text gives.
    std::string pasteOn(EntityRecord* to, const QByteArray& text, const std::string& source) {
        openOn({to});
        const std::vector<Pair> before = pairsOf(to);
        const QByteArray classBefore = to->classname;
        const std::string what = source + " paste on " + describe(to);
        // The text's pairs, its class line apart (the last one counts); a placing value the
        // entity cannot take is refused.
        std::vector<Pair> given;
        QByteArray classLine;
        for (const QByteArray& line : text.split('\n')) {
            const QList<QByteArray> parts = line.split('"');
            if (parts.size() < 5) continue;
            if (lower(parts[1].toStdString()) == "classname") {
                classLine = parts[3];
                continue;
            }
            const std::string key = lower(parts[1].toStdString());
            float n[3];
            if ((key == "origin" || key == "angle" || key == "angles") &&
                K_ScanFiniteFloats(parts[3].constData(), n, key == "angle" ? 1 : 3) < 0)
                continue;
            given.push_back({parts[1].toStdString(), parts[3].toStdString()});
        }
        const bool takesBefore = classLine.isEmpty() || takes(to, classLine.constData());
        console.clear();
        mouseClick(ctl<QPushButton>(dialog, "btnPaste"));
        dialog->endEdit();
        refresh();
        // One world, whatever the text named.
        int worlds = 0;
        for (EntityRecord* e : entities)
            worlds += (e->flags & EntityFlag::World) || sameKey(e->classname, "worldspawn");
        EXPECT_EQ(worlds, 1) << what;
        // The class: an entity takes no class the definitions know only as the other kind, nor the
        // world's (see classTaken), left out with a word; the world keeps its class.
        const bool toWorld = to->flags & EntityFlag::World;
        if (!classLine.isEmpty()) {
            if (toWorld || !takesBefore) {
                EXPECT_EQ(QByteArray(to->classname), classBefore) << what;
                if (!toWorld && classLine != classBefore) {
                    EXPECT_TRUE(console.contains(QString::fromLatin1(classLine)))
                        << what << ": the class line was left out without a word";
                }
            } else {
                EXPECT_EQ(QByteArray(to->classname), classLine) << what;
            }
        }
        const std::vector<Pair> after = pairsOf(to);
        std::map<std::string, int> times;
        for (const Pair& p : given)
            ++times[lower(p.key)];
        if (classBefore == to->classname) {
            bool exact = true;
            const std::vector<Pair> expected = pastedPairs(before, given, &exact);
            if (exact) {
                EXPECT_EQ(describe(to), describe(to->classname, expected)) << what;
                return what;
            }
        }
        // Past a class change (its rules may move and drop pairs) or for a key given twice that the
        // entity held: every key's pairs hold what the text gives.
        for (const auto& [key, count] : times) {
            if (count > 1) {
                EXPECT_TRUE(repeatedPasteFollows(after, given, key))
                    << what << ": key " << key << ", now " << describe(to);
            } else {
                const std::vector<std::string> value = valuesOf(given, key);
                if (!value.front().empty() || classBefore == to->classname)
                    expectEveryPair(to, QByteArray::fromStdString(key),
                                    QByteArray::fromStdString(value.front()));
            }
        }
        return what;
    }
    // Values the map cannot hold, each refused with its message: nothing changes.
    std::string refuse() {
        EntityRecord* e = anyEntity();
        openOn({e});
        static const char* const texts[] = {
            "!!EPAIRS\n\"origin\" \"nan 0 0\"", "!!EPAIRS\n\"ORIGIN\" \"0 1e400 0\"",
            "!!EPAIRS\n\"angles\" \"0 inf 0\"", "!!EPAIRS\n\"Angle\" \"-1e39\""};
        const QByteArray text = oneOf(texts);
        const std::string what = "paste " + text.mid(9).toStdString() + " on " + describe(e);
        const QByteArray dumpBefore = Map_DumpWorld(world, kCompared);
        const int before = levels();
        console.clear();
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        mouseClick(ctl<QPushButton>(dialog, "btnPaste"));
        EXPECT_EQ(Map_DumpWorld(world, kCompared).toStdString(), dumpBefore.toStdString()) << what;
        EXPECT_EQ(levels(), before) << what;
        EXPECT_TRUE(console.contains(QStringLiteral("is no value for the key"))) << what;
        return what;
    }

    struct Operation {
        const char* name;
        int weight;
        std::string (ObjectPropertiesEditingTest::*run)();
        int levels = 1; // the most undo levels it may open: a user's one action is one level
    };
    static const std::vector<Operation>& operations() {
        using T = ObjectPropertiesEditingTest;
        static const std::vector<Operation> list = {
            {"set", 5, &T::setValue},
            {"rename", 5, &T::renameKey},
            {"delete", 3, &T::deleteKey},
            {"add", 4, &T::addKey},
            {"chord", 3, &T::chordKey},
            {"class", 4, &T::changeClass},
            {"classback", 3, &T::classAndBack, 2},
            {"flag", 2, &T::toggleFlag},
            {"move", 2, &T::move},
            {"rotate", 2, &T::rotate},
            {"clone", 1, &T::clone},
            {"paste", 3, &T::copyPaste},
            {"pastetext", 2, &T::pasteText},
            {"refuse", 1, &T::refuse},
        };
        return list;
    }
    // ZARV_EDIT_OPS="rename,clone" keeps to the named operations.
    static int weightOf(const Operation& op) {
        const char* only = std::getenv("ZARV_EDIT_OPS");
        return !only || QByteArray(only).split(',').contains(op.name) ? op.weight : 0;
    }
    const Operation& anyOperation() {
        int total = 0;
        for (const Operation& op : operations())
            total += weightOf(op);
        int at = pick(total);
        for (const Operation& op : operations())
            if ((at -= weightOf(op)) < 0) return op;
        return operations().front();
    }

    // ---- The run --------------------------------------------------------------------------------------
    static int failureCount() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    }
    bool seedFailed() const { return failureCount() != failuresBefore; }
    void runSeed(uint32_t seed, int steps) {
        failuresBefore = failureCount();
        maps.rng.seed(seed);
        const QByteArray map = maps.map();
        loadGenerated(map);
        if (seedFailed()) return;
        std::string trail = "seed " + std::to_string(seed) + "\n" + map.toStdString();
        expectFieldsFollowPairs(trail + "as opened");
        std::vector<Done> done;
        State current = state();
        for (int step = 0; step < steps && !seedFailed(); ++step) {
            const Operation& op = anyOperation();
            const int before = levels();
            const std::string what = (this->*op.run)();
            if (what.empty()) continue;
            ++counts[op.name];
            trail += "\n" + std::to_string(step) + ": " + what;
            const State after = state();
            const int opened = levels() - before;
            if (opened < 0) {
                ADD_FAILURE() << trail << "\n: levels were lost";
            } else if (opened > op.levels) {
                ADD_FAILURE() << trail << "\n: " << opened << " undo levels, newest \"" << newest() << "\"";
            } else if (opened == 0) {
                EXPECT_EQ(after.world, current.world) << trail << "\n: changed the map without a level";
            } else {
                done.push_back({what, opened, current, after});
            }
            current = after;
            expectFieldsFollowPairs(trail);
        }
        if (seedFailed()) {
            ADD_FAILURE() << trail;
            return;
        }
        // Every level undone, then redone.
        UndoHistory* h = child->document->undo;
        for (size_t i = done.size(); i-- > 0;) {
            for (int l = 0; l < done[i].levels; ++l)
                ASSERT_TRUE(Undo_StepUndo(h)) << trail;
            const State now = state();
            EXPECT_EQ(now.text, done[i].before.text) << trail << "\nundo of " << done[i].what;
            EXPECT_EQ(now.world, done[i].before.world) << trail << "\nundo of " << done[i].what;
            expectFieldsFollowPairs(trail + "\nundo of " + done[i].what);
            if (seedFailed()) return;
        }
        EXPECT_FALSE(Undo_StepUndo(h)) << trail << ": a level too many";
        for (size_t i = 0; i < done.size(); ++i) {
            for (int l = 0; l < done[i].levels; ++l)
                ASSERT_TRUE(Undo_StepRedo(h)) << trail;
            const State now = state();
            EXPECT_EQ(now.text, done[i].after.text) << trail << "\nredo of " << done[i].what;
            EXPECT_EQ(now.world, done[i].after.world) << trail << "\nredo of " << done[i].what;
            expectFieldsFollowPairs(trail + "\nredo of " + done[i].what);
            if (seedFailed()) return;
        }
    }

    int failuresBefore = 0;
    std::map<std::string, int> counts; // operations done, for runs by hand
};

TEST_F(ObjectPropertiesEditingTest, GeneratedEditsKeepFieldsOnFirstPairsAndUndoExactly) {
    const std::vector<uint32_t> seeds = Test_PropertySeeds("ZARV_EDIT_SEEDS", {1, 2, 3, 4, 5, 6, 7, 8});
    const int steps = Test_PropertyCount("ZARV_EDIT_STEPS", 10);
    // The first failing seed tells enough; ZARV_EDIT_ALL=1 runs on and names every failing one.
    const bool all = std::getenv("ZARV_EDIT_ALL") != nullptr;
    int run = 0;
    std::string failed;
    for (uint32_t seed : seeds) {
        runSeed(seed, steps);
        ++run;
        if (seedFailed()) {
            if (!failed.empty()) failed += ',';
            failed += std::to_string(seed);
        }
        if (HasFailure() && !all) break;
    }
    if (std::getenv("ZARV_EDIT_SEEDS")) {
        std::printf("%d sequences, failing seeds: %s\n", run, failed.empty() ? "none" : failed.c_str());
        for (const auto& [name, count] : counts)
            std::printf("%6d %s\n", count, name.c_str());
    }
}

} // namespace
