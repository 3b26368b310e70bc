// mirabelta-admin: creates, upgrades, checks, backs up and restores the secretariat's database.
#include "admin/Comando.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

class Console : public admin::Terminal {
public:
    bool lerSenha(const QString &pergunta, QString *senha) override
    {
        // An open progress line is ended first, so the question starts on a line of its own.
        fechaProgresso();
        std::fputs(pergunta.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        termios antes{};
        // Echo is turned off only when stdin is a terminal whose settings could be read; piped
        // input is read as it comes.
        const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &antes) == 0;
        if (tty) {
            termios sem = antes;
            sem.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH also discards input typed before the prompt.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &sem);
        }
        char buf[512];
        // One fgets call reads at most 511 characters; anything longer stays in stdin.
        const bool lido = std::fgets(buf, sizeof buf, stdin) != nullptr;
        if (tty) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
            // The Enter key was not echoed, so the line is ended here.
            std::fputs("\n", stderr);
        }
        if (!lido)
            return false;
        QString s = QString::fromLocal8Bit(buf);
        // Both LF and CR are stripped, so input with CRLF line ends gives the same password.
        while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r')))
            s.chop(1);
        *senha = s;
        return true;
    }
    void dizer(const QString &texto) override
    {
        fechaProgresso();
        std::printf("%s\n", texto.toLocal8Bit().constData());
        std::fflush(stdout);
    }
    void erro(const QString &texto) override
    {
        fechaProgresso();
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    }
    void progresso(const QString &texto) override
    {
        // On a terminal one line is rewritten in place; in a log, one line each.
        if (isatty(STDERR_FILENO)) {
            // "\r" returns to the start of the line and ESC[K erases it; aberta_ records that this
            // line still lacks its newline.
            std::fprintf(stderr, "\r\033[K%s", texto.toLocal8Bit().constData());
            aberta_ = true;
        } else {
            std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
        }
        std::fflush(stderr);
    }

private:
    void fechaProgresso()
    {
        if (aberta_)
            std::fputs("\n", stderr);
        aberta_ = false;
    }
    bool aberta_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mirabelta-admin"));
    Console console;
    // The program's name is dropped, as executar expects.
    return admin::executar(app.arguments().mid(1), console);
}
