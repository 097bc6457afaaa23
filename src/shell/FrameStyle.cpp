/*
 * Replaces only the toolbar overflow icons with two arrows painted at run time, in the widget's
 * palette or the application's. Every other icon request goes to QProxyStyle. install sets this
 * style for the whole application unless it is already the current style.
 */
#include "shell/FrameStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

QIcon FrameStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Two arrows side by side (or one over the other), in the text colour.
    const bool across = icon == SP_ToolBarHorizontalExtensionButton;
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    QIcon arrows;
    // One pixmap at each of 8, 16 and 32 pixels lets QIcon pick the closest size.
    for (const int size : {8, 16, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        QStyleOption o;
        o.palette = palette;
        o.state = State_Enabled;
        for (int k = 0; k < 2; ++k) {
            // Each arrow box is three quarters of the icon and starts an eighth early, so the two
            // overlap: at size 16 they run from -2 to 10 and from 6 to 18.
            o.rect = across ? QRect(k * size / 2 - size / 8, 0, size / 2 + size / 4, size)
                            : QRect(0, k * size / 2 - size / 8, size, size / 2 + size / 4);
            QProxyStyle::drawPrimitive(across ? PE_IndicatorArrowRight : PE_IndicatorArrowDown, &o, &p, widget);
        }
        arrows.addPixmap(pm);
    }
    return arrows;
}

void FrameStyle::install()
{
    // The check keeps repeated calls from replacing the style again; QApplication takes ownership
    // of the new style.
    if (!qobject_cast<FrameStyle *>(QApplication::style()))
        QApplication::setStyle(new FrameStyle);
}
