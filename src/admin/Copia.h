#pragma once
// Backups through the server's own backup service: the server reads the database and writes the
// backup file itself (both paths are on the server's machine), as gbak does.
#include "fb/Fb.h"

#include <QMap>
#include <QString>
#include <functional>

namespace admin {

using Progresso = std::function<void(const QString &)>;
// Rows per table, as the backup service reports them.
using Contagem = QMap<QString, qint64>;

// The Portuguese sentence for a server or client error met while working on `onde`, followed by
// the server's own text.
QString textoDoErro(const fb::Error &e, const QString &onde);

// True when `host` is this machine (or empty: the embedded engine), so server paths can be
// looked at here.
bool servidorLocal(const QString &host);

// Writes a backup of the database into `arquivo`. Refuses (Falha) an existing `arquivo`; a backup
// that fails leaves no file behind. Returns the rows written per table.
Contagem copiar(const fb::ConnectParams &banco, const QString &arquivo, const Progresso &progresso = {});

// Makes the database `destino` from the backup `arquivo`, then opens it and checks that every
// table holds as many rows as the backup had. Refuses an existing `destino`; whatever went wrong,
// the half-made database is dropped. Returns the rows restored per table.
Contagem restaurar(const QString &arquivo, const fb::ConnectParams &destino, const Progresso &progresso = {});

// Rows of every table of the database, by table.
Contagem contarLinhas(fb::Attachment &att);

} // namespace admin
