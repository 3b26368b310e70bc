#pragma once
// The vacancy register: the places each school offers per grade and shift, edited through a record
// controller, with its filter boxes, shift colours, totals, sort and listing.
#include "records/RecordWindow.h"

class QPushButton;
class QTabWidget;
class QWidget;
class TDM;

namespace records {
class RecordController;
}

namespace referrals {
class PainelVagas;
}

class TFormCadastroVagas : public records::RecordWindow {
    Q_OBJECT
public:
    explicit TFormCadastroVagas(QWidget *parent = nullptr);
    TFormCadastroVagas(TDM &dm, QWidget *parent = nullptr);

    static QString zeroFiltro() { return QStringLiteral("QTD_VAGAS > 0"); }

    records::RecordController *controller() const { return c_; }
    referrals::PainelVagas *painel() const { return painel_; }
    bool cadastroVisivel() const;
    bool outrosVisivel() const;

    // The handlers of what this screen adds to the pattern.
    void bntfiltroClick();
    void bntimprimirClick();
    void bntbuscaavancadaClick();
    void bntvoltarClick();
    void bntminimizarClick();
    // Decides "Apagar" from the level the login query gives now.
    void aplicaAcesso();

private:
    QWidget *montaBarra();
    QWidget *montaCadastro();
    QWidget *montaOutros();
    void carimba();
    void mostraCadastro(bool cadastro);
    void aplicaZeroFiltro();
    void formShow();

    TDM &dm_;
    records::RecordController *c_;
    referrals::PainelVagas *painel_ = nullptr;
    QTabWidget *paginas_ = nullptr;
};
