#pragma once
// Reaching a screen's controls by objectName, as the clerk does: a control that is not there ends
// the test program with its name.
#include <QComboBox>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTest>

template <class W> inline W *child(QObject *screen, const QString &name)
{
    W *w = screen->findChild<W *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

inline void click(QObject *screen, const QString &name)
{
    child<QPushButton>(screen, name)->click();
}

inline QString label(QObject *screen, const QString &name)
{
    return child<QLabel>(screen, name)->text();
}

// Picks `text` in the list `name` as a clerk does (the list's "activated" follows).
inline void pick(QObject *screen, const QString &name, const QString &text)
{
    auto *c = child<QComboBox>(screen, name);
    const int i = c->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    c->setCurrentIndex(i);
    emit c->activated(i);
}
