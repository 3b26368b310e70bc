#pragma once
// Emptying the payroll table: one button, a question, and every line of every month removed.
#include <QDialog>

class TDM;

class TFormManutencaoDados : public QDialog {
    Q_OBJECT
public:
    explicit TFormManutencaoDados(QWidget *parent = nullptr);
    TFormManutencaoDados(TDM &dm, QWidget *parent = nullptr);

    // The query the window holds: its text, and the statement run through it.
    static QString textoConsulta() { return QStringLiteral("SELECT  *  FROM FOLHA"); }
    static QString textoExclusao() { return QStringLiteral("delete from FOLHA"); }

    // "APAGAR DADOS - FOLHA": asks, and on Yes empties FOLHA; true when it was emptied.
    bool apagarDados();

private:
    TDM &dm_;
};
