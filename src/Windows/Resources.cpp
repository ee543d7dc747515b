// Resource modules: named or numbered resources of a type, added one by one
// or read from a compiled resource file. The file is a row of entries, each
// on a 4-byte boundary: data size and header size (32-bit), type and name
// (UTF-16 text or 0xFFFF and a number), then on a 4-byte boundary version,
// memory flags, language, version and characteristics, then the data.
#include "Windows/TemplateReader.h"
#include "Windows/WindowObjects.h"

#include "PLib/Report.h"
#include "Platform/HandleTable.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace velkora::win {
namespace {

// Keeps resource modules in a handle table, each a list of resources keyed by type and name, with
// the table id cast to HINSTANCE as the handle. LoadResourceFile reads a whole file, readResources
// parses it through TemplateReader into a fresh module, and only a module that parses fully is
// added to the table and gets a handle. AddResource replaces the entry with the same type and name
// or appends a new one, and FindResourceData returns a pointer into the stored bytes. Types and
// names match when both are numbers with the same value, or both are texts that sameName accepts.
constexpr const char* kResourcesSource = "Gdi/Resources";
// 64 << 20 is 67,108,864 bytes; larger files are rejected before anything is read.
constexpr std::streamoff kMaxFileSize = 64 << 20;

struct Resource {
    TemplateName type;
    TemplateName name;
    std::vector<uint8_t> data;
};

struct Module {
    std::vector<Resource> resources;
};

platform::HandleTable<Module>& modules() {
    static platform::HandleTable<Module> table;
    return table;
}

Module* findModule(HINSTANCE module) {
    const auto value = reinterpret_cast<uintptr_t>(module);
    // A handle above INT32_MAX cannot be a table id, so the lookup gives null without touching the
    // table.
    return value <= INT32_MAX ? modules().get(static_cast<int32_t>(value)) : nullptr;
}

HINSTANCE addModule(std::unique_ptr<Module> module) {
    // A zero id becomes a null handle, which LoadResourceFile reports as no room.
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(modules().add(std::move(module))));
}

// A type or name as the caller gives it: a number, "#N", or a text.
TemplateName nameOf(const char* name) {
    TemplateName result;
    // A pointer value small enough for IS_INTRESOURCE carries the number itself, not text.
    if (IS_INTRESOURCE(name)) {
        result.isNumber = true;
        result.number = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
    } else if (name[0] == '#') {
        char* end = nullptr;
        const unsigned long number = std::strtoul(name + 1, &end, 10);
        // "#12" gives number 12; "#12x" or "#70000" fail the check and are kept as text, '#'
        // included.
        result.isNumber = *end == '\0' && number <= 0xFFFF;
        result.number = static_cast<uint16_t>(number);
        if (!result.isNumber) result.text = fromAnsi(name);
    } else {
        result.text = fromAnsi(name);
    }
    return result;
}

bool sameResourceName(const TemplateName& a, const TemplateName& b) {
    // A number never matches a text, even one that spells the same digits.
    return a.isNumber == b.isNumber &&
           (a.isNumber ? a.number == b.number : sameName(a.text, b.text));
}

Resource* findResource(Module& module, const TemplateName& type, const TemplateName& name) {
    for (Resource& r : module.resources)
        if (sameResourceName(r.type, type) && sameResourceName(r.name, name)) return &r;
    return nullptr;
}

bool readResources(std::span<const uint8_t> bytes, Module& module, std::string& error) {
    TemplateReader in(bytes);
    while (in.ok() && in.offset() < bytes.size()) {
        const size_t start = in.offset();
        const uint32_t dataSize = in.u32();
        const uint32_t headerSize = in.u32();
        Resource resource;
        resource.type = in.name();
        resource.name = in.name();
        in.align(4);
        in.take(16); // versions, flags, language, characteristics
        // The header size must cover at least the fields just read and must not run past the end
        // of the file; otherwise the whole file is rejected.
        if (!in.ok() || headerSize < in.offset() - start || headerSize > bytes.size() - start) {
            error = "a resource header at offset " + std::to_string(start) + " is malformed";
            return false;
        }
        // The data begins where the header size says, which may lie past where the field reading
        // stopped.
        TemplateReader body(bytes.subspan(start + headerSize));
        // Fails when dataSize is larger than the bytes left after the header.
        const auto data = body.take(dataSize);
        if (!body.ok()) {
            error = "the resource at offset " + std::to_string(start) + " is cut short";
            return false;
        }
        resource.data.assign(data.begin(), data.end());
        // The empty entry that opens every file has type 0.
        if (!(resource.type.isNumber && resource.type.number == 0))
            module.resources.push_back(std::move(resource));
        // The next entry starts after header and data, rounded up to 4; e.g. start 0, header 32,
        // data 5 gives 37, aligned to 40. If that padding runs past the end the reader fails and
        // the loop ends, keeping the entries read so far.
        in.seek(start + headerSize + dataSize);
        in.align(4);
    }
    return true;
}

} // namespace

HINSTANCE CreateResourceModule() {
    return addModule(std::make_unique<Module>());
}

HINSTANCE LoadResourceFile(const char* path) {
    if (!path) return VK_FAIL(nullptr, kResourcesSource, "Resources: no file name");
    // Opened at the end so tellg gives the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return VK_FAIL(nullptr, kResourcesSource, "Resources: cannot open %s", path);
    const std::streamoff size = in.tellg();
    // A negative position means tellg failed.
    if (size < 0 || size > kMaxFileSize)
        return VK_FAIL(nullptr, kResourcesSource, "Resources: %s is no resource file", path);
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return VK_FAIL(nullptr, kResourcesSource, "Resources: cannot read %s", path);
    auto module = std::make_unique<Module>();
    std::string error;
    // The module is parsed before it is added, so a bad file leaves no handle behind.
    if (!readResources(bytes, *module, error))
        return VK_FAIL(nullptr, kResourcesSource, "Resources: %s: %s", path, error.c_str());
    const HINSTANCE handle = addModule(std::move(module));
    if (!handle) return VK_FAIL(nullptr, kResourcesSource, "Resources: no room for another module");
    return handle;
}

bool FreeResourceModule(HINSTANCE module) {
    const auto value = reinterpret_cast<uintptr_t>(module);
    // Same range check as findModule.
    return value <= INT32_MAX && modules().remove(static_cast<int32_t>(value));
}

bool AddResource(HINSTANCE handle, const char* type, const char* name, const void* data,
                 size_t size) {
    Module* module = findModule(handle);
    // Null data is accepted only with size zero.
    if (!module || !type || !name || (!data && size)) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The bytes are copied into the module, so the caller's buffer can go once this returns.
    Resource resource{nameOf(type), nameOf(name), {bytes, bytes + size}};
    // An entry with the same type and name is overwritten in place rather than duplicated.
    if (Resource* old = findResource(*module, resource.type, resource.name))
        *old = std::move(resource);
    else
        module->resources.push_back(std::move(resource));
    return true;
}

const void* FindResourceData(HINSTANCE handle, const char* type, const char* name, size_t* size) {
    Module* module = findModule(handle);
    if (!module || !type || !name) return nullptr;
    const Resource* resource = findResource(*module, nameOf(type), nameOf(name));
    if (!resource) return nullptr;
    if (size) *size = resource->data.size();
    // Points into the stored bytes, so replacing this resource through AddResource frees them.
    return resource->data.data();
}

} // namespace velkora::win
