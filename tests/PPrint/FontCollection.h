#pragma once
// Test fixture: a TrueType collection (.ttc) of Liberation Sans Regular
// (face 0) and Bold (face 1), renamed to the family "Velkora Collection"
// (PostScript names VelkoraCollection-Regular and VelkoraCollection-Bold) so
// that fontconfig can be asked for it by name.
#include "PPrint/Sfnt.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace velkora::test {

inline const char* const kCollectionFaces[2] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"};

// A name table with family, style, full and PostScript names (Windows, UTF-16BE).
inline pprint::SfntBytes nameTable(const std::string& style) {
    using namespace pprint;
    const std::pair<int, std::string> names[] = {{1, "Velkora Collection"},
                                                 {2, style},
                                                 {4, "Velkora Collection " + style},
                                                 {6, "VelkoraCollection-" + style}};
    SfntBytes table, strings;
    sfntAppend16(table, 0);
    sfntAppend16(table, 4);
    sfntAppend16(table, 6 + 12 * 4);
    for (const auto& [id, text] : names) {
        for (int w : {3, 1, 0x409, id})
            sfntAppend16(table, static_cast<uint32_t>(w));
        sfntAppend16(table, static_cast<uint32_t>(2 * text.size()));
        sfntAppend16(table, static_cast<uint32_t>(strings.size()));
        for (char c : text)
            sfntAppend16(strings, static_cast<unsigned char>(c));
    }
    table.insert(table.end(), strings.begin(), strings.end());
    return table;
}

// The collection's bytes.
inline std::string fontCollection() {
    using namespace pprint;
    SfntTables faces[2];
    for (int i = 0; i < 2; ++i) {
        const std::string file = readFile(kCollectionFaces[i]);
        if (!readSfntTables(SfntBytes(file.begin(), file.end()), 0, faces[i])) return {};
        faces[i][sfntTag("name")] = nameTable(i == 0 ? "Regular" : "Bold");
    }
    SfntBytes out;
    sfntAppend32(out, sfntTag("ttcf"));
    sfntAppend32(out, 0x00010000);
    sfntAppend32(out, 2);
    const size_t directories = out.size() + 8;
    size_t data = directories;
    for (const auto& face : faces)
        data += 12 + 16 * face.size();
    // Directories, then every table of both faces, each at a four-byte boundary.
    sfntAppend32(out, static_cast<uint32_t>(directories));
    sfntAppend32(out, static_cast<uint32_t>(directories + 12 + 16 * faces[0].size()));
    SfntBytes tables;
    for (const auto& face : faces) {
        sfntAppend32(out, 0x00010000);
        sfntAppend16(out, static_cast<uint32_t>(face.size()));
        for (int i = 0; i < 3; ++i)
            sfntAppend16(out, 0); // search fields: readers do without them
        for (const auto& [tag, bytes] : face) {
            sfntAppend32(out, tag);
            sfntAppend32(out, 0);
            sfntAppend32(out, static_cast<uint32_t>(data + tables.size()));
            sfntAppend32(out, static_cast<uint32_t>(bytes.size()));
            tables.insert(tables.end(), bytes.begin(), bytes.end());
            tables.resize((tables.size() + 3) & ~size_t{3});
        }
    }
    out.insert(out.end(), tables.begin(), tables.end());
    return std::string(out.begin(), out.end());
}

} // namespace velkora::test
