#pragma once
// The database's shape over time: the schema a new database gets, the numbered migrations that
// bring an older one up to it, and the version each database records. The program, the admin
// tool, the demo builder and the tests all make databases through criarBanco().
#include "fb/Fb.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace admin {

// A refusal or failure of an admin task, in a sentence for the person running it.
class Falha : public std::runtime_error {
public:
    explicit Falha(const QString &texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString &texto() const { return texto_; }

private:
    QString texto_;
};

// The table that records which versions a database went through.
inline constexpr const char *kTabelaVersao = "VERSAO_BANCO";

struct Migracao {
    int versao = 0;   // the version the database has after it
    QString nome;     // file name, e.g. "003_folha_sem_chave.sql"
    QString script;   // statements, all applied in one transaction
};

// Every migration, in order of version. Version 1 is the first released schema; versions
// without a migration do not exist.
const QList<Migracao> &migracoes();
// The version this program works with: the last migration's.
int versaoDoPrograma();
// The script a new database is made with (it describes versaoDoPrograma()).
QString scriptDoEsquema();

// Creates the database (UTF8), loads the schema and records the program's version. When any
// step fails the half-made database is dropped and the error thrown; an existing file is never
// touched.
std::unique_ptr<fb::Attachment> criarBanco(const fb::ConnectParams &params);

// The version the database records; for a database made before versions were recorded, the one
// its shape shows (1, 3, 4 or 5); 0 when it is not a database of this program.
int versaoDoBanco(fb::Attachment &att);
// True when the version table exists and holds at least one row.
bool versaoRegistrada(fb::Attachment &att);

struct Atualizacao {
    int de = 0;
    int para = 0;
    QStringList aplicadas; // file names of the migrations applied
};
// Brings the database to versaoDoPrograma(): each migration newer than the database's version in
// one transaction, recorded in the version table with it. A database at the program's version is
// left as it is; a newer one, or one not of this program, is refused (Falha). A migration that
// fails is rolled back whole and thrown as Falha naming it; the ones before it stay.
Atualizacao atualizar(fb::Attachment &att, const std::function<void(const QString &)> &progresso = {});

// What the program says at start about the database's version: empty when it is the program's.
QString avisoDeVersao(fb::Attachment &att);

// The first user: level 10, login and name in upper case, the password as the user register
// keeps it (upper case). Refuses an empty login or password, and a login already in use.
void criarPrimeiroUsuario(fb::Attachment &att, const QString &usuario, const QString &nome,
                          const QString &senha);

} // namespace admin
