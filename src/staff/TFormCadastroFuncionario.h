#pragma once
// The employee register: identity documents, address, parents, job title, employment bond,
// department, work place, photograph and the registration number under which the municipality
// pays each person who works for the secretariat and its schools.
#include "records/RecordWindow.h"

class QLabel;
class TDM;

namespace records {
class RecordController;
}
namespace widgets {
class DBEdit;
class DBGrid;
class DBImage;
} // namespace widgets

namespace staff {
class RotuloIdade;
}

class TFormCadastroFuncionario : public records::RecordWindow {
    Q_OBJECT
public:
    explicit TFormCadastroFuncionario(QWidget *parent = nullptr);
    TFormCadastroFuncionario(TDM &dm, QWidget *parent = nullptr);
    ~TFormCadastroFuncionario() override;

    records::RecordController *controller() const { return c_; }

    // The boxes cleaned (trimmed, accents folded) when they lose the focus.
    static QStringList camposLimpos();

    // What this register adds to the pattern.
    void bntimprimirClick();  // the printed staff list
    void BitBtn1Click();      // the contact-card sheet of the current employee
    void bntfotoClick();      // a photograph from a picture file
    void bntminimizarClick(); // the whole program goes to the task bar
    // A valid CPF another employee already has: the clerk is warned once, and may go on.
    void avisaCpfDeOutro();
    static QString msgCpfDeOutro(const QString &cpf, const QString &nome, const QString &matricula);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaTitulo();
    QWidget *montaBarra();
    QWidget *montaCadastro();
    QWidget *montaBusca();
    void carimba();

    TDM &dm_;
    records::RecordController *c_;
    widgets::DBEdit *dn_ = nullptr;
    widgets::DBEdit *cpf_ = nullptr;
    widgets::DBImage *foto_ = nullptr;
    widgets::DBGrid *lista_ = nullptr;
    QLabel *idade_ = nullptr;
    staff::RotuloIdade *rotuloIdade_ = nullptr;
    QString cpfAvisado_; // the CPF the last warning was about
};
