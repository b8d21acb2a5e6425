/*
 * Holds the experiment being edited and turns its edits into undoable steps on a QUndoStack. Most
 * edits go through record(): the command snapshots the whole state when built, the change is
 * applied to FExperiment, and the command is pushed only if the state after differs. Undo and redo
 * hand these snapshots to restore(), which assigns only the parts that differ. The experiment's
 * observer re-emits each change as Changed, which OnChange filters per receiver, and drops the
 * cached closure check when the closure or tableau changes. Unsaved state combines the stack's
 * clean mark with FExtraModified, for changes that get no step of their own.
 */
#include "experimentdoc.h"

#include "celltext.h"
#include "modeltext.h"
#include "page.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <exception>
#include <memory>

// Commands ---------------------------------------------------------------------

// One step of the undo stack: the experiment remembered before and after a
// change, whole, so that undoing every step gives back the first state also
// where a failed solve changed the updated database between steps. Parts
// names what the change itself is about (where it is shown). The change is
// made before the command is pushed, so the first redo (which push() calls)
// does nothing.
class TExperimentCommand : public QUndoCommand {
public:
    TExperimentCommand(TExperimentDoc& doc, unsigned parts, const QString& text)
        : QUndoCommand(text), FDoc(doc), FParts(parts), FBefore(doc.Experiment().State()) {}

    // Remembers the state after the change; false when nothing changed.
    bool Capture() {
        // The whole state is compared, so an edit that sets a value to what it already was leaves
        // no step.
        FAfter = FDoc.Experiment().State();
        return !(FAfter == FBefore);
    }
    unsigned Parts() const { return FParts; }
    const kv::TExperimentState& After() const { return FAfter; }

    void undo() override { FDoc.restore(FBefore); }
    // The change of a later command joined to this one.
    void Merge(const kv::TExperimentState& after) { FAfter = after; }
    void redo() override {
        // After an undo, each later redo puts back the state captured after the change.
        if (FDone) {
            FDoc.restore(FAfter);
        }
        FDone = true;
    }

private:
    TExperimentDoc& FDoc;
    unsigned FParts;
    kv::TExperimentState FBefore;
    kv::TExperimentState FAfter;
    bool FDone = false;
};

namespace {

QString Name(kv::Variable v) {
    return QString::fromStdString(kv::VarName(v));
}

// These command classes differ only in their undo text and in the parts they name. The parts
// decide which page PageOfChange picks.
class TDataCellCommand : public TExperimentCommand {
public:
    TDataCellCommand(TExperimentDoc& doc, int r, int c, double value)
        : TExperimentCommand(doc, kv::chBaseData,
                             TExperimentDoc::tr("edit data cell %1,%2 to %3")
                                 .arg(r)
                                 .arg(c)
                                 .arg(kv::FormatReal(value, 0, 2))) {}
};

class TExchangeCommand : public TExperimentCommand {
public:
    TExchangeCommand(TExperimentDoc& doc, kv::Variable endo, kv::Variable exo)
        : TExperimentCommand(doc, kv::chClosure,
                             TExperimentDoc::tr("exchange %1 and %2").arg(Name(endo), Name(exo))) {}
};

class TShockCommand : public TExperimentCommand {
public:
    TShockCommand(TExperimentDoc& doc, kv::Variable v, double value)
        : TExperimentCommand(
              doc, kv::chShocks,
              TExperimentDoc::tr("shock %1 = %2").arg(Name(v), kv::FormatReal(value, 0, 2))) {}
};

class TTitleCommand : public TExperimentCommand {
public:
    TTitleCommand(TExperimentDoc& doc, const QString& title)
        : TExperimentCommand(doc, kv::chTitle, TExperimentDoc::tr("title %1").arg(title)) {}
};

class TMethodCommand : public TExperimentCommand {
public:
    TMethodCommand(TExperimentDoc& doc, kv::SolutionMethod method)
        : TExperimentCommand(
              doc, kv::chMethod,
              TExperimentDoc::tr("method %1").arg(kv::TranslatedWord(kv::MethodCaption(method)))) {}
};

class TSolveCommand : public TExperimentCommand {
public:
    // A solve names the updated data, shocks, solutions and title. PageOfChange checks chSolutions
    // first, so undoing it goes to the results page.
    TSolveCommand(TExperimentDoc& doc, const QString& title)
        : TExperimentCommand(doc, kv::chNewData | kv::chShocks | kv::chSolutions | kv::chTitle,
                             TExperimentDoc::tr("solution %1").arg(title)) {}
};

class TMoveSolutionCommand : public TExperimentCommand {
public:
    TMoveSolutionCommand(TExperimentDoc& doc, const QString& title, bool left)
        : TExperimentCommand(doc, kv::chSolutions,
                             left ? TExperimentDoc::tr("move %1 left").arg(title)
                                  : TExperimentDoc::tr("move %1 right").arg(title)) {}
};

class TDeleteSolutionCommand : public TExperimentCommand {
public:
    TDeleteSolutionCommand(TExperimentDoc& doc, const QString& title)
        : TExperimentCommand(doc, kv::chSolutions, TExperimentDoc::tr("delete %1").arg(title)) {}
};

class TSensitivityCommand : public TExperimentCommand {
public:
    explicit TSensitivityCommand(TExperimentDoc& doc)
        : TExperimentCommand(doc, kv::chSensitivity,
                             TExperimentDoc::tr("settings of the sensitivity analysis")) {}
};

class TExerciseCommand : public TExperimentCommand {
public:
    TExerciseCommand(TExperimentDoc& doc, const QString& text)
        : TExperimentCommand(doc, kv::chExercise, text) {}
};

// An answer: answers to the same question one after another are one step
// (choosing in a list by typing passes through the items typed over).
class TAnswerCommand : public TExperimentCommand {
public:
    TAnswerCommand(TExperimentDoc& doc, const std::string& id)
        : TExperimentCommand(doc, kv::chExercise,
                             TExperimentDoc::tr("answer to %1").arg(QString::fromStdString(id))),
          FId(id) {}

    // Every answer command returns id 1, so QUndoStack offers each new one to the command on top.
    // They merge only for the same question: the earlier before-state and the later after-state
    // are kept.
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override {
        // The cast holds because QUndoStack calls mergeWith only between commands with equal ids,
        // and among these commands only TAnswerCommand returns 1.
        const auto* next = static_cast<const TAnswerCommand*>(other);
        if (next->FId != FId) {
            return false;
        }
        Merge(next->After());
        return true;
    }

private:
    std::string FId;
};

QString SolutionTitle(const kv::TExperiment& E, int i) {
    // Solutions are numbered from 1. An index outside 1 to Count gives an empty title.
    return i >= 1 && i <= E.Solutions.Count ? QString::fromStdString(E.Solutions.Items(i).Soltitle)
                                            : QString();
}

} // namespace

// TExperimentDoc ---------------------------------------------------------------

TExperimentDoc::TExperimentDoc(QObject* parent)
    : QObject(parent), FUndoStack(new QUndoStack(this)) {
    // Each step keeps two states of a few kilobytes.
    FUndoStack->setUndoLimit(UndoLimit);
    // Closure and tableau changes first drop the cached closure check, so receivers of Changed
    // compute it anew.
    FExperiment.SetObserver([this](unsigned parts) {
        if (parts & (kv::chClosure | kv::chTableau)) {
            forgetClosureCheck();
        }
        emit Changed(parts);
    });
    // cleanChanged fires when undo or redo crosses the saved point. updateModified passes on only
    // real transitions.
    connect(FUndoStack, &QUndoStack::cleanChanged, this, &TExperimentDoc::updateModified);
}

TExperimentDoc::~TExperimentDoc() {
    FExperiment.SetObserver({});
}

template <class Change> void TExperimentDoc::record(TExperimentCommand* command, Change change) {
    // The command is built before change() runs, so its constructor snapshots the state before.
    // The unique_ptr deletes it if change() throws or nothing changed, and ownership passes to the
    // stack on push.
    std::unique_ptr<TExperimentCommand> owned(command);
    change();
    if (owned->Capture()) {
        FUndoStack->push(owned.release());
    }
}

bool TExperimentDoc::EditDataCell(int r, int c, double value) {
    // A locked part emits EditLocked and leaves the data as it is. The current negative-data flag
    // is returned without recording a step.
    if (RefuseLocked(kv::chBaseData)) {
        return FExperiment.NegativeData();
    }
    bool negative = false;
    record(new TDataCellCommand(*this, r, c, value),
           [&] { negative = FExperiment.SetDataCell(r, c, value); });
    return negative;
}

int TExperimentDoc::Exchange(int k, int j) {
    if (RefuseLocked(kv::chClosure)) {
        return 0;
    }
    // Both variables are read before the exchange, while k and j still index the endogenous and
    // exogenous lists they came from.
    const kv::Variable endo = FExperiment.Closure.EndoVar(k);
    const kv::Variable exo = FExperiment.Closure.ExoList(j);
    int position = 0;
    // Known before the closure's change is announced, so that the pages
    // checking the new closure see it.
    FLastExchange = kv::TExchange{endo, exo};
    record(new TExchangeCommand(*this, endo, exo), [&] { position = FExperiment.Exchange(k, j); });
    return position;
}

std::optional<kv::TExchange> TExperimentDoc::LastExchange() const {
    const kv::TClosure& closure = FExperiment.Closure;
    // The remembered exchange counts only while its result holds: the former endogenous variable
    // is exogenous and the former exogenous one endogenous. Otherwise nothing is returned.
    if (FLastExchange &&
        (closure.Endo(FLastExchange->Endogenous) || !closure.Endo(FLastExchange->Exogenous))) {
        return std::nullopt; // undone; restore() forgets it once the closure is back
    }
    return FLastExchange;
}

const kv::TClosureCheck* TExperimentDoc::ClosureCheck() const {
    // The check is computed once and cached, including its failure. An exception caches no result,
    // and nothing is retried until forgetClosureCheck() clears FClosureChecked.
    if (!FClosureChecked) {
        FClosureChecked = true;
        try {
            FClosureCheck =
                kv::CheckClosure(FExperiment.Tableau, FExperiment.Closure, LastExchange());
        } catch (const std::exception&) {
            FClosureCheck.reset();
        }
    }
    return FClosureCheck ? &*FClosureCheck : nullptr;
}

void TExperimentDoc::forgetClosureCheck() {
    FClosureChecked = false;
    FClosureCheck.reset();
}

void TExperimentDoc::SetShock(kv::Variable v, double value) {
    if (RefuseLocked(kv::chShocks)) {
        return;
    }
    record(new TShockCommand(*this, v, value), [&] { FExperiment.SetShock(v, value); });
}

void TExperimentDoc::SetTitle(const QString& title) {
    record(new TTitleCommand(*this, title), [&] { FExperiment.SetTitle(title.toStdString()); });
}

void TExperimentDoc::SetMethod(int method) {
    // Methods are numbered 1 to 5. Any other number is ignored without a step.
    if (method < 1 || method > 5) {
        return;
    }
    record(new TMethodCommand(*this, method), [&] { FExperiment.SetMethod(method); });
}

kv::SolveResult TExperimentDoc::Solve(int method) {
    auto command =
        std::make_unique<TSolveCommand>(*this, QString::fromStdString(FExperiment.Title));
    // A step is pushed only when the number of solutions changed, not according to the result
    // returned.
    const int before = FExperiment.Solutions.SimCount;
    kv::SolveResult result;
    try {
        result = FExperiment.Solve(method);
    } catch (...) {
        // On an exception the document is still marked unsaved, and the exception passes to the
        // caller. The unpushed command is deleted with its unique_ptr.
        setExtraModified();
        throw;
    }
    if (FExperiment.Solutions.SimCount != before) {
        command->Capture();
        FUndoStack->push(command.release());
    } else {
        // A failed solve leaves its partial results in the updated database
        // and the vector: not a step of its own, but an unsaved change.
        setExtraModified();
    }
    return result;
}

void TExperimentDoc::MoveSolutionLeft(int i) {
    record(new TMoveSolutionCommand(*this, SolutionTitle(FExperiment, i), true),
           [&] { FExperiment.MoveSolutionLeft(i); });
}

void TExperimentDoc::MoveSolutionRight(int i) {
    record(new TMoveSolutionCommand(*this, SolutionTitle(FExperiment, i), false),
           [&] { FExperiment.MoveSolutionRight(i); });
}

void TExperimentDoc::DeleteSolution(int i) {
    record(new TDeleteSolutionCommand(*this, SolutionTitle(FExperiment, i)),
           [&] { FExperiment.DeleteSolution(i); });
}

void TExperimentDoc::SetExercise(const std::optional<kv::TExercise>& exercise) {
    std::optional<kv::TExercise> edited = exercise;
    // The dialog's exercise carries no answers, so kv::WithAnswersKept carries the current answers
    // over to the edited exercise.
    if (edited && FExperiment.Exercise) {
        edited = kv::WithAnswersKept(*edited, *FExperiment.Exercise);
    }
    record(new TExerciseCommand(
               *this, edited ? tr("exercise %1").arg(QString::fromStdString(edited->Title))
                             : tr("removing the exercise")),
           [&] { FExperiment.SetExercise(std::move(edited)); });
}

void TExperimentDoc::Answer(const std::string& id, const kv::TAnswer& answer) {
    kv::TAnswer stamped = answer;
    stamped.Given.clear(); // the time now
    record(new TAnswerCommand(*this, id), [&] { FExperiment.Answer(id, stamped); });
}

void TExperimentDoc::SetSensitivity(const kv::TSensitivitySettings& settings) {
    record(new TSensitivityCommand(*this), [&] { FExperiment.SetSensitivity(settings); });
}

bool TExperimentDoc::RefuseLocked(unsigned parts) {
    // With the shocks locked, RefuseLocked(chShocks) emits EditLocked(chShocks) and returns true,
    // while RefuseLocked(chBaseData) returns false.
    const unsigned locked = kv::LockedParts(FExperiment.State()) & parts;
    if (locked != 0) {
        emit EditLocked(locked);
    }
    return locked != 0;
}

void TExperimentDoc::RebuildTableau() {
    FExperiment.RebuildTableau();
}

void TExperimentDoc::Replace(const kv::TExperimentState& state) {
    // Loading a whole state drops the undo history and the last exchange, then marks the result as
    // saved.
    FLastExchange.reset();
    forgetClosureCheck(); // it put the last exchange first
    FUndoStack->clear();
    FExperiment.Assign(state);
    SetSaved();
}

bool TExperimentDoc::IsModified() const {
    return FExtraModified || !FUndoStack->isClean();
}

void TExperimentDoc::SetSaved() {
    FExtraModified = false;
    FUndoStack->setClean();
    updateModified();
}

void TExperimentDoc::setExtraModified() {
    FExtraModified = true;
    updateModified();
}

void TExperimentDoc::updateModified() {
    const bool modified = IsModified();
    // Only a flip of the combined flag emits ModifiedChanged. A second unsaved edit emits nothing.
    if (modified != FLastModified) {
        FLastModified = modified;
        emit ModifiedChanged(modified);
    }
}

void TExperimentDoc::restore(const kv::TExperimentState& remembered) {
    // Once the exercise's solution has been shown, undo does not make later
    // answers predictions again; the mark kept is a change to save.
    kv::TExperimentState state = remembered;
    const auto& now = FExperiment.Exercise;
    // The solved mark is kept only when the remembered exercise has the same method. Going back to
    // a state with another method restores it unsolved, as it was.
    if (now && state.Exercise && state.Exercise->Solved.empty() && !now->Solved.empty() &&
        state.Exercise->Method == now->Method) {
        state.Exercise->Solved = now->Solved;
        setExtraModified();
    }
    // DifferingParts limits the assignment to the parts that differ between now and the remembered
    // state.
    const unsigned parts = kv::DifferingParts(FExperiment.State(), state);
    FExperiment.Assign(state, parts);
    // An undone exchange stays forgotten when a redo makes it again.
    FLastExchange = LastExchange();
}

void TExperimentDoc::OnChange(QObject* receiver, unsigned parts, std::function<void()> react) {
    // The receiver is the connection's context, so the reaction ends when the receiver is
    // destroyed. It runs when any requested part changed: asking for chShocks|chClosure reacts to
    // chClosure alone.
    connect(this, &TExperimentDoc::Changed, receiver,
            [parts, react = std::move(react)](unsigned changed) {
                if (changed & parts) {
                    react();
                }
            });
}

unsigned TExperimentDoc::NextUndoParts() const {
    const int i = FUndoStack->index();
    // The command to be undone sits just below the stack's index. The cast holds because every
    // command pushed here derives from TExperimentCommand.
    return FUndoStack->canUndo()
               ? static_cast<const TExperimentCommand*>(FUndoStack->command(i - 1))->Parts()
               : 0;
}

unsigned TExperimentDoc::NextRedoParts() const {
    const int i = FUndoStack->index();
    // The command to be redone sits at the stack's index itself.
    return FUndoStack->canRedo()
               ? static_cast<const TExperimentCommand*>(FUndoStack->command(i))->Parts()
               : 0;
}

int TExperimentDoc::PageOfChange(unsigned parts) {
    // An exercise-only change has no page (-1). Otherwise the first matching part in this order
    // wins.
    if (parts == kv::chExercise) {
        return -1;
    }
    if (parts & kv::chSolutions) {
        return piResults;
    }
    if (parts & kv::chBaseData) {
        return piData;
    }
    if (parts & kv::chClosure) {
        return piClosure;
    }
    if (parts & kv::chShocks) {
        return piShocks;
    }
    return piSolve; // the title, the method, the settings of the sensitivity analysis
}
