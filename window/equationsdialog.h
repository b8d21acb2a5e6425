// Why a result changed: the equations of a variable in a stored solution,
// each solved for the variable, or one equation of the model as it stands,
// in a table window (grid, Print, Save, Copy, Help). A sentence on top says
// what moved the variable most; above the grid the equation of the current
// row is shown in symbols and in words. A click on a term's variable (or
// Enter on its row) shows that variable's equations next; Back (Alt+Left)
// returns.
#pragma once

#include "equations.h"
#include "tabledialog.h"

#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

// What to explain: the equations of Var, or equation Eq alone (Var 0), with
// the values of stored solution Solution (1..Count; 0 for coefficients
// alone, those of the Tableau page).
struct TEquationsRequest {
    kv::Variable Var = 0;
    kv::Equation Eq = 0;
    int Solution = 0;
};

inline constexpr int EquationsHelpContext = 212;

class TEquationsDialog : public TTableDialog {
    Q_OBJECT
public:
    // solutions and tableau (the Tableau page's, for coefficients alone) are
    // copied: the window keeps what it shows.
    TEquationsDialog(const kv::TSolutionStore& solutions, const kv::Tableau_Real& tableau,
                     const TEquationsRequest& request, TOutputCommands& output,
                     const TPageContext& context, QWidget* parent = nullptr);
    ~TEquationsDialog() override;

    const TEquationsRequest& Request() const { return FRequest; }
    kv::TCoefficientSet CoefficientSet() const;
    // The rows of the table shown (grid row r is Rows()[r - 1]).
    const std::vector<kv::TEquationsRow>& Rows() const { return FRows; }

    QLabel* Summary() const { return FSummary; }
    QLabel* EquationText() const { return FEquation; }
    QComboBox* SolutionBox() const { return FSolutionBox; }
    QComboBox* CoefficientBox() const { return FSetBox; }
    QPushButton* BackButton() const { return FBack; }

    // Shows the equations of the variable of grid row r when it is a term.
    void FollowRow(int r);
    // Back to what was shown before the last FollowRow.
    void GoBack();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Shows FRequest anew with row r current (0: the first term).
    void rebuild(int r = 0);
    void showEquationOfRow(int r);
    // The coefficients and values of solution k (0: coefficients alone),
    // computed once.
    const kv::TEquationBasis* basis(int k);
    QString solutionTitle(int k) const;
    QString printTitle() const;
    QString summary(const kv::TEquationsView& view) const;
    void fitToScreen();

    kv::TSolutionStore FSolutions;
    std::shared_ptr<const kv::TEquationBasis> FTableau;
    std::map<int, std::shared_ptr<const kv::TEquationBasis>> FBases;
    TEquationsRequest FRequest;
    // What was shown before, each with the row that was current.
    std::vector<std::pair<TEquationsRequest, int>> FHistory;
    std::vector<kv::TEquationsRow> FRows;
    QLabel* FSummary;
    QLabel* FEquation;
    QComboBox* FSolutionBox;
    QComboBox* FSetBox;
    QPushButton* FBack;
    TCellStyle FLink;
    TCellStyle FSection;
    TCellStyle FText;
};
