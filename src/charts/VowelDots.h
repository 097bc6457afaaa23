#pragma once
// The learner's vowels on the vowel chart: dots where measured vowels land,
// drawn over the chart by the same painter on the screen, the printer and an
// exported image. Places are in twips of the chart.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;
struct ChartMapping;

struct VowelDot {
    enum class Kind {
        Attempt, // the learner's latest: a filled dot, an arrow to its target
        Sample,  // the chart's own sample measured the same way: a ring
        Earlier, // an earlier attempt at the same vowel: a small pale dot
    };
    Kind kind = Kind::Attempt;
    QPointF at;
    QPointF target; // where the arrow points (Attempt only)
    QString label;  // a few letters beside the dot
};

// What the dots say, as one line of text drawn under the quadrilateral.
struct VowelDotsCaption {
    QString text;
    QPointF at; // twips: the top-left of the line
};

struct VowelOverlay {
    QVector<VowelDot> dots;
    VowelDotsCaption caption;
    bool isEmpty() const { return dots.isEmpty() && caption.text.isEmpty(); }
};

// Where the overlay draws at this mapping (device pixels); empty when it draws nothing.
QRectF vowelOverlayBounds(const VowelOverlay &overlay, const ChartMapping &mapping);
void paintVowelOverlay(QPainter &p, const VowelOverlay &overlay, const ChartMapping &mapping);
