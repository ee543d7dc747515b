// velkora catalogue dump: every record of a catalogue with its attributes,
// written in the catalogue source form.
#include "Catalogue.h"

#include "velkora/CatalogueValues.h"
#include "velkora/PTech.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace velkora::cli {
namespace {

struct DumpOptions {
    std::string catalogue;
    std::string dictionary;
};

// The attribute IDs of a record.
std::vector<int> attributeIds(int hTech, char* rec) {
    std::vector<int> ids(
        static_cast<size_t>(std::max(Tech_GetAttIDList(hTech, rec, nullptr, 0), 0)));
    Tech_GetAttIDList(hTech, rec, ids.data(), static_cast<int>(ids.size()));
    return ids;
}

void printRecord(int hTech, char* rec) {
    char classId[4] = {};
    char key[1024] = {};
    Tech_GetClassID(hTech, rec, classId, key, sizeof key);
    std::cout << "\nrecord " << classId << ' ' << key << '\n';
    for (int attId : attributeIds(hTech, rec)) {
        int length = 0;
        void* value = Tech_GetAtt(hTech, attId, rec, &length, nullptr, 0);
        if (!value) continue;
        std::cout << attId << ' ' << catalogueSourceValue(attId, value, static_cast<size_t>(length))
                  << '\n';
        Tech_ReleaseAtt(value);
    }
}

void runDump(const DumpOptions& o) {
    OpenCatalogue catalogue(o.catalogue, o.dictionary, false);
    std::cout << "# catalogue " << o.catalogue << '\n';
    int records = 0;
    for (char* rec = Tech_FirstRec(catalogue.handle()); rec; ++records) {
        printRecord(catalogue.handle(), rec);
        char* next = Tech_NextRec(catalogue.handle(), rec);
        Tech_ReleaseRec(rec);
        rec = next;
    }
    if (Tech_GetDbError(catalogue.handle()) != 0)
        fail(o.catalogue + ": damaged record after " + std::to_string(records) + " records");
    std::cout << "\n# " << records << " records\n";
}

const CommandRegistration catalogueDumpCommand([](CLI::App& app) {
    auto options = std::make_shared<DumpOptions>();
    auto* dump = catalogueCommand(app).add_subcommand(
        "dump", "List every record of a catalogue with its attributes, in source form");
    dump->add_option("CATALOGUE", options->catalogue, "Catalogue file")->required();
    dump->add_option("--dictionary", options->dictionary,
                     "Data dictionary (default: the one stored in the catalogue)");
    dump->callback([options] { runDump(*options); });
});

} // namespace
} // namespace velkora::cli
