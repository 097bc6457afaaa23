#pragma once
// The desktop's own style, but for the menu bar's overflow arrow, which is
// drawn here instead of read from the style's picture files: reading one
// makes Qt load every image-format plugin it has (a dozen libraries) to find
// out what the file is, on the way to the first window.
#include <QProxyStyle>

class FrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // Puts it in place for the whole program, once.
    static void install();
};
