// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlotStyle.h"

#include "Appearance.h"
#include "GermanText.h"
#include "WholeTicker.h"

namespace tavolix {

QCustomPlot* PlotStyle::make(QWidget* parent)
{
    auto* plot = new QCustomPlot(parent);
    plot->setLocale(GermanText::locale());
    plot->setAntialiasedElements(QCP::aePlottables);
    const QFont font = Appearance::windowFont();
    plot->setFont(font);
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
        WholeTicker::use(axis);
        axis->setLabelFont(font);
        axis->setTickLabelFont(font);
    }
    // The legend in a row of its own below the plot, its entries side by
    // side, two to a row.
    plot->legend->setVisible(true);
    plot->legend->setFont(font);
    plot->legend->setFillOrder(QCPLegend::foColumnsFirst);
    plot->legend->setWrap(2);
    plot->axisRect()->insetLayout()->take(plot->legend);
    plot->plotLayout()->addElement(1, 0, plot->legend);
    plot->plotLayout()->setRowStretchFactor(1, 0.001);
    plot->plotLayout()->setMargins(QMargins(4, 4, 4, 4));
    return plot;
}

QCPGraph* PlotStyle::addLine(QCustomPlot* plot, const QString& name, const QPen& pen)
{
    QCPGraph* graph = plot->addGraph();
    graph->setName(name);
    graph->setPen(pen);
    return graph;
}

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
