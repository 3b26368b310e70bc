#pragma once
// The transport filter window: school, grade and shift together, or the pupil's or guardian's
// name, over the authorisation register's own rows. What it leaves visible is what the register
// shows, browses and prints once it closes. One window exists from the start of the program; it
// is destroyed when closed and made again by the register's "Filtros".
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QShowEvent;
class QVBoxLayout;
class TDM;

namespace data {
class TableDataset;
}
namespace widgets {
class DBGrid;
}

class TFormTransporteFiltros : public QDialog {
    Q_OBJECT
public:
    explicit TFormTransporteFiltros(QWidget *parent = nullptr);
    TFormTransporteFiltros(TDM &dm, QWidget *parent = nullptr);
    ~TFormTransporteFiltros() override;

    // The window that exists now, if any.
    static TFormTransporteFiltros *instancia();
    // The window that exists now, made (hidden, owned by nobody) when there is none.
    static TFormTransporteFiltros *garantir(TDM &dm);
    // Destroys the window that exists (end of the run).
    static void liberar();

    void Button4Click(); // "Filtrar"
    void limparFiltroClick();
    void sairClick();

    // The filter "Filtrar" sets from the three lists.
    QString filtroEscolaSerieTurno() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *montaEscolaSerieTurno();
    QVBoxLayout *montaBuscasETotal();
    QWidget *montaGrade();
    void formShow();
    void filtra(const QString &filtro);
    void buscaNomeChange(const QString &texto);
    void buscaMaeChange(const QString &texto);
    void mostraTotal();

    TDM &dm_;
    data::TableDataset *ds_;
    QComboBox *escola_ = nullptr, *serie_ = nullptr, *turno_ = nullptr;
    QLineEdit *buscaNome_ = nullptr, *buscaMae_ = nullptr;
    widgets::DBGrid *grade_ = nullptr;
    QLabel *total_ = nullptr;
};
