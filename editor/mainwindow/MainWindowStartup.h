// Start-up's files: the maps named on the command line.
#pragma once

#include <QStringList>

class cMainWindow;

// The files named on the command line (the arguments after the program's that contain a "."), in
// their order, absolute against the working folder; empty when there are none.
QStringList App_StartupFileArguments(const QStringList& arguments);
// Start-up's last step before the event loop: opens each file named on the command line in a map
// window of its own, with a console line for one that could not be opened and for an argument that
// names no file; with none named, shows the advertisement dialog unless SkipAdvertisement is 2.
void App_OpenStartupFiles(cMainWindow* window, const QStringList& arguments);
