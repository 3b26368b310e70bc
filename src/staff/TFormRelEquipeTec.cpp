#include "staff/TFormRelEquipeTec.h"

#include "app/TDM.h"
#include "reports/ReportOpeners.h"
#include "reports/SingleRecordLayout.h"

namespace staff {

namespace {

using namespace reports;

constexpr int kAssinatura = 38; // underscores of each signature line

void ficha(Flow &f)
{
    data::TableDataset *ds = DM ? DM->cds_equipe_tec : nullptr;
    auto valor = [ds](const char *campo) { return value(ds, QString::fromLatin1(campo)); };
    const double meio = f.width() / 2 + 10; // the second piece of a two-field line
    f.centred(strong(QStringLiteral("FICHA DE ACOMPANHAMENTO INICIAL")).pt(16)).space(4);
    f.line({caption(QStringLiteral("ESCOLA:")), valor("ESCOLA")}).space(1);
    f.line({caption(QStringLiteral("NOME:")), valor("ALUNO"), caption(QStringLiteral("DN:")).at(meio + 30),
            valor("DN")})
        .space(1);
    f.line({caption(QStringLiteral("MAE:")), valor("RESPONSAVEL"),
            caption(QStringLiteral("TEL:")).at(meio + 30), valor("CONTATO")})
        .space(1);
    f.line({caption(QStringLiteral("DATA ATENDIMENTO:")), valor("DATA_ATD")}).space(1);
    f.line({caption(QStringLiteral("SERIE:")), valor("SERIE"), caption(QStringLiteral("TURNO:")).at(meio),
            valor("TURNO")})
        .space(1);
    f.line({caption(QStringLiteral("PROFESSOR:")), valor("PROFESSOR"),
            caption(QStringLiteral("SUPERVIDOR:")).at(meio), valor("SUPERVISOR")})
        .space(3);
    // Each long text in its box, broken at blanks; a long one is printed smaller, and one that
    // still does not fit makes its box taller: the sheet prints the whole record.
    const auto longo = [&](const QString &titulo, const char *campo) {
        f.line({caption(titulo)});
        f.fittedBox(valor(campo), kAlturaTextoLongo, kMenorTextoLongo).space(2);
    };
    longo(QStringLiteral("QUEIXA"), "QUEIXA");
    longo(QString::fromUtf8("OBSERVALÇAO"), "OBS");
    longo(QStringLiteral("ENCAMINHAMENTO"), "ENCAMINHAMENTO");
    f.space(6).dateLine(f.width() - 60).space(16);
    // Two signature lines side by side, their captions centred under them; the third below, centred.
    const double coluna = f.width() / 2;
    f.line({underscores(kAssinatura).at(0).wide(coluna).aligned(Qt::AlignHCenter),
            underscores(kAssinatura).at(coluna).wide(coluna).aligned(Qt::AlignHCenter)});
    f.line({caption(QStringLiteral("PSICOPEDAGOGO(A)")).at(0).wide(coluna).aligned(Qt::AlignHCenter),
            caption(QStringLiteral("ASSISTENTE SOCIAL")).at(coluna).wide(coluna).aligned(Qt::AlignHCenter)});
    f.space(16);
    f.centred(underscores(kAssinatura));
    f.centred(caption(QStringLiteral("COORDENADOR/SUPERVISOR DAVURUR")));
}

} // namespace

const Declaration TFormRelEquipeTec =
    singleRecord(QStringLiteral("TFormRelEquipeTec"), QStringLiteral("FICHA DE ACOMPANHAMENTO INICIAL"),
                 {.letterhead = LetterheadForm::Short}, ficha);

Document *abrirRelEquipeTec(QWidget *caller)
{
    Document *ficha = createAtStart(TFormRelEquipeTec);
    showCreatedAtStart(*ficha, caller);
    return ficha;
}

} // namespace staff
