#include "documents.h"

#include "datafolder.h"
#include "workarea.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>
#include <utility>

namespace {

class TDocumentTexts {
    Q_DECLARE_TR_FUNCTIONS(Documents)
};

DocumentOpener& opener() {
    static DocumentOpener o;
    return o;
}
QString& folderOverride() {
    static QString f;
    return f;
}
QString& launcherOverride() {
    static QString l;
    return l;
}

using TFailure = std::function<void(QWidget* owner)>;

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
// Runs the launcher on path without waiting for the viewer; a launcher that
// cannot start is reported at once (false), one that fails or ends with an
// exit code other than 0 calls failed when it ends. The launcher may run as
// long as the viewer does; it has no parent, so that the program's end does
// not end it.
bool launchWatched(const QString& path, QWidget* parent, const TFailure& failed) {
    const QString program =
        launcherOverride().isEmpty() ? QStringLiteral("xdg-open") : launcherOverride();
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({QDir::fromNativeSeparators(path)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QPointer<QWidget> owner(parent);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed, owner](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0) {
                             failed(owner.data());
                         }
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}
#endif

// Opens path with the desktop's open action; false when that failed at once,
// failed called when it fails later.
bool desktopOpen(const QString& path, QWidget* parent, const TFailure& failed) {
    const QUrl url = QUrl::fromLocalFile(QDir::fromNativeSeparators(path));
    if (opener()) {
        return opener()(url);
    }
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(parent)
    Q_UNUSED(failed)
    return QDesktopServices::openUrl(url);
#else
    return launchWatched(path, parent, failed);
#endif
}

void showCouldNotOpenFolder(const QString& folder, QWidget* parent) {
    ShowMessageDialog(TDocumentTexts::tr("Could not open the folder %1").arg(folder), mkError, mbOK,
                      0, parent);
}

// No viewer showed the document: said, with the folder that holds it
// offered instead (a file manager shows it there).
void showCouldNotLaunch(const QString& path, QWidget* parent) {
    const int answer = ShowMessageDialog(
        TDocumentTexts::tr("Could not launch %1").arg(path) + QStringLiteral("\r\n") +
            TDocumentTexts::tr("No program on this computer could show the document: a PDF viewer "
                               "may not be installed.\r\nOpen the folder that holds it instead?"),
        mkError, mbYes | mbNo, 0, parent);
    if (answer != 6) { // Yes
        return;
    }
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (!desktopOpen(folder, parent,
                     [folder](QWidget* owner) { showCouldNotOpenFolder(folder, owner); })) {
        showCouldNotOpenFolder(folder, parent);
    }
}

} // namespace

QString DocumentPath(const QString& fileName) {
    QString folder = folderOverride().isEmpty() ? ProgramDataFolder() : folderOverride();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) {
        folder += QLatin1Char('/');
    }
    return QDir::toNativeSeparators(folder + fileName);
}

bool OpenDocument(const QString& fileName, QWidget* parent) {
    const QString path = DocumentPath(fileName);
    // A link counts as the file it points to: a dangling link is missing.
    if (!QFileInfo(path).isFile()) {
        ShowMessageDialog(TDocumentTexts::tr("Could not locate %1").arg(path), mkError, mbOK, 0,
                          parent);
        return false;
    }
    if (!desktopOpen(path, parent, [path](QWidget* owner) { showCouldNotLaunch(path, owner); })) {
        showCouldNotLaunch(path, parent);
        return false;
    }
    return true;
}

void SetDocumentLauncher(const QString& program) {
    launcherOverride() = program;
}

void SetDocumentOpener(DocumentOpener o) {
    opener() = std::move(o);
}

void SetDocumentFolder(const QString& folder) {
    folderOverride() = folder;
}
