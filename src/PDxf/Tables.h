#pragma once
// The symbol tables of a drawing (applications, linetypes, layers, text
// styles, viewports) and how each entry is written.
#include "PDxf/GroupWriter.h"
#include "PDxf/Names.h"

#include <string>
#include <string_view>
#include <vector>

namespace velkora::dxf {

struct AppId {
    std::string name;
    void write(GroupWriter& out) const;
};

struct LineType {
    std::string name;
    std::string description;
    std::vector<double> pattern; // dash lengths
    // The length of the whole pattern, dashes and gaps.
    double patternLength() const;
    void write(GroupWriter& out) const;
};

struct Layer {
    std::string name;
    short color = 7;
    std::string linetype;
    void write(GroupWriter& out) const;
};

struct Style {
    std::string name;
    double height = 0; // fixed height, 0 when texts give theirs
    double widthFactor = 1;
    double obliqueAngle = 0;
    short generationFlags = 0;
    std::string fontFile;
    std::string bigFontFile;
    void write(GroupWriter& out) const;
};

struct Vport {
    std::string name;
    Point centre;
    double height = 0;
    double aspect = 0;
    void write(GroupWriter& out) const;
};

// A named table of entries in the order they were added.
template <class Entry> class Table {
public:
    explicit Table(const char* name) : name_(name) {}

    // The entry of exactly this name, or null.
    const Entry* find(std::string_view name) const {
        for (const auto& entry : entries_)
            if (entry.name == name) return &entry;
        return nullptr;
    }
    // The entry whose name differs at most in case, or null.
    const Entry* findIgnoringCase(std::string_view name) const {
        for (const auto& entry : entries_)
            if (sameNameIgnoringCase(entry.name, name)) return &entry;
        return nullptr;
    }
    void add(Entry entry) { entries_.push_back(std::move(entry)); }
    void remove(std::string_view name) {
        std::erase_if(entries_, [&](const Entry& entry) { return entry.name == name; });
    }

    void write(GroupWriter& out) const {
        out.text(0, "TABLE");
        out.text(2, name_);
        out.integer(70, int(entries_.size()));
        for (const auto& entry : entries_)
            entry.write(out);
        out.text(0, "ENDTAB");
    }

private:
    const char* name_;
    std::vector<Entry> entries_;
};

} // namespace velkora::dxf
