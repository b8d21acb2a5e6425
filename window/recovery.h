// Nothing lost on a crash: while the experiment has unsaved changes, a
// recovery copy of it is written (atomically, a moment after each change) to
// a folder of the user's, beside a lock that marks the session as running.
// A copy whose session is no longer running is one the program did not end
// normally with, and is offered at the next start.
//
// When the copy cannot be kept (a full disk, a folder that cannot be written
// or made), the copy already written stays as it was, and Unprotected says
// why, once until a copy is written again.
#pragma once

#include "experimentfile.h"

#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class TExperimentDoc;

class TRecovery : public QObject {
    Q_OBJECT
public:
    // snapshot: the file as it would be saved now.
    TRecovery(TExperimentDoc& doc, const QString& folder,
              std::function<kv::TExperimentFile()> snapshot, QObject* parent = nullptr);
    ~TRecovery() override;

    // The per-user folder of the recovery copies.
    static QString DefaultFolder();

    // The copy of this session.
    QString CopyPath() const;
    QString Folder() const { return FFolder; }
    // Writes the copy now when there are unsaved changes (and removes it when
    // there are none); false when it could not be written, with the reason
    // in why.
    bool WriteNow(QString* why = nullptr);
    // The program ends normally: the copy goes.
    void Finish();

    // Copies left by sessions that did not end normally, the newest first.
    // A session is known to be gone when its lock can be taken, or, where
    // no lock can be taken (a folder that cannot be written), when the
    // process its lock names no longer runs.
    struct TOrphan {
        QString Path;
        QDateTime Written;
    };
    static std::vector<TOrphan> Orphans(const QString& folder);
    // Removes an orphaned copy and its lock.
    static void Discard(const QString& path);

    // How long after a change the copy is written.
    static constexpr int DelayMs = 500;

signals:
    // The copy written a moment after a change could not be written: unsaved
    // work is not protected. Said once until a copy is written again.
    void Unprotected(const QString& why);

private:
    void writeLater();

    TExperimentDoc& FDoc;
    QString FFolder;
    std::function<kv::TExperimentFile()> FSnapshot;
    std::unique_ptr<QLockFile> FLock;
    QString FOff; // why no copy can be kept in the folder at all; empty when one can
    bool FToldUnprotected = false;
    QTimer FTimer;
};
