/*
 * Backs up and restores a database through the server's backup service, then checks the result.
 * copiar and restaurar first check the target: a local file or database that already exists, or a
 * connection that will not open. They then attach to the service, start the task and pass the
 * service to acompanhar, which turns the task's text output into a row count per table. restaurar
 * then reopens the new database, counts each user table with contarLinhas and compares those
 * counts with the ones from the output. Any failure after the restore started drops the half-made
 * database through apagarBanco, and every fb::Error leaves as a Falha worded by textoDoErro.
 */
#include "admin/Copia.h"

#include "admin/Esquema.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>

namespace admin {
namespace {

// "gbak:" comes first on some lines of the service's output.
QString semPrefixo(QString linha)
{
    // Trimming first lets a prefix behind leading spaces be found; "gbak:" is five characters, so
    // mid(5) drops exactly it and the rest is trimmed again.
    linha = linha.trimmed();
    if (linha.startsWith(QLatin1String("gbak:")))
        linha = linha.mid(5).trimmed();
    return linha;
}

// Reads the running task's output: "... data for table X" opens a table, "N records ..." counts it.
Contagem acompanhar(fb::Service &svc, const QString &verbo, const Progresso &progresso)
{
    // Both patterns accept the backup verb and the restore verb, so one reader serves copiar and
    // restaurar; the anchors demand the whole line, and the table name is one run of non-space
    // characters.
    static const QRegularExpression tabela(QStringLiteral(R"(^(?:writing|restoring) data for table (\S+)$)"));
    static const QRegularExpression registros(QStringLiteral(R"(^(\d+) records (?:written|restored)$)"));
    Contagem contagem;
    // The table the next "records" line belongs to; while it is empty, a count line is ignored.
    QString atual;
    QString bloco, resto;
    QStringList linhas;
    // The service hands its output over in blocks of whole lines, the last one maybe cut short.
    auto proxima = [&](QString *linha) {
        // A block with no newline yields no whole line: all its text goes back into resto and
        // another block is read.
        while (linhas.isEmpty()) {
            if (!svc.nextLine(&bloco)) {
                // At the end of the output, a leftover partial line is handed out as the last
                // line; an empty leftover just ends the reading.
                if (resto.isEmpty())
                    return false;
                linhas << resto;
                resto.clear();
                break;
            }
            linhas = (resto + bloco).split(QLatin1Char('\n'));
            // The last piece may continue in the next block. Example: resto "" and block "a\nb\nc"
            // give lines a and b, with "c" kept; the next block "d\n" makes "cd\n", which gives
            // line "cd" and an empty resto.
            resto = linhas.takeLast();
        }
        *linha = linhas.takeFirst();
        return true;
    };
    QString linha;
    while (proxima(&linha)) {
        linha = semPrefixo(linha);
        if (const auto m = tabela.match(linha); m.hasMatch()) {
            atual = m.captured(1);
            // Inserting 0 keeps a table whose count line never comes in the result with zero rows;
            // the map's size serves as the number of tables seen so far.
            contagem.insert(atual, 0);
            if (progresso)
                progresso(QStringLiteral("%1: tabela %2 (%3 tabelas até agora)").arg(verbo, atual).arg(contagem.size()));
        } else if (const auto n = registros.match(linha); n.hasMatch() && !atual.isEmpty()) {
            contagem[atual] = n.captured(1).toLongLong();
        }
    }
    return contagem;
}

// On this machine the path is looked up on disk. Elsewhere a connection is tried and only a file
// error means "absent"; any other error, such as a refused login or an unreachable server, is
// rethrown.
bool existeBanco(const fb::ConnectParams &p)
{
    if (servidorLocal(p.host))
        return QFileInfo::exists(p.database);
    try {
        fb::Attachment::connect(p);
        return true;
    } catch (const fb::Error &e) {
        if (e.isFileError())
            return false;
        throw;
    }
}

// Dropping through the server is tried first; if it throws fb::Error and the database is on this
// machine, the file is removed directly. An fb::Error never leaves this function.
void apagarBanco(const fb::ConnectParams &p)
{
    try {
        fb::Attachment::connect(p)->dropDatabase();
    } catch (const fb::Error &) {
        if (servidorLocal(p.host))
            QFile::remove(p.database);
    }
}

} // namespace

bool servidorLocal(const QString &host)
{
    if (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        host.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(host.section(QLatin1Char('/'), 0, 0));
    return !a.isNull() && a.isLoopback();
}

// Disk full is recognised from the server's text and tested before the error predicates, so it
// wins even when the error is also a file error; the server's own message always follows on a new
// line.
QString textoDoErro(const fb::Error &e, const QString &onde)
{
    QString frase;
    const QString &m = e.message();
    if (m.contains(QLatin1String("disk space exhausted")) || m.contains(QLatin1String("No space left on device")))
        frase = QStringLiteral("Acabou o espaço em disco ao gravar %1.").arg(onde);
    else if (e.isLoginRefused())
        frase = QStringLiteral("O servidor recusou o usuário ou a senha do banco de dados.");
    else if (e.isConnectionLost())
        frase = QStringLiteral("Não foi possível falar com o servidor de banco de dados de %1: confira o endereço "
                               "e se o servidor está no ar.")
                    .arg(onde);
    else if (e.isFileError())
        frase = QStringLiteral("Não foi possível abrir, criar ou gravar o arquivo de %1 (caminho, permissão ou "
                               "espaço em disco).")
                    .arg(onde);
    else
        frase = QStringLiteral("O servidor recusou a operação em %1.").arg(onde);
    return frase + QLatin1Char('\n') + e.message();
}

// Names are read and committed first. All counts then run in one snapshot transaction, so they see
// the same moment of the database; views and system tables are excluded by the filter.
Contagem contarLinhas(fb::Attachment &att)
{
    QStringList tabelas;
    {
        fb::Transaction tra(att, fb::TransactionOptions::readCommittedReadOnly());
        fb::Statement stmt(tra, QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                               "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"));
        auto rs = stmt.openCursor();
        while (rs->next())
            tabelas << rs->value(0).toString();
        rs->close();
        tra.commit();
    }
    Contagem c;
    fb::Transaction tra(att, fb::TransactionOptions{fb::TransactionOptions::Isolation::Snapshot, true});
    for (const QString &t : tabelas) {
        QString nome = t;
        // The name is quoted as an identifier with embedded double quotes doubled, so a"b becomes
        // "a""b"; the map is keyed by the name as read, not the quoted form.
        fb::Statement stmt(tra, QStringLiteral("select count(*) from \"%1\"").arg(nome.replace(QLatin1Char('"'), QStringLiteral("\"\""))));
        auto rs = stmt.openCursor();
        rs->next();
        c.insert(t, rs->value(0).toInt());
        rs->close();
    }
    tra.commit();
    return c;
}

Contagem copiar(const fb::ConnectParams &banco, const QString &arquivo, const Progresso &progresso)
{
    const bool local = servidorLocal(banco.host);
    // Whether the backup file exists can only be seen from here when the server is this machine;
    // for a remote server no check is made.
    if (local && QFileInfo::exists(arquivo))
        throw Falha(QStringLiteral("O arquivo %1 já existe; nada foi feito (escolha outro nome ou apague-o).").arg(arquivo));
    try {
        // Opening the database first tells a wrong password or a wrong path from a failed backup.
        fb::Attachment::connect(banco);
    } catch (const fb::Error &e) {
        throw Falha(textoDoErro(e, banco.connectionString()));
    }
    try {
        auto svc = fb::Service::attach(banco.host, banco.user, banco.password);
        svc->startBackup(banco.database, arquivo);
        return acompanhar(*svc, QStringLiteral("Copiando"), progresso);
    } catch (const fb::Error &e) {
        // The partial file can only be removed when it lies on this machine.
        if (local)
            QFile::remove(arquivo);
        throw Falha(QStringLiteral("A cópia falhou; nenhum arquivo foi deixado em %1.\n").arg(arquivo) +
                    textoDoErro(e, arquivo));
    }
}

Contagem restaurar(const QString &arquivo, const fb::ConnectParams &destino, const Progresso &progresso)
{
    const bool local = servidorLocal(destino.host);
    // isFile also refuses a path that names a directory.
    if (local && !QFileInfo(arquivo).isFile())
        throw Falha(QStringLiteral("O arquivo %1 não existe; nada foi feito.").arg(arquivo));
    // The Falha raised inside the try is not an fb::Error, so it passes through unchanged; only
    // errors from the existence test itself are reworded.
    try {
        if (existeBanco(destino))
            throw Falha(QStringLiteral("O banco %1 já existe; a restauração nunca o substitui: escolha outro "
                                       "destino. Nada foi feito.")
                            .arg(destino.connectionString()));
    } catch (const fb::Error &e) {
        throw Falha(textoDoErro(e, destino.connectionString()));
    }
    Contagem copia;
    try {
        auto svc = fb::Service::attach(destino.host, destino.user, destino.password);
        svc->startRestore(arquivo, destino.database);
        copia = acompanhar(*svc, QStringLiteral("Restaurando"), progresso);
    } catch (const fb::Error &e) {
        // The failed restore may already have created the database, so it is dropped before the
        // message is built. Two known service phrases replace textoDoErro's sentence with a
        // clearer one.
        apagarBanco(destino);
        QString frase = textoDoErro(e, destino.connectionString());
        if (e.message().contains(QLatin1String("backup description record")) ||
            e.message().contains(QLatin1String("not a valid backup")))
            frase = QStringLiteral("O arquivo %1 não é uma cópia de segurança do banco.\n").arg(arquivo) + e.message();
        throw Falha(QStringLiteral("A restauração falhou; nenhum banco foi deixado em %1.\n").arg(destino.connectionString()) +
                    frase);
    }
    // The check: the restored database opened anew, every table counted against the backup's rows.
    QStringList erradas;
    try {
        auto att = fb::Attachment::connect(destino);
        // The comparison goes both ways. A count that differs is listed, for example backup A 10
        // against restored A 9. A backup table missing from the database is also listed. A
        // restored table absent from the backup is compared against 0.
        const Contagem banco = contarLinhas(*att);
        for (auto it = banco.cbegin(); it != banco.cend(); ++it)
            if (it.value() != copia.value(it.key(), 0))
                erradas << QStringLiteral("%1: a cópia tem %2 linhas, o banco restaurado %3")
                               .arg(it.key())
                               .arg(copia.value(it.key(), 0))
                               .arg(it.value());
        for (auto it = copia.cbegin(); it != copia.cend(); ++it)
            if (!banco.contains(it.key()))
                erradas << QStringLiteral("%1: está na cópia e falta no banco restaurado").arg(it.key());
    } catch (const fb::Error &e) {
        apagarBanco(destino);
        throw Falha(QStringLiteral("O banco restaurado não abre; foi apagado.\n") + textoDoErro(e, destino.connectionString()));
    }
    // Every difference found is reported, one per line, after the database has been dropped.
    if (!erradas.isEmpty()) {
        apagarBanco(destino);
        throw Falha(QStringLiteral("O banco restaurado não confere com a cópia e foi apagado:\n") +
                    erradas.join(QLatin1Char('\n')));
    }
    return copia;
}

} // namespace admin
