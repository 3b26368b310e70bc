#pragma once
// The school-transport authorisation register: per pupil the school, grade and shift, the boarding
// place, the guardian and the bus monitor with their telephones, and the state of the request;
// its filter window and the printed authorisation are reached from it.
#include "records/RecordWindow.h"

class TDM;

namespace records {
class RecordController;
}

class TFormCadastroControleTransporte : public records::RecordWindow {
    Q_OBJECT
public:
    explicit TFormCadastroControleTransporte(QWidget *parent = nullptr);
    TFormCadastroControleTransporte(TDM &dm, QWidget *parent = nullptr);
    ~TFormCadastroControleTransporte() override;

    records::RecordController *controller() const { return c_; }

    // The handlers of what this screen adds to the pattern.
    void bntnovoClick();
    void bntimprimirClick();
    void bntfiltrarClick();
    void filtrosClick();

private:
    QWidget *montaCabecalho();
    QWidget *montaBarra();
    QWidget *montaCadastro();
    QWidget *montaBusca();
    void montaMenus();

    TDM &dm_;
    records::RecordController *c_;
};
