// The Solve page: the choice of one of the five solution methods, the
// experiment's title and the Solve button, which solves the model and stores
// the solution.
#pragma once

#include "page.h"
#include "vocabulary.h"

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TSolvePage : public TPage {
    Q_OBJECT
public:
    // solutionMethod: the window's SolutionMethod, which the radio buttons set;
    // layoutWidth and layoutGap: the window's LayoutWidth and LayoutGap.
    TSolvePage(const TPageContext& context, unsigned short& solutionMethod, const int& layoutWidth,
               const int& layoutGap, QWidget* parent = nullptr);

    QLabel* SolveTitlePanel() const { return FPanel; }
    // SolveRadio1..SolveRadio5 for the methods k = 1..NumMethods.
    QRadioButton* SolveRadio(int k) const;
    QPushButton* SolveButton() const { return FSolveButton; }
    // "Sensitivity...": how sure the results are (SensitivityRequested).
    QPushButton* SensitivityButton() const { return FSensitivityButton; }
    QLabel* SolNameEditBoxLabel() const { return FNameLabel; }
    QLineEdit* SolNameEditBox() const { return FNameBox; }

    // What the solve flow asks of the window: the busy state, and the
    // arrival of a new solution (a new results column, the Results page).
    std::function<void(bool on)> Waiting;
    std::function<void()> SolutionStored;
    // The sensitivity analysis of the experiment with the method chosen.
    std::function<void()> SensitivityRequested;

    // The shared click handler of the radio buttons: SolutionMethod = tag, the
    // method's number.
    void SolveRadio5Click(int tag);
    // The solve flow. A click that arrives while a solve runs (the busy
    // state lets pending events through once) is ignored.
    void SolveButtonClick();

protected:
    void Prepare() override; // SetUpSolvePage
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    // Enter on a method or on Solve presses Solve.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeTitlePanel();
    void showTitle();
    void showMethod();
    void commitTitle();

    unsigned short& FSolutionMethod;
    const int& FLayoutWidth;
    const int& FLayoutGap;
    QLabel* FPanel;
    std::array<QRadioButton*, kv::NumMethods> FRadios{}; // in the order of the methods
    QPushButton* FSolveButton;
    QPushButton* FSensitivityButton;
    QLabel* FNameLabel;
    QLineEdit* FNameBox;
    bool FSolving = false;
};
