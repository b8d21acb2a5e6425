// What every chart of the window shares: a value axis whose numbers are
// written as the grids write them, and copy, save and print. For these the
// chart is laid out at its export size (at least 960 by 560 pixels, so
// that no label is cut short) and drawn into a picture, an SVG drawing or a
// printed page below the printout header; a right-click on the chart offers
// all three.
#pragma once

#include "chartdata.h"
#include "variables.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QCategoryAxis;
class QChart;
class QColor;
class QComboBox;
class QFont;
class QPalette;
class QChartView;
class QListWidget;
class QPrinter;
class QWidget;

// A value axis whose numbers are written as the grids write them, whatever
// the locale: a label at each tick.
QCategoryAxis* NumberAxis(const kv::TAxisTicks& ticks);

// A chart's list of the 52 variables: each checkable, by name (the
// description is its tooltip), the variable in Qt::UserRole; none checked.
void FillVariableList(QListWidget* list);
// The variables checked in the list, in list order.
std::vector<kv::Variable> CheckedVariables(const QListWidget* list);
// Checks exactly vars, without signals.
void CheckVariables(QListWidget* list, const std::vector<kv::Variable>& vars);

QSize ChartExportSize(const QChartView* view);
QImage ChartImage(const QChartView* view);
void CopyChartImage(const QChartView* view);
bool SaveChartPng(const QChartView* view, const QString& fileName);
bool SaveChartSvg(const QChartView* view, const QString& fileName);
// One page: the header line, then the chart fitted to the rest.
void PrintChart(const QChartView* view, QPrinter& printer, const QString& header);
// Asks for a file name and saves as PNG or SVG by its extension; a save
// that fails is said in the program's message dialog.
void SaveChartAs(const QChartView* view, QWidget* parent);
// The screen font and the window's light or dark palette on chart: its
// background, title, legend and axes; true for a dark palette. Every bar set,
// line and mark of its series at least MinGraphicContrast against the
// background, each in the hue it was first given (ChartSeriesColour).
bool ApplyChartLook(QChart* chart, const QPalette& pal, const QFont& font);
// The colour a bar set, line or mark was first given (by the chart's theme
// or the program), lighter or darker, keeping its hue, until it reaches
// MinGraphicContrast against background; a transparent colour stays.
QColor ChartSeriesColour(const QColor& first, const QColor& background);

// A combo box named for what it chooses: its accessible name (not its
// current text, which is its value) is what a screen reader says of it, and
// of its drop-down list.
void NameChooser(QComboBox* box, const QString& name);
// The chart's context menu: "Copy as image", "Save as PNG or SVG..." and
// "Print...", which calls print (the window prints through its printer).
void AddChartMenu(QChartView* view, std::function<void()> print,
                  std::function<void()> showTable = {});
