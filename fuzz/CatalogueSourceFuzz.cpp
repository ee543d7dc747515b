// Catalogue sources (the form of data/catalogues/*.tcs) with the flow-data
// forms, read and every value written back in its source form.
#include "FuzzSupport.h"
#include "PDiagrams/FlowSourceFormats.h"
#include "PTech/CatalogueSource.h"

#include <sstream>

// The flow-data forms of catalogue sources, registered as a host does.
[[maybe_unused]] static const bool kSourceFormats = velkora::flow::registerSourceFormats();

VELKORA_FUZZ_TARGET(CatalogueSource, data, size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    velkora::tech::CatalogueSource source;
    std::string error;
    if (!velkora::tech::parseCatalogueSource(in, "fuzz", source, error)) return 0;
    for (const auto& record : source.records)
        for (const auto& attribute : record.attributes)
            velkora::tech::formatSourceValue(attribute.attId, attribute.value.data(),
                                             attribute.value.size());
    return 0;
}
