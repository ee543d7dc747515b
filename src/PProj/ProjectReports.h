#pragma once
// The failure reports that several Proj_ modules share. Each reports from
// `source`, names `function` exactly as given, and returns its code.
#include <string>

namespace velkora::proj {

// "name()" for the reports that name a function given without parentheses.
std::string withParentheses(const char* function);

int noDatabase(const char* source, const char* function, int hPrj);
int noCurrentPage(const char* source, const char* function);
int pageNotFound(const char* source, const char* function, int hPage);
int wrongPart(const char* source, const char* function, int hPart);
int partNotFound(const char* source, const char* function, int hPart);
int cannotCreateRecord(const char* source, const char* function);
int cannotSaveRecord(const char* source, const char* function);
int nullList(const char* source, const char* function);

} // namespace velkora::proj
