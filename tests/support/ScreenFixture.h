#pragma once
// What the screen tests share: a throw-away database with the data module over it as the running
// program's DM, the installation data of the source tree in force, and recorded messages.
#include "TestDatabase.h"
#include "app/Installation.h"
#include "app/TDM.h"
#include "fb/Fb.h"
#include "fb/FbValue.h"
#include "seams/Messages.h"

#include <QDate>
#include <memory>

// The installation data of the source tree, in force while the object lives.
class TestInstallation {
public:
    TestInstallation()
    {
        if (!data_.load(QStringLiteral(MIRABELTA_SOURCE_DIR "/installation/installation.json")))
            qFatal("%s", qPrintable(data_.errorString()));
        scoped_ = std::make_unique<app::ScopedInstallation>(data_);
    }
    const app::InstallationData &data() const { return data_; }

private:
    app::InstallationData data_;
    std::unique_ptr<app::ScopedInstallation> scoped_;
};

struct ScreenFixture {
    TestDatabase db;
    std::unique_ptr<TDM> dm;
    TestInstallation installation;
    seams::RecordingMessages messages;
    seams::ScopedMessages messagesGuard{&messages};

    ScreenFixture() : dm(std::make_unique<TDM>(db.connectAgain())) { DM = dm.get(); }
    ~ScreenFixture() { DM = nullptr; }
    ScreenFixture(const ScreenFixture &) = delete;
    ScreenFixture &operator=(const ScreenFixture &) = delete;

    // Parameters for rows written straight into a table: a null text or date stores NULL.
    static fb::Value text(const QString &s) { return s.isNull() ? fb::Value() : fb::Value(s); }
    static fb::Value date(const QDate &d) { return d.isValid() ? fb::Value(d) : fb::Value(); }

    // Logs ANA in at `nivel`: the login dataset open on her row, as after the login window.
    void login(int nivel = 10)
    {
        db.attachment().executeOnce(QStringLiteral("insert into ACESSO (ID_SENHA, NOME, USUARIO, SENHA, NIVEL) "
                                                   "values (1, 'ANA', 'ANA', 'S', ?)"),
                                    {fb::Value(qint64(nivel))});
        dm->CDSlogin->setParam(QStringLiteral("nome"), fb::Value(QStringLiteral("ANA")));
        dm->CDSlogin->setParam(QStringLiteral("senha"), fb::Value(QStringLiteral("S")));
        dm->CDSlogin->open();
    }

    // What the server holds: the first value of `sql`, "<null>" for none.
    QString servidor(const QString &sql)
    {
        fb::Transaction tra(db.attachment(), fb::TransactionOptions::readCommittedReadOnly());
        QString out = QStringLiteral("<null>");
        {
            fb::Statement st(tra, sql);
            auto rs = st.openCursor();
            if (rs->next() && !rs->value(0).isNull())
                out = rs->value(0).toString();
        }
        tra.commit();
        return out;
    }
};
