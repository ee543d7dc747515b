#ifndef VELKORA_PDIAGRAM_SERIALIZE_H
#define VELKORA_PDIAGRAM_SERIALIZE_H
/// @file
/// A named table of style objects that is written as one tagged entry per
/// object and read back:
///
///     <pdo name="HeaderLogText">Pressure drop</pdo>
///
/// The table does not own the objects registered with AddObject (they are
/// members of the diagram); it owns the data wrappers AddData creates.
#include "velkora/Export.h"
#include "velkora/PLogObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/// The table of a diagram's style objects (see the file's description).
class VELKORA_API PDiagramSerialize {
public:
    PDiagramSerialize() = default;
    virtual ~PDiagramSerialize() = default;
    PDiagramSerialize(const PDiagramSerialize&) = delete;
    PDiagramSerialize& operator=(const PDiagramSerialize&) = delete;

    /// Registers `object` under `name` (a later registration of the same
    /// name replaces the earlier); -1 when either is null.
    int AddObject(const char* name, PLogObject* object);
    /// Registers a PLogData over the caller's block; -1 when anything is null.
    int AddData(const char* name, void* data, size_t size);

    /// Writes every entry in ascending name order, each followed by a line
    /// feed; -1 (reported) for a null output.
    int Save(std::string* out) const;
    /// Reads every registered name from its first entry in the text (up to
    /// the next "<"); names without an entry keep their values. The result
    /// of the last FromString that ran, or 0; -1 for a null text.
    int Load(const char* text);

    /// @{
    /// The same inside a section "<tag>\\n...</tag>" (the diagrams' outer
    /// form); loading needs both tags, else -1 and nothing changes.
    int SaveSection(std::string* out, const char* tag) const;
    int LoadSection(const char* text, const char* tag);
    /// @}

private:
    std::map<std::string, PLogObject*> objects_;
    std::vector<std::unique_ptr<PLogData>> data_;
};

#endif // VELKORA_PDIAGRAM_SERIALIZE_H
