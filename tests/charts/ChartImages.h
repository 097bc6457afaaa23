#pragma once
// Charts drawn into images for tests that look at the pixels.
#include "charts/ChartModel.h"
#include "charts/ChartPainter.h"

#include <QImage>
#include <QPainter>
#include <QPalette>

// Colours that no anti-aliased edge or text can produce by accident.
inline QPalette testPalette()
{
    QPalette pal;
    pal.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
    pal.setColor(QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xA0, 0xA0, 0xA0));
    pal.setColor(QPalette::Highlight, QColor(0x20, 0x60, 0xC0));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Mid, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Light, Qt::white);
    return pal;
}

// The chart drawn on an image of its own size at factor times the design
// size, on paper of a colour the chart never uses.
inline QImage draw(const ChartModel &model, double factor, int dpi = 0)
{
    const ChartPainter painter(model, ChartMapping::scaled(factor), testPalette());
    QImage img(painter.chartRect().size(), QImage::Format_RGB32);
    if (dpi > 0) {
        img.setDotsPerMeterX(qRound(dpi / 0.0254));
        img.setDotsPerMeterY(qRound(dpi / 0.0254));
    }
    img.fill(Qt::magenta);
    QPainter p(&img);
    painter.paint(p);
    return img;
}
