#pragma once
// Where a text's ink must go so that all of it keeps inside one room (clear
// of the lines around it) and its marks inside another (their cell): moved
// as little as it can be, by whole pixels where that will do, made smaller
// (or narrower) only when no move is enough.
#include <QPointF>
#include <QRectF>
#include <QTransform>

class InkFit {
public:
    // A room side this far out does not bind.
    static constexpr double kFar = 1e6;
    static constexpr double kSmallest = 0.5; // of the text's size

    // ink and marks (null: none) in device pixels, as drawn unfitted.
    static InkFit find(const QRectF &ink, const QRectF &marks, const QRectF &room, const QRectF &markRoom);

    bool scaled() const { return m_sx != 1.0 || m_sy != 1.0; }
    QPointF shift() const { return m_shift; }
    // Maps the unfitted drawing onto the fitted one.
    QTransform transform() const;

private:
    double m_sx = 1.0;
    double m_sy = 1.0;
    QPointF m_centre;
    QPointF m_shift;
};
