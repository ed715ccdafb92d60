// The colour table, the custom table and their settings storage.
#include "render/ColorScheme.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>
#include <cstring>

namespace {

// These are the built-in start values, one row per key in key order. Row i must carry key i,
// because the load, save and apply loops index both tables by position. The display names are only
// marked for extraction here; Color_GetName translates them at call time under the same
// "ColorScheme" context.
const ColorSchemeEntry kDefaults[COLOR_COUNT] = {
    {COLOR_APPLICATION, "COLOR_APPLICATION", QT_TRANSLATE_NOOP("ColorScheme", "Application Global"),
     QColor(0, 0, 0)},
    {COLOR_2D_BACKGROUND, "COLOR_2D_BACKGROUND", QT_TRANSLATE_NOOP("ColorScheme", "2D Background"),
     QColor(0, 0, 0)},
    {COLOR_2D_GRID_MAJOR, "COLOR_2D_GRID_MAJOR", QT_TRANSLATE_NOOP("ColorScheme", "2D Major Grid Line"),
     QColor(100, 100, 100)},
    {COLOR_2D_GRID_MINOR, "COLOR_2D_GRID_MINOR", QT_TRANSLATE_NOOP("ColorScheme", "2D Minor Grid Line"),
     QColor(50, 50, 50)},
    {COLOR_2D_GRID_AXIS, "COLOR_2D_GRID_AXIS", QT_TRANSLATE_NOOP("ColorScheme", "2D Axial Line"),
     QColor(50, 100, 100)},
    {COLOR_2D_SELECTION, "COLOR_2D_SELECTION", QT_TRANSLATE_NOOP("ColorScheme", "2D Selection Line"),
     QColor(0, 255, 255)},
    {COLOR_2D_VERTEX, "COLOR_2D_VERTEX", QT_TRANSLATE_NOOP("ColorScheme", "2D Vertex"),
     QColor(255, 255, 255)},
    {COLOR_2D_CAMERA, "COLOR_2D_CAMERA", QT_TRANSLATE_NOOP("ColorScheme", "2D Camera"), QColor(0, 50, 255)},
    {COLOR_3D_BACKGROUND, "COLOR_3D_BACKGROUND", QT_TRANSLATE_NOOP("ColorScheme", "3D Background"),
     QColor(100, 100, 100)},
    {COLOR_3D_GRID_MAJOR, "COLOR_3D_GRID_MAJOR", QT_TRANSLATE_NOOP("ColorScheme", "3D Major Grid Line"),
     QColor(200, 200, 200)},
    {COLOR_3D_GRID_MINOR, "COLOR_3D_GRID_MINOR", QT_TRANSLATE_NOOP("ColorScheme", "3D Minor Grid Line"),
     QColor(150, 150, 150)},
    {COLOR_3D_GRID_AXIS, "COLOR_3D_GRID_AXIS", QT_TRANSLATE_NOOP("ColorScheme", "3D Axial Line"),
     QColor(255, 255, 255)},
    {COLOR_3D_SELECTION, "COLOR_3D_SELECTION", QT_TRANSLATE_NOOP("ColorScheme", "3D Selection Line"),
     QColor(255, 255, 255)},
    {COLOR_ACTIVE_SELECTION, "COLOR_ACTIVE_SELECTION",
     QT_TRANSLATE_NOOP("ColorScheme", "Active Selection Line"), QColor(255, 255, 0)},
    {COLOR_ENTITY_CREATION, "COLOR_ENTITY_CREATION", QT_TRANSLATE_NOOP("ColorScheme", "Entity Creation Tool"),
     QColor(0, 255, 0)},
    {COLOR_PATH_CREATION, "COLOR_PATH_CREATION", QT_TRANSLATE_NOOP("ColorScheme", "Path Creation Tool"),
     QColor(255, 255, 255)},
    {COLOR_BRUSH_CREATION, "COLOR_BRUSH_CREATION", QT_TRANSLATE_NOOP("ColorScheme", "Brush Creation Tool"),
     QColor(255, 255, 255)},
    {COLOR_BRUSH_HANDLE, "COLOR_BRUSH_HANDLE", QT_TRANSLATE_NOOP("ColorScheme", "Brush Handle"),
     QColor(150, 150, 150)},
    {COLOR_SELECTED_FILL, "COLOR_SELECTED_FILL",
     QT_TRANSLATE_NOOP("ColorScheme", "Selected Object Fill Color"), QColor(255, 0, 0)},
    {COLOR_SELECTED_LINE, "COLOR_SELECTED_LINE",
     QT_TRANSLATE_NOOP("ColorScheme", "Selected Object Line Color"), QColor(255, 255, 0)},
    {COLOR_CAPTION, "COLOR_CAPTION", QT_TRANSLATE_NOOP("ColorScheme", "Caption"), QColor(0, 0, 0)},
    {COLOR_TEXT, "COLOR_TEXT", QT_TRANSLATE_NOOP("ColorScheme", "Normal Text"), QColor(255, 255, 255)},
    {COLOR_ACTIVE_TEXT, "COLOR_ACTIVE_TEXT", QT_TRANSLATE_NOOP("ColorScheme", "Active Text"),
     QColor(255, 255, 100)},
    {COLOR_TEXBROWSER_BACKGROUND, "COLOR_TEXBROWSER_BACKGROUND",
     QT_TRANSLATE_NOOP("ColorScheme", "Texture Browser Background"), QColor(0, 0, 0)},
    {COLOR_TEXBROWSER_LINE, "COLOR_TEXBROWSER_LINE",
     QT_TRANSLATE_NOOP("ColorScheme", "Texture Browser Line Color"), QColor(255, 255, 255)},
    {COLOR_TEXBROWSER_TEXT_BGCOLOR, "COLOR_TEXBROWSER_TEXT_BGCOLOR",
     QT_TRANSLATE_NOOP("ColorScheme", "Texture Browser Text Background"), QColor(0, 0, 220)},
    {COLOR_TEXBROWSER_TEXT_FGCOLOR, "COLOR_TEXBROWSER_TEXT_FGCOLOR",
     QT_TRANSLATE_NOOP("ColorScheme", "Texture Browser Normal Text"), QColor(255, 255, 255)},
    {COLOR_TEXBROWSER_TEXT_SELECTED, "COLOR_TEXBROWSER_TEXT_SELECTED",
     QT_TRANSLATE_NOOP("ColorScheme", "Texture Browser Active Text"), QColor(255, 255, 100)},
    {COLOR_SHADEREDIT_BACKGROUND, "COLOR_SHADEREDIT_BACKGROUND",
     QT_TRANSLATE_NOOP("ColorScheme", "Shader Editor Background"), QColor(50, 50, 50)},
    {COLOR_SHADEREDIT_TEXT, "COLOR_SHADEREDIT_TEXT",
     QT_TRANSLATE_NOOP("ColorScheme", "Shader Editor Normal Text"), QColor(255, 255, 255)},
    {COLOR_SHADEREDIT_ERROR, "COLOR_SHADEREDIT_ERROR",
     QT_TRANSLATE_NOOP("ColorScheme", "Shader Editor Error Text"), QColor(255, 100, 100)},
    {COLOR_SHADEREDIT_COMMAND, "COLOR_SHADEREDIT_COMMAND",
     QT_TRANSLATE_NOOP("ColorScheme", "Shader Editor Command Identifier"), QColor(0, 0, 100)},
    {COLOR_SHADEREDIT_PARAMETER, "COLOR_SHADEREDIT_PARAMETER",
     QT_TRANSLATE_NOOP("ColorScheme", "Shader Editor Parameter Identifier"), QColor(0, 0, 200)},
    {COLOR_SHADEREDIT_STRING, "COLOR_SHADEREDIT_STRING",
     QT_TRANSLATE_NOOP("ColorScheme", "Shader Editor String Constant"), QColor(165, 20, 20)},
    {COLOR_SHADEREDIT_COMMENT, "COLOR_SHADEREDIT_COMMENT",
     QT_TRANSLATE_NOOP("ColorScheme", "Shader Editor Comment"), QColor(0, 128, 0)},
    {COLOR_BULLET_VERTEX, "COLOR_BULLET_VERTEX", QT_TRANSLATE_NOOP("ColorScheme", "Vertex Bullet"),
     QColor(255, 255, 255)},
    {COLOR_BULLET_EDGE, "COLOR_BULLET_EDGE", QT_TRANSLATE_NOOP("ColorScheme", "Edge Bullet"),
     QColor(255, 255, 0)},
    {COLOR_BULLET_PATCH_EXT, "COLOR_BULLET_PATCH_EXT",
     QT_TRANSLATE_NOOP("ColorScheme", "Patch Exterior Bullet"), QColor(100, 255, 100)},
    {COLOR_BULLET_PATCH_INT, "COLOR_BULLET_PATCH_INT",
     QT_TRANSLATE_NOOP("ColorScheme", "Patch Interior Bullet"), QColor(255, 100, 255)},
    {COLOR_BULLET_SELECTED, "COLOR_BULLET_SELECTED", QT_TRANSLATE_NOOP("ColorScheme", "Selected Bullet"),
     QColor(255, 0, 0)},
    {COLOR_BULLET_BORDER, "COLOR_BULLET_BORDER", QT_TRANSLATE_NOOP("ColorScheme", "Bullet Border"),
     QColor(0, 0, 0)},
    {COLOR_CAMERA_LINE, "COLOR_CAMERA_LINE", QT_TRANSLATE_NOOP("ColorScheme", "Selected Camera Direction"),
     QColor(200, 50, 50)},
    {COLOR_CLIP_POINT, "COLOR_CLIP_POINT", QT_TRANSLATE_NOOP("ColorScheme", "Clip Tool Point"),
     QColor(255, 255, 255)},
    {COLOR_CLIP_LINE, "COLOR_CLIP_LINE", QT_TRANSLATE_NOOP("ColorScheme", "Clip Tool Line"),
     QColor(100, 255, 255)},
    {COLOR_CLIP_LINE_INVALID, "COLOR_CLIP_LINE_INVALID",
     QT_TRANSLATE_NOOP("ColorScheme", "Clip Tool Line (Invalid)"), QColor(200, 75, 75)},
    {COLOR_CLIP_RESULT, "COLOR_CLIP_RESULT", QT_TRANSLATE_NOOP("ColorScheme", "Clip Tool Result"),
     QColor(255, 255, 255)},
    {COLOR_CORDON_POINT, "COLOR_CORDON_POINT", QT_TRANSLATE_NOOP("ColorScheme", "Cordon Bounds Bullet"),
     QColor(150, 255, 255)},
    {COLOR_CORDON_LINE, "COLOR_CORDON_LINE", QT_TRANSLATE_NOOP("ColorScheme", "Cordon Bounds Line"),
     QColor(255, 0, 0)},
    {COLOR_BRUSH_DEFAULT, "COLOR_BRUSH_DEFAULT", QT_TRANSLATE_NOOP("ColorScheme", "Default Brush Color"),
     QColor(255, 255, 255)},
    {COLOR_BRUSH_RANDOM_MIN, "COLOR_BRUSH_RANDOM_MIN",
     QT_TRANSLATE_NOOP("ColorScheme", "Random Brush Color (Min)"), QColor(0, 100, 100)},
    {COLOR_BRUSH_RANDOM_MAX, "COLOR_BRUSH_RANDOM_MAX",
     QT_TRANSLATE_NOOP("ColorScheme", "Random Brush Color (Max)"), QColor(0, 255, 255)},
    {COLOR_GROUP_RANDOM_MIN, "COLOR_GROUP_RANDOM_MIN",
     QT_TRANSLATE_NOOP("ColorScheme", "Random Group Color (Min)"), QColor(80, 80, 80)},
    {COLOR_GROUP_RANDOM_MAX, "COLOR_GROUP_RANDOM_MAX",
     QT_TRANSLATE_NOOP("ColorScheme", "Random Group Color (Max)"), QColor(255, 255, 255)},
    {COLOR_CAMERA_RANDOM_MIN, "COLOR_CAMERA_RANDOM_MIN",
     QT_TRANSLATE_NOOP("ColorScheme", "Random Camera Color (Min)"), QColor(0, 128, 128)},
    {COLOR_CAMERA_RANDOM_MAX, "COLOR_CAMERA_RANDOM_MAX",
     QT_TRANSLATE_NOOP("ColorScheme", "Random Camera Color (Max)"), QColor(0, 255, 255)},
};

// g_table is the live table that all look-ups read. g_custom holds the user's custom scheme and
// reaches drawing only when Color_ApplyCustomScheme copies it in.
ColorSchemeEntry g_table[COLOR_COUNT];
CustomColorEntry g_custom[COLOR_COUNT];

// Both tables are rebuilt from kDefaults, and each custom row gets its index as its key.
void resetTables() {
    for (int32_t i = 0; i < COLOR_COUNT; ++i) {
        g_table[i] = kDefaults[i];
        g_custom[i] = {i, kDefaults[i].colour};
    }
    // In these two rows the custom table starts apart from the live defaults: selected browser
    // text is 255,255,0 instead of 255,255,100, and the shader editor background is grey 100
    // instead of 50.
    g_custom[COLOR_TEXBROWSER_TEXT_SELECTED].colour = QColor(255, 255, 0);
    g_custom[COLOR_SHADEREDIT_BACKGROUND].colour = QColor(100, 100, 100);
}

// Its constructor fills both tables during static initialisation. It is defined after g_table and
// g_custom in this file, so those arrays are already constructed when it runs.
const struct TableInit {
    TableInit() { resetTables(); }
} g_tableInit;

// This is a linear search by key rather than an index, so a negative key or one of 55 or more
// finds nothing instead of reading past the array.
const ColorSchemeEntry* findRow(int32_t key) {
    for (const ColorSchemeEntry& row : g_table)
        if (row.key == key) return &row;
    return nullptr;
}

// It returns `missing` when the part does not exist, 0 when the part is not a whole number (an
// empty part or "12.5"), and otherwise the value clamped to 0..255. For example, "300 -5 x" reads
// as red 255, green 0, blue 0.
int channel(const QStringList& parts, int index, int missing) {
    if (parts.size() <= index) return missing;
    bool ok = false;
    const long long v = parts[index].toLongLong(&ok);
    if (!ok) return 0;
    return int(std::clamp<long long>(v, 0, 255));
}

} // namespace

// The array itself is returned, so writes through it change what drawing reads at once.
ColorSchemeEntry* Color_Table() {
    return g_table;
}

CustomColorEntry* Color_CustomTable() {
    return g_custom;
}

void Color_ResetTables() {
    resetTables();
}

// The reference points into g_table, so a later load of that row shows through it. Only a missing
// key falls back to this object's own colour.
const QColor& cColorScheme::Color_GetQColor(int32_t key) const {
    const ColorSchemeEntry* row = findRow(key);
    return row ? row->colour : fallback;
}

namespace {
// A function-local static starts as null before any use, whatever order the other static objects
// are built in.
const cColorScheme*& activeScheme() {
    static const cColorScheme* scheme = nullptr;
    return scheme;
}
} // namespace

// The object is not owned. It must be reset to null before it is destroyed, because
// Color_GetQColor dereferences it on every call.
void Color_SetActiveScheme(const cColorScheme* scheme) {
    activeScheme() = scheme;
}

const QColor& Color_GetQColor(int32_t key) {
    static const cColorScheme standIn;
    const cColorScheme* scheme = activeScheme();
    return (scheme ? *scheme : standIn).Color_GetQColor(key);
}

// With no translation loaded, translate returns the untranslated display name.
QString Color_GetName(int32_t key) {
    const ColorSchemeEntry* row = findRow(key);
    return row ? QCoreApplication::translate("ColorScheme", row->displayName) : QString();
}

// The buffer is cleared first so that a missing key gives 0,0,0,0 rather than the previous call's
// colour. Every caller shares this buffer, so an earlier result pointer sees later values.
const uint8_t* Color_GetRGBA(int32_t key) {
    static uint8_t shared[4];
    std::memset(shared, 0, sizeof shared);
    if (const ColorSchemeEntry* row = findRow(key)) {
        shared[0] = uint8_t(row->colour.red());
        shared[1] = uint8_t(row->colour.green());
        shared[2] = uint8_t(row->colour.blue());
        shared[3] = uint8_t(row->colour.alpha());
    }
    return shared;
}

// The buffer must hold four bytes. Unlike Color_GetRGBA, alpha defaults to 255 for a missing key.
uint8_t* Color_FillRGBA(uint8_t* buffer, int32_t key) {
    buffer[0] = buffer[1] = buffer[2] = 0;
    buffer[3] = 255;
    if (const ColorSchemeEntry* row = findRow(key)) {
        buffer[0] = uint8_t(row->colour.red());
        buffer[1] = uint8_t(row->colour.green());
        buffer[2] = uint8_t(row->colour.blue());
        buffer[3] = uint8_t(row->colour.alpha());
    }
    return buffer;
}

// Each channel becomes a value from 0 to 1; for example, the major 2D grid's 100 becomes about
// 0.392.
const float* Color_GetFloat(int32_t key) {
    static float shared[4];
    std::memset(shared, 0, sizeof shared);
    if (const ColorSchemeEntry* row = findRow(key)) {
        shared[0] = float(row->colour.redF());
        shared[1] = float(row->colour.greenF());
        shared[2] = float(row->colour.blueF());
        shared[3] = float(row->colour.alphaF());
    }
    return shared;
}

// For example, (255,0,0,255) gives "255 0 0" and alpha 128 gives "255 0 0 128". Color_FromText
// reads a missing fourth part as 255, so both forms read back the same colour.
QString Color_ToText(const QColor& colour) {
    QString text = QStringLiteral("%1 %2 %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    if (colour.alpha() != 255) text += QStringLiteral(" %1").arg(colour.alpha());
    return text;
}

// The text is split on single spaces with no trimming. "10 20" reads as 10,20,0,255, and "1  2 3"
// reads as red 1, green 0 (from the empty part), blue 2 and alpha 3.
QColor Color_FromText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '));
    // An empty text splits into one empty part, which reads as 0.
    return QColor::fromRgb(channel(parts, 0, 0), channel(parts, 1, 0), channel(parts, 2, 0),
                           channel(parts, 3, 255));
}

// Every row is overwritten. A key absent from the group reads as empty text and so becomes opaque
// black; the previous colour is not kept.
void Color_LoadScheme(QSettings& settings) {
    for (ColorSchemeEntry& row : g_table)
        row.colour = Color_FromText(settings.value(QLatin1String(row.name)).toString());
}

// Rows are matched by position through g_table[i].name; the keys stored in the custom table are
// never consulted.
void Color_LoadCustomScheme(QSettings& settings) {
    for (int32_t i = 0; i < COLOR_COUNT; ++i)
        g_custom[i].colour = Color_FromText(settings.value(QLatin1String(g_table[i].name)).toString());
}

// The "Title" entry is what Color_ChooseStartupScheme tests to decide whether the custom group
// exists.
void Color_SaveCustomScheme(QSettings& settings) {
    settings.setValue(QStringLiteral("Title"), QStringLiteral("Custom"));
    for (int32_t i = 0; i < COLOR_COUNT; ++i)
        settings.setValue(QLatin1String(g_table[i].name), Color_ToText(g_custom[i].colour));
}

// Only colours are copied; the names and keys of the live table stay as they are.
void Color_ApplyCustomScheme() {
    for (int32_t i = 0; i < COLOR_COUNT; ++i)
        g_table[i].colour = g_custom[i].colour;
}

// A shorter list leaves the remaining custom rows unchanged, and entries past row 54 are ignored.
void Color_StoreCustomScheme(const QList<QColor>& colours) {
    for (int32_t i = 0; i < COLOR_COUNT && i < colours.size(); ++i)
        g_custom[i].colour = colours[i];
}

// The custom table is loaded first whatever the current scheme is, so it is ready even while
// another scheme is shown.
void Color_ChooseStartupScheme(QSettings& settings, int32_t currentScheme) {
    settings.beginGroup(QStringLiteral("ColorSchemeCustom"));
    if (settings.contains(QStringLiteral("Title"))) Color_LoadCustomScheme(settings);
    settings.endGroup();
    // Scheme -1 shows the custom table. If the custom group had no "Title", this applies the
    // built-in custom values, including the two rows that differ from the defaults.
    if (currentScheme == -1) {
        Color_ApplyCustomScheme();
        return;
    }
    // Scheme 2, for example, reads the group "ColorScheme2". Without a "Title" there, the live
    // table keeps whatever it already holds.
    settings.beginGroup(QStringLiteral("ColorScheme%1").arg(currentScheme));
    if (settings.contains(QStringLiteral("Title"))) Color_LoadScheme(settings);
    settings.endGroup();
}
