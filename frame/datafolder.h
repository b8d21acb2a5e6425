// Where the program finds the files it ships with: the help file and the
// three PDF documents.
#pragma once

#include <QString>

// The data folder of an executable in exeFolder: an installed program keeps
// its files in share/winvelmar beside its bin/ folder (dataFromBin, relative to
// exeFolder), the build tree keeps them beside the executable. The installed
// folder counts only when it exists.
QString DataFolderFor(const QString& exeFolder, const QString& dataFromBin);

// The data folder of the running executable.
QString ProgramDataFolder();

// The check file "TEM" of the window's solves: in the current folder, where
// the user chose to start the program (a terminal); when the current folder
// is the home folder (the desktop's menu starts programs there), in the
// user's own data folder of the program (userDataFolder, made when missing),
// so that no solve leaves a file in the home folder. "TEM" in the current
// folder also when that folder cannot be made.
QString CheckFilePath(const QString& currentFolder, const QString& homeFolder,
                      const QString& userDataFolder);
// CheckFilePath of the running program, decided once at start.
QString ProgramCheckFilePath();
