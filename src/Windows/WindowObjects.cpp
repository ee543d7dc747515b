/*
 * Keeps windows and menus in one static handle table per type, turning table numbers into HWND and
 * HMENU handles by casting and back again. addWindow and addMenu move an object into its table and
 * write the new handle into its self field. findWindow and findMenu map a handle back to the table
 * number. The file also holds the ANSI code page used by the 8-bit conversions and by the char
 * overload of copyText, along with the bounded message journal.
 */
#include "Windows/WindowObjects.h"

#include "Platform/CodePage.h"
#include "Platform/HandleTable.h"

#include <algorithm>
#include <cwctype>
#include <memory>

namespace velkora::win {
namespace {

// One table per object type, built on first use and shared by every caller of that type.
template <typename T> platform::HandleTable<T>& table() {
    static platform::HandleTable<T> objects;
    return objects;
}

// Handles are table numbers cast to pointers, so a value above INT32_MAX cannot be one and is
// mapped to number 0.
template <typename Handle> int32_t number(Handle handle) {
    const auto value = reinterpret_cast<uintptr_t>(handle);
    return value <= INT32_MAX ? static_cast<int32_t>(value) : 0;
}

// Inverse of number: table number 0 becomes a null handle.
template <typename Handle> Handle handleOf(int32_t number) {
    return reinterpret_cast<Handle>(static_cast<uintptr_t>(number));
}

// Changed only through SetAnsiCodePage, and only to pages that platform::isSupportedCodePage
// accepts.
int ansiCodePage = 1252;
std::vector<SentMessage> journal;

// Copies at most size-1 characters and always writes the terminator. For example, "hello" into
// size 4 copies "hel" and returns 3. A null buffer or a size of zero or less writes nothing.
template <typename Ch> int copyChars(std::basic_string_view<Ch> text, Ch* out, int size) {
    if (!out || size <= 0) return 0;
    const int length = std::min(static_cast<int>(text.size()), size - 1);
    std::copy_n(text.data(), length, out);
    out[length] = 0;
    return length;
}

} // namespace

Window* findWindow(HWND window) {
    return table<Window>().get(number(window));
}

Menu* findMenu(HMENU menu) {
    return table<Menu>().get(number(menu));
}

HWND addWindow(Window window) {
    auto object = std::make_unique<Window>(std::move(window));
    Window* stored = object.get();
    const HWND handle = handleOf<HWND>(table<Window>().add(std::move(object)));
    // self is written only when the table gave a nonzero number; a null handle is returned
    // unchanged to the caller.
    if (handle) stored->self = handle;
    return handle;
}

HMENU addMenu(Menu menu) {
    auto object = std::make_unique<Menu>(std::move(menu));
    Menu* stored = object.get();
    const HMENU handle = handleOf<HMENU>(table<Menu>().add(std::move(object)));
    if (handle) stored->self = handle;
    return handle;
}

void removeWindow(HWND window) {
    table<Window>().remove(number(window));
}

void removeMenu(HMENU menu) {
    table<Menu>().remove(number(menu));
}

int SetAnsiCodePage(int codePage) {
    const int previous = ansiCodePage;
    // An unsupported page leaves the setting as it was, but the previous page is still returned,
    // so the result alone does not show whether the change took.
    if (platform::isSupportedCodePage(codePage)) ansiCodePage = codePage;
    return previous;
}

int GetAnsiCodePage() {
    return ansiCodePage;
}

std::wstring fromAnsi(const char* text) {
    return text ? platform::toWide(text, ansiCodePage) : std::wstring();
}

std::string toAnsi(std::wstring_view text) {
    return platform::fromWide(text, ansiCodePage);
}

int copyText(std::wstring_view text, wchar_t* out, int size) {
    return copyChars(text, out, size);
}

int copyText(std::wstring_view text, char* out, int size) {
    // fitLength gives the longest prefix the code page allows within size-1 bytes, and copyChars
    // then copies that prefix and terminates it.
    const std::string bytes = toAnsi(text);
    if (!out || size <= 0) return 0;
    const size_t fit = platform::fitLength(bytes, ansiCodePage, static_cast<size_t>(size - 1));
    return copyChars(std::string_view(bytes).substr(0, fit), out, size);
}

// Lengths must match first. Characters are then compared after std::towupper, whose result for
// non-ASCII characters depends on the current C locale.
bool sameName(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(static_cast<wint_t>(x)) ==
                      std::towupper(static_cast<wint_t>(y));
           });
}

void journalMessage(HWND window, unsigned message, WPARAM wParam, LPARAM lParam,
                    std::wstring text) {
    // When full, the oldest kJournalSize/2 entries (5000 of 10000) go in one erase, so the shift
    // is paid once per 5000 new messages rather than on every message.
    if (journal.size() >= kJournalSize)
        journal.erase(journal.begin(), journal.begin() + kJournalSize / 2);
    journal.push_back({window, message, wParam, lParam, std::move(text)});
}

const std::vector<SentMessage>& MessageJournal() {
    return journal;
}

void ClearMessageJournal() {
    journal.clear();
}

} // namespace velkora::win
