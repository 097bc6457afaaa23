// A Qt plugin the installed-program test loads into the real, installed
// quillet (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS): it does what a learner
// does (waits for the main window, clicks the consonant chart's link, answers
// the first-use advice, opens the help) and writes what it saw, with
// pictures, to $QUILLET_PROBE_OUT. The program itself knows nothing of it.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>

namespace {

QWidget *topLevel(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

// Synthesises one left click at the widget's centre and delivers both events at once with
// sendEvent, not through the event queue. The press carries LeftButton as the held buttons; the
// release carries NoButton, since nothing stays down after it. The local point is in the widget's
// own coordinates, and the global point is mapped from it.
void click(QWidget *w)
{
    const QPointF local = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// Polls the running program every 100 ms through step(), which moves a stage machine from Frame to
// Chart to Help to Done. Any modal message box is answered before stage work. Findings are
// gathered as key=value lines in m_lines and written only once, in finish().
class Probe : public QObject {
public:
    // The output directory comes from the environment, and mkpath creates it together with any
    // missing parents. The clock starts here, so the 30 second limit in step() counts from the
    // plugin's creation.
    Probe() : m_out(qEnvironmentVariable("QUILLET_PROBE_OUT"))
    {
        QDir().mkpath(m_out);
        m_clock.start();
        connect(&m_tick, &QTimer::timeout, this, [this] { step(); });
        m_tick.start(100);
    }

private:
    enum class Stage { Frame, Chart, Help, Done };

    void report(const QString &key, const QString &value) { m_lines << key + QLatin1Char('=') + value; }

    // Runs processEvents first, so pending paints land before the grab. It saves two pictures: the
    // whole primary screen as screen-<name>.png, and the widget alone as <name>.png. Each is
    // skipped when there is no screen or no widget.
    void shot(const QString &name, QWidget *w)
    {
        QApplication::processEvents();
        if (QScreen *s = QGuiApplication::primaryScreen())
            s->grabWindow(0).save(m_out + QStringLiteral("/screen-") + name + QStringLiteral(".png"));
        if (w)
            w->grab().save(m_out + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Setting Done and stopping the timer first keeps any later tick from doing stage work. The
    // result line is appended last, so it ends the report. Other visible windows are closed before
    // the main window.
    void finish(const QString &how)
    {
        m_stage = Stage::Done;
        m_tick.stop();
        report(QStringLiteral("result"), how);
        QFile f(m_out + QStringLiteral("/report.txt"));
        if (f.open(QIODevice::WriteOnly))
            f.write(m_lines.join(QLatin1Char('\n')).toUtf8() + '\n');
        f.close();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() != QLatin1String("MainWindow"))
                w->close();
        if (QWidget *frame = topLevel("MainWindow"))
            frame->close(); // the program's own way out: its last window closes
        // If closing the windows has not ended the program within five seconds, the event loop is
        // made to exit with status 4.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(4); });
    }

    void step()
    {
        if (m_clock.elapsed() > 30000)
            return finish(QStringLiteral("timeout"));
        // The first-use advice (or any message) waits for the learner's OK.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // The text is reported with runs of whitespace collapsed, then the box's first button
            // is clicked. Returning here leaves stage work to a later tick, after the box has
            // gone.
            report(QStringLiteral("message"), box->text().simplified());
            if (!box->buttons().isEmpty())
                box->buttons().constFirst()->click();
            return;
        }
        switch (m_stage) {
        case Stage::Frame: return waitForFrame();
        case Stage::Chart: return waitForChart();
        case Stage::Help: return waitForHelp();
        case Stage::Done: return;
        }
    }

    // Does nothing until the first chart link inside frmMenu is visible. It then reports the
    // window title and whether chartLink4 is enabled, and takes the main-menu picture.
    void waitForFrame()
    {
        QWidget *frame = topLevel("MainWindow");
        auto *menu = frame ? frame->findChild<QWidget *>(QStringLiteral("frmMenu")) : nullptr;
        auto *link = menu ? menu->findChild<QWidget *>(QStringLiteral("chartLink0")) : nullptr;
        if (!link || !link->isVisible())
            return;
        report(QStringLiteral("frame"), frame->windowTitle());
        if (auto *words = menu->findChild<QWidget *>(QStringLiteral("chartLink4")))
            report(QStringLiteral("first_word_list_enabled"), words->isEnabled() ? QStringLiteral("yes") : QStringLiteral("no"));
        shot(QStringLiteral("main-menu"), frame);
        // The stage moves on before the click is queued, so the tick after the chart appears looks
        // for the chart, not the menu.
        m_stage = Stage::Chart;
        // From the event loop, not from inside this tick: the chart may show
        // a modal message that this tick has to answer.
        QMetaObject::invokeMethod(this, [link] { click(link); }, Qt::QueuedConnection);
    }

    // Waits until the active MDI subwindow holds a widget named frmDispCon. m_settle counts only
    // the ticks on which the chart is already there. The fifth such tick, about 400 ms after the
    // first, goes on to report and take the picture.
    void waitForChart()
    {
        QWidget *frame = topLevel("MainWindow");
        auto *mdi = frame ? frame->findChild<QMdiArea *>() : nullptr;
        QMdiSubWindow *sub = mdi ? mdi->activeSubWindow() : nullptr;
        if (!sub || !sub->widget() || sub->widget()->objectName() != QLatin1String("frmDispCon"))
            return;
        if (++m_settle < 5) // let it paint
            return;
        report(QStringLiteral("chart"), sub->widget()->objectName());
        // The Test button is offered only when the chart's samples are found.
        auto *test = frame->findChild<QAction *>(QStringLiteral("Test"));
        // A missing Test action is reported as "no", the same as a disabled one.
        report(QStringLiteral("chart_samples_found"), test && test->isEnabled() ? QStringLiteral("yes") : QStringLiteral("no"));
        shot(QStringLiteral("consonant-chart"), frame);
        // The help action is matched by its exact text, mnemonic ampersand and ellipsis included.
        // Triggering it through the queue lets the help window open from the event loop. If no
        // action matches, the run ends with "no help menu".
        for (QAction *a : frame->findChildren<QAction *>())
            if (a->text() == QLatin1String("&Help for Quillet...")) {
                m_stage = Stage::Help;
                QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
                return;
            }
        finish(QStringLiteral("no help menu"));
    }

    // Finishes only when a visible HelpWindow has a text browser whose source is set. The reported
    // value is that source as a local file path.
    void waitForHelp()
    {
        QWidget *help = topLevel("HelpWindow");
        auto *browser = help ? help->findChild<QTextBrowser *>() : nullptr;
        if (!browser || browser->source().isEmpty())
            return;
        report(QStringLiteral("help"), browser->source().toLocalFile());
        finish(QStringLiteral("ok"));
    }

    QString m_out;
    QStringList m_lines;
    // Drives every step; it is stopped only by finish().
    QTimer m_tick;
    QElapsedTimer m_clock;
    Stage m_stage = Stage::Frame;
    // Ticks counted while the chart is shown; it is never reset, and only waitForChart uses it.
    int m_settle = 0;
};

} // namespace

class InstallProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "InstallProbe.json")
public:
    // Each create call makes a new Probe, which starts polling at once in its constructor.
    QObject *create(const QString &, const QString &) override { return new Probe; }
};

#include "InstallProbe.moc"
