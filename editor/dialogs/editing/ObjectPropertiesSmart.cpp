// The dialog's typed editors (smart mode), the spawnflag boxes and the visgroup page.
#include <QAudioDevice>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QUrl>
#include <QHash>
#include <QListWidget>
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "core/NumberText.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "dialogs/application/CustomAngleBox.h"
#include "dialogs/editing/EditGroupsDialog.h"
#include "dialogs/editing/ObjectPropertiesDialog.h"
#include "gamedata/TextureLists.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/TargetNames.h"
#include "document/VisGroup.h"
#include "gamedata/EntityClass.h"
#include "gamedata/GameConfig.h"
#include "gamedata/PluginInterface.h"
#include "gamedata/SkyManager.h"
#include "dialogs/editing/SkyCombo.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapPath.h"
#include "dialogs/application/DialogHost.h"
#include "core/Prompt.h"
#include "document/SelectionBox.h"
#include "ui_ObjectPropertiesDialog.h"

namespace {

// Shown in place of a value when the edited entities disagree; smartShownValue returns it,
// exec_on_modifySmartValue never writes it, and smartValueAccepted lets it through.
const char* kNoChange = "(no change)";

// How many numbers a typed value of the type must hold: {min, max}; {0, 0} takes any text.
std::pair<int, int> numberCount(PropertyType type) {
    // Colours need at least three numbers, and up to 64 are allowed; exec_on_pickColor keeps every
    // number after the third. An Angle may hold one to three numbers.
    switch (type) {
    case PropertyType::Integer:
    case PropertyType::Float:
        return {1, 1};
    case PropertyType::Origin:
    case PropertyType::Vector:
        return {3, 3};
    case PropertyType::Angle:
        return {1, 3};
    case PropertyType::Color1:
    case PropertyType::Color255:
        return {3, 64};
    default:
        return {0, 0};
    }
}

} // namespace

// ---- Smart editors ---------------------------------------------------------------------------------

QByteArray cObjectPropertiesDialog::smartShownValue(const QByteArray& key) const {
    // With nothing being edited the shown value is empty.
    const QList<EntityRecord*> list = edited();
    if (list.isEmpty()) return {};
    // A missing key and a key with a null value both count as "", so an entity without the key
    // matches one whose value is empty.
    auto valueOf = [&](EntityRecord* e) {
        EPair* p = e->handle->findKey(key.constData());
        return QByteArray(p && p->value ? p->value : "");
    };
    const QByteArray first = valueOf(list.first());
    // The first disagreement ends the scan. For example, values "1", "1" and "2" give "(no
    // change)".
    for (EntityRecord* e : list)
        if (valueOf(e) != first) return kNoChange;
    return first;
}

void cObjectPropertiesDialog::showSmartEditor() {
    // While m_loadingSmart is set, exec_on_modifySmartValue ignores the change signals fired by
    // filling the controls. Both exits below clear it again.
    m_loadingSmart = true;
    // Every editor control is hidden first, and each case shows only its own.
    for (QWidget* w : {static_cast<QWidget*>(ui->txtParm), static_cast<QWidget*>(ui->cbParm),
                       static_cast<QWidget*>(ui->btnBrowse), static_cast<QWidget*>(ui->btnPickColor),
                       static_cast<QWidget*>(ui->btnDecal), static_cast<QWidget*>(ui->btnPlaySound)})
        w->hide();
    if (!m_property) {
        m_loadingSmart = false;
        return;
    }
    const QByteArray value = smartShownValue(m_property->name);
    const QString shown = Text_FromWindows1251(value);
    // txtParm gets the text even when it stays hidden, because smartEditedValue reads it for the
    // default types.
    ui->txtParm->setText(shown);
    switch (m_property->type) {
    case PropertyType::Choices: {
        ui->cbParm->clear();
        // An unset key is matched as "0", so it selects the choice whose value is "0", or a choice
        // with an empty value. Only the first matching choice is taken.
        const QByteArray current = value.isEmpty() ? QByteArray("0") : value;
        int index = -1;
        for (const PropertyChoice& c : m_property->choices) {
            ui->cbParm->addItem(c.caption, c.value);
            if (index < 0 && (c.value == current || (value.isEmpty() && c.value.isEmpty())))
                index = ui->cbParm->count() - 1;
        }
        // A value that matches no choice is shown as edit text, so it stays visible and
        // smartEditedValue returns it as typed.
        if (index >= 0)
            ui->cbParm->setCurrentIndex(index);
        else
            ui->cbParm->setEditText(Text_FromWindows1251(current));
        ui->cbParm->show();
        break;
    }
    case PropertyType::TargetDestination:
        fillTargetList(shown);
        ui->cbParm->show();
        break;
    case PropertyType::Sky:
        if (m_config) {
            ui->cbParm->clear();
            Sky_FillComboBox(Sky_Manager(), m_config, ui->cbParm, shown);
            // If the sky list did not select the current value, it is put in as edit text.
            if (ui->cbParm->currentText() != shown) ui->cbParm->setEditText(shown);
        }
        ui->cbParm->show();
        break;
    case PropertyType::Color1:
    case PropertyType::Color255:
        ui->txtParm->show();
        ui->btnPickColor->show();
        break;
    case PropertyType::Sound:
        ui->txtParm->show();
        ui->btnBrowse->show();
        ui->btnPlaySound->show();
        break;
    case PropertyType::Sprite:
    case PropertyType::Studio:
    case PropertyType::Texture:
    case PropertyType::Particle:
    case PropertyType::Instance:
    case PropertyType::Script:
        ui->txtParm->show();
        ui->btnBrowse->show();
        break;
    case PropertyType::Decal:
    case PropertyType::Shader:
        // Decal and shader values live on the button's caption, and smartEditedValue reads them
        // back from there.
        ui->btnDecal->setText(shown);
        ui->btnDecal->show();
        break;
    case PropertyType::Flags:
        // Flags properties only supply the captions of the spawnflag boxes (see setFlagCaptions),
        // so nothing is shown for them here.
        Sys_Warning("unhandled SmartVariable: %i", int(m_property->type));
        break;
    default:
        // This relies on the enum order: types past Script are unknown here and get a warning,
        // while the rest get the plain text field.
        if (int(m_property->type) > int(PropertyType::Script)) {
            Sys_Warning("unhandled SmartVariable: %i", int(m_property->type));
            break;
        }
        ui->txtParm->show();
    }
    m_loadingSmart = false;
}

void cObjectPropertiesDialog::fillTargetList(const QString& current) {
    // Without a document, a null world is passed for the name list.
    const QStringList names = Map_TargetNames(m_document ? m_document->world : nullptr);
    ui->cbParm->clear();
    ui->cbParm->addItems(names);
    const int index = names.indexOf(current);
    if (index >= 0)
        ui->cbParm->setCurrentIndex(index);
    else
        ui->cbParm->setEditText(current);
}

// This is the reverse of showSmartEditor: each type is read back from the control that
// showSmartEditor filled.
QByteArray cObjectPropertiesDialog::smartEditedValue() const {
    if (!m_property) return {};
    switch (m_property->type) {
    case PropertyType::Choices:
    case PropertyType::Sky: {
        const QString t = ui->cbParm->currentText();
        // When the text matches an item, the item's stored value is returned rather than its
        // caption. For example, a choice captioned "Yes" with value "1" gives "1". Byte-array data
        // is returned unchanged; other data is converted from text.
        const int index = ui->cbParm->findText(t);
        if (index >= 0 && ui->cbParm->itemData(index).isValid()) {
            const QVariant data = ui->cbParm->itemData(index);
            return data.typeId() == QMetaType::QByteArray ? data.toByteArray()
                                                          : Text_ToWindows1251(data.toString());
        }
        // Typed text that matches no item is stored as typed.
        return Text_ToWindows1251(t);
    }
    case PropertyType::TargetDestination:
        return Text_ToWindows1251(ui->cbParm->currentText());
    case PropertyType::Decal:
    case PropertyType::Shader:
        return Text_ToWindows1251(ui->btnDecal->text());
    default:
        return Text_ToWindows1251(ui->txtParm->text());
    }
}

// Numeric keys take only their numbers: a mistyped value is refused with a message.
bool cObjectPropertiesDialog::smartValueAccepted(const QByteArray& value) const {
    // The caller guarantees that m_property is non-null.
    const auto [least, most] = numberCount(m_property->type);
    // Free-text types, an empty value (which removes the key) and the no-change text are never
    // checked.
    if (!least || value.isEmpty() || value == kNoChange) return true;
    // simplified() collapses runs of whitespace, so " 1   2 3 " splits into exactly three parts.
    const QList<QByteArray> parts = value.simplified().split(' ');
    // For example, a Vector "1 2" fails the count, while an Angle "0 90 0" passes.
    bool ok = parts.size() >= least && parts.size() <= most;
    // A point stays inside the world; any other number is one a float holds.
    const double limit =
        m_property->type == PropertyType::Origin ? double(Select_HalfWorldSize()) : kNumberKeyLimit;
    for (const QByteArray& part : parts) {
        bool number = false;
        float scratch = 0.0f;
        // Integer parts are only checked to read as an int; every other part must read as a number
        // inside ±limit.
        if (m_property->type == PropertyType::Integer)
            part.toInt(&number);
        else
            number = Number_Read(QString::fromLatin1(part), -limit, limit, &scratch);
        // Every part is read even after a failure; the single warning below covers the whole
        // value.
        ok = ok && number;
    }
    if (!ok)
        Sys_Warning("'%s' is no value for the %s key %s", value.constData(),
                    Fgd_PropertyTypeCaption(m_property->type), m_property->name.constData());
    return ok;
}

void cObjectPropertiesDialog::exec_on_modifySmartValue() {
    // A change is ignored while the controls are being filled, and when there is no property, no
    // selected row or no head entity.
    if (m_loadingSmart || !m_property || ui->epairTable->currentRow() < 0 || !m_head) return;
    const QByteArray key = m_property->name;
    const QByteArray value = smartEditedValue();
    // The cheap checks come first: the no-change text and an unchanged value return silently. The
    // value checks then run, and each warns on refusal. beginEdit is only reached once everything
    // has passed.
    if (value == kNoChange || value == smartShownValue(key) || !smartValueAccepted(value) ||
        !placementAccepted(key, value))
        return;
    const bool combo = m_property->type == PropertyType::Choices || m_property->type == PropertyType::Sky ||
                       m_property->type == PropertyType::TargetDestination;
    // Only the combo-box types pass the "smart" tag to beginEdit.
    beginEdit("Change Value", combo ? QStringLiteral("smart") : QString());
    writeSmartValue(key, value);
}

void cObjectPropertiesDialog::writeSmartValue(const QByteArray& key, const QByteArray& value) {
    // angles records whether any entity treats the key as an angle key, so the angle controls are
    // reloaded once, after the loop.
    bool angles = false;
    for (EntityRecord* e : edited()) {
        cMapEntity* m = e->handle;
        // An existing key is removed by an empty value and overwritten otherwise. A missing key is
        // only appended for a non-empty value, so an empty value leaves such an entity untouched.
        if (m->findKey(key.constData())) {
            if (value.isEmpty())
                m->removeKey(key.constData());
            else
                m->setKeyValue(key.constData(), value.constData());
        } else if (!value.isEmpty()) {
            markModified();
            m->appendKeyValue(key.constData(), value.constData());
        }
        // Placement and the key's row are refreshed for every edited entity, whether or not it
        // changed.
        refreshPlacement(e, key);
        angles = angles || m->isAngleKey(key.constData());
        refreshKey(e, key);
    }
    if (angles) loadAngles();
    // The flag boxes are reloaded after every write.
    loadFlags();
    markModified();
}

bool cObjectPropertiesDialog::sameKeyName(const char* a, const QByteArray& b) {
    // The comparison ignores case, so "Origin" equals "origin"; a null name never matches.
    return a && qstricmp(a, b.constData()) == 0;
}

void cObjectPropertiesDialog::exec_on_pickColor() {
    // The starting colour comes from the head entity alone, even when several entities are edited.
    if (!m_property || !m_head) return;
    const bool unit = m_property->type == PropertyType::Color1;
    EPair* pair = m_head->handle->findKey(m_property->name.constData());
    const QList<QByteArray> parts =
        QByteArray(pair && pair->value ? pair->value : "").simplified().split(' ');
    double c[3] = {0, 0, 0};
    // At most three components are read: as doubles for Color1 and as ints for Color255. Missing
    // or empty components stay 0.
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        if (!parts[i].isEmpty()) c[i] = unit ? parts[i].toDouble() : parts[i].toInt();
    // Components are clamped into the colour's range, so "300 -5 128" opens the dialog at 255 0
    // 128.
    QColor start =
        unit ? QColor::fromRgbF(float(std::clamp(c[0], 0.0, 1.0)), float(std::clamp(c[1], 0.0, 1.0)),
                                float(std::clamp(c[2], 0.0, 1.0)))
             : QColor(std::clamp(int(c[0]), 0, 255), std::clamp(int(c[1]), 0, 255),
                      std::clamp(int(c[2]), 0, 255));
    const QColor chosen =
        QColorDialog::getColor(start, this, tr("Choose Color"), QColorDialog::DontUseNativeDialog);
    // Cancelling yields an invalid colour, and nothing is written.
    if (!chosen.isValid()) return;
    QString result =
        unit ? QStringLiteral("%1 %2 %3").arg(chosen.redF()).arg(chosen.greenF()).arg(chosen.blueF())
             : QStringLiteral("%1 %2 %3").arg(chosen.red()).arg(chosen.green()).arg(chosen.blue());
    // Components after the third are carried over. For example, "255 128 0 200" becomes "10 20 30
    // 200" when 10 20 30 is picked.
    for (int i = 3; i < parts.size(); ++i)
        result += QStringLiteral(" %1").arg(Text_FromWindows1251(parts[i]));
    ui->txtParm->setText(result);
    beginEdit("Change Value");
    // The colour is written straight to every edited entity through writeSmartValue.
    writeSmartValue(m_property->name, Text_ToWindows1251(result));
}

QString cObjectPropertiesDialog::fileFilter(int type) const {
    // Each type is paired with a translatable caption and the byte offset of its extension field
    // in MapProfileRecord, so one loop serves every file type.
    static const struct {
        PropertyType type;
        const char* description;
        size_t offset;
    } kinds[] = {
        {PropertyType::Sprite, QT_TR_NOOP("Sprite Files"), offsetof(MapProfileRecord, spriteExtensions)},
        {PropertyType::Studio, QT_TR_NOOP("Model Files"), offsetof(MapProfileRecord, modelExtensions)},
        {PropertyType::Sound, QT_TR_NOOP("Sound Files"), offsetof(MapProfileRecord, soundExtensions)},
        {PropertyType::Texture, QT_TR_NOOP("Texture Files"), offsetof(MapProfileRecord, textureExtensions)},
        {PropertyType::Particle, QT_TR_NOOP("Particle Files"),
         offsetof(MapProfileRecord, particleExtensions)},
        {PropertyType::Instance, QT_TR_NOOP("Instance Files"),
         offsetof(MapProfileRecord, instanceExtensions)},
        {PropertyType::Script, QT_TR_NOOP("Script Files"), offsetof(MapProfileRecord, scriptExtensions)},
    };
    const QString all = tr("All Files (*)");
    // Without a profile, every file is offered.
    if (!m_profile) return all;
    for (const auto& kind : kinds) {
        if (int(kind.type) != type) continue;
        // The field at the offset is read as a character array, and qstrnlen stops at 128
        // characters if no terminator comes sooner.
        const char* list = reinterpret_cast<const char*>(m_profile) + kind.offset;
        const QStringList exts =
            QString::fromLatin1(list, qstrnlen(list, 128)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (exts.isEmpty()) return all;
        // Game files are often upper-case: offer both spellings.
        QStringList patterns;
        for (const QString& e : exts) {
            patterns << QLatin1Char('*') + e.toLower();
            // The upper-case pattern is only added when it differs, so an extension with no
            // letters is not listed twice.
            if (e.toUpper() != e.toLower()) patterns << QLatin1Char('*') + e.toUpper();
        }
        return QStringLiteral("%1 (%2)").arg(tr(kind.description), patterns.join(QLatin1Char(' ')));
    }
    // A type with no row in the table falls back to all files.
    return all;
}

namespace {

// The profile's folder for the files of a key type, "" for none.
QString typeFolder(const MapProfileRecord* profile, PropertyType type) {
    // The result is empty without a profile and for every type that has no folder field.
    if (!profile) return {};
    const char* folder = nullptr;
    switch (type) {
    case PropertyType::Sprite:
        folder = profile->spriteFolder;
        break;
    case PropertyType::Studio:
        folder = profile->modelFolder;
        break;
    case PropertyType::Sound:
        folder = profile->soundFolder;
        break;
    case PropertyType::Texture:
        folder = profile->textureFolder;
        break;
    case PropertyType::Particle:
        folder = profile->particleFolder;
        break;
    case PropertyType::Instance:
        folder = profile->prefabFolder;
        break;
    case PropertyType::Script:
        folder = profile->scriptFolder;
        break;
    default:
        return {};
    }
    // The folder field is read as UTF-8 and bounded to 64 characters.
    return QString::fromUtf8(folder, qstrnlen(folder, 64));
}

uint32_t stripFlag(PropertyType type) {
    // The result is nonzero only for Sound, Texture and Script. relativeGamePath tests it as a bit
    // of m_profileFlags, while browseStart only asks whether it is nonzero.
    return type == PropertyType::Sound     ? 0x400u
           : type == PropertyType::Texture ? 0x800u
           : type == PropertyType::Script  ? 0x1000u
                                           : 0u;
}

// The existing path of a folder, matched without regard to case below the first existing parent.
QString existingFolder(const QString& path) {
    // The function climbs to the first ancestor that exists, then matches each component back down
    // without regard to case. For example, "/games/Valve/SOUND" resolves to "/games/valve/sound"
    // when only the lower-case folders exist.
    if (QFileInfo(path).isDir()) return path;
    const QString parent = QFileInfo(path).path();
    // At the root, or when no parent is left, nothing exists to match against.
    if (parent == path || parent.isEmpty()) return {};
    const QString base = existingFolder(parent);
    if (base.isEmpty()) return {};
    const QString name = QFileInfo(path).fileName();
    for (const QString& entry : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return base + QLatin1Char('/') + entry;
    return {};
}

} // namespace

QString cObjectPropertiesDialog::browseStart(bool shift) const {
    // An empty start leaves the open dialog at its own default.
    if (!m_config || !m_property) return {};
    // Holding Shift starts from the base folder even when a mod folder is set.
    const QString root =
        !m_config->GameModdir.isEmpty() && !shift ? m_config->GameModdir : m_config->GameBasedir;
    const QString folder = typeFolder(m_profile, m_property->type);
    EPair* pair = m_head ? m_head->handle->findKey(m_property->name.constData()) : nullptr;
    QString start;
    if (pair && pair->value && *pair->value) {
        // With a current value, browsing starts in the folder that holds that file. For the three
        // stripFlag types the value is taken as relative to the type folder; for all other types
        // it is relative to the game root.
        const bool inFolder = stripFlag(m_property->type) != 0;
        const QString file = root + QLatin1Char('/') + (inFolder ? folder + QLatin1Char('/') : QString()) +
                             Text_FromWindows1251(pair->value);
        start = existingFolder(QFileInfo(file).absolutePath());
    } else {
        start = existingFolder(root + QLatin1Char('/') + folder);
        // Without a value, the fallbacks run in order: the type folder, then the root, then the
        // base folder.
        if (start.isEmpty()) start = existingFolder(root);
    }
    return start.isEmpty() ? m_config->GameBasedir : start;
}

QString cObjectPropertiesDialog::relativeGamePath(const QString& chosen, int type) const {
    // Backslashes become slashes and the path is made absolute and clean. An empty path stays
    // empty, so an unset root never matches.
    auto clean = [](QString p) {
        return p.isEmpty() ? p : QDir::cleanPath(QDir(p.replace('\\', '/')).absolutePath());
    };
    const QString answer = clean(chosen);
    QString result;
    // The mod folder is tried first, so a file under both folders gets the name relative to the
    // mod folder.
    for (const QString& root : {clean(m_config ? m_config->GameModdir : QString()),
                                clean(m_config ? m_config->GameBasedir : QString())})
        if (!root.isEmpty() && answer.startsWith(root + QLatin1Char('/'))) {
            result = answer.mid(root.size() + 1);
            break;
        }
    if (result.isEmpty()) {
        // Outside both game folders no relative name would find it: keep the whole path.
        Sys_Warning("'%s' lies outside the game folders", qPrintable(answer));
        return answer;
    }
    const QString folder = typeFolder(m_profile, PropertyType(type));
    // The type folder is dropped only when the profile has that type's bit set. For example,
    // "sound/ambience/wind.wav" becomes "ambience/wind.wav".
    if ((m_profileFlags & stripFlag(PropertyType(type))) && !folder.isEmpty() &&
        result.startsWith(folder + QLatin1Char('/')))
        result = result.mid(folder.size() + 1);
    return result;
}

void cObjectPropertiesDialog::exec_on_browseFile() {
    if (!m_property || !m_config) return;
    static const struct {
        PropertyType type;
        const char* title;
    } titles[] = {{PropertyType::Sprite, QT_TR_NOOP("Choose Sprite")},
                  {PropertyType::Studio, QT_TR_NOOP("Choose Model")},
                  {PropertyType::Sound, QT_TR_NOOP("Choose Sound")},
                  {PropertyType::Texture, QT_TR_NOOP("Choose Texture")},
                  {PropertyType::Particle, QT_TR_NOOP("Choose Particles")},
                  {PropertyType::Instance, QT_TR_NOOP("Choose Prefab")},
                  {PropertyType::Script, QT_TR_NOOP("Choose Script")}};
    // The title stays empty for a type that has no row in the table.
    QString title;
    for (const auto& t : titles)
        if (t.type == m_property->type) title = tr(t.title);
    // The Shift state is read at the moment of the click.
    const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    const QString chosen =
        Prompt_GetOpenFileName(this, title, browseStart(shift), fileFilter(int(m_property->type)));
    // Cancelling the dialog leaves the value untouched.
    if (chosen.isEmpty()) return;
    const QString stored = relativeGamePath(chosen, int(m_property->type));
    ui->txtParm->setText(stored);
    beginEdit("Change Value");
    writeSmartValue(m_property->name, Text_ToWindows1251(stored));
}

QString cObjectPropertiesDialog::resolveSound(const QString& value, QString* tried) const {
    if (!m_config || value.isEmpty()) return {};
    // 0x400 is the bit that stripFlag gives Sound. When the profile sets it, sound values are
    // looked up under a literal "sound/" prefix.
    const QString prefix = (m_profileFlags & 0x400) ? QStringLiteral("sound/") : QString();
    for (const QString& root : {m_config->GameModdir, m_config->GameBasedir}) {
        if (root.isEmpty()) continue;
        const QString path = QStringLiteral("%1/%2%3").arg(root, prefix, value);
        // tried ends up holding the last path checked, which exec_on_playSound names in its error.
        if (tried) *tried = path;
        // The mod folder is checked before the base folder.
        if (QFileInfo::exists(path)) return path;
    }
    return {};
}

void cObjectPropertiesDialog::exec_on_playSound() {
    // A press while a sound exists always frees it. If the sound was still playing, the press only
    // stops it; if it had finished, the sound is played again below.
    if (m_sound) {
        const bool finished = !m_sound->isPlaying();
        m_sound->stop();
        delete m_sound;
        m_sound = nullptr;
        if (!finished) return;
    }
    if (QMediaDevices::audioOutputs().isEmpty()) {
        Sys_Error("sound is not available");
        return;
    }
    const QString value = ui->txtParm->text();
    if (value.isEmpty()) return;
    QString tried;
    QString path = resolveSound(value, &tried);
    if (path.isEmpty()) {
        // Game sounds usually lie in archives: play a copy of the archived file.
        const QString prefix = (m_profileFlags & 0x400) ? QStringLiteral("sound/") : QString();
        uint32_t length = 0;
        // Loading uses the same prefixed name that was tried on disk.
        char* data = Sys_LoadFile(Path_ToNative(prefix + value).constData(), &length);
        if (data) {
            // The temporary name keeps the suffix of the sound's file name.
            QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/zarv-sound-XXXXXX.") +
                                QFileInfo(value).suffix());
            // With auto-remove off, the copy outlives this object and can be played from. The
            // previous copy is deleted when a new one replaces it, and m_soundCopy tracks the
            // current one.
            copy.setAutoRemove(false);
            if (copy.open()) {
                copy.write(data, length);
                if (!m_soundCopy.isEmpty()) QFile::remove(m_soundCopy);
                // path is only set when the copy could be opened and written.
                m_soundCopy = path = copy.fileName();
            }
            // The loaded buffer is freed whether or not the copy succeeded.
            Sys_Free(data);
        }
    }
    if (path.isEmpty()) {
        Sys_Error("no such file: '%s'", qPrintable(tried));
        return;
    }
    m_sound = new QSoundEffect(this);
    m_sound->setSource(QUrl::fromLocalFile(path));
    m_sound->play();
}

// Decals are looked for in the first group that holds them; shaders in every texture.
void cObjectPropertiesDialog::exec_on_pickDecal() {
    // browseTextures is a callback, and nothing happens without it.
    if (!m_property || !m_head || !browseTextures) return;
    const TextureLists* lists = GameCfg_CurrentTextureLists();
    if (!lists) return;
    const EPair* pair = m_head->handle->findKey(m_property->name.constData());
    const QString value = Text_FromWindows1251(pair && pair->value ? pair->value : "");
    QString group;
    // Only decals start from a group; shaders pass an empty group.
    if (m_property->type == PropertyType::Decal) group = TexList_FindDecalGroup(lists);
    const QString chosen = browseTextures(value, &group);
    // Picking the same value writes nothing.
    if (chosen != value) {
        ui->btnDecal->setText(chosen);
        beginEdit("Change Value");
        writeSmartValue(m_property->name, Text_ToWindows1251(chosen));
    }
    // afterPick runs after every pick, changed or not.
    if (afterPick) afterPick();
}

// ---- Flags -----------------------------------------------------------------------------------------

void cObjectPropertiesDialog::setFlagCaptions(const EntityClass* eclass) {
    // All 24 captions are cleared first, so a class without flags leaves every box blank.
    for (QCheckBox* box : m_flagBoxes)
        box->setText(QString());
    if (!eclass) return;
    // Only the first Flags property of the class is used.
    for (const EntityProperty& p : eclass->properties) {
        if (p.type != PropertyType::Flags) continue;
        for (const PropertyChoice& c : p.choices) {
            bool ok = false;
            const int n = c.value.toInt(&ok);
            // A choice's value is taken as a box index from 0 to 23; non-numeric values and values
            // outside that range are skipped.
            if (ok && n >= 0 && n <= 23) m_flagBoxes[n]->setText(c.caption);
        }
        break;
    }
}

void cObjectPropertiesDialog::loadFlags() {
    // While m_loadingFlags is set, exec_on_setFlags ignores the check-state changes made here.
    m_loadingFlags = true;
    const QList<EntityRecord*> list = edited();
    for (int i = 0; i < 24; ++i) {
        QCheckBox* box = m_flagBoxes[i];
        bool mixed = false;
        for (int k = 0; k < list.size(); ++k) {
            const bool set = uint32_t(list[k]->spawnflags) & (1u << i);
            // The first entity sets a plain state, and any later disagreement switches the box to
            // partial. For example, flags 1 and 3 check box 0 and leave box 1 partial. With
            // nothing edited, the boxes keep their previous state.
            if (k == 0) {
                box->setTristate(false);
                box->setCheckState(set ? Qt::Checked : Qt::Unchecked);
            } else if (!mixed && set != (box->checkState() == Qt::Checked)) {
                mixed = true;
                box->setTristate(true);
                box->setCheckState(Qt::PartiallyChecked);
            }
        }
    }
    m_loadingFlags = false;
}

void cObjectPropertiesDialog::exec_on_setFlags() {
    if (m_loadingFlags || !m_head) return;
    beginEdit("Change Flags");
    for (EntityRecord* e : edited()) {
        // Bits no box shows (24..31) stay the entity's own.
        uint32_t value = uint32_t(e->spawnflags) & 0xff000000u;
        // A checked box sets the bit on every entity, an unchecked box clears it, and a partial
        // box keeps each entity's own bit. For example, an entity with flags 5, and boxes 0, 1 and
        // 2 set to partial, checked and unchecked, ends with 3.
        for (int i = 0; i < 24; ++i) {
            const Qt::CheckState state = m_flagBoxes[i]->checkState();
            if (state == Qt::Checked ||
                (state == Qt::PartiallyChecked && (uint32_t(e->spawnflags) & (1u << i))))
                value |= 1u << i;
        }
        // The cached spawnflags and the key are updated together.
        e->spawnflags = int32_t(value);
        cMapEntity* m = e->handle;
        // The number is stored as a signed decimal, so an entity with bit 31 set gets a negative
        // number.
        const QByteArray number = QByteArray::number(int32_t(value));
        const char* key = m->keyName(KEY_SPAWNFLAGS);
        // A failed set means the key is missing, so it is prepended instead.
        if (!m->setKeyValue(key, number.constData())) {
            m->prependKeyValue(key, number.constData());
            markModified();
        }
    }
    // Boxes the user has resolved leave tristate mode; m_loadingFlags keeps this from triggering
    // another write.
    m_loadingFlags = true;
    for (QCheckBox* box : m_flagBoxes)
        if (box->checkState() != Qt::PartiallyChecked) box->setTristate(false);
    m_loadingFlags = false;
}

// ---- Visgroups -------------------------------------------------------------------------------------

void cObjectPropertiesDialog::updateVisGroups() {
    m_loadingVisGroups = true;
    QListWidget* list = ui->lstVisGroups;
    list->clear();
    // Row 0 is always "(no group)" with id 0, and exec_on_modifyVisGroups depends on that row
    // position.
    auto* none = new QListWidgetItem(tr("(no group)"));
    none->setFlags(none->flags() | Qt::ItemIsUserCheckable);
    none->setCheckState(Qt::Unchecked);
    none->setData(Qt::UserRole, 0u);
    list->addItem(none);
    MapWorld* world = m_document ? m_document->world : nullptr;
    QList<QListWidgetItem*> items;
    if (world && world->visGroups)
        for (const auto& [id, set] : *world->visGroups) {
            auto* item = new QListWidgetItem(mapText(set->name));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setData(Qt::UserRole, uint32_t(id));
            items.append(item);
        }
    // Groups are sorted by caption and added after row 0, so "(no group)" stays first.
    std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->text() < b->text(); });
    for (QListWidgetItem* item : items)
        list->addItem(item);
    // Both the edited entities and the selected brushes, followed through selNext, count as
    // objects.
    QList<const cVisGroupList*> objects;
    for (EntityRecord* e : edited())
        objects.append(&e->handle->visGroups);
    for (BrushRecord* b = m_brushes; b; b = b->selNext)
        if (cMapBrush* brush = cMapBrush::fromRecord(b)) objects.append(&brush->visGroups);
    // n is the number of objects, z the number with no group at all, and counts the number of
    // objects in each group id.
    const int n = int(objects.size());
    int z = 0;
    QHash<uint32_t, int> counts;
    for (const cVisGroupList* groups : objects) {
        if (!groups->count()) ++z;
        for (int i = 0; i < groups->count(); ++i)
            ++counts[uint32_t(groups->idAt(i))];
    }
    for (QListWidgetItem* item : items) {
        const int c = counts.value(item->data(Qt::UserRole).toUInt());
        // A group held by every object is checked, one held by some is partial, and one held by
        // none is unchecked.
        item->setCheckState(c == 0 ? Qt::Unchecked : c == n ? Qt::Checked : Qt::PartiallyChecked);
    }
    // "(no group)" is checked only when every object is ungrouped; with no objects it is
    // unchecked.
    none->setCheckState(n && z == n ? Qt::Checked : z > 0 ? Qt::PartiallyChecked : Qt::Unchecked);
    m_loadingVisGroups = false;
}

void cObjectPropertiesDialog::exec_on_modifyVisGroups(QListWidgetItem* changed) {
    QListWidget* list = ui->lstVisGroups;
    if (m_loadingVisGroups || !list->count() || !m_document || !m_document->world) return;
    MapWorld* world = m_document->world;
    QList<cVisGroupList*> objects;
    for (EntityRecord* e : edited())
        objects.append(&e->handle->visGroups);
    for (BrushRecord* b = m_brushes; b; b = b->selNext)
        if (cMapBrush* brush = cMapBrush::fromRecord(b)) objects.append(&brush->visGroups);
    m_loadingVisGroups = true;
    // Checking "(no group)" unchecks every group and empties every object's list.
    if (changed == list->item(0) && changed->checkState() == Qt::Checked) {
        for (int i = 1; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Unchecked);
        for (cVisGroupList* groups : objects)
            groups->clear();
    } else {
        // Every row is applied, not only the changed one: checked groups are added to all objects
        // and unchecked ones removed. Partial rows leave each object as it is, and groups no
        // longer in the world are skipped.
        bool any = false;
        for (int i = 1; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            VisGroup* set = Map_FindVisGroup(world, int32_t(item->data(Qt::UserRole).toUInt()));
            if (!set) continue;
            if (item->checkState() == Qt::PartiallyChecked) {
                any = true;
                continue;
            }
            for (cVisGroupList* groups : objects)
                item->checkState() == Qt::Checked ? void(groups->add(set)) : void(groups->remove(set));
            any = any || item->checkState() == Qt::Checked;
        }
        // "(no group)" is checked again whenever no group is left checked or partial, so
        // unchecking it alone re-checks it.
        list->item(0)->setCheckState(any ? Qt::Unchecked : Qt::Checked);
    }
    m_loadingVisGroups = false;
    // The document is marked modified only when there were objects to change.
    if (!objects.isEmpty()) markModified();
}

void cObjectPropertiesDialog::exec_on_editVisGroups() {
    if (!m_document || !m_document->world) return;
    {
        // The inner scope destroys the editor before the lists are refreshed.
        cEditGroupsDialog editor(0, m_document->world, this);
        editor.exec();
    }
    // Groups may have been added, renamed or removed, so this page and the host's group list are
    // both rebuilt.
    updateVisGroups();
    if (DialogHost* host = Dialog_Host()) host->updateVisGroupList();
}
