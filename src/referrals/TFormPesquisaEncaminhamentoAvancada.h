#pragma once
// The advanced referral search: every filter the secretariat asks of the referrals (status, grade,
// school, benefit, their combinations, attendance and change dates, names and neighbourhood), the
// child's age and the count, over the referral register's rows.
#include <QDialog>
#include <functional>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QShowEvent;
class TDM;

namespace referrals {
class BuscaEncaminhamento;
}
namespace widgets {
class DBGrid;
}

class TFormPesquisaEncaminhamentoAvancada : public QDialog {
    Q_OBJECT
public:
    explicit TFormPesquisaEncaminhamentoAvancada(QWidget *parent = nullptr);
    TFormPesquisaEncaminhamentoAvancada(TDM &dm, QWidget *parent = nullptr);
    ~TFormPesquisaEncaminhamentoAvancada() override;

    // What the sector screens' entries do before showing the search: the referral, vacancy and
    // president rows read as the referral register reads them.
    static void abreDados(TDM &dm);

    void limparFiltroClick();
    void imprimirTabelaClick();
    void sairClick();
    void atualizaIdade();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *montaFiltros();
    void montaFiltrosDeListas(QGridLayout *g, QWidget *painel);
    void montaFiltrosDeDatas(QGridLayout *g, QWidget *painel);
    QHBoxLayout *montaBuscas(QWidget *painel);
    void ligar(QPushButton *b, std::function<QString()> filtro, bool abre = false);
    void formShow();
    void filtra(const QString &filtro);
    void filtraAbrindo(const QString &filtro);

    TDM &dm_;
    referrals::BuscaEncaminhamento *busca_;
    widgets::DBGrid *grade_ = nullptr;
    QLabel *idade_ = nullptr;
    QLineEdit *nome_ = nullptr, *mae_ = nullptr, *bairro_ = nullptr;
    QDateEdit *data1_ = nullptr, *data2_ = nullptr;
    // The lists "Limpar Filtro" empties.
    QList<QComboBox *> limpas_;
};
