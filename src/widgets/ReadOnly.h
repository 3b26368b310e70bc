#pragma once
// Values the clerk reads but may not change right now (a record in the browse state) are shown
// read-only, not disabled: a disabled control is drawn grey on grey and cannot be read or
// copied. Text fields take their own read-only mode; lists, check boxes and radio buttons keep
// their looks and ignore the mouse, the wheel and the keys that would change them. Controls
// that are actions rather than values (buttons, grids of steps) are disabled as before.
class QWidget;

namespace widgets {

// Makes `w` read-only (true) or editable again (false).
void setReadOnlyView(QWidget *w, bool readOnly);
// True while `w` is read-only through setReadOnlyView or its own read-only mode.
bool isReadOnlyView(const QWidget *w);

} // namespace widgets
