#pragma once
// The messaging contact: builds the click-to-chat address of the messaging service for a family's
// telephone, with or without a greeting, and asks the workstation to open it. Nothing is sent or
// stored by the program itself.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace widgets {
class IgnoreCloseCommand;
}

class TFormWhats : public QDialog {
    Q_OBJECT
public:
    // `contato` gives the first telephone of the referral in front of the clerk ("...").
    explicit TFormWhats(std::function<QString()> contato, QWidget *parent = nullptr);

    // The characters "0" to "9" of `texto`, in order; every other character dropped.
    static QString ApenasNumerosStr(const QString &texto);
    // The addresses the two sends open: the service's endpoint, "/send/?phone=" with the country
    // code and the telephone, and, with a greeting, "&text=" with "Olá, aqui é: ", the name, ", "
    // and every line of the message followed by a line break. Every query value is
    // percent-encoded (UTF-8), so what was typed arrives unchanged.
    static QString enderecoDireto(const QString &endpoint, const QString &ddi, const QString &telefone);
    static QString enderecoComMensagem(const QString &endpoint, const QString &ddi, const QString &telefone,
                                       const QString &nome, const QString &mensagem);
    static QString msgPreencha() { return QStringLiteral("Por favor preencha todos os campos"); }
    // The workstation could not open the address: nothing was sent and the screen stays.
    static QString msgNaoAbriu();

    void bntbuscarClick();
    void bntenviarClick();
    void bntdiretoClick();
    void bntlimparClick();
    void bntsairClick();

private:
    void abre(const QString &endereco);

    std::function<QString()> contato_;
    QLineEdit *ddi_ = nullptr;
    QLineEdit *numero_ = nullptr;
    QLineEdit *nome_ = nullptr;
    QPlainTextEdit *memo_ = nullptr;
    widgets::IgnoreCloseCommand *fechamento_ = nullptr;
};
