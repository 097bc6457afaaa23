#pragma once
// The IPA consonant chart: pulmonic table, non-pulmonic consonants and other symbols.
#include "charts/ui/ChartWindow.h"

class ConsonantChartWindow : public ChartWindow {
    Q_OBJECT
public:
    ConsonantChartWindow();
};
