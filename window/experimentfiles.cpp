/*
 * Moves the experiment between TExperimentDoc and its files. New, Open and OpenFile first go
 * through MaybeSave, which may save or stop the command. Load reads and checks a whole file before
 * Replace resets the document and its undo history, so a refused file changes nothing. Save,
 * SaveAs and SaveTo take Snapshot through write, which turns it into JSON and passes the bytes to
 * WriteWhole. Only a write that succeeds renames the document's file, marks it saved and puts it
 * first in the recent list, which is kept in the program settings.
 */
#include "experimentfiles.h"

#include "experimentdoc.h"
#include "modeltext.h"
#include "settings.h"
#include "workarea.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Settings key of the recent paths, a string list with the latest first; Load and SaveTo store
// them as absolute paths.
const QString RecentKey = QStringLiteral("RecentExperiments");
// The help topic of the file messages.
constexpr int FileHelpContext = 307;
// The per-user setting of the folder last used for experiments.
const QString ExperimentsFolder = QStringLiteral("Experiments");

// For messages: e.g. C:/lab/run.kvx on Windows is shown as "C:\lab\run.kvx", with the quotes.
QString Quoted(const QString& path) {
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

} // namespace

TExperimentFiles::TExperimentFiles(TExperimentDoc& doc, QWidget* window,
                                   std::function<int()> currentPage,
                                   std::function<void(int)> showPage)
    : QObject(window), FDoc(doc), FWindow(window), FCurrentPage(std::move(currentPage)),
      FShowPage(std::move(showPage)) {}

void TExperimentFiles::SetFileName(const QString& fileName) {
    // Emits FileNameChanged only on a real change, so saving again to the same file does not
    // retitle the window.
    if (fileName != FFileName) {
        FFileName = fileName;
        emit FileNameChanged();
    }
}

QString TExperimentFiles::DisplayName() const {
    return FFileName.isEmpty() ? tr("Untitled") : QFileInfo(FFileName).fileName();
}

// Example: own file /home/u/a/e.kvx and a recent /home/u/b/e.kvx give "e.kvx (~/a)". The own
// file's entry in the recent list matches by name but not by absolute path, so it alone never
// counts as shared.
QString TExperimentFiles::TitleName() const {
    const QString name = DisplayName();
    if (FFileName.isEmpty()) {
        return name;
    }
    // Another file of the same name opened lately (in this window or
    // another): the folder tells them apart.
    const QFileInfo own(FFileName);
    bool shared = false;
    for (const QString& other : RecentFiles()) {
        const QFileInfo info(other);
        shared = shared || (info.fileName() == own.fileName() &&
                            info.absoluteFilePath() != own.absoluteFilePath());
    }
    if (!shared) {
        return name;
    }
    QString folder = QDir::toNativeSeparators(own.absolutePath());
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    // Requiring the separator after home keeps /home/user2 from being shortened when home is
    // /home/user.
    if (folder == home || folder.startsWith(home + QDir::separator())) {
        folder = QLatin1Char('~') + folder.mid(home.size());
    }
    return tr("%1 (%2)").arg(name, folder);
}

QString TExperimentFiles::ProgramName() {
    const QString version = QCoreApplication::applicationVersion();
    return QStringLiteral("WinVELMAR") +
           (version.isEmpty() ? QString() : QLatin1Char(' ') + version);
}

kv::TExperimentFile TExperimentFiles::Snapshot() const {
    kv::TExperimentFile file;
    file.State = FDoc.Experiment().State();
    // Page 0 when no currentPage callback was given.
    file.Page = FCurrentPage ? FCurrentPage() : 0;
    return file;
}

// Unmodified: goes on without asking. Yes returns Save's result, so a cancelled Save As or a
// failed write also stops the caller. Closing the dialog counts as Cancel through the default
// case.
bool TExperimentFiles::MaybeSave() {
    if (!FDoc.IsModified()) {
        return true;
    }
    const int answer =
        ShowMessageDialog(tr("The experiment %1 has changes that are not saved.\r\n"
                             "Save them?  Yes: save, No: discard them, Cancel: go back.")
                              .arg(FFileName.isEmpty() ? DisplayName() : Quoted(FFileName)),
                          mkConfirmation, mbYes | mbNo | mbCancel, 0, FWindow);
    switch (answer) {
    case mrYes:
        return Save();
    case mrNo:
        return true;
    default:
        return false;
    }
}

bool TExperimentFiles::New() {
    if (!MaybeSave()) {
        return false;
    }
    // A default-constructed experiment's state; the empty file name makes the next Save ask for a
    // path. Nothing is added to the recent list.
    FDoc.Replace(kv::TExperiment().State());
    SetFileName(QString());
    if (FShowPage) {
        FShowPage(0);
    }
    return true;
}

bool TExperimentFiles::Open() {
    if (!MaybeSave()) {
        return false;
    }
    // An empty path means the dialog was cancelled: nothing is loaded. The unsaved changes may
    // already have been saved or discarded by then.
    const QString path = chooseFile(false);
    return !path.isEmpty() && Load(path);
}

bool TExperimentFiles::OpenFile(const QString& path) {
    return MaybeSave() && Load(path);
}

// Each check comes before FDoc.Replace, so a refused file leaves the open experiment and its undo
// history untouched. The size is checked before readAll so that a huge file is never read into
// memory. An empty reason means the file was accepted.
bool TExperimentFiles::Load(const QString& path) {
    QString reason;
    kv::TExperimentFile file;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        reason = in.errorString();
    } else if (in.size() > static_cast<qint64>(kv::MaxExperimentFileSize)) {
        reason = kv::Translated(kv::ExperimentTooLarge(static_cast<std::uintmax_t>(in.size())));
    } else {
        const QByteArray bytes = in.readAll();
        kv::TText error;
        // readAll gives no sign of failure itself; the device's error tells a failed read from a
        // short file.
        if (in.error() != QFileDevice::NoError) {
            reason = in.errorString();
        } else if (!kv::ExperimentFromJson(bytes.toStdString(), file, error)) {
            reason = kv::Translated(error);
        }
    }
    if (!reason.isEmpty()) {
        ShowMessageDialog(tr("The file %1 cannot be opened:\r\n%2\r\n"
                             "The open experiment is unchanged.")
                              .arg(Quoted(path), reason),
                          mkError, mbOK | mbHelp, FileHelpContext, FWindow);
        return false;
    }
    FDoc.Replace(file.State);
    // Stored absolute so that the recent list and TitleName compare paths of one form.
    SetFileName(QFileInfo(path).absoluteFilePath());
    addRecent(FFileName);
    RememberFolder(ExperimentsFolder, FFileName);
    if (FShowPage) {
        // The page the file was saved on, as Snapshot recorded it.
        FShowPage(file.Page);
    }
    return true;
}

bool TExperimentFiles::Save() {
    return FFileName.isEmpty() ? SaveAs() : SaveTo(FFileName);
}

bool TExperimentFiles::SaveAs() {
    QString path = chooseFile(true);
    if (path.isEmpty()) {
        return false;
    }
    // Example: "run" gets the suffix added, while "run.txt" and "run." are kept as typed. A
    // trailing dot is how a name with no suffix can be asked for.
    if (QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1Char('.'))) {
        path += QLatin1String(kv::ExperimentSuffix);
    }
    return SaveTo(path);
}

// The file name, the saved mark and the recent list change only after the write succeeded; a
// failed write leaves them as before.
bool TExperimentFiles::SaveTo(const QString& path) {
    if (!write(path, Snapshot())) {
        return false;
    }
    SetFileName(QFileInfo(path).absoluteFilePath());
    FDoc.SetSaved();
    addRecent(FFileName);
    RememberFolder(ExperimentsFolder, FFileName);
    return true;
}

bool TExperimentFiles::SaveAsExercise() {
    // Nothing to hand out without an exercise: false, with no dialog.
    if (!FDoc.Experiment().Exercise) {
        return false;
    }
    const QFileInfo own(FFileName);
    const QString folder = FFileName.isEmpty() ? StartFolder() : own.absolutePath();
    // Proposed name beside the own file: /d/lab.kvx becomes /d/lab-exercise with the suffix. An
    // untitled experiment gets exercise with the suffix in StartFolder.
    const QString base = FFileName.isEmpty() ? QStringLiteral("exercise")
                                             : own.completeBaseName() + QStringLiteral("-exercise");
    QString path =
        chooseFile(true, tr("Save as Exercise"),
                   folder + QLatin1Char('/') + base + QLatin1String(kv::ExperimentSuffix));
    if (path.isEmpty()) {
        return false;
    }
    if (QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1Char('.'))) {
        path += QLatin1String(kv::ExperimentSuffix);
    }
    kv::TExperimentFile file;
    // Page is left at its default, so the hand-out is not tied to the page shown now. FFileName
    // and the saved mark stay as they were.
    file.State = kv::HandOutState(FDoc.Experiment().State());
    if (!write(path, file)) {
        return false;
    }
    RememberFolder(ExperimentsFolder, path);
    // QFileInfo equality compares the paths. Writing over the own file leaves the full experiment
    // unsaved on disk, so the document must ask again before it is closed.
    if (!FFileName.isEmpty() && QFileInfo(path) == own) {
        // The experiment's own file now holds the hand-out only.
        FDoc.MarkModified();
    }
    return true;
}

bool TExperimentFiles::write(const QString& path, const kv::TExperimentFile& file) {
    // The program's name and version are passed in to be recorded as the file's writer.
    const std::string text = kv::ExperimentToJson(file, ProgramName().toStdString());
    if (QString reason; !WriteWhole(path, text, reason)) {
        ShowMessageDialog(tr("The experiment could not be saved to %1:\r\n%2\r\n"
                             "Any earlier file of that name is unchanged.")
                              .arg(Quoted(path), reason),
                          mkError, mbOK | mbHelp, FileHelpContext, FWindow);
        return false;
    }
    return true;
}

bool TExperimentFiles::WriteWhole(const QString& path, const std::string& bytes, QString& error) {
    QSaveFile out(path);
    // Unbuffered, so that a write that fails is seen before the file is
    // committed: a failure while flushing a buffer on commit would go unseen
    // and leave a short or empty file in the old one's place.
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // A write cut short (a full disk) is tried again for the rest, which
    // fails with the system's reason.
    const auto size = static_cast<qint64>(bytes.size());
    // A write that returns 0 or -1 ends the loop with ok false. If open failed, the loop and the
    // commit are skipped, and errorString gives open's reason.
    for (qint64 written = 0, n = 0; ok && written < size; written += n) {
        n = out.write(bytes.data() + written, size - written);
        ok = n > 0;
    }
    // Only commit puts the new file in place of the old one. cancelWriting drops the file beside
    // it after any failure, so the old file stays whole.
    ok = ok && out.commit();
    if (!ok) {
        error = out.errorString();
        out.cancelWriting();
    }
    return ok;
}

QString TExperimentFiles::StartFolder() const {
    QString folder = LastFolder(ExperimentsFolder);
    if (folder.isEmpty() && !FFileName.isEmpty()) {
        folder = QFileInfo(FFileName).absolutePath();
    }
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    return folder;
}

QString TExperimentFiles::chooseFile(bool save, const QString& caption, const QString& given) {
    // The folder last used for experiments; Save As proposes the
    // experiment's own name there.
    const QString name =
        FFileName.isEmpty() ? QStringLiteral("experiment.kvx") : QFileInfo(FFileName).fileName();
    // A given start wins. Save proposes the current file name in the start folder, or
    // experiment.kvx when untitled. Open gives only the folder, with a trailing slash, so no name
    // is preselected.
    const QString start = !given.isEmpty() ? given
                          : save           ? StartFolder() + QLatin1Char('/') + name
                                           : StartFolder() + QLatin1Char('/');
    // The test hook replaces the dialog entirely; caption and filters are not used then.
    if (ChooseFile) {
        return ChooseFile(save, start);
    }
    QFileDialog dialog(nullptr, !caption.isEmpty() ? caption
                                : save             ? tr("Save Experiment")
                                                   : tr("Open Experiment"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("WinVELMAR experiments (*.kvx);;All files (*)"));
    dialog.setDefaultSuffix(QStringLiteral("kvx"));
    TCommonDialogHelper helper(dialog);
    helper.SetFileName(start);
    if (!helper.Execute(FWindow)) {
        return {};
    }
    // value(0) gives an empty string when nothing was selected.
    return dialog.selectedFiles().value(0);
}

QStringList TExperimentFiles::RecentFiles() const {
    // The stored list is cut to MaxRecentFiles, even if the settings hold more.
    return ProgramSettings()->value(RecentKey).toStringList().mid(0, MaxRecentFiles);
}

void TExperimentFiles::addRecent(const QString& path) {
    QStringList list = RecentFiles();
    // An existing entry moves to the front and is not duplicated: [a, b, c] with b added becomes
    // [b, a, c]. With eight entries a new path drops the oldest.
    list.removeAll(path);
    list.prepend(path);
    ProgramSettings()->setValue(RecentKey, list.mid(0, MaxRecentFiles));
    emit RecentFilesChanged();
}
