#pragma once
// The real question, shown as the program shows it, answered by Enter: what the clerk gets by
// pressing Enter out of habit. Each request is also recorded in `registro`.
#include "seams/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

constexpr int kEnter = -1;

class DialogoComEnter : public seams::MessageSeam {
public:
    explicit DialogoComEnter(seams::RecordingMessages &registro) : registro_(registro) {}
    QList<QMessageBox::StandardButton> respostas;
    QMessageBox::StandardButton ask(QWidget *parent, const seams::MessageRequest &r) override
    {
        registro_.shown << r;
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                QTest::keyClick(box, Qt::Key_Return);
        });
        respostas << seams::dialogMessages().ask(parent, r);
        return respostas.last();
    }

private:
    seams::RecordingMessages &registro_;
};
