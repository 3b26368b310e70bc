#pragma once
// Pieces shared by the readers of each file kind: the cell values as the workstation shows them
// and the collector that turns scattered cells into the rectangle from A1.
#include "Planilha.h"

#include <QDate>
#include <QTime>

namespace sheets::interno {

// What went wrong, turned into the clerk's sentence by lerPlanilha (which knows the path).
enum class Falha { Nenhuma, Danificado, OutroTipo, Protegido, Vazia, GrandeDemais };

struct Resultado {
    Falha falha = Falha::Nenhuma;
    QString detalhe; // for Danificado: what is broken, in a few Portuguese words
    static Resultado bom() { return {}; }
    static Resultado danificado(const QString &detalhe) { return {Falha::Danificado, detalhe}; }
    static Resultado de(Falha f) { return {f, {}}; }
};

constexpr int maxLinhas = 1048576;
constexpr int maxColunas = 16384;

// Cells arrive in any order (0-based positions); montar() lays them out from A1 to the last cell
// holding a value. Empty cells are not kept: they never widen the used range.
class Coletor {
public:
    void reservar(qsizetype n) { entradas_.reserve(n); }
    void por(int linha, int coluna, Celula &&c);
    bool cheio() const { return entradas_.size() >= limiteEntradas; }
    Resultado montar(Planilha &p);

private:
    static constexpr qsizetype limiteEntradas = 20'000'000;
    struct Entrada {
        int linha;
        int coluna;
        Celula celula;
    };
    QVector<Entrada> entradas_;
    int linhas_ = 0;
    int colunas_ = 0;
};

QString textoNumero(double v);    // 1234.5 -> "1234,5"
QString textoData(double serial); // "dd/MM/yyyy", "dd/MM/yyyy hh:mm:ss" or "hh:mm:ss"
double serialDe(const QDate &d, const QTime &t = QTime(0, 0));
// "2024-03-12", "2024-03-12T10:30:00", "2024-03-12 10:30:00.5", "10:30:00": false when not a date
bool serialDeIso(QStringView iso, double &serial);

Celula numero(double v);
Celula data(double serial); // a serial the calendar cannot show stays a number
Celula logico(bool v);
Celula texto(QString t);    // an empty text is an empty cell
Celula erro(QString t);

Resultado lerXlsx(const QString &caminho, Planilha &p);
Resultado lerOds(const QString &caminho, Planilha &p);
Resultado lerXls(const QString &caminho, Planilha &p);
Resultado lerCsv(const QByteArray &conteudo, Planilha &p);

} // namespace sheets::interno
