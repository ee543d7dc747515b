// Catalogue building and attribute texts for hosts (velkora/CatalogueBuild.h,
// velkora/CatalogueValues.h). They live above the flow data so that its
// readable forms are registered with the catalogue source before any use.
#include "velkora/CatalogueBuild.h"
#include "velkora/CatalogueValues.h"

#include "PDiagrams/FlowSourceFormats.h"
#include "PTech/AttributeType.h"
#include "PTech/CatalogueBuild.h"
#include "PTech/CatalogueSource.h"
#include "velkora/PTech.h"

namespace velkora {

bool buildCatalogueFile(const std::string& sourcePath, const std::string& cataloguePath,
                        std::string& error) {
    flow::registerSourceFormats();
    return tech::buildCatalogueFile(sourcePath, cataloguePath, error);
}

bool buildCatalogueIndex(const std::string& cataloguePath, std::string& error) {
    int hTech = 0;
    if (Tech_OpenStoredDb(&hTech, cataloguePath.c_str(), 0, false, false) != 0) {
        error = cataloguePath + ": cannot be opened as a catalogue (see the log)";
        return false;
    }
    const bool built = Tech_UseIndex(hTech, true, nullptr, 0) == 0;
    Tech_CloseDb(hTech);
    if (!built) error = cataloguePath + ": no index made (see the log)";
    return built;
}

std::string catalogueSourceValue(int attId, const void* data, size_t size) {
    flow::registerSourceFormats();
    return tech::formatSourceValue(attId, static_cast<const uint8_t*>(data), size);
}

std::string catalogueValueText(int attId, const void* data, size_t size) {
    flow::registerSourceFormats();
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (std::string text; tech::formatNamedValue(attId, bytes, size, text)) return text;
    if (tech::attributeType(attId) == tech::AttributeType::String)
        return std::string(static_cast<const char*>(data), size);
    return tech::formatSourceValue(attId, bytes, size);
}

} // namespace velkora
