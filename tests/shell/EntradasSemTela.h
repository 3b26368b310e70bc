#pragma once
// The one list of the menu entries and pictures that open no screen: those with no action, and
// those that do something else. The wiring test and the walk through every entry both read it.
#include <QHash>
#include <QString>

// Entries that open no screen, by "window objectName/entry objectName", and what they do instead:
// "nada" (nothing), "endereço" (an address opened in the browser), "programa" (a program started),
// "aviso: <text>" (a message), "encerra" (ends the session or the program: not pressed here).
inline const QHash<QString, QString> kSemTela = {
    // The main window.
    {"FormPrincipal/Atendimentos1", "nada"},
    {"FormPrincipal/Encaminhamento1", "nada"},
    {"FormPrincipal/Suporte1", "nada"},
    {"FormPrincipal/Versao1", "nada"},
    {"FormPrincipal/Rede1", "nada"},
    {"FormPrincipal/FichadeMatricula1", "endereço"},
    {"FormPrincipal/Anydesk1", "endereço"}, // the remote-support program where installed, else its page
    {"FormPrincipal/btn4", "programa"},
    {"FormPrincipal/Logoff1", "encerra"},
    {"FormPrincipal/btn5", "encerra"},
    {"FormPrincipal/SairdoSistema1", "encerra"},
    {"FormPrincipal/btnsair", "encerra"},
    // The sector screens.
    {"FormTelaEscolas/ESCOLASMUNICIPAIS1", "nada"},
    {"FormTelaEscolas/Enturmacao1", "aviso: Em construcão!!!"},
    {"FormTelaVidaEscolar/Atendimento1", "nada"},
    {"FormTelaVidaEscolar/imgatendimento", "nada"},
    {"FormTelaVidaEscolar/Pesquisas1", "nada"},
    {"FormTelaVidaEscolar/FolhaparaAssinar1", "nada"},
    {"FormTelaVidaEscolar/PesquisarEscolas1", "nada"},
};
