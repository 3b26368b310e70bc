#pragma once
// A screen's push button: named for tests and the screen's handlers, with an optional hint and
// icon, and never pressed by Enter typed elsewhere in the window (Enter moves between fields).
#include <QStyle>

class QPushButton;
class QString;
class QWidget;

namespace widgets {

QPushButton *botao(const QString &objectName, const QString &text, QWidget *parent);
QPushButton *botao(const QString &objectName, const QString &text, QWidget *parent, const QString &tip,
                   QStyle::StandardPixmap icon = QStyle::SP_CustomBase);

} // namespace widgets
