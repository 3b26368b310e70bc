/*
 * Builds rows for the ENCAMINHAMENTO table, each a list of fb::Value in the column order of kCols,
 * drawn from a seeded mt19937_64 over the fixed word lists here and the pick lists of rules. As
 * Generator::row makes each row it also adds to public counters: the raw byte size of the non-null
 * values, the sums of the stored school and grade ids, and how many rows match the filter
 * constants. A benchmark can then check what its queries return against those counters.
 * insertReferrals prepares one INSERT with a placeholder per kCols entry and runs it for codes
 * 1..rows inside the caller's transaction. Each draw consumes the shared engine, so moving a draw
 * changes every value after it.
 */
#pragma once
// Referral rows shaped like the real ones, for the benchmarks: Portuguese names, addresses,
// telephones, schools, grades with "°", shifts, states, CPF and dates, from a fixed seed.
#include "fb/Fb.h"
#include "rules/PickLists.h"

#include <QString>
#include <QStringList>
#include <QDate>
#include <algorithm>
#include <random>

namespace bench {

// --- generated rows -----------------------------------------------------------------------------

// ENCAMINHAMENTO's columns in table order, with how each counts in the raw bytes.
enum class Kind { Int, Date, Time, Text };
// Kind decides how rawBytes counts a non-null value: a Text value counts as its UTF-8 length, and
// every other kind counts as 4 bytes.
struct Col {
    const char *name;
    Kind kind;
};
// The order here must match the order in which Generator::row appends values, because
// insertReferrals pairs the i-th name with the i-th value and the byte count reads kCols[i]
// against v[i].
constexpr Col kCols[] = {
    {"CODIGO", Kind::Int},         {"DATA_ATENDIMENTO", Kind::Date}, {"NOME_ALUNO", Kind::Text},
    {"DATA_NASC", Kind::Date},     {"RESPONSAVEL_1", Kind::Text},    {"RESPONSAVEL_2", Kind::Text},
    {"ENDERECO", Kind::Text},      {"CONTATO_1", Kind::Text},        {"CONTATO_2", Kind::Text},
    {"BAIRRO", Kind::Text},        {"OBS", Kind::Text},              {"STATUS", Kind::Text},
    {"SITUACAO", Kind::Text},      {"ESCOLA_TROCA", Kind::Text},     {"NOME_ESCOLAS", Kind::Text},
    {"NOMES_TURNOS", Kind::Text},  {"NOMES_SERIES", Kind::Text},     {"NIS_ALUNO", Kind::Text},
    {"RECEBE_S_N", Kind::Text},    {"CPF", Kind::Text},              {"ID_ESCOLA", Kind::Int},
    {"ID_SERIE", Kind::Int},       {"ID_TURNO", Kind::Int},          {"USUARIO", Kind::Text},
    {"DATA_ED", Kind::Date},       {"HORA_ED", Kind::Time},
};
// Holds 26 entries; row reserves this many values and its byte loop runs over exactly this many.
constexpr int kColCount = int(sizeof kCols / sizeof kCols[0]);

// Children's first names come from kGirls or kBoys with equal chance; parents' first names come
// from kWomen and kMen.
inline const QStringList kGirls = {
    "MARIA EDUARDA", "MARIA CLARA", "MARIA JULIA", "MARIA LUIZA", "ANA CLARA", "ANA JULIA", "ANA LUIZA",
    "ALICE", "HELENA", "VALENTINA", "LAURA", "MANUELA", "SOPHIA", "ISABELLA", "HELOISA", "LUIZA", "JULIA",
    "LORENA", "LIVIA", "GIOVANNA", "BEATRIZ", "MARIANA", "CECILIA", "ELOA", "YASMIN", "EMANUELLY",
    "ISADORA", "LARISSA", "RAFAELA", "NICOLE", "KAILANE", "VITORIA", "MARINA", "AGATHA", "LETICIA",
    "GABRIELLY", "ESTHER", "MIRELLA", "STHEFANY", "ANA BEATRIZ", "JOSEFA", "JOSIANE"};
inline const QStringList kBoys = {
    "MIGUEL", "ARTHUR", "HEITOR", "BERNARDO", "DAVI", "THEO", "LORENZO", "GABRIEL", "PEDRO", "BENJAMIN",
    "MATHEUS", "LUCAS", "NICOLAS", "JOAQUIM", "SAMUEL", "HENRIQUE", "RAFAEL", "GUILHERME", "ENZO",
    "MURILO", "BENICIO", "GUSTAVO", "ISAAC", "JOÃO MIGUEL", "JOÃO PEDRO", "PEDRO HENRIQUE", "KAUÃ",
    "JOSÉ", "JOSUÉ", "MARCOS VINICIUS", "MARCELO", "ENZO GABRIEL", "CAUÃ", "RYAN", "DAVI LUCCA",
    "WESLEY", "WELLINGTON", "KAIQUE", "VITOR HUGO", "JOÃO VITOR"};
inline const QStringList kWomen = {
    "MARIA", "ANA", "FRANCISCA", "ANTONIA", "ADRIANA", "JULIANA", "MARCIA", "FERNANDA", "PATRICIA",
    "ALINE", "SANDRA", "CAMILA", "AMANDA", "BRUNA", "JESSICA", "LUCIANA", "VANESSA", "ROSANGELA",
    "SIMONE", "DANIELA", "CRISTIANE", "ELIANE", "LUANA", "RAQUEL", "TATIANE", "KARINA", "VALERIA",
    "ROSIMERE", "MARIA DA PENHA", "MARIA APARECIDA", "CONCEIÇÃO", "LUCIMAR", "ZENAIDE", "ELISÂNGELA",
    "GRACIELE", "JOSILENE", "MARLENE", "SOLANGE"};
inline const QStringList kMen = {
    "JOSÉ", "JOÃO", "ANTONIO", "FRANCISCO", "CARLOS", "PAULO", "PEDRO", "LUCAS", "LUIZ", "MARCOS",
    "GABRIEL", "RAFAEL", "DANIEL", "MARCELO", "BRUNO", "EDUARDO", "FELIPE", "RAIMUNDO", "RODRIGO",
    "SEBASTIÃO", "JOSÉ CARLOS", "JOÃO BATISTA", "ADEMIR", "VALDIR", "GILSON", "ROBSON", "EDSON",
    "WANDERSON", "CLEBER", "FABIO", "ALEXANDRE", "LEANDRO"};
inline const QStringList kSurnames = {
    "DA SILVA", "DOS SANTOS", "DE OLIVEIRA", "DE SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA",
    "LIMA", "GOMES", "DA COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "DE ALMEIDA", "LOPES", "SOARES",
    "FERNANDES", "VIEIRA", "BARBOSA", "ROCHA", "DIAS", "DO NASCIMENTO", "DE ANDRADE", "MOREIRA",
    "NUNES", "MARQUES", "MACHADO", "MENDES", "DE FREITAS", "CARDOSO", "RAMOS", "GONÇALVES", "SANTANA",
    "TEIXEIRA", "DE JESUS", "PIMENTEL", "COUTINHO", "BERMUDES", "ZANOTTI", "LOUREIRO", "FALCÃO",
    "DA CONCEIÇÃO", "BRANDÃO", "PIRES", "CORREA", "DE ASSIS", "SIQUEIRA", "PASSOS", "MONTEIRO"};
// RUA is listed three times so that pick chooses it 3 times in 7.
inline const QStringList kStreetTypes = {"RUA", "RUA", "RUA", "AVENIDA", "TRAVESSA", "ESCADARIA", "RODOVIA"};
inline const QStringList kStreets = {
    "DAS ACACIAS", "DOS IPES", "DAS PALMEIRAS", "DAS ORQUIDEAS", "SÃO JOÃO", "SÃO PEDRO", "VITORIA",
    "CAPITÃO GOMES", "DOUTOR JOSÉ MOREIRA", "PRESIDENTE VARGAS", "SETE DE SETEMBRO", "QUINZE DE NOVEMBRO",
    "DOM PEDRO II", "DAS FLORES", "DOS PESCADORES", "BEIRA MAR", "DO CONTORNO", "SANTA LUZIA",
    "NOSSA SENHORA DA PENHA", "DAS MANGUEIRAS", "JOAQUIM LIRIO", "LUCIANO DAS NEVES", "DOS EUCALIPTOS",
    "DAS GAIVOTAS", "JOSÉ DE ANCHIETA", "DOS TRABALHADORES", "PROJETADA", "DO CANAL", "DAS ANDORINHAS",
    "SANTO ANTONIO"};
inline const QStringList kBairros = {
    "CENTRO", "JARDIM CAMBURI", "SÃO PEDRO", "NOVA ALMEIDA", "PRAIA DO CANTO", "SANTA MARTA", "ITARARE",
    "BELA VISTA", "PARQUE RESIDENCIAL LARANJEIRAS", "VILA NOVA", "BOA VISTA", "JACARAIPE", "MANGUINHOS",
    "CAMPO GRANDE", "JARDIM AMERICA", "SANTA INES", "PRIMAVERA", "NOVO HORIZONTE", "SÃO FRANCISCO",
    "PORTAL DE JACARAIPE", "CIDADE CONTINENTAL", "FEU ROSA", "VILA NOVA DE COLARES", "SERRA SEDE",
    "BARCELONA", "ELDORADO", "ALTEROSAS", "PLANALTO SERRANO", "CASTELANDIA", "ROSARIO DE FATIMA"};
inline const QStringList kSchools = {
    "E.M. PROFESSORA MARIA DA PENHA ALVES", "E.M. PROFESSORA ANA MARIA ROCHA",
    "E.M. PROFESSOR JOSÉ CARLOS DE LIMA", "E.M. PROFESSORA CONCEIÇÃO PIMENTEL",
    "E.M. PROFESSORA ELZA MARIA BERMUDES", "E.M. PROFESSOR ANTONIO SOARES",
    "E.M. PROFESSORA DIRCE DE SOUZA", "E.M. PROFESSORA NEUZA FERREIRA",
    "E.M.E.F. SÃO JOÃO BATISTA", "E.M.E.F. VALE DO SOL", "E.M.E.F. NOVA ALMEIDA",
    "E.M.E.F. JARDIM CAMBURI", "E.M.E.F. DOM PEDRO II", "E.M.E.F. BARÃO DE MONJARDIM",
    "E.M.E.F. PRESIDENTE VARGAS", "E.M.E.F. PADRE ANCHIETA", "E.M.E.F. BOA VISTA",
    "C.M.E.I. PEQUENO PRÍNCIPE", "C.M.E.I. MENINO JESUS", "C.M.E.I. CRIANÇA FELIZ",
    "C.M.E.I. SONHO DE CRIANÇA", "C.M.E.I. BRANCA DE NEVE", "C.M.E.I. PROFESSORA LUCIA GOMES",
    "C.M.E.I. TIA NENZINHA", "E.M. PROFESSORA ZILDA ARNS", "E.M. PROFESSOR FLORENTINO AVIDOS",
    "E.M. PROFESSORA EMILIA GONÇALVES", "E.M. PROFESSORA ROSA MARIA ZANOTTI", "E.M.E.F. CAMPO GRANDE",
    "E.M.E.F. SANTA MARTA"};
inline const QStringList kSituacoes = {"MATRICULA NOVA", "TRANSFERENCIA", "REMANEJAMENTO", "RETORNO",
                                "MUDANÇA DE ENDEREÇO"};
inline const QStringList kObs = {
    "ALUNO COM LAUDO", "IRMÃO ESTUDA NA MESMA ESCOLA", "AGUARDANDO VAGA NO TURNO MATUTINO",
    "MUDOU DE ENDEREÇO", "RESPONSÁVEL TRABALHA À NOITE", "PRECISA DE TRANSPORTE ESCOLAR",
    "VEIO TRANSFERIDO DE OUTRO MUNICIPIO", "LIGAR APÓS AS 17H", "DOCUMENTAÇÃO INCOMPLETA",
    "ENCAMINHADO PELO CONSELHO TUTELAR"};
inline const QStringList kUsers = {"ADMIN", "JULIANA", "ROSANGELA", "MARCIA", "CARLOS", "SECRETARIA", "LUCIMAR"};

// The filters measured below; the generator counts their rows so the results can be checked.
inline const QString kPrefixA = QStringLiteral("MAR"), kPrefixB = QStringLiteral("JOS");
// These are 0-based indexes into kSchools, but the stored ID_ESCOLA is index + 1, so they stand
// for ids 1 and 9.
inline const int kSchoolA = 0, kSchoolB = 8;
inline const QString kGradeFilter = QStringLiteral("1\u00B0 PERIODO");
inline const QString kShiftFilter = QStringLiteral("MATUTINO");

class Generator {
public:
    explicit Generator(quint64 seed) : rng_(seed) {}

    QList<fb::Value> row(int codigo);

    // Running totals over every row produced so far. prefixA and prefixB count child names
    // starting with kPrefixA or kPrefixB; triadA and triadB count rows whose grade is
    // kGradeFilter, whose shift index is 0, and whose school is kSchoolA or kSchoolB.
    qint64 rawBytes = 0;
    qint64 sumEscola = 0, sumSerie = 0;
    int prefixA = 0, prefixB = 0, triadA = 0, triadB = 0;

private:
    // Both bounds are inclusive, so range(0, 9) yields one of ten digits.
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    // The list must not be empty, since the range would otherwise be (0, -1).
    const QString &pick(const QStringList &l) { return l[range(0, int(l.size()) - 1)]; }
    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + range(0, 9));
        return s;
    }
    QString cpf();
    QString phone(bool mobile)
    {
        // A mobile number looks like (27)9dddd-dddd and a landline like (27)3ddd-dddd.
        return mobile ? QStringLiteral("(27)9%1-%2").arg(digits(4), digits(4))
                      : QStringLiteral("(27)3%1-%2").arg(digits(3), digits(4));
    }
    std::mt19937_64 rng_;
};

inline QString Generator::cpf()
{
    int d[11];
    for (int i = 0; i < 9; ++i)
        d[i] = range(0, 9);
    for (int k = 9; k <= 10; ++k) {
        int s = 0;
        for (int i = 0; i < k; ++i)
            s += d[i] * (k + 1 - i);
        const int r = (s * 10) % 11;
        d[k] = r == 10 ? 0 : r;
    }
    QString t;
    // Puts a dot after the third and sixth digits and a hyphen before the last two.
    for (int i = 0; i < 11; ++i) {
        t += QChar(u'0' + d[i]);
        if (i == 2 || i == 5)
            t += QLatin1Char('.');
        else if (i == 8)
            t += QLatin1Char('-');
    }
    return t;
}

inline QList<fb::Value> Generator::row(int codigo)
{
    // Picks a date from 2019-01-02 up to 2190 days later.
    const QDate atendimento = QDate(2019, 1, 2).addDays(range(0, 6 * 365));
    // Placement age 1..17 picks the grade (entry age-1 of the labels), a few go to EJA / INTEGRAL.
    const int age = std::min(range(1, 17), range(1, 17)); // younger children are referred more
    const QDate nascimento = atendimento.addYears(-age).addDays(-range(0, 364));
    const QStringList &series = rules::listaSeries();
    // Age 1 maps to grade entry 0 and age 17 to entry 16.
    int serie = age - 1;
    if (chance(0.03))
        serie = int(series.indexOf(chance(0.5) ? QStringLiteral("EJA") : QStringLiteral("INTEGRAL")));
    const int r = range(0, 99);
    // Draws 0..41 give index 0 (42%), 42..81 give 1 (40%), 82..86 give 2 (5%) and 87..99 give 3
    // (13%); only index 0 counts toward the triads.
    const int turno = r < 42 ? 0 : r < 82 ? 1 : r < 87 ? 2 : 3; // MATUTINO, VESPERTINO, NOTURNO, INTEGRAL
    const int escola = range(0, int(kSchools.size()) - 1);

    // The child's name uses the mother's surname, and in 70% of rows the father's as well. The
    // parents' names end with those same surnames, and in 35% of rows there is no father, giving a
    // null QString.
    const QString maeSobrenome = pick(kSurnames), paiSobrenome = pick(kSurnames);
    const QString primeiro = chance(0.5) ? pick(kGirls) : pick(kBoys);
    const QString nome = chance(0.7) ? primeiro + ' ' + maeSobrenome + ' ' + paiSobrenome : primeiro + ' ' + maeSobrenome;
    const QString mae = pick(kWomen) + ' ' + pick(kSurnames) + ' ' + maeSobrenome;
    const QString pai = chance(0.65) ? pick(kMen) + ' ' + pick(kSurnames) + ' ' + paiSobrenome : QString();
    // Street numbers run from 1 to 2500, and one address in ten gets a CASA 1..4 or APTO 101..404
    // suffix.
    QString endereco = pick(kStreetTypes) + ' ' + pick(kStreets) + QStringLiteral(", ") + QString::number(range(1, 2500));
    if (chance(0.1))
        endereco += chance(0.5) ? QStringLiteral(" - CASA %1").arg(range(1, 4)) : QStringLiteral(" - APTO %1").arg(range(101, 404));

    const QStringList &statuses = rules::listaStatusEncaminhamento();
    const int s = range(0, 99);
    // 30% of rows take statuses[0] and 35% take statuses[1]; the other 35% pick from the whole
    // list, which can give entry 0 or 1 again.
    const QString status = s < 30 ? statuses[0] : s < 65 ? statuses[1] : pick(statuses);
    const QString troca = chance(0.25) ? kSchools[range(0, int(kSchools.size()) - 1)] : QString();

    // A null QString becomes a null Value and is stored as NULL; an empty but non-null string
    // would still be stored as text.
    auto text = [](const QString &t) { return t.isNull() ? fb::Value() : fb::Value(t); };
    QList<fb::Value> v;
    v.reserve(kColCount);
    // Each chained << is evaluated left to right (C++17), so the random draws follow column order.
    // CONTATO_2 is null in 55% of rows, OBS in 65%, NIS_ALUNO in 30% and CPF in 25%. The three ID
    // columns are 1-based, DATA_ED falls 0..30 days after the visit, and HORA_ED runs from
    // 07:00:00 to 17:59:59.
    v << fb::Value(codigo) << fb::Value(atendimento) << fb::Value(nome) << fb::Value(nascimento) << fb::Value(mae)
      << text(pai) << fb::Value(endereco) << fb::Value(phone(true))
      << (chance(0.45) ? fb::Value(phone(chance(0.5))) : fb::Value()) << fb::Value(pick(kBairros))
      << (chance(0.35) ? fb::Value(pick(kObs)) : fb::Value()) << fb::Value(status) << fb::Value(pick(kSituacoes))
      << text(troca) << fb::Value(kSchools[escola]) << fb::Value(rules::listaTurnos()[turno])
      << fb::Value(series[serie]) << (chance(0.7) ? fb::Value(digits(11)) : fb::Value())
      << fb::Value(chance(0.4) ? QStringLiteral("SIM") : QStringLiteral("NAO"))
      << (chance(0.75) ? fb::Value(cpf()) : fb::Value()) << fb::Value(escola + 1) << fb::Value(serie + 1)
      << fb::Value(turno + 1) << fb::Value(pick(kUsers)) << fb::Value(atendimento.addDays(range(0, 30)))
      << fb::Value(fb::Time::fromHms(range(7, 17), range(0, 59), range(0, 59)));

    // Nulls add nothing. JOSÉ adds 5 bytes because É takes two bytes in UTF-8, while a date adds
    // 4.
    for (int i = 0; i < kColCount; ++i) {
        const fb::Value &x = v[i];
        if (x.isNull())
            continue;
        rawBytes += kCols[i].kind == Kind::Text ? x.get<QString>().toUtf8().size() : 4;
    }
    // These sums use the same 1-based ids as the ID_ESCOLA and ID_SERIE columns, so they can be
    // compared with a sum taken over those columns.
    sumEscola += escola + 1;
    sumSerie += serie + 1;
    // Each match adds 1; startsWith is case-sensitive, and every generated name is in upper case.
    prefixA += nome.startsWith(kPrefixA);
    prefixB += nome.startsWith(kPrefixB);
    const bool triad = series[serie] == kGradeFilter && turno == 0;
    triadA += triad && escola == kSchoolA;
    triadB += triad && escola == kSchoolB;
    return v;
}


// Inserts the referrals 1..rows of a Generator with `seed` in the transaction `tra`.
inline void insertReferrals(fb::Transaction &tra, int rows, quint64 seed = 20240517)
{
    // This generator's counters are lost when the function returns, so a caller that needs the
    // expected counts must run its own Generator with the same seed.
    Generator gen(seed);
    QStringList names, marks;
    for (const Col &c : kCols) {
        names << QString::fromLatin1(c.name);
        marks << QStringLiteral("?");
    }
    // The statement is prepared once and executed for every row; committing is left to the
    // caller's transaction.
    fb::Statement ins(tra, QStringLiteral("INSERT INTO ENCAMINHAMENTO (%1) VALUES (%2)")
                               .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    // Codes start at 1, so CODIGO runs from 1 to rows with no gaps.
    for (int i = 1; i <= rows; ++i)
        ins.execute(gen.row(i));
}

} // namespace bench
