/*
 * Counts, without drawing anything, the geometry a QPainter sends to a paint device, and collects
 * the text it draws. The device reports its given size, 96 DPI and 32-bit depth. QPainter asks it
 * for its engine, and the nested Engine adds each shape's point count to the owner's points field
 * and appends each text item to texts. Both fields only grow, so each measured paint needs a fresh
 * recorder.
 */
#pragma once
// A paint device that draws nothing and keeps what a painter handed it: the
// number of points in paths, lines and polygons, and every text. It shows how
// much work a paint gives the painter and what a person would read.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QStringList>
#include <QTextItem>

namespace companiontest {

class PaintRecorder : public QPaintDevice {
public:
    explicit PaintRecorder(QSize size) : m_size(size), m_engine(this) {}
    // The engine is mutable because Qt declares paintEngine() const, yet it must hand out a
    // non-const pointer.
    QPaintEngine *paintEngine() const override { return &m_engine; }

    // Per call this adds two per line, four per rectangle, one per polygon vertex or point, and
    // one per path element, so a path of one moveTo and 99 lineTo adds 100.
    qint64 points = 0;
    QStringList texts;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Returning the scale factor itself encodes a pixel ratio of exactly 1, matching
            // PdmDevicePixelRatio.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming every feature keeps QPainter from emulating any, so shapes and text reach these
        // overrides as they were drawn.
        explicit Engine(PaintRecorder *owner) : QPaintEngine(QPaintEngine::AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        Type type() const override { return QPaintEngine::User; }
        // Pixmaps change neither the points nor the texts.
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &path) override { m_owner->points += path.elementCount(); }
        void drawLines(const QLineF *, int n) override { m_owner->points += 2 * n; }
        void drawLines(const QLine *, int n) override { m_owner->points += 2 * n; }
        void drawPolygon(const QPointF *, int n, PolygonDrawMode) override { m_owner->points += n; }
        void drawPolygon(const QPoint *, int n, PolygonDrawMode) override { m_owner->points += n; }
        void drawPoints(const QPointF *, int n) override { m_owner->points += n; }
        void drawPoints(const QPoint *, int n) override { m_owner->points += n; }
        void drawRects(const QRectF *, int n) override { m_owner->points += 4 * n; }
        void drawRects(const QRect *, int n) override { m_owner->points += 4 * n; }
        void drawTextItem(const QPointF &, const QTextItem &item) override { m_owner->texts << item.text(); }

    private:
        PaintRecorder *m_owner;
    };

    QSize m_size;
    mutable Engine m_engine;
};

} // namespace companiontest
