// Every text of every grid page readable on its background in a light and in
// a dark desktop palette: a contrast ratio of at least 4.5 to 1, computed
// here from the colours the grids draw (cells, headings, the active cell, red
// negatives, the editor and its error state). And the focus shown on every
// kind of control, in whatever style, by a frame that stands out 3 to 1.
#include "focusstyle.h"
#include "pagesfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The relative luminance and contrast ratio as the accessibility guidelines
// define them.
double luminance(const QColor& colour) {
    // Turns one sRGB channel (0 to 1) into linear light. Values up to 0.03928 are scaled by
    // 1/12.92 and higher ones follow the 2.4 power curve. For example, 0.5 becomes (0.555 /
    // 1.055)^2.4 ≈ 0.214.
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // toRgb lets a colour given in HSV or HSL still yield its red, green and blue components.
    const QColor c = colour.toRgb();
    // The weights sum to 1, so white has luminance 1 and black 0.
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The result does not depend on the order of the arguments and runs from 1 to 21. White on black
// gives (1 + 0.05) / (0 + 0.05) = 21.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Window, Button and ToolTipBase share one grey, and every text role shares one light grey, so
// most text-on-background pairs differ only on Base and AlternateBase.
QPalette darkPalette() {
    QPalette p;
    const QColor window(53, 53, 53);
    const QColor text(238, 238, 238);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(30, 30, 30));
    p.setColor(QPalette::Shadow, QColor(15, 15, 15));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    return p;
}

// What the focus adds to a picture of a control: the pixels within area that
// change to a colour of at least 3:1 against background, the colour around
// them. Empty when they frame a rectangle (each side at least 80 % covered),
// else what is missing.
QString focusFrameFault(const QImage& before, const QImage& after, const QRect& area,
                        const QColor& background) {
    // Starts as a null rectangle; the first strong pixel united into it becomes the box, and each
    // later one widens it to their bounding rectangle.
    QRect box;
    // A pixel counts only if the focus changed it and its new colour reaches 3:1 against
    // background. A faint change does not count, and neither does a strong pixel that was already
    // there before. Both pictures must be the same size and cover area, which the caller ensures
    // by intersecting with the widget's rectangle.
    const auto strong = [&](int x, int y) {
        return before.pixel(x, y) != after.pixel(x, y) &&
               contrast(background, after.pixelColor(x, y)) >= 3.0;
    };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (strong(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    // A box narrower or lower than 8 pixels fails here, for example a 1-pixel underline or no
    // change at all (null box, 0x0).
    if (box.width() < 8 || box.height() < 8) {
        return QStringLiteral("no frame of 3:1 (changed %1x%2)").arg(box.width()).arg(box.height());
    }
    // Walks length pixels from from in steps of step and needs 80 % of them strong, in integer
    // arithmetic. A side of 25 pixels needs 25 * 8 / 10 = 20.
    const auto covered = [&](QPoint from, QPoint step, int length) {
        int n = 0;
        for (int k = 0; k < length; ++k) {
            n += strong(from.x() + k * step.x(), from.y() + k * step.y()) ? 1 : 0;
        }
        return n >= length * 8 / 10;
    };
    // Tests all four edges of the box: the top and bottom rows going right, and the left and right
    // columns going down. QRect's bottomLeft and topRight are the inclusive last pixels, so each
    // walk stays inside the box.
    if (!covered(box.topLeft(), {1, 0}, box.width()) ||
        !covered(box.bottomLeft(), {1, 0}, box.width()) ||
        !covered(box.topLeft(), {0, 1}, box.height()) ||
        !covered(box.topRight(), {0, 1}, box.height())) {
        return QStringLiteral("the change is not a frame");
    }
    // An empty string means the change frames the area.
    return {};
}

// One text colour on one background, with the label that names it in a failure message.
struct TCheck {
    QString Where;
    QColor Text;
    QColor Background;
};

// The first check whose text reads below 4.5:1 on its background; empty when
// none does.
QString unreadable(const QList<TCheck>& checks) {
    // Stops at the first pair below 4.5:1, so the order in which checks were appended decides
    // which failure is reported.
    for (const TCheck& check : checks) {
        const double ratio = contrast(check.Text, check.Background);
        if (ratio < 4.5) {
            // The message looks like "x: #ff0000 on #ffffff, 4.00:1". Pure red on white is
            // 3.998:1, which prints as 4.00 and still fails.
            return QString("%1: %2 on %3, %4:1")
                .arg(check.Where, check.Text.name(), check.Background.name())
                .arg(ratio, 0, 'f', 2);
        }
    }
    return {};
}

} // namespace

// Each test function switches the application palette, and some also switch the style. FSaved puts
// the palette back after each one.
class TestContrast : public QObject {
    Q_OBJECT

    QPalette FSaved;

private slots:
    // Runs once before any test, so FSaved holds the palette the application started with.
    void initTestCase() { FSaved = QApplication::palette(); }
    // Runs after every test function and every data row, so a dark palette set by one row does not
    // leak into the next.
    void cleanup() { QApplication::setPalette(FSaved); }

    void everyCellStyleOfEveryPage_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void everyCellStyleOfEveryPage() {
        QFETCH(bool, dark);
        // The light row uses the style's standard palette rather than the startup palette, so the
        // outcome does not depend on the desktop's theme.
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
        // The fixture is built after the palette is set, so its widgets are created with it.
        TPagesFixture f;
        QList<TCheck> checks;
        // Records the open editor's colours twice, as opened and after a refused value (its error
        // state). Escape then restores the stored value and Return closes the editor, so the grid
        // is not left editing.
        const auto editor = [&checks](TGrid* grid, const QString& where) {
            TNumericEditor* e = grid->Editor();
            QVERIFY(e);
            checks.append({where + " editor", e->palette().color(QPalette::Text),
                           e->palette().color(QPalette::Base)});
            // Types 600, above the editor's upper bound of 500, so Return leaves the editor in its
            // error colours.
            f_typeRefused(e);
            checks.append({where + " editor refusing", e->palette().color(QPalette::Text),
                           e->palette().color(QPalette::Base)});
            // Escape must come first: it puts the stored value back and clears the error, and only
            // then does Return close the editor.
            QTest::keyClick(e, Qt::Key_Escape);
            QTest::keyClick(e, Qt::Key_Return);
        };
        // Adds one check per cell, headings included, labelled with the given name and the row and
        // column.
        const auto cells = [&checks](TGrid* grid, const QString& where) {
            for (int r = 0; r < grid->RowCount(); ++r) {
                for (int c = 0; c < grid->ColCount(); ++c) {
                    const TCellColours colours = grid->CellColours(r, c);
                    checks.append({QString("%1 (%2,%3)").arg(where).arg(r).arg(c), colours.Text,
                                   colours.Background});
                }
            }
        };
        // Negative flows in red (a derived and an editable cell), an open
        // editor and its error state.
        QVERIFY(f.GoTo(piData));
        // Entering 40 at (5,1) turns derived capital (6,1) negative, and -1 at (2,2) makes an
        // entered flow negative. Both are then drawn red.
        QVERIFY(f.EnterValue(5, 1, "40"));
        QVERIFY(f.EnterValue(2, 2, "-1"));
        // Taken while both negatives are present, so the red-on-background pairs are among the
        // checks.
        cells(f.DataGrid(), "Data with negative flows");
        // A single click on an entered cell opens its editor at once.
        QTest::mouseClick(f.DataGrid()->viewport(), Qt::LeftButton, {},
                          f.DataGrid()->CellRect(2, 1).center());
        editor(f.DataGrid(), "Data");
        // Puts the entered cells back to their default values before the solve, so the later pages
        // show the default data.
        QVERIFY(f.EnterValue(5, 1, "20"));
        QVERIFY(f.EnterValue(2, 2, "1"));
        QVERIFY(f.GoTo(piShocks));
        TGrid* shocks = f.Shocks()->ExoTable();
        QTest::mouseClick(shocks->viewport(), Qt::LeftButton, {}, shocks->CellRect(3, 1).center());
        editor(shocks, "Shocks");
        // Solving gives the Results and Updated Data pages content to check.
        f.SolveWith(1, "Sim 1");

        for (int page :
             {int(piData), int(piTableau), int(piShocks), int(piResults), int(piUpdatedData)}) {
            QVERIFY(f.GoTo(page));
            // Takes the first grid found on the page.
            TGrid* grid = f.Form->Page(page)->findChild<TGrid*>();
            QVERIFY(grid);
            cells(grid, f.Form->Page(page)->objectName());
        }
        // A selected item of a list, with and without the focus.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QPalette p = f.Closure()->EndoListBox()->palette();
            checks.append({QStringLiteral("selected list item"),
                           p.color(group, QPalette::HighlightedText),
                           p.color(group, QPalette::Highlight)});
        }
        // A floor on the number of checks, so that grids reporting no cells fail here instead of
        // passing with little checked.
        QVERIFY(checks.size() > 2000);
        const QString fault = unreadable(checks);
        // On failure, the message names the first unreadable pair.
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The palette's other texts as the program leaves it (selected, links,
    // the hint of an empty box, tooltips), the status line, and the help
    // window's page with the colours of its style sheet.
    void paletteStatusLineAndHelpTexts_data() { everyCellStyleOfEveryPage_data(); }
    void paletteStatusLineAndHelpTexts() {
        QFETCH(bool, dark);
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
        TPagesFixture f;
        QList<TCheck> checks;
        // A colour as the screen shows it on background (a half transparent
        // hint blended).
        const auto shown = [](const QColor& c, const QColor& background) {
            const double a = c.alphaF();
            return QColor::fromRgbF(float(a * c.redF() + (1 - a) * background.redF()),
                                    float(a * c.greenF() + (1 - a) * background.greenF()),
                                    float(a * c.blueF() + (1 - a) * background.blueF()));
        };
        const auto add = [&](const QString& where, const QPalette& p, QPalette::ColorGroup group,
                             QPalette::ColorRole text, QPalette::ColorRole background) {
            const QColor back = p.color(group, background);
            // The background itself is used as it is; only the text is blended over it.
            checks.append({where, shown(p.color(group, text), back), back});
        };
        // Read after the fixture is built, so any change the program makes to the application
        // palette is included.
        const QPalette app = QApplication::palette();
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
            {QPalette::WindowText, QPalette::Window},
            {QPalette::Text, QPalette::Base},
            {QPalette::Text, QPalette::AlternateBase},
            {QPalette::ButtonText, QPalette::Button},
            {QPalette::HighlightedText, QPalette::Highlight},
            {QPalette::ToolTipText, QPalette::ToolTipBase},
            {QPalette::PlaceholderText, QPalette::Base},
            {QPalette::Link, QPalette::Base},
            {QPalette::LinkVisited, QPalette::Base}};
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            for (const auto& [text, background] : pairs) {
                // The label gives the group and the two roles as enum numbers.
                add(QStringLiteral("palette %1 %2 on %3")
                        .arg(int(group))
                        .arg(int(text))
                        .arg(int(background)),
                    app, group, text, background);
            }
            // Uses the status bar's own palette and roles, so colours set on it alone are checked
            // too.
            add(QStringLiteral("status line"), f.Form->StatusBar->palette(), group,
                f.Form->StatusBar->foregroundRole(), f.Form->StatusBar->backgroundRole());
        }
        // The help page: its texts and links, the style sheet's coloured
        // texts on the page and the page's text on its coloured backgrounds.
        HelpSelector::SetTopicHook({});
        // Triggering this action opens the help window that the following lines inspect.
        f.Form->Contents1->trigger();
        QVERIFY(HelpSelector::HelpWindow());
        auto* browser =
            HelpSelector::HelpWindow()->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
        QVERIFY(browser);
        const QPalette page = browser->palette();
        // Only the Active group of the help page's palette is checked here.
        for (const QPalette::ColorRole text :
             {QPalette::Text, QPalette::Link, QPalette::LinkVisited}) {
            add(QStringLiteral("help page %1").arg(int(text)), page, QPalette::Active, text,
                QPalette::Base);
        }
        // Reads the style sheet from the source tree, relative to the test's source directory, not
        // from the built program.
        QFile css(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../docs/help/help.css"));
        QVERIFY(css.open(QIODevice::ReadOnly));
        const QString sheet = QString::fromUtf8(css.readAll());
        // Matches only colour and background-colour properties given as six-digit hex values.
        // Capture 1 is non-empty for a background. Three-digit or named colours are not matched.
        const QRegularExpression colour(
            QStringLiteral("(background-)?color:\\s*(#[0-9a-fA-F]{6})"));
        int coloured = 0;
        // The increment of coloured runs after each body, so it ends as the number of matches.
        for (auto it = colour.globalMatch(sheet); it.hasNext(); ++coloured) {
            const QRegularExpressionMatch m = it.next();
            const QColor c(m.captured(2));
            // Each text colour is paired with the page's Base, and each background colour with the
            // page's Text, not with the partner colour in the same rule.
            if (m.captured(1).isEmpty()) {
                checks.append(
                    {QStringLiteral("help text ") + m.captured(2), c, page.color(QPalette::Base)});
            } else {
                checks.append({QStringLiteral("help text on ") + m.captured(2),
                               page.color(QPalette::Text), c});
            }
        }
        // At least 4 matches, so a moved or rewritten sheet cannot pass with nothing checked.
        QVERIFY(coloured >= 4);
        // Closes the help windows before the verdict, so a failing pair still leaves none open.
        HelpSelector::CloseAll();
        const QString fault = unreadable(checks);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // In the dark palette the fixed colours keep their hues: the Shocks
    // labels on a dark cyan, the editable values green; and the grid draws
    // what it reports.
    void darkCounterpartsOfTheSameHue() {
        QApplication::setPalette(darkPalette());
        TPagesFixture f;
        QVERIFY(f.GoTo(piShocks));
        TGrid* shocks = f.Shocks()->ExoTable();
        const TCellColours label = shocks->CellColours(1, 0);
        // Hue 180 is cyan; lightness below 128 puts it in the darker half of 0 to 255.
        QCOMPARE(label.Background.hslHue(), 180);
        QVERIFY(label.Background.lightness() < 128);
        // grab renders the whole widget, headings included, so the picture is in widget
        // coordinates.
        const QImage picture = shocks->grab().toImage();
        const QRect cell = shocks->CellRect(1, 0);
        // The fixed column is the vertical heading, left of the viewport.
        const QPoint inside(cell.right() - 3, shocks->viewport()->y() + cell.bottom() - 3);
        // Exact equality: the painted pixel must be the reported colour, with no blending.
        QCOMPARE(picture.pixelColor(inside), label.Background);
        QVERIFY(f.GoTo(piData));
        const TCellColours value = f.DataGrid()->CellColours(1, 1);
        // Hue 120 is green, and it is lighter than its background, the reverse of the light
        // palette.
        QCOMPARE(value.Text.hslHue(), 120);
        QVERIFY(value.Text.lightness() > value.Background.lightness());
    }

    // Each kind of control, focused and not, in each style and palette: the
    // focus adds a frame of 3:1 against what it covers (for a list, around its
    // current item; for the tab bar, around the current tab, which is also
    // underlined whether focused or not).
    void focusFrameOnEveryKindOfControl_data() {
        // One row per installed style key and palette; the keys depend on the platform's Qt build.
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("dark");
        for (const QString& style : QStyleFactory::keys()) {
            QTest::newRow(qPrintable(style + " light")) << style << false;
            QTest::newRow(qPrintable(style + " dark")) << style << true;
        }
    }
    void focusFrameOnEveryKindOfControl() {
        QFETCH(QString, style);
        QFETCH(bool, dark);
        // The application style may be a proxy around a base style. Saving the base's name means
        // the style restored at the end is that base, not the proxy.
        const auto* focusStyle = qobject_cast<QProxyStyle*>(QApplication::style());
        const QString saved =
            (focusStyle ? focusStyle->baseStyle() : QApplication::style())->name();
        // The style is set before the palette, so standardPalette comes from the new style.
        QApplication::setStyle(style);
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
        {
            TPagesFixture f;
            // The fixture is expected to wrap the chosen style in TFocusStyle. Style names are
            // lowercase, hence toLower on the factory key.
            auto* installed = qobject_cast<TFocusStyle*>(QApplication::style());
            QVERIFY(installed);
            QCOMPARE(installed->baseStyle()->name(), style.toLower());
            // Waits for activation so that focus changes take effect and the Active colour group
            // applies when grabbing.
            f.Form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
            // Controls of the kinds the pages do not have, in a window of their own.
            QWidget others;
            // The layout takes ownership of the controls added below, and others deletes them when
            // it goes out of scope.
            auto* layout = new QVBoxLayout(&others);
            auto* check = new QCheckBox(QStringLiteral("Lock the closure"));
            auto* combo = new QComboBox;
            combo->addItems({QStringLiteral("Results"), QStringLiteral("Contributions")});
            auto* tool = new QToolButton;
            tool->setText(QStringLiteral("Contents"));
            // Lets the tool button take focus like the other controls, so setFocus and hasFocus
            // can be tested on it.
            tool->setFocusPolicy(Qt::StrongFocus);
            auto* browser = new QTextBrowser;
            browser->setText(QStringLiteral("Help text"));
            auto* tree = new QTreeWidget;
            tree->setHeaderHidden(true);
            for (const char* topic : {"Data", "Tableau", "Closure"}) {
                tree->addTopLevelItem(new QTreeWidgetItem({QString::fromLatin1(topic)}));
            }
            // A known current item, "Tableau", for the frame to surround.
            tree->setCurrentItem(tree->topLevelItem(1));
            for (QWidget* w : std::initializer_list<QWidget*>{check, combo, tool, browser, tree}) {
                layout->addWidget(w);
            }
            others.show();
            others.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&others));

            QListWidget* list = f.Closure()->EndoListBox();
            struct TCase {
                QString Name;
                QWidget* Control;
                // Called only after the control is shown and its page is current, so layouts have
                // settled.
                std::function<QRect()> Area; // where the frame is, in the control
                bool Item = false;           // the frame around a selected item
            };
            // Returns a callable rather than a rectangle, so the size is read when the case runs,
            // not when the table is built.
            const auto whole = [](QWidget* w) { return [w] { return w->rect(); }; };
            QTabBar* tabs = f.Form->Notebook1->tabBar();
            const std::vector<TCase> cases = {
                {"push button", f.Closure()->SwapButton(), whole(f.Closure()->SwapButton())},
                {"list's current item", list,
                 [list] {
                     // The item's rectangle is in viewport coordinates; shifting it by the
                     // viewport's position gives the control coordinates that grab uses.
                     return list->visualItemRect(list->currentItem())
                         .translated(list->viewport()->pos());
                 },
                 true},
                {"radio button", f.Solve()->SolveRadio(2), whole(f.Solve()->SolveRadio(2))},
                {"line edit", f.Solve()->SolNameEditBox(), whole(f.Solve()->SolNameEditBox())},
                {"tab", tabs, [tabs] { return tabs->tabRect(tabs->currentIndex()); }},
                {"check box", check, whole(check)},
                {"combo box", combo, whole(combo)},
                {"tool button", tool, whole(tool)},
                {"text browser", browser, whole(browser)},
                {"tree's current item", tree,
                 [tree] {
                     return tree->visualItemRect(tree->currentItem())
                         .translated(tree->viewport()->pos());
                 },
                 true},
            };
            QStringList faults;
            for (const TCase& c : cases) {
                QWidget* w = c.Control;
                // For a control of the form, walks up its parents to the notebook page that holds
                // it and shows that page. indexOf is -1 for every other ancestor.
                if (w->window() == f.Form.get()) {
                    for (QWidget* page = w; page; page = page->parentWidget()) {
                        if (f.Form->Notebook1->indexOf(page) >= 0) {
                            QVERIFY(f.GoTo(f.Form->Notebook1->indexOf(page)));
                        }
                    }
                    // The form is reactivated because switching pages or the other window may have
                    // taken activation.
                    f.Form->activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
                } else {
                    others.activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(&others));
                }
                if (w == list) {
                    // Row 3 becomes the list's current item before the pictures are taken, so both
                    // show it in the same place.
                    list->setCurrentRow(3);
                }
                // Another control in the same window takes the focus first, so the before picture
                // shows w unfocused. The tool button cannot move focus to itself, so the check box
                // does that for it.
                QWidget* elsewhere = w->window() == &others ? static_cast<QWidget*>(tool)
                                                            : f.Closure()->ExplainButton();
                if (w == tool) {
                    elsewhere = check;
                }
                elsewhere->setFocus(Qt::TabFocusReason);
                QVERIFY(!w->hasFocus());
                const QImage before = w->grab().toImage();
                w->setFocus(Qt::TabFocusReason);
                QVERIFY2(w->hasFocus(), qPrintable(c.Name));
                const QImage after = w->grab().toImage();
                // The area is cut to the widget's rectangle so focusFrameFault never reads outside
                // the pictures. Item frames are measured against Highlight, since they are drawn
                // on a selected item; everything else is measured against Window.
                const QString fault = focusFrameFault(
                    before, after, c.Area().intersected(w->rect()),
                    w->palette().color(c.Item ? QPalette::Highlight : QPalette::Window));
                // Faults are collected rather than verified at once, so one run reports every
                // failing control.
                if (!fault.isEmpty()) {
                    faults << c.Name + QStringLiteral(": ") + fault;
                }
            }
            // The current tab is underlined in the text colour, focused or not.
            f.Form->WelcomeMemo->setFocus();
            const QImage bar = tabs->grab().toImage();
            const QColor text = tabs->palette().color(QPalette::WindowText);
            // Inside the tab's outline.
            const auto longestRun = [&bar, &text](QRect tab) {
                // Shrinks the tab by 3 pixels on each side to skip its outline.
                tab.adjust(3, 3, -3, -3);
                int longest = 0;
                for (int y = tab.top(); y <= tab.bottom(); ++y) {
                    int run = 0;
                    for (int x = tab.left(); x <= tab.right(); ++x) {
                        // Counts consecutive pixels exactly equal to the text colour; any other
                        // colour resets the run.
                        run = bar.pixelColor(x, y) == text ? run + 1 : 0;
                        longest = std::max(longest, run);
                    }
                }
                return longest;
            };
            // The current tab needs a run of at least a third of its width, and the other tabs
            // must have none that long. For a 90-pixel tab the threshold is 30, which glyph
            // strokes do not reach.
            for (int k = 0; k < tabs->count(); ++k) {
                const QRect tab = tabs->tabRect(k);
                if (k == tabs->currentIndex()) {
                    QVERIFY2(longestRun(tab) >= tab.width() / 3, qPrintable(tabs->tabText(k)));
                } else {
                    QVERIFY2(longestRun(tab) < tab.width() / 3, qPrintable(tabs->tabText(k)));
                }
            }
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        }
        // Runs after the inner block has destroyed the fixture and the extra window, so no widget
        // outlives the style it was drawn with.
        QApplication::setStyle(saved);
    }

private:
    // Selecting all first makes the typed 600 replace the value instead of being appended to it.
    static void f_typeRefused(TNumericEditor* e) {
        e->selectAll();
        QTest::keyClicks(e, "600");
        QTest::keyClick(e, Qt::Key_Return);
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because Q_OBJECT is declared in this source file.
QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
