#pragma once
// The readable source of a catalogue: a line-based text listing records with
// their class, key and attributes (the format is described at the top of
// data/catalogues/air_devices.tcs). `velkora catalogue build` turns it into a
// catalogue file.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace velkora::tech {

struct SourceAttribute {
    int attId = 0;
    std::vector<uint8_t> value; // element bytes, little-endian; strings without NUL
    int line = 0;
};

struct SourceRecord {
    std::string classId;
    std::string key;
    std::vector<SourceAttribute> attributes;
    int line = 0;
};

struct CatalogueSource {
    std::string dictionary; // data dictionary file, as written in the source
    std::vector<SourceRecord> records;
};

// Parses a source; on a bad line returns false with "LINE: problem" in
// `error`. `name` prefixes the error (normally the file name).
bool parseCatalogueSource(std::istream& in, const std::string& name, CatalogueSource& source,
                          std::string& error);
bool readCatalogueSource(const std::string& path, CatalogueSource& source, std::string& error);

// An attribute value written as the source writes it: by the readable form
// registered for the attribute, else numbers by the attribute's type, text
// in quotes with escapes, anything else (or bytes that are not whole
// elements) as "hex ..."; reads back to the same bytes.
std::string formatSourceValue(int attId, const uint8_t* data, size_t size);

// The "@name TEXT" form of the value, when a writer is registered for the
// attribute and reads its bytes; false otherwise.
bool formatNamedValue(int attId, const uint8_t* data, size_t size, std::string& text);

// A named value format: turns the text after "ATTID @name" into the
// attribute's bytes, or returns false with a message. Other modules register
// theirs (for instance a readable form of binary device data).
using AttributeFormat = bool (*)(const std::string& text, std::vector<uint8_t>& bytes,
                                 std::string& error);

// Registers `format` under `name`; false if the name is taken.
bool registerAttributeFormat(const std::string& name, AttributeFormat format);

// The other way: writes the text of a named format for the attribute's
// bytes, or returns false when they have no such text (they are then
// written as hex).
using AttributeWriter = bool (*)(const uint8_t* data, size_t size, std::string& text);

// Writes attribute `attId` as "@name TEXT" through `writer`; false if the
// attribute has a writer already.
bool registerAttributeWriter(int attId, const std::string& name, AttributeWriter writer);

} // namespace velkora::tech
