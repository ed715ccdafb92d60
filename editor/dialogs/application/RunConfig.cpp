/*
 * Converts run configurations to and from groups of key/value pairs and supplies the ones the
 * program starts with. load gives each group to a reader, builds one RunConfig from it and caps
 * the declared command count at the highest numbered key actually present. save turns every
 * configuration into a group through RunCfgFile_WriteGroup. The file also builds the built-in
 * "Default" configuration and maps the file-system command types 2 to 5 to and from translated
 * names, in the same order as the enum.
 */
#include "dialogs/application/RunConfig.h"

#include <QFileInfo>

#include "core/System.h"

namespace {

// Order matches RUNCMD_CHANGE_DIR..RUNCMD_DELETE, so type t is entry t - 2.
const char* const kSpecialNames[4] = {
    QT_TRANSLATE_NOOP("RunCommand", "Change Directory"), QT_TRANSLATE_NOOP("RunCommand", "Copy File"),
    QT_TRANSLATE_NOOP("RunCommand", "Rename File"), QT_TRANSLATE_NOOP("RunCommand", "Delete File")};

const char* const kDefaultTitle = QT_TRANSLATE_NOOP("RunCommand", "Default");

// Keys are 1-based in the file while index is 0-based: elementKey(0, "Type") gives
// "Commands\1\Type".
QString elementKey(qsizetype index, const char* key) {
    return QStringLiteral("Commands\\%1\\%2").arg(index + 1).arg(QLatin1String(key));
}

const QString kSizeKey = QStringLiteral("Commands\\size");

// The settings class's arrays go no further than their highest element; a larger size names
// nothing and is cut there, so a damaged size cannot make a huge list.
qsizetype highestElement(const IniGroup& group) {
    qsizetype highest = 0;
    for (const auto& pair : group.keys) {
        // "Commands\size" splits into two parts and so never counts as an element.
        const QStringList parts = pair.first.split('\\');
        bool ok = false;
        // Example: keys "Commands\1\Type" and "Commands\3\Args" give a highest of 3. Keys whose
        // middle part is not a number leave ok false and are skipped.
        const qsizetype n = parts.size() == 3 && parts[0] == "Commands" ? parts[1].toLongLong(&ok) : 0;
        if (ok && n > highest) highest = n;
    }
    return highest;
}

} // namespace

// Must run before of() or typeOf() are used; until then the names are empty.
void RunSpecialNames::retranslate() {
    for (int i = 0; i < 4; ++i)
        names[i] = QCoreApplication::translate("RunCommand", kSpecialNames[i]);
}

QString RunSpecialNames::of(int32_t type) const {
    // Example: type 3 gives names[1], "Copy File" in the current language.
    return type >= RUNCMD_CHANGE_DIR && type <= RUNCMD_DELETE ? names[type - RUNCMD_CHANGE_DIR] : QString();
}

// Only an exact match counts. The result is 2 to 5 for a special name and -1 for any other text,
// including an empty one.
int32_t RunSpecialNames::typeOf(const QString& text) const {
    for (int i = 0; i < 4; ++i)
        if (text == names[i]) return RUNCMD_CHANGE_DIR + i;
    return -1;
}

QString RunCfg_ShownTitle(const QString& title) {
    // The comparison is against the untranslated "Default", so only the stored English title is
    // shown translated.
    return title == QLatin1String(kDefaultTitle) ? QCoreApplication::translate("RunCommand", kDefaultTitle)
                                                 : title;
}

std::shared_ptr<RunConfig> RunCfg_MakeDefault() {
    static const struct {
        int32_t type;
        const char* prog;
        const char* args;
    } kRows[] = {
        {RUNCMD_CHANGE_DIR, "", "$gamedir"},
        {RUNCMD_PROCESS_WINDOW, "$csg_exe", "$bspdir/$file"},
        {RUNCMD_PROCESS_WINDOW, "$bsp_exe", "$bspdir/$file"},
        {RUNCMD_PROCESS_WINDOW, "$vis_exe", "$bspdir/$file"},
        {RUNCMD_PROCESS_WINDOW, "$light_exe", "$bspdir/$file"},
        {RUNCMD_CHANGE_DIR, "", "$exedir"},
        {RUNCMD_RUN, "$game_exe", "-console -dev +map $file"},
    };
    auto config = std::make_shared<RunConfig>();
    // The title is kept untranslated, so the file stays language-neutral and RunCfg_ShownTitle
    // translates it on display.
    config->Title = QLatin1String(kDefaultTitle);
    for (const auto& row : kRows) {
        auto command = std::make_shared<RunCommand>();
        command->Type = row.type;
        command->Prog = QString::fromLatin1(row.prog);
        command->Args = QString::fromLatin1(row.args);
        config->Commands.append(command);
    }
    return config;
}

bool cRunConfigFile::load(const QString& path, RunConfigList* configs) {
    const QString fileName = QFileInfo(path).fileName();
    const QByteArray name = fileName.toUtf8();
    // The callback runs once per group, and each group becomes one appended configuration even
    // when it reported problems.
    return loadGroups(path, [&](const IniGroup& group) {
        cIniGroupReader reader(group, fileName);
        auto config = std::make_shared<RunConfig>();
        reader.take(QStringLiteral("Title"), config->Title);
        int32_t size = 0;
        reader.take(kSizeKey, size);
        const qsizetype highest = highestElement(group);
        // Example: a size of 5 with highest element 3 warns and reads 3 commands; a size of -1
        // reads none.
        if (size < 0 || size > highest) {
            Sys_Warning("%s, line %i: %s of group %s is %i, read as %lli", name.constData(),
                        reader.lineOf(kSizeKey), kSizeKey.toUtf8().constData(),
                        group.name.toUtf8().constData(), size,
                        static_cast<long long>(size < 0 ? 0 : highest));
            ++reader.problems;
            size = size < 0 ? 0 : int32_t(highest);
        }
        for (qsizetype i = 0; i < size; ++i) {
            auto command = std::make_shared<RunCommand>();
            // Type and Flags start at 0, not at the struct's RUNCMD_RUN and RUNCMD_ENABLED, before
            // their keys are read.
            command->Type = 0;
            command->Flags = 0;
            reader.take(elementKey(i, "Type"), command->Type);
            // Keeps every loaded Type inside the enum, so later code can switch on it.
            if (command->Type < 0 || command->Type >= kRunCommandTypeCount) command->Type = RUNCMD_RUN;
            reader.take(elementKey(i, "Flags"), command->Flags);
            reader.take(elementKey(i, "Prog"), command->Prog);
            reader.take(elementKey(i, "Args"), command->Args);
            reader.take(elementKey(i, "FileCheck"), command->FileCheck);
            config->Commands.append(command);
        }
        configs->append(config);
        return reader.finish();
    });
}

IniGroup RunCfgFile_WriteGroup(const RunConfig& config, int32_t index) {
    IniGroup group;
    group.name = QStringLiteral("Config%1").arg(index);
    group.keys.append({QStringLiteral("Title"), config.Title});
    // The size is written even for an empty list, so a reload finds 0 rather than a missing key.
    group.keys.append({kSizeKey, QString::number(config.Commands.size())});
    for (qsizetype i = 0; i < config.Commands.size(); ++i) {
        const RunCommand& c = *config.Commands[i];
        group.keys.append({elementKey(i, "Type"), QString::number(c.Type)});
        group.keys.append({elementKey(i, "Flags"), QString::number(c.Flags)});
        // Empty strings are not written. Type and Flags are always written, while Arguments and
        // Stage are never stored.
        for (auto [key, value] : {std::pair{"Prog", &c.Prog}, {"Args", &c.Args}, {"FileCheck", &c.FileCheck}})
            if (!value->isEmpty()) group.keys.append({elementKey(i, key), *value});
    }
    return group;
}

bool cRunConfigFile::save(const QString& path, const RunConfigList& configs) {
    QList<IniGroup> groups;
    for (qsizetype i = 0; i < configs.size(); ++i)
        groups.append(RunCfgFile_WriteGroup(*configs[i], int32_t(i)));
    return saveGroups(path, groups);
}
