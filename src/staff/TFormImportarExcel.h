#pragma once
// The payroll as loaded: the lines of FOLHA with a search by the servant's name and one by the job
// title.
#include "records/RecordWindow.h"

class QLineEdit;
class TDM;

namespace records {
class RecordController;
}

class TFormImportarExcel : public records::RecordWindow {
    Q_OBJECT
public:
    explicit TFormImportarExcel(QWidget *parent = nullptr);
    TFormImportarExcel(TDM &dm, QWidget *parent = nullptr);
    ~TFormImportarExcel() override;

    records::RecordController *controller() const { return c_; }

private:
    void pesquisaCargo(const QString &texto);

    records::RecordController *c_;
    QLineEdit *cargo_;
};
