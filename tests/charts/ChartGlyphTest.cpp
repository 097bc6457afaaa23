// Every character of every shipped chart is drawn from the fonts the chart
// face names, not from whatever fallback the system finds, and never as an
// empty box.
#include "charts/ChartDescription.h"
#include "charts/ChartModel.h"
#include "charts/ChartText.h"

#include <QDir>
#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The characters of the text that none of the font's families has (the
// families a chart face names, in order, before any system fallback).
QString missing(const QString &text, const QFont &font)
{
    QList<QRawFont> raws{QRawFont::fromFont(font)};
    for (const QString &family : font.families()) {
        QFont f = font;
        f.setFamilies({family});
        if (QFontInfo(f).family() == family)
            raws << QRawFont::fromFont(f);
    }
    QString missingText;
    for (char32_t c : text.toUcs4()) {
        if (QChar::isSpace(c))
            continue;
        if (std::none_of(raws.cbegin(), raws.cend(), [c](const QRawFont &r) { return r.supportsCharacter(c); }))
            missingText += QString::fromUcs4(&c, 1) + QLatin1Char(' ');
    }
    return missingText;
}

} // namespace

TEST(ChartGlyphs, EveryShippedChartCharacterIsInItsFace)
{
    const QDir dir(QStringLiteral(QUILLET_SOURCE_DIR "/data/charts"));
    const QStringList files = dir.entryList({QStringLiteral("*.chart")}, QDir::Files);
    ASSERT_GE(files.size(), 10);
    // The faces the charts ask for are the ones installed.
    const QFont chartFont = ChartText::fontFor(ChartText::Face::Chart, ChartText::kChartPoints).font;
    EXPECT_EQ(QFontInfo(chartFont).family(), QStringLiteral("Noto Serif"));
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        QString error;
        const std::optional<ChartDescription> desc = ChartDescription::load(dir.filePath(file), &error);
        ASSERT_TRUE(desc) << error.toStdString();
        int checked = 0;
        for (const SymbolLabel &cell : desc->cells) {
            const QString text = ChartModel::cellText(cell);
            EXPECT_EQ(missing(text, chartFont), QString()) << text.toStdString();
            ++checked;
        }
        for (const ChartItem &item : desc->items) {
            if (item.itemKind != ChartItem::Kind::Label && item.itemKind != ChartItem::Kind::Symbol)
                continue;
            const ChartText::Style style = ChartModel::itemStyle(item);
            const QFont font = ChartText::fontFor(style.face, style.points, style.bold).font;
            const QString text = ChartModel::itemText(item);
            EXPECT_EQ(missing(text, font), QString()) << text.toStdString() << " in " << QFontInfo(font).family().toStdString();
            ++checked;
        }
        EXPECT_GT(checked, 20);
    }
}
