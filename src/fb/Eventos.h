#pragma once
// Database events: named events the server's triggers post, followed on a connection of their own.
#include "fb/Fb.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace fb {

// Listens to named events on a database through a second connection made with the same
// parameters, so the workstation's own connection is never touched from another thread.
//
// `aviso` is called with the names whose counts moved since the last delivery, on a thread of
// this class (never the caller's): the owner hands the work over to its own thread. The first
// delivery after the connection is made (or made again after it was lost) names every event, so
// the owner catches up with what happened while nothing was listening. A lost connection is made
// again once a second until the server answers. Nothing is polled while the connection lives: the
// server tells the client when an event is posted.
//
// The destructor cancels the events and detaches; no call of `aviso` runs after it returns.
class Eventos {
public:
    using Aviso = std::function<void(const QStringList &nomes)>;

    Eventos(const ConnectParams &params, const QStringList &nomes, Aviso aviso);
    ~Eventos();
    Eventos(const Eventos &) = delete;
    Eventos &operator=(const Eventos &) = delete;

    const QStringList &nomes() const { return nomes_; }
    // True while the events are queued on a live connection.
    bool escutando() const;
    // How many times the events connection was made (the first time included).
    int conexoes() const;

    // The event parameter block the server expects: a version byte, then every name with its
    // length before it and its count (4 bytes, little-endian) after it.
    static QByteArray blocoDeEventos(const QStringList &nomes, const QList<quint32> &contagens = {});
    // The counts of a block made by blocoDeEventos (or returned by the server); empty when the
    // block is malformed.
    static QList<quint32> contagens(const QByteArray &bloco, int quantos);

private:
    struct Estado;
    void executar();
    QStringList nomes_;
    std::shared_ptr<Estado> estado_;
};

} // namespace fb
