#pragma once
// mirabelta-admin's commands, apart from the process so they can be run and checked in place.
#include <QString>
#include <QStringList>

namespace admin {

// Where a command reads secrets and writes what it says.
class Terminal {
public:
    virtual ~Terminal() = default;
    // One line typed without echo (a password); false when there is nothing more to read.
    virtual bool lerSenha(const QString &pergunta, QString *senha) = 0;
    virtual void dizer(const QString &texto) = 0; // standard output
    virtual void erro(const QString &texto) = 0;  // standard error
    // The line that shows how far a long task got; replaced by the next one.
    virtual void progresso(const QString &texto) = 0;
};

enum Saida { Ok = 0, Falhou = 1, Uso = 2, Diferente = 3 };

// Runs one command line (without the program's name). The database password comes from the
// environment (ISC_PASSWORD) or is asked for; it is never taken from the command line.
int executar(const QStringList &argumentos, Terminal &terminal);

// "servidor:/caminho" or "servidor/porta:/caminho" through a server, a bare path embedded.
struct Destino {
    QString host;
    QString caminho;
};
Destino lerDestino(const QString &texto);

QString ajuda();

} // namespace admin
