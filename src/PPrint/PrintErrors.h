/*
 * Negative failure codes from -5001 to -5017, skipping -5010, -5011 and -5013; -5018 for a wrong
 * code page is declared with the charset functions.
 */
#pragma once
// Error codes of the report writers.

namespace velkora::pprint {

constexpr int kErrNoMemory = -5001;
constexpr int kErrEmptyTabTable = -5002;
constexpr int kErrTabsNotAscending = -5003;
constexpr int kErrFontNotCreated = -5004;
constexpr int kErrWrongFont = -5005;
constexpr int kErrNoFont = -5006;
constexpr int kErrWithinDrawing = -5007;
constexpr int kErrOutsideDrawing = -5008;
constexpr int kErrImage = -5009;
constexpr int kErrWrite = -5012;
constexpr int kErrWrongTab = -5014;
constexpr int kErrVerticalText = -5015;
constexpr int kErrWrongLineCount = -5016;
constexpr int kErrSettingsStackEmpty = -5017;

} // namespace velkora::pprint
