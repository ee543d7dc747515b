#pragma once
// The source name under which the dialog layout files report.

inline constexpr const char* kPDynDlgSource = "PLib/PDynDlg";
