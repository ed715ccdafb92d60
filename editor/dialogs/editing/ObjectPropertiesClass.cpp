// The dialog's class: the class box, a class named by a key, the classes an entity may not take,
// and the class help page.
#include <QSignalBlocker>
#include <QString>

#include "core/System.h"
#include "core/TextEncoding.h"
#include "dialogs/application/DialogHost.h"
#include "dialogs/editing/ObjectPropertiesDialog.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/UndoHistory.h"
#include "gamedata/EntityClass.h"
#include "gamedata/GameConfig.h"
#include "gamedata/GameData.h"
#include "map/MapEntity.h"
#include "ui_ObjectPropertiesDialog.h"

// ---- Class keys ------------------------------------------------------------------------------------

bool cObjectPropertiesDialog::isClassKey(const QByteArray& key) {
    return key.compare("classname", Qt::CaseInsensitive) == 0;
}

bool cObjectPropertiesDialog::takeClassKey(const QByteArray& key, const QByteArray& value, bool inLevel) {
    if (!isClassKey(key)) return false;
    bool same = true;
    for (EntityRecord* e : edited())
        same = same && qstrcmp(e->classname, value.constData()) == 0;
    if (same) return true; // the class it names already (the world's own, pasted back)
    if (value.trimmed().isEmpty()) {
        Sys_Warning("'%s' is no value for the key %s", value.constData(), key.constData());
    } else if (!ui->cbClassList->isEnabled()) {
        Sys_Warning("the key %s is the class: the class of this selection cannot be changed",
                    key.constData());
    } else if (inLevel) {
        if (!classRefused(key, value)) {
            {
                const QSignalBlocker blocker(ui->cbClassList);
                ui->cbClassList->setEditText(Text_FromWindows1251(value));
            }
            applyClass(ui->cbClassList->currentText(), false);
        }
    } else {
        {
            const QSignalBlocker blocker(ui->cbClassList);
            ui->cbClassList->setEditText(Text_FromWindows1251(value));
        }
        commitClass(key);
    }
    return true;
}

void cObjectPropertiesDialog::refuseClassPair(const QByteArray& key, const QByteArray& value) const {
    if (!classRefused(key, value))
        Sys_Warning("the key %s is the class: it is changed in the class box", key.constData());
}

bool cObjectPropertiesDialog::pointKind() const {
    return m_head && !m_head->firstBrush;
}

// The class box lists only the classes of the entities' kind, but takes typed text as a key does. The
// world is the map's one world entity; an entity of a brush class without brushes is a brush model
// the game cannot find (its server stops loading the map), and one of a point class with brushes
// loses them in the compiled map. A class the definitions do not know is taken as typed.
bool cObjectPropertiesDialog::classRefused(const QByteArray& key, const QByteArray& value) const {
    if (!m_head) return true;
    // The game data keep the world's class with the brush classes.
    const EntityClass* brush =
        m_config ? Fgd_FindClassInConfig(m_config, value.constData(), ClassSelector::Solid) : nullptr;
    if (value.compare("worldspawn", Qt::CaseInsensitive) == 0 ||
        (brush && brush->kind == EntityClassKind::World)) {
        Sys_Warning("the key %s names the world's class \"%s\": a map has one world, the class stays",
                    key.constData(), value.constData());
        return true;
    }
    const bool point = pointKind();
    const int32_t own = point ? ClassSelector::Point : ClassSelector::Solid;
    const int32_t other = point ? ClassSelector::Solid : ClassSelector::Point;
    if (m_config && !Fgd_FindClassInConfig(m_config, value.constData(), own) &&
        Fgd_FindClassInConfig(m_config, value.constData(), other)) {
        Sys_Warning("the key %s names \"%s\", a %s class: a %s entity keeps its class", key.constData(),
                    value.constData(), point ? "brush" : "point", point ? "point" : "brush");
        return true;
    }
    return false;
}

// ---- Class change ----------------------------------------------------------------------------------

void cObjectPropertiesDialog::exec_on_changeClass(const QString& typed) {
    // Typed text is committed when the edit finishes (Return, focus out) or an item is chosen:
    // every prefix would rebind the entities. Text set by the program commits at once.
    if (!ui->cbClassList->isEnabled() || typed.isEmpty()) return;
    QLineEdit* line = ui->cbClassList->lineEdit();
    if (!m_classTyped && (!line || !line->isModified())) exec_on_commitClass();
}

void cObjectPropertiesDialog::exec_on_commitClass() {
    commitClass("classname");
}

void cObjectPropertiesDialog::commitClass(const QByteArray& key) {
    const QString typed = ui->cbClassList->currentText();
    if (!ui->cbClassList->isEnabled() || typed.isEmpty() || !m_head || typed == m_committedClass) return;
    if (typed == tr("(no change)")) return;
    if (classRefused(key, Text_ToWindows1251(typed))) {
        const QSignalBlocker blocker(ui->cbClassList);
        ui->cbClassList->setEditText(m_committedClass);
        return;
    }
    applyClass(typed, true);
}

void cObjectPropertiesDialog::applyClass(const QString& typed, bool ownLevel) {
    m_committedClass = typed;
    m_classTyped = false;
    const QByteArray name = Text_ToWindows1251(typed);
    const int32_t selector = pointKind() ? ClassSelector::Point : ClassSelector::Solid;
    EntityClass* eclass = m_config ? Fgd_FindClassInConfig(m_config, name.constData(), selector) : nullptr;
    ui->btnHelp->setEnabled(eclass != nullptr);
    if (!m_smartForcedOff) setSmart(m_smartPreference == 1 && eclass);
    // In the open level the entities are saved already.
    UndoHistory* h = ownLevel ? history() : nullptr;
    if (ownLevel) endEdit();
    if (h) Undo_BeginLevel(h, "Change Class");
    for (EntityRecord* e : edited()) {
        if (e->flags & EntityFlag::World) continue;
        if (h) Undo_SaveEntity(h, e, UndoList::ChangedEntities);
        Sys_Free(e->classname);
        e->classname = Sys_StrDup(name.constData());
        cMapEntity* m = e->handle;
        // Every "classname" pair the entity holds names the new class too.
        m->setKeyValue("classname", name.constData());
        m->setClass(eclass);
        // An entity without brushes given a point class is a point entity from now on, and an undo
        // or redo binds it as one.
        if (eclass && selector == ClassSelector::Point && !e->firstBrush) e->flags |= EntityFlag::Point;
        m->applyClassKeys(true);
        // The angles by the new class's rule; the flags those of the pairs, known class or not.
        m->readKeyFields(cMapEntity::MissingKey::ResetsField);
    }
    if (h) Undo_EndLevel(h);
    markModified();
    setFlagCaptions(eclass);
    // The angle pairs stay as they are: the angle box shows what they give by the new class's rule.
    fillKeyValueTable();
    loadAngles();
    loadFlags();
    // The views show each entity's class name, box and model.
    if (m_document) Project_RedrawViews(m_document, ViewMask::Views2D | ViewMask::View3D);
}

// ---- Class help ------------------------------------------------------------------------------------

const QString& cObjectPropertiesDialog::buildClassHelp(EntityClass* eclass) {
    if (!eclass->helpText.isEmpty()) return eclass->helpText;
    auto escape = [](QString s) {
        return s.replace(QLatin1Char('<'), QLatin1String("&lt;"))
            .replace(QLatin1Char('>'), QLatin1String("&gt;"))
            .replace(QLatin1String("\\n"), QLatin1String("<br>"));
    };
    QString html;
    html.reserve(1024);
    html += QStringLiteral("<h1>%1</h1>").arg(escape(Text_FromWindows1251(eclass->name)));
    if (!eclass->description.isEmpty())
        html += QStringLiteral("<p>%1</p>\n").arg(escape(eclass->description));
    if (!eclass->note.isEmpty())
        html += QStringLiteral("<p><a href=\"%1\">Read more...</a></p>\n").arg(eclass->note.toHtmlEscaped());
    const EntityProperty* flags = nullptr;
    if (!eclass->properties.empty()) {
        html += QStringLiteral("<h1>KEYS</h1>\n");
        for (const EntityProperty& p : eclass->properties) {
            if (p.type == PropertyType::Flags) {
                flags = &p;
                continue;
            }
            QString d = escape(p.description);
            if (p.type == PropertyType::Choices) {
                d += QStringLiteral("<ul>\n");
                for (const PropertyChoice& c : p.choices)
                    d += QStringLiteral("<li><b>%1</b> %2</li>\n")
                             .arg(escape(c.caption),
                                  c.extra.isEmpty() ? QString() : QStringLiteral(": ") + escape(c.extra));
                d += QStringLiteral("</ul>\n");
            } else if (p.type == PropertyType::Color1) {
                d += QStringLiteral(
                    " Color is in RGB format, each floating-point component ranges from 0 to 1.");
            } else if (p.type == PropertyType::Color255) {
                d += QStringLiteral(" Color is in RGB format, each integer component ranges from 0 to 255.");
            }
            if (!d.isEmpty()) d = QStringLiteral(": ") + d;
            html += QStringLiteral("<p><b>%1</b> <i>%2</i> &lt;%3&gt; %4</p>\n")
                        .arg(escape(p.displayName), escape(Text_FromWindows1251(p.name)),
                             QString::fromLatin1(Fgd_PropertyTypeCaption(p.type)), d);
        }
    }
    if (flags) {
        html += QStringLiteral("<h1>FLAGS</h1>\n<ul>\n");
        for (const PropertyChoice& c : flags->choices)
            html += QStringLiteral("<li><b>%1</b> %2</li>\n")
                        .arg(escape(c.caption),
                             c.extra.isEmpty() ? QString() : QStringLiteral(": ") + escape(c.extra));
        html += QStringLiteral("\n</ul>\n");
    }
    html += QStringLiteral("<br>\n");
    eclass->helpText = html;
    return eclass->helpText;
}

void cObjectPropertiesDialog::exec_on_showHelp() {
    if (!m_head || !m_head->handle || !m_head->handle->entityClass) return;
    if (DialogHost* host = Dialog_Host()) host->showEntityHelp(buildClassHelp(m_head->handle->entityClass));
}

void cObjectPropertiesDialog::refreshEntityHelp() {
    DialogHost* host = Dialog_Host();
    if (!host || !host->entityHelpVisible()) return;
    EntityClass* eclass = m_head && m_head->handle ? m_head->handle->entityClass : nullptr;
    host->setEntityHelpText(eclass ? buildClassHelp(eclass) : QString());
}
