/*
 * Declares the referral papers as reports. Five single-record layouts lay out lines top to bottom
 * on a Flow, from the current student row and, for all but the waiting list, the president row. A
 * landscape listing covers every student row. abrirDocumentoEncaminhamento picks a paper by a menu
 * entry's caption, while the registration sheet goes through the document created at start.
 */
#include "referrals/DocumentosEncaminhamento.h"

#include "app/Installation.h"
#include "app/TDM.h"
#include "reports/ListingLayout.h"
#include "reports/ReportOpeners.h"
#include "reports/SingleRecordLayout.h"

#include <QHash>
#include <QImage>

namespace reports {

namespace {

// Builds literals from UTF-8, so accented captions such as "Endereço:" keep their characters.
QString t(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// With no DM, both getters return null, and every value read through them goes to value() with
// that null.
data::TableDataset *aluno()
{
    return DM ? DM->cdsaluno : nullptr;
}

data::TableDataset *presidente()
{
    return DM ? DM->cdspresidente : nullptr;
}

// Shorthand for a field of the student row; the field name is ASCII.
Piece v(const char *field)
{
    return value(aluno(), QString::fromLatin1(field));
}

// Titles in bold 16 pt; captions in regular and values in bold of one size, 12 pt, or 10 pt on the
// registration sheet, whose lines hold three captions each.
constexpr double kTitulo = 16;
constexpr double kTexto = 12;
constexpr double kTextoFicha = 10;

void encaminhamento(Flow &f)
{
    // Each layout starts by setting its body size, 12 pt here, before any line.
    f.size(kTexto).space(4);
    // The title starts at offset 22 and runs straight into the current year from the president
    // row, both at 16 pt.
    f.line({strong(t("ENCAMINHAMENTO PARA MATRICULA - ")).pt(kTitulo).at(22),
            value(presidente(), QStringLiteral("ANO_VIGENTE")).pt(kTitulo)});
    f.centred(strong(t("ALUNO SEM CADASTRO")).pt(kTitulo)).space(8);
    f.line({caption(t("Venho através deste encaminhar o(a) aluno(a):"))});
    f.line({v("NOME_ALUNO")}).space(2);
    f.line({caption(t("nascido(a) em")), v("DATA_NASC"), caption(t("Filho(a) de:"))});
    f.line({v("RESPONSAVEL_1")});
    f.line({v("RESPONSAVEL_2")}).space(2);
    f.line({caption(t("Endereço:")), v("ENDERECO"), caption(t("Bairro:")), v("BAIRRO")});
    f.line({caption(t("Para ser matriculado(a) no:")), v("NOMES_SERIES")});
    f.line({caption(t("Na Escola/CMEI:")), v("NOME_ESCOLAS")}).space(2);

    // The documents the school asks for, framed, beside the last four lines.
    const QImage documentos(
        app::installation().picturePath(app::InstallationData::Picture::RequiredDocuments));
    // The picture keeps a 760 by 420 shape: a width of 88 gives 88 × 420 / 760 ≈ 48.6 high.
    const double largura = 88, altura = largura * 420 / 760;
    // topo records where the four side lines begin, so the flow can be moved below the picture
    // afterwards.
    const double topo = f.y();
    // Placed at the right edge (x = width − 88) from the current position down, so the next four
    // lines run beside it.
    f.picture(documentos, f.width() - largura, largura, altura, FrameAll);
    f.line({caption(t("Periodo:")), v("NOMES_TURNOS")});
    f.line({caption(t("Contato:")), v("CONTATO_1")});
    f.line({caption(t("Contato:")), v("CONTATO_2")});
    f.line({caption(t("Nis:")), v("NIS_ALUNO")});
    // The four lines may be shorter than the picture, so the flow jumps to 10 below the picture's
    // bottom before the date line.
    f.moveTo(topo + altura + 10);

    f.dateLine(110).space(16).signatureBlock(presidente());
    // Measured from the fixed body end, not the flow, so the validity line sits at the same height
    // however long the content above is.
    f.moveTo(kSingleRecordBody - 12);
    // Widening the piece to the full width lets the right alignment put the text at the right
    // margin.
    f.line({strong(t("VÁLIDADE : 01 DIA UTIL")).wide(f.width()).aligned(Qt::AlignRight)});
}

void declaracaoSemVaga(Flow &f)
{
    f.size(kTexto).space(12);
    f.line({caption(t("Declaramos pelos devidos fins que não consta vaga para o")), v("NOME_ESCOLAS")});
    f.line({caption(t("no sistema de vagas informado pelas escolas mais próxima da sua residência"))}).space(4);
    f.line({caption(t("Endereço:")), v("ENDERECO")});
    f.line({caption(t("Bairro:")), v("BAIRRO")}).space(4);
    f.line({caption(t("Obs: As escolas informaram que não há vagas disponíveis. "))});
    f.line({v("NOME_ESCOLAS")}).space(4);
    f.line({caption(t("Nome do Aluno")), v("NOME_ALUNO")});
    f.line({caption(t("Nome Mãe:")), v("RESPONSAVEL_1")});
    f.line({caption(t("Nome Pai:")), v("RESPONSAVEL_2")}).space(20);
    f.dateLine(110).space(20).signatureBlock(presidente());
}

void comprovanteCadastro(Flow &f)
{
    f.size(kTexto).space(6);
    f.centred(strong(t("DECLARAÇÃO")).pt(kTitulo)).space(6);
    f.line({caption(t("Declaramos pelos devidos fins que "))});
    f.line({v("RESPONSAVEL_1")});
    f.line({caption(t("Esteve presente nesta secretaria, para concorrer a vaga para matrícula do ano corrente"))})
        .space(4);
    f.line({caption(t("Escola:")), v("NOME_ESCOLAS")});
    f.line({caption(t("Turno:")), v("NOMES_TURNOS")});
    f.line({caption(t("Série:")), v("NOMES_SERIES")});
    f.line({caption(t("Aluno:")), v("NOME_ALUNO")});
    f.line({caption(t("Endereço:")), v("ENDERECO")});
    f.line({caption(t("Bairro:")), v("BAIRRO")});
    f.line({caption(t("Contatos:")), v("CONTATO_1")});
    f.line({caption(t("Contatos:")), v("CONTATO_2")}).space(4);
    f.line({caption(t("Obs: As escolas informaram que não há vagas disponíveis. "))}).space(16);
    f.dateLine(110).space(20).signatureBlock(presidente()).space(12);
    f.centred(strong(t("Sem Validade, somente comprovante de cadastro")).pt(kTitulo));
}

void procuraVaga(Flow &f)
{
    // The values of this record are bold and underlined.
    auto u = [](const char *field) { return v(field).underlined(); };
    f.size(kTexto).space(4);
    f.centred(strong(t("LISTA DE ESPERA - MATRICULA")).pt(kTitulo)).space(8);
    f.line({caption(t("NOME: ")), u("NOME_ALUNO")});
    f.line({caption(t("DATA DE NASCIMENTO:")), u("DATA_NASC")});
    f.line({caption(t("RESPONSAVEL 1:")), u("RESPONSAVEL_1")});
    f.line({caption(t("RESPONSAVEL 2:")), u("RESPONSAVEL_2")});
    f.line({caption(t("Endereço:")), u("ENDERECO"), caption(t("Bairro:")), u("BAIRRO")});
    f.line({caption(t("Para ser matriculado(a) no:")), u("NOMES_SERIES")});
    f.line({caption(t("Na Escola/CMEI:")), u("NOME_ESCOLAS")});
    f.line({caption(t("Turno:")), u("NOMES_TURNOS")});
    f.line({caption(t("Contato:")), u("CONTATO_1")});
    f.line({caption(t("Contato:")), u("CONTATO_2")}).space(2);
    f.line({caption(t("Observação:"))});
    // f.box gives OBS a fixed height of 40 instead of a single line.
    f.box(u("OBS"), 40).space(12);
    f.dateLine(110).space(6);
    // No signature block here: the page ends with the date line and "SEM VALOR" at offset 110, the
    // same offset the date lines are given.
    f.line({strong(t("SEM VALOR")).pt(kTitulo).at(110)});
}

void fichaEncaminhamento(Flow &f)
{
    // 10 pt instead of 12, because the lines here carry up to three captions with their values.
    f.size(kTextoFicha).space(4);
    f.centred(strong(t("FICHA DE CADASTRO")).pt(kTitulo)).space(6);
    f.line({caption(t("DATA ATENDIMENTO:")), v("DATA_ATENDIMENTO"), caption(t("DATA: ULT. ALT:")).at(100),
            v("DATA_ED")});
    f.line({caption(t("NOME:")), v("NOME_ALUNO")});
    f.line({caption(t("DN:")), v("DATA_NASC"), caption(t("SITUAÇÃO:")).at(100), v("STATUS")});
    // Captions take fixed stops, 70 and 130 here, so the TEL: captions at 130 below form one
    // column with RECEBE B.F:.
    f.line({caption(t("CPF:")), v("CPF"), caption(t("NIS:")).at(70), v("NIS_ALUNO"), caption(t("RECEBE B.F:")).at(130),
            v("RECEBE_S_N")});
    f.line({caption(t("MAE:")), v("RESPONSAVEL_1"), caption(t("TEL:")).at(130), v("CONTATO_1")});
    f.line({caption(t("PAI:")), v("RESPONSAVEL_2"), caption(t("TEL:")).at(130), v("CONTATO_2")});
    f.line({caption(t("ENDEREÇO:")), v("ENDERECO")});
    f.line({caption(t("Bairro:")), v("BAIRRO")});
    f.line({caption(t("ESCOLA:")), v("NOME_ESCOLAS")});
    f.line({caption(t("SERIE:")), v("NOMES_SERIES")});
    f.line({caption(t("TURNO:")), v("NOMES_TURNOS")}).space(3);
    f.line({caption(t("OBSERVAÇÃO"))});
    f.box(v("OBS"), 45).space(12);
    f.dateLine(110).space(16).signatureBlock(presidente());
}

} // namespace

// Each single-record declaration pairs the object name and the title with its layout function; {}
// keeps the default options.
const Declaration TRelEncaminhamento =
    singleRecord(QStringLiteral("TRelEncaminhamento"), QStringLiteral("ENCAMINHAMENTO PARA MATRICULA"), {},
                 encaminhamento);
const Declaration TRelDeclaracaoVaga =
    singleRecord(QStringLiteral("TRelDeclaracaoVaga"), QStringLiteral("DECLARACAO SEM VAGA"), {}, declaracaoSemVaga);
const Declaration TRelComprovanteCadastro =
    singleRecord(QStringLiteral("TRelComprovanteCadastro"), QStringLiteral("COMPROVANTE DE CADASTRO"),
                 {.letterhead = LetterheadForm::Banner}, comprovanteCadastro);
const Declaration TRelProcuraVaga =
    singleRecord(QStringLiteral("TRelProcuraVaga"), QStringLiteral("LISTA DE ESPERA"), {}, procuraVaga);
const Declaration TFormReEncaminhamentoFicha =
    singleRecord(QStringLiteral("TFormReEncaminhamentoFicha"), QStringLiteral("FICHA DE CADASTRO"), {},
                 fichaEncaminhamento);

// The six widths sum to 78 + 82 + 40 + 24 + 32 + 21 = 277, so widening one column means narrowing
// another.
const Declaration TRelPesquisaEncaminhamento =
    listing(QStringLiteral("TRelPesquisaEncaminhamento"), QStringLiteral("RELATORIO GERAL"), aluno,
            // Widths in millimetres; together they fill the landscape page between the margins.
            {{QStringLiteral("Escola"), QStringLiteral("NOME_ESCOLAS"), 78},
             {QStringLiteral("Nome"), QStringLiteral("NOME_ALUNO"), 82},
             {QStringLiteral("Serie"), QStringLiteral("NOMES_SERIES"), 40},
             {QStringLiteral("Turno"), QStringLiteral("NOMES_TURNOS"), 24},
             {QStringLiteral("Contato"), QStringLiteral("CONTATO_1"), 32},
             {QStringLiteral("DN"), QStringLiteral("DATA_NASC"), 21}},
            {.banner = letterhead::BannerSize::Large,
             .captionSize = 9,
             .captionStyle = FontStyle::Bold,
             .captionBackground = kCinzaClaro,
             .valueSize = 7,
             .detailFrame = FrameAll,
             .pageDate = false});

Document *criarFichaEncaminhamento()
{
    return createAtStart(TFormReEncaminhamentoFicha);
}

Document *abrirDocumentoEncaminhamento(QWidget *caller, const QString &entrada)
{
    // The sheet is matched first and shown through showCreatedAtStart, not opened as kept and
    // prepared like the other four entries.
    if (entrada == QLatin1String("Ficha de Encaminhamento")) {
        Document *ficha = criarFichaEncaminhamento();
        showCreatedAtStart(*ficha, caller);
        return ficha;
    }
    // Static, so the caption table is built once, on the first call; captions must match exactly,
    // case included.
    static const QHash<QString, const Declaration *> porEntrada{
        {QStringLiteral("Declaracao Sem vaga"), &TRelDeclaracaoVaga},
        {QStringLiteral("Lista de Espera"), &TRelProcuraVaga},
        {QStringLiteral("Comprovante de Cadastro"), &TRelComprovanteCadastro},
        {QStringLiteral("Encaminhamento Completo"), &TRelEncaminhamento},
    };
    const Declaration *declaracao = porEntrada.value(entrada);
    // An unknown caption finds null in the table, and the function returns null without opening
    // anything.
    return declaracao ? openKeptPrepared(caller, *declaracao) : nullptr;
}

Document *abrirRelPesquisaEncaminhamento(QWidget *caller)
{
    // A fresh modal listing on each call, unlike the kept one-page papers.
    return openFreshModal(caller, TRelPesquisaEncaminhamento);
}

} // namespace reports
