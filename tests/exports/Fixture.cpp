/*
 * Gives the fixture's exported and unexported symbols fixed, checkable results: exportedFunction
 * returns twice its argument through unexportedFunction, the class members return 1, 2 and 3, and
 * countWords counts distinct words.
 */
#include "fixture/Fixture.h"

#include <sstream>

int exportedFunction(int value) {
    return value + unexportedFunction(value);
}
int unexportedFunction(int value) {
    return value;
}
int exportedCounter = 0;

// Exported, but no public header declares it.
FIXTURE_API int undeclaredFunction() {
    return 4;
}

namespace fixture {

ExportedClass::~ExportedClass() = default;
int ExportedClass::member() const {
    return 1;
}
int HiddenClass::member() const {
    return 2;
}
int HiddenClass::exportedMember() const {
    return 3;
}

int countWords(const std::string& text) {
    std::map<std::string, int> words;
    std::istringstream in(text);
    // Repeated words only raise a count, so "a b a" gives 2.
    for (std::string word; in >> word;)
        ++words[word];
    return static_cast<int>(words.size());
}

} // namespace fixture
