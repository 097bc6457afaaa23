#include "shell/AboutDialog.h"

#include "foundation/ApplicationContext.h"
#include "shell/MainWindow.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef QUILLET_VERSION_MAJOR
#define QUILLET_VERSION_MAJOR 1
#define QUILLET_VERSION_MINOR 0
#define QUILLET_VERSION_REVISION 0
#endif

QString AboutDialog::VersionText(int major, int minor, int revision)
{
    QString s = QStringLiteral("Version %1.%2").arg(major).arg(minor);
    if (revision > 0)
        s += QString::number(revision);
    return s;
}

QString AboutDialog::LegalNotice()
{
    return QStringLiteral("\u00A9 2026 The Quillet developers. Free software: GNU GPL v3 or later.");
}

QString AboutDialog::LegalNoticeLines(const QString &notice, const QFontMetrics &fm, int maxWidth, bool *broken)
{
    const QString text = notice.trimmed();
    if (broken)
        *broken = false;
    if (fm.horizontalAdvance(text) <= maxWidth)
        return text;
    const int dot = text.indexOf(QStringLiteral(". "));
    if (dot < 0)
        return text;
    if (broken)
        *broken = true;
    return text.left(dot + 2) + QLatin1Char('\n') + text.mid(dot + 2);
}

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("About Quillet"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const int W = TwipsToPixelsX(3735);
    setFixedSize(W, TwipsToPixelsY(6765));
    setWindowIcon(parent ? parent->windowIcon() : QIcon(QStringLiteral(":/icons/quillet.svg")));

    auto at = [](QWidget *w, int l, int t, int wd, int h) {
        w->setGeometry(TwipsToPixelsX(l), TwipsToPixelsY(t), TwipsToPixelsX(wd), TwipsToPixelsY(h));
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

    auto *lblMsg = new QLabel(QStringLiteral("A Phonetics LearningTool"), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignHCenter);
    at(lblMsg, -15, 615, 3750, 300);

    lblHelpAboutVer = new QLabel(VersionText(QUILLET_VERSION_MAJOR, QUILLET_VERSION_MINOR, QUILLET_VERSION_REVISION), this);
    lblHelpAboutVer->setObjectName(QStringLiteral("lblHelpAboutVer"));
    lblHelpAboutVer->setAlignment(Qt::AlignHCenter);
    at(lblHelpAboutVer, -15, 945, 3750, 240);

    auto *pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("picHelpAbout"));
    pic->setPixmap(windowIcon().pixmap(TwipsToPixelsX(480), TwipsToPixelsY(480)));
    at(pic, 1612, 1275, 480, 480);

    QFont small = font();
    small.setPointSizeF(8.25);

    lblCopyright = new QLabel(this);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright->setFont(small);
    lblCopyright->setAlignment(Qt::AlignHCenter);
    bool broken = false;
    const int maxWidth = W - TwipsToPixelsX(400);
    lblCopyright->setText(LegalNoticeLines(LegalNotice(), lblCopyright->fontMetrics(), maxWidth, &broken));
    if (broken) {
        lblCopyright->setWordWrap(true);
        lblCopyright->setGeometry(TwipsToPixelsX(200), TwipsToPixelsY(1950), maxWidth,
                                  lblCopyright->heightForWidth(maxWidth));
    } else {
        lblCopyright->adjustSize();
        lblCopyright->move((W - lblCopyright->width()) / 2, TwipsToPixelsY(1950));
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
    gl->addStretch();

    cmdHelpAboutOK = new QPushButton(QStringLiteral("OK"), this);
    cmdHelpAboutOK->setObjectName(QStringLiteral("cmdHelpAboutOK"));
    cmdHelpAboutOK->setDefault(true);
    at(cmdHelpAboutOK, 1320, 6270, 1095, 375);
    connect(cmdHelpAboutOK, &QPushButton::clicked, this, &QDialog::accept);

    CenterForm(this);
}
