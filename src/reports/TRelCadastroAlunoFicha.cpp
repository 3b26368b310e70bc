/*
 * Defines the registration card as a single-record document with the short letterhead, its body
 * written by cadastroAlunoFicha from the current row of DM->cds_cad_escolar_anual. Each line pairs
 * a caption with a value; pieces sharing a line are placed at fixed millimetre positions so they
 * align across lines. abrirRelCadastroAlunoFicha opens it through openFreshModal.
 */
#include "reports/TRelCadastroAlunoFicha.h"

#include "app/TDM.h"
#include "reports/ReportOpeners.h"
#include "reports/SingleRecordLayout.h"

namespace reports {

namespace {

// Where the second piece of a shared line starts, in millimetres from the band's left.
constexpr double kTelefone = 125;

void cadastroAlunoFicha(Flow &f)
{
    // When DM does not exist ds is null, and every value piece is built with that null dataset.
    data::TableDataset *ds = DM ? DM->cds_cad_escolar_anual : nullptr;
    auto v = [ds](const char *campo) { return value(ds, QString::fromLatin1(campo)); };
    auto c = [](const char *texto) { return caption(QString::fromUtf8(texto)); };

    f.size(12).space(2);
    f.centred(strong(QStringLiteral("FICHA DE CADASTRO")).pt(16));
    f.space(6);
    // The date caption is placed at 45 mm and DN at kTelefone, so each preceding value's room ends
    // 1.5 mm before the next placed caption.
    f.line({c("CODIGO:"), v("CODIGO"), c("DATA CADASTRO:").at(45), v("DATA_ATENDIMENTO"),
            c("DN:").at(kTelefone), v("DATA_NASC")});
    f.space(2);
    // The 16 pt name makes this line lineHeight(16) = 8 mm tall.
    f.line({c("NOME:"), v("NOME_ALUNO").pt(16)});
    f.space(2);
    f.line({c("ENDEREÇO:"), v("ENDERECO")});
    f.space(2);
    f.line({c("BAIRRO:"), v("BAIRRO")});
    f.space(2);
    f.line({c("MAE:"), v("RESPONSAVEL_1"), c("TEL:").at(kTelefone), v("CONTATO_1")});
    f.space(2);
    f.line({c("PAI:"), v("RESPONSAVEL_2"), c("TEL:").at(kTelefone), v("CONTATO_2")});
    f.space(2);
    f.line({c("CPF:"), v("CPF")});
    f.space(2);
    f.line({c("NIS:"), v("NIS_ALUNO")});
    f.space(2);
    f.line({c("SUS:"), v("NUM_SUS")});
    f.space(2);
    f.line({c("DEFICIENCIA?:"), v("DEFICIENCIA")});
    // The date is set 100 mm from the left, then 16 mm lower a centred 61-underscore signature
    // line.
    f.space(14).dateLine(100).space(16).signatureLine(61);
    // Pushes the closing notice to 195 mm, 25 mm above the band's nominal 220 mm, unless the body
    // already passed it.
    f.moveTo(kSingleRecordBody - 25);
    f.centred(strong(QStringLiteral("Sem Validade, somente comprovante de cadastro")).pt(18));
}

} // namespace

const Declaration TRelCadastroAlunoFicha =
    singleRecord(QStringLiteral("TRelCadastroAlunoFicha"), QStringLiteral("FICHA DE CADASTRO"),
                 {.letterhead = LetterheadForm::Short}, cadastroAlunoFicha);

Document *abrirRelCadastroAlunoFicha(QWidget *caller)
{
    return openFreshModal(caller, TRelCadastroAlunoFicha);
}

} // namespace reports
