#pragma once
// Pieces shared by the readers of each file kind: the cell values as the workstation shows them,
// the collector that keeps the cells holding a value, and the limits every reader checks before
// it allocates.
#include "Planilha.h"

#include <QDate>
#include <QTime>

namespace sheets::interno {

// What went wrong, turned into the clerk's sentence by lerPlanilha (which knows the path).
enum class Falha { Nenhuma, Danificado, OutroTipo, Protegido, Vazia, GrandeDemais, SemValor };

struct Resultado {
    Falha falha = Falha::Nenhuma;
    // For Danificado: what is broken, in a few Portuguese words; for SemValor: the cells, as
    // "K2" or "K2 a K9, E4".
    QString detalhe;
    static Resultado bom() { return {}; }
    static Resultado danificado(const QString &detalhe) { return {Falha::Danificado, detalhe}; }
    static Resultado de(Falha f) { return {f, {}}; }
};

constexpr int maxLinhas = 1048576;
constexpr int maxColunas = 16384;

// Limits for a workbook (a payroll holds some thousands of lines of eleven cells).
// They keep any workbook of up to 10 MB within some seconds and a few hundred MB: the XML reader
// parses some 6 to 10 MB of dense markup a second.
constexpr qsizetype maxCelulas = 1'000'000;        // cells holding a value
constexpr qsizetype maxTextoCelula = 32767;        // characters in one cell, as the spreadsheets allow
constexpr qsizetype maxTextoTotal = 32'000'000;    // characters in all the cells and shared texts
constexpr qsizetype maxParte = 24 * 1024 * 1024;   // inflated bytes of all the parts a zipped workbook reads
constexpr qsizetype maxArquivo = 32 * 1024 * 1024; // bytes of a binary workbook or a text file
constexpr int maxAtributos = 64;                   // attributes of one XML element

// Cells arrive in any order (0-based positions); montar() sorts them and takes the used range
// from A1 to the last cell holding a value. Empty cells are not kept: they never widen the range.
class Coletor {
public:
    void reservar(qsizetype n) { entradas_.reserve(std::min(n, maxCelulas)); }
    // False (and the cell dropped) once a limit is passed: cheio() then says so.
    bool por(int linha, int coluna, Celula &&c);
    bool cheio() const { return cheio_; }
    // How many more cells fit.
    qsizetype restantes() const { return maxCelulas - entradas_.size(); }
    Resultado montar(Planilha &p);

    // Cells whose formula has no value to show; montar() refuses the sheet naming them.
    void semValor(int linha, int coluna);

private:
    QVector<Planilha::Preenchida> entradas_;
    QVector<QPair<int, int>> semValor_;
    qsizetype texto_ = 0;
    int linhas_ = 0;
    int colunas_ = 0;
    bool cheio_ = false;
    bool ordenado_ = true;
};

// "K2", "K2 a K9" for a run down one column, joined by ", "; at most `maximo` listed, then "...".
QString nomesDasCelulas(QVector<QPair<int, int>> celulas, int maximo = 10);
QString letraDaColuna(int coluna); // 0 -> "A"

QString textoNumero(double v);    // 1234.5 -> "1234,5"
QString textoData(double serial); // "dd/MM/yyyy", "dd/MM/yyyy hh:mm:ss" or "hh:mm:ss"
double serialDe(const QDate &d, const QTime &t = QTime(0, 0));
// "2024-03-12", "2024-03-12T10:30:00", "2024-03-12 10:30:00.5", "10:30:00": false when not a date
bool serialDeIso(QStringView iso, double &serial);

// A number format (its code, or a built-in format's id) that shows a date or a time.
bool codigoDeData(QStringView codigo);
bool idDeData(int id);

// An XML part is refused before it is parsed when it declares a DOCTYPE (entities) or an element
// has more than maxAtributos attributes (the parser's duplicate check is quadratic): false and
// a few words saying why.
bool xmlAceitavel(const QByteArray &dados, QString &motivo);

Celula numero(double v);
Celula data(double serial); // a serial the calendar cannot show stays a number
Celula logico(bool v);
Celula texto(QString t);    // an empty text is an empty cell
Celula erro(QString t);

Resultado lerXlsx(const QString &caminho, Planilha &p);
Resultado lerOds(const QString &caminho, Planilha &p);
Resultado lerXls(const QByteArray &conteudo, Planilha &p);
Resultado lerCsv(const QByteArray &conteudo, Planilha &p);

} // namespace sheets::interno
