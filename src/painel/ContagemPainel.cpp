/*
 * Counts the vacancy and queue panel's figures on the server and shapes them into ordered lines.
 * Four grouped queries share one read-only snapshot transaction, so vacancies, referrals,
 * registrations and monthly counts all see the same data. Each row lands in a map keyed by school,
 * grade and shift, which creates a line on first sight and keeps the keys sorted. One walk over
 * that map then emits each school's lines followed by its total, the overall total and the
 * per-school bars.
 */
#include "painel/ContagemPainel.h"

#include "data/FilterExpression.h"
#include "fb/Fb.h"
#include "rules/PickLists.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <tuple>

namespace painel {
namespace {

// Position of a text in its pick list; texts outside the list come after it, alphabetically.
int posicao(const QStringList &lista, const QString &texto)
{
    const int i = int(lista.indexOf(texto));
    // An unlisted text (-1) takes the list's size, so every unlisted text shares one position past
    // the last listed one; with four listed grades, any other grade gets 4.
    return i < 0 ? int(lista.size()) : i;
}

// The school sorts by plain text; grade and shift sort by their pick-list position. Text order
// breaks ties between unlisted values, so two distinct texts are never equal keys.
struct Chave {
    QString escola, serie, turno;
    bool operator<(const Chave &o) const
    {
        if (escola != o.escola)
            return escola < o.escola;
        const int s1 = posicao(rules::listaSeries(), serie), s2 = posicao(rules::listaSeries(), o.serie);
        if (s1 != s2)
            return s1 < s2;
        if (serie != o.serie)
            return serie < o.serie;
        const int t1 = posicao(rules::listaTurnos(), turno), t2 = posicao(rules::listaTurnos(), o.turno);
        if (t1 != t2)
            return t1 < t2;
        return turno < o.turno;
    }
};

// A total has a vacancy when any of its summed lines has one, and it keeps the oldest valid
// waiting day. A combination adds 0 or 1 attention and a total adds its own count, so the overall
// total counts marked combinations, not marked schools.
void somaEm(LinhaPainel &total, const LinhaPainel &l)
{
    total.temVaga = total.temVaga || l.temVaga;
    total.oferta += l.oferta;
    total.livres += l.livres;
    for (int i = 0; i < kColunasStatus; ++i)
        total.porStatus[size_t(i)] += l.porStatus[size_t(i)];
    total.noPeriodo += l.noPeriodo;
    total.aguardando += l.aguardando;
    if (l.esperaDesde.isValid() && (!total.esperaDesde.isValid() || l.esperaDesde < total.esperaDesde))
        total.esperaDesde = l.esperaDesde;
    total.matriculas += l.matriculas;
    total.linhasAtencao += l.tipo == LinhaPainel::Tipo::Combinacao ? (l.atencao() ? 1 : 0) : l.linhasAtencao;
}

// Texts as the three grouping columns give them (NULL and empty are one group).
Chave chaveDe(const fb::ResultSet &rs)
{
    return {rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString()};
}

// Quotes each text and joins them with commas to form the body of the SQL in list of waiting
// states.
QString listaSql(const QStringList &textos)
{
    QStringList q;
    for (const QString &t : textos)
        q << data::quoted(t);
    return q.join(QStringLiteral(", "));
}

// Per school, grade and shift: the period's referrals of each listed state, all of the period,
// the waiting ones and the oldest waiting one's day. Parameters: the period's first and last day.
QString sqlEncaminhamentos()
{
    QString sql = QStringLiteral("select E, S, T");
    for (const QString &status : rules::listaStatusEncaminhamento())
        sql += QStringLiteral(", sum(iif(P = 1 and STATUS = %1, 1, 0))").arg(data::quoted(status));
    // The inner select tags each referral with P (attended in the period) and W (in a waiting
    // state), and rows with neither are dropped. sum(W) therefore counts waiting referrals
    // whatever their day, and the earliest day is taken over waiting rows only. Each status column
    // also requires P.
    sql += QStringLiteral(", sum(P), sum(W), min(iif(W = 1, DATA_ATENDIMENTO, null)) from ("
                          "select coalesce(NOME_ESCOLAS, '') E, coalesce(NOMES_SERIES, '') S, "
                          "coalesce(NOMES_TURNOS, '') T, STATUS, DATA_ATENDIMENTO, "
                          "iif(DATA_ATENDIMENTO between ? and ?, 1, 0) P, iif(STATUS in (%1), 1, 0) W "
                          "from ENCAMINHAMENTO) where P = 1 or W = 1 group by 1, 2, 3")
               .arg(listaSql(statusDeEspera()));
    return sql;
}

} // namespace

const QStringList &statusDeEspera()
{
    static const QStringList lista{QStringLiteral("AGUARDANDO"), QStringLiteral("SEM VAGA"),
                                   QStringLiteral("URGENTE")};
    return lista;
}

QString rotuloOutrosStatus()
{
    return QStringLiteral("OUTRO/SEM STATUS");
}

// If the oldest waiting day is ten days before hoje, the result is 10; a day after hoje is held at
// 0 rather than going negative.
int LinhaPainel::esperaDias(const QDate &hoje) const
{
    if (aguardando == 0 || !esperaDesde.isValid())
        return -1;
    return int(std::max<qint64>(0, esperaDesde.daysTo(hoje)));
}

// contar appends the overall total last; a Contagem that contar never filled has no lines and
// gives null.
const LinhaPainel *Contagem::totalGeral() const
{
    return linhas.isEmpty() ? nullptr : &linhas.last();
}

// Searches only combination lines, so a total line with empty grade and shift is never returned,
// even when all three texts match it.
const LinhaPainel *Contagem::linha(const QString &escola, const QString &serie, const QString &turno) const
{
    for (const LinhaPainel &l : linhas)
        if (l.tipo == LinhaPainel::Tipo::Combinacao && l.escola == escola && l.serie == serie && l.turno == turno)
            return &l;
    return nullptr;
}

Contagem contar(fb::Attachment &conexao, const QDate &de, const QDate &ate, const QDate &hoje)
{
    Contagem c;
    c.de = de;
    c.ate = ate;
    c.hoje = hoje;
    std::map<Chave, LinhaPainel> porChave;
    // Creates a line with its texts on the key's first appearance in any query; later queries fill
    // other fields of the same line.
    auto linhaDe = [&](const Chave &k) -> LinhaPainel & {
        auto [it, nova] = porChave.try_emplace(k);
        if (nova) {
            it->second.escola = k.escola;
            it->second.serie = k.serie;
            it->second.turno = k.turno;
        }
        return it->second;
    };

    // A snapshot, read-only transaction lets every query below see the same committed data, so
    // their figures agree.
    fb::TransactionOptions opcoes;
    opcoes.isolation = fb::TransactionOptions::Isolation::Snapshot;
    opcoes.readOnly = true;
    fb::Transaction tra(conexao, opcoes);
    {
        fb::Statement st(tra, QStringLiteral(
                                  "select coalesce(ESCOLA, ''), coalesce(SERIE, ''), coalesce(TURNO, ''), "
                                  "sum(coalesce(Q_MAT_1, 0)), sum(coalesce(QTD_VAGAS, 0)) "
                                  "from VAGAS group by 1, 2, 3"));
        auto rs = st.openCursor();
        while (rs->next()) {
            LinhaPainel &l = linhaDe(chaveDe(*rs));
            l.temVaga = true;
            l.oferta = rs->value(3).toInt();
            l.livres = rs->value(4).toInt();
        }
    }
    {
        // One pass over the referrals of the period or still waiting, grouped by school, grade
        // and shift alone: each state is a count of its own, so the sort carries no state text.
        fb::Statement st(tra, sqlEncaminhamentos());
        auto rs = st.openCursor({fb::Value(de), fb::Value(ate)});
        while (rs->next()) {
            LinhaPainel &l = linhaDe(chaveDe(*rs));
            // Column 3 + i holds the i-th listed state. The indices assume the status list has
            // kColunasStatus - 1 entries, which puts sum(P) at 13, sum(W) at 14 and the earliest
            // waiting day at 15.
            qint64 conhecidos = 0;
            for (int i = 0; i < kColunasStatus - 1; ++i) {
                l.porStatus[size_t(i)] = rs->value(3 + i).toInt();
                conhecidos += l.porStatus[size_t(i)];
            }
            l.noPeriodo = rs->value(2 + kColunasStatus).toInt();
            // 12 referrals in the period with 9 in listed states leaves 3 for every other state,
            // the empty one included.
            l.porStatus[kColunasStatus - 1] = l.noPeriodo - conhecidos;
            l.aguardando = rs->value(3 + kColunasStatus).toInt();
            if (!rs->isNull(4 + kColunasStatus))
                l.esperaDesde = rs->value(4 + kColunasStatus).toDate();
        }
    }
    {
        fb::Statement st(tra, QStringLiteral(
                                  "select coalesce(NOME_ESCOLA, ''), coalesce(NOME_SERIE, ''), "
                                  "coalesce(NOME_TURNO, ''), count(*) from CAD_ESCOLAR_ANUAL "
                                  "where trim(ANO_BASE) between ? and ? group by 1, 2, 3"));
        // Only the years of de and ate matter, so a period inside one year counts that whole year.
        // ANO_BASE is trimmed and compared as text, which follows numeric order for four-digit
        // years.
        auto rs = st.openCursor({fb::Value(QString::number(de.year())), fb::Value(QString::number(ate.year()))});
        while (rs->next())
            linhaDe(chaveDe(*rs)).matriculas = rs->value(3).toInt();
    }
    // The twelve whole months ending with hoje's: with hoje in month 3, the first is month 4 of
    // the previous year. The upper bound is the day after hoje's month, so later days of the
    // current month count too.
    const QDate ultimoMes(hoje.year(), hoje.month(), 1);
    const QDate primeiroMes = ultimoMes.addMonths(-11);
    {
        fb::Statement st(tra, QStringLiteral(
                                  "select extract(year from DATA_ATENDIMENTO), extract(month from DATA_ATENDIMENTO), "
                                  "count(*) from ENCAMINHAMENTO "
                                  "where DATA_ATENDIMENTO >= ? and DATA_ATENDIMENTO < ? group by 1, 2"));
        for (int i = 0; i < 12; ++i)
            c.meses.append({primeiroMes.addMonths(i), 0});
        auto rs = st.openCursor({fb::Value(primeiroMes), fb::Value(ultimoMes.addMonths(1))});
        while (rs->next()) {
            const QDate mes(int(rs->value(0).toInt()), int(rs->value(1).toInt()), 1);
            // With the first month being month 4 of last year, a row for month 1 of this year
            // gives 12 + 1 - 4 = 9.
            const int i = (mes.year() - primeiroMes.year()) * 12 + mes.month() - primeiroMes.month();
            if (i >= 0 && i < 12)
                c.meses[i].encaminhamentos = rs->value(2).toInt();
        }
    }
    tra.commit();

    // Lines per school, each school closed by its total, the overall total last.
    LinhaPainel geral;
    geral.tipo = LinhaPainel::Tipo::TotalGeral;
    QList<BarraEscola> barras;
    // The map sorts by school first, so each school's combinations are contiguous. The inner loop
    // advances the shared iterator to the next school, so the outer loop has no increment of its
    // own.
    for (auto it = porChave.begin(); it != porChave.end();) {
        LinhaPainel escola;
        escola.tipo = LinhaPainel::Tipo::TotalEscola;
        escola.escola = it->first.escola;
        for (; it != porChave.end() && it->first.escola == escola.escola; ++it) {
            c.linhas.append(it->second);
            somaEm(escola, it->second);
        }
        c.linhas.append(escola);
        somaEm(geral, escola);
        barras.append({escola.escola, escola.aguardando, escola.livres, false});
    }
    c.linhas.append(geral);

    // Sorts by most waiting first, then by most free places. The sort is stable, so schools equal
    // on both keep the map's school order.
    std::stable_sort(barras.begin(), barras.end(), [](const BarraEscola &a, const BarraEscola &b) {
        return a.aguardando != b.aguardando ? a.aguardando > b.aguardando : a.livres > b.livres;
    });
    // With 20 schools, the top 15 keep their own bars and one Outras bar sums the other 5.
    if (barras.size() > kBarras) {
        BarraEscola outras{QStringLiteral("Outras"), 0, 0, true};
        for (qsizetype i = kBarras; i < barras.size(); ++i) {
            outras.aguardando += barras[i].aguardando;
            outras.livres += barras[i].livres;
        }
        barras.resize(kBarras);
        barras.append(outras);
    }
    c.barras = barras;
    return c;
}

QString filtroDaEscola(const QString &escola)
{
    return QStringLiteral("NOME_ESCOLAS = ") + data::quoted(escola);
}

QString filtroDaLinha(const LinhaPainel &linha)
{
    switch (linha.tipo) {
    case LinhaPainel::Tipo::TotalGeral:
        return QString();
    case LinhaPainel::Tipo::TotalEscola:
        return filtroDaEscola(linha.escola);
    case LinhaPainel::Tipo::Combinacao:
        break;
    }
    // Written as the register's waiting queue writes it.
    return filtroDaEscola(linha.escola) + QStringLiteral("and nomes_series =") + data::quoted(linha.serie) +
           QStringLiteral("and nomes_turnos =") + data::quoted(linha.turno);
}

} // namespace painel
