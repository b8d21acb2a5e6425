/*
 * Keeps the help file's name, one help window that is created when first needed, and an optional
 * hook that, when set, takes every request in place of the window. The path of the .qch file comes
 * from the help file's name and the program's language. Topics are found by "context."
 * identifiers, through the window's own help engine when it is usable, otherwise through an engine
 * set up for just that lookup.
 */
#include "helpselector.h"

#include "datafolder.h"
#include "helpwindow.h"
#include "language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpLink>
#include <QPointer>
#include <utility>

namespace HelpSelector {

namespace {

class THelpTexts {
    Q_DECLARE_TR_FUNCTIONS(Help)
};

QString& helpFile() {
    static QString name;
    return name;
}
TopicHook& topicHook() {
    static TopicHook hook;
    return hook;
}
QPointer<THelpWindow>& window() {
    static QPointer<THelpWindow> w;
    return w;
}

// The help window for the current help file, created on first need.
THelpWindow* helpWindow() {
    // The QPointer becomes null when the window is deleted, so a closed window is built again on
    // the next request.
    if (!window()) {
        window() = new THelpWindow(QtHelpFilePath());
    }
    return window();
}

QString missingTopicNote(int context) {
    return THelpTexts::tr("The help file %1 has no topic for context number %2.")
        .arg(QDir::toNativeSeparators(QtHelpFilePath()), QString::number(context));
}

} // namespace

void SetHelpFile(const QString& fileName) {
    // Changing the file closes the window, so the next request builds a window for the new file.
    if (fileName != helpFile()) {
        CloseAll();
    }
    helpFile() = fileName;
}

QString HelpFile() {
    return helpFile();
}

QString QtHelpFilePath() {
    return QtHelpFilePathFor(ProgramLanguage());
}

QString QtHelpFilePathFor(const QString& language) {
    const QFileInfo named(helpFile());
    // A bare file name is looked for in the program's data folder; a name with a folder, or one
    // starting with '.', is looked for relative to that folder.
    const QDir folder(named.path() == QLatin1String(".") && !helpFile().startsWith(QLatin1Char('.'))
                          ? ProgramDataFolder()
                          : named.absolutePath());
    const QString base = named.completeBaseName();
    if (!language.isEmpty()) {
        // Tries the full code first, then its part before '_'. For base name B and language es_AR,
        // it tries B_es_AR.qch, then B_es.qch, and finally B.qch.
        for (const QString& code : {language, language.section(QLatin1Char('_'), 0, 0)}) {
            const QString translated =
                folder.filePath(base + QLatin1Char('_') + code + QStringLiteral(".qch"));
            if (QFileInfo::exists(translated)) {
                return translated;
            }
        }
    }
    return folder.filePath(base + QStringLiteral(".qch"));
}

QString ContextId(int context) {
    return QStringLiteral("context.") + QString::number(context);
}

QUrl TopicUrl(int context) {
    if (window() && window()->isUsable()) {
        const QList<QHelpLink> links =
            window()->engine()->documentsForIdentifier(ContextId(context));
        return links.isEmpty() ? QUrl() : links.first().url;
    }
    const QString qch = QtHelpFilePath();
    // Without a usable window, each call sets up a new engine to look up one topic.
    QHelpEngineCore engine(CollectionFileFor(qch));
    QString error;
    if (!SetUpHelpEngine(engine, qch, error)) {
        return {};
    }
    const QList<QHelpLink> links = engine.documentsForIdentifier(ContextId(context));
    return links.isEmpty() ? QUrl() : links.first().url;
}

void ShowTopic(int context) {
    // The hook receives every context, including those of 0 or below, which the window would
    // ignore.
    if (topicHook()) {
        topicHook()(context);
        return;
    }
    if (context <= 0) {
        return;
    }
    THelpWindow* w = helpWindow();
    w->showUrl(TopicUrl(context), missingTopicNote(context));
    w->present();
}

void ShowContents() {
    if (topicHook()) {
        topicHook()(0);
        return;
    }
    THelpWindow* w = helpWindow();
    w->showContentsTab();
    w->present();
    // The contents page is topic 10; it is loaded after the window is brought forward.
    w->showUrl(TopicUrl(10), missingTopicNote(10));
}

void CloseAll() {
    if (THelpWindow* w = window()) {
        // The stored pointer is cleared before closing, so anything that runs during the close
        // finds no help window.
        window() = nullptr;
        w->close();
        delete w;
    }
}

QWidget* HelpWindow() {
    return window();
}

QUrl CurrentTopicUrl() {
    return window() ? window()->currentUrl() : QUrl();
}

void SetTopicHook(TopicHook hook) {
    topicHook() = std::move(hook);
}

} // namespace HelpSelector
