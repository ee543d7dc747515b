#include "velkora/PDiagramSerialize.h"

#include "PLib/Report.h"

#include <cstring>

namespace {

std::string openingOf(const std::string& name) {
    return "<pdo name=\"" + name + "\">";
}

} // namespace

int PDiagramSerialize::AddObject(const char* name, PLogObject* object) {
    if (!name || !object) return -1;
    objects_[name] = object;
    return 0;
}

int PDiagramSerialize::AddData(const char* name, void* data, size_t size) {
    if (!name || !data || size == 0) return -1;
    data_.push_back(std::make_unique<PLogData>(data, size));
    return AddObject(name, data_.back().get());
}

int PDiagramSerialize::Save(std::string* out) const {
    if (!out)
        return VK_FAIL(-1, "PDiagrams/PDiagramSerialize", "PDiagramSerialize::Save() : NULL param");
    out->clear();
    for (const auto& [name, object] : objects_)
        *out += openingOf(name) + object->ToString() + "</pdo>\n";
    return 0;
}

int PDiagramSerialize::Load(const char* text) {
    if (!text) return -1;
    const std::string_view all(text);
    int result = 0;
    for (const auto& [name, object] : objects_) {
        const std::string opening = openingOf(name);
        const size_t at = all.find(opening);
        if (at == std::string_view::npos) continue;
        const size_t start = at + opening.size();
        const size_t end = all.find('<', start);
        if (end == std::string_view::npos) continue;
        result = object->FromString(std::string(all.substr(start, end - start)).c_str());
    }
    return result;
}

int PDiagramSerialize::SaveSection(std::string* out, const char* tag) const {
    if (!out || !tag) return Save(nullptr);
    std::string table;
    Save(&table);
    *out = std::string("<") + tag + ">\n" + table + "</" + tag + ">";
    return 0;
}

int PDiagramSerialize::LoadSection(const char* text, const char* tag) {
    if (!text || !tag) return -1;
    const std::string_view all(text);
    const std::string opening = std::string("<") + tag + ">";
    const std::string closing = std::string("</") + tag + ">";
    const size_t start = all.find(opening);
    if (start == std::string_view::npos) return -1;
    const size_t end = all.find(closing, start + opening.size());
    if (end == std::string_view::npos) return -1;
    const size_t from = start + opening.size();
    return Load(std::string(all.substr(from, end - from)).c_str());
}
