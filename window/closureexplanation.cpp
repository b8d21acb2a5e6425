#include "closureexplanation.h"

#include "modeltext.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

namespace {

class TClosureExplanation {
    Q_DECLARE_TR_FUNCTIONS(ClosureExplanation)
};

QString Name(kv::Variable v) {
    return QString::fromStdString(kv::VarName(v));
}

// "a" or "any of a, b, c".
QString Choice(const QStringList& names) {
    //: A choice of variables: "any of p(11), p(12), phi".
    return names.size() == 1
               ? names[0]
               : TClosureExplanation::tr("any of %1").arg(names.join(QStringLiteral(", ")));
}

// The curing exchanges under their heading, grouped; empty when there are none.
QString FixingExchangesText(const kv::TClosureCheck& check,
                            const std::optional<kv::TExchange>& lastExchange) {
    if (check.FixingExchanges.empty()) {
        return {};
    }
    // The partners of each variable that may leave the endogenous list, then
    // the variables with the same partners together.
    QList<kv::Variable> endos;
    QList<QStringList> partners;
    for (const kv::TExchange& x : check.FixingExchanges) {
        qsizetype at = endos.indexOf(x.Endogenous);
        if (at < 0) {
            endos << x.Endogenous;
            partners << QStringList();
            at = endos.size() - 1;
        }
        partners[at] << Name(x.Exogenous);
    }
    QList<QStringList> groupEndos;
    QList<QStringList> groupExos;
    for (qsizetype i = 0; i < endos.size(); ++i) {
        const qsizetype at = groupExos.indexOf(partners[i]);
        if (at < 0) {
            groupEndos << QStringList{Name(endos[i])};
            groupExos << partners[i];
        } else {
            groupEndos[at] << Name(endos[i]);
        }
    }
    QString text = check.Unreliable
                       ? TClosureExplanation::tr("Exchanges that make the closure reliable:")
                       : TClosureExplanation::tr("Exchanges that make the closure solvable:");
    const kv::TExchange& first = check.FixingExchanges.front();
    if (lastExchange && first.Endogenous == lastExchange->Exogenous &&
        first.Exogenous == lastExchange->Endogenous) {
        //: An exchange of the closure: "- phi and x(11)3 (undoes your last exchange)".
        text += QStringLiteral("\r\n- ") +
                TClosureExplanation::tr("%1 and %2 (undoes your last exchange)")
                    .arg(Name(first.Endogenous), Name(first.Exogenous));
    }
    for (qsizetype g = 0; g < groupEndos.size(); ++g) {
        //: Exchanges of the closure: "- any of p(11), phi (made exogenous) with x(11)3 (made
        //: endogenous)".
        text += QStringLiteral("\r\n- ") +
                TClosureExplanation::tr("%1 (made exogenous) with %2 (made endogenous)")
                    .arg(Choice(groupEndos[g]), Choice(groupExos[g]));
    }
    return text;
}

} // namespace

QString ClosureExplanationText(const kv::TClosureCheck& check,
                               const std::optional<kv::TExchange>& lastExchange) {
    QString text = kv::Translated(check.ExplanationText);
    const QString exchanges = FixingExchangesText(check, lastExchange);
    if (!exchanges.isEmpty()) {
        text += QStringLiteral("\r\n\r\n") + exchanges;
    }
    return text;
}
