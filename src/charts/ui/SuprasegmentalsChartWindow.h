#pragma once
// The IPA suprasegmentals chart: stress, length, breaks, tones and word accents.
#include "charts/ui/ChartWindow.h"

class SuprasegmentalsChartWindow : public ChartWindow {
    Q_OBJECT
public:
    SuprasegmentalsChartWindow();
};
