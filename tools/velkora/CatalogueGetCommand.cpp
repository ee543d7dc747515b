// velkora catalogue get: one attribute of a product, as a host reads it,
// resolving the product code through the catalogue's attribute index.
#include "Catalogue.h"

#include "velkora/CatalogueValues.h"
#include "velkora/PTech.h"

#include <iostream>

namespace velkora::cli {
namespace {

struct GetOptions {
    std::string catalogue;
    std::string classId;
    std::string code;
    int attId = 0;
    std::string dictionary;
};

void runGet(const GetOptions& o) {
    OpenCatalogue catalogue(o.catalogue, o.dictionary, true);
    const char* classId = o.classId == "-" ? nullptr : o.classId.c_str();
    int length = 0;
    void* value =
        Tech_GetAtt(catalogue.handle(), classId, o.code.c_str(), o.attId, &length, nullptr, 0);
    if (!value) {
        const int fault = Tech_GetDbError(catalogue.handle());
        const std::string product = (classId ? o.classId + " " : std::string()) + o.code;
        if (fault != 0) fail(o.catalogue + ": the record of " + product + " is damaged");
        if (char* record = Tech_EqualRec(catalogue.handle(), classId, o.code.c_str()))
            Tech_ReleaseRec(record);
        else
            fail("no product " + product + " in " + o.catalogue);
        fail("no attribute " + std::to_string(o.attId) + " for " + product);
    }
    std::cout << catalogueValueText(o.attId, value, static_cast<size_t>(length)) << '\n';
    Tech_ReleaseAtt(value);
}

const CommandRegistration catalogueGetCommand([](CLI::App& app) {
    auto options = std::make_shared<GetOptions>();
    auto* get = catalogueCommand(app).add_subcommand(
        "get", "Print one attribute of a product: CLASS (or - for any) and product CODE");
    get->add_option("CATALOGUE", options->catalogue, "Catalogue file")->required();
    get->add_option("CLASS", options->classId, "Class ID, or - to find it from the code")
        ->required();
    get->add_option("CODE", options->code, "Product code")->required();
    get->add_option("ATTRIBUTE", options->attId, "Attribute number")->required();
    get->add_option("--dictionary", options->dictionary,
                    "Data dictionary (default: the one stored in the catalogue)");
    get->callback([options] { runGet(*options); });
});

} // namespace
} // namespace velkora::cli
