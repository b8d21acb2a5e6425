/*
 * Builds the help window: a Qt help engine whose collection file lives in a cache folder registers
 * the program's .qch help file, and a text browser shows its pages beside Contents, Index and
 * Search tabs. SetUpHelpEngine leaves only the current help file registered in that collection,
 * registers it again whenever its path, size or modification time change, and on failure gives a
 * translated message that the window shows in place of a topic. THelpBrowser reads qthelp: pages
 * through the engine and hands other links to the desktop. THelpWindow sends each topic request
 * through showUrl and keeps the contents tree's selection on the page shown. Through present() it
 * takes an active modal dialog as its parent so it stays usable, and it becomes a window of its
 * own again when that dialog hides or is destroyed.
 */
#include "helpwindow.h"

#include "language.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace HelpSelector {

namespace {

// Gives the free functions of this file a tr() in the translation context "Help".
class THelpTexts {
    Q_DECLARE_TR_FUNCTIONS(Help)
};

// Prefix of the collection's custom values: this prefix plus a help namespace holds the stamp of
// the file registered under that namespace.
const QString StampKey = QStringLiteral("WinVELMAR/stamp/");

// What identifies one build of a help file.
QString fileStamp(const QFileInfo& info) {
    // Path, size and modification time joined by '|': a help file rebuilt at the same path gets
    // another size or time, hence another stamp, and SetUpHelpEngine registers it again.
    return info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) +
           QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch());
}

// The title serves as both the page title and its heading; both texts are HTML-escaped, so a path
// or message holding '<' or '&' shows as plain text.
QString notePage(const QString& title, const QString& text) {
    return QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p>"
                          "</body></html>")
        .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
}

// The help file's name without the code of its language: "WinVELMAR" for
// WinVELMAR_es.qch.
QString helpName(const QString& qchPath) {
    // completeBaseName drops only the last suffix: "WinVELMAR_es_AR.qch" gives "WinVELMAR_es_AR".
    QString name = QFileInfo(qchPath).completeBaseName();
    const QString language = ProgramLanguage();
    // Tries the whole program language, then its language part: with "es_AR" in use,
    // "WinVELMAR_es" does not end in "_es_AR" but ends in "_es", so 3 characters are chopped. With
    // English in use both codes are empty and the name stays whole.
    for (const QString& code : {language, language.section(QLatin1Char('_'), 0, 0)}) {
        if (!code.isEmpty() && name.endsWith(QLatin1Char('_') + code)) {
            name.chop(code.size() + 1);
            break;
        }
    }
    return name;
}

} // namespace

// One collection per help file, named after its base name: "WinVELMAR_es.qch" gets
// ".../help/WinVELMAR_es.qhc", so each language keeps its own registration and search index. The
// result of mkpath is not checked; a folder that cannot be made surfaces later when setupData
// fails.
QString CollectionFileFor(const QString& qchPath) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    folder += QStringLiteral("/help");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QFileInfo(qchPath).completeBaseName() +
           QStringLiteral(".qhc");
}

// Prepares an engine whose collection file the caller has already chosen. On false, error holds a
// translated message; registered becomes true only when the help file was registered during this
// call, which tells the caller to rebuild the full-text index.
bool SetUpHelpEngine(QHelpEngineCore& engine, const QString& qchPath, QString& error,
                     bool* registered) {
    // Cleared first, so every early return leaves it false.
    if (registered) {
        *registered = false;
    }
    const QFileInfo info(qchPath);
    if (!info.exists()) {
        error = THelpTexts::tr("The help file %1 could not be found.")
                    .arg(QDir::toNativeSeparators(qchPath));
        return false;
    }
    // The collection is ours to write: it records the help file.
    engine.setReadOnly(false);
    // Opens or creates the collection file; this must come before registeredDocumentations and
    // customValue are read.
    if (!engine.setupData()) {
        error = THelpTexts::tr("The help collection %1 could not be opened: %2")
                    .arg(QDir::toNativeSeparators(engine.collectionFile()), engine.error());
        return false;
    }
    // The namespace is read from the .qch file itself; an empty one means the file is not a help
    // file Qt can read.
    const QString ns = QHelpEngineCore::namespaceName(info.absoluteFilePath());
    if (ns.isEmpty()) {
        error = THelpTexts::tr("The help file %1 could not be read.")
                    .arg(QDir::toNativeSeparators(qchPath));
        return false;
    }
    const QString stamp = fileStamp(info);
    const QStringList known = engine.registeredDocumentations();
    // Drops every documentation under another namespace, and this namespace too when its stored
    // stamp differs. Example: the stamp recorded a size of 1000 bytes and the file now has 1200,
    // so it is unregistered here and registered anew below.
    for (const QString& other : known) {
        if (other != ns || engine.customValue(StampKey + ns).toString() != stamp) {
            engine.unregisterDocumentation(other);
        }
    }
    // The list is read again because the loop may just have removed this namespace.
    if (!engine.registeredDocumentations().contains(ns)) {
        if (!engine.registerDocumentation(info.absoluteFilePath())) {
            error = THelpTexts::tr("The help file %1 could not be registered: %2")
                        .arg(QDir::toNativeSeparators(qchPath), engine.error());
            return false;
        }
        // The stamp is stored only after a successful registration, so a failed one is tried again
        // the next time.
        engine.setCustomValue(StampKey + ns, stamp);
        if (registered) {
            *registered = true;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------

THelpBrowser::THelpBrowser(QHelpEngineCore* engine, QWidget* parent)
    : QTextBrowser(parent), FEngine(engine) {
    // Links are followed here: the browser's own handling would send the
    // relative links of a help page to the desktop.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // With openLinks off, each clicked link reaches followLink.
    connect(this, &QTextBrowser::anchorClicked, this, &THelpBrowser::followLink);
    // The topics are written for a light page (dark blue headings, pale
    // table headings): the page stays light in a dark desktop palette too.
    QPalette page = palette();
    // Only the Active and Inactive groups are set, both to the same page colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        page.setColor(group, QPalette::Base, Qt::white);
        page.setColor(group, QPalette::Text, Qt::black);
        page.setColor(group, QPalette::Link, QColor(0x0b, 0x50, 0xb0));
        page.setColor(group, QPalette::LinkVisited, QColor(0x55, 0x1a, 0x8b));
    }
    setPalette(page);
}

// qthelp: addresses (pages, images, style sheets) are read out of the help file through the
// engine; a style sheet must come back as a QString, other resources as raw bytes. Any other
// scheme takes QTextBrowser's own loading.
QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() == QLatin1String("qthelp")) {
        const QByteArray data = FEngine->fileData(name);
        if (type == QTextDocument::StyleSheetResource) {
            return QString::fromUtf8(data);
        }
        return data;
    }
    return QTextBrowser::loadResource(type, name);
}

void THelpBrowser::followLink(const QUrl& link) {
    const QUrl target = source().resolved(link);
    if (target.scheme() == QLatin1String("qthelp")) {
        if (target.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment) &&
            target.hasFragment()) {
            scrollToAnchor(target.fragment());
        } else {
            setSource(target);
        }
        return;
    }
    // Any other scheme (http, mailto and the like) opens in the desktop's handler.
    QDesktopServices::openUrl(target);
}

// ---------------------------------------------------------------------------

THelpWindow::THelpWindow(const QString& qchPath, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing deletes the window along with the engine, browser and tabs it owns.
    setAttribute(Qt::WA_DeleteOnClose);
    // helpName drops the language code, so "WinVELMAR_es.qch" still gives the title "WinVELMAR
    // Help" (translated).
    setWindowTitle(tr("%1 Help").arg(helpName(qchPath)));

    FEngine = new QHelpEngine(CollectionFileFor(qchPath), this);
    bool registered = false;
    // When setup fails every widget is still built, so the window has its usual layout while it
    // shows FError.
    FUsable = SetUpHelpEngine(*FEngine, qchPath, FError, &registered);

    FBrowser = new THelpBrowser(FEngine, this);
    FBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    FBrowser->setAccessibleName(tr("Help topic"));

    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("HelpBack"));
    back->setText(tr("Back"));
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Both arrows start disabled; the browser's backwardAvailable and forwardAvailable signals
    // enable them as its history grows.
    back->setEnabled(false);
    auto* forward = new QToolButton(this);
    forward->setObjectName(QStringLiteral("HelpForward"));
    forward->setText(tr("Forward"));
    forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    forward->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    forward->setEnabled(false);
    auto* home = new QToolButton(this);
    home->setObjectName(QStringLiteral("HelpHome"));
    home->setText(tr("Contents"));
    home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    home->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(back, &QToolButton::clicked, FBrowser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, FBrowser, &QTextBrowser::forward);
    connect(FBrowser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);

    // Esc and Ctrl+W close the window, wherever the focus is in it.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        new QShortcut(keys, this, this, &QWidget::close, Qt::WindowShortcut);
    }

    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addWidget(home);
    bar->addStretch();

    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("HelpTabs"));
    FTabs->setAccessibleName(tr("Contents, Index and Search"));

    // Contents
    QHelpContentWidget* contents = FEngine->contentWidget();
    contents->setObjectName(QStringLiteral("HelpContents"));
    contents->setAccessibleName(tr("Contents"));
    // Titles show whole (longer in some languages): the tree scrolls sideways
    // rather than cutting them.
    contents->setTextElideMode(Qt::ElideNone);
    contents->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    contents->header()->setStretchLastSection(false);
    // Contents is tab 0, the index showContentsTab selects.
    FTabs->addTab(contents, tr("Contents"));
    connect(contents, &QHelpContentWidget::linkActivated, FBrowser,
            [this](const QUrl& url) { FBrowser->setSource(url); });

    // Index
    auto* indexPage = new QWidget(FTabs);
    auto* indexLayout = new QVBoxLayout(indexPage);
    auto* lookFor = new QLineEdit(indexPage);
    lookFor->setObjectName(QStringLiteral("HelpIndexFilter"));
    lookFor->setPlaceholderText(tr("Type the keyword to find"));
    QHelpIndexWidget* index = FEngine->indexWidget();
    index->setObjectName(QStringLiteral("HelpIndex"));
    index->setAccessibleName(tr("Index"));
    lookFor->setAccessibleName(tr("Look for"));
    indexLayout->addWidget(new QLabel(tr("&Look for:"), indexPage));
    indexLayout->addWidget(lookFor);
    indexLayout->addWidget(index);
    // The label is the layout's first item; as its buddy, the filter gets the focus with the
    // label's Alt+L mnemonic.
    qobject_cast<QLabel*>(indexLayout->itemAt(0)->widget())->setBuddy(lookFor);
    FTabs->addTab(indexPage, tr("Index"));
    connect(lookFor, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    connect(lookFor, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, FBrowser,
            [this](const QHelpLink& link, const QString&) { FBrowser->setSource(link.url); });
    // A keyword with several topics shows the first of them.
    connect(index, &QHelpIndexWidget::documentsActivated, FBrowser,
            [this](const QList<QHelpLink>& links, const QString&) {
                if (!links.isEmpty()) {
                    FBrowser->setSource(links.first().url);
                }
            });

    // Search
    auto* searchPage = new QWidget(FTabs);
    auto* searchLayout = new QVBoxLayout(searchPage);
    QHelpSearchEngine* search = FEngine->searchEngine();
    // The full-text index follows the help file: rebuilt when the file has
    // just been registered, brought up to date otherwise (in the background).
    if (FUsable) {
        // A freshly registered file has no index yet and is indexed from scratch; an already
        // registered one only has its index scheduled for updating.
        if (registered) {
            search->reindexDocumentation();
        } else {
            search->scheduleIndexDocumentation();
        }
    }
    QHelpSearchQueryWidget* query = search->queryWidget();
    query->setObjectName(QStringLiteral("HelpSearchQuery"));
    QHelpSearchResultWidget* results = search->resultWidget();
    results->setObjectName(QStringLiteral("HelpSearchResults"));
    results->setAccessibleName(tr("Search results"));
    // Qt's search widgets leave their own controls without names.
    if (auto* input = query->findChild<QLineEdit*>()) {
        input->setAccessibleName(tr("Search for"));
    }
    // Its arrows back and forth through earlier searches say what they do
    // only in their tool tips (Qt's own, translated by Qt).
    for (QToolButton* arrow : query->findChildren<QToolButton*>()) {
        if (arrow->accessibleName().isEmpty()) {
            arrow->setAccessibleName(arrow->toolTip());
        }
    }
    // Its four arrows page through the results, made in this order.
    const QList<QToolButton*> arrows = results->findChildren<QToolButton*>();
    // Names are set only when exactly four buttons are found, and they are assigned in the order
    // findChildren returns them.
    if (arrows.size() == 4) {
        const QString names[] = {tr("First results"), tr("Previous results"), tr("Next results"),
                                 tr("Last results")};
        for (int k = 0; k < 4; ++k) {
            arrows[k]->setAccessibleName(names[k]);
            arrows[k]->setToolTip(names[k]);
        }
    }
    for (QTextBrowser* list : results->findChildren<QTextBrowser*>()) {
        list->setAccessibleName(tr("Search results"));
    }
    searchLayout->addWidget(query);
    searchLayout->addWidget(results, 1);
    FTabs->addTab(searchPage, tr("Search"));
    // The query widget's search signal carries no text, so the current input is read from it here.
    connect(query, &QHelpSearchQueryWidget::search, search,
            [search, query] { search->search(query->searchInput()); });
    connect(results, &QHelpSearchResultWidget::requestShowLink, FBrowser,
            [this](const QUrl& url) { FBrowser->setSource(url); });

    // The Contents button selects the Contents tab and shows the topic with keyword "context.10";
    // if the help file has no such topic, only the tab changes.
    connect(home, &QToolButton::clicked, this, [this] {
        showContentsTab();
        const QList<QHelpLink> links =
            FEngine->documentsForIdentifier(QStringLiteral("context.10"));
        if (!links.isEmpty()) {
            showUrl(links.first().url, QString());
        }
    });
    // Every page change, by link, history or tab, selects the page's entry in the contents tree.
    connect(FBrowser, &QTextBrowser::sourceChanged, this, &THelpWindow::syncContents);
    // The contents are built in the background; select the page shown once
    // they are there.
    connect(FEngine->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        // Opens only the top level of the tree.
        FEngine->contentWidget()->expandToDepth(0);
        syncContents(FBrowser->source());
    });

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(FTabs);
    splitter->addWidget(FBrowser);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    // Starting widths of 320 and 600 pixels; later resizing shares extra width 1 to 3.
    splitter->setSizes({320, 600});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);
    resize(920, 620);

    if (!FUsable) {
        // A help engine that could not be set up shows its error from the start.
        FBrowser->setHtml(notePage(tr("Help is not available"), FError));
    }
}

// The one path for topic requests: an unusable help engine shows its error whatever is asked; an
// empty address shows the caller's missingNote; only otherwise is the page loaded.
void THelpWindow::showUrl(const QUrl& url, const QString& missingNote) {
    if (!FUsable) {
        FBrowser->setHtml(notePage(tr("Help is not available"), FError));
        return;
    }
    if (url.isEmpty()) {
        FBrowser->setHtml(notePage(tr("Topic not found"), missingNote));
        return;
    }
    FBrowser->setSource(url);
}

void THelpWindow::showContentsTab() {
    FTabs->setCurrentIndex(0);
}

QUrl THelpWindow::currentUrl() const {
    return FBrowser->source();
}

void THelpWindow::syncContents(const QUrl& url) {
    QHelpContentWidget* contents = FEngine->contentWidget();
    // A page missing from the table of contents, or contents not built yet, leaves the selection
    // as it is; the contentsCreated handler tries again once they are built.
    const QModelIndex index = contents->indexOf(url);
    if (index.isValid()) {
        contents->setCurrentIndex(index);
    }
}

// While a modal dialog is up, windows outside it take no input, so the help window becomes a
// window of that dialog to stay usable.
void THelpWindow::present() {
    QWidget* modal = QApplication::activeModalWidget();
    // A modal that is this window, or lies inside it, is ignored.
    if (modal == this || (modal && modal->window() == this)) {
        modal = nullptr;
    }
    // Reparenting happens only for a dialog other than the one already watched; the old one is let
    // go first.
    if (modal && modal != FModal) {
        // setParent hides the widget; a visible window keeps its place and size.
        const QRect frame = geometry();
        const bool wasVisible = isVisible();
        detachFromModal();
        setParent(modal, Qt::Window);
        if (wasVisible) {
            setGeometry(frame);
        }
        FModal = modal;
        // The filter watches this dialog for Hide and Destroy.
        modal->installEventFilter(this);
    }
    show();
    raise();
    activateWindow();
}

// Becomes a top-level window again at the same geometry, shown again if it was visible, since
// setParent hides it.
void THelpWindow::detachFromModal() {
    if (!FModal) {
        return;
    }
    // The filter is removed before FModal is cleared, so the dialog no longer reaches eventFilter.
    FModal->removeEventFilter(this);
    FModal = nullptr;
    const QRect frame = geometry();
    const bool wasVisible = isVisible();
    setParent(nullptr, Qt::Window);
    setGeometry(frame);
    if (wasVisible) {
        show();
    }
}

bool THelpWindow::eventFilter(QObject* watched, QEvent* event) {
    // The dialog is going: keep the help on screen as a window of its own.
    if (watched == FModal && (event->type() == QEvent::Hide || event->type() == QEvent::Destroy)) {
        detachFromModal();
    }
    // Events are always passed on; the filter never stops the dialog's own events.
    return QWidget::eventFilter(watched, event);
}

} // namespace HelpSelector
