#pragma once
// The general student register: one row per pupil with the personal data, the address, the
// identity documents, the birth-registry certificate, the mother's documents and a photograph.
#include "records/RecordWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDM;

namespace records {
class RecordController;
}
namespace widgets {
class DBEdit;
class DBGrid;
class DBImage;
} // namespace widgets

class TFormCadastroAluno : public records::RecordWindow {
    Q_OBJECT
public:
    explicit TFormCadastroAluno(QWidget *parent = nullptr);
    TFormCadastroAluno(TDM &dm, QWidget *parent = nullptr);
    ~TFormCadastroAluno() override;

    records::RecordController *controller() const { return c_; }

    // The 27 state codes of the four state lists, in list order.
    static QStringList estados();

    // "COLOCAR FOTO": a picture file the clerk picks goes into the row being edited, unchanged.
    void bntfotoClick();
    // The search boxes below the grid.
    void EditbuscamaeChange(const QString &texto);
    void EditbuscatelefoneChange();
    // The telephone box's text as the filter compares it: every place not yet typed is a blank.
    QString textoTelefone() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaCabecalho();
    QWidget *montaPaginas();
    QWidget *montaPagina1();
    QWidget *montaPagina2();
    QWidget *montaLista();
    QWidget *montaBuscas();
    void montaMenus();

    void formShow();
    // The age of the current row's birth date; empty when it has none or it is no date.
    void atualizaIdade();
    // Leaving "DN": the age of the date typed there.
    void saiDataNasc();

    TDM &dm_;
    records::RecordController *c_;
    widgets::DBGrid *grade_ = nullptr;
    widgets::DBEdit *dataNasc_ = nullptr;
    QLineEdit *contato_ = nullptr;
    widgets::DBImage *foto_ = nullptr;
    QLineEdit *busca_ = nullptr, *buscaMae_ = nullptr, *buscaObs_ = nullptr, *buscaTelefone_ = nullptr;
    QLabel *idade_ = nullptr;
};
