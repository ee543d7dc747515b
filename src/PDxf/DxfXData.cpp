// Extended data: records of groups that extend the entity added last (a
// polyline's go with the polyline itself, ahead of its vertices).
#include "PDxf/Dxf.h"
#include "PDxf/XDataGroups.h"

#include "PLib/Report.h"

#include <cstring>

namespace velkora::dxf {

bool Dxf::acceptsGroup(int code, const char* value, int& braces, const char* operation) {
    if (!isXDataCode(code)) {
        VK_FAIL(0, kSource, "PDxf: %s Wrong AttributeID \"%d\"", operation, code);
        return false;
    }
    const bool closing = code == 1002 && value && std::strcmp(value, "}") == 0;
    if (!isXDataValue(code, value) || (code == 1001 && !isValidName(value)) ||
        (closing && braces == 0)) {
        VK_FAIL(0, kSource, "PDxf: %s Wrong Data \"%p\"", operation,
                static_cast<const void*>(value));
        return false;
    }
    if (code == 1002) braces += closing ? -1 : 1;
    return true;
}

std::string Dxf::registerApplication(const char* name) {
    const std::string stored = storedName(name, false);
    if (const AppId* known = appIds_.findIgnoringCase(stored)) return known->name;
    appIds_.add({stored});
    return stored;
}

void Dxf::XDataBegin(const char* appName, const char* text) {
    if (openXData_) {
        VK_FAIL(0, kSource, "PDxf: XDataBegin inside XData");
        return;
    }
    if (!isValidName(appName)) {
        reportWrongName("XDataBegin", appName);
        return;
    }
    std::vector<XDataGroup> groups;
    if (text && !splitXDataGroups(text, groups)) {
        VK_FAIL(0, kSource, "PDxf: XDataBegin Wrong Data \"%s\"", text);
        return;
    }
    int braces = 0;
    for (const auto& [code, value] : groups)
        if (!acceptsGroup(code, value.c_str(), braces, "XDataBegin")) return;
    if (openPolyline_) {
        VK_FAIL(0, kSource, "PDxf: Wrong entity \"%s\" in polyline", "XDATA");
        return;
    }
    EntityList& destination = openBlock_ ? openBlock_->entities : entities_;
    if (destination.empty()) {
        VK_FAIL(0, kSource, "PDxf: XDataBegin without an entity to extend");
        return;
    }
    Entity& entity = *destination.back();
    appendXDataGroup(entity.xdata, 1001, registerApplication(appName));
    for (const auto& [code, value] : groups)
        appendXDataGroup(entity.xdata, code,
                         code == 1001 ? registerApplication(value.c_str()) : value);
    openXData_ = &entity;
    openBraces_ = braces;
}

void Dxf::XDataAdd(int groupCode, const char* value) {
    if (!openXData_) {
        VK_FAIL(0, kSource, "PDxf: XDataAdd outside XData");
        return;
    }
    if (!acceptsGroup(groupCode, value, openBraces_, "XDataAdd")) return;
    appendXDataGroup(openXData_->xdata, groupCode,
                     groupCode == 1001 ? registerApplication(value) : value);
}

void Dxf::XDataEnd() {
    if (!openXData_) {
        VK_FAIL(0, kSource, "PDxf: XDataEnd outside XData");
        return;
    }
    if (openBraces_ != 0) {
        VK_FAIL(0, kSource, "PDxf: XDataEnd control string braces are not match. Counter = %d",
                openBraces_);
        return;
    }
    openXData_ = nullptr;
}

} // namespace velkora::dxf
