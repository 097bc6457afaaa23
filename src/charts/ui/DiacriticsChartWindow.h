#pragma once
// The IPA diacritics chart: each diacritic with example symbols that carry it.
#include "charts/ui/ChartWindow.h"

class DiacriticsChartWindow : public ChartWindow {
    Q_OBJECT
public:
    DiacriticsChartWindow();
};
