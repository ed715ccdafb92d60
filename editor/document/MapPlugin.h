// Which game plugin reads and writes a map: the one of the map's own game, never another game's; a
// project file needs none.
#pragma once

#include <QString>

class MapDocument;
class QWidget;

// A project file's name (".zmf" in any case): the editor reads and writes it itself.
bool Project_IsProjectFile(const QString& path);
// The plugin of the map's own map profile: its configuration's, or once that configuration was
// removed the one it named, while a loaded plugin provides it (a map never bound to a configuration
// acts for the current one). Null otherwise: never another game's plugin.
void* Project_Plugin(const MapDocument* document);
// As Project_Plugin, with the profile's name into profileName; without one the reason is logged as
// an error that says the plugin that `doing` ("reads", "writes") the map is missing.
void* Project_PluginFor(const MapDocument* document, QString* profileName, const char* doing);
// A project file's name from the Save dialog, ".zmf" added when none is given; empty when cancelled.
QString Project_AskProjectName(QWidget* parent, const QString& start);
// The name to save the map under: path itself when it is a project file or the map's own plugin
// writes its format; otherwise a box over parent says why and offers a project file (".zmf", which
// needs no plugin) under a name the user picks. Empty when the user declines or cancels.
QString Project_SavePath(QWidget* parent, MapDocument* document, const QString& path);
