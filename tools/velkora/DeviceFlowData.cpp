#include "DeviceFlowData.h"

#include "velkora/PTech.h"

namespace velkora::cli {

bool loadDeviceFlowData(int hTech, const std::string& cls, const std::string& code, PFlowData& data,
                        std::string& error) {
    char* record = Tech_EqualRec(hTech, cls.empty() ? nullptr : cls.c_str(), code.c_str());
    if (!record) {
        error =
            "no product " + code + (cls.empty() ? "" : " of class " + cls) + " in the catalogue";
        return false;
    }
    const short db = Tech_GetDbHandle(hTech);
    const short loaded = data.LoadFlowData(db, record);
    Tech_ReleaseDbHandle(hTech);
    Tech_ReleaseRec(record);
    if (loaded != 0) {
        error = code + " has no flow data";
        return false;
    }
    data.CheckEndReflection();
    return true;
}

} // namespace velkora::cli
