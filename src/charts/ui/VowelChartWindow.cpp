/*
 * Extends the IPA vowel chart with a bar that places the learner's recorded vowel on the
 * quadrilateral. The bar exists only when VowelPlacer::make() returns a placer. The constructor
 * takes the quadrilateral's corners from four cell centres. placeMyVowel analyses the recording
 * and the cell's sample, keeps the attempt and stores it in m_last. redrawOverlay then turns
 * m_last into dots and a caption in the model's vowel overlay. Calibration feeds corner-vowel
 * readings to the placer, clearing empties the overlay, and a listening test hides the bar.
 */
#include "charts/ui/VowelChartWindow.h"

#include "foundation/ApplicationContext.h"
#include "foundation/WindowRegistry.h"
#include "foundation/WindowNames.h"
#include "charts/ChartSymbols.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

ChartWindow::Setup vowelSetup()
{
    ChartWindow::Setup s;
    s.name = QLatin1String(WindowNames::VowelChart);
    s.caption = QStringLiteral("IPA Vowels");
    s.description = QStringLiteral(":/charts/vowels.chart");
    s.section = QStringLiteral("Vowels");
    s.wavNamePart1 = QStringLiteral("Vow");
    s.failureMessage = QStringLiteral("Error reading vowel information from the settings file.");
    s.buttonSet = QStringLiteral("PlayOnly;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;"
                                 "RecSeparator;Test;TestSeparator;Exit;");
    s.testBoard = true;
    s.clickPlaysAtOnce = true;
    s.modifiersIgnoreKeys = true;
    s.printTitle = QStringLiteral("IPA Vowels");
    return s;
}

// The corner cells of the quadrilateral: [i], [u], [a], [ɑ].
constexpr int kCornerCells[4] = {0, 5, 24, 26};
// A vowel far outside the learner's space is drawn at the chart's edge.
constexpr double kFarthest = 0.25;

QPointF centre(const QRectF &r) { return r.center(); }

// Rounds to the nearest whole hertz: 742.6 becomes "743".
QString hz(double v) { return QString::number(std::lround(v)); }

} // namespace

VowelChartWindow::VowelChartWindow() : ChartWindow(vowelSetup())
{
    // The placer may be null. Every action then returns early, and the bar stays hidden.
    m_placer = VowelPlacer::make();
    const ChartModel &model = canvas()->model();
    // kCornerCells[3] is 26, so the model needs at least 27 cells; otherwise m_quad keeps its
    // initial values.
    if (model.cellCount() > kCornerCells[3])
        for (int i = 0; i < 4; ++i)
            m_quad[size_t(i)] = centre(model.cellRectTwips(kCornerCells[i]));

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("vowelBar"));
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(4, 2, 4, 2);
    m_place = new QPushButton(QStringLiteral("&Place my vowel"), m_bar);
    m_place->setObjectName(QStringLiteral("placeVowelButton"));
    m_place->setToolTip(QStringLiteral("Record yourself saying the selected vowel, then press this to see where it lies"));
    m_calibrate = new QPushButton(QStringLiteral("&Calibrate with it"), m_bar);
    m_calibrate->setObjectName(QStringLiteral("calibrateVowelButton"));
    m_calibrate->setToolTip(QStringLiteral("Select i, u, a or ɑ, record yourself saying it, then press this: "
                                           "the chart learns your voice's range"));
    m_earlier = new QPushButton(QStringLiteral("&Earlier attempts"), m_bar);
    m_earlier->setObjectName(QStringLiteral("earlierVowelsButton"));
    m_earlier->setCheckable(true);
    m_clear = new QPushButton(QStringLiteral("C&lear"), m_bar);
    m_clear->setObjectName(QStringLiteral("clearVowelsButton"));
    m_message = new QLabel(m_bar);
    m_message->setObjectName(QStringLiteral("vowelMessage"));
    m_message->setWordWrap(true);
    for (QWidget *w : {static_cast<QWidget *>(m_place), static_cast<QWidget *>(m_calibrate),
                       static_cast<QWidget *>(m_earlier), static_cast<QWidget *>(m_clear)}) {
        w->setFocusPolicy(Qt::NoFocus); // the arrow keys and Enter stay with the chart
        row->addWidget(w);
    }
    row->addWidget(m_message, 1);
    // Puts the bar above the chart, at the top of the base window's vertical layout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_bar);
    m_bar->setVisible(m_placer != nullptr);

    connect(m_place, &QPushButton::clicked, this, &VowelChartWindow::placeMyVowel);
    connect(m_calibrate, &QPushButton::clicked, this, &VowelChartWindow::calibrateWithMyVowel);
    connect(m_earlier, &QPushButton::toggled, this, &VowelChartWindow::showEarlierAttempts);
    connect(m_clear, &QPushButton::clicked, this, &VowelChartWindow::clearVowels);
}

VowelChartWindow::~VowelChartWindow() = default;

QPointF VowelChartWindow::pointOfPlace(QPointF place) const
{
    // Each coordinate is held to [-0.25, 1.25] before mapping: x = 1.6 becomes 1.25.
    const QPointF p(std::clamp(place.x(), -kFarthest, 1 + kFarthest), std::clamp(place.y(), -kFarthest, 1 + kFarthest));
    return quadrilateralPoint(m_quad, p);
}

QPointF VowelChartWindow::placeOfCell(int cell) const
{
    // The inverse mapping: the cell's centre in twips becomes a place relative to the
    // quadrilateral.
    return quadrilateralPlace(m_quad, centre(canvas()->model().cellRectTwips(cell)));
}

QString VowelChartWindow::symbolOf(int cell) const { return ChartModel::cellText(canvas()->model().cell(cell)); }

bool VowelChartWindow::targetRounded(int cell) const
{
    // Only the first ';' field of the tag counts. "unrounded" also contains "rounded", hence the
    // second test: "rounded" gives true, "unrounded" gives false.
    const QString tag = canvas()->model().cell(cell).tag.section(QLatin1Char(';'), 0, 0);
    return tag.contains(QLatin1String("rounded")) && !tag.contains(QLatin1String("unrounded"));
}

QString VowelChartWindow::adviceText() const { return m_message->text(); }

void VowelChartWindow::showMessage(const QString &text)
{
    m_message->setText(text);
    emit childSignals()->statusTextChanged(text);
}

void VowelChartWindow::placeMyVowel()
{
    if (!m_placer)
        return;
    const int cell = currIndex();
    // currIndex() of -1, or any value past the last cell, means no vowel is selected.
    if (cell < 0 || cell >= canvas()->cellCount()) {
        showMessage(QStringLiteral("Select the vowel you are aiming at first."));
        return;
    }
    // Unlike soundFolder below, the temp folder is joined to the file name without an added slash.
    const QString recording = appContext().tempFolder + appContext().recordingFile;
    if (!fileExists(recording)) {
        showMessage(QStringLiteral("Record yourself saying [%1] first (the Record button), then press Place my vowel.")
                        .arg(symbolOf(cell)));
        return;
    }
    // Both analyses run under the wait cursor, which is restored before any early return.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const VowelReading attempt = m_placer->placeLearner(resolvePathCase(recording));
    VowelReading sample;
    const QString sampleFile = withTrailingSlash(appContext().soundFolder) + sampleFileName(QStringLiteral("Vow"), cell, 0);
    // Without a sample file, sample stays default-constructed, and redrawOverlay adds a sample dot
    // only when found is set.
    if (fileExists(sampleFile))
        sample = m_placer->placeSample(resolvePathCase(sampleFile));
    QApplication::restoreOverrideCursor();
    // A failed reading keeps nothing and leaves m_last and the overlay as they were.
    if (!attempt.found) {
        showMessage(attempt.why);
        return;
    }
    // Kept before drawing, so the kept list ends with this attempt, which redrawOverlay leaves out
    // of the earlier dots.
    m_placer->keep(symbolOf(cell), attempt);
    m_last.cell = cell;
    m_last.attempt = attempt;
    m_last.sample = sample;
    m_last.advice = m_placer->advice(attempt.place, placeOfCell(cell), targetRounded(cell));
    redrawOverlay();
}

void VowelChartWindow::redrawOverlay()
{
    VowelOverlay overlay;
    const int cell = m_last.cell;
    // Until a vowel is placed, the empty overlay installed below clears any dots.
    if (cell >= 0) {
        const QString symbol = symbolOf(cell);
        const QPointF target = centre(canvas()->model().cellRectTwips(cell));
        if (m_showEarlier) {
            const QVector<VowelReading> earlier = m_placer->kept(symbol);
            // The latest is drawn as the attempt itself.
            for (qsizetype i = 0; i + 1 < earlier.size(); ++i)
                overlay.dots.push_back({VowelDot::Kind::Earlier, pointOfPlace(earlier[i].place), {}, {}});
        }
        if (m_last.sample.found)
            overlay.dots.push_back({VowelDot::Kind::Sample, pointOfPlace(m_last.sample.place), {}, QStringLiteral("sample")});
        // The attempt dot also carries the target cell's centre.
        overlay.dots.push_back({VowelDot::Kind::Attempt, pointOfPlace(m_last.attempt.place), target, QStringLiteral("you")});
        const VowelReading &a = m_last.attempt;
        const QString text = QStringLiteral("Your [%1]: F1 %2 Hz, F2 %3 Hz (%4). %5")
                                 .arg(symbol, hz(a.f1), hz(a.f2),
                                      a.calibrated ? QStringLiteral("your calibration")
                                                   : QStringLiteral("not calibrated: default for your pitch"),
                                      m_last.advice);
        // Under the quadrilateral, from its open front corner.
        const QRectF open = canvas()->model().cellRectTwips(kCornerCells[2]);
        overlay.caption = {text, QPointF(m_quad[0].x() - 135, open.bottom() + 120)};
        showMessage(m_last.advice);
    }
    // The overlay is replaced as a whole, then the canvas is repainted.
    canvas()->model().vowelOverlay() = overlay;
    canvas()->update();
}

void VowelChartWindow::calibrateWithMyVowel()
{
    if (!m_placer)
        return;
    const int cell = currIndex();
    // Without a valid selection the symbol is empty, and isCorner() decides what happens.
    const QString symbol = cell >= 0 && cell < canvas()->cellCount() ? symbolOf(cell) : QString();
    if (!m_placer->isCorner(symbol)) {
        showMessage(QStringLiteral("Select a corner vowel (i, u, a or ɑ), record yourself saying it, then press "
                                   "Calibrate with it."));
        return;
    }
    const QString recording = appContext().tempFolder + appContext().recordingFile;
    if (!fileExists(recording)) {
        showMessage(QStringLiteral("Record yourself saying [%1] first, then press Calibrate with it.").arg(symbol));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const VowelReading r = m_placer->placeLearner(resolvePathCase(recording));
    QApplication::restoreOverrideCursor();
    QString why;
    // The placer may refuse a reading and give its reason, which is shown instead.
    if (!m_placer->calibrate(symbol, r, &why)) {
        showMessage(why);
        return;
    }
    const QStringList have = m_placer->calibratedCorners();
    showMessage(QStringLiteral("Your [%1] is kept (F1 %2 Hz, F2 %3 Hz). Calibrated corners: %4.%5")
                    .arg(symbol, hz(r.f1), hz(r.f2), have.join(QStringLiteral(", ")),
                         have.size() < 3 ? QStringLiteral(" Record i, a and u for a calibration of your own.")
                                         : QString()));
}

void VowelChartWindow::clearVowels()
{
    // Only the window's last placement goes; the placer's kept attempts are not touched.
    m_last = Placed();
    canvas()->model().vowelOverlay() = VowelOverlay();
    m_message->clear();
    canvas()->update();
}

void VowelChartWindow::showEarlierAttempts(bool show)
{
    m_showEarlier = show;
    // Keeps the button in step when called directly. setChecked then re-enters this method once,
    // and the equality check stops further calls.
    if (m_earlier->isChecked() != show)
        m_earlier->setChecked(show);
    redrawOverlay();
}

void VowelChartWindow::updateFormForTest()
{
    // A listening test shows the chart alone.
    clearVowels();
    m_bar->hide();
    ChartWindow::updateFormForTest();
}

void VowelChartWindow::updateFormAfterTest()
{
    ChartWindow::updateFormAfterTest();
    // The bar comes back only when a placer exists.
    m_bar->setVisible(m_placer != nullptr);
}

// Registration runs in this constant's initializer.
static const bool registered =
    WindowRegistry::registerFactory(QLatin1String(WindowNames::VowelChart), &ChartWindow::newWindow<VowelChartWindow>);
