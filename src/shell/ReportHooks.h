#pragma once
// Connects the screens' print buttons to their documents, and their search buttons to the kept
// search windows; start-up calls it once, after the data module exists.
namespace reports {

void ligaTelas();

} // namespace reports
