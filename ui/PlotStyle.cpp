// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlotStyle.h"

#include "Appearance.h"
#include "GermanText.h"
#include "WholeTicker.h"

namespace tavolix {

// Builds the chart in three steps: plot and axes, then the legend's cell, then the title row.
// Everything hangs on the new plot, which `parent` owns.
QCustomPlot* PlotStyle::make(QWidget* parent, Legend legend, const QString& title)
{
    auto* plot = new QCustomPlot(parent);
    plot->setLocale(GermanText::locale());
    plot->setAntialiasedElements(QCP::aePlottables);
    plot->setPlottingHint(QCP::phFastPolylines);
    const QFont font = Appearance::windowFont();
    plot->setFont(font);
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
        WholeTicker::use(axis);
        axis->setLabelFont(font);
        axis->setTickLabelFont(font);
    }
    plot->legend->setVisible(true);
    plot->legend->setFont(font);
    // QCustomPlot puts its legend inside the axis rectangle. It must leave that layout before it
    // can take a cell of the grid.
    plot->axisRect()->insetLayout()->take(plot->legend);
    QCPLayoutGrid* layout = plot->plotLayout();
    if (legend == Legend::Below) {
        plot->legend->setFillOrder(QCPLegend::foColumnsFirst);
        plot->legend->setWrap(2);
        layout->addElement(1, 0, plot->legend);
        // A stretch factor near zero leaves this row its minimum height, and the plot gets the
        // rest.
        layout->setRowStretchFactor(1, 0.001);
    } else {
        // At the top beside the plot, as high as its entries: the room
        // below it stays empty.
        plot->legend->setFillOrder(QCPLegend::foRowsFirst);
        auto* side = new QCPLayoutGrid;
        layout->addElement(0, 1, side);
        layout->setColumnStretchFactor(1, 0.001);
        side->addElement(0, 0, plot->legend);
        side->addElement(1, 0, new QCPLayoutElement(plot));
        side->setRowStretchFactor(0, 0.001);
    }
    if (!title.isEmpty()) {
        // The row is inserted last: it moves the plot and legend down by one, so the cells above
        // are counted alike with and without a title.
        layout->insertRow(0);
        layout->addElement(0, 0, new QCPTextElement(plot, title, font));
        layout->setRowStretchFactor(0, 0.001);
    }
    layout->setMargins(QMargins(4, 4, 4, 4));
    return plot;
}

QCPGraph* PlotStyle::addLine(QCustomPlot* plot, const QString& name, const QPen& pen)
{
    QCPGraph* graph = plot->addGraph();
    graph->setName(name);
    graph->setPen(pen);
    return graph;
}

// The points are dropped too, so a caller sets them again after show().
void PlotStyle::hide(QCPGraph* graph)
{
    graph->data()->clear();
    graph->setVisible(false);
    graph->removeFromLegend();
}

void PlotStyle::show(QCPGraph* graph)
{
    graph->setVisible(true);
    graph->addToLegend();
}

}  // namespace tavolix
