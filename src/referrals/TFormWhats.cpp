/*
 * Builds a click-to-chat address for the messaging service from a country code, a telephone and,
 * optionally, a greeting with the text of the box, and asks the workstation shell to open it. The
 * static builders are pure string functions, so the send buttons only gather the field texts and
 * the installation's endpoint before handing the result to abre. On success abre goes through
 * bntsairClick, which lets the close through the close guard installed in the constructor. On
 * failure the dialog stays open with everything that was typed.
 */
#include "referrals/TFormWhats.h"
#include "widgets/Botao.h"

#include "app/Installation.h"
#include "rules/UFuncoes.h"
#include "seams/Messages.h"
#include "seams/Shell.h"
#include "widgets/WindowBehaviours.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// QUrl::toPercentEncoding works on the UTF-8 bytes and escapes every byte that is not an
// unreserved character. The result is pure ASCII, so fromLatin1 turns it back into a QString
// without loss.
QString codifica(const QString &valor)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

} // namespace

TFormWhats::TFormWhats(std::function<QString()> contato, QWidget *parent)
    : QDialog(parent), contato_(std::move(contato))
{
    setObjectName(QStringLiteral("FormWhats"));
    setWindowTitle(QStringLiteral("ENVIO DE MENSAGEM VIA WHATSAPP"));
    // Closing only hides the dialog and does not delete it, so whoever holds it decides its
    // lifetime.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The country code starts filled; "LIMPAR CAMPOS" empties it as well.
    ddi_ = new QLineEdit(QStringLiteral("55"), this);
    ddi_->setObjectName(QStringLiteral("edt_ddi"));
    numero_ = new QLineEdit(this);
    numero_->setObjectName(QStringLiteral("edtnumero"));
    numero_->setToolTip(QStringLiteral("Digite aqui somente o numero sem o DDI e sem DDD"));
    nome_ = new QLineEdit(QStringLiteral("SME- SECRETARIA DE VEZEDUDE"), this);
    nome_->setObjectName(QStringLiteral("edtnome"));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));

    QPushButton *buscar = widgets::botao(QStringLiteral("bntbuscar"), QStringLiteral("..."), this);
    QPushButton *enviar = widgets::botao(QStringLiteral("bntenviar"), QStringLiteral("ENVIAR - COM MSG"), this);
    QPushButton *direto = widgets::botao(QStringLiteral("bntdireto"), QStringLiteral("DIRETO SEM MSG"), this);
    QPushButton *limpar = widgets::botao(QStringLiteral("bntlimpar"), QStringLiteral("LIMPAR CAMPOS"), this);
    QPushButton *sair = widgets::botao(QStringLiteral("bntsair"), QStringLiteral("Sair"), this);

    auto *campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("DDI - PAIS"), this), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral("TELEFONE"), this), 0, 1);
    campos->addWidget(ddi_, 1, 0);
    auto *numeroLinha = new QHBoxLayout;
    numeroLinha->addWidget(numero_, 1);
    numeroLinha->addWidget(buscar);
    campos->addLayout(numeroLinha, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Nome"), this), 2, 0, 1, 2);
    campos->addWidget(nome_, 3, 0, 1, 2);
    campos->setColumnStretch(1, 1);

    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {enviar, direto, limpar, sair})
        botoes->addWidget(b);

    auto *root = new QVBoxLayout(this);
    root->addLayout(campos);
    root->addWidget(memo_, 1);
    root->addLayout(botoes);
    resize(520, 360);

    widgets::EnterMovesFocus::install(this);
    // The returned object is kept so that bntsairClick can call permitClose on it just before
    // close().
    fechamento_ = widgets::IgnoreCloseCommand::install(this);

    connect(buscar, &QPushButton::clicked, this, &TFormWhats::bntbuscarClick);
    connect(enviar, &QPushButton::clicked, this, &TFormWhats::bntenviarClick);
    connect(direto, &QPushButton::clicked, this, &TFormWhats::bntdiretoClick);
    connect(limpar, &QPushButton::clicked, this, &TFormWhats::bntlimparClick);
    connect(sair, &QPushButton::clicked, this, &TFormWhats::bntsairClick);
}

QString TFormWhats::msgNaoAbriu()
{
    return QStringLiteral("Não foi possível abrir o endereço da mensagem nesta estação (navegador ausente ou "
                          "recusou). Nada foi enviado.");
}

QString TFormWhats::ApenasNumerosStr(const QString &texto)
{
    return rules::apenasDigitos(texto);
}

QString TFormWhats::enderecoDireto(const QString &endpoint, const QString &ddi, const QString &telefone)
{
    // The country code and the telephone are encoded separately and joined with nothing between
    // them, giving one phone value, for example "55" and "2199990000" becoming "552199990000".
    return endpoint + QStringLiteral("/send/?phone=") + codifica(ddi) + codifica(telefone);
}

QString TFormWhats::enderecoComMensagem(const QString &endpoint, const QString &ddi, const QString &telefone,
                                        const QString &nome, const QString &mensagem)
{
    QString texto = QString::fromUtf8("Olá, aqui é: ") + nome + QStringLiteral(", ");
    // Each line of the box followed by a line break; a box ending in a line break has no line
    // after it.
    QStringList linhas = mensagem.split(QLatin1Char('\n'));
    // For "a\nb\n" the split gives ["a","b",""] and the trailing empty entry is dropped, so the
    // text gains "a\nb\n". For "a\nb" it also gains "a\nb\n".
    if (mensagem.endsWith(QLatin1Char('\n')))
        linhas.removeLast();
    // An empty box would split into one empty line and add a lone line break, so it is skipped and
    // the greeting ends at ", ".
    if (!mensagem.isEmpty())
        for (const QString &linha : std::as_const(linhas))
            texto += linha + QLatin1Char('\n');
    return enderecoDireto(endpoint, ddi, telefone) + QStringLiteral("&text=") + codifica(texto);
}

void TFormWhats::abre(const QString &endereco)
{
    // The screen closes only once the workstation opened the address; otherwise the clerk is told
    // and keeps what was typed, to try again or copy it elsewhere.
    if (!seams::shell().openAddress(endereco)) {
        seams::showMessage(msgNaoAbriu(), this);
        return;
    }
    bntsairClick();
}

void TFormWhats::bntbuscarClick()
{
    // With no contact function the field is cleared. Otherwise only the digits are kept, so "(21)
    // 9999-0000" becomes "2199990000".
    numero_->setText(ApenasNumerosStr(contato_ ? contato_() : QString()));
    numero_->setFocus(Qt::OtherFocusReason);
}

void TFormWhats::bntenviarClick()
{
    const QString mensagem = memo_->toPlainText();
    // The send with a greeting needs the telephone, the name and the message. The country code is
    // not among the checked fields.
    if (numero_->text().isEmpty() || nome_->text().isEmpty() || mensagem.isEmpty()) {
        seams::showMessage(msgPreencha(), this);
        return;
    }
    abre(enderecoComMensagem(app::installation().messagingEndpoint(), ddi_->text(), numero_->text(),
                             nome_->text(), mensagem));
}

void TFormWhats::bntdiretoClick()
{
    // Only the country code and the telephone are used; the name and the message box play no part
    // here.
    abre(enderecoDireto(app::installation().messagingEndpoint(), ddi_->text(), numero_->text()));
}

void TFormWhats::bntlimparClick()
{
    ddi_->clear();
    numero_->clear();
    nome_->clear();
    memo_->clear();
    numero_->setFocus(Qt::OtherFocusReason);
}

void TFormWhats::bntsairClick()
{
    fechamento_->permitClose();
    close();
}
