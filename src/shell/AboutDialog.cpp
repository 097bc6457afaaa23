/*
 * Builds a fixed-size About dialog whose labels, picture, credits box and OK button are placed at
 * twip positions through twipsToPixelsX/Y. The static helpers versionText, legalNotice and
 * legalNoticeLines build the texts. The constructor uses legalNoticeLines to decide whether the
 * notice fits on one centred line or must wrap at a fixed width. The OK button accepts the dialog,
 * and centerForm is applied last, once the size is fixed.
 */
#include "shell/AboutDialog.h"

#include "shell/MainWindow.h"

#include "foundation/ApplicationContext.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef QUILLET_VERSION_MAJOR
// These defaults apply only when the build does not define QUILLET_VERSION_MAJOR.
#define QUILLET_VERSION_MAJOR 1
#define QUILLET_VERSION_MINOR 0
#define QUILLET_VERSION_REVISION 0
#endif

QString AboutDialog::versionText(int major, int minor, int revision)
{
    QString s = QStringLiteral("Version %1.%2").arg(major).arg(minor);
    // The revision is appended straight after the minor number with no separator: 1, 0, 2 gives
    // "Version 1.02", and revision 0 gives "Version 1.0".
    if (revision > 0)
        s += QString::number(revision);
    return s;
}

QString AboutDialog::legalNotice()
{
    return QStringLiteral("\u00A9 2026 The Quillet developers. Free software: GNU GPL v3 or later.");
}

QString AboutDialog::legalNoticeLines(const QString &notice, const QFontMetrics &fm, int maxWidth, bool *broken)
{
    const QString text = notice.trimmed();
    // broken is optional; when given, it is reset first so it reads false on every early return.
    if (broken)
        *broken = false;
    if (fm.horizontalAdvance(text) <= maxWidth)
        return text;
    const int dot = text.indexOf(QStringLiteral(". "));
    // With no ". " to break at, the text comes back on one line even when it is wider than
    // maxWidth.
    if (dot < 0)
        return text;
    if (broken)
        *broken = true;
    // The break falls after the full stop and its space, so the first line keeps a trailing space:
    // "A. B" has dot 1 and gives "A. " and "B" on two lines.
    return text.left(dot + 2) + QLatin1Char('\n') + text.mid(dot + 2);
}

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("About Quillet"));
    // The flags ask for a fixed-size dialog frame with only a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const int W = twipsToPixelsX(3735);
    setFixedSize(W, twipsToPixelsY(6765));
    // Without a parent, the icon comes from the resource file, and the picture label further down
    // is drawn from this same icon.
    setWindowIcon(parent ? parent->windowIcon() : QIcon(QStringLiteral(":/icons/quillet.svg")));

    auto at = [](QWidget *w, int l, int t, int wd, int h) {
        w->setGeometry(twipsToPixelsX(l), twipsToPixelsY(t), twipsToPixelsX(wd), twipsToPixelsY(h));
    };

    // Embossed title: navy, grey and white copies drawn slightly offset.
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    const struct {
        int l, t;
        QColor c;
    } layers[3] = {{-15, 120, QColor(0, 0, 128)}, {15, 120, QColor(128, 128, 128)}, {45, 135, QColor(255, 255, 255)}};
    for (const auto &ly : layers) {
        auto *t = new QLabel(QStringLiteral("Quillet"), this);
        t->setFont(titleFont);
        t->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QPalette p = t->palette();
        p.setColor(QPalette::WindowText, ly.c);
        t->setPalette(p);
        at(t, ly.l, ly.t, 3675, 435);
    }

    auto *msgLabel = new QLabel(QStringLiteral("A Phonetics LearningTool"), this);
    msgLabel->setObjectName(QStringLiteral("msgLabel"));
    msgLabel->setAlignment(Qt::AlignHCenter);
    at(msgLabel, -15, 615, 3750, 300);

    helpAboutVerLabel = new QLabel(versionText(QUILLET_VERSION_MAJOR, QUILLET_VERSION_MINOR, QUILLET_VERSION_REVISION), this);
    helpAboutVerLabel->setObjectName(QStringLiteral("helpAboutVerLabel"));
    helpAboutVerLabel->setAlignment(Qt::AlignHCenter);
    at(helpAboutVerLabel, -15, 945, 3750, 240);

    auto *pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("helpAboutView"));
    pic->setPixmap(windowIcon().pixmap(twipsToPixelsX(480), twipsToPixelsY(480)));
    at(pic, 1612, 1275, 480, 480);

    QFont small = font();
    small.setPointSizeF(8.25);

    copyrightLabel = new QLabel(this);
    copyrightLabel->setObjectName(QStringLiteral("copyrightLabel"));
    copyrightLabel->setFont(small);
    copyrightLabel->setAlignment(Qt::AlignHCenter);
    bool broken = false;
    // maxWidth leaves 200 twips on each side, matching the 200-twip left edge used when the notice
    // wraps.
    const int maxWidth = W - twipsToPixelsX(400);
    copyrightLabel->setText(legalNoticeLines(legalNotice(), copyrightLabel->fontMetrics(), maxWidth, &broken));
    // A broken notice wraps inside a box of fixed width whose height follows from that width; a
    // one-line notice is sized to its text and centred as (W - width) / 2.
    if (broken) {
        copyrightLabel->setWordWrap(true);
        copyrightLabel->setGeometry(twipsToPixelsX(200), twipsToPixelsY(1950), maxWidth,
                                  copyrightLabel->heightForWidth(maxWidth));
    } else {
        copyrightLabel->adjustSize();
        copyrightLabel->move((W - copyrightLabel->width()) / 2, twipsToPixelsY(1950));
    }

    auto *group = new QGroupBox(QStringLiteral("Quillet uses the following references:"), this);
    at(group, 60, 2640, 3615, 3495);
    auto *gl = new QVBoxLayout(group);
    gl->setContentsMargins(6, 4, 6, 4);
    gl->setSpacing(6);
    const char *credits[5] = {
        "The IPA chart of the International Phonetic Association (2020)",
        "Samples synthesised with the voices of eSpeak NG",
        "Noto and DejaVu fonts for phonetic symbols",
        "SDL and libsndfile for sound",
        "Qt for the windows, pugixml for word lists",
    };
    for (const char *c : credits) {
        auto *l = new QLabel(QStringLiteral("\u2022 ") + QString::fromUtf8(c), group);
        l->setFont(small);
        l->setWordWrap(true);
        gl->addWidget(l);
    }
    // The stretch keeps the credit lines together at the top of the box when they need less height
    // than it has.
    gl->addStretch();

    helpAboutOKButton = new QPushButton(QStringLiteral("OK"), this);
    helpAboutOKButton->setObjectName(QStringLiteral("helpAboutOKButton"));
    // As the default button, OK is also taken by the Enter key.
    helpAboutOKButton->setDefault(true);
    at(helpAboutOKButton, 1320, 6270, 1095, 375);
    connect(helpAboutOKButton, &QPushButton::clicked, this, &QDialog::accept);

    centerForm(this);
}
