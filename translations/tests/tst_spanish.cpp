// The program in Spanish: the language chosen at start, and with the Spanish
// translation the texts of the model, the page tables, the message dialog,
// Qt's own dialogs, the help window and the about box in Spanish (and whole on
// screen); without it (English, or a language without a translation) each of
// them exactly in English.
#include "../../frame/tests/framefixture.h"
#include "../../window/tests/pagesfixture.h"
#include "aboutbox.h"
#include "celltext.h"
#include "chartview.h"
#include "closurecheck.h"
#include "closureexplanation.h"
#include "diagreport.h"
#include "divisors.h"
#include "equationsdialog.h"
#include "experiment.h"
#include "experimentfiles.h"
#include "helpselector.h"
#include "language.h"
#include "modeltext.h"
#include "numericeditor.h"
#include "pagecontrol.h"
#include "pagetables.h"
#include "sdiappform.h"
#include "sensitivitywindow.h"
#include "workarea.h"

#include <QAccessible>
#include <QBarCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

namespace {

// Build-time directories: where the .qm translations are, and where the program's help file is.
const QString Translations = QStringLiteral(WINVELMAR_TRANSLATIONS_DIR);
const QString AppDir = QStringLiteral(WINVELMAR_APP_DIR);

// The closure with x(11)3 exogenous in place of phi: nothing fixes the
// price level.
kv::TClosureCheck PriceLevelClosure() {
    // A fresh experiment supplies the default closure and base data.
    kv::TExperiment e;
    const kv::Variable out = kv::FindVariable("x(11)3");
    const kv::Variable in = kv::FindVariable("phi");
    int place = 0;
    // Finds phi's 1-based position in the exogenous list. place stays 0 if phi is absent, and the
    // last match wins.
    for (int j = 1; j <= kv::NumExo; ++j) {
        place = e.Closure.ExoList(j) == in ? j : place;
    }
    // Puts x(11)3 into phi's exogenous slot, which makes phi endogenous.
    kv::ExchangeVariables(e.Closure, e.Closure.EndoPos(out), place);
    // The check is given the exchange that was made; modelTexts expects the result to be singular.
    return kv::CheckClosure(e.BaseData, e.Closure, kv::TExchange{out, in});
}

// Every visible control of the box lies inside it and shows its whole text.
void VerifyWhole(QWidget& box) {
    // findChildren searches recursively by default, so nested controls are checked too.
    for (QWidget* w : box.findChildren<QWidget*>()) {
        if (!w->isVisible()) {
            continue;
        }
        // mapTo gives the control's origin in the box's coordinates, so r is the control's place
        // within the box.
        const QRect r(w->mapTo(&box, QPoint(0, 0)), w->size());
        QVERIFY2(box.rect().contains(r), qPrintable(w->objectName()));
        // Only labels that don't wrap are held to their size hint, because a wrapping label may
        // rightly be narrower than its one-line hint.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }
    }
}

// Each access key (the letter after the '&') at most once among actions.
void VerifyAccessKeys(const QList<QAction*>& actions) {
    // Keys are compared in lower case, so "&A" and "&a" count as the same key.
    QSet<QChar> seen;
    for (const QAction* action : actions) {
        const QString text = action->text();
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        // Separators, texts with no '&', and a '&' in last place have no key and are skipped. Only
        // the first '&' of each text is considered.
        if (action->isSeparator() || at < 0 || at + 1 >= text.size()) {
            continue;
        }
        const QChar key = text[at + 1].toLower();
        QVERIFY2(!seen.contains(key), qPrintable(text));
        seen.insert(key);
    }
}

} // namespace

// FSettings is a temporary directory that holds the user settings for the whole test run.
class TstSpanish : public QObject {
    Q_OBJECT

    QTemporaryDir FSettings;

private slots:
    void initTestCase() {
        // Test mode and setPath send the standard paths and the native user settings to test
        // locations, so the real user settings are neither read nor changed.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettings.path());
        // Every Spanish test depends on this compiled translation, so a missing file fails at
        // once.
        QVERIFY(QFileInfo::exists(Translations + "/winvelmar_es.qm"));
    }
    void cleanup() {
        // Runs after each test function and restores English with an empty language. It also
        // clears the stored settings, so a Language set by one row can't leak into the next.
        InstallTranslation(QString(), Translations);
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "VARNOK", "WinVELMAR").clear();
    }

    // The language at start: --language, else the setting, else LANGUAGE and
    // LANG; a language without a translation is English.
    void languageChosenAtStart_data() {
        // An empty "chosen" means English is expected.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("LANG") << ""
                              << ""
                              << ""
                              << "es_ES.UTF-8"
                              << "es";
        QTest::newRow("LANG English") << ""
                                      << ""
                                      << ""
                                      << "en_US.UTF-8"
                                      << "";
        QTest::newRow("LANG without a translation") << ""
                                                    << ""
                                                    << ""
                                                    << "de_DE.UTF-8"
                                                    << "";
        // fr has no translation, so the next language in the LANGUAGE list, es, is taken, and LANG
        // is never consulted.
        QTest::newRow("LANGUAGE before LANG") << ""
                                              << ""
                                              << "fr:es"
                                              << "de_DE.UTF-8"
                                              << "es";
        QTest::newRow("the setting before the system") << ""
                                                       << "es"
                                                       << ""
                                                       << "en_GB.UTF-8"
                                                       << "es";
        QTest::newRow("--language before all") << "en"
                                               << "es"
                                               << "es"
                                               << "es_ES.UTF-8"
                                               << "";
        // A regional variant falls back to its base language, and the C locale in LANG is ignored
        // because the option comes first.
        QTest::newRow("--language Spanish of Argentina") << "es_AR"
                                                         << ""
                                                         << ""
                                                         << "C"
                                                         << "es";
        QTest::newRow("--language without a translation") << "fr"
                                                          << ""
                                                          << ""
                                                          << "es_ES.UTF-8"
                                                          << "";
    }
    void languageChosenAtStart() {
        QFETCH(QString, option);
        QFETCH(QString, setting);
        QFETCH(QString, language);
        QFETCH(QString, lang);
        QFETCH(QString, chosen);
        // Each ScopedEnv holds its variable only for this row; nullopt unsets it. LC_ALL and
        // LC_MESSAGES are cleared so they can't override LANG.
        const ScopedEnv a("LANGUAGE", language.toUtf8());
        const ScopedEnv b("LC_ALL", std::nullopt);
        const ScopedEnv c("LC_MESSAGES", std::nullopt);
        const ScopedEnv d("LANG", lang.toUtf8());
        // An empty setting leaves nothing stored, so the choice falls through to the environment.
        if (!setting.isEmpty()) {
            QSettings(QSettings::NativeFormat, QSettings::UserScope, "VARNOK", "WinVELMAR")
                .setValue("Language", setting);
        }
        // The install returns the code it chose, and the program's language must report the same
        // code.
        QCOMPARE(InstallProgramTranslations(option, Translations), chosen);
        QCOMPARE(ProgramLanguage(), chosen);
        QCOMPARE(ProgramLanguageName(), chosen.isEmpty() ? "English" : "español");
        QCOMPARE(MessageKindCaption(mkWarning), chosen.isEmpty() ? "Warning" : "Advertencia");
    }

    // The model's texts: each marked part translated, names and numbers kept.
    void modelTexts() {
        const kv::TClosureCheck check = PriceLevelClosure();
        QVERIFY(check.Singular);
        // With no translation installed, Translated must give exactly the model's English
        // explanation.
        const QString english = kv::Translated(check.ExplanationText);
        QCOMPARE(english, QString::fromStdString(check.Explanation));
        QCOMPARE(InstallTranslation("es", Translations), QStringLiteral("es"));
        // Variable names such as c, phi and x(11)3 pass through unchanged inside the translated
        // sentence.
        QCOMPARE(kv::Translated(check.ExplanationText),
                 QStringLiteral("Nada en este cierre determina el nivel de precios: c, p(11), "
                                "p(12), p(21), p(22), p(31), p(32)1, p(32)2, phi y cpi pueden "
                                "subir todos en el mismo porcentaje sin incumplir ninguna "
                                "ecuación. Haga exógena una de ellas, por ejemplo intercambiando "
                                "phi por x(11)3."));

        // Industry 1 buying neither domestic nor imported good 1.
        kv::Data_Real D = kv::TExperiment().BaseData;
        // Zeroing cell 1,1 leaves industry 1 with no domestic good 1.
        D(1, 1) = 0;
        // Derived cells are recomputed before asking what an edit would leave undefined.
        kv::DeriveData(D);
        const auto problems = kv::UndefinedCoefficientsAfterEdit(D, 3, 1, 0);
        QVERIFY(!problems.empty());
        QCOMPARE(kv::Translated(problems.front().Message()),
                 QStringLiteral("Nacional 1 y Importado 1 de Ind. 1 serían ambos 0. La industria "
                                "1 no usaría nada del bien 1: sus participaciones de insumos "
                                "quedan indefinidas."));
        QCOMPARE(kv::Translated(kv::DataCellNameText(3, 1)), QStringLiteral("Importado 1, Ind. 1"));
    }

    // The grids and their printout, save and copy: headings that are words in
    // Spanish, numbers as in English.
    void pageTables() {
        const kv::TExperiment e;
        // A lambda, so the same calls run again after the translation is installed.
        const auto english = [&e] {
            return QStringList{kv::ResultsCellText(e.Solutions, 0, 0),
                               kv::VariableLabel(5),
                               kv::DataCellText(e.BaseData, 2, 0),
                               kv::DataCellText(e.BaseData, 0, 3),
                               kv::DataCellText(e.BaseData, 10, 3),
                               kv::ShocksCellText(e.Closure, e.ShockVec, 0, 1),
                               kv::BaseDataPageTable(e).PrintTitle,
                               kv::DataCellText(e.BaseData, 1, 1)};
        };
        // "10.00" is a number and stays the same in both languages, while the headings change.
        QCOMPARE(english(), (QStringList{"Variable ", "c  Household expenditure level", "goods 2",
                                         "Households", "Export", "Shock", "Base Data", "10.00"}));
        InstallTranslation("es", Translations);
        QCOMPARE(english(),
                 (QStringList{"Variable ", "c  Nivel de gasto de los hogares", "ídem 2", "Hogares",
                              "Elasticidades", "Choque", "Datos base", "10.00"}));
        const QDateTime noon(QDate(2026, 3, 4), QTime(12, 0));
        // The C locale fixes the date format; only the translated prefix is checked.
        QVERIFY(kv::PrintoutHeader(noon, QLocale::c()).startsWith("Impresión de WinVELMAR: "));
    }

    // The message dialog and Qt's own dialogs.
    void dialogs() {
        InstallTranslation("es", Translations);
        // The dialog is given no parent, so the unique_ptr owns it. 302 is the help context, the
        // same topic helpWindow opens.
        std::unique_ptr<QDialog> dialog(CreateMessageDialog(
            QStringLiteral("Matriz singular"), mkError, mbYes | mbNo | mbCancel | mbHelp, 302,
            nullptr, QStringLiteral("Detalle")));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Error"));
        QStringList captions;
        // Explain is looked up along with the four requested buttons and must be present; captions
        // are collected in this order.
        for (const char* name : {"Yes", "No", "Cancel", "Explain", "Help"}) {
            auto* button = dialog->findChild<QPushButton*>(name);
            QVERIFY2(button, name);
            captions << button->text();
        }
        QCOMPARE(captions, (QStringList{"&Sí", "&No", "Cancelar", "&Explicar", "A&yuda"}));
        dialog->show();
        // Waiting for exposure makes the layout and sizes final before VerifyWhole measures them.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        VerifyWhole(*dialog);

        QDialogButtonBox standard(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // The '&' is removed because Qt's own translation may add an access key to the caption.
        QCOMPARE(standard.button(QDialogButtonBox::Cancel)->text().remove('&'),
                 QStringLiteral("Cancelar"));
    }

    // The window's own texts: the closure's curing exchanges and a cell's
    // allowed values.
    void windowTexts() {
        const kv::TClosureCheck check = PriceLevelClosure();
        const QString english = ClosureExplanationText(check, std::nullopt);
        // Lines are joined with \r\n, and the curing exchanges follow the explanation after a
        // blank line.
        QVERIFY(english.contains("\r\n\r\nExchanges that make the closure solvable:\r\n- "));
        QVERIFY(english.contains("\r\n- phi (made exogenous) with any of x(11)3, p*(12), "));
        // 1.234 has three decimals, one more than this range allows, so it is refused with the
        // range's message.
        const TNumericRange range{-100, 1000, 2, 8};
        QCOMPARE(RefusedValueText("1.234", range),
                 QStringLiteral("Values from -100 to 1000, at most two decimals. Esc restores the "
                                "stored value"));
        InstallTranslation("es", Translations);
        const QString spanish = ClosureExplanationText(check, std::nullopt);
        QVERIFY(
            spanish.startsWith(kv::Translated(check.ExplanationText) +
                               "\r\n\r\nIntercambios con los que el cierre tiene solución:\r\n- "));
        QVERIFY(spanish.contains("\r\n- phi (pasa a exógena) con cualquiera de x(11)3, p*(12), "));
        QVERIFY(spanish.contains(", x(11)3 (pasa a endógena)"));
        QCOMPARE(RefusedValueText("1.234", range),
                 QStringLiteral("Valores de -100 a 1000, como mucho dos decimales. Esc recupera el "
                                "valor guardado"));
    }

    // The chart of the results in Spanish: its kinds, titles, axes and the
    // note on the hatched bars, its choosers' names, numbers as the grid
    // writes them, and every label and button whole.
    void chartTexts() {
        // Installed before the fixture is built, so every page and the chart are made in Spanish.
        InstallTranslation("es", Translations);
        TPagesFixture f;
        QVERIFY(f.GoTo(piShocks));
        QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
        // Method 1 is Johansen, the first solve method.
        f.SolveWith(1, "Sim 1");
        QVERIFY(f.GoTo(piResults));
        QTest::mouseClick(f.Results()->ChartButton(), Qt::LeftButton);
        TResultsChartView* chart = f.Results()->ResultsChart();
        auto* kind = chart->findChild<QComboBox*>("ChartKind");
        QCOMPARE(kind->itemText(0) + "|" + kind->itemText(1) + "|" + kind->itemText(2),
                 QStringLiteral("Resultados|Descomposición|Convergencia"));
        QCOMPARE(QAccessible::queryAccessibleInterface(kind)->text(QAccessible::Name),
                 QStringLiteral("Qué mostrar en el gráfico"));
        QCOMPARE(chart->Chart()->title(), QStringLiteral("Resultados"));
        const auto axisTitle = [chart] {
            return chart->Chart()->axes(Qt::Horizontal).value(0)->titleText();
        };
        QCOMPARE(axisTitle(), QStringLiteral("Barras rayadas: valores exógenos"));
        // The chart's table must show a value exactly as the results grid writes it for the same
        // variable and column.
        QCOMPARE(chart->Table().CellRule(1, 1), f.ResultText(chart->ChosenVariables()[0], 1));
        VerifyWhole(*chart);
        chart->SetKind(TResultsChartView::ckDecomposition);
        QCOMPARE(chart->Chart()->title(), QStringLiteral("Descomposición de Sim 1"));
        QCOMPARE(axisTitle(), QStringLiteral("Contribuciones de cada choque"));
        chart->SetKind(TResultsChartView::ckConvergence);
        QVERIFY(chart->Chart()->title().startsWith(QStringLiteral("Convergencia: ")));
        QCOMPARE(axisTitle(), QStringLiteral("1/n (n = pasos de Euler)"));
        VerifyWhole(*chart);
    }

    // The equations of a result in Spanish, as the help quotes them (t2 = -10,
    // Johansen), with the table's words and the window's buttons in Spanish,
    // and every control whole.
    void equationsWindow() {
        // Here the solve runs in English, and Spanish is installed only before the dialog is
        // built.
        TPagesFixture f;
        f.GoTo(piShocks);
        QVERIFY(f.EnterShock(f.ShockRow("t2"), "-10"));
        f.SolveWith(1, QStringLiteral("Sim 1"));
        QCOMPARE(f.E().Solutions.Count, 1);
        InstallTranslation("es", Translations);
        TEquationsDialog dialog(f.E().Solutions, f.E().Tableau, {kv::FindVariable("x(11)4"), 0, 1},
                                f.Form->OutputCommands(), f.Form->PageContext(), f.Form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(),
                 QStringLiteral("Ecuaciones de x(11)4 en Sim 1 (coeficientes iniciales)"));
        // The decimal point stays as in English; 7.666 is -3.833 × -2.000.
        QVERIFY2(dialog.Summary()->text().startsWith(
                     "x(11)4 subió un 7.666 % en Sim 1, sobre todo a través de p*(11) (-3.833 % "
                     "× -2.000 = 7.666) según la ecuación 5, "),
                 qPrintable(dialog.Summary()->text()));
        const TGridModel* cells = dialog.Grid()->GridModel();
        QCOMPARE((QStringList{cells->CellText(0, 0), cells->CellText(0, 1), cells->CellText(0, 4)}),
                 (QStringList{"Término", "Coeficiente", "Coeficiente en flujos"}));
        QStringList captions;
        for (const char* name : {"BackButton", "PrintButton", "SaveButton", "CopyButton",
                                 "CloseButton", "HelpButton"}) {
            auto* button = dialog.findChild<QPushButton*>(name);
            QVERIFY2(button, name);
            captions << button->text();
        }
        QCOMPARE(captions, (QStringList{"&Atrás", "&Imprimir...", "&Guardar...", "&Copiar",
                                        "Cerrar", "Ayuda"}));
        // The accessible name leaves out the access-key '&' and the trailing dots.
        QCOMPARE(dialog.findChild<QPushButton*>("PrintButton")->accessibleName(), "Imprimir");
        VerifyWhole(dialog);
    }

    // The Closure, Shocks, Solve and Results pages in Spanish: their words, the
    // access keys (none shared by two controls shown together, and Alt+B
    // exchanges), the messages of a solve, and the buttons whole.
    void experimentPages() {
        InstallTranslation("es", Translations);
        TPagesFixture f;
        // The window must be active so the Alt+B key press below reaches it.
        f.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
        QVERIFY(f.GoTo(piClosure));
        TClosurePage* closure = f.Closure();
        QCOMPARE((QStringList{closure->SwapButton()->text(), closure->ExplainButton()->text(),
                              closure->ClosureEndoLabel()->text(),
                              closure->ClosureCheckLabel()->text()}),
                 (QStringList{" Intercam&biar", "Exp&licar...", "Endógenas",
                              "Este cierre tiene solución."}));
        QCOMPARE(closure->SwapButton()->accessibleName(), QStringLiteral("Intercambiar"));
        // Row 9 of the exogenous list is cR, and its accessible text joins the name and the
        // translated label.
        QCOMPARE(closure->ExoListBox()->item(9)->data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("cR, Consumo real"));
        QVERIFY(closure->SwapButton()->width() >= closure->SwapButton()->sizeHint().width());
        QVERIFY2(f.AccessKeyClashes().isEmpty(), qPrintable(f.AccessKeyClashes().join("; ")));
        // With cR selected and the list focused, Alt+B presses " Intercam&biar". QTRY_VERIFY then
        // waits until the exchange has made cR endogenous.
        closure->ExoListBox()->setCurrentRow(9); // cR
        closure->ExoListBox()->setFocus();
        f.Press(Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(f.E().Closure.Endo(kv::FindVariable("cR")));

        QVERIFY(f.GoTo(piShocks));
        QCOMPARE(f.Shocks()->ExogPanel()->text(),
                 QStringLiteral("Haga clic en un valor exógeno para cambiarlo."));
        QVERIFY(f.GoTo(piSolve));
        QStringList methods;
        // Solve methods are numbered from 1 up to NumMethods.
        for (int k = 1; k <= kv::NumMethods; ++k) {
            methods << f.Solve()->SolveRadio(k)->text();
        }
        QCOMPARE(methods,
                 (QStringList{"Johansen (&1 paso)", "Euler &4 pasos", "Euler 1&6 pasos",
                              "Extrapolación de Euler 2-4-&8", "Extrapolación de Euler 8-16-&32"}));
        QCOMPARE(f.Solve()->SolveButton()->text(), QStringLiteral("Res&olver"));
        QVERIFY(f.Solve()->SolveButton()->width() >= f.Solve()->SolveButton()->sizeHint().width());
        QVERIFY2(f.AccessKeyClashes().isEmpty(), qPrintable(f.AccessKeyClashes().join("; ")));
        // Method 2 is Euler with 4 steps; the last message the fixture recorded must be the
        // Spanish success text.
        f.SolveWith(2, QStringLiteral("Sim 1"));
        QCOMPARE(f.Dialogs.last().Text,
                 QStringLiteral("Cálculo correcto\r\nNueva solución guardada como \"Sim 1\""));
        // A second solution is needed for CompareWith(1) below.
        f.SolveWith(1, QStringLiteral("Sim 2"));

        QVERIFY(f.GoTo(piResults));
        QCOMPARE(f.Results()->ChartButton()->text(), QStringLiteral("Grá&fico"));
        QTest::mouseClick(f.Results()->ChartButton(), Qt::LeftButton);
        f.Results()->CompareWith(1);
        QCOMPARE(
            (QStringList{f.Results()->PointsButton()->text(), f.Results()->PercentButton()->text(),
                         f.Results()->ShowValuesButton()->text()}),
            (QStringList{"Pu&ntos", "Cam&bio %", "Mostrar va&lores"}));
        QVERIFY2(f.AccessKeyClashes().isEmpty(), qPrintable(f.AccessKeyClashes().join("; ")));
        // The comparison's title clear of its buttons.
        const QLabel* panel = f.Results()->ResultsPanel();
        // itemTextRect works out where the label draws its text within its contents, so the test
        // measures the text itself and not the label's full width.
        const QRect title =
            panel->style()->itemTextRect(panel->fontMetrics(), panel->contentsRect(),
                                         int(panel->alignment()), true, panel->text());
        QVERIFY(title.right() < f.Results()->PointsButton()->x());
        f.Results()->StopComparing();
        QCOMPARE(f.Results()->ResultsPanel()->text(),
                 QStringLiteral("Resultados - Haga clic en los encabezados de columna para mover "
                                "o borrar "));
    }

    // The main window: its menus (each access key once in the menu bar and in
    // each menu), tabs, welcome page, title and the reason a file is refused
    // for, in Spanish, and exactly as before in English.
    void mainWindow_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("welcome");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("refused");
        // The English row pins the exact English texts, so a change to the translation setup can't
        // alter them.
        QTest::newRow("English")
            << QString() << QStringList{"&Print", "&Save",       "&Copy", "&Help",
                                        "E&xit",  "&Experiment", "E&dit", "Exe&rcise"}
            << QStringList{"Welcome", "Data",  "Tableau", "Closure",
                           "Shocks",  "Solve", "Results", "Updated Data"}
            << "WinVELMAR solves KV, a miniature "
            << "WinVELMAR - written by the WinVELMAR project"
            << "The file \"%1\" cannot be opened:\r\ncolour: unknown field\r\nThe open "
               "experiment is unchanged.";
        QTest::newRow("Spanish")
            << "es" << QStringList{"&Imprimir", "&Guardar",     "&Copiar",  "&Ayuda",
                                   "&Salir",    "E&xperimento", "&Edición", "E&jercicio"}
            << QStringList{"Bienvenida", "Datos",    "Coeficientes", "Cierre",
                           "Choques",    "Resolver", "Resultados",   "Datos actualizados"}
            << "WinVELMAR resuelve KV, un modelo "
            << "WinVELMAR - escrito por el proyecto WinVELMAR"
            << "No se puede abrir el archivo \"%1\":\r\ncolour: campo desconocido\r\nEl "
               "experimento abierto no ha cambiado.";
    }
    void mainWindow() {
        QFETCH(QString, language);
        QFETCH(QStringList, menus);
        QFETCH(QStringList, tabs);
        QFETCH(QString, welcome);
        QFETCH(QString, title);
        QFETCH(QString, refused);
        InstallTranslation(language, Translations);
        TPagesFixture f;
        QStringList bar;
        // Each top-level menu's own items are checked for clashing keys while the bar's captions
        // are collected.
        for (QAction* action : f.Form->menuBar()->actions()) {
            bar << action->text();
            if (action->menu()) {
                VerifyAccessKeys(action->menu()->actions());
            }
        }
        QCOMPARE(bar, menus);
        VerifyAccessKeys(f.Form->menuBar()->actions());
        // The recent-files menu is checked on its own.
        VerifyAccessKeys(f.Form->RecentMenu->actions());
        QStringList shown;
        for (int i = 0; i < f.Form->Notebook1->count(); ++i) {
            shown << f.Form->Notebook1->tabText(i);
        }
        QCOMPARE(shown, tabs);
        // Every tab shows its whole caption where the screen is wide enough
        // (ctest runs this also on a laptop's screen).
        const QTabBar* tabBar = f.Form->Notebook1->Tabs();
        // The 20-pixel margin skips this check on screens too narrow for the whole tab bar.
        if (f.Form->screen()->availableGeometry().width() >= tabBar->sizeHint().width() + 20) {
            QVERIFY2(tabBar->width() >= tabBar->sizeHint().width(),
                     qPrintable(QString::number(tabBar->width())));
        }
        QVERIFY(f.Form->WelcomeMemo->toPlainText().startsWith(welcome));
        QCOMPARE(f.Form->windowTitle(), title);

        QTemporaryDir dir;
        const QString path = dir.filePath("bad.kvx");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A valid experiment header with an unknown field named "colour", which the reader
        // refuses.
        file.write(R"({"format": "WinVELMAR experiment", "version": 1, "colour": 1})");
        file.close();
        // Cleared so that exactly the one refusal message is counted.
        f.Dialogs.clear();
        QVERIFY(!f.Form->Files().OpenFile(path));
        QCOMPARE(f.Dialogs.size(), 1);
        QCOMPARE(f.Dialogs[0].Text, refused.arg(path));
    }

    // The sensitivity window's summary counts in the language's plural forms.
    void sensitivitySummary_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("solves");
        QTest::addColumn<QString>("summary");
        // The rows pair singular and plural: 1 input with 2 solves, and 3 inputs with 1 solve, so
        // each count's forms are checked.
        QTest::newRow("one") << QString() << 1 << 2
                             << "Stroud's rule over 1 input varying independently (uniform "
                                "distribution), Johansen (1-step): 2 solves, 0 failed.";
        QTest::newRow("three") << QString() << 3 << 1
                               << "Stroud's rule over 3 inputs varying independently (uniform "
                                  "distribution), Johansen (1-step): 1 solve, 0 failed.";
        QTest::newRow("uno") << "es" << 1 << 2
                             << "Regla de Stroud sobre 1 dato que varía independientemente "
                                "(distribución uniforme), Johansen (1 paso): 2 resoluciones, 0 "
                                "fallidas.";
        QTest::newRow("tres") << "es" << 3 << 1
                              << "Regla de Stroud sobre 3 datos que varían independientemente "
                                 "(distribución uniforme), Johansen (1 paso): 1 resolución, 0 "
                                 "fallidas.";
    }
    void sensitivitySummary() {
        QFETCH(QString, language);
        QFETCH(int, inputs);
        QFETCH(int, solves);
        QFETCH(QString, summary);
        InstallTranslation(language, Translations);
        // Only Inputs and Solves are set; the default settings give the Stroud, independent,
        // uniform and Johansen wording seen in the rows.
        kv::TSensitivityResult result;
        result.Inputs = inputs;
        result.Solves = solves;
        QCOMPARE(TSensitivityWindow::SummaryText(result, kv::TSensitivitySettings()), summary);
    }

    // The help window and its topics in Spanish; English without a Spanish
    // translation.
    void helpWindow() {
        // The path set names the .chm; the Qt help file is chosen next to it, with _es added under
        // Spanish.
        HelpSelector::SetHelpFile(AppDir + "/WinVELMAR.chm");
        InstallTranslation("es", Translations);
        QCOMPARE(QFileInfo(HelpSelector::QtHelpFilePath()).fileName(), "WinVELMAR_es.qch");
        HelpSelector::ShowTopic(302);
        QWidget* w = HelpSelector::HelpWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Ayuda de WinVELMAR"));
        auto* tabs = w->findChild<QTabWidget*>("HelpTabs");
        QCOMPARE((QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
                 (QStringList{"Contenido", "Índice", "Búsqueda"}));
        QCOMPARE(w->findChild<QToolButton*>("HelpBack")->text(), QStringLiteral("Atrás"));
        QCOMPARE(w->findChild<QTextBrowser*>("HelpBrowser")->documentTitle(),
                 QStringLiteral("Matriz singular"));
        // Closing every window makes the next ShowTopic build a fresh window in English.
        HelpSelector::CloseAll();

        InstallTranslation(QString(), Translations);
        QCOMPARE(QFileInfo(HelpSelector::QtHelpFilePath()).fileName(), "WinVELMAR.qch");
        HelpSelector::ShowTopic(302);
        QCOMPARE(HelpSelector::HelpWindow()->windowTitle(), QStringLiteral("WinVELMAR Help"));
        QCOMPARE(
            HelpSelector::HelpWindow()->findChild<QTextBrowser*>("HelpBrowser")->documentTitle(),
            QStringLiteral("Singular matrix"));
        HelpSelector::CloseAll();
    }

    // The about box says the language in use, and its Spanish texts fit.
    void aboutBox() {
        QPixmap pixmap(64, 64);
        pixmap.fill(Qt::darkGreen);
        const QString suite = QStringLiteral("No se encuentra la carpeta de VARNOK");
        {
            TxrAboutBox box(QIcon(pixmap), "WinVELMAR", 2.0, 0, suite);
            QCOMPARE(box.LanguageLabel->text(), QStringLiteral("Language: English"));
            QCOMPARE(box.windowTitle(), QStringLiteral(" About WinVELMAR"));
        }
        InstallTranslation("es", Translations);
        TxrAboutBox box(QIcon(pixmap), "WinVELMAR", 2.0, 77, suite);
        QCOMPARE(box.LanguageLabel->text(), QStringLiteral("Idioma: español"));
        QCOMPARE(box.windowTitle(), QStringLiteral(" Acerca de WinVELMAR"));
        // The version 2.0 is written with two decimals, followed by the program's date.
        QCOMPARE(box.ProductName->text(), QStringLiteral("Versión 2.00,  ") + ProgramDate());
        QCOMPARE(box.CreditLabel3->text(),
                 QStringLiteral("Programa docente de modelización económica aplicada"));
        // The licence identifier is kept untranslated.
        QVERIFY(box.LicenceLabel->text().contains("GPL-3.0-or-later"));
        QCOMPARE((QStringList{box.OKButton->text(), box.HelpBtn->text(), box.DiagBtn->text()}),
                 (QStringList{"&Aceptar", "A&yuda", "&Diagnóstico"}));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        VerifyWhole(box);
    }
};

QTEST_MAIN(TstSpanish)
#include "tst_spanish.moc"
