#pragma once
// What the referral and vacancy tests share: the schools and grades of their rows, reaching a
// screen's controls by objectName as the clerk does, and reading what the server holds.
#include "fb/Fb.h"
#include "ScreenControls.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace {

const QString kArco = QStringLiteral("CMEI ARCO-IRIS");
const QString kBarao = QStringLiteral("E.E. BARAO DE VARGEDO");
const QString kMaternal = QStringLiteral("MATERNAL I");
const QString kPeriodo = QString::fromUtf8("1° PERIODO");

// The first value of a query, read by the test's own attachment (what the server holds).
inline fb::Value firstValue(fb::Attachment &att, const QString &sql)
{
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedReadOnly());
    fb::Value out;
    {
        fb::Statement st(tra, sql);
        auto rs = st.openCursor();
        if (rs->next())
            out = rs->value(0);
    }
    tra.commit();
    return out;
}

} // namespace
