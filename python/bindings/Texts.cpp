// Text tables: numbered texts in several languages, looked up in a language
// as Python text (the library widens them from the language's code page).
#include "Bindings.h"
#include "Library.h"
#include "Text.h"

#include "velkora/CodePages.h"
#include "velkora/TextAPI.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace velkora::python {
namespace {

// Size of the buffer for language-ID lists; a larger count from the library is clipped to it.
constexpr int kMaxLanguages = 64;

// Owns a text-library handle, where zero means closed. Copying is deleted so the handle is closed
// exactly once. Every method except close and closed goes through live(), so a closed table raises
// instead of passing zero to the library.
class TextTable {
public:
    TextTable(const std::string& path, const std::string& dictionary) {
        LibraryCall call;
        handle_ = TextAPI_Init(path.c_str(), dictionary.c_str());
        // A zero handle from the library is treated as failure to open.
        if (handle_ == 0) call.fail(ErrorKind::Text, "cannot open the text table " + path);
    }
    ~TextTable() { close(); }
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    // Resetting the handle makes a second close, and the destructor after an explicit close, do
    // nothing.
    void close() {
        if (handle_ == 0) return;
        LibraryCall call;
        TextAPI_Close(handle_);
        handle_ = 0;
    }
    bool closed() const { return handle_ == 0; }

    // Text `number` in `language` (None: the current one); None when the
    // table has no such text.
    std::optional<std::wstring> text(int number, std::optional<int> language) {
        LibraryCall call;
        // value_or evaluates its argument first, so live() runs, and raises on a closed table,
        // even when a language is given.
        const int16_t lng = static_cast<int16_t>(language.value_or(TextAPI_GetLng(live())));
        wchar_t* text = TextAPI_StrLngAllocW(handle_, lng, number);
        // A null pointer from the library means the table has no such text.
        if (!text) return std::nullopt;
        // The text is copied before the library's buffer is released.
        std::wstring result(text);
        TextAPI_StrLngReleaseW(text);
        return result;
    }

    int language() {
        LibraryCall call;
        return TextAPI_GetLng(live());
    }
    void setLanguage(int language) {
        LibraryCall call;
        TextAPI_SetLng(live(), static_cast<int16_t>(language));
    }

    std::vector<int> languages(bool printer) {
        LibraryCall call;
        int16_t ids[kMaxLanguages] = {};
        const int count = printer ? TextAPI_GetPrinterLanguageIDList(live(), ids, kMaxLanguages)
                                  : TextAPI_GetLanguageIDList(live(), ids, kMaxLanguages);
        // std::min keeps the copy inside the 64-entry buffer if the library reports more.
        return std::vector<int>(ids, ids + std::min(count, kMaxLanguages));
    }

    int mode(int which) {
        LibraryCall call;
        return TextAPI_GetMode(live(), which);
    }
    void setMode(int which, int value) {
        LibraryCall call;
        // A negative return means the mode number is unknown.
        if (TextAPI_SetMode(live(), which, value) < 0)
            call.fail(ErrorKind::Text, "unknown text mode " + std::to_string(which));
    }

    void setText(int number, int language, const std::optional<std::string>& text) {
        LibraryCall call;
        const int16_t lng = static_cast<int16_t>(language);
        // New text is encoded into the language's code page first, so text the code page cannot
        // hold raises ValueError before the file changes. An absent text deletes the translation.
        const int rc =
            text ? TextAPI_SetStringValue(live(), lng, number,
                                          encodeText(*text, codePageOfLanguage(language)).c_str())
                 : TextAPI_DeleteStringValue(live(), lng, number);
        // Any nonzero return code is reported as a text error naming the text number.
        if (rc != 0) call.fail(ErrorKind::Text, "cannot change text " + std::to_string(number), rc);
    }

private:
    // Every use of the handle goes through here, so a closed table raises a text error.
    int live() const {
        if (handle_ == 0) raise(ErrorKind::Text, "the text table is closed");
        return handle_;
    }
    int handle_ = 0;
};

} // namespace

void bindTexts(py::module_& m) {
    using py::arg;
    // Exposes the table to Python. The language is a read-write property backed by GetLng and
    // SetLng.
    py::class_<TextTable>(m, "TextTable",
                          "An open text table (library handle); velkora.Texts is its Pythonic "
                          "face. Closed when closed or collected.")
        .def(py::init<const std::string&, const std::string&>(), arg("path"), arg("dictionary"),
             "Opens the text table `path` made with the dictionary `dictionary` (texts.ddq).")
        .def("close", &TextTable::close, "Closes the table; twice does nothing.")
        .def_property_readonly("closed", &TextTable::closed, "True once closed.")
        .def("text", &TextTable::text, arg("number"), arg("language") = py::none(),
             "Text `number` in `language` (None: the current language), or None when the "
             "table has no such text; a missing translation follows the table's modes.")
        .def_property("language", &TextTable::language, &TextTable::setLanguage,
                      "The current language ID.")
        .def("languages", &TextTable::languages, arg("printer") = false,
             "The language IDs the table lists for the screen (or the printer).")
        .def("mode", &TextTable::mode, arg("which"), "A look-up mode (TEXT_MODE_*).")
        .def("set_mode", &TextTable::setMode, arg("which"), arg("value"),
             "Sets a look-up mode (TEXT_MODE_*).")
        .def("set_text", &TextTable::setText, arg("number"), arg("language"), arg("text"),
             "Changes one translation in the file and in memory; None deletes it.");
    // Exported so Python can pass the mode selectors to mode and set_mode.
    m.attr("TEXT_MODE_MISSING") = TEXTAPI_MODE_MISSING;
    m.attr("TEXT_MODE_FALLBACK") = TEXTAPI_MODE_FALLBACK;
    m.def("code_page_of_language", &codePageOfLanguage, arg("language"),
          "The Windows code page of a language ID (1252 for an unknown one).");
}

} // namespace velkora::python
