#pragma once
// The read-only staff list of the schools' human-resources screen: the register's boxes without
// bond, department and work place, all disabled, the photograph, the name search and the list.
#include "records/RecordWindow.h"

class TDM;

namespace records {
class RecordController;
}

class TFormPesquisaFuncionario : public records::RecordWindow {
    Q_OBJECT
public:
    explicit TFormPesquisaFuncionario(QWidget *parent = nullptr);
    TFormPesquisaFuncionario(TDM &dm, QWidget *parent = nullptr);
    ~TFormPesquisaFuncionario() override;

    records::RecordController *controller() const { return c_; }

private:
    QWidget *montaCadastro();

    records::RecordController *c_;
};
