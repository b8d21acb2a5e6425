// The data folder: share/winvelmar of an installed program, the executable's
// own folder in the build tree.
#include "datafolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DataFolder, InstalledBesideBinElseTheExecutablesFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath("usr/bin") && dir.mkpath("build/app"));
    const QString bin = dir.filePath("usr/bin");
    const QString rel = QStringLiteral("../share/winvelmar");

    // Nothing installed yet: the executable's folder.
    EXPECT_EQ(DataFolderFor(bin, rel), bin);
    // A file of that name is no folder.
    ASSERT_TRUE(dir.mkpath("usr/share"));
    QFile file(dir.filePath("usr/share/winvelmar"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(DataFolderFor(bin, rel), bin);
    ASSERT_TRUE(file.remove());
    // Installed: the share folder, as a clean absolute path.
    ASSERT_TRUE(dir.mkpath("usr/share/winvelmar"));
    EXPECT_EQ(DataFolderFor(bin, rel), dir.filePath("usr/share/winvelmar"));
    // The build tree has no share folder beside its executables.
    EXPECT_EQ(DataFolderFor(dir.filePath("build/app"), rel), dir.filePath("build/app"));
    EXPECT_EQ(DataFolderFor(bin, QString()), bin);
}

// The check file "TEM": in the folder the user started the program in, but
// not in the home folder (the desktop's menu starts programs there): in the
// program's own data folder of the user then, made when missing.
TEST(DataFolder, CheckFileStaysOutOfTheHomeFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath("home/work"));
    const QString home = dir.filePath("home");
    const QString data = dir.filePath("home/.local/share/WinVELMAR");
    EXPECT_EQ(CheckFilePath(dir.filePath("home/work"), home, data), QStringLiteral("TEM"));
    EXPECT_FALSE(QDir(data).exists());
    // The home folder, also as another spelling of it.
    EXPECT_EQ(CheckFilePath(home, home, data), data + QStringLiteral("/TEM"));
    EXPECT_TRUE(QDir(data).exists());
    EXPECT_EQ(CheckFilePath(dir.filePath("home/work/.."), home, data),
              data + QStringLiteral("/TEM"));
    // No data folder to be had: the current folder, as before.
    EXPECT_EQ(CheckFilePath(home, home, QString()), QStringLiteral("TEM"));
}

} // namespace
