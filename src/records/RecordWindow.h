#pragma once
// The window of a record-editing screen: a modal dialog whose showing runs its controllers'
// showing steps, whose close asks every controller's guard (a master and its detail both), and
// which Esc does not close.
#include "records/Steps.h"

#include <QDialog>
#include <QList>

namespace records {

class RecordController;

class RecordWindow : public QDialog, public Texts {
    Q_OBJECT
public:
    explicit RecordWindow(QWidget *parent = nullptr);

protected:
    // The controllers the window shows and guards, in the order given.
    void addController(RecordController *controller);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

public slots:
    void reject() override;

private:
    QList<RecordController *> controllers_;
};

} // namespace records
