/*
 * Command-line front end of the admin tool. executar reads the arguments, dispatches to one of
 * five commands, and turns each failure into a message and an exit code. Each command turns its
 * destination text into a host and path with lerDestino, and gets connection parameters from
 * conexao, which may prompt through the Terminal. It then calls the schema, catalog or copy
 * routines. ErroDeUso yields Saida::Uso, while Falha and fb::Error yield Falhou. criar refuses
 * everything it can before creating anything, and drops what it created if a later step fails.
 */
#include "admin/Comando.h"

#include "admin/Catalogo.h"
#include "admin/Copia.h"
#include "admin/Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace admin {
namespace {

// pastaConfig left empty means the current directory in criar. usuarioBanco is overridden first by
// ISC_USER, then by --usuario-banco.
struct Opcoes {
    QString usuarioBanco = QStringLiteral("SYSDBA");
    QString usuarioInicial = QStringLiteral("ADMIN");
    QString nomeInicial = QStringLiteral("ADMINISTRADOR");
    QString pastaConfig;
    QStringList posicionais;
};

class ErroDeUso : public std::runtime_error {
public:
    // The message is kept as a QString for the terminal. what() carries the same text.
    explicit ErroDeUso(const QString &t) : std::runtime_error(t.toStdString()), texto(t) {}
    QString texto;
};

// An option may appear anywhere, and its value comes either after '=' or as the next argument. For
// example, ["--usuario", "ana", "criar", "/b.fdb"] gives usuarioInicial "ana" and the positional
// arguments [criar, /b.fdb]. Any argument that does not start with "--" is positional.
Opcoes lerOpcoes(const QStringList &args)
{
    Opcoes o;
    o.usuarioBanco = qEnvironmentVariable("ISC_USER", o.usuarioBanco);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto valor = [&]() -> QString {
            // Only an '=' after the first character counts. Without one, the next argument is
            // consumed and i advances, so that argument is not read again as a positional one.
            const auto eq = a.indexOf(QLatin1Char('='));
            if (eq > 0)
                return a.mid(eq + 1);
            if (i + 1 >= args.size())
                throw ErroDeUso(QStringLiteral("A opção %1 precisa de um valor.").arg(a));
            return args[++i];
        };
        const QString nome = a.section(QLatin1Char('='), 0, 0);
        if (nome == QLatin1String("--usuario-banco"))
            o.usuarioBanco = valor();
        else if (nome == QLatin1String("--usuario"))
            o.usuarioInicial = valor();
        else if (nome == QLatin1String("--nome"))
            o.nomeInicial = valor();
        else if (nome == QLatin1String("--config"))
            o.pastaConfig = valor();
        else if (nome == QLatin1String("--senha") || nome == QLatin1String("--senha-banco"))
            throw ErroDeUso(QStringLiteral("Senhas nunca vão na linha de comando: a do banco vem de ISC_PASSWORD ou é "
                                     "perguntada; a do primeiro usuário é perguntada duas vezes."));
        else if (a.startsWith(QLatin1String("--")))
            throw ErroDeUso(QStringLiteral("Opção desconhecida: %1").arg(a));
        else
            o.posicionais << a;
    }
    return o;
}

fb::ConnectParams conexao(const Destino &d, const Opcoes &o, Terminal &t)
{
    fb::ConnectParams p;
    p.host = d.host;
    p.database = d.caminho;
    p.user = o.usuarioBanco;
    // The password comes from ISC_PASSWORD. The user is prompted only for a server destination
    // with no password in the environment, and declining the prompt is a Falha.
    p.password = qEnvironmentVariable("ISC_PASSWORD");
    // The embedded engine asks for no password.
    if (p.password.isEmpty() && !d.host.isEmpty() &&
        !t.lerSenha(QStringLiteral("Senha do usuário %1 no servidor %2: ").arg(p.user, d.host), &p.password))
        throw Falha(QStringLiteral("Nenhuma senha do banco foi dada; nada foi feito."));
    return p;
}

std::unique_ptr<fb::Attachment> abrir(const fb::ConnectParams &p)
{
    try {
        // An fb::Error becomes a Falha, whose text comes from textoDoErro with the connection
        // string.
        return fb::Attachment::connect(p);
    } catch (const fb::Error &e) {
        throw Falha(textoDoErro(e, p.connectionString()));
    }
}

QString configIni(const fb::ConnectParams &p)
{
    // These are the same four keys the program reads, filled from the parameters used to connect.
    return QStringLiteral("[CONFIG]\nHOSTNAME=%1\nDATABASE=%2\nUSER_NAME=%3\nPASSWORD=%4\n")
        .arg(p.host, p.database, p.user, p.password);
}

int criar(const Opcoes &o, Terminal &t)
{
    // The destination is the second positional argument; executar has already checked that there
    // are exactly two.
    const Destino d = lerDestino(o.posicionais.value(1));
    const QString pasta = o.pastaConfig.isEmpty() ? QDir::currentPath() : o.pastaConfig;
    const QString ini = QDir(pasta).absoluteFilePath(QStringLiteral("config.ini"));
    // Everything that can be refused is refused before anything is made.
    if (QFileInfo::exists(ini))
        throw Falha(QStringLiteral("%1 já existe; nada foi feito (escolha outra pasta com --config).").arg(ini));
    if (!QFileInfo(pasta).isDir())
        throw Falha(QStringLiteral("A pasta %1 não existe; nada foi feito.").arg(pasta));
    // An existing database file can only be checked when the server is on this machine. For a
    // remote host, creation itself reports it.
    if (servidorLocal(d.host) && QFileInfo::exists(d.caminho))
        throw Falha(QStringLiteral("O banco %1 já existe; nada foi feito.").arg(d.caminho));
    const fb::ConnectParams p = conexao(d, o, t);
    QString senha, repetida;
    // The login is trimmed and upper-cased before the prompt names it. The limits checked below
    // are 30 characters for the login and the password, and 40 for the trimmed name.
    const QString login = o.usuarioInicial.trimmed().toUpper();
    if (!t.lerSenha(QStringLiteral("Senha do primeiro usuário (%1), nível 10: ").arg(login), &senha) ||
        !t.lerSenha(QStringLiteral("Repita a senha: "), &repetida))
        throw Falha(QStringLiteral("A senha não foi dada; nada foi feito."));
    if (senha != repetida)
        throw Falha(QStringLiteral("As duas senhas não conferem; nada foi feito."));
    if (senha.isEmpty())
        throw Falha(QStringLiteral("A senha não pode ficar vazia; nada foi feito."));
    if (login.isEmpty() || login.size() > 30 || senha.size() > 30 || o.nomeInicial.trimmed().size() > 40)
        throw Falha(QStringLiteral("Usuário e senha cabem em 30 caracteres, o nome em 40; nada foi feito."));

    t.progresso(QStringLiteral("Criando o banco %1...").arg(p.connectionString()));
    std::unique_ptr<fb::Attachment> att;
    try {
        att = criarBanco(p);
    } catch (const fb::Error &e) {
        throw Falha(QStringLiteral("O banco não foi criado.\n") + textoDoErro(e, p.connectionString()));
    }
    // desfazer tries to drop the database. If that throws, it closes the attachment and, for an
    // embedded database, deletes the file. It returns the Falha for the caller to throw.
    auto desfazer = [&](const QString &motivo) {
        try {
            att->dropDatabase();
        } catch (const fb::Error &) {
            att.reset();
            if (p.host.isEmpty())
                QFile::remove(p.database);
        }
        return Falha(motivo + QStringLiteral("\nO banco criado foi apagado; nada ficou pela metade."));
    };
    try {
        criarPrimeiroUsuario(*att, login, o.nomeInicial, senha);
    } catch (const Falha &f) {
        throw desfazer(f.texto());
    } catch (const fb::Error &e) {
        throw desfazer(textoDoErro(e, p.connectionString()));
    }
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // partial config.ini. The database is then dropped.
    QSaveFile f(ini);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text) || f.write(configIni(p).toUtf8()) < 0 || !f.commit())
        throw desfazer(QStringLiteral("Não foi possível gravar %1: %2").arg(ini, f.errorString()));
    t.dizer(QStringLiteral("Banco %1 criado na versão %2, com o usuário %3 (nível 10).")
                .arg(p.connectionString())
                .arg(versaoDoPrograma())
                .arg(login));
    t.dizer(QStringLiteral("A senha foi gravada em maiúsculas, como a tela de usuários grava: digite-a assim no "
                           "login."));
    t.dizer(QStringLiteral("config.ini das estações gravado em %1: copie-o para a pasta do programa em cada estação.")
                .arg(ini));
    return Ok;
}

int atualizarBanco(const Opcoes &o, Terminal &t)
{
    const fb::ConnectParams p = conexao(lerDestino(o.posicionais.value(1)), o, t);
    auto att = abrir(p);
    Atualizacao r;
    try {
        // Each step's message is passed to the terminal as the update runs. An empty aplicadas
        // means the database was already current.
        r = atualizar(*att, [&](const QString &s) { t.dizer(s); });
    } catch (const fb::Error &e) {
        throw Falha(textoDoErro(e, p.connectionString()));
    }
    if (r.aplicadas.isEmpty())
        t.dizer(QStringLiteral("O banco já está na versão %1; nada foi mudado.").arg(r.para));
    else
        t.dizer(QStringLiteral("Banco atualizado da versão %1 para a %2.").arg(r.de).arg(r.para));
    return Ok;
}

int verificarBanco(const Opcoes &o, Terminal &t)
{
    const fb::ConnectParams p = conexao(lerDestino(o.posicionais.value(1)), o, t);
    auto att = abrir(p);
    QStringList dif;
    int versao = 0;
    try {
        versao = versaoDoBanco(*att);
        dif = verificar(*att);
    } catch (const fb::Error &e) {
        throw Falha(textoDoErro(e, p.connectionString()));
    }
    // "nenhuma" is shown when the database has no recorded version, whatever versaoDoBanco
    // returned.
    t.dizer(QStringLiteral("Versão registrada do banco: %1; versão do programa: %2.")
                .arg(versaoRegistrada(*att) ? QString::number(versao) : QStringLiteral("nenhuma"))
                .arg(versaoDoPrograma()));
    if (dif.isEmpty()) {
        t.dizer(QStringLiteral("O banco confere com o esquema esperado."));
        return Ok;
    }
    t.dizer(QStringLiteral("%1 diferença(s) do esquema esperado:").arg(dif.size()));
    for (const QString &l : dif)
        t.dizer(QStringLiteral("  ") + l);
    // Differences give their own exit code, Diferente, apart from failure.
    return Diferente;
}

QString resumo(const Contagem &c)
{
    // For example, counts {A: 3, B: 5} give "2 tabelas, 8 linhas".
    qint64 total = 0;
    for (qint64 n : c)
        total += n;
    return QStringLiteral("%1 tabelas, %2 linhas").arg(c.size()).arg(total);
}

int copiarBanco(const Opcoes &o, Terminal &t)
{
    if (o.posicionais.size() != 3)
        throw ErroDeUso(QStringLiteral("Uso: mirabelta-admin copia DESTINO ARQUIVO"));
    const fb::ConnectParams p = conexao(lerDestino(o.posicionais[1]), o, t);
    // A local path is made absolute. For a remote server the text is passed unchanged, because it
    // names a path on the server machine.
    const QString arquivo = servidorLocal(p.host) ? QFileInfo(o.posicionais[2]).absoluteFilePath() : o.posicionais[2];
    const Contagem c = copiar(p, arquivo, [&](const QString &s) { t.progresso(s); });
    t.dizer(QStringLiteral("Cópia gravada em %1: %2.").arg(arquivo, resumo(c)));
    return Ok;
}

int restaurarBanco(const Opcoes &o, Terminal &t)
{
    if (o.posicionais.size() != 3)
        throw ErroDeUso(QStringLiteral("Uso: mirabelta-admin restaura ARQUIVO DESTINO"));
    // restaura takes its arguments in the opposite order from copia: the file first, then the
    // destination.
    const fb::ConnectParams p = conexao(lerDestino(o.posicionais[2]), o, t);
    const QString arquivo = servidorLocal(p.host) ? QFileInfo(o.posicionais[1]).absoluteFilePath() : o.posicionais[1];
    const Contagem c = restaurar(arquivo, p, [&](const QString &s) { t.progresso(s); });
    t.dizer(QStringLiteral("Banco %1 restaurado e conferido: %2, as mesmas da cópia.").arg(p.connectionString(), resumo(c)));
    return Ok;
}

} // namespace

Destino lerDestino(const QString &texto)
{
    // A host is what comes before the first colon, when that is not a drive letter.
    static const QRegularExpression servidor(QStringLiteral(R"(^([^:/\\]{2,}|[^:/\\]+/\d+):(.+)$)"));
    // A host is two or more characters with no colon, slash or backslash, or a name followed by
    // "/" and a port. "srv:/d/b.fdb" gives host "srv" and path "/d/b.fdb". "C:\b.fdb" has one
    // character before the colon, so it stays local. "srv/3050:/b.fdb" gives host "srv/3050".
    if (const auto m = servidor.match(texto); m.hasMatch())
        return {m.captured(1), m.captured(2)};
    // An empty text stays empty and is not turned into the current directory.
    return {QString(), texto.isEmpty() ? texto : QFileInfo(texto).absoluteFilePath()};
}

QString ajuda()
{
    return QStringLiteral(
        "Uso: mirabelta-admin [opções] COMANDO ...\n"
        "\n"
        "Comandos:\n"
        "  criar DESTINO            cria o banco (UTF8) com o esquema, registra a versão, cria o primeiro\n"
        "                           usuário de nível 10 (a senha é perguntada duas vezes) e grava o\n"
        "                           config.ini das estações\n"
        "  atualizar DESTINO        leva um banco de versão anterior à versão deste programa\n"
        "  verificar DESTINO        compara o banco com o esquema esperado e lista cada diferença\n"
        "  copia DESTINO ARQUIVO    grava uma cópia de segurança do banco (pelo serviço de cópia do servidor)\n"
        "  restaura ARQUIVO DESTINO cria o banco DESTINO a partir da cópia e confere as linhas de cada tabela\n"
        "\n"
        "DESTINO é servidor:/caminho/banco.fdb (pelo servidor Firebird) ou /caminho/banco.fdb (arquivo\n"
        "local, sem servidor). Na copia e na restaura, ARQUIVO é um caminho na máquina do servidor.\n"
        "\n"
        "Opções:\n"
        "  --usuario-banco NOME     usuário do banco (padrão: ISC_USER ou SYSDBA)\n"
        "  --usuario LOGIN          login do primeiro usuário (criar; padrão ADMIN)\n"
        "  --nome NOME              nome do primeiro usuário (criar; padrão ADMINISTRADOR)\n"
        "  --config PASTA           onde gravar o config.ini (criar; padrão: a pasta atual)\n"
        "  --help                   esta ajuda\n"
        "  --version                a versão do programa e a do esquema\n"
        "\n"
        "A senha do banco vem da variável ISC_PASSWORD ou é perguntada; nunca vai na linha de comando.\n"
        "\n"
        "Saída: 0 feito; 1 falhou ou foi recusado (nada fica pela metade); 2 uso errado;\n"
        "3 o verificar encontrou diferenças.\n");
}

int executar(const QStringList &argumentos, Terminal &t)
{
    try {
        // --help, -h and --version are found anywhere among the arguments before parsing, so they
        // win over bad options.
        if (argumentos.contains(QLatin1String("--help")) || argumentos.contains(QLatin1String("-h"))) {
            t.dizer(ajuda());
            return Ok;
        }
        if (argumentos.contains(QLatin1String("--version"))) {
            t.dizer(QStringLiteral("mirabelta-admin %1 (esquema versão %2)").arg(QStringLiteral(MIRABELTA_VERSION)).arg(versaoDoPrograma()));
            return Ok;
        }
        const Opcoes o = lerOpcoes(argumentos);
        const QString comando = o.posicionais.value(0);
        // copia and restaura need three positional arguments and every other command needs two. An
        // unknown command with the wrong count is reported as a wrong count, not as unknown.
        const int esperados = comando == QLatin1String("copia") || comando == QLatin1String("restaura") ? 3 : 2;
        if (comando.isEmpty())
            throw ErroDeUso(QStringLiteral("Falta o comando."));
        if (o.posicionais.size() != esperados)
            throw ErroDeUso(QStringLiteral("Número errado de argumentos para %1.").arg(comando));
        if (comando == QLatin1String("criar"))
            return criar(o, t);
        if (comando == QLatin1String("atualizar"))
            return atualizarBanco(o, t);
        if (comando == QLatin1String("verificar"))
            return verificarBanco(o, t);
        if (comando == QLatin1String("copia"))
            return copiarBanco(o, t);
        if (comando == QLatin1String("restaura"))
            return restaurarBanco(o, t);
        throw ErroDeUso(QStringLiteral("Comando desconhecido: %1").arg(comando));
    } catch (const ErroDeUso &u) {
        t.erro(u.texto + QStringLiteral("\nVeja mirabelta-admin --help."));
        return Saida::Uso;
    } catch (const Falha &f) {
        t.erro(f.texto());
        return Falhou;
    } catch (const fb::Error &e) {
        t.erro(e.message());
        return Falhou;
    }
}

} // namespace admin
