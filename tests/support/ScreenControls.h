#pragma once
// Reaching a screen's controls by objectName, as the clerk does: a control that is not there ends
// the test program with its name.
#include "widgets/ReadOnly.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

template <class W> inline W *child(QObject *screen, const QString &name)
{
    W *w = screen->findChild<W *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// True when the clerk can change the control's value now: neither disabled nor read-only (values
// the clerk only reads are shown read-only, never disabled).
inline bool editavel(const QWidget *w)
{
    return w->isEnabled() && !widgets::isReadOnlyView(w);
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

// Set when the step given to quandoModal left its window open (the test then hid it).
inline bool deixadaAberta = false;

// Runs `passo` on the modal window the next exec() shows; the step is to close it.
inline void quandoModal(std::function<void(QWidget *)> passo)
{
    deixadaAberta = false;
    QTimer::singleShot(0, [passo = std::move(passo)] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            qFatal("no modal window");
        passo(w);
        QApplication::processEvents();
        if (w->isVisible()) {
            deixadaAberta = true;
            w->hide();
        }
    });
}
