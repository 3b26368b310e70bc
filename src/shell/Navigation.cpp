/*
 * Holds the static table of screen rows and opens a screen as its row says. A request by name
 * first reaches the installed observer, is then looked up, and is opened as Modal, Reutilizada or
 * Previa. Reused screens live in one process-wide map of guarded pointers keyed by class name, and
 * are rebuilt when the kept one is gone. Every display goes through the current exibidor. By
 * default it runs a dialog's exec, or a local event loop that ends when the screen is hidden or
 * destroyed. The scoped classes swap the exibidor or the observer and put the previous one back on
 * destruction.
 */
#include "shell/Navigation.h"

#include "app/TDM.h"
#include "registers/TFormCadastroLogs.h"
#include "shell/TFormPrincipal.h"
#include "shell/TFormTela.h"
#include "shell/TFormTelaEscolas.h"
#include "shell/TFormTelaEscolasRH.h"
#include "shell/TFormTelaPedagogico.h"
#include "shell/TFormTelaRH.h"
#include "shell/TFormTelaVidaEscolar.h"
#include "shell/TFrm_login.h"
#include "referrals/TFormCadastroEncaminhamento.h"
#include "referrals/TFormCadastroVagas.h"
#include "referrals/TFormCadastroVagasPesquisa.h"
#include "referrals/TFormPesquisaEncaminhamentoAvancada.h"
#include "painel/TFormPainelVagasFila.h"
#include "registers/Screens.h"
#include "reports/TRelDocMatricula.h"
#include "staff/TFormCadastroEquipeTecnica.h"
#include "staff/TFormCadastroFuncionario.h"
#include "staff/TFormImportar.h"
#include "staff/TFormImportarExcel.h"
#include "staff/TFormManutencaoDados.h"
#include "staff/TFormPesquisaFuncionario.h"
#include "staff/TFormRHFreqCadastro.h"
#include "students/TFormCadastroAluno.h"
#include "students/TFormCadastroAlunoAnual.h"
#include "students/TFormPesquisaCadastroEscolar.h"
#include "transport/TFormCadastroControleTransporte.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QPointer>

namespace app {
namespace {

// Each call makes a factory that builds a Tela with the origin as its parent.
template <class Tela> std::function<QWidget *(QWidget *)> tela()
{
    return [](QWidget *origem) -> QWidget * { return new Tela(origem); };
}

// A register screen of the record-editing pattern, by its class name.
std::function<QWidget *(QWidget *)> registro(const QString &classe)
{
    // The class name is captured by value, so the factory stays valid after the caller's string is
    // gone.
    return [classe](QWidget *origem) -> QWidget * { return registers::createScreen(classe, origem); };
}

// The level signal is wired only when the login opens from the main window; from any other origin
// the login shows but no level is applied.
QWidget *criarLogin(QWidget *origem)
{
    auto *login = new TFrm_login(origem);
    if (auto *principal = qobject_cast<TFormPrincipal *>(origem))
        QObject::connect(login, &TFrm_login::nivelObtido, principal, &TFormPrincipal::aplicarNivel);
    return login;
}

// The sector screens' way into the advanced referral search: the referral rows (opened by the row),
// then the vacancy and president rows, as the referral register reads them; the search is gone
// once closed.
QWidget *criarPesquisaAvancada(QWidget *origem)
{
    // Dereferences the global data module, which must exist before this row is opened.
    TFormPesquisaEncaminhamentoAvancada::abreDados(*DM);
    auto *pesquisa = new TFormPesquisaEncaminhamentoAvancada(*DM, origem);
    // With this attribute the kept guarded pointer turns null once the search closes, so the
    // Reutilizada row builds a fresh one at the next opening.
    pesquisa->setAttribute(Qt::WA_DeleteOnClose);
    return pesquisa;
}

// Rows are found by a linear search on the class name, so if a name appeared twice only its first
// row would ever be used.
QList<Destino> montarTabela()
{
    using enum Abertura;
    return {
        // The shell's own windows.
        {"TFrm_login", Modal, {}, criarLogin, {}},
        {"TFormTelaEscolas", Modal, {}, tela<TFormTelaEscolas>(), {}},
        {"TFormTelaEscolasRH", Modal, {}, tela<TFormTelaEscolasRH>(), {}},
        {"TFormTelaVidaEscolar", Modal, {}, tela<TFormTelaVidaEscolar>(), {}},
        {"TFormTelaRH", Modal, {}, tela<TFormTelaRH>(), {}},
        {"TFormTelaPedagogico", Modal, {}, tela<TFormTelaPedagogico>(), {}},
        {"TFormTela", Modal, {}, tela<TFormTela>(), {}},
        {"TFormCadastroLogs",
         Modal,
         {},
         [](QWidget *origem) -> QWidget * { return new TFormCadastroLogs(*DM, origem); },
         {}},
        // Catalogues and users.
        {"TFormCadastroSerie", Modal, {}, registro("TFormCadastroSerie"), {}},
        {"TFormCadastroTurno", Modal, {}, registro("TFormCadastroTurno"), {}},
        {"TFormCadastroTurmas", Modal, {}, registro("TFormCadastroTurmas"), {}},
        {"TFormCadastroEscola", Modal, {}, registro("TFormCadastroEscola"), {}},
        {"TFormCadastroCargo", Reutilizada, {}, registro("TFormCadastroCargo"), {}},
        {"TFormCadastroPresidente", Modal, {}, registro("TFormCadastroPresidente"), {}},
        {"TFormCadastroPatrimonio", Reutilizada, {}, registro("TFormCadastroPatrimonio"), {}},
        {"TFormCadastroCronogramaEscolar", Modal, {}, registro("TFormCadastroCronogramaEscolar"), {}},
        {"TFormCadastroUsuario", Modal, {}, registro("TFormCadastroUsuario"), {}},
        {"TFormAlterarUsuario", Modal, {}, registro("TFormAlterarUsuario"), {}},
        // Pupils and school registration.
        {"TFormCadastroAluno", Modal, {}, tela<TFormCadastroAluno>(), {}},
        {"TFormCadastroAlunoAnual", Modal, {}, tela<TFormCadastroAlunoAnual>(), {}},
        {"TFormPesquisaCadastroEscolar", Reutilizada, {}, tela<TFormPesquisaCadastroEscolar>(), {}},
        {"TRelDocMatricula", Previa, {}, {}, [](QWidget *origem) { reports::abrirRelDocMatricula(origem); }},
        // Referrals and vacancies.
        {"TFormCadastroVagas", Modal, {}, tela<TFormCadastroVagas>(), {}},
        {"TFormCadastroEncaminhamento", Modal, {}, tela<TFormCadastroEncaminhamento>(), {}},
        {"TFormPesquisaEncaminhamentoAvancada", Reutilizada, QStringLiteral("cdsaluno"), criarPesquisaAvancada, {}},
        {"TFormCadastroVagasPesquisa", Modal, {}, tela<TFormCadastroVagasPesquisa>(), {}},
        {"TFormPainelVagasFila", Modal, {}, tela<TFormPainelVagasFila>(), {}},
        // Staff.
        // Reused, yet it disposes of itself when it closes, so each opening builds it anew.
        {"TFormCadastroFuncionario",
         Reutilizada,
         {},
         [](QWidget *origem) -> QWidget * {
             auto *tela = new TFormCadastroFuncionario(origem);
             tela->setAttribute(Qt::WA_DeleteOnClose);
             return tela;
         },
         {}},
        {"TFormPesquisaFuncionario", Modal, {}, tela<TFormPesquisaFuncionario>(), {}},
        {"TFormRHFreqCadastro", Modal, {}, tela<TFormRHFreqCadastro>(), {}},
        {"TFormCadastroEquipeTecnica", Modal, {}, tela<TFormCadastroEquipeTecnica>(), {}},
        {"TFormImportar", Modal, {}, tela<TFormImportar>(), {}},
        {"TFormImportarExcel", Modal, {}, tela<TFormImportarExcel>(), {}},
        {"TFormManutencaoDados", Modal, {}, tela<TFormManutencaoDados>(), {}},
        // Transport.
        {"TFormCadastroControleTransporte", Modal, {}, tela<TFormCadastroControleTransporte>(), {}},
    };
}

// Guarded pointers read as null once their widget is destroyed, whether by a close with
// WA_DeleteOnClose or by anything else, so a destroyed entry is never shown.
QHash<QString, QPointer<QWidget>> &reutilizadas()
{
    static QHash<QString, QPointer<QWidget>> kept;
    return kept;
}

// Ends a local loop when the screen it shows is hidden or destroyed.
class FimDaExibicao : public QObject {
public:
    // Parented to the screen, the filter is destroyed with it, and its destructor then ends the
    // loop.
    FimDaExibicao(QWidget *tela, QEventLoop *loop) : QObject(tela), loop_(loop)
    {
        tela->installEventFilter(this);
    }
    ~FimDaExibicao() override { loop_->quit(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            loop_->quit();
        // Returning false lets the hide event reach the screen as usual.
        return false;
    }

private:
    QEventLoop *loop_;
};

void exibirDeVerdade(QWidget *tela)
{
    if (auto *dialogo = qobject_cast<QDialog *>(tela)) {
        dialogo->exec();
        return;
    }
    QEventLoop loop;
    QPointer<QWidget> guarda(tela);
    auto *fim = new FimDaExibicao(tela, &loop);
    // Application modality blocks input to every other window while the local loop runs.
    tela->setWindowModality(Qt::ApplicationModal);
    tela->show();
    // If showing already hid or destroyed the screen, the loop is not started, since nothing would
    // be left to end it.
    if (guarda && tela->isVisible())
        loop.exec(QEventLoop::DialogExec);
    // When the screen survives, deleting the filter removes it; when the screen was destroyed, the
    // filter went with it and must not be deleted again.
    if (guarda)
        delete fim;
}

Navigation::Exibidor &exibidorAtual()
{
    // Initialised once to the real display; ScopedExibidor replaces it and later puts it back.
    static Navigation::Exibidor exibidor = exibirDeVerdade;
    return exibidor;
}

} // namespace

const QList<Destino> &Navigation::destinos()
{
    // Built on first use and kept for the whole run, so the pointers that destino() returns stay
    // valid.
    static const QList<Destino> tabela = montarTabela();
    return tabela;
}

const Destino *Navigation::destino(const QString &classe)
{
    for (const Destino &d : destinos())
        if (d.classe == classe)
            return &d;
    return nullptr;
}

static Navigation::Observador &observadorAtual()
{
    // Empty until a ScopedObservador sets one.
    static Navigation::Observador observador;
    return observador;
}

QWidget *Navigation::abrir(const QString &classe, QWidget *origem)
{
    // The observer hears the name before the lookup, so unknown and unavailable names reach it
    // too.
    if (observadorAtual())
        observadorAtual()(classe);
    const Destino *d = destino(classe);
    return d ? abrir(*d, origem) : nullptr;
}

QWidget *Navigation::abrir(const Destino &destino, QWidget *origem)
{
    const Destino *d = &destino;
    const QString &classe = d->classe;
    // A row without its builder, or a Previa row without its preview function, opens nothing and
    // returns null before any dataset is opened.
    if (!d->disponivel())
        return nullptr;
    // The dataset is opened only when the data module exists and knows the name; otherwise this
    // step is skipped without notice.
    if (!d->abrirAntes.isEmpty() && DM)
        if (data::TableDataset *ds = DM->dataset(d->abrirAntes))
            ds->open();

    switch (d->abertura) {
    case Abertura::Previa:
        d->previa(origem);
        return nullptr;
    case Abertura::Reutilizada: {
        // operator[] adds an empty entry on a class's first opening. The key is the row's class,
        // so a caller's copied row shares the kept screen of the table row.
        QPointer<QWidget> &kept = reutilizadas()[classe];
        if (!kept) {
            // Not owned by the caller: a sector screen that opened it may be gone next time.
            kept = d->criar(nullptr);
            kept->setObjectName(classe);
        }
        exibirModal(kept);
        // This can already be null if the screen deleted itself while it was shown.
        return kept;
    }
    case Abertura::Modal:
        break;
    }
    // Guarded because the screen may delete itself while shown; deleting the then-null pointer
    // does nothing.
    QPointer<QWidget> novo = d->criar(origem);
    // The raw address is taken before display, so the caller still gets it for comparisons after
    // the screen is destroyed.
    QWidget *mostrado = novo;
    exibirModal(novo);
    delete novo.data();
    return mostrado;
}

QWidget *Navigation::reutilizada(const QString &classe)
{
    // Null for a class that was never opened or whose screen is gone.
    return reutilizadas().value(classe);
}

void Navigation::liberarReutilizadas()
{
    // Entries already destroyed are null, and deleting them does nothing.
    for (QPointer<QWidget> &w : reutilizadas())
        delete w.data();
    reutilizadas().clear();
}

void Navigation::exibirModal(QWidget *tela)
{
    if (!tela)
        return;
    // A screen built as a child is made a top-level window so it can be shown on its own.
    if (!tela->isWindow())
        tela->setWindowFlag(Qt::Window);
    exibidorAtual()(tela);
}

Navigation::ScopedExibidor::ScopedExibidor(Exibidor exibidor) : previous_(exibidorAtual())
{
    // The previous exibidor was copied before this one is moved in, so nested scopes restore in
    // reverse order.
    exibidorAtual() = std::move(exibidor);
}

Navigation::ScopedExibidor::~ScopedExibidor()
{
    exibidorAtual() = previous_;
}

Navigation::ScopedObservador::ScopedObservador(Observador observador) : previous_(observadorAtual())
{
    observadorAtual() = std::move(observador);
}

Navigation::ScopedObservador::~ScopedObservador()
{
    observadorAtual() = previous_;
}

} // namespace app
