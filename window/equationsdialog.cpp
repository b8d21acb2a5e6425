/*
 * Builds a window that explains a result through its equations: those of one variable in a stored
 * solution, or a single equation with the Tableau page's coefficients alone. The constructor lays
 * out a summary sentence, the solution and coefficient-set choices with a Back button, and a label
 * for the current row's equation above the inherited grid, then calls rebuild. rebuild gets the
 * basis of FRequest.Solution, which is the tableau's for 0 or is computed once per solution into
 * FBases. It turns that basis into a table whose rows are kept in FRows, then refreshes the
 * summary and the equation label. FollowRow pushes the current request and row onto FHistory
 * before showing a term's variable, and GoBack pops them; the model holds pointers to the member
 * cell styles until the destructor clears them.
 */
#include "equationsdialog.h"

#include "celltext.h"
#include "equationsource.h"
#include "equationtext.h"
#include "grid.h"
#include "helpcontext.h"
#include "vkdebuginfo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace {

QString Name(kv::Variable v) {
    return QString::fromStdString(kv::VarName(v));
}

// Three decimals, the precision that Negligible's threshold is set against.
QString Number(double value) {
    return kv::FormatReal(value, 0, 3);
}

// A value with its unit: per cent, except delB, a change in money.
QString Value(kv::Variable v, double value) {
    // A price change of 2.5 reads with a per-cent sign, while delB's 2.5 reads without one.
    return v == kv::DelB ? Number(value) : Number(value) + QStringLiteral(" %");
}

// Shown with three decimals, a change below half a thousandth is none.
bool Negligible(double value) {
    // Strict comparison: 0.0004 is negligible and shown as no change, while 0.0005 counts as a
    // change.
    return std::abs(value) < 0.0005;
}

} // namespace

// The tableau's basis is built here because request Solution 0 always uses it; bases of stored
// solutions are built lazily by basis() on first use.
TEquationsDialog::TEquationsDialog(const kv::TSolutionStore& solutions,
                                   const kv::Tableau_Real& tableau,
                                   const TEquationsRequest& request, TOutputCommands& output,
                                   const TPageContext& context, QWidget* parent)
    : TTableDialog(kv::TPageTable{}, EquationsHelpContext, output, context, parent),
      FSolutions(solutions),
      FTableau(std::make_shared<const kv::TEquationBasis>(kv::CoefficientBasis(tableau))),
      FRequest(request) {
    setObjectName(QStringLiteral("EquationsDialog"));
    TGrid* grid = Grid();
    grid->setAccessibleName(tr("Equations"));
    grid->setAccessibleDescription(
        tr("Each equation and its terms; Enter on a term shows its variable's equations"));
    grid->setStatusTip(tr("Click a term's variable, or press Enter on its row, to see its "
                          "equations"));
    grid->installEventFilter(this);

    // The cell styles of the rows: a term's variable is a link (underlined,
    // not only coloured), an equation's heading bold, the formulas plain text
    // on the left.
    const TLayoutMetrics& m = Context().Metrics;
    FText = TCellStyle{};
    FText.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // With BaseHeight 18 the margin is 6 pixels; any BaseHeight below 6 still gives the floor of
    // 2.
    FText.Margin = std::max(2, m.BaseHeight / 3); // clear of the numbers on the left
    Context().ApplyScreenFont(FText.Font, m.BaseHeight);
    FLink = FText;
    FLink.Font.setUnderline(true);
    FLink.TextColor = palette().color(QPalette::Link);
    FSection = FText;
    FSection.Font.setBold(true);
    // The model keeps pointers to these member styles, so the destructor must clear them before
    // the members are destroyed.
    Model()->SetRoleStyle(kv::TCellRole::Link, &FLink);
    Model()->SetRoleStyle(kv::TCellRole::Section, &FSection);
    Model()->SetRoleStyle(kv::TCellRole::Name, &FText);

    // Top to bottom: what moved the variable, the choices, the equation of
    // the current row, the grid.
    FSummary = new QLabel(this);
    FSummary->setObjectName(QStringLiteral("EquationsSummary"));
    FSummary->setWordWrap(true);
    FSummary->setTextFormat(Qt::PlainText);
    FSummary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FSummary->setAccessibleName(tr("What moved it"));

    FSolutionBox = new QComboBox(this);
    FSolutionBox->setObjectName(QStringLiteral("SolutionBox"));
    FSolutionBox->setAccessibleName(tr("Values of the solution"));
    // Item k carries solution number k at index k - 1; the constructor's setCurrentIndex and
    // GoBack's findData both rely on that mapping.
    for (int k = 1; k <= FSolutions.Count; ++k) {
        FSolutionBox->addItem(solutionTitle(k), k);
    }
    // With no stored solution, one disabled item with data 0 stands for coefficients alone,
    // matching FRequest.Solution 0.
    if (FSolutions.Count == 0) {
        FSolutionBox->addItem(tr("none (coefficients of the Tableau page)"), 0);
        FSolutionBox->setEnabled(false);
    }
    auto* solutionLabel = new QLabel(tr("&Values of:"), this);
    solutionLabel->setBuddy(FSolutionBox);

    FSetBox = new QComboBox(this);
    FSetBox->setObjectName(QStringLiteral("CoefficientBox"));
    FSetBox->setAccessibleName(tr("Coefficients"));
    FSetBox->addItem(tr("Initial database"), kv::csInitial);
    FSetBox->addItem(tr("Updated database"), kv::csUpdated);
    FSetBox->addItem(tr("Average of the two"), kv::csAverage);
    auto* setLabel = new QLabel(tr("C&oefficients of:"), this);
    setLabel->setBuddy(FSetBox);

    FBack = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), tr("&Back"), this);
    FBack->setObjectName(QStringLiteral("BackButton"));
    FBack->setAccessibleName(tr("Back"));
    FBack->setToolTip(tr("Back to the equations shown before (Alt+Left)"));
    FBack->setAutoDefault(false);
    auto* backKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(backKey, &QShortcut::activated, this, &TEquationsDialog::GoBack);
    connect(FBack, &QPushButton::clicked, this, &TEquationsDialog::GoBack);

    auto* choices = new QHBoxLayout;
    choices->addWidget(solutionLabel);
    choices->addWidget(FSolutionBox);
    choices->addSpacing(m.BaseHeight);
    choices->addWidget(setLabel);
    choices->addWidget(FSetBox);
    choices->addStretch();
    choices->addWidget(FBack);

    FEquation = new QLabel(this);
    FEquation->setObjectName(QStringLiteral("EquationText"));
    FEquation->setWordWrap(true);
    FEquation->setTextFormat(Qt::RichText);
    FEquation->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FEquation->setAccessibleName(tr("The equation in symbols and in words"));
    FEquation->setFrameShape(QFrame::StyledPanel);
    FEquation->setMargin(m.BaseHeight / 4);

    ContentLayout()->insertWidget(0, FSummary);
    ContentLayout()->insertLayout(1, choices);
    ContentLayout()->insertWidget(2, FEquation);

    if (FRequest.Solution >= 1 && FRequest.Solution <= FSolutions.Count) {
        FSolutionBox->setCurrentIndex(FRequest.Solution - 1);
    } else {
        // A solution number outside 1..Count falls back to 0, the Tableau page's coefficients.
        FRequest.Solution = 0;
    }
    // Connected only after the initial selection, so setting the box above does not rebuild before
    // the layout is complete.
    connect(FSolutionBox, &QComboBox::currentIndexChanged, this, [this] {
        FRequest.Solution = FSolutionBox->currentData().toInt();
        rebuild();
    });
    connect(FSetBox, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
    connect(grid, &TGrid::LockedCellClick, this, [this](int r, int c) {
        // Only column 0, the name column, follows a term; clicks on the number columns do nothing
        // here.
        if (c == 0) {
            FollowRow(r);
        }
    });
    // Keeps the equation label in step with whichever row becomes current, by mouse or keyboard.
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { showEquationOfRow(Grid()->ActiveRow()); });

    setTabOrder(grid, FSummary);
    setTabOrder(FSummary, FSolutionBox);
    setTabOrder(FSolutionBox, FSetBox);
    setTabOrder(FSetBox, FBack);
    setTabOrder(FBack, FEquation);

    // rebuild must run first: fitToScreen measures the column widths that rebuild sets.
    rebuild();
    fitToScreen();
    grid->setFocus();
}

TEquationsDialog::~TEquationsDialog() {
    // The grid may still ask for its cells' styles while the window closes.
    Model()->SetRoleStyle(kv::TCellRole::Link, nullptr);
    Model()->SetRoleStyle(kv::TCellRole::Section, nullptr);
    Model()->SetRoleStyle(kv::TCellRole::Name, nullptr);
}

kv::TCoefficientSet TEquationsDialog::CoefficientSet() const {
    return static_cast<kv::TCoefficientSet>(FSetBox->currentData().toInt());
}

QString TEquationsDialog::solutionTitle(int k) const {
    return QString::fromStdString(FSolutions.Items(k).Soltitle).trimmed();
}

// The operator[] lookup creates an empty entry on first use. If SolutionBasis throws, the entry
// stays empty, so the next call tries again. The error is reported, and a nullptr makes rebuild
// leave the window as it was.
const kv::TEquationBasis* TEquationsDialog::basis(int k) {
    if (k == 0) {
        return FTableau.get();
    }
    auto& cached = FBases[k];
    if (!cached) {
        // Solving the solution again for its updated database takes at most
        // a few milliseconds: no busy state.
        try {
            cached =
                std::make_shared<const kv::TEquationBasis>(kv::SolutionBasis(FSolutions.Items(k)));
        } catch (...) {
            HandleAppException(this, std::current_exception());
            return nullptr;
        }
    }
    return cached.get();
}

QString TEquationsDialog::printTitle() const {
    // A nonzero Var means the variable's equations; otherwise the request names the single
    // equation Eq.
    const QString what = FRequest.Var != 0 ? tr("Equations of %1").arg(Name(FRequest.Var))
                                           : tr("Equation %1").arg(FRequest.Eq);
    // Coefficients alone have no choice of set, so the title names none.
    if (FRequest.Solution == 0) {
        //: A window's title: "Equations of x(11)4 (coefficients of the Tableau page)".
        return tr("%1 (coefficients of the Tableau page)").arg(what);
    }
    QString set;
    switch (CoefficientSet()) {
    case kv::csInitial:
        set = tr("initial coefficients");
        break;
    case kv::csUpdated:
        set = tr("updated coefficients");
        break;
    case kv::csAverage:
        set = tr("average coefficients");
        break;
    }
    //: A window's title: "Equations of x(11)4 in Sim 1 (initial coefficients)".
    return tr("%1 in %2 (%3)").arg(what, solutionTitle(FRequest.Solution), set);
}

// r is a 1-based grid row; any value outside the rows gives the default current row.
void TEquationsDialog::rebuild(int r) {
    const kv::TEquationBasis* b = basis(FRequest.Solution);
    if (!b) {
        return;
    }
    // Coefficients alone have one set, and so has a solution whose updated
    // database is not known.
    if (!b->HasUpdated && CoefficientSet() != kv::csInitial) {
        const QSignalBlocker block(FSetBox);
        FSetBox->setCurrentIndex(FSetBox->findData(kv::csInitial));
    }
    FSetBox->setEnabled(b->HasUpdated);
    // A solution with values but no updated database gets the explanation; coefficients alone,
    // which have no values, get the general description.
    FSetBox->setToolTip(b->HasValues && !b->HasUpdated
                            ? tr("This solution does not solve again from its inputs, so the "
                                 "database it ended with is not known")
                            : tr("The coefficients of the database the solution started from, "
                                 "of the database it ended with, or the mean of the two"));
    kv::TEquationsView view;
    view.For = FRequest.Var;
    view.Set = CoefficientSet();
    view.HasValues = b->HasValues;
    // With Var 0 the single equation's terms are wrapped as one TVariableEquation, so
    // EquationsTable handles both kinds of request alike.
    if (FRequest.Var != 0) {
        view.Equations = kv::ExplainVariable(*b, FRequest.Var);
    } else {
        kv::TVariableEquation e;
        e.Terms = kv::EquationTerms(*b, FRequest.Eq);
        view.Equations.push_back(std::move(e));
    }
    view.Title = printTitle();
    kv::TEquationsTable table = kv::EquationsTable(view);
    // FRows is taken before SetTable so that grid row r maps to FRows[r - 1] once the grid shows
    // the new table.
    FRows = std::move(table.Rows);
    SetTable(table.Table);
    const TLayoutMetrics& m = Context().Metrics;
    Grid()->SetColWidth(0, NameColumnUnits * m.ColUnit);
    for (int c = 1; c < table.Table.Cols; ++c) {
        Grid()->SetColWidth(c, NumberColumnUnits * m.ColUnit);
    }
    FSummary->setText(summary(view));
    FBack->setEnabled(!FHistory.empty());
    // The first term of the first equation is the current cell, unless
    // another row is asked for.
    const int rows = static_cast<int>(FRows.size());
    // With r 0 and five rows the current row is 2; with one row it is 1; with no rows it is 0, and
    // showEquationOfRow then clears the label.
    Grid()->SetActiveCell(r >= 1 && r <= rows ? r : std::min(2, rows), 1);
    showEquationOfRow(Grid()->ActiveRow());
}

QString TEquationsDialog::summary(const kv::TEquationsView& view) const {
    // Index into the per-set arrays (Coefficient, Term, Residual, Solved) for the chosen
    // coefficient set.
    const std::size_t set = static_cast<std::size_t>(view.Set);
    if (view.Equations.empty()) {
        return {};
    }
    const kv::TVariableEquation& first = view.Equations.front();
    const kv::Equation eq = first.Terms.Eq;
    const QString eqTitle = QString::fromStdString(kv::EquationDocOf(eq).Title);
    // A single equation: the term placed first by TermsBySize is reported as the largest.
    if (view.For == 0) {
        const std::vector<kv::TEquationTerm> terms = kv::TermsBySize(first.Terms, view.Set);
        if (terms.empty()) {
            return {};
        }
        const kv::TEquationTerm& top = terms.front();
        if (!view.HasValues) {
            return tr("Equation %1 (%2) with the coefficients of the Tableau page; the largest "
                      "coefficient is that of %3 (%4).")
                .arg(QString::number(eq), eqTitle, Name(top.Var), Number(top.Coefficient[set]));
        }
        return tr("Equation %1 (%2) with the values of %3: its terms add up to the residual %4; "
                  "the largest is that of %5 (%6 × %7 = %8).")
            .arg(QString::number(eq), eqTitle, solutionTitle(FRequest.Solution),
                 Number(first.Terms.Residual[set]), Name(top.Var), Number(top.Coefficient[set]),
                 Value(top.Var, top.Value), Number(top.Term[set]));
    }
    const kv::Variable v = view.For;
    const QString name = Name(v);
    if (!view.HasValues) {
        return tr("The equations in which %1 appears, with the coefficients of the Tableau page. "
                  "Solve an experiment to see how much each term moves it.")
            .arg(name);
    }
    const QString title = solutionTitle(FRequest.Solution);
    const kv::TSolution& sol = FSolutions.Items(FRequest.Solution);
    // The sentence uses only the first equation of the view and its solution for the chosen set.
    const kv::TSolvedEquation& s = first.Solved[set];
    const double value = sol.SolValue(v);
    // An exogenous variable's value is its shock, so no equation is said to have moved it.
    if (!sol.SolEndo(v)) {
        return tr("%1 is exogenous in %2: its value %3 is the shock given to it, not a result of "
                  "the equations, which show how it moves the other variables.")
            .arg(name, title, Value(v, value));
    }
    if (!s.Solvable || s.Parts.empty()) {
        return tr("%1 changed by %2 in %3; with these coefficients equation %4 (%5) does not give "
                  "it, as its coefficient there is 0.")
            .arg(name, Value(v, value), title, QString::number(eq), eqTitle);
    }
    // The front part of the solved equation is reported as the main channel.
    const kv::TSolvedPart& top = s.Parts.front();
    QString text;
    if (Negligible(value)) {
        text = tr("%1 did not change in %2 (equation %3, %4).")
                   .arg(name, title, QString::number(eq), eqTitle);
    } else {
        //: "x(11)4 rose 7.666 % in Sim 1, mainly through p*(11) (-3.833 % × -2.000 = 7.666)
        //: by equation 5, Export demand for good 1."
        text = (value > 0 ? tr("%1 rose %2 in %3, mainly through %4 (%5 × %6 = %7) by equation "
                               "%8, %9.")
                          : tr("%1 fell %2 in %3, mainly through %4 (%5 × %6 = %7) by equation "
                               "%8, %9."))
                   .arg(name, Value(v, std::abs(value)), title, Name(top.Var),
                        Value(top.Var, top.Value), Number(top.Coefficient), Number(top.Part),
                        QString::number(eq), eqTitle);
    }
    // The residual sentence is appended only when it would show as nonzero at three decimals.
    if (!Negligible(s.ResidualPart)) {
        text += QLatin1Char(' ') + tr("With these coefficients the linear equation misses %1 of "
                                      "it (the residual).")
                                       .arg(Number(s.ResidualPart));
    }
    return text;
}

// The label uses rich text, so every inserted text is HTML-escaped and names containing < or &
// display literally. A row outside FRows clears the label.
void TEquationsDialog::showEquationOfRow(int r) {
    if (r < 1 || r > static_cast<int>(FRows.size())) {
        FEquation->clear();
        return;
    }
    const kv::Equation eq = FRows[static_cast<std::size_t>(r - 1)].Eq;
    const kv::TEquationDoc& doc = kv::EquationDocOf(eq);
    // For a variable the equation is written solved for it; a single equation is shown in its
    // linear form.
    const QString symbols =
        FRequest.Var != 0 ? kv::SolvedEquationText(eq, FRequest.Var) : kv::LinearEquationText(eq);
    QString html = QStringLiteral("<b>") +
                   tr("Equation %1: %2")
                       .arg(QString::number(eq), QString::fromStdString(doc.Title))
                       .toHtmlEscaped() +
                   QStringLiteral("</b><br>") + symbols.toHtmlEscaped() + QStringLiteral("<br>") +
                   QString::fromStdString(doc.Meaning).toHtmlEscaped();
    QStringList where;
    // Each named quantity the equation uses is added to one "where" clause, with entries separated
    // by semicolons.
    for (const kv::TQuantityDoc* q : kv::QuantitiesOf(eq)) {
        //: A named quantity of an equation: "r1 = 1 / η1 (1000 when η1 is 0), inverse of
        //: the export demand elasticity of good 1".
        where << tr("%1 = %2, %3")
                     .arg(QString::fromStdString(q->Name),
                          kv::FormulaText(kv::ParseFormula(q->Formula)),
                          QString::fromStdString(q->Meaning));
    }
    if (!where.isEmpty()) {
        html += QStringLiteral("<br>") +
                tr("where %1.").arg(where.join(QStringLiteral("; "))).toHtmlEscaped();
    }
    FEquation->setText(html);
}

void TEquationsDialog::FollowRow(int r) {
    if (r < 1 || r > static_cast<int>(FRows.size())) {
        return;
    }
    const kv::TEquationsRow& row = FRows[static_cast<std::size_t>(r - 1)];
    // Headings and other non-term rows, and terms without a variable, are not followed.
    if (row.Kind != kv::erTerm || row.Var == 0) {
        return;
    }
    // The current request and row are saved before FRequest is replaced, so GoBack can restore
    // both the view and the cursor position.
    FHistory.emplace_back(FRequest, r);
    // Fields in declaration order: the new variable, Eq 0, and the same solution.
    FRequest = {row.Var, 0, FRequest.Solution};
    rebuild();
}

void TEquationsDialog::GoBack() {
    if (FHistory.empty()) {
        return;
    }
    // The box is set under a signal blocker because its handler would rebuild with the default
    // row; rebuild(row) below restores the saved row instead. If the solution has no item, the box
    // is left as it is.
    const auto [request, row] = FHistory.back();
    FHistory.pop_back();
    FRequest = request;
    {
        const QSignalBlocker block(FSolutionBox);
        const int index = FSolutionBox->findData(FRequest.Solution);
        if (index >= 0) {
            FSolutionBox->setCurrentIndex(index);
        }
    }
    rebuild(row);
    Grid()->setFocus();
}

bool TEquationsDialog::eventFilter(QObject* object, QEvent* event) {
    if (object == Grid() && event->type() == QEvent::KeyPress) {
        // The constructor installs this filter on the grid, so these keys reach the dialog before
        // the grid handles them.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            // Enter follows the row's term; it never closes the window.
            FollowRow(Grid()->ActiveRow());
            return true;
        }
        if (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier) {
            // Back, where the grid would take the key as a move.
            GoBack();
            return true;
        }
    }
    return TTableDialog::eventFilter(object, event);
}

void TEquationsDialog::fitToScreen() {
    // As wide as the columns need, as high as most of the screen: the grid
    // takes what the texts above it leave.
    const QRect area = ScreenArea();
    // With a fitting width of 700, a layout minimum of 500 and a screen 1000 wide, the width is
    // min(700, 900) = 700; on a screen 800 high the height is 640.
    const int width = std::max(FittingWidth(), ContentLayout()->minimumSize().width());
    resize(std::min(width, area.width() * 9 / 10), area.height() * 8 / 10);
}
