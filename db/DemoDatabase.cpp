// Fills a fresh database with the Vargedo demo data.
#include "DemoDatabase.h"

#include "DemoTexts.h"
#include "rules/PickLists.h"
#include "sheets/ExportarPlanilha.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace demo {

using app::InstallationData;
using Group = InstallationData::Group;

namespace {

// Index of the full-day grade in rules::listaSeries(); birthFor, the vacancy offers and the
// registration filter all single it out.
constexpr int gradeIntegral = 17; // "INTEGRAL" in the grade list
// Index of the adult grade: its pupils get adult ages and names, and state schools offer it only
// in the night shift.
constexpr int gradeEja = 18;      // "EJA"

// How a clerk types a work place: the school's prefix as it is, the name in title case.
QString titleCase(const QString &text)
{
    // Lower-cases the whole text and splits it on single spaces; an empty text still yields one
    // empty word, so first() is valid.
    QStringList words = text.toLower().split(QLatin1Char(' '));
    // The first word is put back exactly as typed, so a prefix such as "E.M." keeps its case and
    // dots.
    words.first() = text.section(QLatin1Char(' '), 0, 0);
    for (QString &w : words) {
        // Capitalises each word except the connectors, e.g. "E.M. SAO JOSE DO RIO" becomes "E.M.
        // Sao Jose do Rio"; empty words from double spaces are skipped.
        if (!w.isEmpty() && w != QLatin1String("de") && w != QLatin1String("do") &&
            w != QLatin1String("da") && w != QLatin1String("das") && w != QLatin1String("dos"))
            w[0] = w[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

QString mailOf(const QString &school)
{
    // Local part of the address: every word after the first, lower-cased, with spaces and hyphens
    // removed.
    QString local = school.section(QLatin1Char(' '), 1).toLower();
    local.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    // The first word, lower-cased and without dots, goes before a dot and the local part, so "E.M.
    // SAO JOSE" gives "em.saojose" before the fixed domain.
    return school.section(QLatin1Char(' '), 0, 0).toLower().remove(QLatin1Char('.')) + QLatin1Char('.') +
           local + QStringLiteral("@vargedo.example.org");
}

fb::Value orNull(bool present, const fb::Value &value)
{
    // A default fb::Value is written as NULL. Both arguments are evaluated by the caller before
    // this runs, so the random draw for value happens even when present is false, and the draws
    // after it stay in step.
    return present ? value : fb::Value();
}

fb::Time timeBetween(DemoRandom &rnd, int fromHour, int toHour, bool seconds)
{
    // The upper hour is passed as toHour - 1, so with 7 and 18 the hour is drawn from 7 to 17 and
    // the time stays before toHour; seconds are zero unless asked for.
    return fb::Time::fromHms(rnd.between(fromHour, toHour - 1), rnd.between(0, 59),
                             seconds ? rnd.between(0, 59) : 0);
}

} // namespace

const QList<DemoDatabase::User> &DemoDatabase::users()
{
    // Position in this list is level minus one: stampUser reads users().at(level - 1), so entries
    // must stay in level order 1 to 10. The list is built once, on the first call.
    static const QList<User> list = {
        {1, "TRANSPORTE", "WANDERSON LUIZ PRADO"},   {2, "ESCOLA", "ELIANE SOARES REZENDE"},
        {3, "PEDAGOGICO", "LUCIANA FONSECA MOTA"},   {4, "DIRECAO", "GERALDO MAGALHAES NEVES"},
        {5, "RH", "SIMONE APARECIDA DUARTE"},        {6, "VAGAS", "PATRICIA GOMES XAVIER"},
        {7, "VIDAESCOLAR", "JULIANA ALVES QUEIROZ"}, {8, "CONSULTA", "MARCOS VINICIUS AMARAL"},
        {9, "ESTAGIO", "BEATRIZ CAMPOS NUNES"},      {10, "ADMIN", "ADMINISTRADOR DO SISTEMA"},
    };
    return list;
}

QString DemoDatabase::demoPassword()
{
    // Every demo user is given this same password by fillUsers.
    return QStringLiteral("1234");
}

QDate DemoDatabase::today()
{
    // Fixed reference day for the generated data, so it does not drift with the real clock; most
    // fillers end their date ranges at it.
    return QDate(2026, 11, 30);
}

// All randomness comes from rnd_, seeded here; writer_ gathers the inserts against the attachment,
// and installation_ supplies the school lists and place data.
DemoDatabase::DemoDatabase(fb::Attachment &attachment, const InstallationData &installation, quint32 seed)
    : writer_(attachment), installation_(installation), rnd_(seed)
{
}

QMap<QString, int> DemoDatabase::build()
{
    // The order matters. fillVacancies fills offers_ for the referral, registration, follow-up and
    // transport fillers; fillPupils fills pupils_ for fillClasses; fillEmployees fills employees_
    // for attendance and payroll. Every step draws from the same generator, so moving one changes
    // the data of every later step.
    fillUsers();
    fillCatalogues();
    fillSchools();
    fillPresidentAndAssets();
    fillCalendar();
    fillVacancies();
    fillReferrals();
    fillPupils();
    fillRegistrations();
    fillClasses();
    fillEmployees();
    fillAttendance();
    fillPayroll();
    fillFollowUps();
    fillTransport();
    fillLogs();
    // One commit after all tables; the returned counts come from the writer.
    writer_.commit();
    return writer_.counts();
}

QString DemoDatabase::stampUser(const QList<int> &levels)
{
    // Picks one of the given levels uniformly and returns that user's login; each level must lie
    // between 1 and the size of users().
    const int level = levels.at(rnd_.between(0, int(levels.size()) - 1));
    return users().at(level - 1).login;
}

// Birth date fitting the age at which a pupil is placed in grade during year; the date itself
// comes from DemoRandom.
QDate DemoDatabase::birthFor(int grade, int year)
{
    // Adult grade: a placement age between 18 and 52.
    if (grade == gradeEja)
        return rnd_.birthForPlacement(rnd_.between(18, 52), year);
    // Full-day grade: any primary age from 6 to 10.
    if (grade == gradeIntegral)
        return rnd_.birthForPlacement(rnd_.between(6, 10), year);
    // Entry i of the grade list is the grade of placement age i + 1.
    return rnd_.birthForPlacement(grade + 1, year);
}

QString DemoDatabase::weightedStatus()
{
    // Most cases wait or have been referred; a few were registered without a status yet.
    static const QList<std::pair<int, int>> weights = {{0, 22}, {1, 30}, {2, 12}, {3, 8}, {4, 5},
                                                       {5, 3},  {6, 8},  {7, 5},  {8, 3}, {9, 2}};
    // A roll from 1 to 100 is walked down the weights. A roll of 60 passes index 0 (60 > 22,
    // leaving 38) and index 1 (38 > 30, leaving 8), then lands on index 2 (8 ≤ 12).
    int roll = rnd_.between(1, 100);
    for (const auto &[index, weight] : weights) {
        if (roll <= weight)
            return rules::listaStatusEncaminhamento().at(index);
        roll -= weight;
    }
    // The weights add up to 98, so rolls of 99 and 100 fall through to here and give an empty
    // status.
    return QString();
}

QList<DemoDatabase::Offer> DemoDatabase::offersOf(const QString &school) const
{
    // Linear scan of offers_ that keeps its order; a school outside the three groups filled in
    // fillVacancies gives an empty list.
    QList<Offer> out;
    for (const Offer &o : offers_)
        if (o.school == school)
            out << o;
    return out;
}

void DemoDatabase::fillUsers()
{
    // One ACESSO row per demo user, with a key from the user generator and the user's level as
    // NIVEL.
    for (const User &u : users()) {
        writer_.insert("ACESSO", {{"ID_SENHA", writer_.key("SP_GEN_USUARIO_ID")},
                                  {"NOME", u.name},
                                  {"USUARIO", u.login},
                                  {"SENHA", demoPassword()},
                                  {"NIVEL", u.level}});
    }
}

void DemoDatabase::fillLogs()
{
    const QDate today = DemoDatabase::today();
    // Every day from five months before today up to today; Saturdays and Sundays (dayOfWeek 6 and
    // 7) get no logins.
    for (QDate day = today.addMonths(-5); day <= today; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;
        // Zero to two logins per weekday.
        const int count = rnd_.between(0, 2);
        for (int i = 0; i < count; ++i) {
            // A few logins store the text for an address that could not be read, instead of an
            // address.
            const QString ip = rnd_.chance(6) ? QStringLiteral("ERRO AO RECUPERAR IP")
                                              : QStringLiteral("203.0.113.%1").arg(rnd_.between(10, 60));
            writer_.insert("LOGS", {{"ID", writer_.key("SP_GEN_LOGS_ID")},
                                    {"DATA", day},
                                    {"HORA", timeBetween(rnd_, 7, 18, true)},
                                    {"IP", ip},
                                    {"USUARIO", stampUser({2, 4, 5, 6, 7, 10})}});
        }
    }
}

void DemoDatabase::fillCatalogues()
{
    // One catalogue row per grade and per shift, in list order, so the keys follow the order of
    // rules::listaSeries() and rules::listaTurnos().
    for (const QString &serie : rules::listaSeries())
        writer_.insert("SERIE", {{"SERIE_ID", writer_.key("SP_GEN_SERIE_ID")}, {"SERIE", serie}});
    for (const QString &turno : rules::listaTurnos())
        writer_.insert("TURNO", {{"TUNO_ID", writer_.key("SP_GEN_TURNO_ID")}, {"TURNO", turno}});

    // Titles of both school and office jobs are de-duplicated and sorted, so each title gets one
    // CARGO row and the keys follow alphabetical order.
    QStringList titles;
    for (const Job &j : schoolJobs)
        titles << QString::fromLatin1(j.title);
    for (const Job &j : officeJobs)
        titles << QString::fromLatin1(j.title);
    titles.removeDuplicates();
    titles.sort();
    for (const QString &t : titles)
        writer_.insert("CARGO", {{"ID", writer_.key("SP_GEN_CARGO_ID")}, {"CARGO", t}});

    // Classes: the grades of the municipal network with two or three groups each.
    for (int grade = 0; grade <= 13; ++grade) {
        // Grades 0 to 4 get groups A and B, and grades 5 to 13 get A, B and C: 5·2 + 9·3 = 37
        // TURMAS rows, each named "<grade> - <letter>".
        const int groups = grade < 5 ? 2 : 3;
        for (int g = 0; g < groups; ++g)
            writer_.insert("TURMAS", {{"ID", writer_.key("SP_GEN_TURMAS_ID")},
                                      {"TURMA", rules::listaSeries().at(grade) + QStringLiteral(" - ") +
                                                    QChar(QLatin1Char('A' + char(g)))}});
    }
}

void DemoDatabase::fillSchools()
{
    // One ESCOLA row for every school of the installation, with a random address and contact;
    // about three heads in four are women.
    for (const QString &school : installation_.allSchools()) {
        const QString address =
            QStringLiteral("%1, %2 - %3").arg(rnd_.street(), rnd_.houseNumber(), rnd_.bairro());
        writer_.insert("ESCOLA", {{"ID_ESCOLA", writer_.key("SP_GEN_ESCOLA_ID")},
                                  {"ESCOLA", school},
                                  {"ENDERECO", address},
                                  {"EMAIL", mailOf(school)},
                                  {"CONTATO", rnd_.mobile()},
                                  {"RESPONSAVEL", rnd_.fullName(rnd_.chance(75) ? DemoRandom::Sex::Female
                                                                                : DemoRandom::Sex::Male,
                                                                DemoRandom::Age::Adult)}});
    }
}

void DemoDatabase::fillPresidentAndAssets()
{
    writer_.insert("PRESIDENTE", {{"CODIGO_PRESIDENTE", writer_.key("SP_GEN_PRESIDENTE_ID")},
                                  {"NOME_PRESIDENTE", "MARIA APARECIDA FONSECA LIMA"},
                                  {"DATA_VIGENTE", "GESTAO 2025-2028"},
                                  {"ANO_VIGENTE", "2026"},
                                  {"CIDADE", "Vargedo"},
                                  {"RESP_TRANSPORTE", "JOSE CARLOS PEREIRA DUARTE"}});

    // Asset numbers start above 1000 and grow by 1 to 6 each time, so the 85 numbers are unique
    // and increasing.
    int number = 1000;
    for (int i = 0; i < 85; ++i) {
        number += rnd_.between(1, 6);
        const bool inSchool = rnd_.chance(30);
        // About three assets in ten sit in a school drawn from the first 21 entries of the
        // registration-filter list, so that list needs at least 21 entries; the rest go to an
        // office sector.
        const QString sector =
            inSchool ? installation_.schoolList(InstallationData::SchoolList::RegistrationFilter)
                           .at(rnd_.between(0, 20))
                     : rnd_.pick(assetSectors);
        // QTD is 1 for most assets, otherwise 2 to 30.
        writer_.insert("PATRIMONIO", {{"ID", writer_.key("SP_GEN_PRESIDENTE_ID")},
                                      {"NUM_PATRIMONIO", number},
                                      {"DATA", rnd_.dateBetween(QDate(2015, 2, 1), today())},
                                      {"DESCRICAO", rnd_.pick(assets)},
                                      {"SETOR", sector},
                                      {"ESTADO", rnd_.pick(assetStates)},
                                      {"QTD", rnd_.chance(70) ? 1 : rnd_.between(2, 30)}});
    }
}

// Writes row 1 through updateOrInsert with ID as the key column, because the schema already
// creates that row.
void DemoDatabase::fillCalendar()
{
    // The one row of the registration calendar (the schema creates it), for next year's places.
    writer_.updateOrInsert("CAD_ESCOLAR_CRON",
                           {{"ID", 1},
                            {"DATA_I_E_I", QDate(2026, 10, 5)},
                            {"DATA_F_E_I", QDate(2026, 10, 30)},
                            {"DATA_I_E_F", QDate(2026, 11, 3)},
                            {"DATA_F_E_F", QDate(2026, 11, 27)},
                            {"DATA_I_CAD_GERAL", QDate(2026, 9, 1)},
                            {"DATA_F_CAD_GERAL", QDate(2026, 12, 18)}},
                           "ID");
}

void DemoDatabase::fillVacancies()
{
    // The four variables take shifts 0 to 3 of rules::listaTurnos() by position, so that list's
    // order decides which shift each offer gets.
    const QStringList &turnos = rules::listaTurnos();
    const QString matutino = turnos.at(0), vespertino = turnos.at(1), noturno = turnos.at(2),
                  integral = turnos.at(3);
    // Each CMEI school offers grades 0 to 4 in three shifts: 15 offers.
    for (const QString &s : installation_.schools(Group::Cmei))
        for (int grade = 0; grade <= 4; ++grade)
            for (const QString &shift : {matutino, vespertino, integral})
                offers_ << Offer{s, grade, shift};
    // Each state school offers grades 10 to 16 in two shifts, plus the adult grade at night: 15
    // offers.
    for (const QString &s : installation_.schools(Group::Estadual)) {
        for (int grade = 10; grade <= 16; ++grade)
            for (const QString &shift : {matutino, vespertino})
                offers_ << Offer{s, grade, shift};
        offers_ << Offer{s, gradeEja, noturno};
    }
    bool fullDay = false;
    // Each municipal school offers grades 3 to 13 in two shifts, 22 offers, and every other school
    // also offers the full-day grade.
    for (const QString &s : installation_.schools(Group::Municipal)) {
        for (int grade = 3; grade <= 13; ++grade)
            for (const QString &shift : {matutino, vespertino})
                offers_ << Offer{s, grade, shift};
        // The assignment flips fullDay before it is tested, so the first, third, fifth and later
        // odd municipal schools get the full-day offer.
        if ((fullDay = !fullDay))
            offers_ << Offer{s, gradeIntegral, integral};
    }

    for (const Offer &o : offers_) {
        // Grades 0 to 2 get 12 to 20 places and the rest 20 to 35. Since every total is at least
        // 12, the cap on free places below is always 8.
        const int total = o.grade <= 2 ? rnd_.between(12, 20) : rnd_.between(20, 35);
        // About a quarter of the rows are full, so the register's zero filter has work to do.
        const int free = rnd_.chance(25) ? 0 : rnd_.between(1, std::min(8, total));
        // Each offer becomes one VAGAS row, in offers_ order.
        writer_.insert("VAGAS", {{"VAGA_CODIGO", writer_.key("SP_GEN_VAGAS_ID")},
                                 {"ESCOLA", o.school},
                                 {"SERIE", rules::listaSeries().at(o.grade)},
                                 {"TURNO", o.shift},
                                 {"QTD_VAGAS", free},
                                 {"USUARIO", stampUser({6, 7, 10})},
                                 {"Q_MAT_1", total},
                                 {"DATA", rnd_.dateBetween(QDate(2026, 1, 12), today())},
                                 {"HORA", timeBetween(rnd_, 7, 18, false)}});
    }
}

void DemoDatabase::fillReferrals()
{
    // Private schools and the last referral-list entry can replace an offered school, so some
    // referrals name schools that have no vacancy rows.
    const QStringList privateSchools = installation_.schools(Group::Colegio);
    const QString outros = installation_.schoolList(InstallationData::SchoolList::Referral).last();
    // The referral screen opens on 2024, so that year is the busiest.
    const QList<std::pair<int, int>> perYear = {{2023, 160}, {2024, 320}, {2025, 180}, {2026, 110}};
    for (const auto &[year, count] : perYear) {
        QList<QDate> days;
        for (int i = 0; i < count; ++i) {
            // A date within the year, cut off at today; a weekend date is moved forward to the
            // next Monday.
            QDate d = rnd_.dateBetween(QDate(year, 1, 9), std::min(QDate(year, 12, 18), today()));
            while (d.dayOfWeek() > 5)
                d = d.addDays(1);
            days << d;
        }
        // Keys grow with the attendance date, as they did when the rows were typed in.
        std::sort(days.begin(), days.end());
        for (const QDate &attended : days) {
            // Most referrals copy a real offer's school, grade and shift; about one in 25 keeps
            // grade and shift but swaps the school, seven in ten of those to a private school.
            Offer o = offers_.at(rnd_.between(0, int(offers_.size()) - 1));
            if (rnd_.chance(4))
                o.school = rnd_.chance(70) ? rnd_.pick(privateSchools) : outros;
            // Referrals from August on are for the next school year, so the birth date fits the
            // placement age in that year.
            const int placementYear = attended.month() >= 8 ? year + 1 : year;
            const auto childSex = rnd_.sex();
            const QString mother = rnd_.fullName(DemoRandom::Sex::Female, DemoRandom::Age::Adult);
            const bool hasFather = rnd_.chance(70);
            const QString father =
                hasFather ? rnd_.fullName(DemoRandom::Sex::Male, DemoRandom::Age::Adult) : QString();
            // The child takes the father's family name when a father is drawn, otherwise the
            // mother's.
            const QString family =
                hasFather ? DemoRandom::familyName(father) : DemoRandom::familyName(mother);
            const bool edited = rnd_.chance(60);
            // Six rows in ten were edited later, on a day up to 90 days after attendance and never
            // after today; the rest keep the attendance day.
            const QDate editedOn =
                edited ? rnd_.dateBetween(attended, std::min(attended.addDays(90), today())) : attended;
            QString bairro = rnd_.bairro();
            // The braced list is evaluated left to right, so the random values are drawn in field
            // order and the same seed gives the same rows.
            writer_.insert("ENCAMINHAMENTO",
                           {{"CODIGO", writer_.key("SP_GEN_ENCAMINHAMENTO_ID")},
                            {"DATA_ATENDIMENTO", attended},
                            {"NOME_ALUNO", rnd_.fullName(childSex,
                                                         o.grade == gradeEja ? DemoRandom::Age::Adult
                                                                             : DemoRandom::Age::Child,
                                                         family)},
                            {"DATA_NASC", birthFor(o.grade, placementYear)},
                            {"RESPONSAVEL_1", mother},
                            {"RESPONSAVEL_2", father},
                            {"ENDERECO", QStringLiteral("%1, %2").arg(rnd_.street(), rnd_.houseNumber())},
                            {"CONTATO_1", rnd_.mobile()},
                            {"CONTATO_2", rnd_.chance(55) ? rnd_.mobile() : QString()},
                            {"BAIRRO", bairro},
                            {"OBS", rnd_.chance(40) ? rnd_.pick(referralNotes) : QString()},
                            {"STATUS", weightedStatus()},
                            {"NOME_ESCOLAS", o.school},
                            {"NOMES_TURNOS", o.shift},
                            {"NOMES_SERIES", rules::listaSeries().at(o.grade)},
                            {"NIS_ALUNO", orNull(rnd_.chance(50), rnd_.cpf())},
                            {"RECEBE_S_N", rnd_.chance(35) ? "SIM" : "NAO"},
                            {"CPF", orNull(rnd_.chance(60), rnd_.cpf())},
                            {"USUARIO", stampUser({6, 7, 10})},
                            {"DATA_ED", editedOn},
                            {"HORA_ED", timeBetween(rnd_, 7, 18, true)}});
        }
    }
}

void DemoDatabase::fillPupils()
{
    static const QStringList complements = {"CASA", "CASA 2", "FUNDOS", "APTO 101", "APTO 202", "LOJA"};
    // Repeated entries weight the pick: three in nine pupils get the first race, two in nine each
    // of the next two.
    static const QStringList races = {"PARDA", "PARDA", "PARDA",    "BRANCA", "BRANCA",
                                      "NEGRA", "NEGRA", "INDIGENA", "OUTROS"};
    // 360 pupils, each also kept in pupils_ with its ID, name and birth date for fillClasses.
    for (int i = 0; i < 360; ++i) {
        const QDate registered = rnd_.dateBetween(QDate(2023, 1, 16), today());
        // Placement ages 1 to 17 as of today's year.
        const QDate birth = rnd_.birthForPlacement(rnd_.between(1, 17), today().year());
        const auto sex = rnd_.sex();
        const QString mother = rnd_.fullName(DemoRandom::Sex::Female, DemoRandom::Age::Adult);
        const QString name = rnd_.fullName(sex, DemoRandom::Age::Child, DemoRandom::familyName(mother));
        const QString bairro = rnd_.bairro();
        // The neighbourhood decides the zone; a rural one also serves as the district, while all
        // others get the seat.
        const bool rural = bairro.startsWith(QLatin1String("CORREGO")) || bairro == QLatin1String("PONTAL");
        const QString town = rnd_.birthTown();
        // Only that one birth town gets its own state; every other town takes the installation's
        // state.
        const QString townUf =
            town == QLatin1String("SAO PAULO") ? QStringLiteral("SP") : installation_.state();
        // An identity card only for pupils older than 7·365 days, and only half of those.
        const bool hasRg = birth.daysTo(today()) > 7 * 365 && rnd_.chance(50);
        const QDate motherRg = rnd_.dateBetween(QDate(1998, 1, 1), QDate(2022, 12, 31));
        const int id = writer_.key("SP_GEN_ALUNOS_GERAL_ID");
        // Stored before the insert, with the same generator value that becomes the row's ID.
        pupils_ << Pupil{id, name, birth};
        // CODIGO is the registration year followed by the ID padded to four digits, so ID 37 gives
        // the year followed by 0037.
        writer_.insert(
            "ALUNOS_GERAL",
            {{"ID", id},
             {"CODIGO", QStringLiteral("%1%2").arg(registered.year()).arg(id, 4, 10, QLatin1Char('0'))},
             {"NOME", name},
             {"SITUACAO", rnd_.chance(90) ? "ATIVO" : "INATIVO"},
             {"SEXO", sex == DemoRandom::Sex::Female ? "F" : "M"},
             {"TELEFONE_ALUNO", rnd_.mobile()},
             {"DN", birth},
             {"ENDERECO", rnd_.street()},
             {"COMPLEMENTO", rnd_.chance(30) ? rnd_.pick(complements) : QString()},
             {"NUMEND", rnd_.houseNumber()},
             {"BAIRRO", bairro},
             {"CEP", rnd_.cep()},
             {"UF", installation_.state()},
             {"CIDADE", installation_.municipality()},
             {"DISTRITO", rural ? bairro : QStringLiteral("SEDE")},
             {"ZONA_RESIDENCIAL", rural ? "RURAL" : "URBANA"},
             {"NATURALIDADE_CIDADE", town},
             {"NATURALIDADE_UF", townUf},
             {"ESTADO_CIVIL", "SOLTEIRO(A)"},
             {"RACA", rnd_.pick(races)},
             {"RG_ALUNO", orNull(hasRg, rnd_.rg())},
             {"RG_DATA_EXP", orNull(hasRg, rnd_.dateBetween(birth.addYears(6), today()))},
             {"RG_ORGAO_EXP", orNull(hasRg, QStringLiteral("SSP/MG"))},
             {"CPF", orNull(rnd_.chance(70), rnd_.cpf())},
             {"NIS", orNull(rnd_.chance(60), rnd_.digits(11))},
             {"CARTORIO", QStringLiteral("CARTORIO DE REGISTRO CIVIL DE ") + town},
             {"CERTIDAO_MATRIC_NOVA",
              QStringLiteral("%1 01 55 %2 1 %3 %4 %5 %6")
                  .arg(rnd_.digits(6))
                  .arg(birth.year())
                  .arg(rnd_.digits(5), rnd_.digits(3), rnd_.digits(7), rnd_.digits(2))},
             {"CERTIDAO_LIVRO", QStringLiteral("A-%1").arg(rnd_.between(10, 120))},
             {"CERTIDAO_TERMO", rnd_.digits(5)},
             {"CERTIDAO_DATA", birth.addDays(rnd_.between(2, 40))},
             {"CERTIDAO_FOLHA", QString::number(rnd_.between(1, 300))},
             {"CERTIDAO_CIDADE", town},
             {"CERTIDAO_UF", townUf},
             {"MAE", mother},
             {"MAE_RG", rnd_.rg()},
             {"MAE_ORG_EPEDI_RG", "SSP/MG"},
             {"MAE_RG_DATA", motherRg},
             {"MAE_RG_UF", "MG"},
             {"MAE_NIS", orNull(rnd_.chance(60), rnd_.digits(11))},
             {"MAE_CPF", rnd_.cpf()},
             {"FOTO", orNull(rnd_.chance(12), rnd_.portrait())},
             {"USUARIO", stampUser({2, 4, 7, 10})},
             {"DATA_CAD", registered}});
    }
}

void DemoDatabase::fillRegistrations()
{
    // Repeated entries double the weight of the nearby-address criterion, and the proofs list
    // likewise doubles one proof.
    static const QStringList criteria = {"VULNERAVEL", "ESPECIAL", "ENDERECO PROXIMO", "ENDERECO PROXIMO",
                                         "OUTROS"};
    static const QStringList proofs = {"AGUA", "LUZ", "LUZ", "OUTROS"};
    static const QStringList disabilities = {"TEA - TRANSTORNO DO ESPECTRO AUTISTA", "TDAH",
                                             "DEFICIENCIA AUDITIVA", "BAIXA VISAO", "SINDROME DE DOWN"};
    // Registrations only go to offers of registration-filter schools, leaving out the full-day
    // grade; this list must not be empty, since every registration draws from it.
    const QStringList schools = installation_.schoolList(InstallationData::SchoolList::RegistrationFilter);
    QList<Offer> candidates;
    for (const QString &s : schools)
        for (const Offer &o : offersOf(s))
            if (o.grade != gradeIntegral)
                candidates << o;

    for (int baseYear : {2023, 2024, 2025}) {
        // Inscription numbers restart for each base year and climb by 1 to 3, so they are unique
        // and increasing within a year.
        int inscription = 0;
        // 150 registrations per base year, 450 in all.
        for (int i = 0; i < 150; ++i) {
            const Offer o = candidates.at(rnd_.between(0, int(candidates.size()) - 1));
            inscription += rnd_.between(1, 3);
            const QString mother = rnd_.fullName(DemoRandom::Sex::Female, DemoRandom::Age::Adult);
            const bool hasFather = rnd_.chance(65);
            const QString father =
                hasFather ? rnd_.fullName(DemoRandom::Sex::Male, DemoRandom::Age::Adult) : QString();
            const QString family = DemoRandom::familyName(hasFather ? father : mother);
            // About 6% are special cases: they get a disability and the ESPECIAL criterion instead
            // of a drawn one.
            const bool special = rnd_.chance(6);
            // Attendance falls between September of the year before and the end of February of the
            // base year; the work declaration can be SIM only for grades 0 to 2.
            writer_.insert(
                "CAD_ESCOLAR_ANUAL",
                {{"CODIGO", writer_.key("SP_GEN_CAD_ESCOLAR_ANUAL_ID")},
                 {"DATA_ATENDIMENTO", rnd_.dateBetween(QDate(baseYear - 1, 9, 1), QDate(baseYear, 2, 27))},
                 {"NOME_ALUNO", rnd_.fullName(rnd_.sex(), DemoRandom::Age::Child, family)},
                 {"DATA_NASC", birthFor(o.grade, baseYear)},
                 {"CPF", orNull(rnd_.chance(55), rnd_.cpf())},
                 {"NIS_ALUNO", orNull(rnd_.chance(50), rnd_.digits(11))},
                 {"ENDERECO", QStringLiteral("%1, %2").arg(rnd_.street(), rnd_.houseNumber())},
                 {"BAIRRO", rnd_.bairro()},
                 {"RESPONSAVEL_1", mother},
                 {"CONTATO_1", rnd_.mobile()},
                 {"RESPONSAVEL_2", father},
                 {"CONTATO_2", orNull(hasFather && rnd_.chance(70), rnd_.mobile())},
                 {"OBS", rnd_.chance(25) ? rnd_.pick(referralNotes) : QString()},
                 {"SITUACAO", rnd_.chance(88) ? "ATIVO" : "INATIVO"},
                 {"RECEBE_S_N", rnd_.chance(35) ? "SIM" : "NAO"},
                 {"ANO_BASE", QString::number(baseYear)},
                 {"USUARIO", stampUser({2, 4, 10})},
                 {"NOME_ESCOLA", o.school},
                 {"NOME_SERIE", rules::listaSeries().at(o.grade)},
                 {"NOME_TURNO", o.shift},
                 {"DECL_TRABALHO", o.grade <= 2 && rnd_.chance(70) ? "SIM" : "NAO"},
                 {"DECL_ENDERECO", rnd_.pick(proofs)},
                 {"NUM_SUS", QStringLiteral("7") + rnd_.digits(14)},
                 {"DEFICIENCIA", special ? rnd_.pick(disabilities) : QString()},
                 {"CONTROLE_INTERNO", QString::number(inscription)},
                 {"CRITERIO", special ? QStringLiteral("ESPECIAL") : rnd_.pick(criteria)}});
        }
    }
}

void DemoDatabase::fillClasses()
{
    // A few classes of this year, each with pupils of the general register.
    const QStringList schools = installation_.schools(Group::Municipal).mid(0, 4);
    // The first four municipal schools, or fewer if there are fewer, each get classes of grades 5,
    // 6 and 7 for today's year.
    for (const QString &school : schools) {
        for (int grade : {5, 6, 7}) {
            // The class key is taken first so its detail rows can point at it through ID.
            const int id = writer_.key("SP_GEN_ENTURMACAO_ID");
            writer_.insert("ENTURMACAO",
                           {{"ID", id},
                            {"ANO_BASE", QString::number(today().year())},
                            {"ESCOLA", school},
                            {"SERIE", rules::listaSeries().at(grade)},
                            {"TURNO", rules::listaTurnos().at(rnd_.between(0, 1))},
                            {"TURMA", rules::listaSeries().at(grade) + QStringLiteral(" - A")},
                            {"PROFESSOR", rnd_.fullName(DemoRandom::Sex::Female, DemoRandom::Age::Adult)},
                            {"USUARIO", stampUser({4, 10})},
                            {"DATA", QDate(today().year(), 2, 3)}});
            // 14 to 24 members per class, drawn at random from pupils_, which fillPupils must
            // already have filled.
            const int size = rnd_.between(14, 24);
            for (int i = 0; i < size; ++i) {
                const Pupil &p = pupils_.at(rnd_.between(0, int(pupils_.size()) - 1));
                writer_.insert("ENTURMACAO_DETALHES",
                               {{"ID_DETALHE", writer_.key("SP_GEN_ENTURMACAO_DETALHES_ID")},
                                {"ID", id},
                                {"ID_ALUNO", p.id},
                                {"NOME_ALUNO", p.name},
                                {"DN", p.birth},
                                {"SITUACAO", "CURSANDO"}});
            }
        }
    }
}

void DemoDatabase::fillEmployees()
{
    const QStringList departments = installation_.schoolList(InstallationData::SchoolList::Department);
    const QStringList schools = installation_.schoolList(InstallationData::SchoolList::RegistrationFilter);
    // Department name of the secretariat; fillAttendance finds these staff by comparing against
    // the same text.
    const QString secretariat = QStringLiteral("SEC. VEZEDUDE");
    // Registration numbers start at 100200 and grow by 1 to 40 per employee, so they are unique
    // and increasing.
    int matricula = 100200;
    for (int i = 0; i < 170; ++i) {
        // Every fifth employee, plus about 8% of the others, has an office job at the secretariat;
        // the rest get a school job in a school.
        const bool office = i % 5 == 0 || rnd_.chance(8);
        const Job &job = office ? officeJobs[rnd_.between(0, int(std::size(officeJobs)) - 1)]
                                : schoolJobs[rnd_.between(0, int(std::size(schoolJobs)) - 1)];
        QString dpto = office ? secretariat : rnd_.pick(schools);
        // About one school worker in 25 is moved to a department list entry whose index is at
        // least the number of schools, so past the first schools.size() entries.
        if (!office && rnd_.chance(4))
            dpto = departments.at(
                rnd_.between(int(schools.size()), int(departments.size()) - 1)); // not a school
        const QString funcao = QString::fromLatin1(job.title);
        // Cooks are always women; in other jobs, about 72% are.
        const auto sex = funcao.startsWith(QLatin1String("MERENDEIRA")) || rnd_.chance(72)
                             ? DemoRandom::Sex::Female
                             : DemoRandom::Sex::Male;
        const QDate birth = rnd_.dateBetween(QDate(1965, 1, 1), QDate(2002, 12, 31));
        // Admission at 19 or later, never before the floor date, and at least two months before
        // today.
        const QDate admission =
            rnd_.dateBetween(std::max(birth.addYears(19), QDate(1995, 2, 1)), today().addMonths(-2));
        const QString mother = rnd_.fullName(DemoRandom::Sex::Female, DemoRandom::Age::Adult);
        const QString father = rnd_.fullName(DemoRandom::Sex::Male, DemoRandom::Age::Adult);
        const QString name = rnd_.fullName(sex, DemoRandom::Age::Adult, DemoRandom::familyName(father));
        // The work place is the department in title case, or the secretariat seat for office
        // staff.
        const QString local =
            dpto == secretariat ? QStringLiteral("Sede da Secretaria de Educacao") : titleCase(dpto);
        // Drivers always hold a licence, in category D; others hold one 35% of the time, in
        // category B.
        const bool drives = funcao == QLatin1String("MOTORISTA") || rnd_.chance(35);
        matricula += rnd_.between(1, 40);
        const int id = writer_.key("SP_GEN_FUNCIONARIO_ID");
        // Salary in cents: a whole amount between the job's minPay and maxPay, times 100.
        employees_ << Employee{id,     name,      QString::number(matricula),
                               funcao, QString(), dpto,
                               local,  admission, rnd_.between(job.minPay, job.maxPay) * 100};
        // The stored copy is completed in place, so the FUNCIONARIO row and the later payroll
        // lines share one contract type.
        Employee &e = employees_.last();
        // Office staff take contract type 0 or 1 in 40% of cases; everyone else takes type 3 in
        // 60% of cases and otherwise a type from 2 to 4.
        e.vinculo = office && rnd_.chance(40) ? vinculos.at(rnd_.between(0, 1))
                                              : vinculos.at(rnd_.chance(60) ? 3 : rnd_.between(2, 4));
        writer_.insert(
            "FUNCIONARIO",
            {{"ID", id},
             {"NOME", name},
             {"ENDERECO", rnd_.street()},
             {"NUMERO", rnd_.houseNumber()},
             {"BAIRRO", rnd_.bairro()},
             {"CIDADE", installation_.municipality()},
             {"CONTATO", rnd_.mobile()},
             {"FUNCAO", funcao},
             {"DN", birth},
             {"FOTO", orNull(rnd_.chance(15), rnd_.portrait())},
             {"DATA_ADMISSAO", admission},
             {"SEXO", sex == DemoRandom::Sex::Female ? "FEMININO" : "MASCULINO"},
             {"NATURALIDADE", rnd_.birthTown()},
             {"CPF", rnd_.cpf()},
             {"RG", rnd_.rg()},
             {"RG_D_EMISSAO", rnd_.dateBetween(birth.addYears(16), today())},
             {"RG_ORGAO", "SSP/MG"},
             {"CNH", orNull(drives, rnd_.digits(11))},
             {"CNH_CAT", orNull(drives, funcao == QLatin1String("MOTORISTA") ? QStringLiteral("D")
                                                                             : QStringLiteral("B"))},
             {"TITULO_ELEITOR", rnd_.digits(12)},
             {"TITULO_ZONA", QString::number(rnd_.between(150, 320))},
             {"TITULO_SECAO", QStringLiteral("%1").arg(rnd_.between(1, 250), 4, 10, QLatin1Char('0'))},
             {"PASSAPORTE", orNull(rnd_.chance(3), QStringLiteral("FX") + rnd_.digits(6))},
             {"MAE", mother},
             {"PAI", father},
             {"USUARIO", stampUser({5, 10})},
             {"MATRICULA", e.matricula},
             {"VINCULO", e.vinculo},
             {"DPTO", dpto},
             {"LOCAL", local}});
    }
}

void DemoDatabase::fillAttendance()
{
    // Maps "<month>/<year>" to the key of that month's sheet header.
    QMap<QString, int> sheetOf; // "MES/ANO" -> header ID
    // One sheet header per month for four years: 48 rows.
    for (int year = 2023; year <= 2026; ++year)
        for (const QString &month : months) {
            const int id = writer_.key("SP_GEN_RH_FREQ_CABECA_ID");
            sheetOf.insert(month + QLatin1Char('/') + QString::number(year), id);
            writer_.insert("RH_FREQ_CABECA", {{"ID", id}, {"MES", month}, {"ANO", QString::number(year)}});
        }

    // The secretariat's own staff is on the sheets; the schools keep theirs on paper.
    QList<Employee> staff;
    // Only secretariat staff get sheet lines; this text must match the one fillEmployees assigns.
    for (const Employee &e : employees_)
        if (e.dpto == QLatin1String("SEC. VEZEDUDE"))
            staff << e;

    // Monthly sheets from the loop's first January up to today's month, one line per staff member.
    for (QDate month(2024, 1, 1); month <= today(); month = month.addMonths(1)) {
        const int sheet =
            sheetOf.value(months.at(month.month() - 1) + QLatin1Char('/') + QString::number(month.year()));
        for (const Employee &e : staff) {
            // Skips anyone admitted after the month's last day: for a month starting on the 1st of
            // March, addMonths(1).addDays(-1) is the 31st.
            if (e.admission > month.addMonths(1).addDays(-1))
                continue;
            const int faltas = rnd_.chance(80) ? 0 : rnd_.between(1, 3);
            const int atestado = rnd_.chance(88) ? 0 : rnd_.between(1, 5);
            // Holidays only in January, for about 40% of staff, 10 to 30 days; a full 30 marks the
            // line as on holiday.
            const int ferias = month.month() == 1 && rnd_.chance(40) ? rnd_.between(10, 30) : 0;
            // Worked days are 30 minus absences, certificates and holidays, e.g. 30 − (2 + 0 + 10)
            // = 18.
            writer_.insert(
                "RH_FREQ_CORPO",
                {{"ID", sheet},
                 {"ID_FUNCIONARIO", e.id},
                 {"SITUACAO", ferias >= 30 ? "FERIAS" : "ATIVO"},
                 {"FALTAS", faltas},
                 {"ATESTADO", atestado},
                 {"LIC_GREDUROZ", 0},
                 {"DIAS_FERIAS", ferias},
                 {"DIAS_TRABALHADO", 30 - (faltas + atestado + ferias)},
                 {"HORAS_AULA", 0},
                 {"ADICIONAL_ZONA_RURAL", e.funcao.startsWith(QLatin1String("MOTORISTA")) ? "S" : "N"},
                 {"ADICIONAL_NOTURNO", "N"},
                 {"OBSERVACAO", atestado ? QStringLiteral("ATESTADO MEDICO ENTREGUE NO RH") : QString()}});
        }
    }

    // The old flat sheets of 2023, before the sheets got their lines.
    int id = 0;
    // Twelve flat monthly sheets with up to ten staff each; their IDs run from 1 on a counter of
    // their own.
    for (int m = 1; m <= 12; ++m)
        for (int i = 0; i < std::min(10, int(staff.size())); ++i) {
            const Employee &e = staff.at(i);
            const int faltas = rnd_.chance(80) ? 0 : rnd_.between(1, 3);
            writer_.insert("RH_FREQ", {{"ID", ++id},
                                       {"MES", months.at(m - 1) + QStringLiteral("/2023")},
                                       {"LOCA_TRABALHO", e.local},
                                       {"MATRICULA", e.matricula},
                                       {"FUNCIONARIO", e.name},
                                       {"CARGO", e.funcao},
                                       {"DATA_ADM", e.admission},
                                       {"SITUACAO", "ATIVO"},
                                       {"FALTAS", faltas},
                                       {"ATESTADO", 0},
                                       {"LIC_GREDUROZ", 0},
                                       {"DIAS_FERIAS", 0},
                                       {"DIAS_TRABALHADO", 30 - faltas},
                                       {"HORAS_AULA", 0},
                                       {"ADICIONAL_ZONA_RURAL", "N"},
                                       {"ADICIONAL_NOTURNO", "N"},
                                       {"OBSERVACAO", QString()}});
        }
}

void DemoDatabase::fillPayroll()
{
    // The last six monthly workbooks; each line's ID is the workbook's own running number.
    int id = 0;
    // The six months ending with today's month; month keeps today's day, so admission is compared
    // with that day of each month.
    for (QDate month = today().addMonths(-5); month <= today(); month = month.addMonths(1)) {
        for (const Employee &e : employees_) {
            if (e.admission > month)
                continue;
            // About three lines in ten add up to 450.00 on top of the base pay.
            const int cents = e.salaryCents + (rnd_.chance(30) ? rnd_.between(0, 45000) : 0);
            // VALOR is the cent amount with a scale of -2, so 250000 cents is stored as 2500.00.
            writer_.insert("FOLHA",
                           {{"ID", ++id},
                            {"MATRICULA", e.matricula},
                            {"ANO", QString::number(month.year())},
                            {"MES", QStringLiteral("%1").arg(month.month(), 2, 10, QLatin1Char('0'))},
                            {"SERVIDOR", e.name},
                            {"DATA_ADM", e.admission},
                            {"CARGO", e.funcao},
                            {"VINCULO", e.vinculo},
                            {"DPTO", e.dpto},
                            {"LOCAL", e.local},
                            {"VALOR", fb::Decimal{cents, -2}}});
        }
    }
    // The generated next-month sheet continues numbering from here.
    lastPayrollId_ = id;
}

QString DemoDatabase::nextPayrollFileName()
{
    // Named after the month after today, written as year-month.
    return QStringLiteral("folha-%1.xlsx").arg(today().addMonths(1).toString(QStringLiteral("yyyy-MM")));
}

// Builds the payroll sheet for the month after today in memory and writes it as XLSX. It reads
// employees_ and lastPayrollId_ without changing them, so repeated calls give the same IDs.
bool DemoDatabase::writeNextPayroll(const QString &path, QString *error) const
{
    using Tipo = sheets::ColunaExportada::Tipo;
    // Column order here must match the order of the values in each line built below.
    const QList<sheets::ColunaExportada> colunas = {
        {"ID", Tipo::Inteiro},       {"MATRICULA", Tipo::Texto}, {"ANO", Tipo::Texto},   {"MES", Tipo::Texto},
        {"SERVIDOR", Tipo::Texto},   {"DATA_ADM", Tipo::Data},   {"CARGO", Tipo::Texto}, {"VINCULO", Tipo::Texto},
        {"DPTO", Tipo::Texto},       {"LOCAL", Tipo::Texto},     {"VALOR", Tipo::Decimal}};
    const QDate month = today().addMonths(1);
    QList<QList<sheets::ValorExportado>> linhas;
    int id = lastPayrollId_;
    // A text cell carries the same string as its value and as its shown text.
    auto texto = [](const QString &t) { return sheets::ValorExportado{t, t}; };
    for (const Employee &e : employees_) {
        if (e.admission > month)
            continue;
        // Only the base pay, without the extra that fillPayroll draws.
        const double valor = e.salaryCents / 100.0;
        linhas.append({{qlonglong(++id), QString::number(id)},
                       texto(e.matricula),
                       texto(QString::number(month.year())),
                       texto(QStringLiteral("%1").arg(month.month(), 2, 10, QLatin1Char('0'))),
                       texto(e.name),
                       {e.admission, e.admission.toString(QStringLiteral("dd/MM/yyyy"))},
                       texto(e.funcao),
                       texto(e.vinculo),
                       texto(e.dpto),
                       texto(e.local),
                       {valor, QString::number(valor, 'f', 2)}});
    }
    const sheets::LinhasEmMemoria fonte(colunas, linhas);
    const sheets::ResultadoExportacao r =
        sheets::exportarPlanilha(path, sheets::FormatoPlanilha::Xlsx, fonte, QStringLiteral("FOLHA"));
    // The error text is written only when a pointer is given; the result tells whether the file
    // was written.
    if (!r.ok && error)
        *error = r.erro;
    return r.ok;
}

void DemoDatabase::fillFollowUps()
{
    const QStringList schools = installation_.schoolList(InstallationData::SchoolList::Referral);
    for (int i = 0; i < 95; ++i) {
        // About 3% of follow-ups name the last referral-list entry; the rest name any earlier
        // entry.
        const QString school =
            rnd_.chance(3) ? schools.last() : schools.at(rnd_.between(0, int(schools.size()) - 2));
        QList<Offer> offers = offersOf(school);
        // Schools without offers fall back to a grade from 3 to 13 in the first shift.
        const Offer o = offers.isEmpty() ? Offer{school, rnd_.between(3, 13), rules::listaTurnos().at(0)}
                                         : offers.at(rnd_.between(0, int(offers.size()) - 1));
        const QDate attended = rnd_.dateBetween(QDate(2024, 2, 5), today());
        writer_.insert("SPEDAGOGICO",
                       {{"ID", writer_.key("SP_GEN_SPEDAGOGICO_ID")},
                        {"ESCOLA", school},
                        {"ALUNO", rnd_.fullName(rnd_.sex(), DemoRandom::Age::Child)},
                        {"DN", birthFor(o.grade, attended.year())},
                        {"RESPONSAVEL", rnd_.fullName(DemoRandom::Sex::Female, DemoRandom::Age::Adult)},
                        {"CONTATO", rnd_.mobile()},
                        {"ENDERECO",
                         QStringLiteral("%1, %2 - %3").arg(rnd_.street(), rnd_.houseNumber(), rnd_.bairro())},
                        {"SERIE", rules::listaSeries().at(o.grade)},
                        {"TURNO", o.shift},
                        {"PROFESSOR", rnd_.fullName(DemoRandom::Sex::Female, DemoRandom::Age::Adult)},
                        {"SUPERVISOR", rnd_.fullName(rnd_.sex(), DemoRandom::Age::Adult)},
                        {"QUEIXA", rnd_.sentence(complaints, 1, 3)},
                        {"OBS", rnd_.sentence(observations, 1, 2)},
                        {"ENCAMINHAMENTO", rnd_.sentence(decisions, 1, 2)},
                        {"DATA_ATD", attended}});
    }
}

void DemoDatabase::fillTransport()
{
    // The rural schools carry most of the riders.
    const QStringList schools = installation_.schoolList(InstallationData::SchoolList::Vacancy);
    QStringList rural;
    // Rural schools are those whose name contains either of these place words.
    for (const QString &s : schools)
        if (s.contains(QLatin1String("CORREGO")) || s.contains(QLatin1String("PONTAL")))
            rural << s;
    // Repeated entries weight the pick: in ten, seven are authorised, two waiting and one
    // inactive.
    static const QStringList situations = {"AUTORIZADO", "AUTORIZADO", "AUTORIZADO", "AUTORIZADO",
                                           "AUTORIZADO", "AUTORIZADO", "AUTORIZADO", "AGUARDANDO",
                                           "AGUARDANDO", "INATIVO"};
    QList<std::pair<QString, QString>> monitors;
    // Six monitors, each drawn once with a phone; riders share them, so a monitor's name and phone
    // always appear together.
    for (int i = 0; i < 6; ++i)
        monitors << std::pair{rnd_.fullName(DemoRandom::Sex::Female, DemoRandom::Age::Adult), rnd_.mobile()};

    for (int i = 0; i < 230; ++i) {
        // When there are rural schools, about 65% of riders go to one of them; otherwise any
        // vacancy-list school is picked.
        const QString school = !rural.isEmpty() && rnd_.chance(65) ? rnd_.pick(rural) : rnd_.pick(schools);
        QList<Offer> offers = offersOf(school);
        // Takes one of the school's offers, so every vacancy-list school needs at least one offer
        // or the draw has no range.
        const Offer o = offers.at(rnd_.between(0, int(offers.size()) - 1));
        const QDate authorised = rnd_.dateBetween(QDate(2024, 2, 1), today());
        const auto &[monitor, monitorPhone] = monitors.at(rnd_.between(0, int(monitors.size()) - 1));
        const QString guardian = rnd_.fullName(DemoRandom::Sex::Female, DemoRandom::Age::Adult);
        // USUARIO is left NULL, and the birth date fits the grade in the year of authorisation.
        writer_.insert("C_TRANSPORTE", {{"ID", writer_.key("SP_GEN_PRESIDENTE_ID")},
                                        {"ESCOLA", school},
                                        {"TURNO", o.shift},
                                        {"SERIE", rules::listaSeries().at(o.grade)},
                                        {"LOCAL_EMBARQUE", rnd_.ruralPlace()},
                                        {"NOME_MONITOR", monitor},
                                        {"CONTATO_MONITOR", monitorPhone},
                                        {"USUARIO", fb::Value()},
                                        {"SITUACAO", rnd_.pick(situations)},
                                        {"RESPONSAVEL_1", guardian},
                                        {"CONTATO_RESPONSAVEL_1", rnd_.mobile()},
                                        {"NOME_ALUNO", rnd_.fullName(rnd_.sex(), DemoRandom::Age::Child,
                                                                     DemoRandom::familyName(guardian))},
                                        {"DN", birthFor(o.grade, authorised.year())},
                                        {"DATA_HOJE", authorised}});
    }
}

} // namespace demo
