/*
 * Shared chart plumbing: styling a chart from the palette, exporting it, and wiring its context
 * menu. Each export (clipboard, PNG, SVG, print) lays the chart out at ChartExportSize, renders
 * its scene and then restores the view's layout. Series colours are recorded once in dynamic
 * properties, so repeated palette changes always adjust from the first colour. Combo boxes opt
 * into a custom accessible interface through a property that a factory, installed once, checks.
 * Variable lists keep each variable number in Qt::UserRole for reading and checking back.
 */
#include "chartcommon.h"

#include "cellcolours.h"
#include "modeltext.h"
#include "outputcommands.h"
#include "printertextoutput.h"
#include "workarea.h"

#include <QAbstractAxis>
#include <QAbstractBarSeries>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScatterSeries>
#include <QSvgGenerator>

#include <algorithm>

namespace {

// The chart laid out at size, so that no label is cut short, drawn into
// target; then laid out at the view's size again.
void RenderChart(QChart* chart, QPainter& painter, const QRectF& target, const QSizeF& size) {
    // Activating the layout after each resize makes the new geometry take effect before rendering;
    // without it, the scene would draw the labels as laid out for the old size.
    const QSizeF old = chart->size();
    chart->resize(size);
    if (QGraphicsLayout* layout = chart->layout()) {
        layout->activate();
    }
    // The source is the chart's area in scene coordinates at the export size. When target is
    // smaller, as on a printed page, render scales it down.
    chart->scene()->render(&painter, target, QRectF(chart->pos(), size));
    chart->resize(old);
    if (QGraphicsLayout* layout = chart->layout()) {
        layout->activate();
    }
}

// The colour owner was first given under the property name (now, the first
// time it is asked), made readable on background.
QColor ReadableSeriesColour(QObject* owner, const char* name, const QColor& now,
                            const QColor& background) {
    // Once stored, the first colour is the base for every later call, so switching light, dark and
    // light again returns to the original colour instead of drifting from adjusted ones.
    QVariant first = owner->property(name);
    if (!first.isValid()) {
        first = now;
        owner->setProperty(name, now);
    }
    return ChartSeriesColour(first.value<QColor>(), background);
}

// Every bar set, line and mark of chart readable on background.
void MakeSeriesReadable(QChart* chart, const QColor& background) {
    // Series of other kinds keep their colours. A spline series, being a QLineSeries, takes the
    // line branch.
    for (QAbstractSeries* series : chart->series()) {
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets()) {
                // Fill and border are remembered under separate properties, so each keeps its own
                // first colour.
                set->setColor(ReadableSeriesColour(set, "firstColour", set->color(), background));
                set->setBorderColor(
                    ReadableSeriesColour(set, "firstBorderColour", set->borderColor(), background));
            }
        } else if (auto* marks = qobject_cast<QScatterSeries*>(series)) {
            marks->setColor(ReadableSeriesColour(marks, "firstColour", marks->color(), background));
            marks->setBorderColor(
                ReadableSeriesColour(marks, "firstBorderColour", marks->borderColor(), background));
        } else if (auto* line = qobject_cast<QLineSeries*>(series)) {
            line->setColor(ReadableSeriesColour(line, "firstColour", line->color(), background));
        }
    }
}

// A combo box that says its own name to a screen reader, where Qt's own
// interface on this platform gives its current text as its name; the
// current text is its value, the drop-down list its child.
class TNamedChooserInterface : public QAccessibleWidget {
public:
    explicit TNamedChooserInterface(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    // The name falls back to the current text only when no accessible name was set.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return box()->currentText();
        }
        const QString text = QAccessibleWidget::text(t);
        return t == QAccessible::Name && text.isEmpty() ? box()->currentText() : text;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Expanded follows the visibility of the drop-down view.
        s.expanded = box()->view()->isVisible();
        return s;
    }
    // The drop-down view is the only child; child and indexOfChild agree on index 0.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == box()->view() ? 0 : -1;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // Both the show-menu and press actions open the popup.
        if (action == showMenuAction() || action == pressAction()) {
            box()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    // The cast holds because the factory creates this interface only for a QComboBox.
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

constexpr const char* NamedChooserProperty = "namedChooser";

// For boxes without the property, and for other objects, it returns null, so Qt falls back to its
// default interface.
QAccessibleInterface* NamedChooserFactory(const QString&, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    if (box && box->property(NamedChooserProperty).toBool()) {
        return new TNamedChooserInterface(box);
    }
    return nullptr;
}

} // namespace

// A fully transparent colour, such as an unset border, is returned unchanged; any other colour
// needs 3 to 1 against the background.
QColor ChartSeriesColour(const QColor& first, const QColor& background) {
    return first.alpha() == 0 ? first : ReadableOn(first, background, MinGraphicContrast);
}

void NameChooser(QComboBox* box, const QString& name) {
    // The static initialiser runs once, so the factory is installed on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(NamedChooserFactory);
        return true;
    }();
    Q_UNUSED(installed);
    box->setProperty(NamedChooserProperty, true);
    box->setAccessibleName(name);
    // Its drop-down list too, which a screen reader reads when it opens.
    box->view()->setAccessibleName(name);
}

// setStartValue(ticks.Min) makes the first category start at the minimum. With labels on value,
// each label sits at its tick. Labels must have at least as many entries as Values.
QCategoryAxis* NumberAxis(const kv::TAxisTicks& ticks) {
    auto* axis = new QCategoryAxis;
    axis->setRange(ticks.Min, ticks.Max);
    axis->setStartValue(ticks.Min);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (std::size_t i = 0; i < ticks.Values.size(); ++i) {
        axis->append(ticks.Labels[qsizetype(i)], ticks.Values[i]);
    }
    return axis;
}

void FillVariableList(QListWidget* list) {
    for (kv::Variable v = 1; v <= kv::NumVars; ++v) {
        // The name alone keeps the list narrow; the description is its tooltip.
        auto* item = new QListWidgetItem(QString::fromStdString(kv::VarName(v)), list);
        item->setToolTip(kv::TranslatedWord(kv::VarDesc(v)));
        // The variable number stored here is what CheckedVariables and CheckVariables read back.
        item->setData(Qt::UserRole, v);
        // Items can be checked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

std::vector<kv::Variable> CheckedVariables(const QListWidget* list) {
    std::vector<kv::Variable> vars;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked) {
            vars.push_back(list->item(i)->data(Qt::UserRole).toInt());
        }
    }
    return vars;
}

void CheckVariables(QListWidget* list, const std::vector<kv::Variable>& vars) {
    // Blocking signals stops one itemChanged per item. Variables not in the list are ignored, and
    // duplicates in vars are harmless.
    const QSignalBlocker block(list);
    for (int i = 0; i < list->count(); ++i) {
        const kv::Variable v = list->item(i)->data(Qt::UserRole).toInt();
        const bool on = std::find(vars.begin(), vars.end(), v) != vars.end();
        list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

QSize ChartExportSize(const QChartView* view) {
    // Takes the larger value in each dimension: a 1200 by 400 view exports at 1200 by 560.
    return view->size().expandedTo(QSize(960, 560));
}

QImage ChartImage(const QChartView* view) {
    const QSize size = ChartExportSize(view);
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it is filled with the base colour before drawing.
    image.fill(view->palette().color(QPalette::Base));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    RenderChart(view->chart(), painter, QRectF(QPointF(0, 0), size), size);
    return image;
}

void CopyChartImage(const QChartView* view) {
    QApplication::clipboard()->setImage(ChartImage(view));
}

bool SaveChartPng(const QChartView* view, const QString& fileName) {
    return ChartImage(view).save(fileName, "PNG");
}

bool SaveChartSvg(const QChartView* view, const QString& fileName) {
    const QSize size = ChartExportSize(view);
    QSvgGenerator svg;
    svg.setFileName(fileName);
    svg.setSize(size);
    // A view box equal to the size maps one SVG unit to one pixel of the layout.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(view->chart()->title());
    QPainter painter;
    if (!painter.begin(&svg)) {
        return false;
    }
    RenderChart(view->chart(), painter, QRectF(QPointF(0, 0), size), size);
    // The save reports the result of end(), since the file is written only when painting ends.
    return painter.end();
}

void PrintChart(const QChartView* view, QPrinter& printer, const QString& header) {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    painter.setFont(kv::PrinterFont());
    const int line = painter.fontMetrics().height();
    painter.drawText(QRect(page.left(), page.top(), page.width(), line), Qt::AlignLeft, header);
    // The header takes one line and the next is left blank, so the chart starts two lines down.
    const QRect area(page.left(), page.top() + 2 * line, page.width(), page.height() - 2 * line);
    // Fitted to the page, the chart's proportions kept.
    const QSize size = ChartExportSize(view);
    // A 960 by 560 chart in an 1800 by 2400 area becomes 1800 by 1050, limited by the width.
    const QSize fitted = size.scaled(area.size(), Qt::KeepAspectRatio);
    RenderChart(view->chart(), painter, QRectF(area.topLeft(), fitted), size);
}

void SaveChartAs(const QChartView* view, QWidget* parent) {
    QString selected;
    QString fileName = QFileDialog::getSaveFileName(
        parent, QCoreApplication::translate("TChartMenu", "Save Chart"), QString(),
        QCoreApplication::translate("TChartMenu", "PNG picture (*.png);;SVG drawing (*.svg)"),
        &selected);
    if (fileName.isEmpty()) {
        return;
    }
    // A .svg or .png ending decides the type; otherwise the chosen filter does. For example,
    // "chart" with the SVG filter becomes "chart.svg".
    const bool svg = fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
                     (!fileName.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
                      selected.contains(QStringLiteral("svg")));
    // An extension is added only when the name has no dot anywhere.
    if (!fileName.contains(QLatin1Char('.'))) {
        fileName += svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    }
    if (!(svg ? SaveChartSvg(view, fileName) : SaveChartPng(view, fileName))) {
        // The program's message dialog, worded as a page's failed Save.
        ShowMessageDialog(
            QCoreApplication::translate("TChartMenu", "Error in Save:\r\nCannot write %1")
                .arg(fileName),
            mkError, mbOK | mbHelp, OutputHelpContext, parent);
    }
}

bool ApplyChartLook(QChart* chart, const QPalette& pal, const QFont& font) {
    // The palette counts as dark when the window colour's lightness is below 128 of 255.
    const bool dark = pal.color(QPalette::Window).lightness() < 128;
    chart->setBackgroundBrush(pal.brush(QPalette::Base));
    chart->setTitleBrush(pal.brush(QPalette::Text));
    chart->legend()->setLabelColor(pal.color(QPalette::Text));
    chart->legend()->setFont(font);
    QFont bold = font;
    bold.setBold(true);
    chart->setTitleFont(bold);
    // Only axes already attached are styled, so call this after the axes and series are added.
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsFont(font);
        axis->setTitleFont(font);
        axis->setLabelsColor(pal.color(QPalette::Text));
        axis->setTitleBrush(pal.brush(QPalette::Text));
        axis->setGridLineColor(dark ? QColor(80, 80, 80) : QColor(220, 220, 220));
    }
    // The series are checked against the same base colour used as the chart background.
    MakeSeriesReadable(chart, pal.color(QPalette::Base));
    return dark;
}

void AddChartMenu(QChartView* view, std::function<void()> print, std::function<void()> showTable) {
    // A custom policy makes the view emit customContextMenuRequested with a widget-local point,
    // which is mapped to global coordinates when the menu opens.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        view, &QWidget::customContextMenuRequested, view,
        [view, print = std::move(print), showTable = std::move(showTable)](const QPoint& at) {
            QMenu menu(view);
            // The table entry appears only when a showTable callback was given; the default is
            // empty.
            if (showTable) {
                menu.addAction(QCoreApplication::translate("TChartMenu", "Show as &table"), view,
                               showTable);
            }
            menu.addAction(QCoreApplication::translate("TChartMenu", "&Copy as image"), view,
                           [view] { CopyChartImage(view); });
            menu.addAction(QCoreApplication::translate("TChartMenu", "&Save as PNG or SVG..."),
                           view, [view] { SaveChartAs(view, view); });
            menu.addAction(QCoreApplication::translate("TChartMenu", "&Print..."), view, [print] {
                // With no print callback, the entry does nothing.
                if (print) {
                    print();
                }
            });
            menu.exec(view->mapToGlobal(at));
        });
}
