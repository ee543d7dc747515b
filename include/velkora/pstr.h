#ifndef VELKORA_PSTR_H
#define VELKORA_PSTR_H
/// @file
/// pstr: one text held as wide characters, converted to and from 8-bit text
/// in a Windows code page, UTF-8, BSTR and string objects. Both buffers come
/// from the tracked allocator. The 8-bit result of a conversion belongs to the
/// object and stays valid until the next conversion, assignment or
/// destruction. Conversions that fail give null and leave the object usable.
#include "velkora/Bstr.h"
#include "velkora/Export.h"

#include <string>

/// A wide text with conversions (see the file's description).
class VELKORA_API pstr {
public:
    /// An empty text.
    pstr() = default;
    /// A copy of the text.
    pstr(const pstr& other);
    /// Copies the text.
    pstr& operator=(const pstr& other);
    ~pstr();

    /// @{
    /// The text converted to wide; an unsupported code page or a null text
    /// gives an empty pstr.
    static pstr fromchar(const char* text, int codePage);
    static pstr fromutf8(const char* text);
    static pstr fromTCHAR(const char* text, int codePage);
    static pstr fromstring(const std::string& text, int codePage);
    static pstr fromwchar_t(const wchar_t* text);
    static pstr fromBSTR(const BSTR& text);
    /// @}

    /// @{
    /// The text in `codePage` ("?" for what it cannot hold); null for an
    /// unsupported code page or when memory runs out.
    char* tochar(int codePage);
    char* toutf8();
    char* toTCHAR(int codePage);
    /// @}
    /// Always UTF-8, whatever code page is given.
    std::string tostring(int codePage);
    /// The wide text ("" when there is none).
    const wchar_t* towchar_t() const;
    /// A new BSTR holding the text, owned by the caller; null when memory runs out.
    BSTR toBSTR() const;

    /// The code page the text came from (0 for wide text).
    int codePage() const { return codePage_; }

private:
    pstr(const wchar_t* text, int codePage);

    /// @{
    /// Room for `capacity` wide characters, keeping as much of the text as fits;
    /// frees the 8-bit buffer. 0 for success, -1 (state unchanged) otherwise.
    int AllocateMemory(unsigned capacity);
    void FreeMemory();
    /// @}

    wchar_t* wide_ = nullptr;
    char* narrow_ = nullptr;
    unsigned wideCapacity_ = 0;
    unsigned narrowCapacity_ = 0;
    int codePage_ = 0;
};

#endif // VELKORA_PSTR_H
