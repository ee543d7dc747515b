// Typed attributes: fixed-size values on local objects, values in the
// private project database on project objects.
#include "PDraw/Handles.h"
#include "PDraw/ProjectObjects.h"
#include "PDraw/ReportSources.h"
#include "PLib/Report.h"
#include "velkora/PDraw.h"
#include "velkora/ProjectAttributes.h"

#include <cstring>

namespace {

bool isProject(long hobj) {
    return hobj > DR_LOCAL_OBJID_MAX;
}

int refuseOnProject(const char* function, long attid) {
    return VK_FAIL(-1011, kPDrawObjectSource, "PDraw: %s : hatt = %i", function,
                   static_cast<int>(attid));
}

// Copies a local value of exactly `size` bytes; false when missing or of
// another size.
bool readLocal(const PDraw& draw, long hobj, long attid, void* out, int size) {
    int stored = 0;
    const void* data = draw.GetAtt(hobj, attid, &stored);
    if (!data || stored != size) return false;
    std::memcpy(out, data, static_cast<size_t>(size));
    return true;
}

template <typename T> T readLocalValue(const PDraw& draw, long hobj, long attid) {
    T value{};
    return readLocal(draw, hobj, attid, &value, sizeof value) ? value : T{};
}

} // namespace

using velkora::draw::handleFits;

int PDraw::SetIntAtt(long hobj, long attid, int value) {
    if (!handleFits("SetIntAtt", hobj, attid)) return DR_ERR_HOBJ;
    if (!isProject(hobj)) return SetAtt(hobj, attid, &value, sizeof value);
    const int hPrj = velkora::draw::openedProject(*this);
    if (hPrj < 0) return hPrj;
    return Proj_SetIntAtt(hPrj, static_cast<int>(hobj), static_cast<int>(attid), value);
}

int PDraw::SetFloatAtt(long hobj, long attid, float value) {
    if (!handleFits("SetFloatAtt", hobj, attid)) return DR_ERR_HOBJ;
    if (!isProject(hobj)) return SetAtt(hobj, attid, &value, sizeof value);
    return SetDoubleAtt(hobj, attid, value);
}

int PDraw::SetDoubleAtt(long hobj, long attid, double value) {
    if (!handleFits("SetDoubleAtt", hobj, attid)) return DR_ERR_HOBJ;
    if (!isProject(hobj)) return SetAtt(hobj, attid, &value, sizeof value);
    const int hPrj = velkora::draw::openedProject(*this);
    if (hPrj < 0) return hPrj;
    return Proj_SetFloatAtt(hPrj, static_cast<int>(hobj), static_cast<int>(attid), value);
}

int PDraw::SetStringAtt(long hobj, long attid, const char* text) {
    if (!handleFits("SetStringAtt", hobj, attid)) return DR_ERR_HOBJ;
    if (!isProject(hobj)) {
        if (!text)
            return VK_FAIL(DR_ERR_NODATA, kPDrawObjectSource, "PDraw::SetAtt(): data=NULL. ");
        return SetAtt(hobj, attid, text, static_cast<int>(std::strlen(text) + 1));
    }
    const int hPrj = velkora::draw::openedProject(*this);
    if (hPrj < 0) return hPrj;
    return Proj_SetStringAtt(hPrj, static_cast<int>(hobj), static_cast<int>(attid), text);
}

int PDraw::SetPointAtt(long hobj, long attid, const double p[3]) {
    if (!handleFits("SetPointAtt", hobj, attid)) return DR_ERR_HOBJ;
    if (isProject(hobj)) return refuseOnProject("Dr_SetPointAtt", attid);
    return SetAtt(hobj, attid, p, p ? 3 * sizeof(double) : 0);
}

int PDraw::SetCSAtt(long hobj, long attid, const double cs[4][4]) {
    if (!handleFits("SetCSAtt", hobj, attid)) return DR_ERR_HOBJ;
    if (isProject(hobj)) return refuseOnProject("Dr_SetCSAtt()", attid);
    return SetAtt(hobj, attid, cs, cs ? sizeof(Cgm_coordsystem) : 0);
}

int PDraw::GetIntAtt(long hobj, long attid) const {
    if (!handleFits("GetIntAtt", hobj, attid)) return 0;
    if (!isProject(hobj)) return readLocalValue<int>(*this, hobj, attid);
    const int hPrj = velkora::draw::openedProject(*this);
    if (hPrj < 0) return 0;
    return Proj_GetIntAtt(hPrj, static_cast<int>(hobj), static_cast<int>(attid), 0);
}

float PDraw::GetFloatAtt(long hobj, long attid) const {
    if (!handleFits("GetFloatAtt", hobj, attid)) return 0;
    if (!isProject(hobj)) return readLocalValue<float>(*this, hobj, attid);
    return static_cast<float>(GetDoubleAtt(hobj, attid));
}

double PDraw::GetDoubleAtt(long hobj, long attid) const {
    if (!handleFits("GetDoubleAtt", hobj, attid)) return 0;
    if (!isProject(hobj)) return readLocalValue<double>(*this, hobj, attid);
    const int hPrj = velkora::draw::openedProject(*this);
    if (hPrj < 0) return 0.0;
    return Proj_GetFloatAtt(hPrj, static_cast<int>(hobj), static_cast<int>(attid), 0.0);
}

const char* PDraw::GetStringAtt(long hobj, long attid) const {
    if (!handleFits("GetStringAtt", hobj, attid)) return nullptr;
    if (isProject(hobj)) {
        const int hPrj = velkora::draw::openedProject(*this);
        if (hPrj < 0) return nullptr;
        return Proj_GetStringAtt(hPrj, static_cast<int>(hobj), static_cast<int>(attid), nullptr);
    }
    // Only a value that ends within its bytes is a text.
    int size = 0;
    const char* text = static_cast<const char*>(GetAtt(hobj, attid, &size));
    if (!text || !std::memchr(text, 0, static_cast<size_t>(size))) return nullptr;
    return text;
}

int PDraw::GetPointAtt(long hobj, long attid, double res[3]) const {
    if (!handleFits("GetPointAtt", hobj, attid)) return DR_ERR_HOBJ;
    if (isProject(hobj)) return refuseOnProject("Dr_GetPointAtt", attid);
    if (!res)
        return VK_FAIL(-1, kPDrawObjectSource, "PDraw::GetPointAtt(): Input parameter res==NULL.");
    return readLocal(*this, hobj, attid, res, 3 * sizeof(double)) ? 1 : 0;
}

int PDraw::GetCSAtt(long hobj, long attid, double res[4][4]) const {
    if (!handleFits("GetCSAtt", hobj, attid)) return DR_ERR_HOBJ;
    if (isProject(hobj)) return refuseOnProject("Dr_GetCSAtt", attid);
    if (!res)
        return VK_FAIL(-1, kPDrawObjectSource, "PDraw::GetCSAtt(): Input parameter res==NULL.");
    return readLocal(*this, hobj, attid, res, sizeof(Cgm_coordsystem)) ? 1 : 0;
}
