#pragma once
// Groups of a DXF file: two lines each, the group code ("%3d" below 1000) and
// the value formatted by the type DXF gives that code, each line ended by
// CR LF whatever the stream's own line end. Groups collect in a buffer that
// goes to the stream in large blocks.
#include <string>
#include <string_view>

class StorageIO;

namespace velkora::dxf {

struct Point {
    double x = 0;
    double y = 0;
    double z = 0;
};

enum class ValueType { Text, Real, Int16, Int32, Flag, None };

// The value type of a group code; None outside the ranges DXF defines.
ValueType valueType(int code);

// Appends a number as "%f" in the C locale with the trailing zeros removed
// but one digit after the point kept (12.700000 is 12.7, 5.000000 is 5.0).
void appendReal(std::string& out, double value);

class GroupWriter {
public:
    // A writer without a stream writes nothing: it only checks the numbers
    // it is given (see allFinite).
    explicit GroupWriter(StorageIO* stream);

    // A group whose code does not take the value's type is reported and left
    // out.
    void text(int code, std::string_view value);
    void real(int code, double value);
    void integer(int code, int value);
    // The groups base + 10, + 20 and + 30.
    void point(int base, const Point& p);
    // An extrusion direction (210, 220, 230), left out when it is 0,0,1.
    void extrusion(const Point& p);
    // Bytes copied as they stand.
    void raw(std::string_view bytes);

    // Sends what is buffered; false when the stream ever took less than it
    // was given.
    bool flush();
    // Whether every real given so far was a finite number.
    bool allFinite() const { return allFinite_; }

private:
    // Writes the code line unless the value does not fit the code (reported).
    bool starts(int code, bool typeMatches);
    void sendWhenFull();

    StorageIO* stream_;
    std::string buffer_;
    bool failed_ = false;
    bool allFinite_ = true;
};

} // namespace velkora::dxf
