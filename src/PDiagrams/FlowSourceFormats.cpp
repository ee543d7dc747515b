// Readable forms of the binary flow-data attributes for catalogue sources
// ("ATTID @NAME TEXT", see CatalogueSource.h). Elements are separated by
// ';', their fields by blanks, in the order of the stored layout:
//
//   @flow-header TYPE SIZE1 SIZE2 QMIN QMAX DPMIN DPMAX         1650
//   @older-flow-header TYPE SIZE1 QMIN QMAX DPMIN DPMAX (kPa)   1649
//   @flow-points Q DP; ...                                      1651, 1657
//   @damper-points POSITION Q DP; ...                           1652
//   @sound-points Q DP LW63 LW125 ... LW8000; ...               1653
//   @band-levels D63 D125 ... D8000                             1654
//   @attenuation-points X D63 ... D8000; ...                    1655
//   @throw-points Q L; ...                                      1659
//   @keyed-throw-points KEY Q L; ...                            1660
//   @param-rows VALUE DPCOEF LWCORR DLWCORR THROWFACTOR; ...    1661, 1662
//   @level-range LOW HIGH                                       1670
//   @throw-range LOW HIGH                                       1671
//
// Keys and values are one word of at most six characters.
#include "PDiagrams/FlowElementCodec.h"
#include "PTech/CatalogueSource.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

namespace velkora::flow {
namespace {

// The blank-separated fields of one element, read in order.
class Fields {
public:
    explicit Fields(const std::string& text) : in_(text) {}

    bool real(float& value) {
        std::string word;
        if (!next(word, "a number")) return false;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        return check(ec == std::errc() && end == word.data() + word.size() && std::isfinite(value),
                     "'" + word + "' is not a number");
    }
    bool integer(int16_t& value) { return whole(value, "a 16-bit integer"); }
    bool level(uint8_t& value) { return whole(value, "a level of 0 to 255 dB"); }
    bool levels(uint8_t* values) {
        for (int band = 0; band < FLOW_BANDS; ++band)
            if (!level(values[band])) return false;
        return true;
    }
    // A key or value: one word of at most six characters, padded with blanks.
    bool key(char* field) {
        std::string word;
        if (!next(word, "a key") ||
            !check(word.size() <= FLOW_KEY_CHARS, "'" + word + "' is longer than 6 characters"))
            return false;
        std::memset(field, ' ', FLOW_KEY_CHARS);
        word.copy(field, FLOW_KEY_CHARS);
        return true;
    }
    bool finished() {
        std::string extra;
        return check(!(in_ >> extra), "unexpected '" + extra + "'");
    }
    const std::string& error() const { return error_; }

private:
    template <class T> bool whole(T& value, const char* what) {
        std::string word;
        if (!next(word, what)) return false;
        long long number = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), number);
        const bool ok = ec == std::errc() && end == word.data() + word.size() &&
                        number >= std::numeric_limits<T>::min() &&
                        number <= std::numeric_limits<T>::max();
        value = static_cast<T>(number);
        return check(ok, "'" + word + "' is not " + what);
    }
    bool next(std::string& word, const std::string& what) {
        return check(static_cast<bool>(in_ >> word), "missing " + what);
    }
    bool check(bool ok, const std::string& message) {
        if (!ok && error_.empty()) error_ = message;
        return ok;
    }
    std::istringstream in_;
    std::string error_;
};

bool read(Fields& f, FlowHeader& e) {
    return f.integer(e.type_code) && f.integer(e.size1) && f.integer(e.size2) && f.real(e.qmin) &&
           f.real(e.qmax) && f.real(e.dptot_min) && f.real(e.dptot_max);
}
bool read(Fields& f, OlderFlowHeader& e) {
    return f.integer(e.type_code) && f.integer(e.size1) && f.real(e.qmin) && f.real(e.qmax) &&
           f.real(e.dptot_min) && f.real(e.dptot_max);
}
bool read(Fields& f, FlowPoint& e) {
    return f.real(e.flow) && f.real(e.dp);
}
bool read(Fields& f, DamperPoint& e) {
    return f.real(e.position) && f.real(e.flow) && f.real(e.dp);
}
bool read(Fields& f, SoundPoint& e) {
    return f.real(e.flow) && f.real(e.dp) && f.levels(e.lw);
}
bool read(Fields& f, BandLevels& e) {
    return f.levels(e.dB);
}
bool read(Fields& f, AttenuationPoint& e) {
    return f.real(e.x) && f.levels(e.dlw);
}
bool read(Fields& f, qvl02pointstype& e) {
    return f.real(e.flow) && f.real(e.length);
}
bool read(Fields& f, KeyedThrowPoint& e) {
    return f.key(e.key) && f.real(e.flow) && f.real(e.length);
}
bool read(Fields& f, ParamRow& e) {
    return f.key(e.value) && f.real(e.dp_coef) && f.integer(e.lw_corr) && f.integer(e.dlw_corr) &&
           f.real(e.throw_factor);
}
bool read(Fields& f, LevelRange& e) {
    return f.integer(e.range[0]) && f.integer(e.range[1]);
}
bool read(Fields& f, ThrowRange& e) {
    return f.real(e.range[0]) && f.real(e.range[1]);
}

// Parses up to `capacity` elements separated by ';' into their stored bytes.
template <class T, int Capacity>
bool parseElements(const std::string& text, std::vector<uint8_t>& bytes, std::string& error) {
    std::vector<T> elements;
    std::istringstream list(text);
    std::string part;
    while (std::getline(list, part, ';')) {
        T element{};
        Fields fields(part);
        if (!read(fields, element) || !fields.finished()) {
            error = "element " + std::to_string(elements.size() + 1) + ": " + fields.error();
            return false;
        }
        elements.push_back(element);
    }
    if (elements.empty() || static_cast<int>(elements.size()) > Capacity) {
        error = "expected 1 to " + std::to_string(Capacity) + " elements separated by ';'";
        return false;
    }
    bytes = encodeElements(elements.data(), static_cast<int>(elements.size()));
    return true;
}

bool registerFormats() {
    using tech::registerAttributeFormat;
    bool ok = registerAttributeFormat("flow-header", parseElements<FlowHeader, 1>);
    ok &= registerAttributeFormat("older-flow-header", parseElements<OlderFlowHeader, 1>);
    ok &= registerAttributeFormat("flow-points", parseElements<FlowPoint, FLOW_MAX_FLOATING>);
    ok &= registerAttributeFormat("damper-points", parseElements<DamperPoint, FLOW_MAX_DAMPER>);
    ok &= registerAttributeFormat("sound-points", parseElements<SoundPoint, FLOW_MAX_SOUND>);
    ok &= registerAttributeFormat("band-levels", parseElements<BandLevels, 1>);
    ok &= registerAttributeFormat("attenuation-points",
                                  parseElements<AttenuationPoint, FLOW_MAX_DLW>);
    ok &= registerAttributeFormat("throw-points", parseElements<qvl02pointstype, FLOW_MAX_L2>);
    ok &= registerAttributeFormat("keyed-throw-points",
                                  parseElements<KeyedThrowPoint, FLOW_MAX_L2_KEYED>);
    ok &= registerAttributeFormat("param-rows", parseElements<ParamRow, FLOW_MAX_PARAM_ROWS>);
    ok &= registerAttributeFormat("level-range", parseElements<LevelRange, 1>);
    ok &= registerAttributeFormat("throw-range", parseElements<ThrowRange, 1>);
    return ok;
}

[[maybe_unused]] const bool formatsRegistered = registerFormats();

} // namespace
} // namespace velkora::flow
