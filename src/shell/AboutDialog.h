#pragma once
// The About box: product name, version, legal notice and reference credits.
#include <QDialog>

class QLabel;
class QPushButton;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // "Version 3.4", or "Version 3.42" with revision 2.
    static QString versionText(int major, int minor, int revision);
    // The legal notice in one line, or broken after its first ". " when it is
    // wider than maxWidth pixels in the given font.
    static QString legalNoticeLines(const QString &notice, const QFontMetrics &fm, int maxWidth, bool *broken = nullptr);
    static QString legalNotice();

    QLabel *helpAboutVerLabel = nullptr;
    QLabel *copyrightLabel = nullptr;
    QPushButton *helpAboutOKButton = nullptr;
};
