// velkora catalogue dump: every record of a catalogue with its attributes,
// written in the catalogue source form.
#include "Catalogue.h"

#include "PTech/CatalogueSource.h"
#include "ServiceLib/QBase.h"
#include "velkora/PTech.h"

#include <iostream>
#include <vector>

namespace velkora::cli {
namespace {

struct DumpOptions {
    std::string catalogue;
    std::string dictionary;
};

// The attribute numbers of a record, read through the lent database handle.
std::vector<int> attributeNumbers(int hTech, char* rec) {
    std::vector<int> numbers;
    const QBHANDLE db = Tech_GetDbHandle(hTech);
    const QBREC record = reinterpret_cast<QBREC>(rec);
    int16_t number = 0;
    int16_t count = 0;
    for (void* value = qbcopyfirstatt(db, record, &number, &count, nullptr, 0); value;
         value = qbcopynextatt(db, record, &number, &count, nullptr, 0)) {
        numbers.push_back(number);
        qbreleaseatt(value);
    }
    Tech_ReleaseDbHandle(hTech);
    return numbers;
}

void printRecord(int hTech, char* rec) {
    char classId[4] = {};
    char key[1024] = {};
    Tech_GetClassID(hTech, rec, classId, key, sizeof key);
    std::cout << "\nrecord " << classId << ' ' << key << '\n';
    for (int attId : attributeNumbers(hTech, rec)) {
        int length = 0;
        void* value = Tech_GetAtt(hTech, attId, rec, &length, nullptr, 0);
        if (!value) continue;
        std::cout << attId << ' '
                  << tech::formatSourceValue(attId, static_cast<const uint8_t*>(value),
                                             static_cast<size_t>(length))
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
    const int fault = qberror(Tech_GetDbHandle(catalogue.handle()));
    Tech_ReleaseDbHandle(catalogue.handle());
    if (fault != 0)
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
