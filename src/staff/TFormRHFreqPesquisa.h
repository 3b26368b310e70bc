#pragma once
// The attendance search: prints the current sheet as the attendance screen does, and closes.
#include <QDialog>

class TFormRHFreqPesquisa : public QDialog {
    Q_OBJECT
public:
    explicit TFormRHFreqPesquisa(QWidget *parent = nullptr);

    void imprimirClick();
    void sairClick();
};
