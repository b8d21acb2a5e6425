/*
 * The program's main window: it builds the pages into a page control with a status line below, the
 * menu bar and the exercise dock, and wires the pages' callbacks to one set of output commands and
 * to modal dialogs. A page change by the student passes through Notebook1Changing, which may keep
 * the current page, and then Notebook1Change, which refuses a page that needs a solution while
 * none is stored. ShowPageDirectly moves pages for the program without those checks.
 * Notebook1->Tag holds the previous page index. The document owns the experiment and its undo
 * stack, and its signals keep the caption, the Undo and Redo items and the exercise controls
 * current. Pages are prepared on their first visit, or one per idle timer tick, and closing asks
 * about unsaved changes before it saves the dock layout and settles the recovery copy.
 */
#include "sdiappform.h"

#include "aboutbox.h"
#include "beep.h"
#include "cellcolours.h"
#include "chartview.h"
#include "closurepage.h"
#include "datapage.h"
#include "documents.h"
#include "endsignals.h"
#include "equationsdialog.h"
#include "exercisedialog.h"
#include "exercisepanel.h"
#include "experimentdoc.h"
#include "experimentfiles.h"
#include "focusstyle.h"
#include "grid.h"
#include "helpcontext.h"
#include "helpselector.h"
#include "language.h"
#include "model.h"
#include "pagecontrol.h"
#include "recovery.h"
#include "resultspage.h"
#include "screenfont.h"
#include "sensitivitydialog.h"
#include "settings.h"
#include "shockspage.h"
#include "solvepage.h"
#include "tableaupage.h"
#include "tabledialog.h"
#include "vkdebuginfo.h"
#include "workarea.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// QT_TRANSLATE_NOOP only marks the text under the TSDIAppForm context, so the tr() call where it
// is shown can find the translation.
const char* const NegativeFlowWarning =
    QT_TRANSLATE_NOOP("TSDIAppForm", "Warning: Editing caused negative values in Data Base\r\n"
                                     "Please rectify immediately\r\n"
                                     "Click Help button for further information\r\n"
                                     "or OK button to return to Editing");

// Shown when a page change only ends an open edit; the page changes on the next attempt.
const char* const EditingComplete =
    QT_TRANSLATE_NOOP("TSDIAppForm", " Editing complete? - click again to confirm ");

} // namespace

// TWelcomePage -----------------------------------------------------------------

TWelcomePage::TWelcomePage(const TPageContext& context, QWidget* parent)
    : TPage(piWelcome, context, parent) {
    // The read-only memo fills the page inside a 3-pixel margin; FormCreate fills it from
    // WelcomeLines.
    WelcomeMemo = new QPlainTextEdit(this);
    WelcomeMemo->setObjectName(QStringLiteral("WelcomeMemo"));
    WelcomeMemo->setAccessibleName(tr("Welcome"));
    WelcomeMemo->setReadOnly(true);
    WelcomeMemo->setFrameShape(QFrame::NoFrame);
    // The vertical bar is always shown and the horizontal one never is, so long paragraphs wrap at
    // the memo's width instead of scrolling sideways.
    WelcomeMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    WelcomeMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WelcomeMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // F1 pressed in the memo asks for the Welcome page's topic.
    SetHelpContext(WelcomeMemo, HelpContext());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(WelcomeMemo);
}

// Each entry becomes one line of the memo, so each paragraph is one line that wraps, and the short
// blank entries put a gap between paragraphs.
QStringList TWelcomePage::WelcomeLines() {
    return {
        tr("WinVELMAR solves KV, a miniature computable general equilibrium model with two "
           "commodities, each available from domestic production and from imports, two "
           "industries, two primary factors (labour and capital), households and exports. The "
           "KV model is described in Chapter 2 of the WinVELMAR book (the WinVELMAR project, "
           "2026). [PDF available from Help menu]"),
        QStringLiteral("  "),
        tr("You are on the first of eight \"pages\". Use the tab index below to switch "
           "pages. The pages are arranged in the order in which they are typically "
           "used:"),
        QStringLiteral("  "),
        tr("The DATA page displays the input-output table which defines the initial "
           "equilibrium for the model. Although not usually necessary, you can modify "
           "this initial data."),
        QStringLiteral("  "),
        tr("The TABLEAU page shows coefficients for the percentage-change equations of "
           "the model. The coefficients are calculated from the flows shown on the "
           "DATA page."),
        QStringLiteral("  "),
        tr("The CLOSURE page shows lists of exogenous and endogenous variables. Modify "
           "the default closure by exchanging variables between these lists."),
        QStringLiteral("  "),
        tr("The SHOCKS page allows you to set percentage-change values for exogenous "
           "variables."),
        QStringLiteral("  "),
        tr("The SOLVE page allows you to solve the model using one of several solution "
           "methods."),
        QStringLiteral("  "),
        tr("The RESULTS page shows results of simulations. You can store up to 6 sets "
           "of results. They may be printed, saved to file, or copied to the "
           "Clipboard."),
        QStringLiteral("  "),
        tr("The UPDATED DATA page shows how the original input-output table would "
           "appear if updated using the results from the most recently computed "
           "solution."),
        QStringLiteral(" "),
        tr("Use the Help menu item for further information, or press the F1 function "
           "key at any time."),
    };
}

// TSDIAppForm ------------------------------------------------------------------

QString TSDIAppForm::CreditCaption() {
    // Shown in the caption only until the first page change: Notebook1Changing clears
    // FCreditCaption, and updateCaption then uses the plain name.
    return tr("WinVELMAR - written by the WinVELMAR project");
}

// With idlePreparation, a zero-interval timer prepares the remaining pages in the background, one
// per tick, until AppIdle stops it.
TSDIAppForm::TSDIAppForm(bool idlePreparation, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("SDIAppForm"));
    // Selected items read in the desktop's palette too.
    InstallFocusStyle();
    // The palette is set for the whole application, so dialogs opened later get the same readable
    // selection colours.
    QApplication::setPalette(WithReadableSelection(QApplication::palette()));
    SetHelpContext(this, PageRule(piWelcome).HelpContext);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Notebook1 = new TPageControl(central);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Notebook1->setStatusTip(tr(" Press F1 key for help"));
    StatusBar = new QLabel(central);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A long text is cut at the window's edge; it never widens the window.
    StatusBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(Notebook1, 1);
    layout->addWidget(StatusBar);
    setCentralWidget(central);

    // FContext is handed to every page built below, so the document goes into it first.
    FDoc = new TExperimentDoc(this);
    FContext.Doc = FDoc;
    // The file handler gets two callbacks: one reads the current page index, and one shows a page
    // without the page-change checks.
    FFiles = new TExperimentFiles(
        *FDoc, this, [this] { return Notebook1->currentIndex(); },
        [this](int page) { ShowPageDirectly(page); });
    // The caption follows the file name, the recent-file list and the modified flag, whichever of
    // them changes.
    connect(FFiles, &TExperimentFiles::FileNameChanged, this, &TSDIAppForm::updateCaption);
    connect(FFiles, &TExperimentFiles::RecentFilesChanged, this, &TSDIAppForm::updateCaption);
    connect(FDoc, &TExperimentDoc::ModifiedChanged, this, &TSDIAppForm::updateCaption);

    tabWelcome = new TWelcomePage(FContext);
    // An alias kept so that FormCreate can fill the memo without going through the page.
    WelcomeMemo = tabWelcome->WelcomeMemo;
    tabData = new TDataPage(TDataPageKind::Base, FContext);
    // The base data grid goes into the context once the Data page exists, before the later pages
    // are built with that context.
    FContext.BaseDataTable = tabData->Grid();
    tabTableau = new TTableauPage(FContext);
    tabClosure = new TClosurePage(FContext);
    tabShocks = new TShocksPage(FContext);
    // The Solve page is given the window's solution method and its layout width and gap.
    tabSolve = new TSolvePage(FContext, SolutionMethod, LayoutWidth, LayoutGap);
    tabResults = new TResultsPage(FContext);
    // The Solve page reaches the window only through these callbacks: the busy state, a solution
    // stored, and the sensitivity analysis with the shared output commands.
    tabSolve->Waiting = [this](bool on) { Waiting(on); };
    tabSolve->SolutionStored = [this] { SolutionStored(); };
    tabSolve->SensitivityRequested = [this] {
        ShowSensitivityAnalysis(*FDoc, SolutionMethod, *FOutput, FContext, this);
    };
    tabUpdatedData = new TDataPage(TDataPageKind::Updated, FContext);
    // The tab index of each page equals its index in FPages, and Page, SetUpPage and PagePrepared
    // rely on that order.
    FPages = {tabWelcome, tabData,  tabTableau, tabClosure,
              tabShocks,  tabSolve, tabResults, tabUpdatedData};
    for (int i = 0; i < PageCount; ++i) {
        Notebook1->addTab(FPages[static_cast<std::size_t>(i)], PageCaption(i));
    }
    // The page control asks before it leaves a page; Notebook1Changing answers through allow,
    // which it sets to true only when every check passes.
    Notebook1->OnChanging = [this] {
        bool allow = false;
        Notebook1Changing(allow);
        return allow;
    };
    Notebook1->OnChange = [this] { Notebook1Change(); };
    // Each finished edit of a base data cell redraws the whole grid.
    connect(tabData->Grid(), &TGrid::DoneEdit, this, &TSDIAppForm::BaseDataTableDoneEdit);

    // One output environment serves Print, Save and Copy on every page: the current page's table,
    // the busy state and the page's name.
    TOutputEnvironment output;
    output.CurrentTable = [this] { return CurrentPageTable(); };
    output.Waiting = [this](bool on) { Waiting(on); };
    // A file printed or saved is proposed under the page's name ("Results.pdf").
    output.PageName = [this] {
        // The tab text without its access-key marker, so a caption "&Results" gives "Results".
        return Notebook1->tabText(Notebook1->currentIndex()).remove(QLatin1Char('&'));
    };
    FOutput = std::make_unique<TOutputCommands>(std::move(output));
    // Explanation tables open modally with the same output commands as the pages, so their tables
    // can be printed, saved and copied too.
    tabResults->ShowTable = [this](const kv::TPageTable& table, int helpContext) {
        TTableDialog dialog(table, helpContext, *FOutput, FContext, this);
        dialog.exec();
    };
    // The equations of a result or of the Tableau page's equation: the
    // window keeps the solutions and tableau of the moment it opens.
    const auto showEquations = [this](const TEquationsRequest& request) {
        const kv::TExperiment& e = FDoc->Experiment();
        TEquationsDialog dialog(e.Solutions, e.Tableau, request, *FOutput, FContext, this);
        dialog.exec();
    };
    // One handler serves both pages, so a request from either opens the same kind of window.
    tabResults->ShowEquations = showEquations;
    tabTableau->ShowEquations = showEquations;
    // The chart's print command draws the chart on the printer under the header that the output
    // command supplies.
    tabResults->ResultsChart()->PrintRequested = [this] {
        TResultsChartView* chart = tabResults->ResultsChart();
        FOutput->PrintPicture(
            [chart](QPrinter& printer, const QString& header) { chart->Print(printer, header); },
            tr("Results chart"));
    };

    // buildMenu needs FFiles and FDoc, created above. buildExercise runs last: it adds the
    // Exercise menu after the others and restores the saved window state once its dock exists.
    buildMenu();
    FormCreate();
    buildExercise();

    // F1 asks for the topic of the focused control.
    InstallContextHelp();

    // With no idle preparation, each page is prepared only on its first visit, through
    // Notebook1Change or ShowPageDirectly.
    if (idlePreparation) {
        FIdleTimer = new QTimer(this);
        FIdleTimer->setInterval(0);
        // Each tick prepares at most one page, and AppIdle stops the timer once every page is
        // prepared.
        connect(FIdleTimer, &QTimer::timeout, this, [this] {
            bool done = false;
            AppIdle(done);
        });
        FIdleTimer->start();
    }
}

// A window destroyed while busy gives back the wait cursor, so the application does not keep it.
TSDIAppForm::~TSDIAppForm() {
    if (FBusyCursor) {
        QApplication::restoreOverrideCursor();
    }
    // The document outlives this part of the window (QWidget deletes it with
    // the other children): what it and its undo stack signal while they go
    // must not reach the window's handlers.
    FDoc->UndoStack()->disconnect(this);
    FDoc->disconnect(this);
}

// Print and Help are menus; Save, Copy and Exit are plain actions on the bar itself, so one click
// on them runs the command.
void TSDIAppForm::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    // The Print menu's own action serves as Print1, so enabling or disabling it acts on the bar
    // entry.
    PrintMenu = bar->addMenu(tr("&Print"));
    Print1 = PrintMenu->menuAction();
    Print1->setObjectName(QStringLiteral("Print1"));
    Print1->setStatusTip(tr("Print Current Screen"));
    PrintMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    PrintCurrentScreen1 = PrintMenu->addAction(tr("&Print Current Screen"));
    PrintCurrentScreen1->setObjectName(QStringLiteral("PrintCurrentScreen1"));
    PrintSetup = PrintMenu->addAction(tr("Print &Setup"));
    PrintSetup->setObjectName(QStringLiteral("PrintSetup"));

    Save1 = bar->addAction(tr("&Save"));
    Save1->setObjectName(QStringLiteral("Save1"));
    Save1->setStatusTip(tr("Save current screen to file"));

    Copy1 = bar->addAction(tr("&Copy"));
    Copy1->setObjectName(QStringLiteral("Copy1"));
    Copy1->setStatusTip(tr("Copy current screen to clipboard"));

    HelpMenu = bar->addMenu(tr("&Help"));
    Help1 = HelpMenu->menuAction();
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->setStatusTip(tr("See help file"));
    // QT_TR_NOOP only marks each caption; tr() translates it when the action is added.
    auto add = [this](const char* caption, const char* name) {
        QAction* action = HelpMenu->addAction(tr(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    Contents1 = add(QT_TR_NOOP("&Contents"), "Contents1");
    CurrentScreen1 = add(QT_TR_NOOP("Current &Screen"), "CurrentScreen1");
    PDFBookChapter1 = add(QT_TR_NOOP("PDF Book Chapter"), "PDFBookChapter1");
    PDFEquations1 = add(QT_TR_NOOP("PDF Equations"), "PDFEquations1");
    PDFVariables1 = add(QT_TR_NOOP("PDF Variables"), "PDFVariables1");
    About1 = add(QT_TR_NOOP("&About"), "About1");
    AboutQt1 = add(QT_TR_NOOP("About &Qt"), "AboutQt1");
    connect(Contents1, &QAction::triggered, this, &TSDIAppForm::HelpContentsClick);
    connect(CurrentScreen1, &QAction::triggered, this, &TSDIAppForm::CurrentScreen1Click);
    connect(PDFBookChapter1, &QAction::triggered, this, &TSDIAppForm::PDFBookChapter1Click);
    connect(PDFEquations1, &QAction::triggered, this, &TSDIAppForm::PDFEquations1Click);
    connect(PDFVariables1, &QAction::triggered, this, &TSDIAppForm::PDFVariables1Click);
    connect(About1, &QAction::triggered, this, &TSDIAppForm::About1Click);
    connect(AboutQt1, &QAction::triggered, this, &TSDIAppForm::AboutQt1Click);

    // "E&xit" on the menu bar is reached with Alt+X, its access key.
    ExitItem = bar->addAction(tr("E&xit"));
    ExitItem->setObjectName(QStringLiteral("ExitItem"));
    ExitItem->setStatusTip(tr("Exit application"));
    connect(ExitItem, &QAction::triggered, this, &TSDIAppForm::ExitItemClick);

    connect(PrintCurrentScreen1, &QAction::triggered, this, &TSDIAppForm::File_PrintClick);
    connect(PrintSetup, &QAction::triggered, this, &TSDIAppForm::PrintSetupClick);
    connect(Save1, &QAction::triggered, this, &TSDIAppForm::Save1Click);
    connect(Copy1, &QAction::triggered, this, &TSDIAppForm::Copy1Click);
    // Standard shortcuts beside the access keys. Ctrl+C copies the page's
    // table only where no text box takes it for its own text; Ctrl+P works
    // while its menu is enabled, on the pages with a table.
    PrintCurrentScreen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    ExitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The output items start in the Welcome page's state, which is the first page shown.
    updateOutputMenus(piWelcome);
    buildExperimentMenus();
}

void TSDIAppForm::buildExperimentMenus() {
    QMenuBar* bar = menuBar();
    ExperimentMenu = bar->addMenu(tr("&Experiment"));
    ExperimentMenu->setObjectName(QStringLiteral("ExperimentMenu"));
    ExperimentMenu->menuAction()->setStatusTip(tr("Open, save and start experiments"));
    // The captions and tips are marked with QT_TR_NOOP and translated here.
    auto add = [](QMenu* menu, const char* caption, const char* name, const char* tip) {
        QAction* action = menu->addAction(tr(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setStatusTip(tr(tip));
        return action;
    };
    NewExperiment1 = add(ExperimentMenu, QT_TR_NOOP("&New"), "NewExperiment1",
                         QT_TR_NOOP("Start again from the default database, closure and shocks"));
    OpenExperiment1 = add(ExperimentMenu, QT_TR_NOOP("&Open..."), "OpenExperiment1",
                          QT_TR_NOOP("Open an experiment file"));
    OpenExperiment1->setShortcut(QKeySequence::Open);
    SaveExperiment1 = add(ExperimentMenu, QT_TR_NOOP("&Save"), "SaveExperiment1",
                          QT_TR_NOOP("Save the experiment with its solutions to its file"));
    SaveExperiment1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveExperimentAs1 = add(ExperimentMenu, QT_TR_NOOP("Save &As..."), "SaveExperimentAs1",
                            QT_TR_NOOP("Save the experiment to a new file"));
    ExperimentMenu->addSeparator();
    RecentMenu = ExperimentMenu->addMenu(tr("&Recent Files"));
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    connect(NewExperiment1, &QAction::triggered, FFiles, &TExperimentFiles::New);
    connect(OpenExperiment1, &QAction::triggered, FFiles, &TExperimentFiles::Open);
    connect(SaveExperiment1, &QAction::triggered, FFiles, &TExperimentFiles::Save);
    connect(SaveExperimentAs1, &QAction::triggered, FFiles, &TExperimentFiles::SaveAs);
    // The Recent Files submenu is rebuilt each time the list changes, and once now for the list as
    // it starts.
    connect(FFiles, &TExperimentFiles::RecentFilesChanged, this, &TSDIAppForm::fillRecentMenu);
    fillRecentMenu();

    EditMenu = bar->addMenu(tr("E&dit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    Undo1 = add(EditMenu, QT_TR_NOOP("&Undo"), "Undo1", QT_TR_NOOP("Take back the last change"));
    Undo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    Redo1 =
        add(EditMenu, QT_TR_NOOP("&Redo"), "Redo1", QT_TR_NOOP("Make the change taken back again"));
    Redo1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(Undo1, &QAction::triggered, this, &TSDIAppForm::Undo1Click);
    connect(Redo1, &QAction::triggered, this, &TSDIAppForm::Redo1Click);
    // The items name the step they replay.
    const QUndoStack* stack = FDoc->UndoStack();
    // Each item is enabled only when the stack can replay a step, and names that step; an undo
    // text "Edit cell" gives "&Undo Edit cell".
    auto updateItems = [this, stack] {
        Undo1->setEnabled(stack->canUndo());
        Undo1->setText(stack->canUndo() ? tr("&Undo %1").arg(stack->undoText()) : tr("&Undo"));
        Redo1->setEnabled(stack->canRedo());
        Redo1->setText(stack->canRedo() ? tr("&Redo %1").arg(stack->redoText()) : tr("&Redo"));
    };
    // Both a move through the stack and a change of its clean state bring the items up to date.
    connect(stack, &QUndoStack::indexChanged, this, updateItems);
    connect(stack, &QUndoStack::cleanChanged, this, updateItems);
    updateItems();
}

// Each file gets a numbered access key and its native path, so the first one reads "&1 " followed
// by the path. The path is captured by value for its own action.
void TSDIAppForm::fillRecentMenu() {
    RecentMenu->clear();
    const QStringList files = FFiles->RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* action = RecentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        action->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        connect(action, &QAction::triggered, this, [this, path] { FFiles->OpenFile(path); });
    }
    // An empty list leaves the submenu disabled rather than empty.
    RecentMenu->setEnabled(!files.isEmpty());
}

// NextUndoParts tells which parts of the experiment the next undo would change; replayStep uses
// them to choose the page that shows the change.
void TSDIAppForm::Undo1Click() {
    replayStep(FDoc->NextUndoParts(), true);
}

void TSDIAppForm::Redo1Click() {
    replayStep(FDoc->NextRedoParts(), false);
}

// A zero parts mask means there is no step to replay, and nothing happens.
void TSDIAppForm::replayStep(unsigned parts, bool undo) {
    if (parts == 0) {
        return;
    }
    // An open edit ends first; a value typed there is a step of its own,
    // which the next Undo takes back.
    if (TPage* page = CurrentPage(); page && page->IsEditing()) {
        // Comparing the stack index before and after EndEdit shows whether ending the edit pushed
        // a step. If it did, or if the edit could not end, the replay stops, and the new step
        // becomes the one the next Undo takes back.
        const int index = FDoc->UndoStack()->index();
        if (!page->EndEdit() || FDoc->UndoStack()->index() != index) {
            return;
        }
    }
    const int current = Notebook1->currentIndex();
    // A step of the exercise alone is shown by its panel, on any page.
    int target = TExperimentDoc::PageOfChange(parts);
    if (target < 0) {
        // With no page tied to the step, the step is shown on the current page.
        target = current;
        if (Experiment().Exercise) {
            ExerciseDock->show();
        }
    }
    // The page-change checks run before the replay, so a veto leaves both the page and the
    // experiment as they were.
    if (target != current) {
        // Leaving the page is checked as a page change is (an open edit ends,
        // a negative flow keeps the Data page).
        bool allow = false;
        Notebook1Changing(allow);
        if (!allow) {
            return;
        }
    }
    if (undo) {
        FDoc->UndoStack()->undo();
    } else {
        FDoc->UndoStack()->redo();
    }
    // A step that leaves no stored solution cannot be shown on Results, so the Solve page shows
    // instead.
    if (target == piResults && Experiment().Solutions.Count < 1) {
        target = piSolve;
    }
    // The page is shown directly only when it differs, which avoids preparing the current page
    // again.
    if (target != Notebook1->currentIndex()) {
        ShowPageDirectly(target);
    }
}

// Any index out of range falls back to Welcome, and a page that needs a solution falls back to
// Solve while none is stored. The page is prepared and shown without the change callbacks, and Tag
// records it as the page the next change leaves.
void TSDIAppForm::ShowPageDirectly(int page) {
    if (page < 0 || page >= PageCount) {
        page = piWelcome;
    }
    if (Experiment().Solutions.Count < 1 && PageRule(page).NeedsSolution) {
        page = piSolve;
    }
    SetUpPage(page);
    Notebook1->SetActivePage(page);
    Notebook1->Tag = page;
    updateOutputMenus(page);
}

// The window is titled with the plain name only while there is no file and no change. Otherwise it
// is "title[*] - name", where Qt shows "[*]" as '*' when setWindowModified(true) is set and drops
// it when false is set.
void TSDIAppForm::updateCaption() {
    const QString base = FCreditCaption ? CreditCaption() : QStringLiteral("WinVELMAR");
    const bool modified = FDoc->IsModified();
    if (FFiles->FileName().isEmpty() && !modified) {
        setWindowTitle(base);
    } else {
        setWindowTitle(FFiles->TitleName() + QStringLiteral("[*] - ") + base);
    }
    setWindowModified(modified);
    // Where the desktop shows it (a proxy icon, a tooltip), the whole path.
    setWindowFilePath(FFiles->FileName());
}

// The recovery copy is built from the file handler's snapshot plus the path the experiment was
// last saved as, so a restored copy can name its file again.
void TSDIAppForm::EnableRecovery(const QString& folder) {
    FRecovery = std::make_unique<TRecovery>(*FDoc, folder, [this] {
        kv::TExperimentFile file = FFiles->Snapshot();
        file.SavedAs = FFiles->FileName().toStdString();
        return file;
    });
    // The warning is raised when the copy cannot be kept in the folder, giving the folder and the
    // reason.
    connect(FRecovery.get(), &TRecovery::Unprotected, this, [this](const QString& why) {
        ShowMessageDialog(
            tr("Your unsaved work is not being protected: its recovery copy cannot be kept in "
               "%1 (%2).\r\nShould WinVELMAR not end normally, the changes made since the "
               "experiment was last saved would be lost. Save the experiment to keep them.")
                .arg(QDir::toNativeSeparators(FRecovery->Folder()), why),
            mkWarning, mbOK, 0, this);
    });
}

// Returns true only when a copy was restored. It returns false without recovery, on Cancel, or
// once every copy has been discarded or found unreadable.
bool TSDIAppForm::OfferRecovery() {
    if (!FRecovery) {
        return false;
    }
    // Every copy left behind is offered, the newest first; a copy goes only
    // when it is restored or the student discards it.
    const auto orphans = TRecovery::Orphans(FRecovery->Folder());
    const int count = static_cast<int>(orphans.size());
    for (int i = 0; i < count; ++i) {
        const TRecovery::TOrphan& orphan = orphans[static_cast<std::size_t>(i)];
        // The date as the program's language writes it ("13/12/26 15:44").
        const QLocale locale = ProgramLanguage().isEmpty() ? QLocale() : QLocale(ProgramLanguage());
        const QString kept = locale.toString(orphan.Written, QLocale::ShortFormat);
        // Read first, so that the question names the experiment's file.
        kv::TExperimentFile file;
        std::string error;
        QFile in(orphan.Path);
        // If the file cannot be opened, the JSON is never parsed and error stays empty, so the
        // message below falls back to the file's errorString.
        const bool read = in.open(QIODevice::ReadOnly) &&
                          kv::ExperimentFromJson(in.readAll().toStdString(), file, error);
        const QString which =
            !read ? tr("the experiment")
            : file.SavedAs.empty()
                ? tr("the untitled experiment")
                : tr("the experiment \"%1\"")
                      .arg(QDir::toNativeSeparators(QString::fromStdString(file.SavedAs)));
        // One copy gives a Yes/No question. Several give Yes/No/Cancel, where %n takes the count
        // in its plural form, %1 the date, %2 the copy's position and %3 the experiment.
        const int answer =
            count == 1
                ? ShowMessageDialog(tr("WinVELMAR did not end normally when it last ran.\r\n"
                                       "Restore %2 with the changes you made then "
                                       "(last kept %1)?")
                                        .arg(kept, which),
                                    mkConfirmation, mbYes | mbNo, 0, this)
                : ShowMessageDialog(
                      tr("WinVELMAR did not end normally in %n sessions, which left recovery "
                         "copies of their unsaved work.\r\nRestore %3 as last kept %1 (copy "
                         "%2 of %n)?\r\nYes: restore it (the other copies are kept for the next "
                         "start). No: discard it. Cancel: keep every copy for the next start.",
                         nullptr, count)
                          .arg(kept)
                          .arg(i + 1)
                          .arg(which),
                      mkConfirmation, mbYes | mbNo | mbCancel, 0, this);
        if (answer == mrCancel) { // every copy stays
            return false;
        }
        // Any answer other than Yes or Cancel discards this copy and moves on to the next one.
        if (answer != mrYes) { // No: this copy goes
            TRecovery::Discard(orphan.Path);
            continue;
        }
        // A copy the student chose but that cannot be read is reported, discarded, and the next
        // copy is offered.
        if (!read) {
            ShowMessageDialog(
                tr("The recovery copy cannot be read:\r\n%1")
                    .arg(error.empty() ? in.errorString() : QString::fromStdString(error)),
                mkError, mbOK, 0, this);
            TRecovery::Discard(orphan.Path);
            continue;
        }
        // The restored state counts as modified, so closing asks to save it. The saved file name
        // and page come back, and the page goes through ShowPageDirectly's fallbacks. Copies after
        // this one stay for the next start.
        FDoc->Replace(file.State);
        FDoc->MarkModified();
        FFiles->SetFileName(QString::fromStdString(file.SavedAs));
        ShowPageDirectly(file.Page);
        TRecovery::Discard(orphan.Path);
        return true;
    }
    return false;
}

std::optional<kv::TPageTable> TSDIAppForm::CurrentPageTable() const {
    return CurrentPage()->OutputTable();
}

bool TSDIAppForm::MakeSimTab(kv::TSimTab& T) {
    return FOutput->MakeSimTab(T);
}

void TSDIAppForm::Copy1Click() {
    FOutput->Copy1Click();
}

void TSDIAppForm::Save1Click() {
    FOutput->Save1Click();
}

void TSDIAppForm::File_PrintClick() {
    FOutput->File_PrintClick();
}

void TSDIAppForm::PrintSetupClick() {
    FOutput->PrintSetupClick();
}

// FormCreate sets the window up in numbered steps: font, metrics, size and position, then the
// fonts that depend on the metrics.
void TSDIAppForm::FormCreate() {
    // 1. The Welcome page first.
    Notebook1->SetActivePage(piWelcome);
    Notebook1->Tag = piWelcome;
    // 2. The window font is two points above the default screen font.
    const int size = DefaultFontSize() + 2;
    // 3. The introduction.
    WelcomeMemo->clear();
    for (const QString& line : TWelcomePage::WelcomeLines()) {
        WelcomeMemo->appendPlainText(line);
    }
    WelcomeMemo->moveCursor(QTextCursor::Start);
    // 4. Caption with the credit.
    updateCaption();
    // 5.-6. The screen font for the whole window; the menus keep the system's.
    FContext.ScreenFontName = DefaultFontName();
    QFont font(FContext.ScreenFontName);
    font.setPointSize(size);
    setFont(font);
    menuBar()->setFont(QApplication::font("QMenuBar"));
    // 7.-8. Layout metrics.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    FContext.Metrics = ComputeLayoutMetrics(size, dpi);
    // m refers to FContext.Metrics itself, so the width raised below is the one resize and
    // fitToScreen read.
    const TLayoutMetrics& m = FContext.Metrics;
    // 9. Status line.
    StatusBar->setFixedHeight(m.StatusBarHeight);
    QFont statusFont = StatusBar->font();
    ApplyScreenFont(statusFont, m.StatusFontHeight);
    StatusBar->setFont(statusFont);
    // 10. Size and centre: never larger than the screen's work area, with
    // the frame the desktop is expected to give the window (checked again
    // once it has one). The window is wide enough for every tab's caption
    // too, where a language's words are longer than English's.
    const int tabsWidth = Notebook1->Tabs()->sizeHint().width() +
                          2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    FContext.Metrics.WindowWidth = std::max(m.WindowWidth, tabsWidth);
    resize(m.WindowWidth, m.WindowHeight);
    // The fit uses the expected frame for now; FormActivate repeats it with the real frame on the
    // first activation.
    if (screen) {
        fitToScreen(ExpectedFrameWidths());
    }
    // The Solve page is laid out with the gap of an activated window also
    // when it is prepared before the window is first activated (a message
    // box at start takes the activation).
    LayoutGap = 20;
    // 11. The introduction's font.
    QFont memoFont = WelcomeMemo->font();
    ApplyScreenFont(memoFont, m.BaseHeight);
    WelcomeMemo->setFont(memoFont);
}

// The widths are given as left, top, right, bottom, so a title bar of 20 pixels gives {4, 24, 4,
// 4}.
TFrameWidths TSDIAppForm::ExpectedFrameWidths() const {
    // A title bar about as high as the style's, and thin borders.
    const int border = 4;
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return {border, title + border, border, border};
}

// A maximised or full-screen window keeps its geometry. PlaceWindow returns the inner rectangle,
// and move positions the frame, so the frame's left and top are subtracted; with frame {4, 24, 4,
// 4} and placed at (100, 124), the window moves to (96, 100).
void TSDIAppForm::fitToScreen(const TFrameWidths& frame) {
    const QScreen* screen = this->screen();
    if (!screen || isMaximized() || isFullScreen()) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const TLayoutMetrics& m = FContext.Metrics;
    const TWindowRect placed = PlaceWindow(m.WindowWidth, m.WindowHeight, frame,
                                           {area.x(), area.y(), area.width(), area.height()});
    resize(placed.Width, placed.Height);
    move(placed.Left - frame.Left, placed.Top - frame.Top);
}

void TSDIAppForm::FormActivate() {
    // Once the desktop has framed the window, its frame is known: a window
    // that does not fit the work area with it is fitted again.
    if (!FFittedWithFrame) {
        // The flag is set first, so the refit runs only on the first activation.
        FFittedWithFrame = true;
        const QRect frame = frameGeometry();
        const QRect inner = geometry();
        const QScreen* screen = this->screen();
        if (screen && !screen->availableGeometry().contains(frame)) {
            // The real frame widths are taken from the difference between the frame and the inner
            // geometry, in the same left, top, right, bottom order as ExpectedFrameWidths.
            fitToScreen({inner.left() - frame.left(), inner.top() - frame.top(),
                         frame.right() - inner.right(), frame.bottom() - inner.bottom()});
        }
    }
    // Every activation records the width the Solve page lays out against.
    LayoutWidth = width();
    LayoutGap = 20;
}

bool TSDIAppForm::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::StatusTip:
        // Status tips go to the status label, and returning true keeps QMainWindow's own status
        // bar handling from running.
        ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    case QEvent::WindowActivate:
        // FormActivate runs first, and the activation then goes on to QMainWindow as usual.
        FormActivate();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

const kv::TExperiment& TSDIAppForm::Experiment() const {
    return FDoc->Experiment();
}

kv::TExperiment& TSDIAppForm::MutableExperiment() {
    return FDoc->MutableExperiment();
}

// Any index outside the pages gives null.
TPage* TSDIAppForm::Page(int index) const {
    return index >= 0 && index < PageCount ? FPages[static_cast<std::size_t>(index)] : nullptr;
}

TPage* TSDIAppForm::CurrentPage() const {
    return Page(Notebook1->currentIndex());
}

int TSDIAppForm::PreviousPageIndex() const {
    return Notebook1->Tag;
}

// The Welcome page (index 0) and any index out of range never count as prepared.
bool TSDIAppForm::PagePrepared(int page) const {
    return page >= 1 && page < PageCount && Page(page)->Prepared();
}

QString TSDIAppForm::StatusText() const {
    return StatusBar->text();
}

void TSDIAppForm::SetStatusText(const QString& text) {
    StatusBar->setText(text);
}

// Welcome and indexes out of range are not prepared. Pages that need the data grid get the Data
// page set up before themselves.
void TSDIAppForm::SetUpPage(int page) {
    if (page < 1 || page >= PageCount) {
        return;
    }
    if (PageRule(page).NeedsDataGrid) {
        tabData->SetUp();
    }
    Page(page)->SetUp();
}

// Only the first unprepared page is set up on each call, so each idle tick stays short. Once every
// page from 1 on is prepared, the timer stops.
void TSDIAppForm::AppIdle(bool& done) {
    for (int p = 1; p < PageCount; ++p) {
        if (!PagePrepared(p)) {
            SetUpPage(p);
            break;
        }
    }
    done = true;
    bool all = true;
    for (int p = 1; p < PageCount; ++p) {
        all = all && PagePrepared(p);
    }
    if (all && FIdleTimer) {
        FIdleTimer->stop();
    }
}

void TSDIAppForm::ShowHint(const QString& hint) {
    SetStatusText(QStringLiteral("  ") + hint);
}

// Tag records the page being left and the credit caption goes, before any check can keep the page.
// allow stays false unless the negative-flow, open-edit and tableau checks all pass.
void TSDIAppForm::Notebook1Changing(bool& allow) {
    Notebook1->Tag = Notebook1->currentIndex();
    FCreditCaption = false;
    updateCaption();
    allow = false;
    const int current = Notebook1->currentIndex();
    if (current == piData && NegativeDataFlag()) {
        // Help context 301 goes with the dialog's Help button.
        ShowMessageDialog(tr(NegativeFlowWarning), mkError, mbOK | mbHelp, 301);
        SetStatusText(tr(" Fix negative flow before proceeding"));
        return;
    }
    if (TPage* page = CurrentPage(); page && page->IsEditing()) {
        // The first attempt ends the edit and stays; the next one leaves.
        Beep();
        SetStatusText(tr(EditingComplete));
        Beep();
        // The edit ends but the page stays, so the student confirms by trying again.
        page->EndEdit();
        return;
    }
    if (current == piData) {
        try {
            // The tableau is rebuilt from the data only when the Data page is left, so the Tableau
            // page and later pages see the edited flows.
            FDoc->RebuildTableau();
        } catch (...) {
            // A database the tableau cannot be built from (a zero divisor) is
            // reported, and the Data page stays.
            HandleAppException(this, std::current_exception());
            return;
        }
    }
    allow = true;
    // A successful change shows the page control's status tip.
    SetStatusText(QStringLiteral("  ") + Notebook1->statusTip());
}

// The new page is already current. Tag still holds the page that Notebook1Changing recorded, so a
// refused page goes back there.
void TSDIAppForm::Notebook1Change() {
    const int page = Notebook1->currentIndex();
    if (Experiment().Solutions.Count < 1 && PageRule(page).NeedsSolution) {
        Beep();
        SetStatusText(tr(" You must solve the model before seeing that page"));
        Beep();
        Notebook1->SetActivePage(Notebook1->Tag);
        return;
    }
    if (!PagePrepared(page)) {
        SetUpPage(page);
    }
    // Tag moves to the new page only after it has been accepted and prepared.
    updateOutputMenus(page);
    Notebook1->Tag = page;
}

void TSDIAppForm::SolutionStored() {
    // The Results page, with the new solution's column, shown by the program
    // (the page-change steps do not run); the menus follow the page, whose
    // table may be printed, saved and copied.
    ShowPageDirectly(piResults);
}

// Print, Save and Copy are enabled only on pages whose rule has a table.
void TSDIAppForm::updateOutputMenus(int page) {
    const bool table = page >= 0 && page < PageCount && PageRule(page).HasTable;
    // The Print submenu is enabled through its widget: a QMenu re-enables its
    // menu action whenever the widget is re-enabled (as it is when the window
    // leaves the busy state), unless the widget itself was disabled.
    PrintMenu->setEnabled(table);
    for (QAction* action : {Print1, Copy1, Save1}) {
        action->setEnabled(table);
    }
}

// The wait cursor is pushed once however often busy is set, so one restore clears it. Repainting
// and processing events show the message before the window is disabled for the work.
void TSDIAppForm::Waiting(bool on) {
    if (on) {
        SetStatusText(tr("  WORKING - PLEASE WAIT A MOMENT.... "));
        if (!FBusyCursor) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            FBusyCursor = true;
        }
        StatusBar->repaint();
        QCoreApplication::processEvents();
        setEnabled(false);
    } else {
        // The window is enabled before the cursor is restored and the status line is cleared.
        setEnabled(true);
        if (FBusyCursor) {
            QApplication::restoreOverrideCursor();
            FBusyCursor = false;
        }
        SetStatusText(QStringLiteral(" "));
    }
}

void TSDIAppForm::ExitItemClick() {
    close();
}

void TSDIAppForm::closeEvent(QCloseEvent* event) {
    // FormCloseQuery: unsaved changes are the one question (none when the
    // program is asked to end from outside: the recovery copy keeps them);
    // then the Welcome page shows and the window closes.
    const bool bySignal = EndingBySignal();
    // Only a close that is not driven by a signal asks about saving, and a refused save keeps the
    // window open.
    if (!bySignal && !FFiles->MaybeSave()) {
        event->ignore();
        return;
    }
    Notebook1->SetActivePage(piWelcome);
    event->accept();
    // The window state, which includes the exercise dock's place, is saved for buildExercise's
    // restoreState.
    ProgramSettings()->setValue(QString::fromLatin1(WindowStateKey), saveState());
    if (FRecovery) {
        // A signal-driven end writes the recovery copy now so that it outlives the program. A
        // normal close finishes the recovery instead.
        if (bySignal) {
            FRecovery->WriteNow();
        } else {
            FRecovery->Finish();
        }
    }
    FormClose();
}

void TSDIAppForm::FormClose() {
    HelpSelector::CloseAll();
}

// The cell's row and column are not needed: the whole grid is redrawn.
void TSDIAppForm::BaseDataTableDoneEdit(int, int) {
    tabData->Grid()->Redraw();
}

void TSDIAppForm::HelpContentsClick() {
    HelpSelector::ShowContents();
}

void TSDIAppForm::CurrentScreen1Click() {
    // The help topic is the one of the page shown now.
    HelpSelector::ShowTopic(PageRule(Notebook1->currentIndex()).HelpContext);
}

void TSDIAppForm::PDFBookChapter1Click() {
    OpenDocument(BookChapterFile, this);
}

void TSDIAppForm::PDFEquations1Click() {
    OpenDocument(EquationsFile, this);
}

void TSDIAppForm::PDFVariables1Click() {
    OpenDocument(VariablesFile, this);
}

void TSDIAppForm::AboutQt1Click() {
    QMessageBox::aboutQt(this);
}

void TSDIAppForm::About1Click() {
    ShowAboutBox(QApplication::windowIcon(), QStringLiteral("WinVELMAR"), 2.0, 0);
}

// Exercises -------------------------------------------------------------------

void TSDIAppForm::buildExercise() {
    // The panel scrolls only vertically inside a dock on the left or right, and stays hidden until
    // exerciseChanged finds an exercise.
    ExercisePanel = new TExercisePanel(*FDoc);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ExerciseScroll"));
    scroll->setAccessibleName(tr("Exercise"));
    scroll->setWidget(ExercisePanel);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    ExerciseDock = new QDockWidget(tr("Exercise"), this);
    ExerciseDock->setObjectName(QStringLiteral("ExerciseDock"));
    ExerciseDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    ExerciseDock->setWidget(scroll);
    // The panel is read beside the pages in the desktop's font, not in the
    // pages' larger screen font.
    ExerciseDock->setFont(QApplication::font());
    addDockWidget(Qt::RightDockWidgetArea, ExerciseDock);
    ExerciseDock->hide();
    // The panel talks to the window only through these callbacks: status text, and the explanation
    // behind a mark.
    ExercisePanel->ShowStatus = [this](const QString& text) { SetStatusText(text); };
    ExercisePanel->ShowWhy = [this](const kv::TMarking& marking, const kv::TQuestion& q) {
        ShowExerciseWhy(marking, q);
    };

    ExerciseMenu = menuBar()->addMenu(tr("Exe&rcise"));
    ExerciseMenu->setObjectName(QStringLiteral("ExerciseMenu"));
    ExerciseMenu->menuAction()->setStatusTip(
        tr("Pose questions about the experiment, and answer them"));
    EditExercise1 = ExerciseMenu->addAction(tr("&Edit Exercise..."));
    EditExercise1->setObjectName(QStringLiteral("EditExercise1"));
    EditExercise1->setStatusTip(
        tr("Write the exercise: its title, instructions, method, locks and questions"));
    SaveAsExercise1 = ExerciseMenu->addAction(tr("Save as E&xercise..."));
    SaveAsExercise1->setObjectName(QStringLiteral("SaveAsExercise1"));
    SaveAsExercise1->setStatusTip(
        tr("Save the exercise to hand out, without solutions and answers"));
    RemoveExercise1 = ExerciseMenu->addAction(tr("&Remove Exercise"));
    RemoveExercise1->setObjectName(QStringLiteral("RemoveExercise1"));
    RemoveExercise1->setStatusTip(tr("Make the experiment a plain experiment again"));
    ExerciseMenu->addSeparator();
    // The dock's own toggle action is used, so its check mark follows the dock's visibility.
    ExercisePanel1 = ExerciseDock->toggleViewAction();
    ExercisePanel1->setText(tr("Exercise &Panel"));
    ExercisePanel1->setObjectName(QStringLiteral("ExercisePanel1"));
    ExercisePanel1->setStatusTip(tr("Show or hide the exercise beside the pages"));
    ExerciseMenu->addAction(ExercisePanel1);
    connect(EditExercise1, &QAction::triggered, this, &TSDIAppForm::EditExercise1Click);
    connect(SaveAsExercise1, &QAction::triggered, FFiles, &TExperimentFiles::SaveAsExercise);
    connect(RemoveExercise1, &QAction::triggered, this, &TSDIAppForm::RemoveExercise1Click);

    connect(FDoc, &TExperimentDoc::EditLocked, this,
            [this](unsigned parts) { SetStatusText(LockedText(parts)); });
    // Any change of the exercise part runs exerciseChanged, whether it comes from editing, undo or
    // a file.
    FDoc->OnChange(this, kv::chExercise, [this] { exerciseChanged(); });
    // The panel where the student left it last time.
    restoreState(ProgramSettings()->value(QString::fromLatin1(WindowStateKey)).toByteArray());
    // Starting from false means an exercise already present shows the panel and grows the window.
    FHadExercise = false;
    exerciseChanged();
}

// The exercise menu items follow whether there is an exercise. The dock shows and the window grows
// only when an exercise appears where there was none, and the dock hides when the exercise goes.
void TSDIAppForm::exerciseChanged() {
    const bool has = Experiment().Exercise.has_value();
    SaveAsExercise1->setEnabled(has);
    RemoveExercise1->setEnabled(has);
    ExercisePanel1->setEnabled(has);
    // Wide enough for the panel's widest row and its scroll bar.
    auto* scroll = static_cast<QScrollArea*>(ExerciseDock->widget());
    // An average character width of 7 gives 196 pixels; with a 15-pixel scroll bar and 2 more,
    // that makes 213, unless the panel's minimum hint is wider.
    const int panelWidth = std::max(ExercisePanel->minimumSizeHint().width(),
                                    28 * ExercisePanel->fontMetrics().averageCharWidth()) +
                           scroll->verticalScrollBar()->sizeHint().width() + 2;
    ExerciseDock->setMinimumWidth(panelWidth);
    if (has && !FHadExercise) {
        const bool wasShown = ExerciseDock->isVisible();
        ExerciseDock->show();
        ExerciseDock->raise();
        // The window grows by the panel where the screen has room, so that
        // the pages keep their width.
        const QScreen* screen = this->screen();
        // The window grows only when the dock was hidden and sits docked in a normal window.
        if (!wasShown && !ExerciseDock->isFloating() && !isMaximized() && !isFullScreen() &&
            screen) {
            const QRect area = screen->availableGeometry();
            // frame is the combined width of the left and right borders.
            const int frame = frameGeometry().width() - width();
            // The new inner width is capped so that inner width plus borders fits the work area.
            const int grown = std::min(width() + panelWidth, area.width() - frame);
            if (grown > width()) {
                // x() is the frame's left edge, kept so that the grown frame ends inside the area;
                // with an area from 0 to 1919, grown 1200 and frame 8, the left edge is at most
                // 712.
                const int left = std::clamp(x(), area.left(), area.right() + 1 - grown - frame);
                // setGeometry takes the inner rectangle, so the left border (geometry().x() - x())
                // is added back.
                setGeometry(left + (geometry().x() - x()), geometry().y(), grown, height());
            }
        }
    } else if (!has) {
        ExerciseDock->hide();
    }
    FHadExercise = has;
}

// The dialog starts from the current exercise, and only an accepted dialog replaces it and shows
// the panel.
void TSDIAppForm::EditExercise1Click() {
    TExerciseDialog dialog(Experiment().Exercise, SolutionMethod, this);
    if (dialog.exec() == QDialog::Accepted) {
        FDoc->SetExercise(dialog.Exercise());
        ExerciseDock->show();
    }
}

void TSDIAppForm::RemoveExercise1Click() {
    FDoc->SetExercise(std::nullopt);
}

// The first locked part found in this order names the message: base data, then closure; every
// other mask gives the shocks text.
QString TSDIAppForm::LockedText(unsigned parts) {
    if (parts & kv::chBaseData) {
        return tr(" The exercise locks the database: its cells cannot be changed.");
    }
    if (parts & kv::chClosure) {
        return tr(" The exercise locks the closure: no variables can be exchanged.");
    }
    return tr(" The exercise locks the shocks: they cannot be changed.");
}

void TSDIAppForm::ShowExerciseWhy(const kv::TMarking& marking, const kv::TQuestion& question) {
    const kv::TExperiment& e = Experiment();
    // A copy of the store, so replacing it below leaves the experiment untouched.
    kv::TSolutionStore store = e.Solutions;
    int k = marking.StoredSolution;
    // A missing stored solution, or one without a decomposition, is replaced by a one-solution
    // store of the marked solution, titled "Exercise".
    if (k < 1 || k > store.Count || !store.Items(k).Decomposition) {
        store = kv::TSolutionStore{};
        store.Items(1) = marking.Solution;
        store.Items(1).Soltitle = tr("Exercise").toStdString();
        store.Count = 1;
        store.SimCount = 1;
        k = 1;
    }
    // A largest-contribution question shows solution k's decomposition table; every other kind
    // opens the equations of the question's variable in solution k.
    if (question.Kind == kv::TQuestionKind::LargestContribution) {
        TTableDialog dialog(kv::DecompositionTable(store.Items(k)), DecompositionHelpContext,
                            *FOutput, FContext, this);
        dialog.exec();
        return;
    }
    TEquationsDialog dialog(store, e.Tableau, {question.Var, 0, k}, *FOutput, FContext, this);
    dialog.exec();
}
