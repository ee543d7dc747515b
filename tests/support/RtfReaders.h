#pragma once
// What RTF readers make of a file: a structure checker of our own (braces
// and control words), unrtf (text and the pictures it extracts) and, where
// it is installed, LibreOffice (a PDF of the pages it lays out).
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::test {

inline std::string shellQuoted(const std::string& path) {
    return "'" + path + "'";
}

// The control words the report writer may use; any other word in a file
// is a fault.
inline const std::set<std::string, std::less<>>& knownRtfWords() {
    static const std::set<std::string, std::less<>> words = {
        "rtf",       "ansi",     "ansicpg", "fonttbl",  "f",        "fnil",      "fcharset",
        "fname",     "colortbl", "red",     "green",    "blue",     "info",      "company",
        "creatim",   "yr",       "mo",      "dy",       "hr",       "min",       "paperw",
        "paperh",    "margl",    "margr",   "margt",    "margb",    "headery",   "footery",
        "landscape", "header",   "footer",  "pard",     "plain",    "par",       "page",
        "sl",        "slmult",   "tqc",     "tqr",      "tx",       "tab",       "fs",
        "b",         "i",        "cf",      "pict",     "jpegblip", "pngblip",   "wmetafile",
        "emfblip",   "picw",     "pich",    "picwgoal", "pichgoal", "picscalex", "picscaley",
        "chpgn",     "field",    "fldinst", "fldrslt"};
    return words;
}

// The structure faults of an RTF file, one a line; empty for a sound file.
// It must open with {\rtf1 and close its last group at the end; braces
// balance; a control word is known, at most 32 letters with an optional
// number of at most 10 digits; \' takes two hexadecimal digits; other
// control symbols are \\ \{ \} \* \~ \- \_ \: \|; no byte is above 7 bits
// (texts are escaped); a picture group holds an even, non-zero number of
// hexadecimal digits after its control words.
inline std::string rtfStructureErrors(std::string_view rtf) {
    std::string errors;
    const auto fail = [&](size_t at, const std::string& what) {
        errors += "at " + std::to_string(at) + ": " + what + "\n";
    };
    if (rtf.substr(0, 6) != "{\\rtf1") fail(0, "does not begin with {\\rtf1");
    struct Group {
        bool picture = false;
        bool first = true; // nothing read in the group yet
        size_t hexDigits = 0;
    };
    std::vector<Group> groups;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const auto c = static_cast<unsigned char>(rtf[i]);
        if (c >= 0x80) {
            fail(i, "byte above 7 bits");
            continue;
        }
        if (c == '{') {
            if (!groups.empty()) groups.back().first = false;
            groups.push_back({});
            continue;
        }
        if (c == '}') {
            if (groups.empty()) {
                fail(i, "closing brace without a group");
                continue;
            }
            const Group group = groups.back();
            groups.pop_back();
            if (group.picture && (group.hexDigits == 0 || group.hexDigits % 2 != 0))
                fail(i, "picture data of " + std::to_string(group.hexDigits) + " digits");
            if (groups.empty() && rtf.find_first_not_of("\r\n", i + 1) != std::string_view::npos)
                fail(i, "text after the last group");
            if (groups.empty()) break;
            continue;
        }
        if (groups.empty()) {
            fail(i, "text outside the document group");
            break;
        }
        Group& group = groups.back();
        if (c != '\\') {
            if (group.picture && std::isxdigit(c))
                ++group.hexDigits;
            else if (group.picture && c != '\r' && c != '\n' && c != ' ')
                fail(i, "not a hexadecimal digit in picture data");
            group.first = false;
            continue;
        }
        const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
        if (std::isalpha(static_cast<unsigned char>(next))) {
            size_t end = i + 1;
            while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
                ++end;
            const std::string_view word = rtf.substr(i + 1, end - i - 1);
            if (word.size() > 32) fail(i, "control word longer than 32 letters");
            if (!knownRtfWords().contains(word))
                fail(i, "unknown control word \\" + std::string(word));
            if (end < rtf.size() && rtf[end] == '-') ++end;
            const size_t digitsFrom = end;
            while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end])))
                ++end;
            if (end - digitsFrom > 10) fail(i, "number longer than 10 digits");
            if (word == "pict" && group.first) group.picture = true;
            if (group.picture && group.hexDigits > 0) fail(i, "control word inside picture data");
            if (end < rtf.size() && rtf[end] == ' ') ++end;
            i = end - 1;
        } else if (next == '\'') {
            if (i + 3 >= rtf.size() || !std::isxdigit(static_cast<unsigned char>(rtf[i + 2])) ||
                !std::isxdigit(static_cast<unsigned char>(rtf[i + 3])))
                fail(i, "\\' without two hexadecimal digits");
            i += 3;
        } else if (std::string_view("\\{}*~-_:|").find(next) != std::string_view::npos &&
                   next != '\0') {
            ++i;
        } else {
            fail(i, std::string("unknown control symbol \\") + next);
            ++i;
        }
        group.first = false;
    }
    if (!groups.empty()) fail(rtf.size(), std::to_string(groups.size()) + " groups left open");
    return errors;
}

// unrtf's reading of a file as plain text: its HTML output with the tags
// dropped and the character references decoded (its plain-text output
// knows no code pages). The pictures it extracts land in `dir`.
inline std::string unrtfText(const std::string& rtf, const std::string& dir) {
    const std::string untag =
        "import html, re, sys; "
        "sys.stdout.write(html.unescape(re.sub(r\"<[^>]*>\", \"\", sys.stdin.read())))";
    return runTool("cd " + shellQuoted(dir) + " && unrtf --html " + shellQuoted(rtf) +
                   " 2>/dev/null | /usr/bin/python3 -c '" + untag + "'");
}

struct ExtractedPicture {
    std::string extension; // ".jpg", ".png", ".wmf", ...
    std::string bytes;
};

// The pictures unrtf extracted into `dir`, in the order of the file.
inline std::vector<ExtractedPicture> unrtfPictures(const std::string& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("pict", 0) == 0) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<ExtractedPicture> pictures;
    for (const auto& file : files)
        pictures.push_back({file.extension().string(), readFile(file.string())});
    return pictures;
}

inline bool libreOfficeInstalled() {
    return !runTool("command -v soffice 2>/dev/null").empty();
}

// LibreOffice's PDF of an RTF file, written into `dir`; its path.
inline std::string libreOfficePdf(const std::string& rtf, const std::string& dir) {
    runTool("soffice -env:UserInstallation=file://" + dir +
            "/office-profile --headless --convert-to pdf --outdir " + shellQuoted(dir) + " " +
            shellQuoted(rtf) + " >/dev/null 2>&1");
    return dir + "/" + std::filesystem::path(rtf).stem().string() + ".pdf";
}

} // namespace velkora::test
