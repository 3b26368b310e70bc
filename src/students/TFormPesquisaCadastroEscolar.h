#pragma once
// The registration search: the annual registrations read-only, found by name or school prefix,
// filtered by school, grade, shift and criterion, sorted, counted and printed as a listing. One
// window is kept for the whole run and shown again with its boxes and lists as they were left.
#include <QDialog>
#include <QList>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDM;

namespace widgets {
class DBGrid;
}

class TFormPesquisaCadastroEscolar : public QDialog {
    Q_OBJECT
public:
    explicit TFormPesquisaCadastroEscolar(QWidget *parent = nullptr);
    TFormPesquisaCadastroEscolar(TDM &dm, QWidget *parent = nullptr);
    ~TFormPesquisaCadastroEscolar() override;

    // The grade list of the filter groups: the 17 grades, "EJA" and an empty entry.
    static QStringList listaSeries();

    // The filter each group's "Filtrar" sets, by the group's objectName ("GroupEscolaSerie", ...).
    QString filtroDoGrupo(const QString &grupo) const;

    void bntlimparClick();
    void bntsairClick();
    void bntimprimirClick();
    void bntordenarClick();
    void filtrarGrupo(const QString &grupo);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Grupo {
        QGroupBox *caixa = nullptr;
        QComboBox *escola = nullptr, *serie = nullptr, *turno = nullptr, *criterio = nullptr;
    };
    QWidget *montaBarra();
    QWidget *montaFiltros();
    Grupo montaGrupo(QWidget *parent, const QString &titulo, const QString &nome, bool serie, bool turno,
                     bool criterio);
    void formShow();
    // The count of the rows that pass, in "Total Geral ".
    void mostraTotal();
    void aplicaFiltro(const QString &filtro);
    // The registrations are read when the search finds them closed.
    void abreCadastro();

    TDM &dm_;
    widgets::DBGrid *grade_ = nullptr;
    QLineEdit *buscaNome_ = nullptr, *buscaEscola_ = nullptr;
    QLabel *total_ = nullptr;
    QList<Grupo> grupos_;
    QButtonGroup *ordem_ = nullptr;
};
