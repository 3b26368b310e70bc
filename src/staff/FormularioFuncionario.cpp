/*
 * Describes the employee form once, as seven lines of boxes, and lays it out on a
 * records::FormGrid. Each entry pairs a caption with an objectName, a FUNCIONARIO column, a field
 * kind, a start column and a span, and the spans of every line add up to twelve.
 * montaFormularioFuncionario walks the lines top to bottom. For each box it first lets the
 * caller's faz supply a control, falls back to the grid's standard field, passes the result to
 * feito and only then places it. Each line ends with nextLine.
 */
#include "staff/FormularioFuncionario.h"

namespace staff {

using records::Field;

const QList<QList<CampoFuncionario>> &linhasFuncionario()
{
    // Built on the first call only, as a function-local static, then shared by reference. The
    // first line, traced: columns 0 span 2, 2 span 3, 5 span 3, 8 span 2 and 10 span 2 end at
    // twelve.
    static const QList<QList<CampoFuncionario>> linhas{
        {{"CODIGO", "dbid", "ID", Field::Key, 0, 2},
         {"MATRICULA", "dbmatricula", "MATRICULA", Field::Text, 2, 3},
         // The user who last created or changed the row: stamped, never typed.
         {"USUARIO", "dbusuario", "USUARIO", Field::Key, 5, 3},
         {"SEXO", "dbsexo", "SEXO", Field::Text, 8, 2},
         {"DATA NASC.", "dbdn", "DN", Field::Date, 10, 2}},
        {{"NOME", "dbnome", "NOME", Field::UpperCase, 0, 8},
         {"NATURALIDADE", "dbnatural", "NATURALIDADE", Field::UpperCase, 8, 4}},
        {{"ENDERECO", "dbendereco", "ENDERECO", Field::UpperCase, 0, 5},
         {"NUM", "dbendnum", "NUMERO", Field::Text, 5, 1},
         {"BAIRRO", "dbbairro", "BAIRRO", Field::UpperCase, 6, 3},
         {"CIDADE", "dbcidade", "CIDADE", Field::UpperCase, 9, 3}},
        {{"TELEFONE", "dbcontato", "CONTATO", Field::Phone, 0, 2},
         {"CARGO", "dbcargo", "FUNCAO", Field::UpperCase, 2, 6},
         {"DATA AD.", "dbdataadm", "DATA_ADMISSAO", Field::Date, 8, 2}},
        {{"CPF", "dbcpf", "CPF", Field::Cpf, 0, 2},
         {"RG", "dbrg", "RG", Field::Text, 2, 3},
         {"DATA EXP.", "dbrgdata", "RG_D_EMISSAO", Field::Date, 5, 2},
         {"ORGAO EXP.", "dbrgorgao", "RG_ORGAO", Field::UpperCase, 7, 2},
         {"PASSAPORTE", "dbpassaporte", "PASSAPORTE", Field::Text, 9, 3}},
        {{"CNH", "dbcnh", "CNH", Field::Text, 0, 3},
         {"CNH CAT.", "dbcnhcat", "CNH_CAT", Field::UpperCase, 3, 1},
         {"TITULO", "dbtitulo", "TITULO_ELEITOR", Field::Text, 4, 4},
         {"ZONA", "dbzona", "TITULO_ZONA", Field::Text, 8, 2},
         {"SECAO", "dbsecao", "TITULO_SECAO", Field::Text, 10, 2}},
        {{"MAE", "dbmae", "MAE", Field::UpperCase, 0, 6}, {"PAI", "dbpai", "PAI", Field::UpperCase, 6, 6}},
    };
    return linhas;
}

void montaFormularioFuncionario(records::FormGrid &form, const std::function<QWidget *(const CampoFuncionario &)> &faz,
                                const std::function<void(const CampoFuncionario &, QWidget *)> &feito)
{
    for (const QList<CampoFuncionario> &linha : linhasFuncionario()) {
        for (const CampoFuncionario &c : linha) {
            // An empty faz, the default, is never called, so every box gets the standard field.
            QWidget *w = faz ? faz(c) : nullptr;
            if (!w)
                w = form.field(QString::fromLatin1(c.nome), QString::fromLatin1(c.coluna), c.tipo);
            // feito runs before put, so it sees each control before it is placed on the grid.
            if (feito)
                feito(c, w);
            form.put(QString::fromLatin1(c.legenda), w, c.col, c.span);
        }
        form.nextLine();
    }
}

} // namespace staff
