#pragma once
// What a database holds, as the system tables describe it, to compare one database with another:
// tables, columns with their types, keys, generators, procedures, triggers and indices.
#include "fb/Fb.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace admin {

// One entry per object, e.g. "coluna FOLHA.VALOR" -> "NUMERIC(18,2)". Names the server makes up
// (the indices behind keys, the domains behind columns) are left out so two databases made from
// the same script read alike.
using Catalogo = QMap<QString, QString>;

Catalogo lerCatalogo(fb::Attachment &att);

// Every difference between what `esperado` holds and what `encontrado` holds, one sentence each,
// in the order of the entries; empty when they agree.
QStringList diferencas(const Catalogo &esperado, const Catalogo &encontrado);

// The differences between the database and the schema this program expects. The expected schema
// is made with criarBanco() in a scratch database beside the checked one (same server, same
// folder), dropped afterwards.
QStringList verificar(fb::Attachment &att);

} // namespace admin
