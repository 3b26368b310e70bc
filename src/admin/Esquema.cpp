/*
 * Builds and upgrades the database schema from scripts that are bundled as Qt resources.
 * criarBanco makes a new database from schema.sql, creates the version table and records the
 * program's version in it. atualizar finds an older database's version, either the recorded
 * maximum or one guessed from which tables and constraints exist. It records a guessed version,
 * then runs each newer migration in its own transaction together with that migration's record. The
 * program's version is the number of the last migration, read once from resource file names, and
 * small read-only count queries (contar) back every catalog check.
 */
#include "admin/Esquema.h"

#include "admin/Copia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace admin {
namespace {

// A script that cannot be opened is reported as a Falha rather than read as empty text.
QString lerRecurso(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Falha(QStringLiteral("O programa não traz o script %1.").arg(path));
    return QString::fromUtf8(f.readAll());
}

// Only file names made of three digits, an underscore, lower-case letters, digits or underscores
// and ".sql" are loaded; others are skipped. With exactly three digits, name order is numeric
// order: "003_x.sql" (version 3) comes before "010_y.sql" (version 10).
QList<Migracao> carregarMigracoes()
{
    static const QRegularExpression nome(QStringLiteral(R"(^(\d{3})_[a-z0-9_]+\.sql$)"));
    QList<Migracao> lista;
    const QDir dir(QStringLiteral(":/db/migracoes"));
    for (const QString &arquivo : dir.entryList(QDir::Files, QDir::Name)) {
        const auto m = nome.match(arquivo);
        if (!m.hasMatch())
            continue;
        lista << Migracao{m.captured(1).toInt(), arquivo, lerRecurso(dir.filePath(arquivo))};
    }
    return lista;
}

// Each call runs in its own read-committed read-only transaction; no row gives 0, and the first
// column is read with toInt.
qint64 contar(fb::Attachment &att, const QString &sql, const QList<fb::Value> &params = {})
{
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedReadOnly());
    fb::Statement stmt(tra, sql);
    auto rs = stmt.openCursor(params);
    const qint64 n = rs->next() ? rs->value(0).toInt() : 0;
    rs->close();
    tra.commit();
    return n;
}

bool existeTabela(fb::Attachment &att, const QString &tabela)
{
    // Callers pass upper-case names, as the catalog keeps unquoted names that way.
    return contar(att, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = ?"),
                  {tabela}) > 0;
}

// tipo is the catalog's constraint type text, such as "UNIQUE" or "PRIMARY KEY"; an empty nome
// matches any constraint of that type.
bool existeRestricao(fb::Attachment &att, const QString &tabela, const QString &tipo, const QString &nome = {})
{
    QString sql = QStringLiteral("select count(*) from rdb$relation_constraints "
                                 "where rdb$relation_name = ? and rdb$constraint_type = ?");
    QList<fb::Value> params{tabela, tipo};
    if (!nome.isEmpty()) {
        sql += QStringLiteral(" and rdb$constraint_name = ?");
        params << nome;
    }
    return contar(att, sql, params) > 0;
}

const QString tabelaVersao()
{
    return QString::fromLatin1(kTabelaVersao);
}

void criarTabelaDeVersao(fb::Attachment &att)
{
    // The primary key on VERSAO lets each version be recorded once; inserting the same number
    // again fails.
    att.executeOnce(QStringLiteral("CREATE TABLE %1 ("
                                   " VERSAO INTEGER NOT NULL,"
                                   " DESCRICAO VARCHAR(100),"
                                   " APLICADA_EM TIMESTAMP DEFAULT CURRENT_TIMESTAMP,"
                                   " CONSTRAINT PK_%1 PRIMARY KEY (VERSAO))")
                        .arg(tabelaVersao()));
}

void registrar(fb::Transaction &tra, int versao, const QString &descricao)
{
    fb::Statement stmt(tra, QStringLiteral("insert into %1 (VERSAO, DESCRICAO) values (?, ?)").arg(tabelaVersao()));
    // The description is cut to the 100 characters of its column, and APLICADA_EM takes its
    // default.
    stmt.execute({versao, descricao.left(100)});
}

// The shape of a database made before versions were recorded.
int versaoPelaForma(fb::Attachment &att)
{
    // The checks go from the newest mark to the oldest: MUDANCAS means 5, the named unique
    // constraint means 4, and FOLHA without a primary key means 3. A missing core table gives 0.
    if (!existeTabela(att, QStringLiteral("ACESSO")) || !existeTabela(att, QStringLiteral("FOLHA")) ||
        !existeTabela(att, QStringLiteral("RH_FREQ_CABECA")))
        return 0;
    if (existeTabela(att, QStringLiteral("MUDANCAS")))
        return 5;
    if (existeRestricao(att, QStringLiteral("RH_FREQ_CABECA"), QStringLiteral("UNIQUE"),
                        QStringLiteral("UQ_RH_FREQ_CABECA_MES_ANO")))
        return 4;
    if (!existeRestricao(att, QStringLiteral("FOLHA"), QStringLiteral("PRIMARY KEY")))
        return 3;
    // Versions 1 and 2 differ only in the calendar row, which the migration to 2 adds when missing.
    return 1;
}

} // namespace

const QList<Migracao> &migracoes()
{
    // The list is loaded on the first call and the same one is returned afterwards.
    static const QList<Migracao> lista = carregarMigracoes();
    return lista;
}

int versaoDoPrograma()
{
    // With no migration at all, the version is 1.
    return migracoes().isEmpty() ? 1 : migracoes().constLast().versao;
}

QString scriptDoEsquema()
{
    return lerRecurso(QStringLiteral(":/db/schema.sql"));
}

std::unique_ptr<fb::Attachment> criarBanco(const fb::ConnectParams &params)
{
    // Script-control statements are skipped because this function opens and commits its own
    // transactions.
    static const QRegularExpression pular(
        QStringLiteral(R"(^(COMMIT|ROLLBACK|SET\s+(SQL\s+DIALECT|NAMES|AUTODDL|TERM)\b))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dados(QStringLiteral(R"(^(INSERT|UPDATE|DELETE|MERGE)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString script = scriptDoEsquema();
    // A file the engine began to write before failing (a full disk) is ours to take away; one
    // that was there before is never touched.
    const bool aqui = servidorLocal(params.host);
    // This is checked before create, so the cleanup below knows whether the file predates this
    // call.
    const bool existia = aqui && QFileInfo::exists(params.database);
    std::unique_ptr<fb::Attachment> att;
    try {
        att = fb::Attachment::create(params);
    } catch (const fb::Error &) {
        if (aqui && !existia)
            QFile::remove(params.database);
        throw;
    }
    try {
        // Every definition in one transaction and the rows after it: a commit per statement costs
        // a disk flush each, which made a new database take several times as long.
        QStringList definicoes, linhas;
        for (const QString &sql : fb::splitScript(script)) {
            if (pular.match(sql).hasMatch())
                continue;
            (dados.match(sql).hasMatch() ? linhas : definicoes) << sql;
        }
        {
            fb::Transaction tra(*att, fb::TransactionOptions{});
            for (const QString &sql : definicoes)
                tra.execute(sql);
            tra.commit();
        }
        // The version table is created after the definitions commit, so the second transaction can
        // both load the rows and record the version, and both commit together.
        criarTabelaDeVersao(*att);
        fb::Transaction tra(*att, fb::TransactionOptions{});
        for (const QString &sql : linhas)
            tra.execute(sql);
        registrar(tra, versaoDoPrograma(), QStringLiteral("banco criado"));
        tra.commit();
    } catch (...) {
        // A half-made database would only mislead the next start of the program.
        try {
            // Dropping through the engine is tried first. If that fails, the attachment is
            // released and only then is a local file removed; the original exception is rethrown
            // either way.
            att->dropDatabase();
        } catch (const fb::Error &) {
            att.reset();
            if (aqui)
                QFile::remove(params.database);
        }
        throw;
    }
    return att;
}

bool versaoRegistrada(fb::Attachment &att)
{
    // A version table that exists but holds no row counts as unregistered, so the version is then
    // guessed from the shape.
    return existeTabela(att, tabelaVersao()) &&
           contar(att, QStringLiteral("select count(*) from %1").arg(tabelaVersao())) > 0;
}

int versaoDoBanco(fb::Attachment &att)
{
    if (versaoRegistrada(att))
        return int(contar(att, QStringLiteral("select max(VERSAO) from %1").arg(tabelaVersao())));
    return versaoPelaForma(att);
}

Atualizacao atualizar(fb::Attachment &att, const std::function<void(const QString &)> &progresso)
{
    auto dizer = [&](const QString &texto) {
        if (progresso)
            progresso(texto);
    };
    Atualizacao r;
    const bool registrada = versaoRegistrada(att);
    r.de = versaoDoBanco(att);
    r.para = r.de;
    if (r.de == 0)
        throw Falha(QStringLiteral("Este banco não é do MIRABELTA (faltam as tabelas ACESSO, FOLHA ou "
                                   "RH_FREQ_CABECA); nada foi mudado."));
    if (r.de > versaoDoPrograma())
        throw Falha(QStringLiteral("O banco está na versão %1, mais nova que a deste programa (%2): instale a "
                                   "versão mais nova do MIRABELTA; nada foi mudado.")
                        .arg(r.de)
                        .arg(versaoDoPrograma()));
    // The guessed version is committed on its own before any migration runs, so a migration that
    // fails later still leaves the database recorded at that version.
    if (!registrada) {
        if (!existeTabela(att, tabelaVersao()))
            criarTabelaDeVersao(att);
        fb::Transaction tra(att, fb::TransactionOptions{});
        registrar(tra, r.de, QStringLiteral("versão reconhecida pela forma do banco"));
        tra.commit();
        dizer(QStringLiteral("Banco sem registro de versão: reconhecido como versão %1.").arg(r.de));
    }
    // Migrations at or below the current version are skipped. Example: a database at 3 with the
    // program at 5 runs only the migrations for 4 and 5.
    for (const Migracao &m : migracoes()) {
        if (m.versao <= r.para)
            continue;
        dizer(QStringLiteral("Aplicando %1...").arg(m.nome));
        fb::Transaction tra(att, fb::TransactionOptions{});
        try {
            for (const QString &sql : fb::splitScript(m.script))
                tra.execute(sql);
            registrar(tra, m.versao, m.nome);
            tra.commit();
        } catch (const fb::Error &e) {
            // Only fb::Error is caught; any other exception leaves without this rollback or
            // wording.
            if (tra.isActive())
                tra.rollback();
            throw Falha(QStringLiteral("A migração %1 falhou e foi desfeita; o banco ficou na versão %2.\n%3")
                            .arg(m.nome)
                            .arg(r.para)
                            .arg(e.message()));
        }
        // r.para moves only after a commit, so a failure message names the last version that
        // really committed.
        r.para = m.versao;
        r.aplicadas << m.nome;
    }
    return r;
}

QString avisoDeVersao(fb::Attachment &att)
{
    // A database with no recorded version counts as 0 and always gets the "older" warning, even
    // when its shape matches, until atualizar records a version.
    const int versao = versaoRegistrada(att) ? versaoDoBanco(att) : 0;
    if (versao < versaoDoPrograma())
        return QStringLiteral("O banco de dados é de uma versão anterior: execute mirabelta-admin atualizar");
    if (versao > versaoDoPrograma())
        return QStringLiteral("O banco de dados é de uma versão mais nova que o programa: instale a versão mais "
                              "nova do MIRABELTA");
    return {};
}

void criarPrimeiroUsuario(fb::Attachment &att, const QString &usuario, const QString &nome, const QString &senha)
{
    // The login is trimmed and upper-cased before the checks and the duplicate lookup. The
    // 30-character limit applies to the login after trimming, while the password is measured as
    // given.
    const QString login = usuario.trimmed().toUpper();
    if (login.isEmpty())
        throw Falha(QStringLiteral("O nome de usuário não pode ficar vazio."));
    if (senha.isEmpty())
        throw Falha(QStringLiteral("A senha não pode ficar vazia."));
    if (login.size() > 30 || senha.size() > 30 || nome.trimmed().size() > 40)
        throw Falha(QStringLiteral("Usuário e senha cabem em 30 caracteres; o nome, em 40."));
    if (contar(att, QStringLiteral("select count(*) from ACESSO where USUARIO = ?"), {login}) > 0)
        throw Falha(QStringLiteral("O usuário %1 já existe.").arg(login));
    // The new ID comes from the SP_GEN_USUARIO_ID procedure's ID output.
    const qint64 id = att.executeProcedure(QStringLiteral("SP_GEN_USUARIO_ID"), QStringLiteral("ID")).toInt();
    att.executeOnce(QStringLiteral("insert into ACESSO (ID_SENHA, NOME, USUARIO, SENHA, NIVEL) values (?, ?, ?, ?, 10)"),
                    {id, nome.trimmed().toUpper(), login, senha.toUpper()});
}

} // namespace admin
