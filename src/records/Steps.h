#pragma once
// The vocabulary of the record-editing screens: the steps of the bar, how a field is typed, and the
// variant letters a register declares.
#include <QFlags>
#include <QString>

namespace records {

// How a data-bound field is shown and typed.
enum class Field {
    Key,       // the key column: an edit that is always disabled
    Display,   // display only (a label), never typed
    Text,      // as typed
    UpperCase, // typing forced to upper case
    Password,  // upper case, every character shown as "#"
    Integer,   // digits and a sign
    Date,      // "!99/99/0000;1;_", shown and read as dd/MM/yyyy
    Time,      // "!90:00:00>;1;_"
    Phone,     // "!\(99\)00000-0000;1;_"
    Cpf,       // "000\.000\.000\-00;1;_"
    Cep,       // "00000\-999;1;_"
    Memo,      // several lines, as typed
    Picture,   // a photo in a BLOB column
};

// The six steps of the pattern, each an action of the controller and a button of the bar.
enum class Button {
    Novo = 0x01,     // bntnovo
    Gravar = 0x02,   // bntgravar
    Excluir = 0x04,  // bntexcluir
    Cancelar = 0x08, // bntcancelar
    Editar = 0x10,   // bnteditar
    Sair = 0x20,     // bntsair
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)
inline constexpr Buttons kAllButtons = Buttons(0x3f);

// The standard look of a step's button: objectName, caption and hint.
struct ButtonText {
    QString objectName, caption, hint;
};
ButtonText buttonText(Button b);

// The variant letters a member declares, read from a text such as "O, R+, E, X".
struct Variants {
    bool openOnCreate = false;        // O
    bool releaseOnClose = false;      // R (also set by R+)
    bool emptySearchOnClose = false;  // R+
    bool enterMovesOn = false;        // E
    bool noCloseCommand = false;      // X
    bool restrictedDelete = false;    // D
    bool noRereadAfterDelete = false; // N
    bool noCloseGuard = false;        // G
    // Throws std::invalid_argument on a letter it does not know.
    static Variants parse(const QString &letters);
};

// The fixed texts of the pattern.
struct Texts {
    static QString msgCampoObrigatorio(); // "O campo nome é obrigatório"
    static QString msgSalvo();            // "Registro salvo com sucesso!"
    static QString msgExcluir();          // "Deseja Excluir o cadastro?"
    static QString captionExcluir();      // "Excluir Cadastro"
    static QString msgSalveOuCancele();   // "Salve ou cancele as operações antes de sair"
    static QString msgNaoSalvo();         // "Registro não foi salvo"
    static QString msgNaoExcluido();      // "Registro não foi excluído"
    static QString msgSemPermissao();     // "Voce Nao tem Permissão" + line break + "Chame o Administrador "
    static QString captionSemPermissao(); // "Sem Permissão"
    // The close guard's question when changes are still pending (refused, or never sent).
    static QString msgPendentes(int quantas);
    // Asked before a step that would take what is being typed out of sight (Sim, Não, Cancelar).
    static QString msgSalvarAlteracoes(); // "Deseja salvar as alterações?"

    // The close guard's question on a screen with no "Cancela" while a row is being edited.
    static QString msgDescartarEdicao();
};

} // namespace records
