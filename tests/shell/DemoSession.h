#pragma once
// The demo database in a throw-away file, its data module as the running program's DM, the
// installation data of the source tree, a station log in a temporary folder, the demo's clock,
// the given answers to every question, a recording shell, preview and echo page, and logged in
// at level 10 as after the login window.
#include "DemoDatabase.h"
#include "TestDatabase.h"
#include "app/Installation.h"
#include "app/TDM.h"
#include "reports/ReportSeams.h"
#include "seams/Clock.h"
#include "seams/Http.h"
#include "seams/Messages.h"
#include "seams/Shell.h"
#include "shell/Navigation.h"
#include "shell/Terminate.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class EcoFixo : public seams::HttpSeam {
public:
    seams::HttpReply get(const QString &, int) override
    {
        seams::HttpReply r;
        r.ok = true;
        r.status = 200;
        r.body = "203.0.113.9\n";
        return r;
    }
};

struct DemoSession {
    QTemporaryDir dir;
    app::InstallationData inst;
    std::unique_ptr<app::ScopedInstallation> instGuard;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<seams::FixedClock> clock;
    seams::ScopedMessages respostasGuard;
    seams::RecordingShell shell;
    seams::ScopedShell shellGuard{&shell};
    EcoFixo http;
    seams::ScopedHttp httpGuard{&http};
    reports::RecordingPreview previa;
    reports::ScopedPreview previaGuard{&previa};
    app::ScopedTerminate terminate{[] {}};
    std::unique_ptr<TDM> dm;

    explicit DemoSession(seams::MessageSeam *respostas) : respostasGuard(respostas)
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        qputenv("MIRABELTA_STATION_LOG", dir.filePath("MeuLog.log").toUtf8());
        if (!inst.load(QStringLiteral(MIRABELTA_SOURCE_DIR "/installation/installation.json")))
            qFatal("installation data: %s", qPrintable(inst.errorString()));
        instGuard = std::make_unique<app::ScopedInstallation>(inst);
        db = std::make_unique<TestDatabase>();
        demo::DemoDatabase(db->attachment(), inst).build();
        clock = std::make_unique<seams::FixedClock>(QDateTime(demo::DemoDatabase::today(), QTime(10, 0)));
        dm = std::make_unique<TDM>(db->connectAgain());
        DM = dm.get();
        dm->CDSlogin->setParam(QStringLiteral("nome"), fb::Value(QStringLiteral("ADMIN")));
        dm->CDSlogin->setParam(QStringLiteral("senha"), fb::Value(demo::DemoDatabase::demoPassword()));
        dm->CDSlogin->open();
        if (dm->CDSlogin->asInteger(QStringLiteral("NIVEL")) != 10)
            qFatal("the demo's ADMIN is not level 10");
    }
    ~DemoSession()
    {
        app::Navigation::liberarReutilizadas();
        dm.reset();
        DM = nullptr;
    }
    DemoSession(const DemoSession &) = delete;
    DemoSession &operator=(const DemoSession &) = delete;
};
