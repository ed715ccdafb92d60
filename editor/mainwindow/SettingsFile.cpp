// The settings file: key table, reader and writer, and the main window's three operations.
#include "mainwindow/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <unistd.h>

#include "core/System.h"
#include "core/TextEncoding.h"
#include "core/TempBuffer.h"
#include "core/WholeFileWriter.h"
#include "mainwindow/MainWindow.h"
#include "render/ColorScheme.h"

namespace {

using S = MainSettings;
using F = SettingForm;
constexpr uint8_t kPositive = SettingFlag::Positive;
constexpr uint8_t kReadLast = SettingFlag::ReadLast;
constexpr uint8_t kAlways = SettingFlag::AlwaysRead;

#define KEY(group, name, ...)                                                                                \
    SettingKey {                                                                                             \
        group, #name, &S::name, __VA_ARGS__                                                                  \
    }

const SettingKey kKeys[] = {
    KEY("", IndependentWindows, F::Plain, 0),
    KEY("", CreateDefaultWindows, F::Plain, 0),
    KEY("", AutoActivateWindows, F::Plain, 0),
    KEY("", NoPrecache, F::Plain, 0),
    KEY("", LoadFromArchives, F::Plain, 0),
    KEY("", UseCullTree, F::Plain, 0),
    KEY("", DrawCullTree, F::Plain, 0),
    KEY("", TransformAngles, F::Plain, 0),
    KEY("", DontSnapPrimitivePoints, F::Plain, 0),
    KEY("", StretchArches, F::Plain, 0),
    KEY("", RestoreCutObjects, F::Plain, 0),
    KEY("", KeepInternalConnections, F::Plain, 0),
    KEY("", PreciseModelSelection, F::Plain, 0),
    KEY("", ModelAltScale, F::Plain, 0),
    KEY("", SmallToolIcons, F::Plain, 0),
    KEY("", SkipFitDialog, F::Plain, 0),
    KEY("", SkipDefaultRoomDialog, F::Plain, 0),
    KEY("", HalfSizeTextures, F::Plain, 0),
    KEY("", MinHalfSizeTextureDims, F::Plain, 0),
    KEY("", TextureCompression, F::Plain, 0),
    KEY("", TextureNPOT, F::Plain, 0),
    KEY("", AutoMipmaps, F::Plain, 0),
    KEY("", AnisotropicFilter, F::Plain, 0),
    KEY("", NoPolyOffset, F::Plain, 0),
    KEY("", TextureQuality, F::Plain, 0),
    KEY("", UndoEnabled, F::Plain, 0),
    KEY("", UndoLevels, F::Plain, 0),
    KEY("", MaxWorldSize, F::Plain, kPositive),
    KEY("", SelectionBulletSize, F::Plain, 0),
    KEY("", VertexToolBulletSize, F::Plain, 0),
    KEY("", MapVertexRoundEps, F::FixedText, 0),
    KEY("", SnapOnMove, F::Plain, 0),
    KEY("", SkipAdvertisement, F::Plain, 0),
    KEY("", DefaultSmartEdit, F::Plain, 0),
    KEY("", KeepDefaultEpairs, F::Plain, 0),
    KEY("", CurrentColorScheme, F::Plain, 0),

    KEY("RecentFiles", RecentMapDirectory, F::Plain, kAlways),
    KEY("RecentFiles", RecentExportDirectory, F::Plain, kAlways),
    KEY("RecentFiles", RecentOpenFilter, F::Plain, kAlways),
    KEY("RecentFiles", RecentSaveFilter, F::Plain, kAlways),
    KEY("RecentFiles", RecentExportFilter, F::Plain, kAlways),

    KEY("View2D", CrosshairCursor, F::Plain, 0),
    KEY("View2D", DefaultFixedDegreeRotation, F::Plain, 0),
    KEY("View2D", FixedDegreeRotation, F::Plain, kPositive),
    KEY("View2D", EnableScrollbars, F::Plain, 0),
    KEY("View2D", DrawVertices, F::Plain, 0),
    KEY("View2D", DrawModels, F::Plain, 0),
    KEY("View2D", DrawCamera, F::Plain, 0),
    KEY("View2D", FastCamera, F::Plain, 0),
    KEY("View2D", DrawSizingInfo, F::Plain, 0),
    KEY("View2D", ClipSizingInfo, F::Plain, 0),
    KEY("View2D", CenterOnCamera, F::Plain, 0),
    KEY("View2D", UseVisgroupColors, F::Plain, 0),
    KEY("View2D", ArrowKeyNudge, F::Plain, 0),
    KEY("View2D", ReorientPrimitives, F::Plain, 0),
    KEY("View2D", SelectAuto, F::Plain, 0),
    KEY("View2D", SelectByHandles, F::Plain, 0),
    KEY("View2D", SelectCurves, F::Plain, 0),
    KEY("View2D", SelectMouseMove, F::Plain, 0),
    KEY("View2D", KeepCloneVisGroup, F::Plain, 0),
    KEY("View2D", GridDefaultSize, F::Plain, kPositive),
    KEY("View2D", GridHighlightStep, F::Plain, kPositive),
    KEY("View2D", GridHighlight, F::Plain, 0),
    KEY("View2D", HideSmallGrid, F::Plain, 0),
    KEY("View2D", DottedGrid, F::Plain, 0),

    KEY("View3D", BackClip, F::Plain, 0),
    KEY("View3D", Sensitivity, F::Plain, 0),
    KEY("View3D", TextureFilter, F::Plain, 0),
    KEY("View3D", Antialiasing, F::Plain, 0),
    KEY("View3D", Transparency, F::Plain, 0),
    KEY("View3D", TransparentSort, F::Plain, 0),
    KEY("View3D", AnimateModels, F::Plain, 0),
    KEY("View3D", AnimateShaders, F::Plain, 0),
    KEY("View3D", DrawSky, F::Plain, 0),
    KEY("View3D", ModelRenderDistance, F::Plain, 0),
    KEY("View3D", EnergySavingMode, F::Plain, 0),
    KEY("View3D", LimitFPS, F::Plain, 0),
    KEY("View3D", Mouselook, F::Plain, 0),
    KEY("View3D", MouseReverseY, F::Plain, 0),
    KEY("View3D", TabletPenInput, F::Plain, 0),
    KEY("View3D", ForwardSpeed, F::Plain, 0),
    KEY("View3D", TimeToTopSpeed, F::Plain, 0),
    KEY("View3D", CameraFOV, F::Plain, 0),
    KEY("View3D", AlphaBuffer, F::Plain, 0),
    KEY("View3D", MinAlphaValue, F::Byte, 0),

    KEY("Map", IgnoreMapExportInfo, F::Plain, kReadLast),
    KEY("Map", EnableGrid2D, F::Plain, 0),
    KEY("Map", EnableGrid3D, F::Plain, 0),
    KEY("Map", SnapToGrid, F::Plain, 0),

    KEY("View", ShowConnections, F::Plain, 0),
    KEY("View", DrawNoDraw, F::Plain, 0),
    KEY("View", DrawHint, F::Plain, 0),
    KEY("View", DrawClip, F::Plain, 0),
    KEY("View", DrawTrigger, F::Plain, 0),
    KEY("View", TextureTransparency, F::Plain, 0),
    KEY("View", EntityTransparency, F::Plain, 0),
    KEY("View", HideMask, F::Plain, 0),
    KEY("View", CanvasConfig, F::Plain, 0),
    KEY("View", EnableGridUV, F::Plain, 0),
    KEY("View", DistanceGridUV, F::IntAsFloat, 0),
    KEY("View", SelOverlaySkipDepth, F::Plain, 0),

    KEY("Compiler", ExpertMode, F::Plain, 0),
    KEY("Compiler", EnableCordon, F::Plain, 0),

    KEY("Autosave", BackupFiles, F::Plain, 0),
    KEY("Autosave", AutosaveEnable, F::Plain, 0),
    KEY("Autosave", AutosaveOnChanges, F::Plain, 0),
    KEY("Autosave", AutosaveBeep, F::Plain, 0),
    KEY("Autosave", AutosaveToCurrentDir, F::Plain, 0),
    KEY("Autosave", AutosaveDelay, F::Plain, 0),
    KEY("Autosave", AutosaveLimit, F::Plain, 0),
    KEY("Autosave", AutosaveDir, F::Plain, 0),

    KEY("Updates", AutoUpdateCheck, F::Plain, 0),
    KEY("Updates", Server, F::Plain, 0),

    KEY("Tools", TextureLock, F::Plain, 0),
    KEY("Tools", TextureLockScale, F::Plain, 0),
    KEY("Tools", TextureLockUV, F::Plain, 0),
    KEY("Tools", TextureFaceAlign, F::Plain, 0),
    KEY("Tools", IgnoreGroups, F::Plain, 0),
    KEY("Tools", VertexToolRestrict, F::Plain, 0),
    KEY("Tools", VertexToolCoplanarMerge, F::Plain, 0),
    KEY("Tools", ClearSelectionOnEscape, F::Plain, 0),
    KEY("Tools", KeepHideMask, F::Plain, 0),
    KEY("Tools", HideIncompleteShaders, F::Plain, 0),
    KEY("Tools", TextureBrowserAnimate, F::Plain, 0),
    KEY("Tools", TextureBrowserScaleMode, F::Plain, 0),

    KEY("EntityReport", Type, F::Plain, 0),
    KEY("EntityReport", bClass, F::Plain, 0),
    KEY("EntityReport", bExact, F::Plain, 0),
    KEY("EntityReport", bHidden, F::Plain, 0),
    KEY("EntityReport", bKVD, F::Plain, 0),
    KEY("EntityReport", ClassFilter, F::Plain, 0),
    KEY("EntityReport", KeyFilter, F::Plain, 0),
    KEY("EntityReport", ValueFilter, F::Plain, 0),

    KEY("PasteSpecial", NumCopies, F::Plain, 0),
    KEY("PasteSpecial", PasteFlags, F::Plain, 0),
    KEY("PasteSpecial", OffsetX, F::Plain, 0),
    KEY("PasteSpecial", OffsetY, F::Plain, 0),
    KEY("PasteSpecial", OffsetZ, F::Plain, 0),
    KEY("PasteSpecial", RotationX, F::Plain, 0),
    KEY("PasteSpecial", RotationY, F::Plain, 0),
    KEY("PasteSpecial", RotationZ, F::Plain, 0),
};
#undef KEY

constexpr const char* kRecentGroup = "RecentFiles";

template <int Bit> bool hideBit(const S& s) {
    return (s.HideMask >> Bit) & 1;
}

const SettingAction kActions[] = {
    {"EditSelH", [](const S& s) { return s.SelectByHandles; }},
    {"EditSelA", [](const S& s) { return s.SelectAuto; }},
    {"EditSelM", [](const S& s) { return s.SelectMouseMove; }},
    {"CurveSelect", [](const S& s) { return !s.SelectCurves; }},
    {"MapGrid", [](const S& s) { return s.EnableGrid2D; }},
    {"MapGrid3D", [](const S& s) { return s.EnableGrid3D; }},
    {"MapSnap", [](const S& s) { return s.SnapToGrid; }},
    {"ViewGridUV", [](const S& s) { return s.EnableGridUV; }},
    {"ViewConn", [](const S& s) { return s.ShowConnections; }},
    {"ViewMod2D", [](const S& s) { return s.DrawModels; }},
    {"ViewNodraw", [](const S& s) { return s.DrawNoDraw; }},
    {"ViewHint", [](const S& s) { return s.DrawHint; }},
    {"ViewClip", [](const S& s) { return s.DrawClip; }},
    {"ViewTrigger", [](const S& s) { return s.DrawTrigger; }},
    {"ViewAnim", [](const S& s) { return s.AnimateShaders; }},
    {"ViewSky", [](const S& s) { return s.DrawSky; }},
    {"ViewTexTrans", [](const S& s) { return s.TextureTransparency; }},
    {"ViewEntTrans", [](const S& s) { return s.EntityTransparency; }},
    {"ViewItems", hideBit<0>},
    {"ViewPaths", hideBit<1>},
    {"ViewCurves", hideBit<5>},
    {"ViewDetail", hideBit<2>},
    {"ViewEntNames", hideBit<4>},
    {"ViewUnknown", hideBit<6>},
    {"ToolsIG", [](const S& s) { return s.IgnoreGroups; }},
    {"ToolsTexLock", [](const S& s) { return s.TextureLock; }},
    {"ToolsTexLockScale", [](const S& s) { return s.TextureLockScale; }},
    {"ToolsTexLockUV", [](const S& s) { return s.TextureLockUV; }},
    {"ToolsVertexRes", [](const S& s) { return !s.VertexToolRestrict; }},
    {"ToolsVertexCM", [](const S& s) { return s.VertexToolCoplanarMerge; }},
    {"ToolsTexAlign", [](const S& s) { return s.TextureFaceAlign; }},
    {"ToolsCordon", [](const S& s) { return s.EnableCordon; }},
};

QString qualified(const SettingKey& key) {
    return key.group[0] ? QStringLiteral("[%1] %2").arg(QLatin1String(key.group), QLatin1String(key.key))
                        : QLatin1String(key.key);
}

// The value as text; an unquoted value with commas comes back from the settings class as a list.
QString valueText(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void warnValue(const SettingKey& key, const QString& text, const char* why) {
    Sys_Warning("KDKSettings.ini: %s = \"%s\" %s; the default stays",
                Text_ToWindows1251(qualified(key)).constData(), Text_ToWindows1251(text).constData(), why);
}

bool parseBool(const QString& text, bool* ok) {
    const QString t = text.trimmed().toLower();
    *ok = t == QLatin1String("true") || t == QLatin1String("false") || t == QLatin1String("1") ||
          t == QLatin1String("0");
    return t == QLatin1String("true") || t == QLatin1String("1");
}

void readKey(QSettings& file, const SettingKey& key, S& s) {
    const QString name = QLatin1String(key.key);
    const bool present = file.contains(name);
    if (!present && !(key.flags & SettingFlag::AlwaysRead)) return;
    const QString text = present ? valueText(file.value(name)) : QString();
    bool ok = true;
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<T, bool>) {
                const bool v = parseBool(text, &ok);
                if (ok) s.*member = v;
            } else if constexpr (std::is_same_v<T, int32_t>) {
                const int32_t v = text.trimmed().toInt(&ok);
                if (!ok) return;
                if ((key.flags & SettingFlag::Positive) && v <= 0) {
                    warnValue(key, text, "must be above 0");
                    ok = true; // reported already
                    return;
                }
                s.*member = v;
            } else if constexpr (std::is_same_v<T, float>) {
                if (key.form == SettingForm::Byte || key.form == SettingForm::IntAsFloat) {
                    const int32_t v = text.trimmed().toInt(&ok);
                    if (!ok) return;
                    s.*member = key.form == SettingForm::Byte ? static_cast<float>(v) / 255.0f
                                                              : static_cast<float>(v);
                } else {
                    const float v = text.trimmed().toFloat(&ok);
                    if (ok) s.*member = v;
                }
            } else {
                s.*member = text;
            }
        },
        key.member);
    if (!ok) warnValue(key, text, "is not a valid value");
}

QVariant writtenValue(const SettingKey& key, const S& s) {
    return std::visit(
        [&](auto member) -> QVariant {
            using T = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<T, float>) {
                const float v = s.*member;
                switch (key.form) {
                case SettingForm::FixedText:
                    return QString::number(v, 'f', 8);
                case SettingForm::Byte:
                    return static_cast<int32_t>(v * 255.0f);
                case SettingForm::IntAsFloat:
                    return static_cast<int32_t>(v);
                case SettingForm::Plain:
                    break;
                }
                // As the shortest text that reads back the same float (the settings class would
                // store a float as an opaque variant).
                char text[32];
                const auto end = std::to_chars(text, text + sizeof text, v).ptr;
                return QString::fromLatin1(text, end - text);
            } else {
                return QVariant::fromValue(s.*member);
            }
        },
        key.member);
}

// Runs fn over the groups in table order, with the file inside each group.
template <typename Fn> void forEachGroup(QSettings& file, Fn fn) {
    size_t i = 0;
    const size_t n = std::size(kKeys);
    while (i < n) {
        size_t end = i;
        while (end < n && qstrcmp(kKeys[end].group, kKeys[i].group) == 0)
            ++end;
        const bool top = kKeys[i].group[0] == 0;
        if (!top) file.beginGroup(QLatin1String(kKeys[i].group));
        fn(std::span<const SettingKey>(kKeys + i, end - i));
        if (!top) file.endGroup();
        i = end;
    }
}

} // namespace

std::span<const SettingKey> Settings_KeyTable() {
    return kKeys;
}

std::span<const SettingAction> Settings_ActionTable() {
    return kActions;
}

void Settings_Read(QSettings& file, MainSettings& s, QStringList& recentFiles) {
    forEachGroup(file, [&](std::span<const SettingKey> keys) {
        for (const SettingKey& key : keys)
            if (!(key.flags & SettingFlag::ReadLast)) readKey(file, key, s);
        for (const SettingKey& key : keys)
            if (key.flags & SettingFlag::ReadLast) readKey(file, key, s);
        if (qstrcmp(keys.front().group, kRecentGroup) == 0) {
            recentFiles.clear();
            for (int32_t i = 1; i <= kRecentFileKeys; ++i) {
                const QString path = valueText(file.value(QStringLiteral("RecentFile%1").arg(i)));
                if (!path.isEmpty()) recentFiles.append(path);
            }
        }
    });
    s.CurrentGridSize = s.GridDefaultSize;
}

void Settings_Write(QSettings& file, const MainSettings& s, const QStringList& recentFiles) {
    forEachGroup(file, [&](std::span<const SettingKey> keys) {
        for (const SettingKey& key : keys)
            file.setValue(QLatin1String(key.key), writtenValue(key, s));
        if (qstrcmp(keys.front().group, kRecentGroup) == 0) {
            const int32_t count = std::min<int32_t>(recentFiles.size(), kRecentFileKeys);
            for (int32_t i = 1; i <= kRecentFileKeys; ++i) {
                const QString name = QStringLiteral("RecentFile%1").arg(i);
                // Keys past the list would read back as stale entries on the next start.
                if (i <= count)
                    file.setValue(name, recentFiles[i - 1]);
                else
                    file.remove(name);
            }
        }
    });
}

namespace {

// A key or group name as the settings class reads it from the file: "\\" is "/", "%XX" and
// "%UXXXX" are the characters so numbered, a "%" before anything else is itself.
QString unescapedName(const QByteArray& name) {
    const QString text = QString::fromUtf8(name);
    QString result;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            const bool wide = text[i + 1] == QLatin1Char('U');
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            bool ok = false;
            const ushort code =
                first + digits <= text.size() ? QStringView(text).mid(first, digits).toUShort(&ok, 16) : 0;
            if (ok) {
                result += QChar(code);
                i = first + digits;
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}

// The settings class files a key by its group and name joined with "/" and finds it again by the
// same path with a "/" at either end or twice taken out: a name with one there it reads but cannot
// find again, nor write back under the name it read.
bool findableName(const QString& name) {
    return !name.isEmpty() && !name.startsWith(QLatin1Char('/')) && !name.endsWith(QLatin1Char('/')) &&
           !name.contains(QLatin1String("//"));
}

// A line as the settings class cuts it: it ends at a ";" outside quotes, and its key (trimmed)
// runs up to the first "=" outside them (none in a line without one; "#" starts no comment).
struct IniLineParts {
    QByteArray read;
    std::optional<QByteArray> key;
};

IniLineParts lineParts(const QByteArray& line) {
    IniLineParts parts{line, std::nullopt};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ';') {
            parts.read = line.left(i);
            break;
        } else if (!quoted && c == '=' && !parts.key) {
            parts.key = line.left(i).trimmed();
        }
    }
    return parts;
}

// Reads lines as the settings class does and tells which it takes as they stand.
class cIniLineCheck {
public:
    // Whether the line (trimmed) is blank, a comment, a whole section header or a key with its value
    // that the settings class reads back under the name it has here.
    bool wellFormed(const QByteArray& line) {
        if (line.isEmpty() || line.startsWith(';')) return true;
        if (line.contains('\0')) return false;
        const IniLineParts parts = lineParts(line);
        if (line.startsWith('[')) {
            // A header cut short costs this line only: the keys after it stay in the group before.
            const qsizetype close = parts.read.indexOf(']');
            if (!line.endsWith(']') || close < 0) return false;
            const QByteArray group = parts.read.mid(1, close - 1).trimmed();
            m_groupLost = group.compare("general", Qt::CaseInsensitive) != 0 &&
                          group.compare("%general", Qt::CaseInsensitive) != 0 &&
                          !findableName(unescapedName(group));
            return !m_groupLost;
        }
        return !m_groupLost && parts.key && findableName(unescapedName(*parts.key));
    }

private:
    bool m_groupLost = false; // the keys of the group would be lost with its header
};

// "file:line: malformed line <what>: text" for the first lines, a count for the rest.
void reportLines(const QString& path, const QByteArray& text, const QList<int32_t>& lines, const char* what) {
    const QList<QByteArray> all = text.split('\n');
    constexpr qsizetype kMaxReports = 20;
    constexpr qsizetype kMaxShown = 80;
    for (qsizetype i = 0; i < lines.size() && i < kMaxReports; ++i) {
        QByteArray shown = all.value(lines[i] - 1).trimmed();
        for (char& c : shown)
            if (uchar(c) < 0x20) c = '?';
        if (shown.size() > kMaxShown) shown = shown.left(kMaxShown) + "...";
        Sys_Warning("%s:%d: malformed line %s: %s", Text_ToWindows1251(path).constData(), lines[i], what,
                    Text_ToWindows1251(QString::fromUtf8(shown)).constData());
    }
    if (lines.size() > kMaxReports)
        Sys_Warning("%s: %d more malformed lines %s", Text_ToWindows1251(path).constData(),
                    int(lines.size() - kMaxReports), what);
}

} // namespace

QByteArray Settings_WithoutMalformedLines(const QByteArray& text, QList<int32_t>* malformed) {
    QByteArray kept;
    kept.reserve(text.size());
    cIniLineCheck check;
    int32_t lineNumber = 0;
    bool continued = false; // the line before ended in a backslash: this one belongs to its value
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf('\n', at);
        end = end < 0 ? text.size() : end + 1;
        const QByteArray line = text.mid(at, end - at);
        at = end;
        ++lineNumber;
        const QByteArray trimmed = line.trimmed();
        const bool wellFormed = continued ? !trimmed.contains('\0') : check.wellFormed(trimmed);
        if (wellFormed)
            kept += line;
        else if (malformed)
            malformed->append(lineNumber);
        continued = trimmed.endsWith('\\') && (continued || wellFormed);
    }
    return kept;
}

int32_t Settings_ReportMalformedLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = file.readAll();
    QList<int32_t> malformed;
    Settings_WithoutMalformedLines(text, &malformed);
    reportLines(path, text, malformed, "ignored");
    return int32_t(malformed.size());
}

int32_t Settings_TextureQualityForMemory(uint64_t mb) {
    if (mb < 128) return 1;
    if (mb < 256) return 2;
    if (mb < 512) return 3;
    if (mb < 1024) return 4;
    return 5;
}

uint64_t Sys_PhysicalMemoryMB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return (static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)) >> 20;
}

int32_t Settings_AutosaveIntervalMs(int32_t delayMinutes) {
    const int64_t ms = static_cast<int64_t>(std::max(delayMinutes, 1)) * 60000;
    return static_cast<int32_t>(std::min<int64_t>(ms, INT_MAX));
}

// ---- The main window's operations ----

void cMainWindow::setDefaultSettings() {
    settings = MainSettings();
    recentFiles.clear();
}

QString cMainWindow::colorSchemeFile() const {
    // Named schemes come from the user's file when it has them, else from the shipped copy.
    const QString user = resolveConfigFile(QStringLiteral("KDKSettings.ini"), false);
    QSettings file(user, QSettings::IniFormat);
    for (const QString& group : file.childGroups())
        if (group.startsWith(QLatin1String("ColorScheme")) && group != QLatin1String("ColorSchemeCustom"))
            return user;
    return App_GetBaseDirectory() + QStringLiteral("/KDKSettings.ini");
}

void cMainWindow::readSettings() {
    const QString path = resolveConfigFile(QStringLiteral("KDKSettings.ini"), false);
    // A malformed line costs that line only: the settings class would take a broken section
    // header for a section and file every key after it there. Those lines are left out of what
    // is read, and out of the file when it is written.
    QTemporaryFile cleaned;
    QString readPath = path;
    if (QFileInfo::exists(path) && Settings_ReportMalformedLines(path) > 0) {
        QFile original(path);
        if (original.open(QIODevice::ReadOnly) && cleaned.open()) {
            cleaned.write(Settings_WithoutMalformedLines(original.readAll(), nullptr));
            cleaned.flush();
            readPath = cleaned.fileName();
        }
    }
    {
        QSettings file(readPath, QSettings::IniFormat);
        Settings_Read(file, settings, recentFiles);
        updateRecentFilesMenu();
        for (const SettingAction& action : Settings_ActionTable())
            setActionChecked(QLatin1String(action.name), action.checked(settings));

        file.beginGroup(QStringLiteral("ColorSchemeCustom"));
        if (file.contains(QStringLiteral("Title"))) Color_LoadCustomScheme(file);
        file.endGroup();
    }
    if (settings.CurrentColorScheme == -1) {
        Color_ApplyCustomScheme();
    } else {
        QSettings schemes(colorSchemeFile(), QSettings::IniFormat);
        schemes.beginGroup(QStringLiteral("ColorScheme%1").arg(settings.CurrentColorScheme));
        if (schemes.contains(QStringLiteral("Title"))) Color_LoadScheme(schemes);
    }
    applySchemePalette();

    if (settings.TextureQuality == 0) {
        settings.TextureQuality = 5;
        const uint64_t mb = Sys_PhysicalMemoryMB();
        if (mb) {
            Sys_Printf("Physical RAM: %u MB", static_cast<unsigned>(mb));
            settings.TextureQuality = Settings_TextureQualityForMemory(mb);
        }
    }
    settings.UndoLevels = std::max(settings.UndoLevels, 5);
    settings.SelectionBulletSize = std::max(settings.SelectionBulletSize, 4);
    settings.VertexToolBulletSize = std::max(settings.VertexToolBulletSize, 4);
    // The GL state cache takes its alpha reference from MinAlphaValue at each use.
    TempBuffer_ReleaseAll();
}

bool cMainWindow::writeSettings() {
    const QString path = resolveConfigFile(QStringLiteral("KDKSettings.ini"), true);
    QString error;
    bool written = Settings_WriteWhole(
        path,
        [&](QSettings& file) {
            Settings_Write(file, settings, recentFiles);
            file.beginGroup(QStringLiteral("ColorSchemeCustom"));
            Color_SaveCustomScheme(file);
            file.endGroup();
        },
        &error);
    if (!written)
        Sys_Warning("Could not write the settings file \"%s\" (%s)", Text_ToWindows1251(path).constData(),
                    Text_ToWindows1251(error).constData());
    // The game configurations have their own file and are saved either way.
    if (!GameCfg_SaveConfigurations(&gameConfigs)) written = false;
    return written;
}

// ---- File order ----

namespace {

struct IniSection {
    QByteArray name;
    QList<QByteArray> lines;
};

int32_t sectionRank(const QByteArray& name) {
    if (name == "General") return 0;
    int32_t rank = 1;
    const char* last = "";
    for (const SettingKey& key : kKeys) {
        if (qstrcmp(key.group, last) == 0) continue;
        last = key.group;
        if (name == key.group) return rank;
        ++rank;
    }
    if (name == "ColorSchemeCustom") return rank;
    return rank + 1;
}

int32_t keyRank(const QByteArray& section, const QByteArray& line) {
    const QByteArray key = line.left(line.indexOf('=')).trimmed();
    const QByteArray group = section == "General" ? QByteArray() : section;
    int32_t index = 0;
    for (const SettingKey& row : kKeys) {
        if (group == row.group && key == row.key) return index;
        ++index;
    }
    if (group == kRecentGroup && key.startsWith("RecentFile")) {
        bool ok = false;
        const int32_t n = key.mid(10).toInt(&ok);
        if (ok) return index + n;
    }
    return INT_MAX;
}

} // namespace

QByteArray Settings_InFileOrder(const QByteArray& written) {
    QList<IniSection> sections;
    for (QByteArray line : written.split('\n')) {
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty()) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            sections.append(IniSection{line.mid(1, line.size() - 2), {}});
            continue;
        }
        if (sections.isEmpty()) sections.append(IniSection{"General", {}});
        sections.last().lines.append(line);
    }
    std::stable_sort(sections.begin(), sections.end(), [](const IniSection& a, const IniSection& b) {
        return sectionRank(a.name) < sectionRank(b.name);
    });
    QByteArray text;
    for (IniSection& section : sections) {
        std::stable_sort(section.lines.begin(), section.lines.end(),
                         [&](const QByteArray& a, const QByteArray& b) {
                             return keyRank(section.name, a) < keyRank(section.name, b);
                         });
        if (!text.isEmpty()) text += '\n';
        text += '[' + section.name + "]\n";
        for (const QByteArray& line : section.lines)
            text += line + '\n';
    }
    return text;
}

bool Settings_PutInFileOrder(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    return File_WriteWhole(path, Settings_InFileOrder(in.readAll()), nullptr);
}

namespace {

// Equal as the settings class reads them back: what it wrote as a bool or a number comes back as
// text.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QStringList || b.typeId() == QMetaType::QStringList)
        return a.toStringList() == b.toStringList();
    return a.toString() == b.toString();
}

} // namespace

bool Settings_WriteWhole(const QString& path, const std::function<void(QSettings&)>& write, QString* error) {
    // The settings class writes its file through Qt's save file, which replaces the old file even
    // when its last bytes failed to reach the disk. So it writes a scratch copy, read back under
    // another name (its cache knows the first) and compared key by key; the real file then gets
    // the text whole or not at all.
    QByteArray text;
    QList<int32_t> dropped;
    if (QFileInfo::exists(path)) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            *error = in.errorString();
            return false;
        }
        text = in.readAll();
    }
    const QByteArray kept = Settings_WithoutMalformedLines(text, &dropped);
    // The scratch copy goes on the settings file's own disk, in a folder of a name the next save
    // clears when a crash left it.
    const QFileInfo target(path);
    const QString folder = QFileInfo(target.canonicalFilePath().isEmpty() ? target.absoluteFilePath()
                                                                          : target.canonicalFilePath())
                               .absolutePath();
    const QString prefix = QStringLiteral(".") + target.fileName() + QStringLiteral(".scratch-");
    for (const QFileInfo& left : QDir(folder).entryInfoList({prefix + QLatin1Char('*')},
                                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(left.absoluteFilePath()).removeRecursively();
    QTemporaryDir scratch(folder + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
    if (!scratch.isValid()) {
        *error = scratch.errorString();
        return false;
    }
    const QString draft = scratch.filePath(QStringLiteral("draft.ini"));
    const QString check = scratch.filePath(QStringLiteral("check.ini"));
    if (!File_WriteWhole(draft, kept, error)) return false;
    QList<QPair<QString, QVariant>> expected;
    {
        QSettings file(draft, QSettings::IniFormat);
        write(file);
        file.sync();
        if (file.status() != QSettings::NoError) {
            *error = QStringLiteral("the settings could not be written");
            return false;
        }
        for (const QString& key : file.allKeys())
            expected.append({key, file.value(key)});
    }
    if (!QFile::rename(draft, check)) {
        *error = QStringLiteral("the settings could not be written");
        return false;
    }
    {
        QSettings file(check, QSettings::IniFormat);
        const bool whole = file.status() == QSettings::NoError && file.allKeys().size() == expected.size() &&
                           std::all_of(expected.cbegin(), expected.cend(), [&](const auto& pair) {
                               return sameValue(pair.second, file.value(pair.first));
                           });
        if (!whole) {
            // The settings class keeps no reason: a few bytes more than it got onto the disk
            // find it again (a full disk, a size limit).
            const QByteArray probe(QFileInfo(check).size() + 4096, ' ');
            if (File_WriteWhole(scratch.filePath(QStringLiteral("probe")), probe, error))
                *error = QStringLiteral("the settings could not be written whole");
            return false;
        }
    }
    QFile in(check);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    // The settings class sorts keys by name; people read the file in the table's order.
    if (!File_WriteWhole(path, Settings_InFileOrder(in.readAll()), error)) return false;
    reportLines(path, text, dropped, "dropped");
    return true;
}
