#pragma once
// "Painel de Vagas e Fila": for every school, grade and shift the places offered and free, the
// period's referrals by state, the families waiting and the oldest wait, and the registrations;
// totals per school and overall; two charts. A click on a bar or a line opens the referral
// register filtered to it. The figures come from painel::contar, counted by the server.
#include "painel/ContagemPainel.h"

#include <QDialog>
#include <functional>

class QChartView;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class TDM;
class QTimer;
class ModeloPainel;

class TFormPainelVagasFila : public QDialog {
    Q_OBJECT
public:
    explicit TFormPainelVagasFila(QWidget *parent = nullptr);
    TFormPainelVagasFila(TDM &dm, QWidget *parent = nullptr);
    ~TFormPainelVagasFila() override;

    // Opens the referral register over the rows of `filtro` (a filter text of the referral
    // dataset), from `origem`; set by the shell, which knows the register.
    static std::function<void(QWidget *origem, const QString &filtro)> abrirEncaminhamentos;

    // Column of the table, in order.
    enum Coluna {
        ColEscola,
        ColSerie,
        ColTurno,
        ColOferta,
        ColLivres,
        ColStatus0, // then the other states, kColunasStatus in all
        ColNoPeriodo = ColStatus0 + painel::kColunasStatus,
        ColAguardando,
        ColEspera,
        ColMatriculas,
        ColAtencao,
        ColunasTabela,
    };
    static QStringList titulosColunas();
    // The texts of one line as the table shows them (also printed).
    static QStringList textosDaLinha(const painel::LinhaPainel &linha, const QDate &hoje);

    const painel::Contagem &contagem() const { return contagem_; }
    QTableView *tabela() const { return tabela_; }
    QChartView *graficoEscolas() const { return graficoEscolas_; }
    QChartView *graficoMeses() const { return graficoMeses_; }

    void bntatualizarClick();
    void bntimprimirClick();
    void bntexportarClick();
    // Opens the register for the line at `linha` of the table / the bar at `indice`.
    void abrirLinha(int linha);
    void abrirBarra(int indice);

    // How long after another save the panel waits, so a burst of saves is counted once.
    static constexpr int kEsperaRecontagemMs = 200;

public slots:
    // Counts again for the same period, keeping the current line and the scroll.
    void recontar();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaTela();
    void conta();
    void preencheTabela();
    void preencheGraficos();

    TDM &dm_;
    painel::Contagem contagem_;
    QDateEdit *de_ = nullptr;
    QDateEdit *ate_ = nullptr;
    QLabel *resumo_ = nullptr;
    QPushButton *atualizar_ = nullptr;
    QPushButton *imprimir_ = nullptr;
    QPushButton *exportar_ = nullptr;
    QPushButton *sair_ = nullptr;
    QChartView *graficoEscolas_ = nullptr;
    QChartView *graficoMeses_ = nullptr;
    QTableView *tabela_ = nullptr;
    ModeloPainel *modelo_ = nullptr;
    bool contado_ = false;
    QTimer *recontagem_ = nullptr;
};
