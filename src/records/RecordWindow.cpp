/*
 * Runs a register's controllers with its dialog: a show asked for by the program fits the window
 * to the screen and calls each controller's mostrar in the order added; a close goes ahead only if
 * no podeFechar refuses, and then calls every fechado.
 */
#include "records/RecordWindow.h"

#include "widgets/WindowBehaviours.h"

#include "records/RecordController.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

namespace records {

RecordWindow::RecordWindow(QWidget *parent) : QDialog(parent) {}

void RecordWindow::addController(RecordController *controller)
{
    controllers_ << controller;
}

void RecordWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window.
    if (event->spontaneous())
        return;
    widgets::fitToScreen(this);
    for (RecordController *c : std::as_const(controllers_))
        c->mostrar();
}

void RecordWindow::closeEvent(QCloseEvent *event)
{
    for (RecordController *c : std::as_const(controllers_))
        if (!c->podeFechar()) {
            event->ignore();
            return;
        }
    for (RecordController *c : std::as_const(controllers_))
        c->fechado();
    event->accept();
}

void RecordWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc does not close a register; only its buttons and its close box do.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RecordWindow::reject()
{
    // Routes reject through close(), so the controllers' guards decide it too.
    close();
}

} // namespace records
