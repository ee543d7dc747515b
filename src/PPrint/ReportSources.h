#pragma once
// The source names under which several files of the print layer report.

inline constexpr const char* kPrintBaseSource = "PPrint/PrintBase";
inline constexpr const char* kPrintPDFSource = "PPrint/PrintPDF";
inline constexpr const char* kPrintRTFSource = "PPrint/PrintRTF";
