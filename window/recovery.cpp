#include "recovery.h"

#include "experimentdoc.h"
#include "experimentfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#endif

namespace {

const QString CopyPrefix = QStringLiteral("recovery-");
const QString CopySuffix = QStringLiteral(".kvx");
const QString LockSuffix = QStringLiteral(".lock");

QString LockPathOf(const QString& copyPath) {
    return copyPath.left(copyPath.size() - CopySuffix.size()) + LockSuffix;
}

// Whether the process of this identifier runs on this computer.
bool ProcessRuns(qint64 pid) {
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
#else
    Q_UNUSED(pid);
    return true; // cannot tell: the copy is not taken from a session that may run
#endif
}

// Whether the session that holds (or held) this lock is gone. A lock that
// can be taken belongs to a session that is gone. Where none can be taken,
// the lock names its process: a folder that cannot be written keeps the
// locks of sessions long gone, which cannot be taken there.
bool SessionGone(const QString& lockPath) {
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock();
        return true;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application)) {
        return !QFile::exists(lockPath); // no lock at all: no session holds the copy
    }
    return host == QSysInfo::machineHostName() && !ProcessRuns(pid);
}

} // namespace

TRecovery::TRecovery(TExperimentDoc& doc, const QString& folder,
                     std::function<kv::TExperimentFile()> snapshot, QObject* parent)
    : QObject(parent), FDoc(doc), FFolder(folder), FSnapshot(std::move(snapshot)) {
    FLock = std::make_unique<QLockFile>(LockPathOf(CopyPath()));
    // A session may run for days: only a lock whose process is gone is stale.
    FLock->setStaleLockTime(0);
    if (!QDir().mkpath(FFolder)) {
        FOff = tr("the folder cannot be made");
    } else if (!FLock->tryLock(0)) {
        FOff = FLock->error() == QLockFile::PermissionError ? tr("the folder cannot be written")
                                                            : tr("its lock cannot be taken");
    }
    FTimer.setSingleShot(true);
    FTimer.setInterval(DelayMs);
    connect(&FTimer, &QTimer::timeout, this, &TRecovery::writeLater);
    connect(&doc, &TExperimentDoc::Changed, this, [this] { FTimer.start(); });
    connect(&doc, &TExperimentDoc::ModifiedChanged, this, [this] { FTimer.start(); });
}

TRecovery::~TRecovery() = default;

QString TRecovery::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
}

QString TRecovery::CopyPath() const {
    return FFolder + QLatin1Char('/') + CopyPrefix +
           QString::number(QCoreApplication::applicationPid()) + CopySuffix;
}

bool TRecovery::WriteNow(QString* why) {
    FTimer.stop();
    if (!FDoc.IsModified()) {
        QFile::remove(CopyPath());
        return true;
    }
    QString error = FOff;
    if (error.isEmpty()) {
        const std::string text =
            kv::ExperimentToJson(FSnapshot(), TExperimentFiles::ProgramName().toStdString());
        if (TExperimentFiles::WriteWhole(CopyPath(), text, error)) {
            FToldUnprotected = false;
            return true;
        }
    }
    if (why != nullptr) {
        *why = error;
    }
    return false;
}

void TRecovery::writeLater() {
    if (QString why; !WriteNow(&why) && !FToldUnprotected) {
        FToldUnprotected = true;
        emit Unprotected(why);
    }
}

void TRecovery::Finish() {
    FTimer.stop();
    QFile::remove(CopyPath());
    FLock->unlock();
}

std::vector<TRecovery::TOrphan> TRecovery::Orphans(const QString& folder) {
    std::vector<TOrphan> orphans;
    const QString own =
        CopyPrefix + QString::number(QCoreApplication::applicationPid()) + CopySuffix;
    const QFileInfoList copies = QDir(folder).entryInfoList(
        {CopyPrefix + QLatin1Char('*') + CopySuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo& info : copies) {
        if (info.fileName() != own && SessionGone(LockPathOf(info.absoluteFilePath()))) {
            orphans.push_back({info.absoluteFilePath(), info.lastModified()});
        }
    }
    // Locks of sessions that ended without a copy to keep go too.
    const QFileInfoList locks =
        QDir(folder).entryInfoList({CopyPrefix + QLatin1Char('*') + LockSuffix}, QDir::Files);
    for (const QFileInfo& info : locks) {
        const QString copy = info.absoluteFilePath().chopped(LockSuffix.size()) + CopySuffix;
        if (!QFile::exists(copy)) {
            QLockFile lock(info.absoluteFilePath());
            lock.setStaleLockTime(0);
            if (lock.tryLock(0)) {
                lock.unlock();
            }
        }
    }
    return orphans;
}

void TRecovery::Discard(const QString& path) {
    QFile::remove(path);
    QFile::remove(LockPathOf(path));
}
