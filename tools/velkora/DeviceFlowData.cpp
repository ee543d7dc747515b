#include "DeviceFlowData.h"

#include "NumberFormat.h"

#include "velkora/FlowFieldText.h"
#include "velkora/PTech.h"

#include <algorithm>
#include <vector>

namespace velkora::cli {
namespace {

// The values of a set of parameter rows or throw keys, and whether all are
// numbers (then a value between the least and the greatest is taken up by
// interpolation, as the library does).
struct KeyValues {
    std::vector<std::string> texts;
    bool numeric = true;
    float low = 0;
    float high = 0;
    std::string lowText, highText;

    void add(const std::string& text) {
        if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
        float value = 0;
        if (PFlowData::ParamValueToReal(text.c_str(), value) != 0) {
            numeric = false;
        } else if (texts.size() == 1 || value < low) {
            if (texts.size() == 1) high = value, highText = text;
            low = value, lowText = text;
        } else if (value > high) {
            high = value, highText = text;
        }
    }
    bool accepts(const std::string& text) const {
        float value = 0;
        if (numeric && PFlowData::ParamValueToReal(text.c_str(), value) == 0)
            return value >= low && value <= high;
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& known) {
            return PFlowData::ParamValueComp(known.c_str(), text.c_str()) == 0;
        });
    }
    std::string list() const {
        if (numeric) return lowText + " to " + highText;
        std::string joined;
        for (const std::string& text : texts)
            joined += (joined.empty() ? "" : ", ") + text;
        return joined;
    }
};

// A key or value field of the flow data, trailing blanks cut.
std::string keyText(const char (&field)[FLOW_KEY_CHARS]) {
    return flow::cutToKey(flow::fieldText(field, FLOW_KEY_CHARS).c_str());
}

} // namespace

bool loadDeviceFlowData(int hTech, const std::string& cls, const std::string& code, PFlowData& data,
                        std::string& error) {
    char* record = Tech_EqualRec(hTech, cls.empty() ? nullptr : cls.c_str(), code.c_str());
    if (!record) {
        error = Tech_GetDbError(hTech) != 0
                    ? "the record of " + code + " in the catalogue is damaged"
                    : "no product " + code + (cls.empty() ? "" : " of class " + cls) +
                          " in the catalogue";
        return false;
    }
    const short loaded = data.LoadFlowData(Tech_GetDbHandle(hTech), record);
    Tech_ReleaseDbHandle(hTech);
    Tech_ReleaseRec(record);
    if (loaded != 0) {
        error = code + " has no flow data";
        return false;
    }
    data.CheckEndReflection();
    return true;
}

bool takesUpPressure(const PFlowData& data) {
    switch (data.curve_type) {
    case FLOW_CONST_RANGE:
    case FLOW_DAMPER:
    case FLOW_DAMPER_VELOCITY:
    case FLOW_CONST_FLOW:
        return true;
    default:
        return false;
    }
}

bool hasThrowData(const PFlowData& data) {
    return data.l2_count > 0 || data.l2_keyed_count > 0;
}

std::string outsideData(const PFlowData& data, double q, const std::string& unit,
                        double perRecordUnit) {
    if (q >= data.header.qmin && q <= data.header.qmax) return "";
    return fixed(q * perRecordUnit, 1) + " " + unit + " lies outside the data of " +
           flow::fieldText(data.key_text, sizeof data.key_text) + " (" +
           fixed(data.header.qmin * perRecordUnit, 1) + " to " +
           fixed(data.header.qmax * perRecordUnit, 1) + " " + unit + ")";
}

std::string setProductParameter(PFlowData& data, const std::string& assignment) {
    const size_t equals = assignment.find('=');
    const std::string name = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    const std::string code = flow::fieldText(data.key_text, sizeof data.key_text);
    for (int block = 0; block < std::min<int>(data.param_count, 2); ++block) {
        const FlowParamBlock& parameter = data.params[block];
        if (PFlowData::ParamValueComp(flow::fieldText(parameter.name, FLOW_PARAM_FIELD).c_str(),
                                      name.c_str()) != 0)
            continue;
        KeyValues values;
        for (int row = 0; row < std::min<int>(parameter.row_count, FLOW_MAX_PARAM_ROWS); ++row)
            values.add(keyText(parameter.rows[row].value));
        if (!values.accepts(value))
            return "parameter " + name + " of " + code + " has no value " + value +
                   " (values: " + values.list() + ")";
        data.ParamSetvalue(name.c_str(), value.c_str());
        return "";
    }
    return code + " has no parameter " + name;
}

std::string checkThrowKey(const PFlowData& data, const std::string& key) {
    const std::string code = flow::fieldText(data.key_text, sizeof data.key_text);
    if (data.l2_keyed_count <= 0) return code + " has no throw curves chosen by a key";
    KeyValues keys;
    for (int i = 0; i < std::min<int>(data.l2_keyed_count, FLOW_MAX_L2_KEYED); ++i)
        keys.add(keyText(data.l2_keyed_points[i].key));
    if (keys.accepts(key)) return "";
    return code + " has no throw curve for key " + key + " (keys: " + keys.list() + ")";
}

} // namespace velkora::cli
