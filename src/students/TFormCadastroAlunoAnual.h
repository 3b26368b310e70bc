#pragma once
// The annual school registration: each application of a child for a place in a municipal school or
// early-childhood centre for a base year, with the inscription number of its paper form, the
// priority criterion, the age and grade-for-age labels, the school filter and the printed records.
#include "records/RecordWindow.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class TDM;

namespace records {
class RecordController;
}
namespace widgets {
class DBEdit;
class DBGrid;
} // namespace widgets

class TFormCadastroAlunoAnual : public records::RecordWindow {
    Q_OBJECT
public:
    explicit TFormCadastroAlunoAnual(QWidget *parent = nullptr);
    TFormCadastroAlunoAnual(TDM &dm, QWidget *parent = nullptr);
    ~TFormCadastroAlunoAnual() override;

    records::RecordController *controller() const { return c_; }

    // The base years offered: the first year of the register up to the year after today's.
    static QStringList anosBase();
    // "1" to "3356", the numbers of the paper forms.
    static QStringList numerosInscricao();
    // The priority criteria, in list order.
    static QStringList criterios();
    // What the line under the inscription number says of the row being shown: "Nº já usado por
    // NOME" when another registration of the same base year carries that number; empty otherwise.
    QString avisoNumeroUsado() const;

    // "Pesquisar" opens the kept registration search; start-up connects it to the one instance
    // every screen shares. Until then the button does nothing.
    static std::function<void(QWidget *tela)> abrirPesquisa;

    // The handlers of what this screen adds to the pattern.
    void bntpesquisarClick();
    void bntfiltroClick();
    void bntfiltrarClick();
    void bntminimizarClick();
    void faixaetaria();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaBarra();
    QWidget *montaFaixa();
    QWidget *montaCadastro();
    QWidget *montaLista();
    void montaMenus();

    void carimba(bool novo);
    void novoClick();
    void formShow();
    void atualizaIdade();
    void atualizaRotulos();
    void atualizaNumeroUsado();
    void mostraTotalGeral();
    void mostraTotalVagas();
    // Leaving "DN": the typed date checked and written back, the age shown again.
    void saiDataNasc();

    TDM &dm_;
    records::RecordController *c_;
    widgets::DBGrid *grade_ = nullptr;
    widgets::DBEdit *dataNasc_ = nullptr;
    QLineEdit *busca_ = nullptr;
    QComboBox *filtroEscola_ = nullptr;
    QLabel *idade_ = nullptr, *faixa_ = nullptr;
    QLabel *totalGeral_ = nullptr, *totalVagas_ = nullptr;
    QLabel *numeroUsado_ = nullptr;
};
