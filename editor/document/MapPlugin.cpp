/*
 * Finds the game plugin that reads and writes a map, from the map profile of the document's own
 * game configuration, and picks the name a map is saved under. ownProfileName picks the profile
 * name and ownProfile looks it up through GameCfg_FindProfile. Project_Plugin and
 * Project_PluginFor return the found record's owner. noPluginReason words the failure, both for
 * the error log and for the save prompt. Project_SavePath keeps asking for a name until it gets a
 * project file or a plugin exists.
 */
#include "document/MapPlugin.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/Prompt.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "document/MapDocument.h"
#include "gamedata/GameConfig.h"
#include "gamedata/MapProfile.h"

namespace {

GameConfigManager* configManager() {
    return GameCfg_Manager();
}

GameConfig* currentConfig() {
    const GameConfigManager* manager = configManager();
    // A missing manager counts as having no current configuration.
    return manager ? manager->current : nullptr;
}

// The name of the map profile of the map's own game: its configuration's; once that was removed, the
// one it named; for a map never bound to one, the current configuration's, as for its world.
QString ownProfileName(const MapDocument* document) {
    // A bound configuration wins. A configuration name without a pointer means the bound one was
    // removed, so the stored mapProfile is used, even when empty, and the current configuration is
    // not consulted.
    if (document->gameConfig) return document->gameConfig->MapProfile;
    if (!document->gameConfigName.isEmpty()) return document->mapProfile;
    const GameConfig* current = currentConfig();
    return current ? current->MapProfile : QString();
}

// The record of the map's own map profile while a loaded plugin provides it; null otherwise.
const MapProfileRecord* ownProfile(const MapDocument* document) {
    // The name is looked up as Windows-1251 bytes. An empty name gives null without any lookup.
    const QByteArray name = Text_ToWindows1251(ownProfileName(document));
    return name.isEmpty() ? nullptr : GameCfg_FindProfile(configManager(), name.constData());
}

// Why the map's own game has no plugin for its files.
QString noPluginReason(const MapDocument* document) {
    const QString profile = ownProfileName(document);
    // The removed-configuration case is tested first, so its message names the configuration
    // rather than only the profile.
    if (!document->gameConfig && !document->gameConfigName.isEmpty()) {
        if (profile.isEmpty())
            return QCoreApplication::translate("MapDocument", "its game configuration \"%1\" was removed")
                .arg(document->gameConfigName);
        return QCoreApplication::translate("MapDocument", "its game configuration \"%1\" was removed and no "
                                                          "loaded plugin provides its map profile \"%2\"")
            .arg(document->gameConfigName, profile);
    }
    if (profile.isEmpty())
        return QCoreApplication::translate("MapDocument", "its game configuration names no map profile");
    return QCoreApplication::translate("MapDocument", "no loaded plugin provides its map profile \"%1\"")
        .arg(profile);
}

} // namespace

bool Project_IsProjectFile(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("zmf"), Qt::CaseInsensitive) == 0;
}

void* Project_Plugin(const MapDocument* document) {
    const MapProfileRecord* profile = document ? ownProfile(document) : nullptr;
    return profile ? profile->owner : nullptr;
}

void* Project_PluginFor(const MapDocument* document, QString* profileName, const char* doing) {
    const MapProfileRecord* profile = ownProfile(document);
    if (!profile) {
        Sys_Error("no plugin %s the map: %s", doing,
                  Text_ToWindows1251(noPluginReason(document)).constData());
        return nullptr;
    }
    // profileName is optional. It is written only when a profile was found.
    if (profileName) *profileName = profile->name;
    return profile->owner;
}

QString Project_AskProjectName(QWidget* parent, const QString& start) {
    QString path =
        Prompt_GetSaveFileName(parent, QCoreApplication::translate("MapDocument", "Save Project"), start,
                               QCoreApplication::translate("MapDocument", "Map Projects (*.zmf)"));
    // ".zmf" is added only when there is no suffix at all, so "a.map" stays as it is and
    // Project_SavePath asks again.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".zmf");
    return path;
}

QString Project_SavePath(QWidget* parent, MapDocument* document, const QString& path) {
    QString name = path;
    // Declined or cancelled ends it; a name of another format than a project file asks again.
    while (!name.isEmpty() && !Project_IsProjectFile(name) && !Project_Plugin(document)) {
        const QString text =
            QCoreApplication::translate("MapDocument",
                                        "%1 cannot be saved as \"%2\": %3.\n\nDo you want to save it as a "
                                        "project file (.zmf) instead? A project file needs no game plugin.")
                .arg(document->title, QFileInfo(name).fileName(), noPluginReason(document));
        if (Prompt_Question(parent, PromptIcon::Warning, text, PromptButton::Yes | PromptButton::No) !=
            PromptButton::Yes)
            return QString();
        const QFileInfo file(name);
        // The dialog starts beside the chosen file under the same base name, e.g. "/maps/a.map"
        // gives "/maps/a.zmf".
        name = Project_AskProjectName(parent, file.absolutePath() + QLatin1Char('/') +
                                                  file.completeBaseName() + QStringLiteral(".zmf"));
    }
    return name;
}
