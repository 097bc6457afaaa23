#pragma once
// The IPA vowel chart: the vowel quadrilateral with its 28 vowels, and the
// learner's own vowel on it: after a recording, "Place my vowel" measures it
// and draws it beside the selected vowel, with the sample measured the same
// way, an arrow to the target and what to change; the corner vowels i, u, a
// and ɑ calibrate the chart to the learner's voice.
#include "charts/ui/ChartWindow.h"
#include "charts/VowelPlacer.h"
#include "charts/VowelQuadrilateral.h"

#include <memory>

class QLabel;
class QPushButton;
class QWidget;

class VowelChartWindow : public ChartWindow {
    Q_OBJECT
public:
    VowelChartWindow();
    ~VowelChartWindow() override;

    void updateFormForTest() override;
    void updateFormAfterTest() override;

    // The learner's recording measured and drawn against the selected vowel.
    void placeMyVowel();
    // The learner's recording kept as their own corner vowel (the selected one).
    void calibrateWithMyVowel();
    void clearVowels();
    void showEarlierAttempts(bool show);

    QString adviceText() const;
    // The chart's point (twips) of a place in the quadrilateral, and back.
    QPointF pointOfPlace(QPointF place) const;
    QPointF placeOfCell(int cell) const;

private:
    QString symbolOf(int cell) const;
    bool targetRounded(int cell) const;
    void showMessage(const QString &text);
    void redrawOverlay();

    std::unique_ptr<VowelPlacer> m_placer;
    QWidget *m_bar = nullptr;
    QPushButton *m_place = nullptr;
    QPushButton *m_calibrate = nullptr;
    QPushButton *m_earlier = nullptr;
    QPushButton *m_clear = nullptr;
    QLabel *m_message = nullptr;
    Quadrilateral m_quad{};

    // What is drawn: the last placement, kept so the earlier attempts can be
    // shown or hidden around it.
    struct Placed {
        int cell = -1;
        VowelReading attempt;
        VowelReading sample;
        QString advice;
    };
    Placed m_last;
    bool m_showEarlier = false;
};
