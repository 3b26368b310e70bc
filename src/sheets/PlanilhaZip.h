#pragma once
// The parts of a zipped workbook (.xlsx, .ods), read whole into memory one at a time.
#include <QByteArray>
#include <QHash>
#include <QString>

namespace sheets::interno {

class Zip {
public:
    explicit Zip(const QString &caminho);
    ~Zip();
    Zip(const Zip &) = delete;
    Zip &operator=(const Zip &) = delete;

    bool aberto() const { return aberto_; }
    bool tem(const QString &nome) const; // the name as written, or in other letter case
    // False when the part is missing, its compressed data are damaged, or it inflates to more than
    // `limite` bytes (then grandeDemais() says so; reading stops at the limit).
    bool ler(const QString &nome, QByteArray &dados, qsizetype limite);
    bool grandeDemais() const { return grandeDemais_; }

private:
    void *zip_ = nullptr; // the open archive, as minizip hands it out
    QHash<QString, QString> nomes_; // lower case -> as stored
    bool aberto_ = false;
    bool grandeDemais_ = false;
};

} // namespace sheets::interno
