// The settings file: key table, reader and writer, and the main window's three operations (the
// file's text and its whole write are in SettingsFileText.cpp).
#include "mainwindow/SettingsFile.h"

#include <QCoreApplication>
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

#include "core/FileWriteReport.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "core/TempBuffer.h"
#include "core/WholeFileWriter.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SettingsFileMarks.h"
#include "mainwindow/SettingsFileRead.h"
#include "mainwindow/SettingsProbe.h"
#include "render/ColorScheme.h"

namespace {

using S = MainSettings;
using F = SettingForm;
// Shorthands for the flag column of the key table below.
constexpr uint8_t kPositive = SettingFlag::Positive;
constexpr uint8_t kReadLast = SettingFlag::ReadLast;
constexpr uint8_t kAlways = SettingFlag::AlwaysRead;

// The name is stringized for the key text and also used as the member pointer, so a key's text and
// its field cannot differ. For example, KEY("View2D", DrawModels, F::Plain, 0) becomes {"View2D",
// "DrawModels", &S::DrawModels, F::Plain, 0}.
#define KEY(group, name, ...)                                                                                \
    SettingKey {                                                                                             \
        group, #name, &S::name, __VA_ARGS__                                                                  \
    }

// Table order is file order. forEachGroup treats each run of consecutive entries with the same
// group as one group, so the keys of a group must stay adjacent. An empty group string means
// top-level keys. Positive rejects integers of 0 or less. AlwaysRead reads a key even when the
// file lacks it. ReadLast reads a key after the rest of its group.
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

// Bit Bit of HideMask: with HideMask 0b100101, hideBit<5> is true and hideBit<1> is false.
template <int Bit> bool hideBit(const S& s) {
    return (s.HideMask >> Bit) & 1;
}

// Pairs an action's object name with the check state it takes from the settings. CurveSelect and
// ToolsVertexRes are checked when their setting is false.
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

// A grouped key reads "[View2D] DrawModels"; a top-level key reads as its bare name.
QString qualified(const SettingKey& key) {
    return key.group[0] ? QStringLiteral("[%1] %2").arg(QLatin1String(key.group), QLatin1String(key.key))
                        : QLatin1String(key.key);
}

// The value as text; an unquoted value with commas comes back from the settings class as a list.
QString valueText(const QVariant& value) {
    // The list is joined with a comma and a space, so the text a,b comes back as "a, b".
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// Names the file and the line the value was read from, where known, with what does not print or
// the console cannot show in the value written out, as a dropped line is named.
void warnValue(const SettingKey& key, const QString& text, const char* why, const SettingsKeyLines* where) {
    // The path is built in the settings class's "group/key" form, the form the line map is keyed
    // by.
    const QString path = key.group[0] ? QLatin1String(key.group) + QLatin1Char('/') + QLatin1String(key.key)
                                      : QString(QLatin1String(key.key));
    // A path missing from the map gives 0, and the message then names only the file.
    const int32_t line = where ? where->lines.value(path) : 0;
    const QByteArray at = line > 0 ? Text_ToWindows1251(where->file) + ':' + QByteArray::number(line)
                                   : QByteArray("KDKSettings.ini");
    const QByteArray named = at + ": " + Text_ToWindows1251(qualified(key)) + " = ";
    const QByteArray after = QByteArray(" ") + why + "; the default stays";
    // Whole in the console's buffer, or cut where the message says so.
    const QByteArray shown = Text_ToWindows1251(Settings_ShownText(
        text.toUtf8(), SettingsShownAs::QuotedValue, kSysLogBufferSize - 1 - named.size() - after.size()));
    Sys_Warning("%s%s%s", named.constData(), shown.constData(), after.constData());
}

// Only true, false, 1 and 0 are accepted, in any case and after trimming. "yes" sets ok to false
// and returns false.
bool parseBool(const QString& text, bool* ok) {
    const QString t = text.trimmed().toLower();
    *ok = t == QLatin1String("true") || t == QLatin1String("false") || t == QLatin1String("1") ||
          t == QLatin1String("0");
    return t == QLatin1String("true") || t == QLatin1String("1");
}

// Parses one key into its member by the member's type and the key's form. On any failure, the
// member keeps the value it had and a warning names the value.
void readKey(QSettings& file, const SettingKey& key, S& s, const SettingsKeyLines* where) {
    const QString name = QLatin1String(key.key);
    const bool present = file.contains(name);
    // An absent AlwaysRead key is read as empty text. A member taken as text is then set to empty,
    // while a numeric or bool member fails to parse and is warned about.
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
                // A non-positive value gets its own warning and is not stored, so the general
                // warning at the end must not fire as well.
                if ((key.flags & SettingFlag::Positive) && v <= 0) {
                    warnValue(key, text, "must be above 0", where);
                    ok = true; // reported already
                    return;
                }
                s.*member = v;
            } else if constexpr (std::is_same_v<T, float>) {
                // A Byte value maps 0 to 255 onto 0 to 1, so 255 becomes 1.0. Both forms accept
                // only integer text, so "2.5" fails.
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
                // Any other member type takes the text as it stands and cannot fail.
                s.*member = text;
            }
        },
        key.member);
    if (!ok) warnValue(key, text, "is not a valid value", where);
}

// The inverse of readKey's forms. FixedText writes eight decimals, so 0.1f gives "0.10000000".
// Byte multiplies by 255 and truncates, so 0.5 gives 127. IntAsFloat drops the fraction.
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
                // to_chars with no precision writes the shortest text that parses back to the same
                // float, so 0.1f gives "0.1". 32 chars hold any such text.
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
    // Each pass finds the run of entries whose group equals the first one's. For example, the five
    // RecentFiles keys form one span. Top-level keys are not wrapped in beginGroup and endGroup.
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

// Within each group, the keys without ReadLast are read first and the ReadLast keys after them.
// The recent-file group also rebuilds the list from RecentFile1 up to kRecentFileKeys, skipping
// empty or absent keys so that gaps close. For example, RecentFile1 "a", no RecentFile2 and
// RecentFile3 "b" give ["a", "b"]. The current grid size is reset to the default only after every
// key is read.
void Settings_Read(QSettings& file, MainSettings& s, QStringList& recentFiles,
                   const SettingsKeyLines* where) {
    forEachGroup(file, [&](std::span<const SettingKey> keys) {
        for (const SettingKey& key : keys)
            if (!(key.flags & SettingFlag::ReadLast)) readKey(file, key, s, where);
        for (const SettingKey& key : keys)
            if (key.flags & SettingFlag::ReadLast) readKey(file, key, s, where);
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

namespace {

// RecentFile1..N in the open group for the first 8 entries; the keys above N removed.
void writeRecentFiles(QSettings& file, const QStringList& recentFiles) {
    // List entries past kRecentFileKeys are not written.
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

// Matches any key in the recent-file group whose name starts with RecentFile.
bool isRecentFileKey(const QString& path) {
    return path.startsWith(QLatin1String(kRecentGroup) + QLatin1String("/RecentFile"));
}

// The changed paths as a person reads them: the recent files once, the first few by name.
QString shownKeys(const QStringList& paths, bool translated) {
    // All recent-file keys collapse into one group name, and any other repeats are dropped. The
    // callers pass a sorted list, so the names come out in alphabetical order. With 11 distinct
    // names, the first 8 are joined and followed by "and 3 more".
    QStringList shown;
    for (const QString& path : paths) {
        const QString name = isRecentFileKey(path) ? QString(QLatin1String(kRecentGroup)) : path;
        if (!shown.contains(name)) shown << name;
    }
    constexpr qsizetype kNamed = 8;
    if (shown.size() <= kNamed) return shown.join(QStringLiteral(", "));
    return File_Words(QT_TRANSLATE_NOOP("WholeFile", "%1 and %2 more"), translated)
        .arg(shown.mid(0, kNamed).join(QStringLiteral(", ")))
        .arg(shown.size() - kNamed);
}

} // namespace

// Writes every key of the table, in table order, through writtenValue. The recent-file group also
// gets the numbered list.
void Settings_Write(QSettings& file, const MainSettings& s, const QStringList& recentFiles) {
    forEachGroup(file, [&](std::span<const SettingKey> keys) {
        for (const SettingKey& key : keys)
            file.setValue(QLatin1String(key.key), writtenValue(key, s));
        if (qstrcmp(keys.front().group, kRecentGroup) == 0) writeRecentFiles(file, recentFiles);
    });
}

// Runs write against a cleared scratch INI file and returns every key it set, with its value. The
// QSettings object is closed in its own block before the file is removed. When the temporary
// directory cannot be made, the system temp directory is used instead.
SettingsWritten Settings_Written(const std::function<void(QSettings&)>& write) {
    // A file of its own name: the settings class shares what it holds of a file by the name. Only
    // what it holds is asked for; the file it leaves is removed.
    const QTemporaryDir scratch;
    const QString name =
        Settings_ScratchName(scratch.isValid() ? scratch.path() : QDir::tempPath(), "written");
    SettingsWritten written;
    {
        QSettings file(name, QSettings::IniFormat);
        // Clears anything already held under this name, so the snapshot contains only what write
        // sets.
        file.clear();
        write(file);
        for (const QString& key : file.allKeys())
            written.insert(key, file.value(key));
    }
    QFile::remove(name);
    return written;
}

// A key is listed when it is new in now, holds a different value, or exists only in before. Before
// {A=1, B=2} and now {A=1, B=3, C=4} give [B, C]. The two loops cover disjoint cases, so each key
// appears at most once.
QStringList Settings_ChangedKeys(const SettingsWritten& before, const SettingsWritten& now) {
    QStringList changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto was = before.constFind(it.key());
        if (was == before.cend() || !Settings_SameValue(was.value(), it.value())) changed << it.key();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!now.contains(it.key())) changed << it.key();
    changed.sort();
    return changed;
}

// Used for a file that was not read cleanly at start: only the changed keys are written, or
// nothing at all. An empty change list writes nothing and returns false. Each outcome is told
// twice: in English on the console and in the user's language in the report.
bool Settings_SaveChanges(const QString& path, const char* what, const QString& reason,
                          const QStringList& changed, const std::function<void(QSettings&)>& writeChanged,
                          FileWriteReport* report) {
    // The console is written in English; the exit message in the user's language.
    const auto tell = [&](const std::function<QString(bool translated)>& text) {
        Sys_Warning("\"%s\" could not be read when the program started (%s): %s",
                    Text_ToWindows1251(QDir::toNativeSeparators(path)).constData(),
                    Text_ToWindows1251(reason).constData(), Text_ToWindows1251(text(false)).constData());
        if (report) report->unread.append(File_UnreadEntry(path, reason, text(true)));
    };
    if (changed.isEmpty()) {
        tell([](bool translated) {
            return File_Words(
                QT_TRANSLATE_NOOP("WholeFile", "not written, as this session changed none of its settings"),
                translated);
        });
        return false;
    }
    const FileWriteResult result = Settings_WriteWhole(path, writeChanged);
    // A failure is told once, with what it cost, among the files not read.
    const bool saved = File_TellWriteResult(path, what, result, result.placed() ? report : nullptr);
    if (saved)
        tell([&](bool translated) {
            return File_Words(QT_TRANSLATE_NOOP("WholeFile",
                                                "only what this session changed was written into it: %1"),
                              translated)
                .arg(shownKeys(changed, translated));
        });
    else
        tell([&](bool translated) {
            return File_Words(
                       QT_TRANSLATE_NOOP("WholeFile",
                                         "what this session changed was not saved, as the file could not be "
                                         "written (%1): %2"),
                       translated)
                .arg(result.error, shownKeys(changed, translated));
        });
    return saved;
}

// Sizes are in MB: 100 gives 1, 300 gives 3, and 1024 or more gives 5.
int32_t Settings_TextureQualityForMemory(uint64_t mb) {
    if (mb < 128) return 1;
    if (mb < 256) return 2;
    if (mb < 512) return 3;
    if (mb < 1024) return 4;
    return 5;
}

// Pages times page size, shifted right by 20, gives MiB: 4194304 pages of 4096 bytes give 16384. A
// failed sysconf gives 0.
uint64_t Sys_PhysicalMemoryMB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return (static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)) >> 20;
}

// Delays below one minute, including 0 and negatives, become 60000 ms. Large delays clamp, so
// 40000 minutes, or 2.4e9 ms, becomes INT_MAX.
int32_t Settings_AutosaveIntervalMs(int32_t delayMinutes) {
    const int64_t ms = static_cast<int64_t>(std::max(delayMinutes, 1)) * 60000;
    return static_cast<int32_t>(std::min<int64_t>(ms, INT_MAX));
}

// ---- The main window's operations ----

void cMainWindow::setDefaultSettings() {
    // Resets to a value-initialised MainSettings and drops the recent list.
    settings = MainSettings();
    recentFiles.clear();
}

namespace {

// Everything the settings file is given from the window's settings.
void writeAllSettings(QSettings& file, const MainSettings& settings, const QStringList& recentFiles) {
    Settings_Write(file, settings, recentFiles);
    file.beginGroup(QStringLiteral("ColorSchemeCustom"));
    Color_SaveCustomScheme(file);
    file.endGroup();
}

// Over the file's own keys: the keys `changed` names, as `now` gives them (removed where it has
// none). The recent files are one list: when it changed, the session's entries, then those the file
// lists besides.
void writeChangedSettings(QSettings& file, const SettingsWritten& now, const QStringList& changed,
                          const QStringList& recentFiles) {
    // The session's list comes first, then the file's own entries not already in it. A session
    // list [x, y] and a file list [y, z] give [x, y, z], capped at kRecentFileKeys.
    if (std::any_of(changed.cbegin(), changed.cend(), isRecentFileKey)) {
        QStringList recent = recentFiles;
        file.beginGroup(QLatin1String(kRecentGroup));
        for (int32_t i = 1; i <= kRecentFileKeys; ++i) {
            const QString entry = valueText(file.value(QStringLiteral("RecentFile%1").arg(i)));
            if (!entry.isEmpty() && !recent.contains(entry)) recent << entry;
        }
        writeRecentFiles(file, recent);
        file.endGroup();
    }
    // Keys not named in changed are left as the file has them.
    for (const QString& key : changed) {
        if (isRecentFileKey(key)) continue;
        if (const auto value = now.constFind(key); value != now.cend())
            file.setValue(key, value.value());
        else
            file.remove(key);
    }
}

} // namespace

// Only the custom group is present? Then the shipped copy is still used, since ColorSchemeCustom
// does not count as a named scheme.
QString cMainWindow::colorSchemeFile() const {
    // Named schemes come from the user's file when it has them, else from the shipped copy.
    const QString user = resolveConfigFile(QStringLiteral("KDKSettings.ini"), false);
    cSettingsFileRead file(user);
    for (const QString& group : file.settings().childGroups())
        if (group.startsWith(QLatin1String("ColorScheme")) && group != QLatin1String("ColorSchemeCustom"))
            return user;
    return App_GetBaseDirectory() + QStringLiteral("/KDKSettings.ini");
}

// Reads the table keys first, then the custom scheme, then the selected scheme. Lower bounds are
// applied last, and only after all of that is the snapshot taken for a file read in doubt.
void cMainWindow::readSettings() {
    const QString path = resolveConfigFile(QStringLiteral("KDKSettings.ini"), false);
    {
        // The settings class reads what is kept of the file: a line it would misread costs that
        // line only, told here, and left out of the file when it is written.
        cSettingsFileRead read(path, true);
        if (!read.failure().isEmpty())
            Sys_Warning("Could not read the settings file \"%s\" (%s); the defaults are used, and a save "
                        "writes into it only the settings this session changes",
                        Text_ToWindows1251(path).constData(), Text_ToWindows1251(read.failure()).constData());
        // The reason is non-empty when the file was read in doubt. The snapshot is taken at the
        // end.
        settingsUnread = {read.unread(), {}};
        QSettings& file = read.settings();
        Settings_Read(file, settings, recentFiles, &read.keyLines());
        updateRecentFilesMenu();
        // Every action in the action table takes its check mark from the values just read.
        for (const SettingAction& action : Settings_ActionTable())
            setActionChecked(QLatin1String(action.name), action.checked(settings));

        file.beginGroup(QStringLiteral("ColorSchemeCustom"));
        if (file.contains(QStringLiteral("Title"))) Color_LoadCustomScheme(file);
        file.endGroup();
    }
    // -1 stands for the custom scheme, the same value applyColorScheme stores after the custom
    // dialog is accepted.
    if (settings.CurrentColorScheme == -1) {
        Color_ApplyCustomScheme();
    } else {
        cSettingsFileRead read(colorSchemeFile());
        QSettings& schemes = read.settings();
        schemes.beginGroup(QStringLiteral("ColorScheme%1").arg(settings.CurrentColorScheme));
        // A scheme group without a Title key leaves the current colours in place.
        if (schemes.contains(QStringLiteral("Title"))) Color_LoadScheme(schemes);
    }
    applySchemePalette();

    // A quality of 0 is chosen from physical memory. When memory cannot be read, 5 stays.
    if (settings.TextureQuality == 0) {
        settings.TextureQuality = 5;
        const uint64_t mb = Sys_PhysicalMemoryMB();
        if (mb) {
            Sys_Printf("Physical RAM: %u MB", static_cast<unsigned>(mb));
            settings.TextureQuality = Settings_TextureQualityForMemory(mb);
        }
    }
    // Values read below these floors are raised: fewer than 5 undo levels become 5, and bullet
    // sizes under 4 become 4.
    settings.UndoLevels = std::max(settings.UndoLevels, 5);
    settings.SelectionBulletSize = std::max(settings.SelectionBulletSize, 4);
    settings.VertexToolBulletSize = std::max(settings.VertexToolBulletSize, 4);
    // The GL state cache takes its alpha reference from MinAlphaValue at each use.
    TempBuffer_ReleaseAll();
    // What the settings in effect now would write: a save of a file read in doubt writes what differs.
    if (!settingsUnread.reason.isEmpty())
        settingsUnread.atStart =
            Settings_Written([&](QSettings& file) { writeAllSettings(file, settings, recentFiles); });
}

// A cleanly read file is written whole. A file read in doubt gets only the keys that differ from
// the start-up snapshot. A failure to save the game configurations also makes the result false.
bool cMainWindow::writeSettings(FileWriteReport* report) {
    const QString path = resolveConfigFile(QStringLiteral("KDKSettings.ini"), true);
    const auto writeAll = [&](QSettings& file) { writeAllSettings(file, settings, recentFiles); };
    bool written = false;
    if (settingsUnread.reason.isEmpty()) {
        written = File_TellWriteResult(path, "settings", Settings_WriteWhole(path, writeAll), report);
    } else {
        const SettingsWritten now = Settings_Written(writeAll);
        const QStringList changed = Settings_ChangedKeys(settingsUnread.atStart, now);
        written = Settings_SaveChanges(
            path, "settings", settingsUnread.reason, changed,
            [&](QSettings& file) { writeChangedSettings(file, now, changed, recentFiles); }, report);
    }
    // The game configurations have their own file and are saved either way.
    if (!GameCfg_SaveConfigurations(&gameConfigs)) written = false;
    if (report) gameConfigs.file.reportTo(report);
    return written;
}
