#pragma once
// The object behind a text handle: one open text table, its settings and its
// result rings. Objects live in tracked memory and are named by
// generation-checked handles (TxFile.cpp).
#include "PText/TextCache.h"
#include "ServiceLib/QBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace velkora::text {

inline constexpr uint32_t kPTextTag = 0x54585450; // 'PTXT'
inline constexpr int kRingSlots = 10;
inline constexpr int kSlotChars = 1024;
inline constexpr std::size_t kMaxPath = 260;
inline constexpr int16_t kStartLanguage = 1512;
inline constexpr const char* kTextClass = "A0";

struct PText {
    uint32_t tag = kPTextTag;
    QBHANDLE definition = -1; // the dictionary
    QBHANDLE file = -1;       // the table's record file, opened only to change it
    QBHANDLE memory = -1;     // every record of the table, answering the look-ups
    TextCache cache;          // the translations of `memory`, ready to hand out
    std::string definitionPath;
    std::string textFilePath;
    uint16_t language = kStartLanguage;
    uint16_t printerLanguage = kStartLanguage;
    uint16_t defaultLanguage = kStartLanguage;
    int32_t missingMode = 0;   // mode 0
    int32_t fallbackMode = 0;  // mode 1
    int32_t ampersandMode = 0; // mode 2
    int32_t numberMode = 0;    // mode 4
    int ringIndex = 0;
    char ring[kRingSlots][kSlotChars] = {};
    int wideRingIndex = 0;
    wchar_t wideRing[kRingSlots][kSlotChars] = {};
    char missing[kSlotChars] = {};
    wchar_t wideMissing[kSlotChars] = {};

    PText() = default;
    ~PText();
    PText(const PText&) = delete;
    PText& operator=(const PText&) = delete;

    // Tracked memory; the only way to make one is new (std::nothrow).
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;
};

// Adds an object to the handle table: its handle, or 0 when the table is full.
int addPText(std::unique_ptr<PText> text);
// The live object behind a handle, or null after a report naming the handle.
PText* GetPTextPtr(int hText);
// Destroys the object behind a handle; false for an unknown handle.
bool removePText(int hText);

} // namespace velkora::text
