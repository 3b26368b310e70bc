#pragma once
// The figures of the vacancy and queue panel, counted by the server: one line per school, grade
// and shift found in the vacancy rows, the referrals or the annual registrations, a total per
// school, an overall total, the bars per school and the referrals per month. No widgets here.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace fb {
class Attachment;
}

namespace painel {

// Referral states counted in a column of their own: the ten of the status list, then every other
// text (an empty status included) together.
constexpr int kColunasStatus = 11;
// States of a family that still waits for a place.
const QStringList &statusDeEspera();
// Caption of the column of every other state.
QString rotuloOutrosStatus();

struct LinhaPainel {
    enum class Tipo { Combinacao, TotalEscola, TotalGeral };
    Tipo tipo = Tipo::Combinacao;
    QString escola, serie, turno; // the stored texts; a total line leaves what it sums empty
    bool temVaga = false;         // at least one vacancy row
    qint64 oferta = 0;            // sum of Q_MAT_1
    qint64 livres = 0;            // sum of QTD_VAGAS
    std::array<qint64, kColunasStatus> porStatus{}; // referrals attended in the period, by state
    qint64 noPeriodo = 0;                          // all referrals attended in the period
    qint64 aguardando = 0;                         // waiting, whenever attended
    QDate esperaDesde;                             // the oldest waiting referral's attendance day
    qint64 matriculas = 0;                         // annual registrations of the period's years

    // Days the oldest waiting family has waited by `hoje`; -1 when nobody waits with a date.
    int esperaDias(const QDate &hoje) const;
    int linhasAtencao = 0;                         // totals: their lines marked

    // Families wait while places stand free in this school, grade and shift; a total is marked
    // when one of its lines is (waiting in one grade and places in another are no match).
    bool atencao() const
    {
        return tipo == Tipo::Combinacao ? aguardando > 0 && livres > 0 : linhasAtencao > 0;
    }
};

struct BarraEscola {
    QString escola; // "Outras" for the sum of the rest
    qint64 aguardando = 0;
    qint64 livres = 0;
    bool outras = false;
};

struct MesContado {
    QDate mes; // first day of the month
    qint64 encaminhamentos = 0;
};

struct Contagem {
    QDate de, ate, hoje;
    // Per school (alphabetical): its lines (grades and shifts in list order), then its total;
    // the overall total last.
    QList<LinhaPainel> linhas;
    QList<BarraEscola> barras; // largest waiting first, at most kBarras schools and "Outras"
    QList<MesContado> meses;   // the 12 months ending with today's, oldest first

    const LinhaPainel *totalGeral() const;
    const LinhaPainel *linha(const QString &escola, const QString &serie, const QString &turno) const;
};

constexpr int kBarras = 15;

// Runs the grouped queries in one read-only transaction. Referrals count in the period by their
// attendance day (both ends included); registrations by ANO_BASE from the year of `de` to the
// year of `ate`.
Contagem contar(fb::Attachment &conexao, const QDate &de, const QDate &ate, const QDate &hoje);

// The referral register's filter for one line (school alone for a school's total; empty for the
// overall total) and for one school's bar.
QString filtroDaLinha(const LinhaPainel &linha);
QString filtroDaEscola(const QString &escola);

} // namespace painel
