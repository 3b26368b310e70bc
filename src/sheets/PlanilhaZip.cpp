#include "PlanilhaZip.h"

#include <quazip.h>
#include <quazipfile.h>

namespace sheets::interno {

Zip::Zip(const QString &caminho) : zip_(std::make_unique<QuaZip>(caminho))
{
    if (!zip_->open(QuaZip::mdUnzip))
        return;
    const QStringList nomes = zip_->getFileNameList();
    if (zip_->getZipError() != UNZ_OK)
        return;
    for (const QString &n : nomes)
        nomes_.insert(n.toLower(), n);
    aberto_ = true;
}

Zip::~Zip()
{
    if (zip_->isOpen())
        zip_->close();
}

bool Zip::tem(const QString &nome) const
{
    return nomes_.contains(nome.toLower());
}

bool Zip::ler(const QString &nome, QByteArray &dados)
{
    dados.clear();
    const auto it = nomes_.constFind(nome.toLower());
    if (!aberto_ || it == nomes_.cend() || !zip_->setCurrentFile(*it))
        return false;
    QuaZipFile f(zip_.get());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    dados = f.readAll();
    const bool lidoInteiro = f.atEnd();
    f.close();
    // A damaged stream stops early or fails its checksum when closed.
    if (!lidoInteiro || f.getZipError() != UNZ_OK) {
        dados.clear();
        return false;
    }
    return true;
}

} // namespace sheets::interno
