#include "fb/Eventos.h"

#include <firebird/Interface.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

using namespace Firebird;

namespace fb {
namespace {

constexpr unsigned char kVersaoDoBloco = 1; // EPB_version1

// What the client library calls when the server delivers the events; it only hands the new block
// to the listening thread. Its lifetime is the listening thread's, which outlives every queue.
class Chamada final : public IEventCallbackImpl<Chamada, ThrowStatusWrapper> {
public:
    explicit Chamada(std::function<void(const unsigned char *, unsigned)> entregar)
        : entregar_(std::move(entregar))
    {
    }
    void addRef() override { ++refs_; }
    int release() override { return --refs_; } // owned by the listening thread, never freed here
    void eventCallbackFunction(unsigned length, const unsigned char *events) override
    {
        entregar_(events, length);
    }

private:
    std::function<void(const unsigned char *, unsigned)> entregar_;
    std::atomic<int> refs_{1};
};

IMaster *mestre()
{
    static IMaster *m = fb_get_master_interface();
    return m;
}

} // namespace

struct Eventos::Estado {
    ConnectParams params;
    Aviso aviso;
    mutable std::mutex mutex;
    std::condition_variable acordar;
    bool parar = false;
    bool entregue = false;
    bool perdida = false; // the server dropped the events connection
    QByteArray resultado;
    bool escutando = false;
    int conexoes = 0;
    std::uint64_t geracao = 0; // of the queue whose delivery is awaited
    std::thread fio;
};

QByteArray Eventos::blocoDeEventos(const QStringList &nomes, const QList<quint32> &contagens)
{
    QByteArray b;
    b.append(char(kVersaoDoBloco));
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        const QByteArray nome = nomes[i].toUtf8().left(255);
        const quint32 n = i < contagens.size() ? contagens[i] : 0;
        b.append(char(nome.size()));
        b.append(nome);
        for (int k = 0; k < 4; ++k)
            b.append(char((n >> (8 * k)) & 0xff));
    }
    return b;
}

QList<quint32> Eventos::contagens(const QByteArray &bloco, int quantos)
{
    QList<quint32> out;
    if (bloco.isEmpty() || quint8(bloco[0]) != kVersaoDoBloco)
        return {};
    qsizetype p = 1;
    for (int i = 0; i < quantos; ++i) {
        if (p >= bloco.size())
            return {};
        const qsizetype len = quint8(bloco[p]);
        p += 1 + len;
        if (p + 4 > bloco.size())
            return {};
        quint32 n = 0;
        for (int k = 0; k < 4; ++k)
            n |= quint32(quint8(bloco[p + k])) << (8 * k);
        out << n;
        p += 4;
    }
    return out;
}

Eventos::Eventos(const ConnectParams &params, const QStringList &nomes, Aviso aviso)
    : nomes_(nomes), estado_(std::make_shared<Estado>())
{
    estado_->params = params;
    estado_->aviso = std::move(aviso);
    estado_->fio = std::thread([this] { executar(); });
}

Eventos::~Eventos()
{
    {
        std::lock_guard lock(estado_->mutex);
        estado_->parar = true;
    }
    estado_->acordar.notify_all();
    estado_->fio.join();
}

bool Eventos::escutando() const
{
    std::lock_guard lock(estado_->mutex);
    return estado_->escutando;
}

int Eventos::conexoes() const
{
    std::lock_guard lock(estado_->mutex);
    return estado_->conexoes;
}

void Eventos::executar()
{
    Estado &e = *estado_;
    // Every queue gets a callback of its own, numbered: the client may still call the callback of
    // a queue already delivered and released (with no data), which must not count as the
    // connection lost. The last few are kept alive; older ones can no longer be called.
    std::deque<std::unique_ptr<Chamada>> chamadas;
    auto novaChamada = [&]() -> Chamada * {
        std::uint64_t geracao = 0;
        {
            std::lock_guard lock(e.mutex);
            geracao = ++e.geracao;
        }
        chamadas.push_back(std::make_unique<Chamada>([estado = estado_, geracao](const unsigned char *dados,
                                                                                 unsigned tamanho) {
            {
                std::lock_guard lock(estado->mutex);
                if (geracao != estado->geracao)
                    return;
                estado->entregue = true;
                if (tamanho == 0 || !dados)
                    estado->perdida = true; // the connection went away under the queued events
                else
                    estado->resultado = QByteArray(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
            }
            estado->acordar.notify_all();
        }));
        while (chamadas.size() > 8)
            chamadas.pop_front();
        return chamadas.back().get();
    };

    std::unique_ptr<Attachment> att;
    IEvents *fila = nullptr;
    QByteArray bloco = blocoDeEventos(nomes_);
    bool primeira = true;
    IStatus *raw = mestre()->getStatus();
    ThrowStatusWrapper st(raw);

    auto soltar = [&](bool cancelar) {
        if (fila) {
            if (cancelar) {
                try {
                    fila->cancel(&st);
                } catch (const FbException &) {
                }
            }
            fila->release();
            fila = nullptr;
        }
    };
    auto enfileirar = [&] {
        // The delivered queue is released before the next is made: the client reuses its slot, and
        // releasing it afterwards would cancel the new one. Its callback is told nothing (it
        // belongs to an older number by then).
        Chamada *chamada = novaChamada();
        soltar(false);
        fila = att->handle()->queEvents(&st, chamada, unsigned(bloco.size()),
                                        reinterpret_cast<const unsigned char *>(bloco.constData()));
    };

    std::unique_lock lock(e.mutex);
    while (!e.parar) {
        if (!att) {
            lock.unlock();
            bool ok = false;
            try {
                att = Attachment::connect(e.params);
                bloco = blocoDeEventos(nomes_);
                primeira = true;
                enfileirar();
                ok = true;
            } catch (const Error &) {
            } catch (const FbException &) {
            }
            if (!ok) {
                soltar(false);
                att.reset();
            }
            lock.lock();
            if (!ok) {
                e.acordar.wait_for(lock, std::chrono::seconds(1), [&] { return e.parar; });
                continue;
            }
            ++e.conexoes;
            e.escutando = true;
            e.perdida = false;
            if (e.conexoes > 1 && e.aviso) {
                // Made again: whatever was posted while nobody listened is caught up with now.
                lock.unlock();
                e.aviso(nomes_);
                lock.lock();
            }
        }
        e.acordar.wait(lock, [&] { return e.parar || e.entregue; });
        if (e.parar)
            break;
        e.entregue = false;
        if (e.perdida) {
            e.escutando = false;
            lock.unlock();
            soltar(false);
            att.reset(); // detaching a dead connection only frees our side
            lock.lock();
            continue;
        }
        const QByteArray novo = e.resultado;
        lock.unlock();
        QStringList mudaram;
        const QList<quint32> antes = contagens(bloco, int(nomes_.size()));
        const QList<quint32> depois = contagens(novo, int(nomes_.size()));
        for (qsizetype i = 0; i < nomes_.size() && i < depois.size(); ++i)
            if (primeira || i >= antes.size() || depois[i] != antes[i])
                mudaram << nomes_[i];
        if (!depois.isEmpty())
            bloco = novo;
        primeira = false;
        bool ok = true;
        try {
            enfileirar();
        } catch (const FbException &) {
            ok = false;
        }
        if (!mudaram.isEmpty() && e.aviso)
            e.aviso(mudaram);
        lock.lock();
        if (!ok) {
            e.escutando = false;
            lock.unlock();
            soltar(false);
            att.reset();
            lock.lock();
        }
    }
    e.escutando = false;
    lock.unlock();
    soltar(true);
    att.reset();
    raw->dispose();
}

} // namespace fb
