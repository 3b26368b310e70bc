#include "staff/RotuloIdade.h"

#include "records/Parts.h"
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
    // The label describes the current row, whatever moved it.
    records::seguirLinha(lista_->dataset(), lista_, [this] { atualiza(); });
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
    if (!rotulo_ || !data_)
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
    return false;
}

} // namespace staff
