#pragma once
// The age label of the staff and follow-up registers: the whole years of the birth date shown in
// the date box, recomputed when the box is left and whenever the list's current row changes,
// whatever moved it. A blank date, or one the calendar does not have, leaves the
// label empty without a word; a typed date that is no date stays in the box as typed.
#include <QObject>
#include <QPointer>

class QLabel;
class QLineEdit;

namespace widgets {
class DBGrid;
}

namespace staff {

class RotuloIdade : public QObject {
    Q_OBJECT
public:
    RotuloIdade(QLabel *rotulo, QLineEdit *data, widgets::DBGrid *lista, QObject *parent);

    // The label from the text the date box shows now.
    void atualiza();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLabel> rotulo_;
    QPointer<QLineEdit> data_;
    QPointer<widgets::DBGrid> lista_;
};

} // namespace staff
