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

    // Only the cells holding a value are kept, row by row and in each row by column (0-based
    // positions): a stray cell far down the sheet costs one entry, not a rectangle of empty ones.
    struct Preenchida {
        int linha;
        int coluna;
        Celula celula;
    };
    QVector<Preenchida> celulas;

    const Celula &celula(int linha, int coluna) const; // 0-based; Vazia where nothing is held
    QString texto(int linha, int coluna) const { return celula(linha, coluna).texto; }
    // The filled cells of one row, in column order (begin and end indexes into celulas).
    QPair<qsizetype, qsizetype> linha(int linha) const;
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
