/*
 * Turns a parsed payroll workbook into lines for FOLHA and stores them. converterFolha walks the
 * workbook from its second row, matches columns A to K to the dataset's field definitions in the
 * order of colunasFolha(), and reads each cell with the local readers by the field's type,
 * collecting failures and runs of empty rows; any of either leaves no lines at all. textoFalhas
 * turns that result into the clerk's message, linhasJaGravadas counts the lines whose ID, year and
 * month are already stored, and gravarFolha appends and applies the lines together, giving up the
 * cache on any refusal.
 */
#include "staff/CargaFolha.h"

#include "staff/ModeloPlanilha.h"

#include "data/PackedRow.h"
#include "data/ServerErrors.h"
#include "data/TableDataset.h"
#include "fb/Fb.h"
#include "rules/UFuncoes.h"
#include "sheets/Planilha.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>

#include <cmath>
#include <optional>

namespace staff {
namespace {

// How many cell failures textoFalhas lists before summing up the rest as a count.
constexpr int kFalhasMostradas = 20;

// An integer as a typed integer column takes it: digits, with a sign, within 32 bits.
bool lerInteiro(const QString &texto, qint64 &valor)
{
    // At most ten digits always fits in a qint64, so the conversion cannot overflow before the
    // range check: " -42 " gives -42, while "2147483648" matches the pattern and is then refused
    // by the range.
    static const QRegularExpression re(QStringLiteral(R"(^\s*[+-]?\d{1,10}\s*$)"));
    if (!re.match(texto).hasMatch())
        return false;
    valor = texto.trimmed().toLongLong();
    return valor >= INT32_MIN && valor <= INT32_MAX;
}

// An amount as a pt_BR workstation shows it: an optional "R$", a sign or parentheses, digits with
// or without thousands points, and the decimal comma; rounded half away from zero to the
// column's places. `ambiguo` tells a text like "1.234" (a thousands point, or a decimal one?)
// from one that is no number at all.
bool lerDecimal(QString texto, int escala, fb::Decimal &valor, bool &ambiguo)
{
    ambiguo = false;
    // No-break and narrow no-break spaces become ordinary ones so that trimmed() and the spaces
    // after "R$" are handled like any other.
    texto.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    texto = texto.trimmed();
    bool negativo = false;
    // Accounting style: "(7.813,87)" is read as -7813.87.
    if (texto.startsWith(u'(') && texto.endsWith(u')')) {
        negativo = true;
        texto = texto.mid(1, texto.size() - 2).trimmed();
    }
    const auto tirarSinal = [&] {
        if (texto.startsWith(u'-') || texto.startsWith(u'+')) {
            if (texto.startsWith(u'-'))
                negativo = !negativo;
            texto = texto.mid(1).trimmed();
            return true;
        }
        return false;
    };
    // A sign may come before "R$" or right after it, but not both: in "-R$ -5" the second minus is
    // left in the text and the pattern refuses it.
    const bool sinalAntes = tirarSinal();
    if (texto.startsWith(QLatin1String("R$"))) {
        texto = texto.mid(2).trimmed();
        if (!sinalAntes)
            tirarSinal();
    }
    // The integer part is either dot-grouped thousands ("1.234.567") or plain digits; "1234.56"
    // and "12.34" match neither and are simply not numbers.
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,3}(?:\.\d{3})+|\d+)(?:,(\d+))?$)"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return false;
    QString inteiros = m.captured(1);
    // Dots with no comma, as "1.234", could be thousands or a decimal point, so the text is
    // refused as ambiguous rather than guessed.
    if (inteiros.contains(u'.') && !m.hasCaptured(2)) {
        ambiguo = true;
        return false;
    }
    inteiros.remove(u'.');
    // The scale is the negative count of places: a scale of -2 gives two places. Tracing
    // "7.813,876": the integer part is 7813, the digit after the kept "87" is 6, so the value
    // rounds up to 781388 units, that is 7813.88.
    const int casas = -escala;
    QString frac = m.captured(2);
    bool arredondaParaCima = false;
    if (frac.size() > casas) {
        arredondaParaCima = frac.at(casas) >= QLatin1Char('5');
        frac.truncate(casas);
    }
    // Short fractions are padded: "5" at two places becomes "50", so "1,5" gives 150 units.
    frac = frac.leftJustified(casas, QLatin1Char('0'));
    QString digitos = inteiros + frac;
    // Leading zeros are dropped so that only significant digits count against the 18-digit limit:
    // "0000,50" leaves "50".
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    if (digitos.size() > 18) // the column's eighteen digits
        return false;
    qint64 unidades = digitos.toLongLong() + (arredondaParaCima ? 1 : 0);
    // Rounding up can carry eighteen nines to 10^18, which no longer fits the column and is
    // refused here.
    if (unidades >= 1'000'000'000'000'000'000LL)
        return false;
    valor = fb::Decimal{negativo ? -unidades : unidades, escala};
    return true;
}

// A date cell's day (its time of day left out), or a text "dd/mm/yyyy" maybe followed by a time.
std::optional<QDate> lerDataDaCelula(const sheets::Celula &celula, const QDate &hoje)
{
    if (celula.tipo == sheets::Celula::Tipo::Data) {
        // The serial counts days from 1899-12-30 and its fraction is the time of day; floor drops
        // the time, and anything below 1 is only a time.
        const double dias = std::floor(celula.numero);
        if (dias < 1) // a time of day alone is no date
            return std::nullopt;
        return QDate(1899, 12, 30).addDays(qint64(dias));
    }
    // A first token followed by h:mm, with optional seconds and a fraction; only that token goes
    // to rules::lerData, otherwise the whole text does.
    static const QRegularExpression comHora(QStringLiteral(R"(^\s*(\S+)\s+\d{1,2}:\d{2}(?::\d{2}(?:[.,]\d+)?)?\s*$)"));
    const auto m = comHora.match(celula.texto);
    return rules::lerData(m.hasMatch() ? m.captured(1) : celula.texto, hoje);
}

QString textoDasVazias(const QList<QPair<int, int>> &vazias, int maximo)
{
    QStringList partes;
    // Each run prints as its single row number or "first a last"; the runs (3,3) and (7,9) give
    // "3, 7 a 9".
    for (int i = 0; i < vazias.size() && i < maximo; ++i)
        partes << (vazias[i].first == vazias[i].second
                       ? QString::number(vazias[i].first)
                       : QStringLiteral("%1 a %2").arg(vazias[i].first).arg(vazias[i].second));
    if (vazias.size() > maximo)
        partes << QStringLiteral("... e mais %1 trecho(s)").arg(vazias.size() - maximo);
    return partes.join(QStringLiteral(", "));
}

} // namespace

const QStringList &colunasFolha()
{
    static const QStringList colunas = {
        QStringLiteral("ID"),    QStringLiteral("MATRICULA"), QStringLiteral("ANO"),   QStringLiteral("MES"),
        QStringLiteral("SERVIDOR"), QStringLiteral("DATA_ADM"), QStringLiteral("CARGO"), QStringLiteral("VINCULO"),
        QStringLiteral("DPTO"),  QStringLiteral("LOCAL"),     QStringLiteral("VALOR")};
    return colunas;
}

FolhaConvertida converterFolha(const sheets::Planilha &planilha, const data::TableDataset &folha)
{
    const QStringList &colunas = colunasFolha();
    const int nColunas = int(colunas.size());
    QList<const data::FieldDef *> campos;
    // The field definitions are looked up once, not for every cell.
    for (const QString &c : colunas)
        campos << &folha.field(c);
    const QDate hoje = seams::today();
    static const sheets::Celula vazia;

    FolhaConvertida r;
    // Reserved for the smaller of the rows below the title and the cells actually present, since
    // the row count can reach a whole sheet while few cells hold data.
    r.linhas.reserve(std::min<qsizetype>(qMax(0, planilha.linhas - 1), planilha.celulas.size()));
    // Index 0 is the title row; each index is one less than the workbook's row number.
    for (int linha = 1; linha < planilha.linhas; ++linha) {
        // The line's cells from A to K, found in one pass over the cells it holds.
        const auto [inicio, fim] = planilha.linha(linha);
        QVarLengthArray<const sheets::Celula *, 16> daLinha(nColunas, nullptr);
        bool algum = false;
        // Relies on a line's cells being in column order: the scan stops at the first cell beyond
        // K.
        for (qsizetype i = inicio; i < fim && planilha.celulas[i].coluna < nColunas; ++i) {
            daLinha[planilha.celulas[i].coluna] = &planilha.celulas[i].celula;
            // A cell holding only spaces does not make the line count, but an error cell does.
            algum = algum || !planilha.celulas[i].celula.texto.trimmed().isEmpty()
                || planilha.celulas[i].celula.tipo == sheets::Celula::Tipo::Erro;
        }
        if (!algum) {
            const int numero = linha + 1;
            // Consecutive empty rows grow the last run: rows 5, 6 and 7 give the single run (5,
            // 7).
            if (!r.linhasVazias.isEmpty() && r.linhasVazias.last().second == numero - 1)
                r.linhasVazias.last().second = numero;
            else
                r.linhasVazias.append({numero, numero});
            continue;
        }
        // Every line gets all eleven entries, each starting null, so a failed or empty cell leaves
        // a null in its place.
        QList<fb::Value> valores;
        valores.reserve(nColunas);
        auto falha = [&](int coluna, const QString &texto, const QString &motivo) {
            r.falhas.append({linha + 1, coluna, texto, motivo});
        };
        for (int col = 0; col < nColunas; ++col) {
            const data::FieldDef &campo = *campos.at(col);
            const sheets::Celula &celula = daLinha[col] ? *daLinha[col] : vazia;
            const QString &texto = celula.texto;
            valores << fb::Value();
            // An error cell is a failure whatever its text, so this check comes before the
            // emptiness test.
            if (celula.tipo == sheets::Celula::Tipo::Erro) {
                falha(col, texto, QStringLiteral("a célula tem um erro de fórmula"));
                continue;
            }
            // An empty cell stores null and fails only when the field is required.
            if (texto.trimmed().isEmpty()) {
                if (campo.required)
                    falha(col, texto, QStringLiteral("o campo %1 é obrigatório").arg(campo.name));
                continue;
            }
            switch (campo.type) {
            case data::FieldType::Integer:
            case data::FieldType::Bigint: {
                qint64 v = 0;
                if (lerInteiro(texto, v))
                    valores.last() = fb::Value(v);
                else
                    falha(col, texto, QStringLiteral("não é um número inteiro"));
                break;
            }
            case data::FieldType::Date:
                if (const auto d = lerDataDaCelula(celula, hoje))
                    valores.last() = fb::Value(*d);
                else
                    falha(col, texto, QStringLiteral("não é uma data válida"));
                break;
            case data::FieldType::Decimal: {
                fb::Decimal v;
                bool ambiguo = false;
                if (lerDecimal(texto, campo.scale, v, ambiguo))
                    valores.last() = fb::Value(v);
                else if (ambiguo)
                    falha(col, texto, QStringLiteral("é ambíguo: escreva os centavos depois da vírgula "
                                                     "(\"1.234,00\" ou \"1,234\")"));
                else
                    falha(col, texto, QStringLiteral("não é um número"));
                break;
            }
            default:
                // The length is counted in code points, so a character outside the basic plane
                // counts once; a size of 0 skips the check.
                if (campo.size > 0 && texto.toUcs4().size() > campo.size)
                    falha(col, texto, QStringLiteral("tem mais de %1 caracteres").arg(campo.size));
                else
                    valores.last() = fb::Value(texto);
                break;
            }
        }
        // After the first failure or empty line no more lines are kept, but the scan goes on so
        // every refused cell and empty run is reported.
        if (!r.recusada())
            r.linhas.append(std::move(valores));
    }
    // Lines kept before the first refusal are dropped too: a refused workbook yields no lines.
    if (r.recusada())
        r.linhas.clear();
    return r;
}

QString textoFalhas(const FolhaConvertida &convertida)
{
    const QList<FalhaCelula> &falhas = convertida.falhas;
    QStringList linhas;
    // With no cell failures the refusal can only come from empty lines, so the heading names
    // those.
    linhas << (falhas.isEmpty() ? QStringLiteral("Nenhuma linha foi gravada: há linhas vazias na planilha.")
                                : QStringLiteral("Nenhuma linha foi gravada: há células que a folha não aceita."));
    if (!convertida.linhasVazias.isEmpty())
        linhas << QStringLiteral("Linhas vazias (nada de A a K): %1.").arg(textoDasVazias(convertida.linhasVazias, 10));
    const QStringList &colunas = colunasFolha();
    for (int i = 0; i < falhas.size() && i < kFalhasMostradas; ++i) {
        const FalhaCelula &f = falhas.at(i);
        linhas << QStringLiteral("Linha %1, coluna %2 (%3): \"%4\" %5")
                      .arg(f.linha)
                      .arg(ModeloPlanilha::letraDaColuna(f.coluna), colunas.value(f.coluna), f.texto, f.motivo);
    }
    if (falhas.size() > kFalhasMostradas)
        linhas << QStringLiteral("... e mais %1.").arg(falhas.size() - kFalhasMostradas);
    return linhas.join(QLatin1Char('\n'));
}

int linhasJaGravadas(fb::Attachment &conexao, const FolhaConvertida &folha)
{
    // Positions in colunasFolha(): ID is A, ANO is C, MES is D.
    constexpr int id = 0, ano = 2, mes = 3;
    // Month and year are compared as numbers: "3" and "03" are the same month.
    auto numero = [](const fb::Value &v) -> std::optional<int> {
        bool ok = false;
        // A year or month that is not an integer leaves the line out of the count.
        const int n = v.toString().trimmed().toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    QHash<QPair<int, int>, QList<qint64>> porMes;
    for (const QList<fb::Value> &l : folha.linhas) {
        // Lines without an ID are never counted.
        if (l.at(id).isNull())
            continue;
        const auto a = numero(l.at(ano)), m = numero(l.at(mes));
        if (a && m)
            porMes[{*a, *m}] << l.at(id).toInt();
    }
    if (porMes.isEmpty())
        return 0;
    QHash<QPair<int, int>, QSet<qint64>> gravados;
    // The whole table is read in one read-only transaction and filtered here, keeping only IDs of
    // the months the workbook holds.
    fb::Transaction tra(conexao, fb::TransactionOptions::readCommittedReadOnly());
    fb::Statement consulta(tra, QStringLiteral("select ID, ANO, MES from FOLHA"));
    auto cursor = consulta.openCursor({});
    while (cursor->next()) {
        const auto a = numero(cursor->value(1)), m = numero(cursor->value(2));
        if (a && m && porMes.contains({*a, *m}))
            gravados[{*a, *m}].insert(cursor->value(0).toInt());
    }
    // The cursor is closed before the commit that ends its transaction.
    cursor->close();
    tra.commit();
    int repetidas = 0;
    // Each workbook line is counted on its own, so two workbook lines with the same ID and month
    // that are already stored count as two.
    for (auto it = porMes.cbegin(); it != porMes.cend(); ++it)
        for (qint64 i : it.value())
            repetidas += gravados.value(it.key()).contains(i) ? 1 : 0;
    return repetidas;
}

QString gravarFolha(data::TableDataset &folha, const FolhaConvertida &convertida)
{
    const QStringList &colunas = colunasFolha();
    // Only this load's lines are sent: a change left in the cache from before would go with them.
    folha.checkBrowseMode();
    folha.cancelUpdates();
    try {
        folha.appendRows(colunas, convertida.linhas);
        const data::ApplyResult r = folha.applyUpdates(0);
        if (r.ok())
            return {};
        folha.cancelUpdates();
        // firstRefused is 0-based among the sent lines; adding 2 skips the title row and makes it
        // 1-based, so 0 names workbook row 2.
        return QStringLiteral("Nenhuma linha foi gravada: o servidor recusou a linha %1 da planilha.\n%2")
            .arg(r.firstRefused + 2)
            .arg(r.reasons.value(0));
    } catch (const std::exception &e) {
        // The cache is given up on an exception as well, so a retry starts from an empty change
        // set.
        folha.cancelUpdates();
        return QStringLiteral("Nenhuma linha foi gravada.\n%1").arg(QString::fromUtf8(e.what()));
    }
}

QString textoGravadas(qsizetype linhas)
{
    // Zero or fewer lines means the workbook held nothing below its title row.
    if (linhas <= 0)
        return QStringLiteral("Nenhuma linha foi gravada: a planilha não tem linhas abaixo dos títulos.");
    return linhas == 1 ? QStringLiteral("1 linha gravada") : QStringLiteral("%1 linhas gravadas").arg(linhas);
}

} // namespace staff
