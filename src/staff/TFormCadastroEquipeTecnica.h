#pragma once
// The technical team's follow-up register: who the pupil is, school, grade, shift, teacher and
// supervisor, the complaint, observations and the referral decided, printed as the initial
// follow-up sheet.
#include "records/RecordWindow.h"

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
namespace staff {
class RotuloIdade;
}

class TFormCadastroEquipeTecnica : public records::RecordWindow {
    Q_OBJECT
public:
    explicit TFormCadastroEquipeTecnica(QWidget *parent = nullptr);
    TFormCadastroEquipeTecnica(TDM &dm, QWidget *parent = nullptr);
    ~TFormCadastroEquipeTecnica() override;

    records::RecordController *controller() const { return c_; }

    void bntimprimirClick(); // the follow-up sheet of the current row
    void edtbuscaProfChange(const QString &texto);

private:
    QWidget *montaTitulo();
    QWidget *montaBarra();
    QWidget *montaCadastro();
    QWidget *montaBusca();
    void formShow();

    TDM &dm_;
    records::RecordController *c_;
    widgets::DBEdit *dn_ = nullptr;
    widgets::DBGrid *lista_ = nullptr;
    QLineEdit *buscaAluno_ = nullptr;
    QLineEdit *buscaProf_ = nullptr;
    QLabel *idade_ = nullptr;
    staff::RotuloIdade *rotuloIdade_ = nullptr;
};
