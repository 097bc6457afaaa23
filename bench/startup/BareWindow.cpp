// The start-up benchmark's baseline: a QMainWindow holding a QMdiArea that
// draws one line of text, linked against Qt Widgets alone. It quits once
// that line has been painted, writing how many shared libraries it then has
// mapped to the file named by its argument.
#include "MappedLibraries.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QPainter>
#include <QTimer>

namespace {

QString statsFile;

class TextArea : public QMdiArea {
protected:
    void paintEvent(QPaintEvent *e) override
    {
        QMdiArea::paintEvent(e);
        QPainter p(viewport());
        p.setPen(Qt::white);
        p.drawText(20, 40, QStringLiteral("Main Menu"));
        if (m_done)
            return;
        m_done = true;
        if (!statsFile.isEmpty()) {
            QFile f(statsFile);
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray::number(mappedLibraries()));
        }
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc >= 2)
        statsFile = QString::fromLocal8Bit(argv[1]);
    QMainWindow w;
    w.setCentralWidget(new TextArea);
    w.resize(607, 443);
    w.show();
    return app.exec();
}
