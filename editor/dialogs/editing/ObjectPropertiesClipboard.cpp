// The dialog's key/value clipboard text ("!!EPAIRS", an optional classname line, one quoted pair
// per line).
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <cstring>

#include "core/Script.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "dialogs/application/NamedDialogs.h"
#include "dialogs/editing/ObjectPropertiesDialog.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "gamedata/EntityClass.h"
#include "map/MapEntity.h"
#include "ui_ObjectPropertiesDialog.h"

namespace {

constexpr int kPasteKeyLimit = 255;
// The longest key or value the tokenizer (and so the map reader) holds.
constexpr int kTokenLimit = SCRIPT_MAX_TOKEN - 1;
const QByteArray kHeader = "!!EPAIRS";
const QByteArray kNoChange = "(no change)";

// The text with every token longer than the tokenizer holds put aside: the tokenizer would stop
// there, and every pair after it would be lost. Each is read as a quoted mark (with its line
// breaks, so that the lines keep their numbers); its size is kept, in the order of the text. The
// walk takes the tokens as the tokenizer does: blanks, comments, quoted tokens, words, the
// characters that are tokens of their own.
struct LongTokens {
    QByteArray text, mark;
    QList<qsizetype> sizes;
    bool holds(const QByteArray& token) const { return !mark.isEmpty() && token.startsWith(mark); }
};

LongTokens setAsideLongTokens(const QByteArray& text) {
    LongTokens aside;
    const qsizetype n = text.size();
    auto single = [](char c) { return c && std::strchr("'(),:;=[]{}", c); };
    struct Found {
        qsizetype start, end, size;
    };
    QList<Found> found;
    for (qsizetype i = 0; i < n;) {
        const char c = text[i];
        if (uchar(c) < '!') {
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n' && text[i] != '\r')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const qsizetype close = text.indexOf("*/", i + 2);
            i = close < 0 ? n : close + 2;
        } else if (c == '"') {
            // An unclosed quote runs to the end of the text.
            const qsizetype close = text.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            if (end - i - 1 > kTokenLimit) found.append({i, close < 0 ? n : close + 1, end - i - 1});
            i = end + 1;
        } else if (single(c)) {
            ++i;
        } else {
            const qsizetype start = i;
            while (i < n && uchar(text[i]) >= '!' && !single(text[i]))
                ++i;
            if (i - start > kTokenLimit) found.append({start, i, i - start});
        }
    }
    if (found.isEmpty()) {
        aside.text = text;
        return aside;
    }
    aside.mark = "\x01long";
    while (text.contains(aside.mark))
        aside.mark += '\x01';
    qsizetype from = 0;
    for (const Found& f : found) {
        aside.sizes.append(f.size);
        QByteArray breaks;
        for (qsizetype i = f.start; i < f.end; ++i)
            if (text[i] == '\n' || text[i] == '\r') breaks += text[i];
        aside.text += text.mid(from, f.start - from) + '"' + aside.mark + breaks + '"';
        from = f.end;
    }
    aside.text += text.mid(from);
    return aside;
}

// Text that would not read back as one quoted token.
bool unquotable(const char* text) {
    for (const char* c = text; c && *c; ++c)
        if (*c == '"' || *c == '\n' || *c == '\r') return true;
    return false;
}

} // namespace

QByteArray cObjectPropertiesDialog::copyText() const {
    QByteArray text = kHeader + '\n';
    if (!m_head) return text;
    bool sameClass = true;
    for (EntityRecord* e = m_head; e; e = e->selNext)
        sameClass = sameClass && qstrcmp(e->classname, m_head->classname) == 0;
    if (sameClass && m_head->classname) text += "\"classname\" \"" + QByteArray(m_head->classname) + "\"\n";
    QList<QByteArray> keys, values;
    for (EntityRecord* e : edited()) {
        const char* flagsKey = e->handle->keyName(KEY_SPAWNFLAGS);
        const char* originKey = e->handle->keyName(KEY_ORIGIN);
        for (EPair* p = e->epairs; p; p = p->next) {
            if (!p->key || qstricmp(p->key, flagsKey) == 0 || qstricmp(p->key, originKey) == 0) continue;
            // The class has its own line; of a key held more than once the first pair speaks.
            if (isClassKey(p->key) || EPair_Find(e->epairs, p->key) != p) continue;
            // The text has no escapes: a quote or line break would paste back as other keys.
            if (unquotable(p->key) || unquotable(p->value)) {
                Sys_Warning("key '%s' is not copied: its text holds a quote or a line break", p->key);
                continue;
            }
            const QByteArray value = p->value ? p->value : "";
            qsizetype i = 0;
            while (i < keys.size() && keys[i].compare(p->key, Qt::CaseInsensitive) != 0)
                ++i;
            if (i == keys.size()) {
                keys.append(p->key);
                values.append(value);
            } else if (values[i] != value || keys[i] != p->key) {
                values[i] = kNoChange;
            }
        }
    }
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < keys.size(); ++i)
        lines.append('"' + keys[i] + "\" \"" + values[i] + '"');
    return text + lines.join('\n');
}

void cObjectPropertiesDialog::exec_on_copyEpairs() {
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard) return;
    // Map text crosses as Windows-1251 bytes, read back by the same helper.
    clipboard->setText(Text_FromWindows1251(copyText()), QClipboard::Clipboard);
}

bool cObjectPropertiesDialog::pasteText(const QByteArray& text) {
    if (!m_head || text.isEmpty()) return false;
    LongTokens aside = setAsideLongTokens(text);
    Script_LoadMemory(aside.text.constData(), uint32_t(aside.text.size()), 0);
    if (!Script_GetToken(true) || qstrcmp(Script_Token(), kHeader.constData()) != 0) {
        Script_Close();
        return false;
    }
    struct Pair {
        QByteArray key, value;
    };
    QList<Pair> pairs;
    bool ok = true;
    qsizetype longSeen = 0;
    while (Script_TryGetToken(true)) {
        QByteArray key = Script_Token();
        const int line = Script_Line();
        if (!Script_TryGetToken(false)) {
            Sys_Error("line %i is incomplete", Script_Line());
            ok = false;
            break;
        }
        const QByteArray value = Script_Token();
        const bool longKey = aside.holds(key), longValue = aside.holds(value);
        if (longKey || longValue) {
            const qsizetype keySize = longKey ? aside.sizes.value(longSeen++) : key.size();
            const qsizetype valueSize = longValue ? aside.sizes.value(longSeen++) : value.size();
            if (longKey)
                Sys_Warning(
                    "line %i: a key of %i bytes is longer than the %i a map holds: its pair is not pasted",
                    line, int(keySize), kTokenLimit);
            else
                Sys_Warning(
                    "line %i: the value of key \"%s\" has %i bytes, more than the %i a map holds: the "
                    "pair is not pasted",
                    line, key.left(kPasteKeyLimit).constData(), int(valueSize), kTokenLimit);
            continue;
        }
        // A value is taken whole (the map holds what the tokenizer holds); a key the dialog cannot
        // hold is cut, with a word.
        if (key.size() > kPasteKeyLimit) {
            Sys_Warning("line %i: key \"%s\" is cut to the %i characters a key holds", line, key.constData(),
                        kPasteKeyLimit);
            key.truncate(kPasteKeyLimit);
        }
        pairs.append({key, value});
    }
    Script_Close();
    // A pasted origin or angle the map cannot hold is refused (each with its message), the rest goes in.
    pairs.removeIf([this](const Pair& p) { return !placementAccepted(p.key, p.value); });
    // A "classname" line in any case names the class.
    const Pair* classLine = nullptr;
    QList<const Pair*> keys;
    for (const Pair& p : pairs) {
        if (isClassKey(p.key))
            classLine = &p;
        else if (p.value != kNoChange)
            keys.append(&p);
    }
    if (keys.isEmpty()) {
        // A class alone is a class change as the class box makes it.
        if (classLine) takeClassKey(classLine->key, classLine->value);
        return ok;
    }
    // The paste is one level. The class goes first, as the class box would change it: the keys the
    // former class drops and the defaults the new one brings cannot take a pasted pair's place.
    beginEdit("Paste Keyvalues");
    if (classLine) takeClassKey(classLine->key, classLine->value, true);
    // How often the text gives each key, without regard to case.
    QHash<QByteArray, int> given;
    for (const Pair* p : keys)
        ++given[p->key.toLower()];
    for (EntityRecord* e : edited()) {
        cMapEntity* m = e->handle;
        // Keys an entity lacks go at its head in the order of the text, so that of two keys that
        // turn or place it, the one the text gives first still comes first.
        EPair** head = &e->epairs;
        // A key given once sets every pair of it, as every edit does. A key given more than once
        // ends as the text gives it: the entity's pairs of it, where they are, take the text's
        // values in turn; more values follow its last pair, pairs beyond the text's go.
        QHash<QByteArray, QList<EPair*>> held;
        QHash<QByteArray, EPair*> after;
        QHash<QByteArray, int> seen;
        for (const Pair* p : keys) {
            const QByteArray lower = p->key.toLower();
            const int count = given.value(lower);
            const int index = seen[lower]++;
            if (count > 1 && index == 0) {
                QList<EPair*>& own = held[lower];
                for (EPair* pair = e->epairs; pair; pair = pair->next)
                    if (pair->key && qstricmp(pair->key, p->key.constData()) == 0) own.append(pair);
                after[lower] = own.isEmpty() ? nullptr : own.last();
            }
            const QList<EPair*> own = held.value(lower);
            const char* key = p->key.constData();
            const char* value = p->value.constData();
            EPair* last = after.value(lower);
            if (count > 1 && index < own.size()) {
                if (qstrcmp(own[index]->value, value) != 0) {
                    m->markModified();
                    EPair_SetValue(own[index], value);
                }
            } else if (count > 1 && last) {
                m->markModified();
                after[lower] = EPair_Prepend(&last->next, key, value);
            } else if (count > 1 || !m->setKeyValue(key, value)) {
                m->markModified();
                head = &EPair_Prepend(head, key, value)->next;
            }
            if (count > 1 && index == count - 1)
                for (qsizetype i = count; i < own.size(); ++i)
                    m->removeEPair(own[i]);
            refreshPlacement(e, p->key);
            refreshKey(e, p->key);
        }
        m->updateTargets();
        m->readRenderKeys();
        m->readModelKeys();
        if (m->isWorld()) m->readSkyKeys();
    }
    markModified();
    for (const Pair* p : keys)
        nameShortNumbers(p->key, p->value);
    fillKeyValueTable();
    loadAngles();
    loadFlags();
    return ok;
}

void cObjectPropertiesDialog::exec_on_pasteEpairs() {
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard) return;
    pasteText(Text_ToWindows1251(clipboard->text(QClipboard::Clipboard)));
}
