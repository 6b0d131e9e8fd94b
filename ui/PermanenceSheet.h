// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include <QString>
#include <QStringList>

#include "journal/EveningSheet.h"

class QFont;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QRectF;

namespace tavolix {

// An evening on paper, as a casino's permanence sheet: A4, a header naming
// the evening, its table, start balance and limits; the coups in playing
// order in columns down the page, each number in its table colour with its
// simple chances (R/S, G/U, M/P), stake, win and balance, and a line of its
// own where "Reset" was pressed or a new start balance set; page numbers,
// and a footer with the pieces staked, the result and the result a fair
// wheel gives on average. The same drawing serves the printer, the print
// preview and the PDF file.
class PermanenceSheet {
public:
    explicit PermanenceSheet(EveningSheet sheet);

    // Sets `device` to A4 with the sheet's margins and paints every page;
    // false when painting cannot begin (a printer or file that refuses).
    bool print(QPagedPaintDevice& device) const;
    // Writes the sheet as a PDF file; the German reason when that fails.
    QString writePdf(const QString& path) const;

    // The header's lines and the footer's line with the evening's figures,
    // as printed.
    QStringList headerLines() const;
    QString figuresLine() const;
    // The title of the sheet: for the print job and the PDF's metadata.
    QString title() const;

private:
    struct Line {
        int coup = 0;  // from 1; 0 for a line that marks a reset or start balance
        QString mark;
    };
    // The blocks of coups across the page and where each field of a coup
    // stands in its block: as designed while every text fits its share,
    // else each field as wide as its widest text, in as many blocks as
    // then fit.
    struct Columns {
        struct Field {
            double left = 0;
            double width = 0;
        };
        int blocks = 1;
        double blockWidth = 0;
        std::array<Field, 6> fields{};
    };
    Columns columns(QPaintDevice* device, const QFont& head, const QFont& body, double width, double gap) const;
    std::vector<Line> lines() const;
    void paintCoup(QPainter& painter, const QRectF& cell, const Columns& columns, const EveningSheet::Coup& coup,
                   int index) const;

    EveningSheet sheet_;
};

}  // namespace tavolix
