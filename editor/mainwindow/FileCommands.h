// The names the File menu's commands make.
#pragma once

#include <QString>

// The next numbered name of an incremental save: "x_v07.zmf" → "x_v08.zmf"; a name without the
// pattern starts a new sequence.
QString File_IncrementalName(const QString& path);
// The first "%folder/%base_vNN.%suffix" that does not exist yet.
QString File_NewSequenceName(const QString& path);
