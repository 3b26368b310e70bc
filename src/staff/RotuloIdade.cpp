#include "staff/RotuloIdade.h"

#include "rules/UFuncoes.h"
#include "widgets/DBGrid.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace staff {

RotuloIdade::RotuloIdade(QLabel *rotulo, QLineEdit *data, widgets::DBGrid *lista, QObject *parent)
    : QObject(parent), rotulo_(rotulo), data_(data), lista_(lista)
{
    data_->installEventFilter(this);
    lista_->installEventFilter(this);
    connect(lista_, &widgets::DBGrid::rowClicked, this, [this] {
        if (!repassando_)
            atualiza();
    });
}

void RotuloIdade::atualiza()
{
    if (!rotulo_ || !data_)
        return;
    const auto d = rules::lerData(rules::textoDoCampo(data_));
    rotulo_->setText(d ? rules::fnc_idade_anos(*d) : QString());
}

bool RotuloIdade::eventFilter(QObject *watched, QEvent *event)
{
    if (!rotulo_ || !data_ || !lista_)
        return false;
    if (watched == data_ && event->type() == QEvent::FocusOut) {
        const rules::DataValidada v = rules::fnc_ValidaData(rules::textoDoCampo(data_));
        if (v.deveParar()) {
            // Not a date: nothing to write into the row and no age to show; the text stays for
            // the clerk to put right.
            rotulo_->clear();
            return true;
        }
        if (v.ehData() && v.texto() != data_->displayText()) {
            data_->setText(v.texto());
            emit data_->textEdited(v.texto());
        }
        atualiza();
        return false;
    }
    if (watched == lista_ && event->type() == QEvent::KeyPress && !repassando_) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k != Qt::Key_Up && k != Qt::Key_Down)
            return false;
        // The list moves first, so the label is that of the row the key arrived at.
        repassando_ = true;
        QCoreApplication::sendEvent(lista_, event);
        repassando_ = false;
        atualiza();
        return true;
    }
    return false;
}

} // namespace staff
