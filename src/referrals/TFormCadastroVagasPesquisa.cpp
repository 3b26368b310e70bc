/*
 * Shows the vacancy register's rows from dm.cdsvagas in a search dialog built around a PainelVagas
 * of the Pesquisa kind. The panel's filter boxes sit in a tab beside its grid, with the panel's
 * own bar along the bottom, under a toolbar of Filtro, Imprimir and Sair and a header band. Each
 * time the application shows the dialog, formShow enables the buttons, runs the Filtro action and
 * recomputes the totals. The Filtro action empties the panel's lists and reloads the dataset with
 * its filter turned off. A close request is ignored until Sair grants it.
 */
#include "referrals/TFormCadastroVagasPesquisa.h"
#include "widgets/Botao.h"

#include "app/TDM.h"
#include "referrals/PainelVagas.h"
#include "referrals/TRelPesquisaVagas.h"
#include "records/RecordController.h"
#include "widgets/DBGrid.h"
#include "widgets/Guarded.h"
#include "widgets/WindowBehaviours.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// setAutoFillBackground is needed because a child widget does not paint its Window palette role by
// itself; without it the band would show the parent's background instead of the colour.
QFrame *faixa(QWidget *parent, const QColor &cor)
{
    auto *w = new QFrame(parent);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
    return w;
}

} // namespace

// Delegates to the two-argument constructor, passing the TDM that records::modulo() returns.
TFormCadastroVagasPesquisa::TFormCadastroVagasPesquisa(QWidget *parent)
    : TFormCadastroVagasPesquisa(records::modulo(), parent)
{
}

TFormCadastroVagasPesquisa::TFormCadastroVagasPesquisa(TDM &dm, QWidget *parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FormCadastroVagasPesquisa"));
    setWindowTitle(QStringLiteral("CADASTRO DE VAGAS"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // The dataset is opened before the panel below is built on it.
    dm_.cdsvagas->open();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *menu = new QMenuBar(this);
    QMenu *pesquisas = menu->addMenu(QStringLiteral("PESQUISAS"));
    pesquisas->setObjectName(QStringLiteral("PESQUISAS1"));
    QAction *listas = pesquisas->addAction(QStringLiteral("LISTAS DE ENCAMINHAMENTOS"));
    listas->setObjectName(QStringLiteral("LISTASDEENCAMINHAMENTOS1"));
    // The entry leads nowhere yet; shown disabled so nobody waits for it.
    listas->setEnabled(false);
    root->setMenuBar(menu);

    QFrame *barra = faixa(this, QColor(0x2f, 0x5f, 0x8f));
    auto *bl = new QHBoxLayout(barra);
    bl->setContentsMargins(6, 6, 6, 6);
    // Each button is parented to the band and added left to right; the stretch added after the
    // last one keeps the group against the left edge.
    auto botao = [barra, bl](const QString &name, const QString &caption, QStyle::StandardPixmap icon) {
        QPushButton *b = widgets::botao(name, caption, barra, QString(), icon);
        b->setMinimumWidth(80);
        bl->addWidget(b);
        return b;
    };
    filtro_ = botao(QStringLiteral("bntfiltro"), QStringLiteral("Filtro"), QStyle::SP_BrowserReload);
    imprimir_ =
        botao(QStringLiteral("bntimprimir"), QStringLiteral("Imprimir"), QStyle::SP_FileDialogInfoView);
    sair_ = botao(QStringLiteral("bntsair"), QStringLiteral("Sair"), QStyle::SP_DialogCloseButton);
    bl->addStretch(1);
    root->addWidget(barra);
    connect(filtro_, &QPushButton::clicked, this, [this] { bntfiltroClick(); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { bntimprimirClick(); });
    connect(sair_, &QPushButton::clicked, this, [this] { bntsairClick(); });

    QFrame *cabecalho = faixa(this, QColor(0xdf, 0xe8, 0xf2));
    auto *hl = new QHBoxLayout(cabecalho);
    auto *titulo = new QLabel(QStringLiteral("CADASTRO DE VAGAS"), cabecalho);
    titulo->setObjectName(QStringLiteral("lbcabecalho"));
    QFont hf = titulo->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.4);
    titulo->setFont(hf);
    hl->addWidget(titulo);
    root->addWidget(cabecalho);

    // The panel supplies three pieces that are placed separately: its filter boxes go into the
    // "Outros" tab, its grid goes beside the tab, and its bar goes at the bottom.
    painel_ = new referrals::PainelVagas(dm_.cdsvagas, referrals::PainelVagas::Tipo::Pesquisa, this);
    auto *corpo = new QWidget(this);
    auto *cl = new QHBoxLayout(corpo);
    cl->setContentsMargins(6, 6, 6, 0);
    auto *paginas = new QTabWidget(corpo);
    paginas->setObjectName(QStringLiteral("PageControl1"));
    // The tab is fixed at 360 pixels wide, and the grid gets stretch factor 1, so every extra
    // pixel of window width goes to the grid.
    paginas->setFixedWidth(360);
    painel_->caixas()->setObjectName(QStringLiteral("TabOutros"));
    paginas->addTab(painel_->caixas(), QStringLiteral("Outros"));
    cl->addWidget(paginas);
    cl->addWidget(painel_->grid(), 1);
    root->addWidget(corpo, 1);
    root->addWidget(painel_->barra());

    // Left only through "Sair".
    fechamento_ = widgets::IgnoreCloseCommand::install(this);
    resize(1180, 660);
}

TFormCadastroVagasPesquisa::~TFormCadastroVagasPesquisa() = default;

// A non-spontaneous show is one the application asked for, such as show() or exec(). Restoring the
// window from the window system is spontaneous, so it does not rerun formShow or reload the rows.
void TFormCadastroVagasPesquisa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        formShow();
}

void TFormCadastroVagasPesquisa::formShow()
{
    filtro_->setEnabled(true);
    imprimir_->setEnabled(true);
    sair_->setEnabled(true);
    // The Filtro action is reused as the first load, so the dialog opens on the whole register
    // with its lists emptied.
    bntfiltroClick();
    painel_->calculaTotais();
}

void TFormCadastroVagasPesquisa::bntfiltroClick()
{
    widgets::guarded(this, [this] {
        painel_->limpaListas();
        data::TableDataset *ds = dm_.cdsvagas;
        // The dataset's reload is handed a step that switches the filter off, so every row comes
        // back whatever filter was set before. The totals below are recomputed over those rows.
        ds->reload([&] { ds->setFiltered(false); });
        painel_->calculaTotais();
    });
}

void TFormCadastroVagasPesquisa::bntimprimirClick()
{
    widgets::guarded(this, [this] { reports::abrirRelPesquisaVagas(this); });
}

// Permission is granted before close(), so the installed close behaviour lets this request
// through.
void TFormCadastroVagasPesquisa::bntsairClick()
{
    fechamento_->permitClose();
    close();
}
