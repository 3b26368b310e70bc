#pragma once
// What the two referral searches share over the register's dataset: the filter each box or button
// sets in place of the one before, the count under "Total Geral ", the date pairs, the sort box,
// the name boxes and the grid. Filter, sort and current row stay on the dataset when the search
// closes: that is how the register sees what was found.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QDate;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace data {
class TableDataset;
}
namespace widgets {
class DBGrid;
}

namespace referrals {

class BuscaEncaminhamento : public QObject {
    Q_OBJECT
public:
    BuscaEncaminhamento(data::TableDataset *encaminhamentos, QWidget *tela);

    data::TableDataset *dataset() const { return ds_; }

    // --- controls ----------------------------------------------------------------------------
    // A pick list with nothing picked.
    static QComboBox *lista(const QString &name, const QStringList &itens, QWidget *parent);
    static QStringList escolas();
    static QStringList series();
    static QStringList turnos();
    static QStringList status();
    static QDateEdit *data(const QString &name, const QDate &inicial, QWidget *parent);
    // The read-only count box.
    QLineEdit *total(QWidget *parent);
    // The box of the six sort choices with "Filtrar por".
    QGroupBox *ordem(QWidget *parent);
    // A search box: each change filters `coluna` by what is typed followed by "%", and refreshes
    // the count when `contar`.
    QLineEdit *busca(const QString &name, const QString &coluna, QWidget *parent, bool contar);
    // The result grid: whole rows, read only.
    widgets::DBGrid *grade(const QString &name, QWidget *parent);

    // --- filters -----------------------------------------------------------------------------
    // "campo" + the picked text quoted, for each pair, joined as the clerks' texts are (no blank
    // after a closing quote).
    static QString pares(const QList<std::pair<QString, QComboBox *>> &pares);
    // "COL>='d1' and COL<='d2'".
    static QString periodo(const QString &coluna, const QDateEdit *de, const QDateEdit *ate);
    // Replaces the dataset's filter and turns it on; `abrir` opens the dataset first when it is
    // closed; `contar` refreshes the count.
    void filtra(const QString &filtro, bool contar = true, bool abrir = false);
    void mostraTotal();
    // The sort of the chosen choice; none chosen changes nothing.
    void ordena();
    // The opening pair: the first day of the current month and today.
    static void datasDeAbertura(QDateEdit *de, QDateEdit *ate);
    // "Limpar Filtro": empties `listas` and `caixas` (without filtering), reads the rows again
    // with no filter and shows the count. The sort stays.
    void limpa(const QList<QComboBox *> &listas, const QList<QLineEdit *> &caixas);

    QList<QRadioButton *> escolhas() const { return escolhas_; }

private:
    data::TableDataset *ds_;
    QWidget *tela_;
    QLineEdit *total_ = nullptr;
    QList<QRadioButton *> escolhas_;
};

} // namespace referrals
