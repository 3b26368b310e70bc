/*
 * A maximised search dialog that offers only two actions: print the current attendance sheet or
 * close. The "IMPRIMIR" button and the "IMPRIMIR FREQUENCIA" menu entry both run imprimirClick.
 * The "Sair" button and the "SAIR" menu entry both run sairClick. The dialog holds no data of its
 * own; the printed sheet reads the data module's current sheet and its lines.
 */
#include "staff/TFormRHFreqPesquisa.h"

#include "staff/TFormRHFreqRelatorio.h"
#include "widgets/Guarded.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

TFormRHFreqPesquisa::TFormRHFreqPesquisa(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRHFreqPesquisa"));
    setWindowTitle(QStringLiteral("qu"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // The size it returns to when no longer maximised: its whole list and buttons in view.
    resize(1000, 640);
    // The window opens maximised; the size set above is only where it returns when restored.
    setWindowState(Qt::WindowMaximized);
    auto *root = new QVBoxLayout(this);
    auto *menus = new QMenuBar(this);
    QMenu *relatorios = menus->addMenu(QStringLiteral("RELATORIOS"));
    relatorios->setObjectName(QStringLiteral("RELATORIOS1"));
    QAction *imprimirFrequencia = relatorios->addAction(QStringLiteral("IMPRIMIR FREQUENCIA"));
    imprimirFrequencia->setObjectName(QStringLiteral("IMPRIMIRFREQUENCIA1"));
    QAction *sairMenu = menus->addAction(QStringLiteral("SAIR"));
    sairMenu->setObjectName(QStringLiteral("SAIR1"));
    root->setMenuBar(menus);

    auto *imprimir = new QPushButton(QStringLiteral("IMPRIMIR"), this);
    imprimir->setObjectName(QStringLiteral("bntimprimir"));
    // In a QDialog a push button is auto-default unless told otherwise, so Enter would press
    // whichever button had focus; with this off on both, Enter neither prints nor closes.
    imprimir->setAutoDefault(false);
    auto *sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("bntsair"));
    sair->setAutoDefault(false);
    auto *barra = new QHBoxLayout;
    barra->addWidget(imprimir);
    barra->addWidget(sair);
    barra->addStretch(1);
    root->addLayout(barra);
    // The stretch under the button row keeps the buttons at the top of the maximised window
    // instead of spreading the space between them.
    root->addStretch(1);

    connect(imprimir, &QPushButton::clicked, this, &TFormRHFreqPesquisa::imprimirClick);
    connect(imprimirFrequencia, &QAction::triggered, this, &TFormRHFreqPesquisa::imprimirClick);
    connect(sair, &QPushButton::clicked, this, &TFormRHFreqPesquisa::sairClick);
    connect(sairMenu, &QAction::triggered, this, &TFormRHFreqPesquisa::sairClick);
}

void TFormRHFreqPesquisa::imprimirClick()
{
    // The report's dataset lookup throws data::DataError when the data module is missing, so the
    // call runs inside widgets::guarded; it returns only when the preview closes.
    widgets::guarded(this, [this] { staff::abrirRHFreqRelatorio(this); });
}

void TFormRHFreqPesquisa::sairClick()
{
    close();
}
