#pragma once
// Reading a workbook's first worksheet as the workstation shows it: every cell turned into text
// with the pt_BR regional settings (dates dd/MM/yyyy, numbers with the decimal comma, texts as they
// are, an empty cell as an empty text), over the rectangle from A1 to the last used cell.
// Office Open XML (.xlsx), the old binary format (.xls), OpenDocument (.ods) and text files
// separated by ";" or "," (.csv) are read; the kind is told by the file's content where it can be.
#include <QString>
#include <QStringList>
#include <QVector>

namespace sheets {

struct Celula {
    enum class Tipo : quint8 { Vazia, Texto, Numero, Data, Logico, Erro };
    Tipo tipo = Tipo::Vazia;
    QString texto; // as shown: "12/03/2024", "1234,5", "VERDADEIRO", "#DIV/0!"
    double numero = 0; // Numero and Logico: the value; Data: the spreadsheet serial day number
};

struct Planilha {
    QString arquivo; // the full path read
    int linhas = 0;  // the last used row (1-based), 0 for an empty sheet
    int colunas = 0; // the last used column (1-based)
    // linhas × colunas cells, row by row from A1; a cell outside the used range is Vazia.
    QVector<Celula> celulas;

    const Celula &celula(int linha, int coluna) const; // 0-based
    QString texto(int linha, int coluna) const { return celula(linha, coluna).texto; }
};

struct Leitura {
    bool ok = false;
    Planilha planilha;
    // When not ok: one sentence naming the file and what is wrong with it, ready for the clerk.
    QString erro;
};

// Reads the first worksheet of the file. A file of another kind, a damaged file, an empty first
// sheet and a password-protected workbook give ok = false and a message; nothing is thrown.
Leitura lerPlanilha(const QString &caminho);

} // namespace sheets
