#pragma once
// The referral register: the children whose families ask the secretariat for a school place, with
// the vacancy rows of the referral's school, grade and shift under the list (corrected there by
// hand), the bottom searches, the waiting queue and the age and grade-for-age labels.
#include "records/RecordWindow.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTimer;
class TDM;

namespace records {
class RecordController;
}
namespace widgets {
class DBEdit;
class DBGrid;
class BlinkingText;
} // namespace widgets

class TFormCadastroEncaminhamento : public records::RecordWindow {
    Q_OBJECT
public:
    explicit TFormCadastroEncaminhamento(QWidget *parent = nullptr);
    TFormCadastroEncaminhamento(TDM &dm, QWidget *parent = nullptr);
    ~TFormCadastroEncaminhamento() override;

    records::RecordController *controller() const { return c_; }

    // The filter the waiting queue of the current row sets (school, grade, shift and state).
    QString filtroFilaEspera() const;
    // "Posição na fila: 3 de 12" while the list holds the waiting queue; empty otherwise.
    QString posicaoNaFila() const;

    // The handlers of what this screen adds to the pattern.
    void bntfiltroClick();
    void bntfilaesperaClick();
    void bntpesquisarClick();
    void bntwhatsClick();
    void bntdataClick();
    void pesquisasAvancadasClick();

    // The document entries of the "Relatorios" menu, in the menu's order; each opens its
    // document over the current row.
    static QStringList documentos();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaCabecalho();
    QWidget *montaBarra();
    QWidget *montaCadastro();
    QWidget *montaIdadeSerie();
    QWidget *montaVagas();
    QWidget *montaListas();
    QWidget *montaBusca();
    void montaMenus();

    void carimba(bool novo);
    void formShow();
    // "Filtro" as the window shows: rows this window has just read are not read again.
    void filtroAoMostrar();
    // Every row of the referrals and of the vacancies shown, each read again from the server or not.
    void semFiltros(bool lerEncaminhamentos, bool lerVagas);
    void mostraTotal();
    // The labels of the current row.
    void atualizaNome();
    void atualizaIdade();
    void atualizaSerie();
    void atualizaRotulos();
    void atualizaPosicao();
    void limpaIdadeESerie();
    // The vacancy rows of the current referral's school, grade and shift.
    void montaVagasDoEncaminhamento();
    void aplicaFiltroVagas(const QString &texto);
    // Leaving a column of the vacancy grid under the list stores the vacancy row at once.
    void gravaVaga();
    // A vacancy correction still unsent when its rows are to be read again or filtered.
    void vagasPendentes();
    void pesquisa(const QString &filtro, bool vagas);
    void limpaBuscas();
    void saiDataNasc();
    QString textoTelefone() const;
    bool vagasPodemFechar();

    TDM &dm_;
    records::RecordController *c_;
    QTabWidget *paginas_ = nullptr;
    widgets::DBGrid *lista_ = nullptr;
    widgets::DBGrid *gradeVagas_ = nullptr;
    widgets::DBGrid *gradePaginaVagas_ = nullptr;
    widgets::DBEdit *dataNasc_ = nullptr;
    widgets::DBEdit *cpf_ = nullptr;
    QComboBox *escola_ = nullptr, *serie_ = nullptr, *turno_ = nullptr, *status_ = nullptr;
    QLineEdit *buscaAluno_ = nullptr, *buscaMae_ = nullptr, *buscaObs_ = nullptr, *buscaTelefone_ = nullptr;
    QDateEdit *data1_ = nullptr, *data2_ = nullptr;
    QLabel *total_ = nullptr, *posicao_ = nullptr;
    QLabel *idade_ = nullptr, *serieIdade_ = nullptr, *nome_ = nullptr;
    QLineEdit *escolaVaga_ = nullptr;
    QComboBox *filtroEscola_ = nullptr, *filtroSerie_ = nullptr, *filtroTurno_ = nullptr;
    widgets::BlinkingText *pisca_ = nullptr;
    QString filaFiltro_; // the waiting-queue filter last set by "Fila Espera"
    bool limpandoBuscas_ = false;
    // The referral (vacancy) rows were read by this window's opening and not shown yet.
    bool lidosAoAbrir_ = false, vagasLidasAoAbrir_ = false;
};
