// An open catalogue (technical database), shared by the families that read
// products from it: flow data, selection, diagrams, drawings.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkora::python {

namespace py = pybind11;

class CatalogueDatabase {
public:
    // Opens `path` with `dictionary`, or with the dictionary stored in it.
    CatalogueDatabase(const std::string& path, const std::optional<std::string>& dictionary,
                      bool useIndex, bool loadToMemory, int codePage);
    ~CatalogueDatabase();
    CatalogueDatabase(const CatalogueDatabase&) = delete;
    CatalogueDatabase& operator=(const CatalogueDatabase&) = delete;

    void close();
    bool closed() const { return handle_ == 0; }
    // The library's handle; raises CatalogueError once closed.
    int live() const;
    int codePage() const { return codePage_; }
    const std::string& path() const { return path_; }

    // (class, key) of the records of `cls` (all for none) whose key, read as
    // a pattern, matches `code` (all for none), in key order.
    std::vector<std::pair<std::string, std::string>>
    records(const std::optional<std::string>& cls, const std::optional<std::string>& code);
    // (class, key) of the record keyed `code` exactly (of class `cls`, or
    // any), found through the catalogue's key order; nothing when absent.
    std::optional<std::pair<std::string, std::string>> record(const std::optional<std::string>& cls,
                                                              const std::string& code);
    std::vector<int> attributeIds(const std::string& cls, const std::string& key);
    py::object attribute(const std::optional<std::string>& cls, const std::string& code,
                         int attribute);
    std::string attributeText(const std::optional<std::string>& cls, const std::string& code,
                              int attribute);
    bool match(const std::string& code, const std::string& pattern);
    std::string wildCards();
    void setWildCards(const std::string& wildCards);
    std::string fieldSeparators();
    void setFieldSeparators(const std::string& separators);
    bool indexUpdateNeeded();
    void rebuildIndex(std::vector<int> excluded);

private:
    int handle_ = 0;
    int codePage_;
    std::string path_;
};

} // namespace velkora::python
