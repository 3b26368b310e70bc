/*
 * Builds one script of layout calls that prints the annual registration form, its tear-off receipt
 * and the enrolment periods, and declares it twice: once filled from the current registration row
 * and once as a blank form. fichaEscolar reads the current rows of three datasets of DM and writes
 * lines into the Flow in page order, and singleRecord makes the document from them. Each opener
 * opens a new modal preview of its declaration.
 */
#include "reports/TRelFichaEscolar.h"

#include "app/TDM.h"
#include "reports/ReportOpeners.h"
#include "reports/SingleRecordLayout.h"

namespace reports {

namespace {

const QString kData = QStringLiteral("____/____/_______");
// Where the second piece of a shared line starts, in millimetres from the band's left.
constexpr double kDireita = 130;

void fichaEscolar(Flow &f)
{
    // With no data module every dataset pointer is null, and the script still runs without
    // dereferencing DM.
    data::TableDataset *ds = DM ? DM->cds_cad_escolar_anual : nullptr;
    data::TableDataset *presidente = DM ? DM->cdspresidente : nullptr;
    data::TableDataset *cronograma = DM ? DM->cds_cad_cronograma_escolar : nullptr;
    // Shorthand for a field of the registration row. ds is captured by value, so it is always the
    // dataset picked above.
    auto v = [ds](const char *campo) { return value(ds, QString::fromLatin1(campo)); };
    // The lines of the form stand a little apart, room for a hand filling in the blank form.
    auto linha = [&f](const QList<Piece> &pecas) { f.space(1.2).line(pecas); };

    f.space(1);
    // The president's term is marked kept, as are the enrolment dates below. This matches the
    // header's note that the blank form still prints these while the registration values give way
    // to their lines.
    f.line({strong(QStringLiteral("CADASTRO DAVURUR - ")).pt(20),
            value(presidente, QStringLiteral("DATA_VIGENTE")).pt(20).kept()});
    f.space(2);
    f.line({strong(QString::fromUtf8("FICHA DE INSCRIÇÃO DO CANDIDATO - INSCRIÇÃO: Nº ")),
            v("CONTROLE_INTERNO").blankLine(21)});
    f.space(1);
    // The municipality is fixed text placed at kDireita + 5, 135 mm from the band's left, to the
    // right of the school name.
    linha({caption(QStringLiteral("Posto:")), v("NOME_ESCOLA").blankLine(51),
           caption(QStringLiteral("Municipio: VARGEDO/MG")).at(kDireita + 5)});
    linha({caption(QStringLiteral("Vaga Solitidada:")), v("NOME_SERIE").blankLine(21)});
    linha({caption(
               QString::fromUtf8("Nas vagas para creche o responsavel apresentou declaração de traballho?")),
           v("DECL_TRABALHO").blankAs(QString())});
    linha({caption(QStringLiteral("Nome do(a) Candidato(a):")), v("NOME_ALUNO").blankLine(51)});
    linha({caption(QStringLiteral("nascido(a) em")), v("DATA_NASC").blankAs(kData),
           caption(QStringLiteral(
               "(Data base: Candidato que completar a idadte ate 31/03 do ano subsequente)."))});
    linha({caption(QString::fromUtf8("Endereço Completo (Rua):")), v("ENDERECO").blankLine(51)});
    linha({caption(QStringLiteral("Bairro:")), v("BAIRRO").blankLine(21),
           caption(QStringLiteral("Contato:")).at(100), v("CONTATO_1").blankLine(21)});
    linha({caption(QStringLiteral("Comprovante de residencia:")), v("DECL_ENDERECO").blankLine(21)});
    linha({caption(QString::fromUtf8("Informações sobre o tipo de deficiencia e/ou transtornos globais do "
                                     "desenvolvimento do candidato"))});
    linha({caption(QStringLiteral("Qual?")), v("DEFICIENCIA").blankLine(21)});
    f.space(4);
    // The signature line is underscores on both forms. The date sits at kDireita, 130 mm, the same
    // column as the date on the receipt.
    linha({caption(QStringLiteral("Assinatura do cadastrante:")), underscores(39),
           caption(QStringLiteral("Data:")).at(kDireita), v("DATA_ATENDIMENTO").blankAs(kData)});
    f.space(3);
    linha(
        {caption(QStringLiteral("Assinatura do servidor responsavel pelo cadastramento")), underscores(42)});
    f.space(3);
    // Where the receipt is cut off.
    f.centred(strong(QString(87, QLatin1Char('>'))));
    f.space(3);
    f.centred(
        strong(QString::fromUtf8("RECIBO DE INSCRIÇÃO DO CANDIDATO - GUARDÁ-LO PARA EVENTUAL COMPROVAÇÃO"))
            .pt(11));
    f.space(1);
    // The registration number starts at kDireita - 25, 105 mm, further left than the other second
    // pieces, after a shorter blank for the school name.
    linha({caption(QStringLiteral("POSTO:")), v("NOME_ESCOLA").blankLine(40),
           caption(QString::fromUtf8("INSCRIÇÃO Nº")).at(kDireita - 25),
           v("CONTROLE_INTERNO").blankLine(21)});
    linha({caption(QStringLiteral("Nome do Candidato")), v("NOME_ALUNO").blankLine(51)});
    f.space(3);
    linha({caption(QStringLiteral("Assinatura do servidor")), underscores(39),
           caption(QStringLiteral("Data:")).at(kDireita), v("DATA_ATENDIMENTO").blankAs(kData)});
    linha({caption(QStringLiteral("Vaga Solicitada:")), v("NOME_SERIE").blankLine(21)});
    f.space(2);
    // These notices call f.line directly, without linha's extra space, so they print closer
    // together than the form's lines.
    f.line({caption(
        QString::fromUtf8("QUALQUER INFORMAÇÃO OU DOCUMENTOS FALSO TORNARÁ NULO O CADASTRO DO CANDIDATO"))});
    f.line({strong(QString::fromUtf8("ATENÇÃO PARA A DATA DA MATRICULA"))});
    f.line({caption(QString::fromUtf8("> 1º Terá vaga assegurada o candidato cadastrado que efetuara a "
                                      "matricula no prazo abaixo.*"))
                .pt(8)});
    f.line(
        {caption(QString::fromUtf8("> 2º - O candidato que não realizar a matrícula no prazo previsto será "
                                   "reencaminhado para escola onde houver vaga remanescente."))
             .pt(8)});
    // Each piece its own element, side by side.
    auto periodo = [&](const QString &rotulo, const char *inicio, const char *fim) {
        // The label, start date, the letter A and end date, all at 8 pt, are read from the current
        // row of the school calendar dataset.
        f.line({strong(rotulo).pt(8), value(cronograma, QString::fromLatin1(inicio)).pt(8).kept(),
                strong(QStringLiteral("A")).pt(8), value(cronograma, QString::fromLatin1(fim)).pt(8).kept()});
    };
    periodo(QStringLiteral("*MATRICULA . ED. INFANTIL - "), "DATA_I_E_I", "DATA_F_E_I");
    periodo(QStringLiteral("*MATRICULA ED. FUNDAMENTAL - "), "DATA_I_E_F", "DATA_F_E_F");
}

} // namespace

// Both declarations run the same fichaEscolar under the same title and differ only in blankForm,
// so any change to the script changes both forms.
const Declaration TRelFichaEscolar =
    singleRecord(QStringLiteral("TRelFichaEscolar"), QStringLiteral("FICHA DE INSCRICAO"),
                 {.letterhead = LetterheadForm::Full}, fichaEscolar);

const Declaration TFormRelFichaBranco =
    singleRecord(QStringLiteral("TFormRelFichaBranco"), QStringLiteral("FICHA DE INSCRICAO"),
                 {.letterhead = LetterheadForm::Full, .blankForm = true}, fichaEscolar);

Document *abrirRelFichaEscolar(QWidget *caller)
{
    return openFreshModal(caller, TRelFichaEscolar);
}

Document *abrirRelFichaBranco(QWidget *caller)
{
    return openFreshModal(caller, TFormRelFichaBranco);
}

} // namespace reports
