/*
 * Makes named push buttons with auto-default off. The second form adds a tooltip and a standard
 * style icon, except when given SP_CustomBase.
 */
#include "widgets/Botao.h"

#include <QPushButton>

namespace widgets {

QPushButton *botao(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

QPushButton *botao(const QString &objectName, const QString &text, QWidget *parent, const QString &tip,
                   QStyle::StandardPixmap icon)
{
    QPushButton *b = botao(objectName, text, parent);
    b->setToolTip(tip);
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(b->style()->standardIcon(icon));
    return b;
}

} // namespace widgets
