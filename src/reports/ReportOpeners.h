#pragma once
// The three ways a screen opens a document, each keyed by the document's name: its shared
// reference is Document::shared(name), a QPointer that empties itself when the object dies.
#include "reports/Document.h"
#include "reports/ReportSeams.h"

class QWidget;

namespace reports {

// Fresh and modal: a new object owned by the calling screen (by the application when there is
// none), stored in the shared reference, prepared and previewed over the caller while every other
// window waits. The object lives until its owner is destroyed; its pages go when the preview
// closes.
Document *openFreshModal(QWidget *caller, const Declaration &declaration);

// Kept and prepared: created once, owned by the application, and reused by later requests; the
// pages are generated anew each time. The preview belongs to the calling window, so it takes
// input even when that window runs modally, and leaves the other windows usable; the call
// returns when the preview closes.
Document *openKeptPrepared(QWidget *caller, const Declaration &declaration);

// Created at start: the application makes the object while starting and keeps it for the run.
Document *createAtStart(const Declaration &declaration);

// What screens do with an object created at start: prepare it and ask for the preview.
void showCreatedAtStart(Report &report, QWidget *caller = nullptr);

} // namespace reports
