// Readable forms of the binary flow-data attributes for catalogue sources
// ("ATTID @NAME TEXT", see CatalogueSource.h), read when a catalogue is
// built and written when one is dumped. Elements are separated by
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
#include "PDiagrams/FlowSourceFormats.h"

#include "PDiagrams/FlowElementCodec.h"
#include "PTech/CatalogueSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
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

// Writes the fields of elements the way Fields reads them; fails for values
// that would not read back (a non-finite number, a key that is not one word).
class FieldWriter {
public:
    bool real(float& value) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        return field({text, end}, std::isfinite(value));
    }
    bool integer(int16_t& value) { return field(std::to_string(value), true); }
    bool levels(uint8_t* values) {
        for (int band = 0; band < FLOW_BANDS; ++band)
            field(std::to_string(values[band]), true);
        return true;
    }
    bool key(char* chars) {
        std::string word(chars, FLOW_KEY_CHARS);
        word.erase(word.find_last_not_of(' ') + 1);
        const bool oneWord = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
            return c > ' ' && c < 0x7f && c != ';';
        });
        return field(word, oneWord);
    }
    void nextElement() {
        if (!text_.empty()) text_ += "; ";
        first_ = true;
    }
    const std::string& text() const { return text_; }

private:
    bool field(const std::string& word, bool ok) {
        if (!first_) text_ += ' ';
        first_ = false;
        text_ += word;
        return ok;
    }
    std::string text_;
    bool first_ = true;
};

// The fields of each element in stored order, for reading and for writing.
template <class F> bool visit(F& f, FlowHeader& e) {
    return f.integer(e.type_code) && f.integer(e.size1) && f.integer(e.size2) && f.real(e.qmin) &&
           f.real(e.qmax) && f.real(e.dptot_min) && f.real(e.dptot_max);
}
template <class F> bool visit(F& f, OlderFlowHeader& e) {
    return f.integer(e.type_code) && f.integer(e.size1) && f.real(e.qmin) && f.real(e.qmax) &&
           f.real(e.dptot_min) && f.real(e.dptot_max);
}
template <class F> bool visit(F& f, FlowPoint& e) {
    return f.real(e.flow) && f.real(e.dp);
}
template <class F> bool visit(F& f, DamperPoint& e) {
    return f.real(e.position) && f.real(e.flow) && f.real(e.dp);
}
template <class F> bool visit(F& f, SoundPoint& e) {
    return f.real(e.flow) && f.real(e.dp) && f.levels(e.lw);
}
template <class F> bool visit(F& f, BandLevels& e) {
    return f.levels(e.dB);
}
template <class F> bool visit(F& f, AttenuationPoint& e) {
    return f.real(e.x) && f.levels(e.dlw);
}
template <class F> bool visit(F& f, qvl02pointstype& e) {
    return f.real(e.flow) && f.real(e.length);
}
template <class F> bool visit(F& f, KeyedThrowPoint& e) {
    return f.key(e.key) && f.real(e.flow) && f.real(e.length);
}
template <class F> bool visit(F& f, ParamRow& e) {
    return f.key(e.value) && f.real(e.dp_coef) && f.integer(e.lw_corr) && f.integer(e.dlw_corr) &&
           f.real(e.throw_factor);
}
template <class F> bool visit(F& f, LevelRange& e) {
    return f.integer(e.range[0]) && f.integer(e.range[1]);
}
template <class F> bool visit(F& f, ThrowRange& e) {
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
        if (!visit(fields, element) || !fields.finished()) {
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

// Writes stored elements as parseElements reads them; false for bytes that
// are not 1 to `capacity` whole elements or do not read back.
template <class T, int Capacity>
bool writeElements(const uint8_t* data, size_t size, std::string& text) {
    const size_t count = size / storedSize<T>;
    if (count == 0 || count > Capacity || size % storedSize<T> != 0) return false;
    FieldWriter fields;
    for (size_t i = 0; i < count; ++i) {
        T element{};
        decode(data + i * storedSize<T>, element);
        fields.nextElement();
        if (!visit(fields, element)) return false;
    }
    text = fields.text();
    return true;
}

// Registers a readable form under `name`, and as the form written for each
// of `attIds`.
template <class T, int Capacity>
bool registerForm(const char* name, std::initializer_list<int> attIds) {
    bool ok = tech::registerAttributeFormat(name, parseElements<T, Capacity>);
    for (int attId : attIds)
        ok &= tech::registerAttributeWriter(attId, name, writeElements<T, Capacity>);
    return ok;
}

bool registerFormats() {
    bool ok = registerForm<FlowHeader, 1>("flow-header", {FLOW_ATT_HEADER});
    ok &= registerForm<OlderFlowHeader, 1>("older-flow-header", {FLOW_ATT_OLDER_HEADER});
    ok &= registerForm<FlowPoint, FLOW_MAX_FLOATING>("flow-points",
                                                     {FLOW_ATT_K_POINT, FLOW_ATT_FLOATING_POINTS});
    ok &= registerForm<DamperPoint, FLOW_MAX_DAMPER>("damper-points", {FLOW_ATT_DAMPER_POINTS});
    ok &= registerForm<SoundPoint, FLOW_MAX_SOUND>("sound-points", {FLOW_ATT_SOUND_POINTS});
    ok &= registerForm<BandLevels, 1>("band-levels", {FLOW_ATT_DLW_FIXED});
    ok &= registerForm<AttenuationPoint, FLOW_MAX_DLW>("attenuation-points", {FLOW_ATT_DLW_POINTS});
    ok &= registerForm<qvl02pointstype, FLOW_MAX_L2>("throw-points", {FLOW_ATT_L2_POINTS});
    ok &= registerForm<KeyedThrowPoint, FLOW_MAX_L2_KEYED>("keyed-throw-points",
                                                           {FLOW_ATT_L2_KEYED_POINTS});
    ok &= registerForm<ParamRow, FLOW_MAX_PARAM_ROWS>("param-rows",
                                                      {FLOW_ATT_PARAM1_ROWS, FLOW_ATT_PARAM2_ROWS});
    ok &= registerForm<LevelRange, 1>("level-range", {FLOW_ATT_LP_RANGE});
    ok &= registerForm<ThrowRange, 1>("throw-range", {FLOW_ATT_L2_RANGE});
    return ok;
}

} // namespace

bool registerSourceFormats() {
    static const bool registered = registerFormats();
    return registered;
}
} // namespace velkora::flow
