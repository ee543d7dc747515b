// Text handles: the table of open text tables and the handle look-up that
// every TextAPI function starts with.
#include "PLib/Report.h"
#include "PText/PText.h"
#include "Platform/HandleTable.h"
#include "velkora/PMemoryTrack.h"

namespace velkora::text {
namespace {

constexpr const char* kSource = "PText/TxFile";

platform::HandleTable<PText>& textTables() {
    static platform::HandleTable<PText> tables;
    return tables;
}

} // namespace

void* PText::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return MT_Alloc(static_cast<unsigned>(size), nullptr, 0);
}

void PText::operator delete(void* block) noexcept {
    MT_Free(block, nullptr, 0);
}

void PText::operator delete(void* block, const std::nothrow_t&) noexcept {
    MT_Free(block, nullptr, 0);
}

int addPText(std::unique_ptr<PText> text) {
    return textTables().add(std::move(text));
}

PText* GetPTextPtr(int hText) {
    if (hText == 0) {
        VK_FAIL(0, kSource, "PText: GetPTextPtr Illegal file handle (%d)", hText);
        return nullptr;
    }
    PText* text = textTables().get(hText);
    if (!text || text->tag != kPTextTag) {
        VK_FAIL(0, kSource, "PText: GetPTextPtr Illegal file handle (%d) tag=%d", hText,
                text ? static_cast<int>(text->tag) : 0);
        return nullptr;
    }
    return text;
}

bool removePText(int hText) {
    return textTables().remove(hText);
}

} // namespace velkora::text
