#pragma once
// The monthly attendance sheets of the staff: the sheets of every month (one header per month and
// year, made for the current year when missing), the lines of the current sheet with the
// employee's register data looked up, the days-worked proposal and the years of service, the
// printed sheet and the attendance search.
#include "records/RecordWindow.h"

#include <QStringList>

class QLabel;
class QTabWidget;
class TDM;

namespace records {
class RecordController;
}
namespace widgets {
class DBEdit;
class DBGrid;
class DBLookupComboBox;
} // namespace widgets
namespace staff {
class RotuloIdade;
}

class TFormRHFreqCadastro : public records::RecordWindow {
    Q_OBJECT
public:
    explicit TFormRHFreqCadastro(QWidget *parent = nullptr);
    TFormRHFreqCadastro(TDM &dm, QWidget *parent = nullptr);
    ~TFormRHFreqCadastro() override;

    records::RecordController *controller() const { return c_; }

    // The month names the sheets carry ("MARCO" without the cedilla).
    static QStringList meses();
    // "2023" to "2026", then every year up to `ano`.
    static QStringList anos(int ano);
    // The twelve sheets of `ano` that are missing, each with a key of its own; none twice.
    static int criaFolhasDoAno(TDM &dm, int ano);

    void frequenciaClick(); // "Frequencia" and a double click on a sheet
    void sairCadastroClick();
    void imprimirClick();
    void pesquisasAvancadasClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *montaCadastro();
    QWidget *montaFrequencia();
    QWidget *montaListagem();
    // 30 less absences, certificates, maternity leave and holidays, in "D. TRAB.".
    void propoeDiasTrabalhados();

    TDM &dm_;
    records::RecordController *c_;
    QTabWidget *paginas_ = nullptr;
    widgets::DBGrid *folhas_ = nullptr;
    widgets::DBGrid *linhas_ = nullptr;
    widgets::DBLookupComboBox *servidor_ = nullptr;
    widgets::DBEdit *diasTrab_ = nullptr;
    widgets::DBEdit *dataAdm_ = nullptr;
    QLabel *idade_ = nullptr;
    staff::RotuloIdade *rotuloIdade_ = nullptr;
};
