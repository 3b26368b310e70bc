#pragma once
// Turns what is typed or pasted to upper case, as the registers store their texts.
#include <QValidator>

namespace widgets {

class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace widgets
