// Benchmark of the payroll import: a workbook of --rows lines and 11 columns, written as .xlsx
// (shared strings, dates with a date format, amounts with two places, as a spreadsheet saves a
// payroll), is
//   - read into the preview: the workbook read and the preview grid's model filled (the grid
//     itself draws only the rows on screen); target within 2 s;
//   - stored as "Carregar Dados" stores it: every line converted, the lines already stored for
//     the same months looked up, every line appended to the payroll dataset and applied in one
//     transaction; against the same lines inserted raw, with one prepared INSERT in one
//     transaction, measured in the same run (the table is emptied before each repetition);
//     target within 2x.
//
//   build/bench/bench_importar [--rows 20000] [--dir /tmp] [--reps 3]
//
// Prints a Markdown table. The database and the workbook are removed at the end. Not a test.
#include "BenchMain.h"
#include "Measures.h"
#include "app/TDM.h"
#include "data/FilterExpression.h"
#include "data/TableDataset.h"
#include "fb/Fb.h"
#include "sheets/Planilha.h"
#include "staff/CargaFolha.h"
#include "staff/ModeloPlanilha.h"
#include "widgets/DBGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <xlsxwriter.h>

#include <random>
#include <unistd.h>

using namespace bench;

namespace {

const char *kNomes[] = {"ANA", "BRUNO", "CARLOS", "DANIELA", "EDUARDO", "FERNANDA", "GABRIEL", "HELENA",
                        "ISABELA", "JOÃO", "LARISSA", "MATEUS", "NICOLE", "OTÁVIO", "PAULA", "RAFAEL"};
const char *kSobrenomes[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES",
                             "PEREIRA", "LIMA", "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO"};
const char *kCargos[] = {"PROFESSOR PEB I", "PROFESSOR PEB II", "MERENDEIRA", "AUXILIAR DE SERVIÇOS GERAIS",
                         "MONITOR DE TRANSPORTE", "SECRETÁRIO ESCOLAR", "DIRETOR DE ESCOLA", "MOTORISTA"};
const char *kVinculos[] = {"EFETIVO", "CONTRATADO", "COMISSIONADO"};
const char *kLocais[] = {"EMEF CENTRO", "EMEI VILA NOVA", "EMEF JARDIM AMÉRICA", "CRECHE PARQUE DAS FLORES",
                         "SECRETARIA DE EDUCAÇÃO", "GARAGEM MUNICIPAL"};

// The payroll workbook of one month: the title row and `rows` lines.
void escreveFolha(const QString &caminho, int rows)
{
    lxw_workbook *wb = workbook_new(caminho.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Folha");
    lxw_format *data = workbook_add_format(wb);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format *valor = workbook_add_format(wb);
    format_set_num_format(valor, "#,##0.00");
    const char *titulos[] = {"ID", "MATRICULA", "ANO", "MES", "SERVIDOR", "DATA_ADM", "CARGO",
                             "VINCULO", "DPTO", "LOCAL", "VALOR"};
    for (lxw_col_t c = 0; c < 11; ++c)
        worksheet_write_string(ws, 0, c, titulos[c], nullptr);
    std::mt19937 rnd(11);
    auto de = [&](const auto &lista) { return lista[rnd() % std::size(lista)]; };
    for (int i = 1; i <= rows; ++i) {
        const lxw_row_t r = lxw_row_t(i);
        const QByteArray nome = QStringLiteral("%1 %2 %3")
                                    .arg(QString::fromUtf8(de(kNomes)), QString::fromUtf8(de(kSobrenomes)),
                                         QString::fromUtf8(de(kSobrenomes)))
                                    .toUtf8();
        const QByteArray matricula = QByteArray::number(100000 + i);
        lxw_datetime adm = {int(1990 + rnd() % 35), int(1 + rnd() % 12), int(1 + rnd() % 28), 0, 0, 0};
        worksheet_write_number(ws, r, 0, i, nullptr);
        worksheet_write_string(ws, r, 1, matricula.constData(), nullptr);
        worksheet_write_number(ws, r, 2, 2026, nullptr);
        worksheet_write_string(ws, r, 3, "03", nullptr);
        worksheet_write_string(ws, r, 4, nome.constData(), nullptr);
        worksheet_write_datetime(ws, r, 5, &adm, data);
        worksheet_write_string(ws, r, 6, de(kCargos), nullptr);
        worksheet_write_string(ws, r, 7, de(kVinculos), nullptr);
        worksheet_write_string(ws, r, 8, "EDUCAÇÃO", nullptr);
        worksheet_write_string(ws, r, 9, de(kLocais), nullptr);
        worksheet_write_number(ws, r, 10, double(150000 + int(rnd() % 600000)) / 100.0, valor);
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw fb::Error(QStringLiteral("cannot write %1").arg(caminho));
}

void esvazia(fb::Attachment &att)
{
    att.executeOnce(QStringLiteral("delete from FOLHA"));
    // The deleted versions are collected now, not during the next insert.
    att.executeOnce(QStringLiteral("select count(*) from FOLHA"));
}

// The same lines inserted raw: one prepared INSERT, one transaction.
double insereDireto(fb::Attachment &att, const staff::FolhaConvertida &linhas)
{
    const auto t0 = Clock::now();
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedWrite(10));
    {
        fb::Statement ins(tra, QStringLiteral("insert into FOLHA (ID, MATRICULA, ANO, MES, SERVIDOR, DATA_ADM, "
                                              "CARGO, VINCULO, DPTO, LOCAL, VALOR) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QList<fb::Value> &l : linhas.linhas)
            ins.execute(l);
    }
    tra.commit();
    return msSince(t0);
}

int run(const Options &opt, const QString &banco, const QString &planilha)
{
    say(QStringLiteral("bench_importar: %1 lines, %2 repetitions, database %3").arg(opt.rows).arg(opt.reps).arg(banco));
    createSchemaDatabase(banco);
    escreveFolha(planilha, opt.rows);
    say(QStringLiteral("workbook %1: %2").arg(planilha, fmtMiB(double(QFileInfo(planilha).size()))));

    TDM dm(fb::Attachment::connect({.host = "", .database = banco, .user = "SYSDBA", .password = {}}));
    data::TableDataset &folha = *dm.cds_folha;
    folha.open();
    // The import window's data grid stays over the table, as on the screen.
    widgets::DBGrid gradeFolha(&folha);
    gradeFolha.resize(1200, 400);
    gradeFolha.show();
    auto raw = fb::Attachment::connect({.host = "", .database = banco, .user = "SYSDBA", .password = {}});

    std::vector<double> leitura, carga, direto;
    staff::ModeloPlanilha modelo;
    QTableView grade;
    grade.setModel(&modelo);
    grade.resize(1200, 400);
    grade.show();
    int linhas = 0, colunas = 0;
    for (int r = 0; r < opt.reps; ++r) {
        auto t0 = Clock::now();
        sheets::Leitura lida = sheets::lerPlanilha(planilha);
        if (!lida.ok)
            throw fb::Error(lida.erro);
        modelo.setPlanilha(std::move(lida.planilha));
        QApplication::processEvents(); // the grid draws its first screen
        leitura.push_back(msSince(t0));
        linhas = modelo.rowCount();
        colunas = modelo.columnCount();

        esvazia(*raw);
        folha.refresh();
        t0 = Clock::now();
        const staff::FolhaConvertida convertida = staff::converterFolha(modelo.planilha(), folha);
        if (convertida.recusada())
            throw fb::Error(staff::textoFalhas(convertida));
        if (staff::linhasJaGravadas(dm.conexao(), convertida) != 0)
            throw fb::Error(QStringLiteral("the table was not empty"));
        const QString erro = staff::gravarFolha(folha, convertida);
        if (!erro.isEmpty())
            throw fb::Error(erro);
        QApplication::processEvents(); // the data grid shows the stored lines
        carga.push_back(msSince(t0));

        esvazia(*raw);
        direto.push_back(insereDireto(*raw, convertida));
    }
    const double ler = median(leitura), car = median(carga), dir = median(direto);
    say(QStringLiteral("preview %1 rows × %2 columns").arg(linhas).arg(colunas));
    std::vector<Line> table;
    table.push_back({QStringLiteral("workbook read into the preview (%1 lines, 11 columns)").arg(opt.rows),
                     fmtMs(ler), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("≤ 2 s"),
                     yesNo(ler <= 2000)});
    table.push_back({QStringLiteral("raw prepared INSERT of the same lines, one transaction"), fmtMs(dir),
                     QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("reference"), QStringLiteral("—")});
    table.push_back({QStringLiteral("\"Carregar Dados\": converted, checked, appended and applied at once"),
                     fmtMs(car), fmtMs(dir), fmtRatio(car / dir), QStringLiteral("≤ 2×"), yesNo(car <= 2 * dir)});
    say(QString());
    printTable(table);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    Options opt;
    opt.rows = 20000;
    if (!readOptions(opt, "usage: bench_importar [--rows 20000] [--dir /tmp] [--reps 3]"))
        return 2;
    const QString banco = opt.file(QStringLiteral("folha")) + QStringLiteral(".fdb");
    const QString planilha = opt.file(QStringLiteral("folha")) + QStringLiteral(".xlsx");
    return runReporting("bench_importar", [&] { return run(opt, banco, planilha); }, {banco, planilha});
}
