/*
 * Lays out a follow-up sheet on a Flow. It prints a centred 16 pt title, then caption and value
 * lines read from DM->cds_equipe_tec, a TERMO line read from DM->cdspresidente, and a boxed QUEIXA
 * value. It ends with a date line and the signature block. Two declarations run this same script
 * and differ only in their options.
 */
#pragma once
// A one-pupil follow-up sheet declared on the single-record builder, and its blank form from the
// same script: the example of what a document declaration is.
#include "app/TDM.h"
#include "reports/SingleRecordLayout.h"

namespace fixture {

using namespace reports;

inline void fichaAcompanhamento(Flow &f)
{
    // DM is dereferenced here, so it must be set before the script runs.
    data::TableDataset *ds = DM->cds_equipe_tec;
    f.centred(strong(QStringLiteral("FICHA DE ACOMPANHAMENTO")).pt(16)).space(3);
    f.line({caption(QStringLiteral("ALUNO:")), value(ds, QStringLiteral("ALUNO")).blankLine(51)});
    f.line({caption(QStringLiteral("DN:")),
            value(ds, QStringLiteral("DN")).blankAs(QStringLiteral("____/____/_______")),
            caption(QStringLiteral("SERIE:")).at(70), value(ds, QStringLiteral("SERIE"))});
    f.line({caption(QStringLiteral("RESPONSAVEL:")), value(ds, QStringLiteral("RESPONSAVEL")).blankLine(51),
            caption(QStringLiteral("TEL:")), value(ds, QStringLiteral("CONTATO"))});
    // TERMO reads the president dataset's current row, not ds.
    f.line(
        {caption(QStringLiteral("TERMO:")), value(DM->cdspresidente, QStringLiteral("DATA_VIGENTE")).kept()});
    f.line({caption(QStringLiteral("QUEIXA"))});
    f.box(value(ds, QStringLiteral("QUEIXA")).regular().blankAs({}), 50);
    f.space(8).dateLine(110).space(12).signatureBlock(DM->cdspresidente);
}

inline const Declaration TRelFichaAcompanhamento =
    singleRecord(QStringLiteral("TRelFichaAcompanhamento"), QStringLiteral("FICHA DE ACOMPANHAMENTO"), {},
                 fichaAcompanhamento);

// Same name and script as above, but with the full letterhead and blankForm set.
inline const Declaration TRelFichaAcompanhamentoBranco =
    singleRecord(QStringLiteral("TRelFichaAcompanhamentoBranco"), QStringLiteral("FICHA DE ACOMPANHAMENTO"),
                 {.letterhead = LetterheadForm::Full, .blankForm = true}, fichaAcompanhamento);

} // namespace fixture
