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
    // False when the part is missing, its compressed data are damaged, or it inflates past what
    // is left of `limite` bytes for all the parts read from this archive (then grandeDemais()
    // says so; reading stops at the limit).
    bool ler(const QString &nome, QByteArray &dados, qsizetype limite);
    bool grandeDemais() const { return grandeDemais_; }

private:
    void *zip_ = nullptr; // the open archive, as minizip hands it out
    QHash<QString, QString> nomes_; // lower case -> as stored
    bool aberto_ = false;
    bool grandeDemais_ = false;
    qsizetype lidos_ = 0; // inflated bytes of the parts read so far
};

} // namespace sheets::interno
