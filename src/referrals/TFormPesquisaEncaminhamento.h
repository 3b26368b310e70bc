#pragma once
// The referral register's quick search: school, grade, shift and status, the attendance dates and
// the two name boxes over the register's own rows; the row picked here is the register's current
// row when the search closes.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QShowEvent;
class TDM;

namespace referrals {
class BuscaEncaminhamento;
}
namespace widgets {
class DBGrid;
class IgnoreCloseCommand;
} // namespace widgets

class TFormPesquisaEncaminhamento : public QDialog {
    Q_OBJECT
public:
    explicit TFormPesquisaEncaminhamento(QWidget *parent = nullptr);
    TFormPesquisaEncaminhamento(TDM &dm, QWidget *parent = nullptr);
    ~TFormPesquisaEncaminhamento() override;

    void filtrarEscolaSerieTurnoStatus();
    void filtrarEscolaStatus();
    void consultarClick();
    void limparFiltroClick();
    void imprimirClick();
    void sairClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();

    TDM &dm_;
    referrals::BuscaEncaminhamento *busca_;
    QComboBox *escola_ = nullptr, *serie_ = nullptr, *turno_ = nullptr, *status_ = nullptr;
    QComboBox *escola2_ = nullptr, *status2_ = nullptr;
    QDateEdit *data1_ = nullptr, *data2_ = nullptr;
    QLineEdit *nomeAluno_ = nullptr, *nomeMae_ = nullptr;
    widgets::DBGrid *grade_ = nullptr;
    widgets::IgnoreCloseCommand *fechamento_ = nullptr;
};
