/*
 * Decides two folders at run time from the executable's location and the folder the program was
 * started in. The data folder is the installed share folder when it exists beside bin/, otherwise
 * the executable's own folder. The check file goes in the current folder unless the program
 * started in the home folder and a per-user data folder can be made.
 */
#include "datafolder.h"

#include "solve.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef WINVELMAR_DATA_FROM_BIN
#define WINVELMAR_DATA_FROM_BIN "../share/winvelmar"
#endif

QString DataFolderFor(const QString& exeFolder, const QString& dataFromBin) {
    // For example, exeFolder /usr/bin with "../share/winvelmar" gives /usr/share/winvelmar.
    const QString installed = QDir::cleanPath(QDir(exeFolder).filePath(dataFromBin));
    if (!dataFromBin.isEmpty() && QFileInfo(installed).isDir()) {
        return installed;
    }
    return exeFolder;
}

QString ProgramDataFolder() {
    return DataFolderFor(QCoreApplication::applicationDirPath(),
                         QStringLiteral(WINVELMAR_DATA_FROM_BIN));
}

QString CheckFilePath(const QString& currentFolder, const QString& homeFolder,
                      const QString& userDataFolder) {
    const QString tem = QString::fromLatin1(kv::DefaultCheckFile);
    // The folders are compared by their canonical paths, so a link to the home folder counts as
    // the home folder. mkpath also creates the user data folder as a side effect.
    if (QFileInfo(currentFolder).canonicalFilePath() != QFileInfo(homeFolder).canonicalFilePath() ||
        userDataFolder.isEmpty() || !QDir().mkpath(userDataFolder)) {
        return tem;
    }
    return QDir(userDataFolder).filePath(tem);
}

QString ProgramCheckFilePath() {
    return CheckFilePath(QDir::currentPath(), QDir::homePath(),
                         QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}
