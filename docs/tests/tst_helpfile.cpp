// The built help file and the help window: every context number the program
// asks for has its topic, and the window shows topics, the contents, the
// index and full-text search.
#include "helpcontext.h"
#include "helpselector.h"
#include "helpwindow.h"
#include "workarea.h"

#include "../../frame/tests/modalwatch.h"

#include <QDir>
#include <QFile>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

// Tests run against the built help file and the shared help window, which cleanup closes after
// each test.
class TstHelpFile : public QObject {
    Q_OBJECT

    const QString FBuilt = QStringLiteral(WINVELMAR_HELP_FILE);
    // The program names a .chm file; the selector maps it to the Qt help file of the same base
    // name, which here is the built one.
    QString chmBesideBuilt() const { return QFileInfo(FBuilt).absolutePath() + "/WinVELMAR.chm"; }

    // Only valid while a help window exists; every caller first shows a topic.
    QTextBrowser* browser() const {
        return HelpSelector::HelpWindow()->findChild<QTextBrowser*>("HelpBrowser");
    }

private slots:
    void initTestCase() {
        // Qt's test mode moves the standard paths to test-only locations, so wiping the cache here
        // cannot touch the user's own data and each run starts from the same empty state.
        QStandardPaths::setTestModeEnabled(true);
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
        QVERIFY2(QFile::exists(FBuilt), qPrintable(FBuilt));
        HelpSelector::SetHelpFile(chmBesideBuilt());
    }
    // Some tests point the selector at other files, so each test starts with no window open and
    // the built file selected.
    void cleanup() {
        HelpSelector::CloseAll();
        HelpSelector::SetHelpFile(chmBesideBuilt());
    }

    // "WinVELMAR.chm" stands for the Qt help file of the same base name, beside
    // the executable when the name has no folder.
    void helpFileName() {
        QCOMPARE(HelpSelector::QtHelpFilePath(), QFileInfo(FBuilt).absoluteFilePath());
        // A bare file name resolves to the executable's folder, with the .qch suffix.
        HelpSelector::SetHelpFile("WinVELMAR.chm");
        QCOMPARE(HelpSelector::HelpFile(), QStringLiteral("WinVELMAR.chm"));
        QCOMPARE(HelpSelector::QtHelpFilePath(),
                 QCoreApplication::applicationDirPath() + "/WinVELMAR.qch");
    }

    void everyContextNumberHasItsTopic_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("title");
        QTest::newRow("contents") << 10 << "WinVELMAR Help: Contents";
        QTest::newRow("Welcome") << 200 << "Welcome page";
        QTest::newRow("Data") << 201 << "Data page";
        QTest::newRow("Tableau") << 202 << "Tableau page";
        QTest::newRow("Closure") << 203 << "Closure page";
        QTest::newRow("Shocks") << 204 << "Shocks page";
        QTest::newRow("Solve") << 205 << "Solve page";
        QTest::newRow("Results") << 206 << "Results page";
        QTest::newRow("Updated Data") << 207 << "Updated Data page";
        QTest::newRow("negative flow while editing")
            << 301 << "Negative values in the edited database";
        QTest::newRow("singular matrix") << 302 << "Singular matrix";
        QTest::newRow("negative flow in a solution")
            << 303 << "Negative flow arose during computation";
        QTest::newRow("undefined coefficients while editing")
            << 304 << "Edit refused: coefficients would be undefined";
        QTest::newRow("output errors") << 306 << "Errors in Copy, Print and Save";
        QTest::newRow("six solutions") << 65595 << "Six solutions are stored already";
        QTest::newRow("experiment files") << 210 << "Experiment files, undo and redo";
        QTest::newRow("exercises") << 211 << "Handing out and handing in an exercise";
        QTest::newRow("experiment file errors")
            << 307 << "An experiment file cannot be opened or saved";
        QTest::newRow("charts") << 231 << "Reading the charts";
        QTest::newRow("decomposition") << 208 << "Where a result comes from";
        QTest::newRow("accuracy") << 209 << "How exact is a solution";
        QTest::newRow("equations") << 212 << "Why a result changed: reading an equation";
        QTest::newRow("working through an exercise") << 213 << "Working through an exercise";
        QTest::newRow("writing an exercise") << 214 << "Writing an exercise";
        QTest::newRow("sensitivity") << 215 << "How sure is a result: sensitivity analysis";
    }
    void everyContextNumberHasItsTopic() {
        QFETCH(int, context);
        QFETCH(QString, title);
        // Every listed context must map to a non-empty, valid URL.
        const QUrl url = HelpSelector::TopicUrl(context);
        QVERIFY2(url.isValid() && !url.isEmpty(), qPrintable(QString::number(context)));

        // The page itself is in the help file, with its title.
        QHelpEngineCore engine(HelpSelector::CollectionFileFor(FBuilt));
        QString error;
        QVERIFY2(HelpSelector::SetUpHelpEngine(engine, FBuilt, error), qPrintable(error));
        const QString page = QString::fromUtf8(engine.fileData(url));
        QVERIFY2(page.contains("<title>" + title + "</title>"), qPrintable(url.toString()));

        // And the help window shows it.
        HelpSelector::ShowTopic(context);
        QVERIFY(HelpSelector::HelpWindow());
        QVERIFY(HelpSelector::HelpWindow()->isVisible());
        // The window must show that very URL, and the browser takes its title from the page.
        QCOMPARE(HelpSelector::CurrentTopicUrl(), url);
        QCOMPARE(browser()->documentTitle(), title);
    }

    // The Spanish help: every topic of the English help translated, found by
    // the same context numbers, and chosen with the language.
    void spanishHelpHasEveryTopic_data() { everyContextNumberHasItsTopic_data(); }
    void spanishHelpHasEveryTopic() {
        QFETCH(int, context);
        QFETCH(QString, title);
        const QString spanish = HelpSelector::QtHelpFilePathFor("es");
        QCOMPARE(QFileInfo(spanish).fileName(), QStringLiteral("WinVELMAR_es.qch"));
        QHelpEngineCore engine(HelpSelector::CollectionFileFor(spanish));
        QString error;
        QVERIFY2(HelpSelector::SetUpHelpEngine(engine, spanish, error), qPrintable(error));
        // The context number is turned into an identifier, which the Spanish file must map to at
        // least one document.
        const QList<QHelpLink> links =
            engine.documentsForIdentifier(HelpSelector::ContextId(context));
        QVERIFY2(!links.isEmpty(), qPrintable(QString::number(context)));
        const QString page = QString::fromUtf8(engine.fileData(links.first().url));
        QVERIFY(page.contains("<title>"));
        QVERIFY2(!page.contains("<title>" + title + "</title>"), qPrintable(title));
        QVERIFY(page.contains("../help.css"));
    }
    // Every English HTML source must have a page under doc/es/ in the Spanish file's namespace,
    // and the stylesheet must sit at doc/help.css.
    void spanishHelpTranslatesEveryFile() {
        const QString spanish = HelpSelector::QtHelpFilePathFor("es");
        QHelpEngineCore engine(HelpSelector::CollectionFileFor(spanish));
        QString error;
        QVERIFY2(HelpSelector::SetUpHelpEngine(engine, spanish, error), qPrintable(error));
        const QString ns = QHelpEngineCore::namespaceName(spanish);
        const QStringList topics =
            QDir(QStringLiteral(WINVELMAR_HELP_SOURCES)).entryList({"*.html"}, QDir::Files);
        // Requiring more than 20 topics keeps an empty source folder from passing the loop with
        // nothing checked.
        QVERIFY(topics.size() > 20);
        for (const QString& topic : topics) {
            const QUrl url(QStringLiteral("qthelp://%1/doc/es/%2").arg(ns, topic));
            QVERIFY2(!engine.fileData(url).isEmpty(), qPrintable(topic));
        }
        QVERIFY(
            !engine.fileData(QUrl(QStringLiteral("qthelp://%1/doc/help.css").arg(ns))).isEmpty());
        // A language without a help file of its own has the English one.
        QCOMPARE(HelpSelector::QtHelpFilePathFor("es_AR"), spanish);
        QCOMPARE(HelpSelector::QtHelpFilePathFor("fr"), QFileInfo(FBuilt).absoluteFilePath());
        QCOMPARE(HelpSelector::QtHelpFilePathFor(""), QFileInfo(FBuilt).absoluteFilePath());
    }

    void contentsShowsTheContentsThenTopic10() {
        HelpSelector::ShowContents();
        QWidget* w = HelpSelector::HelpWindow();
        QVERIFY(w && w->isVisible());
        // The contents tab is the first tab, and showing the contents also opens topic 10.
        QCOMPARE(w->findChild<QTabWidget*>("HelpTabs")->currentIndex(), 0);
        QCOMPARE(HelpSelector::CurrentTopicUrl(), HelpSelector::TopicUrl(10));
        // The contents tree lists the topics.
        auto* contents = w->findChild<QHelpContentWidget*>("HelpContents");
        // The contents model is filled in the background, so the check is retried until rows
        // appear.
        QTRY_VERIFY(contents->model()->rowCount() > 0);
    }

    void linksBetweenTopicsAreFollowed() {
        HelpSelector::ShowTopic(302);
        QTextBrowser* b = browser();
        // The relative link resolves against the current topic, and backward returns through the
        // browser's history.
        emit b->anchorClicked(QUrl("closure.html"));
        QCOMPARE(b->documentTitle(), QStringLiteral("Closure page"));
        b->backward();
        QCOMPARE(b->documentTitle(), QStringLiteral("Singular matrix"));
    }

    void unknownTopicIsTheViewersAffair() {
        // An unknown context still opens the window and shows a message naming the number.
        HelpSelector::ShowTopic(999);
        QVERIFY(HelpSelector::HelpWindow()->isVisible());
        QVERIFY(browser()->toPlainText().contains("no topic for context number 999"));
        // Context 0 asks for nothing.
        HelpSelector::CloseAll();
        // After CloseAll, context 0 must not create a window.
        HelpSelector::ShowTopic(0);
        QVERIFY(!HelpSelector::HelpWindow());
    }

    void closeAll() {
        HelpSelector::CloseAll(); // nothing open: nothing happens
        HelpSelector::ShowTopic(200);
        QPointer<QWidget> w = HelpSelector::HelpWindow();
        QVERIFY(w);
        HelpSelector::CloseAll();
        // The QPointer turns null, so CloseAll destroys the window rather than hiding it. A later
        // ShowTopic builds a new one.
        QVERIFY(!w);
        QVERIFY(!HelpSelector::HelpWindow());
        HelpSelector::ShowTopic(201);
        QCOMPARE(browser()->documentTitle(), QStringLiteral("Data page"));
    }

    // Esc and Ctrl+W close the help window from the keyboard, wherever the
    // focus is in it.
    void escAndCtrlWClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
    }
    void escAndCtrlWClose() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        HelpSelector::ShowTopic(201);
        QPointer<QWidget> w = HelpSelector::HelpWindow();
        QVERIFY(w);
        // The window must be active and the focus inside the browser, so the key reaches a child
        // of the window.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        browser()->setFocus();
        QTest::keyClick(browser(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Retried because the close may happen after the key event returns; a window that is
        // deleted or hidden both pass.
        QTRY_VERIFY(!w || !w->isVisible());
    }

    void missingHelpFileIsReportedInTheWindow() {
        // When the file is missing, no URL is given, yet the window opens and names the .qch path
        // it looked for, in native separators.
        HelpSelector::SetHelpFile("/nonexistent/folder/WinVELMAR.chm");
        QVERIFY(HelpSelector::TopicUrl(200).isEmpty());
        HelpSelector::ShowTopic(200);
        QVERIFY(HelpSelector::HelpWindow()->isVisible());
        QVERIFY(browser()->toPlainText().contains(
            QDir::toNativeSeparators("/nonexistent/folder/WinVELMAR.qch")));
    }

    // The same help file in another place (a new installation) is found there.
    void movedHelpFileIsRegisteredAgain() {
        // Two identical copies in two folders; after the first copy is deleted, topics must load
        // from the second.
        QTemporaryDir a;
        QTemporaryDir b;
        QVERIFY(QFile::copy(FBuilt, a.filePath("WinVELMAR.qch")));
        QVERIFY(QFile::copy(FBuilt, b.filePath("WinVELMAR.qch")));
        HelpSelector::SetHelpFile(a.filePath("WinVELMAR.chm"));
        QVERIFY(!HelpSelector::TopicUrl(205).isEmpty());
        QVERIFY(QFile::remove(a.filePath("WinVELMAR.qch")));
        HelpSelector::SetHelpFile(b.filePath("WinVELMAR.chm"));
        HelpSelector::ShowTopic(205);
        QCOMPARE(browser()->documentTitle(), QStringLiteral("Solve page"));
    }

    // The Help button of a message dialog shows the topic in a window that
    // takes input while the dialog is open, and stays when the dialog goes.
    void helpFromAModalDialog() {
        QPointer<QWidget> helpWhileOpen;
        QWidget* parentWhileOpen = nullptr;
        // The callback runs while the message dialog is modal. QVERIFY there returns only from the
        // callback, so the captured pointers are checked again after the dialog closes.
        WhenModalShown([&](QWidget* modal) {
            QTest::mouseClick(modal->findChild<QPushButton*>("Help"), Qt::LeftButton);
            helpWhileOpen = HelpSelector::HelpWindow();
            parentWhileOpen = helpWhileOpen ? helpWhileOpen->parentWidget() : nullptr;
            // While the dialog is open, the help window is its child.
            QVERIFY(parentWhileOpen == modal);
            QVERIFY(helpWhileOpen->isVisible());
            QTest::mouseClick(modal->findChild<QPushButton*>("OK"), Qt::LeftButton);
        });
        // The OK click makes the dialog return 1.
        QCOMPARE(ShowMessageDialog("Singular matrix", mkError, mbOK | mbHelp, 302), 1);
        QVERIFY(parentWhileOpen);
        QVERIFY(helpWhileOpen);
        QVERIFY(helpWhileOpen->isVisible());
        // Once the dialog has gone, the help window survives with no parent and still shows the
        // Singular matrix topic.
        QCOMPARE(helpWhileOpen->parentWidget(), nullptr);
        QCOMPARE(browser()->documentTitle(), QStringLiteral("Singular matrix"));
    }

    void indexAndSearch() {
        HelpSelector::ShowTopic(200);
        auto* window = qobject_cast<HelpSelector::THelpWindow*>(HelpSelector::HelpWindow());
        QVERIFY(window);
        QHelpEngine* engine = window->engine();

        auto* index = window->findChild<QHelpIndexWidget*>("HelpIndex");
        QTRY_VERIFY(index->model()->rowCount() > 10);
        // Filtering selects the first match, and activating it opens the page indexed under
        // "numeraire".
        index->filterIndices("numeraire");
        QVERIFY(index->currentIndex().isValid());
        index->activateCurrentItem();
        QCOMPARE(browser()->documentTitle(), QStringLiteral("Closure page"));

        // The full-text index is built in the background when the help file
        // is registered; a search finds the word once it is there.
        QHelpSearchEngine* search = engine->searchEngine();
        // The spy is made before the search starts, so a finish signal sent during search() is
        // counted and not missed. Otherwise it waits up to 5 seconds for the signal.
        const auto found = [search] {
            QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
            search->search("homogeneous");
            return (searched.count() > 0 || searched.wait(5000)) && search->searchResultCount() > 0;
        };
        // Retried for up to 30 seconds while the background full-text index is still being built.
        QTRY_VERIFY_WITH_TIMEOUT(found(), 30000);
        const QUrl first = search->searchResults(0, 1).first().url();
        QVERIFY2(first.toString().endsWith("shocks.html"), qPrintable(first.toString()));
    }
};

// QTEST_MAIN creates the QApplication the help widgets need.
QTEST_MAIN(TstHelpFile)
#include "tst_helpfile.moc"
