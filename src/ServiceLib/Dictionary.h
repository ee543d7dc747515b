#pragma once
// Data dictionaries (DDQ files): the description that every record database
// is opened with. A dictionary is a small text file, one statement a line,
// "#" starting a comment:
//
//   dictionary VelkoraProject   name; files made with it carry this name
//   id dword                    32-bit integer keys (ID type -4), or
//   id text 24                  fixed-length text keys of 24 bytes, padded
//                               with blanks (1 to 1023 bytes)
//   class 3                     class-ID length, 1 to 3 characters
//   scope 0                     object-ID scope: 0 = an ID names one record
//                               whatever its class; 1 = IDs are unique only
//                               within a class
//   every 100-199 int16         attributes whose number modulo 1000 lies in
//                               the range hold elements of this type
//   att 1651 bytes 8            attribute 1651 (or a range "1600-1649")
//                               holds 8-byte blocks; `att` lines win over
//                               `every` lines
//
// Element types: int8, int16, int32, float, double, text (one 8-bit
// character an element, stored without terminator) and "bytes N" (an opaque
// block of N bytes, 1 to 32767). Attribute numbers run from 0 to 32767; an
// attribute the dictionary does not declare cannot be stored.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkora::qbase {

enum class ElementType : uint8_t { None, Int8, Int16, Int32, Float, Double, Text, Block };

struct ElementSpec {
    ElementType type = ElementType::None;
    uint16_t size = 0; // bytes per element; 0 for an undeclared attribute
};

// The name of a type as the dictionary writes it ("int16", "bytes 12").
std::string elementTypeName(const ElementSpec& elementSpec);

class Dictionary {
public:
    static constexpr int16_t kIdTypeDword = -4;
    static constexpr int16_t kIdTypeText = 1;
    static constexpr int kMaxAttribute = 32767;
    static constexpr int kMaxClassLength = 3;
    static constexpr int kMaxTextIdLength = 1023;

    // Reads a dictionary from its text; on failure returns null and sets
    // `error` to a one-line description naming the line.
    static std::shared_ptr<const Dictionary> parse(const std::string& text, std::string& error);

    // Reads a dictionary file; on failure returns null and sets `error`.
    static std::shared_ptr<const Dictionary> load(const std::string& path, std::string& error);

    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }
    int16_t idType() const { return idType_; }
    bool textIds() const { return idType_ == kIdTypeText; }
    int16_t idLength() const { return idLength_; } // 4 for 32-bit IDs
    int16_t classLength() const { return classLength_; }
    int16_t scope() const { return scope_; }

    // The element type of an attribute; size 0 if it is not declared.
    ElementSpec element(int attribute) const {
        if (attribute < 0 || attribute > kMaxAttribute) return {};
        return elements_[attribute];
    }

private:
    Dictionary() = default;

    std::string name_;
    std::string source_;
    int16_t idType_ = 0;
    int16_t idLength_ = 0;
    int16_t classLength_ = 0;
    int16_t scope_ = 0;
    std::vector<ElementSpec> elements_;
};

} // namespace velkora::qbase
